/*
 * Maps cells to grid columns, follows vertical merges down the rows and resolves the left and
 * right borders of a cell. The width methods collect the cells of a merge, resolve the border of
 * each one against its neighbour in the row and keep the widest. Two caches serve these paths:
 * start columns per row and grid, and the own borders and spacing of one remembered row. Neither
 * notices a change in the model, so ForgetColumnIndex and RememberBordersOfRow have to be called
 * at the right moments.
 */
#include "layout/tables/table_cell_vertical_border_calculator.h"

#include <algorithm>

#include "layout/tables/bottom_text_indent_calculators.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"
#include "model/tables/table_grid.h"

namespace qw {
namespace {

// This and GridBefore must be asked for the same grid: one grid's indent added to the other's
// spans gives columns that belong to neither.
int32_t Span(const TableCell& cell, bool layout_index) {
  return layout_index ? cell.LayoutProperties().column_span : cell.ColumnSpan();
}

int32_t GridBefore(const TableRow& row, bool layout_index) {
  return layout_index ? row.LayoutProperties().grid_before : row.GridBefore();
}

}  // namespace

TableCell* TableCellVerticalBorderCalculator::GetCellByColumnIndex(const TableRow& row,
                                                                   int32_t column) {
  return Table::GetCellByColumnIndex(row, column);
}

// With one grid column before the row and spans 2 and 3, the cells cover 1 to 2 and 3 to 5. End
// column 5 gives the second cell, 4 gives the first, and 1 gives null because no cell precedes the
// first. Columns outside the cells give null too.
TableCell* TableCellVerticalBorderCalculator::GetCellByEndColumnIndex(const TableRow& row,
                                                                      int32_t end_column) {
  int64_t start = row.GridBefore();
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    TableCell* cell = row.GetCell(i);
    const int64_t end = start + cell->ColumnSpan() - 1;
    if (end_column >= start && end_column <= end) {
      if (end_column == end) return cell;
      return i > 0 ? row.GetCell(i - 1) : nullptr;
    }
    start = end + 1;
  }
  return nullptr;
}

TableCell* TableCellVerticalBorderCalculator::GetCellByStartColumnIndex(const TableRow& row,
                                                                        int32_t start_column,
                                                                        bool layout_index) {
  return Table::GetCellByStartColumnIndex(row, start_column, layout_index);
}

std::vector<TableCell*> TableCellVerticalBorderCalculator::GetCellsByIntervalColumnIndex(
    const TableRow& row, int32_t start_column, int32_t end_column) {
  std::vector<TableCell*> result;
  int64_t column = start_column;
  // Each step passes one cell of the row, so the row's cell count bounds the walk.
  for (int32_t steps = 0; column <= end_column && steps < row.CellCount(); ++steps) {
    TableCell* cell = GetCellByColumnIndex(row, static_cast<int32_t>(column));
    // A column that no cell holds ends the walk, so an interval starting in the columns before the
    // first cell gives an empty list.
    if (!cell) break;
    result.push_back(cell);
    // The next column counts from the cell's own start, not from the column asked for. With cells
    // at 1 to 2 and 3 to 5, the interval 2 to 4 goes from column 2 to 3 to 6 and takes both cells.
    column = int64_t{GetStartColumnIndex(*cell, false)} + cell->ColumnSpan();
  }
  return result;
}

int32_t TableCellVerticalBorderCalculator::GetStartColumnIndex(const TableCell& cell,
                                                               bool layout_index) {
  const TableRow& row = *cell.Row();
  int64_t column = GridBefore(row, layout_index);
  for (int32_t i = 0; i < row.CellCount() && row.GetCell(i) != &cell; ++i)
    column += Span(*row.GetCell(i), layout_index);
  return ClampToInt32(column);
}

