// Finds cells by grid column across a table's rows (also through vertical merges) and resolves the
// vertical borders a cell shows: without cell spacing, neighbouring cells share the heavier of
// their two borders.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/formatting/border_info.h"

namespace qw {

class Table;
class TableBorderCalculator;
class TableCell;
class TableRow;

class TableCellVerticalBorderCalculator {
 public:
  explicit TableCellVerticalBorderCalculator(const Table& table) : table_(table) {}

  // Model grid: the cell whose columns hold `column`.
  static TableCell* GetCellByColumnIndex(const TableRow& row, int32_t column);
  // The cell that ends at `end_column`, else the cell before the one holding it.
  static TableCell* GetCellByEndColumnIndex(const TableRow& row, int32_t end_column);
  static TableCell* GetCellByStartColumnIndex(const TableRow& row, int32_t start_column,
                                              bool layout_index);
  // The cells met from `start_column` to `end_column`; a start inside a cell takes that cell and
  // goes on after it.
  static std::vector<TableCell*> GetCellsByIntervalColumnIndex(const TableRow& row,
                                                               int32_t start_column,
                                                               int32_t end_column);
  static int32_t GetStartColumnIndex(const TableCell& cell, bool layout_index);
  // The same answers from an index of each row's start columns, built the first time a row is
  // asked: a walk over a row of n cells costs n, not n*n. The index keeps the spans it was built
  // from; ForgetColumnIndex drops it once they change (the layout grid rewrites the layout spans).
  int32_t StartColumnIndex(const TableCell& cell, bool layout_index) const;
  TableCell* CellByStartColumnIndex(const TableRow& row, int32_t start_column,
                                    bool layout_index) const;
  void ForgetColumnIndex() const;
  // The cell and, when it starts a vertical merge, the cells that continue it below.
  std::vector<TableCell*> GetVerticalSpanCells(const TableCell& cell, bool layout_index) const;
  std::vector<TableCell*> GetVerticalSpanCells(const TableCell& cell, int32_t start_column,
                                               bool layout_index) const;

  // The border drawn at the cell's left (right): shared with the neighbour unless the row has
  // cell spacing or the cell is at the row's edge.
  BorderInfo GetLeftBorder(const TableBorderCalculator& calculator, const TableCell& cell) const;
  BorderInfo GetRightBorder(const TableBorderCalculator& calculator, const TableCell& cell) const;
  // The widest of those borders over the cell's vertical merge (model units).
  int32_t GetLeftBorderWidth(const TableBorderCalculator& calculator, const TableCell& cell,
                             bool layout_index) const;
  int32_t GetRightBorderWidth(const TableBorderCalculator& calculator, const TableCell& cell) const;
  // From here on, the cells of `row` (the one being laid out; null for none) have their own left
  // and right borders looked up once: each cell's bounds ask for its neighbours' too. Only that
  // one row is remembered, and only until the next call: layout calls this at the table's start
  // and at each new row, as the model may have changed since the row before was laid out.
  void RememberBordersOfRow(const TableRow* row) const;

 private:
  const BorderInfo& OwnLeftBorder(const TableCell& cell) const;
  const BorderInfo& OwnRightBorder(const TableCell& cell) const;
  // The row's cell spacing, remembered with its borders.
  int32_t CellSpacingOf(const TableRow& row) const;
  // The remembered border of `cell` on one side (0 left, 1 right), or null.
  const BorderInfo** RememberedBorder(const TableCell& cell, int side) const;

  struct RowColumns {
    std::vector<int64_t> starts;  // the start column of each cell
    bool ascending = true;        // no negative span: the starts can be searched by halving
  };
  const RowColumns& ColumnsOf(const TableRow& row, bool layout_index) const;

  const Table& table_;
  // Per grid: [0] the model's spans, [1] the layout's.
  mutable std::unordered_map<const TableRow*, RowColumns> columns_[2];
  mutable const TableRow* remembered_row_ = nullptr;
  // Per cell of remembered_row_: its own left and right borders, null until asked.
  mutable std::vector<std::array<const BorderInfo*, 2>> remembered_borders_;
  mutable std::optional<int32_t> remembered_spacing_;
};

}  // namespace qw
