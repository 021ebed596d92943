// Merging neighbouring cells, splitting a cell into rows, splitting a table before a row and
// joining tables. Content moves between cells by copying it out into an intermediate model,
// deleting it from its cell and inserting the copy at the end of the receiving cell, so that it
// keeps its formatting; the tables nested in the moved content are built again over the copy.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/utils_types.h"
#include "model/tables/table_commands.h"

namespace qw {

// The paragraphs of a cell, both included.
struct TableCellParagraphRange {
  int32_t start_paragraph_index = -1;
  int32_t end_paragraph_index = -1;
};

class PieceTableMergeTableCellsCommandBase : public PieceTableTableBaseCommand {
 public:
  PieceTableMergeTableCellsCommandBase(qw::PieceTable& piece_table, TableCell& cell);
  ~PieceTableMergeTableCellsCommandBase() override;
  TableCell* Cell() const { return cell_; }
  void SetSuppressNormalizeTableRows(bool value) { suppress_normalize_table_rows_ = value; }
  // Set by a caller that knows the table's spans match its grid and its vertical merges are
  // whole: a vertical merge, which changes no span and leaves every other merge as it was, then
  // leaves the table as it is instead of repairing the whole of it again.
  void SetTableKnownNormal(bool value) { table_known_normal_ = value; }
  // After Execute: the table's spans match its grid and its vertical merges are whole, because
  // the merge repaired it or was told it needed no repair.
  bool LeftTableNormal() const { return left_table_normal_; }

 protected:
  void PerformChange() override;
  // Null when there is no cell to merge with: nothing changes then.
  virtual TableCell* GetOtherCell() = 0;
  virtual void UpdateMergedCells(TableCell& other) = 0;
  virtual TableCellParagraphRange GetCellRange(const TableCell& cell) const;
  // One paragraph holding its mark only.
  virtual bool IsCellEmpty(const TableCell& cell) const;
  virtual void CopyRangeToModel(const TableCellParagraphRange& range);
  virtual void DeleteOtherContent(TableCell& other, const TableCellParagraphRange& range);
  virtual void InsertCopiedContent();
  virtual void RemoveEmptyParagraph(bool first_empty, bool other_empty);
  // The other cell's content, the tables nested in it at every depth included, goes to the end
  // of this cell, in its look and with its fields; the other cell keeps one empty paragraph. An
  // empty receiving cell keeps no empty paragraph before what came in.
  void MoveContentWithNestedTables(TableCell& other);

  TableCell* cell_;
  bool need_delete_next_table_cell_ = false;
  bool suppress_normalize_table_rows_ = false;
  bool table_known_normal_ = false;
  bool left_table_normal_ = false;
  std::unique_ptr<qw::DocumentModel> copy_document_model_;
};

// The next cell of the row moves into the cell, whose span and width grow by the other's.
class PieceTableMergeTwoTableCellsHorizontallyCommand
    : public PieceTableMergeTableCellsCommandBase {
 public:
  using PieceTableMergeTableCellsCommandBase::PieceTableMergeTableCellsCommandBase;

 protected:
  // The next cell's paragraphs follow the cell's own: the cell takes them over as they are.
  void PerformChange() override;
  TableCell* GetOtherCell() override { return cell_->NextCellInRow(); }
  void UpdateMergedCells(TableCell& other) override;
  bool KeepsVerticalMergesValid() const override { return keeps_vertical_merges_valid_; }

 private:
  bool keeps_vertical_merges_valid_ = false;
};

// The cell of the next row at the same start column moves into the cell, which restarts a
// vertical merge that the other continues.
class PieceTableMergeTwoTableCellsVerticallyCommand : public PieceTableMergeTableCellsCommandBase {
 public:
  using PieceTableMergeTableCellsCommandBase::PieceTableMergeTableCellsCommandBase;

 protected:
  TableCell* GetOtherCell() override;
  void UpdateMergedCells(TableCell& other) override;
};

// Merges the cells covering `count` grid columns from the cell on.
class PieceTableMergeTableCellsHorizontallyCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableMergeTableCellsHorizontallyCommand(qw::PieceTable& piece_table, TableCell& cell,
                                               int32_t count)
      : PieceTableTableBaseCommand(piece_table), cell_(&cell), count_(count) {}
  // The index of the last cell the merge reaches, from `start_index` over `column_count`.
  static int32_t FindLastMergedCellIndex(const TableRow& row, int32_t start_index,
                                         int32_t column_count);

 protected:
  void PerformChange() override;
  // Its own steps are the two-cell merges, which answer for themselves.
  bool KeepsVerticalMergesValid() const override { return true; }

 private:
  TableCell* cell_;
  int32_t count_;
};