const TableCellVerticalBorderCalculator::RowColumns& TableCellVerticalBorderCalculator::ColumnsOf(
    const TableRow& row, bool layout_index) const {
  // One lookup finds or creates the entry, and an entry already there is returned as it was built.
  // References into an unordered_map survive rehashing, so the result stays valid until
  // ForgetColumnIndex.
  auto [it, inserted] = columns_[layout_index ? 1 : 0].try_emplace(&row);
  RowColumns& columns = it->second;
  if (!inserted) return columns;
  const int32_t count = row.CellCount();
  columns.starts.reserve(static_cast<size_t>(std::max(count, 0)));
  int64_t column = GridBefore(row, layout_index);
  for (int32_t i = 0; i < count; ++i) {
    // Starts stay in 64 bits, so large sums keep their order; StartColumnIndex clamps them when it
    // answers. One column before the row and spans 2, 3 and 1 give starts 1, 3 and 6.
    columns.starts.push_back(column);
    const int32_t span = Span(*row.GetCell(i), layout_index);
    // A zero span merely repeats a start, which lower_bound accepts; a negative one breaks the
    // order, and CellByStartColumnIndex then searches cell by cell.
    if (span < 0) columns.ascending = false;
    column += span;
  }
  return columns;
}

void TableCellVerticalBorderCalculator::ForgetColumnIndex() const {
  for (auto& columns : columns_) columns.clear();
}

int32_t TableCellVerticalBorderCalculator::StartColumnIndex(const TableCell& cell,
                                                            bool layout_index) const {
  const TableRow& row = *cell.Row();
  const RowColumns& columns = ColumnsOf(row, layout_index);
  const int32_t index = cell.IndexInRow();
  // A cell not in its row's list: after the last cell, as the walk along the row answers.
  if (index < 0 || index >= static_cast<int32_t>(columns.starts.size()))
    return GetStartColumnIndex(cell, layout_index);
  return ClampToInt32(columns.starts[static_cast<size_t>(index)]);
}

TableCell* TableCellVerticalBorderCalculator::CellByStartColumnIndex(const TableRow& row,
                                                                     int32_t start_column,
                                                                     bool layout_index) const {
  const RowColumns& columns = ColumnsOf(row, layout_index);
  const auto& starts = columns.starts;
  // The first cell that starts at or after the column.
  auto found = columns.ascending
                   ? std::lower_bound(starts.begin(), starts.end(), int64_t{start_column})
                   : std::find_if(starts.begin(), starts.end(),
                                  [&](int64_t start) { return start >= start_column; });
  // With starts 1, 3 and 6, columns 2 and 3 both give the second cell and column 7 gives null.
  // Among equal starts the leftmost cell is taken.
  if (found == starts.end()) return nullptr;
  return row.GetCell(static_cast<int32_t>(found - starts.begin()));
}

std::vector<TableCell*> TableCellVerticalBorderCalculator::GetVerticalSpanCells(
    const TableCell& cell, bool layout_index) const {
  // Only a merge's first cell needs its column.
  if (cell.VerticalMerging() != MergingState::Restart) return {const_cast<TableCell*>(&cell)};
  return GetVerticalSpanCells(cell, StartColumnIndex(cell, layout_index), layout_index);
}

std::vector<TableCell*> TableCellVerticalBorderCalculator::GetVerticalSpanCells(
    const TableCell& cell, int32_t start_column, bool layout_index) const {
  // The cell itself comes first, so the result is never empty. With Restart in row 1, Continue in
  // rows 2 and 3 and None in row 4, the walk stops at row 4 and three cells come back.
  std::vector<TableCell*> result{const_cast<TableCell*>(&cell)};
  if (cell.VerticalMerging() != MergingState::Restart) return result;
  const int32_t row_count = table_.Rows().Count();
  for (int32_t r = cell.RowIndex() + 1; r < row_count; ++r) {
    TableCell* below =
        CellByStartColumnIndex(*table_.Rows().GetItem(r), start_column, layout_index);
    if (!below || below->VerticalMerging() != MergingState::Continue) break;
    result.push_back(below);
  }
  return result;
}

void TableCellVerticalBorderCalculator::RememberBordersOfRow(const TableRow* row) const {
  remembered_row_ = row;
  remembered_spacing_.reset();
  remembered_borders_.assign(row ? static_cast<size_t>(std::max(row->CellCount(), 0)) : 0,
                             {nullptr, nullptr});
}

