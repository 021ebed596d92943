#include "model/table_editing/normalize_table_grid_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "model/tables/table.h"

namespace qw {

namespace {

// Absolute distance in 64 bits: edges come from widths read from files.
int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

NormalizeTableGridHelperBase::NormalizeTableGridHelperBase(
    qw::Table& table, std::vector<TableGridColumn> grid_columns, bool use_delta)
    : delta_between_columns_update_(use_delta ? kDeltaBetweenColumnsUpdate : 0),
      table_(&table),
      grid_columns_(std::move(grid_columns)) {}

qw::DocumentModel* NormalizeTableGridHelperBase::DocumentModel() const {
  return table_->DocumentModel();
}

std::vector<TableCellParameters> NormalizeTableGridHelperBase::CreatePatternCellsParameters(
    const std::vector<TableCell*>& cells) const {
  std::vector<TableCellParameters> result;
  result.reserve(cells.size());
  for (const TableCell* cell : cells) {
    const int32_t start = cell->GetStartColumnIndexConsiderRowGrid();
    result.push_back({.index_in_row = cell->IndexInRow(),
                      .row_index = cell->RowIndex(),
                      .start_column_index = start,
                      .end_column_index = cell->GetEndColumnIndexConsiderRowGrid(start)});
  }
  return result;
}

void NormalizeTableGridHelperBase::AdjustDistances(std::vector<int32_t>&,
                                                   std::vector<DistanceCollection>&) {}

std::vector<DistanceCollection> NormalizeTableGridHelperBase::CollectDistances() const {
  std::vector<DistanceCollection> result;
  result.reserve(pattern_.size());
  for (const TableCellParameters& parameters : pattern_)
    result.push_back(CalculateDistances(parameters));
  return result;
}

DistanceCollection NormalizeTableGridHelperBase::CalculateDistances(
    const TableCellParameters& parameters) const {
  const TableRow& row = *table_->Rows().GetItem(parameters.row_index);
  const int32_t first = GetFirstCellIndex(parameters.index_in_row);
  if (parameters.index_in_row >= row.CellCount() || first >= row.CellCount()) return {};
  const TableCell* cell = row.GetCell(first);
  int64_t edge_column = GetFirstEdgeColumn(parameters.end_column_index, *cell);
  int64_t sum = 0;
  int64_t pattern_width = 0;
  DistanceCollection result;
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    const int32_t width = grid_columns_[static_cast<size_t>(i)].width;
    sum += width;
    if (i >= parameters.start_column_index && i <= parameters.end_column_index)
      pattern_width += width;
    if (i < parameters.start_column_index || i != edge_column) continue;
    result.push_back(ClampToInt32(ShiftEdge(sum, pattern_width)));
    if (cell->IsLastCellInRow()) break;
    cell = cell->NextCellInRow();
    edge_column += cell->ColumnSpan();
  }
  return result;
}

int32_t NormalizeTableGridHelperBase::GetFirstEdgeColumn(int32_t end_column_index,
                                                         const TableCell&) const {
  return end_column_index;
}

std::vector<int32_t> NormalizeTableGridHelperBase::GetPatternRowIndexes() const {
  std::vector<int32_t> result;
  result.reserve(pattern_.size());
  for (const TableCellParameters& parameters : pattern_) result.push_back(parameters.row_index);
  return result;
}

std::vector<int32_t> NormalizeTableGridHelperBase::CalculateColumnSpans(
    const DistanceCollection& distances, const TableCellParameters& parameters) const {
  std::vector<int32_t> result;
  int64_t previous = parameters.start_column_index;
  for (int32_t distance : distances) {
    const GridColumnPosition position = FindColumnIndex(distance);
    result.push_back(ClampToInt32(position.column_index - previous + 1));
    previous = position.on_boundary ? position.column_index + 1 : position.column_index;
  }
  return result;
}

int32_t NormalizeTableGridHelperBase::GetWidthValue(const WidthUnit& width) const {
  const WidthUnitType type = width.Type();
  return type == WidthUnitType::ModelUnits || type == WidthUnitType::FiftiethsOfPercent
             ? width.Value()
             : 0;
}

void NormalizeTableGridHelperBase::ResetWidthAfter(TableRowProperties& properties) {
  properties.WidthAfter().CopyFrom(WidthUnitInfo{WidthUnitType::Nil, 0});
  properties.ResetUse(TableRowPropertiesOptions::kMaskUseWidthAfter);
}

void NormalizeTableGridHelperBase::ResetVerticalMergingAfterCell(TableCell& cell) {
  for (TableCell* x = cell.NextCellInRow(); x; x = x->NextCellInRow()) {
    const MergingState state = x->VerticalMerging();
    if (state == MergingState::None) continue;
    TableCell* first = table_->GetFirstCellInVerticalMergingGroup(x);
    const std::vector<TableCell*> group =
        first ? first->GetVerticalSpanCells() : std::vector<TableCell*>{};
    const auto size = static_cast<int32_t>(group.size());
    x->SetVerticalMerging(MergingState::None);
    if (state == MergingState::Restart) {
      if (size > 2) group[1]->SetVerticalMerging(MergingState::Restart);
      if (size == 2) group[1]->SetVerticalMerging(MergingState::None);
      continue;
    }
    const auto found = std::find(group.begin(), group.end(), x);
    // A continuation the group does not reach (a broken file) has nothing more to release.
    if (found == group.end()) continue;
    const auto position = static_cast<int32_t>(found - group.begin());
    if (position == 1) group[0]->SetVerticalMerging(MergingState::None);
    if (position == size - 2)
      group[static_cast<size_t>(size - 1)]->SetVerticalMerging(MergingState::None);
    else if (position != size - 1)
      group[static_cast<size_t>(position + 1)]->SetVerticalMerging(MergingState::Restart);
  }
}

GridColumnPosition NormalizeTableGridHelperBase::FindColumnIndex(int32_t distance) const {
  const int32_t delta = delta_between_columns_update_;
  int64_t left = 0;
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    const int64_t right = left + grid_columns_[static_cast<size_t>(i)].width;
    if (distance > right) {
      left = right;
      continue;
    }
    if (distance == right) return {.column_index = i, .on_boundary = true};
    if (Distance(distance, left) <= delta && left > 0)
      return {.column_index = i - 1, .on_boundary = true};
    return {.column_index = i, .on_boundary = false};
  }
  return {};
}

