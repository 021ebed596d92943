// Builds tables while a reader meets rows and cells one after another in source order (as HTML
// does): a stack of open tables, rows and cells made as they come (through the table builder),
// the covered cells that vertical merges need and the source leaves out, and the repair of each
// finished table.
//
// A reader derives from it and supplies the table info it keeps per table and the making of a
// cell at its current paragraph.
#pragma once
#include <cstdint>
#include <memory>

#include "base/named_containers.h"
#include "formats/import/table_builder.h"
#include "formats/import/table_info.h"

namespace qw {

class TablesImportHelper {
 public:
  explicit TablesImportHelper(qw::PieceTable* piece_table)
      : piece_table_(piece_table), builder_(*piece_table) {}
  virtual ~TablesImportHelper();
  TablesImportHelper(const TablesImportHelper&) = delete;
  TablesImportHelper& operator=(const TablesImportHelper&) = delete;

  qw::PieceTable* PieceTable() const { return piece_table_; }
  const TableBuilder& Builder() const { return builder_; }
  // The table being built (the top of the stack), or null.
  qw::Table* Table() const;
  ImportedTableInfo* TableInfo() const { return table_stack_.Peek(); }
  ImportedTableInfo* TopLevelTableInfo() const { return GetTopLevelTableInfo(); }
  int32_t TableStackCount() const { return table_stack_.Count(); }
  bool IsInTable() const { return !table_stack_.Empty(); }
  // The document allows tables and paragraphs; readers read cells as plain paragraphs otherwise.
  bool TablesAllowed() const;

  // A new table in the story, inside `parent_cell` (null for a top-level table), pushed.
  qw::Table* CreateTable(TableCell* parent_cell);
  // Appends a row and inserts at its start the cells that merges from above cover.
  TableRow* CreateNewRow();
  // The last row when it has no cell yet, else a new one.
  TableRow* CreateNewRowOrGetLastEmpty();
  // Removes the last row when it has no cell and starts the columns again.
  void RemoveEmptyRow();
  // The columns of the next row start again.
  void SkipFakeRow() { MoveNextRow(); }
  void PushTable(qw::Table& table);
  // Removes and frees the top table info.
  void PopTable();
  void InsertCoveredByVerticalMergingCellsInRow();
  // A row that ends before columns the merges above still cover gets their covered cells (and an
  // empty cell for each run of free columns before one), so that those merges go on below it.
  void CoverColumnsLeftInRow();
  // Covered cells from the column on while the merges above still cover it; answers the column
  // reached.
  int32_t CreateCoveredInVerticalMergeCells(int32_t column_index);

  virtual ImportedTableInfo* GetTopLevelTableInfo() const { return top_level_table_info_; }
  virtual std::unique_ptr<ImportedTableInfo> CreateTableInfo(qw::Table& table) = 0;
  // A cell continuing a merge at the column of the last row (with the look of the cell it
  // continues); answers the next column to look at, the collection's end when none is left.
  virtual int32_t InsertCoveredCell(int32_t column_index);
  // A new cell at the end of the row, at the reader's current paragraph.
  virtual TableCell* CreateTableCell(TableRow& row) = 0;
  virtual void InitializeLastCell(qw::Table& table, int32_t paragraph_index);
  virtual void RemoveEmptyRows(qw::Table& table);
  virtual void MoveNextRow();
  virtual void InitializeTableCell(TableCell* cell, int32_t start_paragraph_index,
                                   int32_t end_paragraph_index);
  virtual int32_t FindStartParagraphIndexForCell(int32_t paragraph_index);
  // Later rows: records the cell's spans at the column index and moves it on, inserting the
  // covered cells that follow.
  virtual void UpdateFirstRowSpanCollection(int32_t row_span, int32_t column_span);
  // Repairs the table (or removes it when it got no cell) and pops it.
  virtual void FinalizeTableCreation();
  virtual void PostProcessTableCells();
  // Widens short rows' last cells or their grid after, so that every row ends at the table's
  // last column position; then normalises the table.
  virtual void FixBrokenCells(qw::Table& table);
  // A hook for readers; does nothing here.
  virtual void TablesCapabilityCheck() {}

 private:
  void ProcessLastCellInRow(int32_t row_span, int32_t column_span, int32_t column_index);
  int32_t ProcessUnCoveredCell(int32_t row_span, int32_t column_span, int32_t column_index);

  qw::PieceTable* piece_table_;  // not owned
  TableBuilder builder_;
  ObjectStack<ImportedTableInfo, true> table_stack_;
  ImportedTableInfo* top_level_table_info_ = nullptr;  // the bottom of the stack
};

}  // namespace qw