// Returns the address of the slot so that the caller can fill it. A null result means the cell has
// no slot and its border must be read directly; a slot holding null has just not been filled yet.
const BorderInfo** TableCellVerticalBorderCalculator::RememberedBorder(const TableCell& cell,
                                                                       int side) const {
  if (!remembered_row_ || cell.Row() != remembered_row_) return nullptr;
  const int32_t index = cell.IndexInRow();
  // The row's list is checked as well, so a cell whose index does not match its place cannot use
  // another cell's slot.
  if (index < 0 || static_cast<size_t>(index) >= remembered_borders_.size() ||
      remembered_row_->GetCell(index) != &cell)
    return nullptr;
  return &remembered_borders_[static_cast<size_t>(index)][static_cast<size_t>(side)];
}

int32_t TableCellVerticalBorderCalculator::CellSpacingOf(const TableRow& row) const {
  if (&row != remembered_row_) return GetActualCellSpacing(row);
  if (!remembered_spacing_) remembered_spacing_ = GetActualCellSpacing(row);
  return *remembered_spacing_;
}

const BorderInfo& TableCellVerticalBorderCalculator::OwnLeftBorder(const TableCell& cell) const {
  const BorderInfo** remembered = RememberedBorder(cell, 0);
  if (!remembered) return cell.GetActualLeftCellBorder().Info();
  // The slot keeps an address, not a copy, so it holds good just as long as the border object
  // stays where it is.
  if (!*remembered) *remembered = &cell.GetActualLeftCellBorder().Info();
  return **remembered;
}

const BorderInfo& TableCellVerticalBorderCalculator::OwnRightBorder(const TableCell& cell) const {
  const BorderInfo** remembered = RememberedBorder(cell, 1);
  if (!remembered) return cell.GetActualRightCellBorder().Info();
  if (!*remembered) *remembered = &cell.GetActualRightCellBorder().Info();
  return **remembered;
}

BorderInfo TableCellVerticalBorderCalculator::GetLeftBorder(const TableBorderCalculator& calculator,
                                                            const TableCell& cell) const {
  const TableRow& row = *cell.Row();
  const BorderInfo& own = OwnLeftBorder(cell);
  // This test also keeps Previous() from being asked of a row's first cell.
  if (CellSpacingOf(row) > 0 || cell.IsFirstCellInRow()) return own;
  const BorderInfo& previous = OwnRightBorder(*cell.Previous());
  const BorderInfo* winner = calculator.GetVerticalBorderSource(&table_, &previous, &own);
  // When the comparison names no winner, the cell's own border stands.
  return winner ? *winner : own;
}

BorderInfo TableCellVerticalBorderCalculator::GetRightBorder(
    const TableBorderCalculator& calculator, const TableCell& cell) const {
  const TableRow& row = *cell.Row();
  const BorderInfo& own = OwnRightBorder(cell);
  if (CellSpacingOf(row) > 0 || cell.IsLastCellInRow()) return own;
  // The next cell's left border is passed first, as the left-hand border.
  const BorderInfo& next = OwnLeftBorder(*cell.NextCellInRow());
  const BorderInfo* winner = calculator.GetVerticalBorderSource(&table_, &next, &own);
  return winner ? *winner : own;
}

// Widths of 10, 30 and 0 over a merge of three rows give 30. For a cell that does not start a
// merge, its own row alone counts.
int32_t TableCellVerticalBorderCalculator::GetLeftBorderWidth(
    const TableBorderCalculator& calculator, const TableCell& cell, bool layout_index) const {
  int32_t result = 0;
  for (const TableCell* span_cell : GetVerticalSpanCells(cell, layout_index))
    result = std::max(result, calculator.GetActualWidth(GetLeftBorder(calculator, *span_cell)));
  return result;
}

int32_t TableCellVerticalBorderCalculator::GetRightBorderWidth(
    const TableBorderCalculator& calculator, const TableCell& cell) const {
  int32_t result = 0;
  // The merge is followed on the layout grid here, so the layout spans have to be set before this
  // is called.
  for (const TableCell* span_cell : GetVerticalSpanCells(cell, true))
    result = std::max(result, calculator.GetActualWidth(GetRightBorder(calculator, *span_cell)));
  return result;
}

}  // namespace qw
