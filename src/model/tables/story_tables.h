// A story's tables and the tree of their cells, kept by the story itself (PieceTable owns them
// through StoryTablesBase). Stories get them on first use: GetStoryTables makes and installs them.
#pragma once
#include <cstdint>
#include <memory>

#include "model/story/story_tables_base.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_range_deletion.h"

namespace qw {

// The document's table styles as its tables ask for them: the collection is looked up at each
// call, because clearing the document makes the style collections anew while the stories and
// their tables stay.
class DocumentTableStyleProvider final : public ITableStyleProvider {
 public:
  explicit DocumentTableStyleProvider(qw::PieceTable& piece_table) : piece_table_(&piece_table) {}
  const ITableStyle* GetTableStyle(int32_t index) const override;
  ITableCellStyle* GetTableCellStyle(int32_t index) const override;

 private:
  qw::PieceTable* piece_table_;  // not owned
};

class StoryTables final : public StoryTablesBase {
 public:
  // Tables that ask the document for their styles.
  explicit StoryTables(qw::PieceTable& piece_table);

  TableCollection& Tables() { return tables_; }
  const TableCollection& Tables() const { return tables_; }
  qw::TableCellsManager& TableCellsManager() { return cells_manager_; }
  const qw::TableCellsManager& TableCellsManager() const { return cells_manager_; }

  void KeepOrFindSelectedCells(Selection& selection) override;

  CustomTableCell* GetCell(int32_t paragraph_index) const override {
    return cells_manager_.GetCell(paragraph_index);
  }
  CustomTable* GetTable(int32_t index) const override {
    return index >= 0 && index < tables_.Count() ? tables_.GetTable(index) : nullptr;
  }
  // The tree goes before the tables whose cells it points at.
  void Clear() override {
    cells_manager_.Clear();
    tables_.Clear();
  }
  void ResetCachedTableLayoutInfo(int32_t from, int32_t to) override {
    cells_manager_.ResetCachedTableLayoutInfo(from, to);
  }
  void OnParagraphInserted(const ParagraphInserted& n) override {
    cells_manager_.OnParagraphInserted(n);
  }
  void OnParagraphRemoved(const ParagraphRemoved& n) override {
    cells_manager_.OnParagraphRemoved(n);
  }
  void OnParagraphMerged(const ParagraphMerged& n) override { cells_manager_.OnParagraphMerged(n); }
  ITableRangeDeletion* RangeDeletion() override { return &range_deletion_; }
  void SetStartCell(Selection& selection, int32_t log_position) override;

 private:
  DocumentTableStyleProvider document_styles_;  // before the tables that point at it
  TableCollection tables_;
  qw::TableCellsManager cells_manager_;
  TableRangeDeletion range_deletion_;
};

// The story's tables, made and installed on first use.
StoryTables& GetStoryTables(PieceTable& piece_table);
// Null while the story has none.
StoryTables* FindStoryTables(const PieceTable& piece_table);
// The story's table collection and cells manager.
inline TableCollection& TablesOf(PieceTable& piece_table) {
  return GetStoryTables(piece_table).Tables();
}
inline TableCellsManager& TableCellsManagerOf(PieceTable& piece_table) {
  return GetStoryTables(piece_table).TableCellsManager();
}
// What the tables, rows and cells of the story fall back on: its document's defaults.
IDefaultTablePropertiesContainer& TableDefaultsOf(const PieceTable& piece_table);

}  // namespace qw
