// The HTML reader's table builder: the import base's stack of tables with what HTML adds. A
// caption is a row of its own whose cells span the first data row; a cell the base inserts for a
// vertical merge owns a paragraph of the reader's text; and after the base repairs a finished
// table, the reader's input position follows whatever the repair removed or added.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/import/tables_import_helper.h"

namespace qw::html {

class HtmlImporter;

class HtmlImportedTableInfo final : public ImportedTableInfo {
 public:
  using ImportedTableInfo::ImportedTableInfo;
  // The caption cells; they belong to the table.
  std::vector<TableCell*>& TableCaption() { return table_caption_; }
  // The column spans of the first data row so far; every caption cell spans them all.
  int32_t CaptionColSpan() const { return caption_col_span_; }
  void SetCaptionColSpan(int32_t value);

 private:
  std::vector<TableCell*> table_caption_;
  int32_t caption_col_span_ = 0;
};

class HtmlTablesImportHelper final : public TablesImportHelper {
 public:
  HtmlTablesImportHelper(qw::PieceTable* piece_table, HtmlImporter& importer)
      : TablesImportHelper(piece_table), importer_(&importer) {}

  HtmlImporter& Importer() const { return *importer_; }
  HtmlImportedTableInfo* TableInfo() const {
    return static_cast<HtmlImportedTableInfo*>(TablesImportHelper::TableInfo());
  }

  std::unique_ptr<ImportedTableInfo> CreateTableInfo(qw::Table& table) override;
  // A cell the base inserts for a merge or a gap: it gets a paragraph of its own, ended at once,
  // so that the cell's paragraphs are complete when it joins the story's cells.
  TableCell* CreateTableCell(TableRow& row) override;
  // A cell joins the story's cells once, with its final paragraphs; a second call moves it.
  void InitializeTableCell(TableCell* cell, int32_t start_paragraph_index,
                           int32_t end_paragraph_index) override;
  // Cells the reader closed are complete; only one left without an end takes the story's end.
  void InitializeLastCell(qw::Table& table, int32_t paragraph_index) override;
  void FixBrokenCells(qw::Table& table) override;

 private:
  static void PadShortRows(qw::Table& table);

  HtmlImporter* importer_;  // not owned
};

}  // namespace qw::html