std::vector<int32_t> NormalizeTableGridHelperBase::MergeDistances(
    const std::vector<DistanceCollection>& distances) {
  std::vector<int32_t> result;
  for (size_t i = 0; i < distances.size(); ++i) {
    for (int32_t distance : distances[i]) {
      if (i > 0 && std::find(result.begin(), result.end(), distance) != result.end()) continue;
      result.push_back(distance);
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

void NormalizeTableGridHelperBase::NormalizeRowGrid(const std::vector<int32_t>& merged,
                                                    int32_t row_index) {
  TableRow& row = *table_->Rows().GetItem(row_index);
  const int32_t grid_before = row.GridBefore();
  const int32_t grid_after = row.GridAfter();
  // From the last edge to the first: widening a cell moves only the columns after it.
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    const GridColumnPosition position = FindColumnIndex(*it);
    const int32_t column = position.column_index;
    if (column < 0) {
      row.SetGridAfter(row.GridAfter() + 1);
    } else if (position.on_boundary) {
      continue;
    } else if (column < grid_before) {
      row.SetGridBefore(row.GridBefore() + 1);
    } else if (static_cast<int64_t>(column) >
               static_cast<int64_t>(ColumnCount()) - grid_after - 1) {
      row.SetGridAfter(row.GridAfter() + 1);
    } else if (TableCell* cell = qw::Table::GetCellByColumnIndex(row, column)) {
      cell->SetColumnSpan(cell->ColumnSpan() + 1);
    }
  }
}

void NormalizeTableGridHelperBase::SplitGridColumns(const std::vector<int32_t>& merged) {
  const int64_t delta = delta_between_columns_update_;
  int64_t right = 0;
  for (size_t i = 0; i < grid_columns_.size(); ++i) {
    const int64_t width = grid_columns_[i].width;
    right += width;
    const int64_t left = right - width;
    int64_t consumed = 0;
    for (int32_t distance : merged) {
      if (Distance(right, distance) <= delta || Distance(left, distance) <= delta) continue;
      if (distance < left || distance > right) continue;
      const int64_t part = distance - left - consumed;
      grid_columns_[i].width = ClampToInt32(width - part - consumed);
      grid_columns_.insert(grid_columns_.begin() + static_cast<std::ptrdiff_t>(i),
                           TableGridColumn{.width = ClampToInt32(part), .percent_based = false});
      ++i;
      consumed += part;
    }
  }
}

void NormalizeTableGridHelperBase::ApplyColumnSpans(
    const std::vector<DistanceCollection>& distances) {
  for (size_t i = 0; i < pattern_.size() && i < distances.size(); ++i)
    ApplyCellColumnSpans(CalculateColumnSpans(distances[i], pattern_[i]), pattern_[i]);
}

void NormalizeTableGridHelperBase::ApplyCellColumnSpans(const std::vector<int32_t>& spans,
                                                        const TableCellParameters& parameters) {
  TableRow& row = *table_->Rows().GetItem(parameters.row_index);
  int32_t index = GetFirstCellIndex(parameters.index_in_row);
  for (int32_t span : spans) {
    if (index < 0 || index >= row.CellCount()) break;
    row.GetCell(index++)->SetColumnSpan(std::max(span, 1));
  }
}

void NormalizeTableGridHelperBase::NormalizeGrid() {
  const std::vector<int32_t> pattern_rows = GetPatternRowIndexes();
  std::vector<DistanceCollection> distances = CollectDistances();
  std::vector<int32_t> merged = MergeDistances(distances);
  AdjustDistances(merged, distances);
  for (int32_t r = 0; r < table_->Rows().Count(); ++r)
    if (std::find(pattern_rows.begin(), pattern_rows.end(), r) == pattern_rows.end())
      NormalizeRowGrid(merged, r);
  SplitGridColumns(merged);
  ApplyColumnSpans(distances);
  table_->ResetCachedLayoutInfo();
}

void NormalizeTableGridHelperBase::NormalizeWidthsAfter(qw::Table& table) {
  std::vector<int64_t> widths;
  int64_t max_width = 0;
  table.ForEachRow([&](TableRow& row) {
    int64_t width = GetWidthValue(row.Properties().WidthBefore());
    row.ForEachCell(
        [&](TableCell& cell) { width += GetWidthValue(cell.Properties().PreferredWidth()); });
    widths.push_back(width);
    max_width = std::max(max_width, width);
  });
  const TableCell* first_cell = table.FirstRow() ? table.FirstRow()->FirstCell() : nullptr;
  const WidthUnitType first_type =
      first_cell ? first_cell->Properties().PreferredWidth().Type() : WidthUnitType::Auto;
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    TableRowProperties& properties = table.Rows().GetItem(r)->Properties();
    if (table.Rows().GetItem(r)->GridAfter() == 0) {
      if (properties.WidthAfter().Info() != WidthUnitInfo{WidthUnitType::Nil, 0})
        ResetWidthAfter(properties);
    } else if (first_type == WidthUnitType::Auto) {
      ResetWidthAfter(properties);
    } else {
      properties.WidthAfter().CopyFrom(
          WidthUnitInfo{first_type, ClampToInt32(max_width - widths[static_cast<size_t>(r)])});
    }
  }
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<NormalizeTableGridAfterInsertCellHelper>
NormalizeTableGridAfterInsertCellHelper::Create(qw::Table& table,
                                                const std::vector<TableCell*>& pattern_cells,
                                                std::vector<TableGridColumn> grid_columns,
                                                bool use_delta) {
  return Make<NormalizeTableGridAfterInsertCellHelper>(pattern_cells, table,
                                                       std::move(grid_columns), use_delta);
}

std::vector<int32_t> NormalizeTableGridAfterInsertCellHelper::CalculateColumnSpans(
    const DistanceCollection& distances, const TableCellParameters& parameters) const {
  std::vector<int32_t> result;
  int64_t previous = static_cast<int64_t>(parameters.end_column_index) + 1;
  for (int32_t distance : distances) {
    const GridColumnPosition position = FindColumnIndex(distance);
    // An edge past the grid's end takes the columns still left.
    if (position.column_index < 0 && previous > 0)
      result.push_back(ClampToInt32(ColumnCount() - previous + 1));
    else
      result.push_back(ClampToInt32(position.column_index - previous + 1));
    previous = position.on_boundary ? position.column_index + 1 : position.column_index;
  }
  return result;
}

std::unique_ptr<NormalizeTableGridAfterDeleteCellHelper>
NormalizeTableGridAfterDeleteCellHelper::Create(qw::Table& table,
                                                const std::vector<TableCell*>& pattern_cells,
                                                std::vector<TableGridColumn> grid_columns,
                                                bool use_delta) {
  return Make<NormalizeTableGridAfterDeleteCellHelper>(pattern_cells, table,
                                                       std::move(grid_columns), use_delta);
}

int32_t NormalizeTableGridAfterDeleteCellHelper::GetFirstEdgeColumn(int32_t end_column_index,
                                                                    const TableCell& cell) const {
  return ClampToInt32(static_cast<int64_t>(end_column_index) + cell.ColumnSpan());
}

NormalizeTableGridAfterSplitCellHelper::NormalizeTableGridAfterSplitCellHelper(
    qw::Table& table, std::vector<TableGridColumn> columns, int32_t parts_count, bool use_delta)
    : NormalizeTableGridHelperBase(table, std::move(columns), use_delta),
      parts_count_(std::max(parts_count, 1)) {}

std::unique_ptr<NormalizeTableGridAfterSplitCellHelper>
NormalizeTableGridAfterSplitCellHelper::Create(qw::Table& table,
                                               const std::vector<TableCell*>& pattern_cells,
                                               std::vector<TableGridColumn> grid_columns,
                                               int32_t parts_count, bool use_delta) {
  return Make<NormalizeTableGridAfterSplitCellHelper>(pattern_cells, table, std::move(grid_columns),
                                                      parts_count, use_delta);
}

DistanceCollection NormalizeTableGridAfterSplitCellHelper::CalculateDistances(
    const TableCellParameters& parameters) const {
  const TableRow& row = *Table().Rows().GetItem(parameters.row_index);
  if (parameters.index_in_row >= row.CellCount()) return {};
  int64_t left = 0;
  int64_t width = 0;
  for (int32_t i = 0; i < ColumnCount(); ++i) {
    const int32_t column_width = GridColumns()[static_cast<size_t>(i)].width;
    if (i < parameters.start_column_index) left += column_width;
    if (i >= parameters.start_column_index && i <= parameters.end_column_index)
      width += column_width;
  }
  const int64_t part = width / parts_count_;
  DistanceCollection result;
  result.reserve(static_cast<size_t>(parts_count_));
  for (int32_t k = 1; k < parts_count_; ++k) result.push_back(ClampToInt32(left + k * part));
  result.push_back(ClampToInt32(left + width));
  return result;
}

void NormalizeTableGridAfterSplitCellHelper::AdjustDistances(
    std::vector<int32_t>& merged, std::vector<DistanceCollection>& distances) {
  if (merged.empty()) return;
  const int64_t delta = DeltaBetweenColumnsUpdate();
  const std::vector<TableGridColumn>& columns = GridColumns();
  std::vector<size_t> search_starts(distances.size(), 0);
  int64_t sum = 0;
  size_t index = 0;
  while (index < columns.size() && sum + columns[index].width < merged.front())
    sum += columns[index++].width;
  int64_t minimum = sum + delta + 1;
  for (int32_t& value : merged) {
    while (index < columns.size() && sum < minimum) sum += columns[index++].width;
    int64_t distance = std::max<int64_t>(value, minimum);
    if (index < columns.size() && Distance(distance, sum) <= delta) distance = sum;
    const int32_t adjusted = ClampToInt32(distance);
    if (adjusted != value) {
      ReplaceDistance(distances, search_starts, value, adjusted);
      value = adjusted;
    }
    minimum = static_cast<int64_t>(adjusted) + delta + 1;
  }
}

void NormalizeTableGridAfterSplitCellHelper::ReplaceDistance(
    std::vector<DistanceCollection>& distances, std::vector<size_t>& search_starts,
    int32_t old_value, int32_t new_value) {
  for (size_t i = 0; i < distances.size(); ++i) {
    DistanceCollection& collection = distances[i];
    const auto begin = collection.begin() + static_cast<std::ptrdiff_t>(search_starts[i]);
    const auto found = std::find(begin, collection.end(), old_value);
    if (found == collection.end()) continue;
    *found = new_value;
    search_starts[i] = static_cast<size_t>(found - collection.begin()) + 1;
  }
}

}  // namespace qw