// Merges the cells of `count` rows from the cell's row down at the cell's start column. The
// first two-cell merge repairs the table; the others, which find it repaired, leave it so.
class PieceTableMergeTableCellsVerticallyCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableMergeTableCellsVerticallyCommand(qw::PieceTable& piece_table, TableCell& cell,
                                             int32_t count)
      : PieceTableTableBaseCommand(piece_table), cell_(&cell), count_(count) {}
  // As for a two-cell merge: the table is known repaired before the first merge too.
  void SetTableKnownNormal(bool value) { table_known_normal_ = value; }
  bool LeftTableNormal() const { return left_table_normal_; }

 protected:
  void PerformChange() override;

 private:
  TableCell* cell_;
  int32_t count_;
  bool table_known_normal_ = false;
  bool left_table_normal_ = false;
};

// Splits a cell into rows: a cell outside a vertical merge by inserting rows below its row (the
// other cells of the row are merged over them), a cell heading a merge by cutting the merge.
class PieceTableSplitTableCellsVertically : public PieceTableTableBaseCommand {
 public:
  PieceTableSplitTableCellsVertically(qw::PieceTable& piece_table, TableCell& pattern_cell,
                                      int32_t parts_count, int32_t columns_count,
                                      bool force_visible)
      : PieceTableTableBaseCommand(piece_table),
        pattern_cell_(&pattern_cell),
        parts_count_(std::min(parts_count, kMaxTableColumnCount)),
        columns_count_(columns_count),
        force_visible_(force_visible) {}

 protected:
  void PerformChange() override;
  virtual void SplitRowHeight(TableRow& row);
  virtual void SplitMergedCells(const std::vector<TableCell*>& cells);
  virtual int32_t GetLastSplitCellIndex();
  virtual void SplitMergedCell(TableCell& cell);

 private:
  TableCell* pattern_cell_;
  // At most as many rows as a table holds columns, the bound the split of columns has.
  int32_t parts_count_;
  int32_t columns_count_;
  bool force_visible_;
};

// Splits a table before a row: the rows from there on become a table of their own, after an
// empty paragraph with the default style. Before the first row only the paragraph is inserted.
class PieceTableSplitTableCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableSplitTableCommand(qw::PieceTable& piece_table, int32_t table_index, int32_t row_index,
                              bool force_visible)
      : PieceTableTableBaseCommand(piece_table),
        table_index_(table_index),
        row_index_(row_index),
        force_visible_(force_visible) {}

 protected:
  void PerformChange() override;
  virtual void SplitBeforeFirstRow(Table& table);
  // The paragraph inserted at the position takes the default paragraph style and loses its
  // own paragraph and character formatting; answers its index.
  virtual int32_t InsertSeparatorParagraph(int32_t log_position);
  // The rows from the split row on move into a new table.
  virtual void InsertMovedRows(Table& table);

 private:
  int32_t table_index_;
  int32_t row_index_;
  bool force_visible_;
};

// Where the column edges of joined tables meet. Positions are layout units.
struct PositionInfo {
  // kMaxInt: an edge index not set yet.
  int32_t position = 0;
  int32_t min_left = kMaxInt;   // the edge where the cell ending here starts
  int32_t max_right = kMaxInt;  // the edge where the cell starting here ends
};

// Lays the rows of several tables, now all in the first one, over one common grid: edges closer
// than 5 layout units meet where a cell's own edges allow it.
class TableGridMerger {
 public:
  static constexpr int32_t kSnapDistance = 5;
  explicit TableGridMerger(std::vector<Table*> tables) : tables_(std::move(tables)) {}
  // The grid of each table, and how many rows it brought, in table order.
  void MergeGrids(const std::vector<std::vector<TableGridColumn>>& grids,
                  const std::vector<int32_t>& row_counts);

 private:
  std::vector<Table*> tables_;  // not owned; the first holds every row
};

// Moves the rows of every following table into the first, which lays them over one grid.
class PieceTableJoinSeveralTablesCommand : public PieceTableTableBaseCommand {
 public:
  PieceTableJoinSeveralTablesCommand(qw::PieceTable& piece_table, std::vector<Table*> tables);

 protected:
  void PerformChange() override;

 private:
  std::vector<Table*> tables_;  // not owned
  int32_t join_position_ = -1;
};

class PieceTableJoinTablesCommand : public PieceTableJoinSeveralTablesCommand {
 public:
  PieceTableJoinTablesCommand(qw::PieceTable& piece_table, Table& top_table, Table& bottom_table)
      : PieceTableJoinSeveralTablesCommand(piece_table, {&top_table, &bottom_table}) {}
};

// Joins the tables as one undo step; nothing when both are the same table.
void JoinTables(PieceTable& piece_table, Table& top_table, Table& bottom_table);
// True when a table lies inside the cell: its paragraphs' innermost cells are deeper ones.
bool HasNestedTables(const PieceTable& piece_table, const TableCell& cell);

}  // namespace qw
