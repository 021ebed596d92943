/*
 * Turns a table's computed grid into widths per row and cell, and turns such recorded widths back
 * into grid columns. One calculator runs the grid computation against the available width and sums
 * the columns under each cell's span. The other walks the rows, adds the recorded widths into
 * boundaries and takes the gaps between neighbours as columns. Records are keyed by object
 * address, so they serve only rows and cells that still exist.
 */
#include "model/tables/table_column_width_calculators.h"

#include <algorithm>

#include "base/exception.h"
#include "model/tables/table.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

namespace {

// Widths add up in 64 bits and saturate: spans and widths come from files.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

template <typename Map, typename Key>
int32_t RecordedWidth(const Map& widths, const Key* key) {
  auto it = widths.find(key);
  // Counting a miss as zero would silently merge two boundaries and lose a column.
  if (it == widths.end()) ThrowInternalException();
  return it->second;
}

}  // namespace

TableColumnWidthCalculator::TableColumnWidthCalculator(
    Table& table, const DocumentModelUnitToLayoutUnitConverter& converter,
    const ITableColumnBounds& bounds, IParagraphContentBoxes* boxes)
    : table_(&table), converter_(&converter), bounds_(&bounds), boxes_(boxes) {}

std::shared_ptr<const TableGrid> TableColumnWidthCalculator::GetTableGrid(
    Table& table, int32_t percent_width_base) const {
  // Declared before the grid calculator, which holds a pointer to it.
  TableWidthsCalculator widths(*converter_, percent_width_base, boxes_);
  TableGridCalculator grid(&widths, percent_width_base,
                           {.allow_tables_to_extend_into_margins = false, .simple_view = false});
  return grid.CalculateTableGrid(table, percent_width_base);
}

std::vector<TableGridColumn> TableColumnWidthCalculator::GetTableGridColumns() {
  return GetTableGrid(*table_, CalculateColumnWidth())->columns;
}

int32_t TableColumnWidthCalculator::GetColumnsWidth(
    const std::vector<TableGridColumn>& grid_columns, int32_t first_index, int32_t last_index) {
  int64_t result = 0;
  // Spans may reach past the grid: the columns missing there add nothing, and an empty grid gives
  // -1, so the loop is skipped.
  const int32_t last = std::min<int64_t>(last_index, static_cast<int64_t>(grid_columns.size()) - 1);
  for (int32_t i = std::max(first_index, 0); i <= last; ++i)
    result += grid_columns[static_cast<size_t>(i)].width;
  return Saturated(result);
}

TableWidthsContainer TableColumnWidthCalculator::CalculateWidths() {
  const std::vector<TableGridColumn> columns = GetTableGridColumns();
  TableWidthsContainer result;
  table_->ForEachRow([&](TableRow& row) {
    int32_t column = std::max(row.GridBefore(), 0);
    // With no columns before the row the last index is -1 and the width 0.
    result.grid_before_widths[&row] = GetColumnsWidth(columns, 0, column - 1);
    row.ForEachCell([&](TableCell& cell) {
      const int32_t span = std::max(cell.ColumnSpan(), 1);
      const int32_t last = Saturated(int64_t{column} + span - 1);
      result.cell_widths[&cell] = GetColumnsWidth(columns, column, last);
      column = Saturated(int64_t{last} + 1);
    });
  });
  return result;
}

// Rows of widths 100, 200 and 150, 150, both starting at 0, give the boundaries 0, 100, 150, 300,
// hence columns of 100, 50 and 150.
std::vector<int32_t> TableColumnKnownWidthCalculator::CalculateWidths() const {
  std::vector<int32_t> result;
  auto add = [&](int32_t x) {
    if (std::find(result.begin(), result.end(), x) == result.end()) result.push_back(x);
  };
  table_->ForEachRow([&](TableRow& row) {
    int64_t x = RecordedWidth(container_->grid_before_widths, &row);
    add(Saturated(x));
    row.ForEachCell([&](TableCell& cell) {
      x += RecordedWidth(container_->cell_widths, &cell);
      add(Saturated(x));
    });
  });
  std::sort(result.begin(), result.end());
  return result;
}

std::vector<TableGridColumn> TableColumnKnownWidthCalculator::CreateColumnCollection(
    const std::vector<int32_t>& widths) {
  std::vector<TableGridColumn> result;
  // Space left of the smallest boundary makes no column; fewer than two boundaries give an empty
  // list.
  for (size_t i = 1; i < widths.size(); ++i)
    result.push_back(
        {.width = Saturated(int64_t{widths[i]} - widths[i - 1]), .percent_based = false});
  return result;
}

}  // namespace qw
