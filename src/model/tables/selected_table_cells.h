// A selection of table cells: one interval of cell indexes per selected row, in the order the
// selection was made (item 0 is the row where it started, so rows may run upwards), and the
// questions the table commands ask of it. The selection holds a structure through shared
// ownership and replaces it as the user extends the selection.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace qw {

class Table;
class TableRow;
class TableCell;
class PieceTable;

class SelectedTableStructureBase {
 public:
  virtual ~SelectedTableStructureBase() = default;
  int32_t OriginalStartLogPosition() const { return original_start_log_position_; }
  void SetOriginalStartLogPosition(int32_t value) { original_start_log_position_ = value; }

  virtual TableCell* FirstSelectedCell() const = 0;
  virtual bool IsNotEmpty() const = 0;
  virtual bool SelectedOnlyOneCell() const = 0;
  virtual int32_t RowsCount() const = 0;
  virtual void SetFirstSelectedCell(TableCell* cell, int32_t log_position) = 0;
  // True for a selected-cells collection (a rectangle of rows), false for a bare start cell.
  virtual bool IsSelectedCellsCollection() const { return false; }

 private:
  int32_t original_start_log_position_ = 0;
};

// Only where a table selection began.
class StartSelectedCellInTable : public SelectedTableStructureBase {
 public:
  StartSelectedCellInTable(TableCell* first_selected_cell, int32_t original_start_log_position);
  explicit StartSelectedCellInTable(const SelectedTableStructureBase& old);

  TableCell* FirstSelectedCell() const override { return first_selected_cell_; }
  bool IsNotEmpty() const override { return first_selected_cell_ != nullptr; }
  bool SelectedOnlyOneCell() const override { return true; }
  int32_t RowsCount() const override { return first_selected_cell_ ? 1 : 0; }
  void SetFirstSelectedCell(TableCell* cell, int32_t log_position) override;

 private:
  TableCell* first_selected_cell_ = nullptr;  // not owned
};

// The selected cells of one row; the end index is below the start for a right-to-left
// selection.
class SelectedCellsIntervalInRow {
 public:
  SelectedCellsIntervalInRow(TableRow* row, int32_t start_cell_index, int32_t end_cell_index)
      : row_(row), start_cell_index_(start_cell_index), end_cell_index_(end_cell_index) {}
  virtual ~SelectedCellsIntervalInRow() = default;

  TableRow* Row() const { return row_; }
  qw::Table* Table() const;
  int32_t StartCellIndex() const { return start_cell_index_; }
  void SetStartCellIndex(int32_t value) { start_cell_index_ = value; }
  int32_t EndCellIndex() const { return end_cell_index_; }
  void SetEndCellIndex(int32_t value) { end_cell_index_ = value; }
  int32_t NormalizedStartCellIndex() const;
  int32_t NormalizedEndCellIndex() const;
  // Null for an index the row does not hold.
  TableCell* NormalizedStartCell() const;
  TableCell* NormalizedEndCell() const;
  TableCell* StartCell() const;
  TableCell* EndCell() const;
  TableCell* LeftCell() const { return NormalizedStartCell(); }
  bool IsContainsOnlyOneCell() const { return start_cell_index_ == end_cell_index_; }
  int32_t NormalizedLength() const;
  // The grid columns the selected cells cover.
  int64_t GetNormalizedColumnSpan() const;
  virtual bool ContainsCell(const TableCell* cell) const;

 private:
  TableRow* row_;  // not owned
  int32_t start_cell_index_;
  int32_t end_cell_index_;
};

// Owns its intervals, in the order the rows were selected.
using SelectedCellsIntervalInRowList = std::vector<std::unique_ptr<SelectedCellsIntervalInRow>>;

class SelectedCellsCollection : public SelectedTableStructureBase {
 public:
  SelectedCellsCollection() = default;
  explicit SelectedCellsCollection(const StartSelectedCellInTable& old);
  SelectedCellsCollection(TableCell* first_selected_cell, int32_t original_start_log_position);

  TableCell* FirstSelectedCell() const override;
  bool IsNotEmpty() const override;
  bool SelectedOnlyOneCell() const override;
  int32_t RowsCount() const override { return static_cast<int32_t>(items_.size()); }
  void SetFirstSelectedCell(TableCell* cell, int32_t log_position) override;
  bool IsSelectedCellsCollection() const override { return true; }

  void AddSelectedCells(TableRow* row, int32_t start, int32_t end);
  SelectedCellsIntervalInRow& GetItem(int32_t index) const;
  void Remove(int32_t index);
  // Null when empty.
  SelectedCellsIntervalInRow* First() const;
  SelectedCellsIntervalInRow* Last() const;
  int32_t GetTopRowIndex() const;
  int32_t GetBottomRowIndex() const;
  int32_t GetNormalizedTopRowIndex() const;
  int32_t GetNormalizedBottomRowIndex() const;
  // The topmost and bottommost selected rows; null when empty.
  SelectedCellsIntervalInRow* NormalizedFirst() const;
  SelectedCellsIntervalInRow* NormalizedLast() const;
  TableCell* TopLeftCell() const;
  std::vector<TableRow*> GetSelectedTableRows() const;
  bool IsSelectedEntireTable() const;
  bool IsSelectedEntireTableRows() const;
  bool IsSelectedEntireTableColumns() const;
  // A vertical merge counts once, at its first row.
  int32_t GetSelectedRowsCount(int32_t column_index) const;
  bool IsSquare() const;
  // True when the whole cell, and for one selected cell nothing else, is selected: a selection
  // of `length` characters from `start` in the given story.
  bool IsWholeCellSelected(const TableCell& cell, const qw::PieceTable& selection_piece_table,
                           int32_t start, int32_t length) const;

 private:
  SelectedCellsIntervalInRowList items_;
};

// Turns two cells of one table into the rectangle of cells between them.
class SelectedTableCellsCalculator {
 public:
  explicit SelectedTableCellsCalculator(qw::PieceTable* piece_table) : piece_table_(piece_table) {}
  // With to_last_row the selection runs down to the table's last row (a whole column). Cells
  // of different tables raise the internal error.
  std::shared_ptr<SelectedCellsCollection> CalculateSelectedCells(TableCell* first_cell,
                                                                  TableCell* last_cell,
                                                                  bool to_last_row) const;
  // Where a table selection starts: the cell of the paragraph at the position, or, outside
  // every cell, a start without cell. A position outside the story raises "logPosition".
  std::shared_ptr<SelectedTableStructureBase> CalculateStartCell(int32_t log_position) const;
  std::shared_ptr<SelectedCellsCollection> CalculateSelectedCellsBetween(
      TableCell* first_cell, TableCell* last_cell) const {
    return CalculateSelectedCells(first_cell, last_cell, false);
  }

 private:
  qw::PieceTable* piece_table_;  // not owned
};

}  // namespace qw
