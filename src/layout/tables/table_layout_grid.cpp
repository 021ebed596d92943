#include "layout/tables/table_layout_grid.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "layout/tables/bottom_text_indent_calculators.h"
#include "layout/tables/table_cell_vertical_border_calculator.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/table.h"
#include "model/tables/table_border_calculator.h"

namespace qw {
namespace {

int32_t IndexOf(const std::vector<int32_t>& sorted, int32_t value) {
  return static_cast<int32_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                              sorted.begin());
}

int32_t ModelUnitsValue(const WidthUnit& unit) {
  return unit.Type() == WidthUnitType::ModelUnits ? unit.Value() : 0;
}

int32_t Layout(const DocumentModelUnitToLayoutUnitConverter& converter, int64_t model_value) {
  return converter.ToLayoutUnits(ClampToInt32(model_value));
}

}  // namespace

TableLayoutGrid::TopInsets TableLayoutGrid::CellTopInsets(const TableCell& cell) {
  const TableBorderCalculator borders;
  return {.border = borders.GetActualWidth(cell.GetActualTopCellBorder()),
          .margin = ModelUnitsValue(cell.GetActualTopMargin())};
}

Rect TableLayoutGrid::CalculateCellBounds(const TableCell& cell,
                                          const LayoutGridRectangle& rectangle,
                                          int32_t row_text_top,
                                          const DocumentModelUnitToLayoutUnitConverter& converter,
                                          const TableCellVerticalBorderCalculator* vertical) {
  return CalculateCellBounds(cell, rectangle, row_text_top, converter, vertical,
                             CellTopInsets(cell));
}

namespace {

// The cell's bounds below a row whose text starts at `row_text_top`: up over its top insets, and,
// with cell spacing, in from the sides by the spacing and half the borders.
Rect CellBounds(const TableCell& cell, const LayoutGridRectangle& rectangle, int32_t row_text_top,
                const DocumentModelUnitToLayoutUnitConverter& converter,
                const TableCellVerticalBorderCalculator* vertical,
                const TableLayoutGrid::TopInsets& top, int64_t spacing) {
  const TableBorderCalculator borders;
  Rect result = rectangle.bounds;
  result.top = ClampToInt32(int64_t{row_text_top} - Layout(converter, top.margin) -
                            Layout(converter, top.border));
  result.bottom = result.top;
  if (spacing * 2 <= 0) return result;
  const TableRow& row = *cell.Row();
  std::optional<TableCellVerticalBorderCalculator> own;
  if (!vertical) vertical = &own.emplace(*cell.Table());
  int32_t left =
      Layout(converter, 2 * spacing + vertical->GetLeftBorderWidth(borders, cell, true) / 2);
  int32_t right = Layout(converter, 2 * spacing + vertical->GetRightBorderWidth(borders, cell) / 2);
  // Inner sides share the spacing with the neighbour; the row's outer sides keep all of it.
  if (rectangle.column_index != 0) left /= 2;
  const int64_t row_end =
      row.LastCell() ? int64_t{row.LastCell()->GetEndColumnIndexConsiderRowGrid()} + 1 : 0;
  if (int64_t{rectangle.column_index} + rectangle.column_span != row_end) right /= 2;
  const int64_t width = int64_t{result.right} - result.left - left - right;
  result.left = ClampToInt32(int64_t{result.left} + left);
  result.right = ClampToInt32(int64_t{result.left} + (width < 0 ? 1 : width));
  return result;
}

// The indents of the cell's text from its sides: its margin, or half its border where wider.
std::pair<int64_t, int64_t> TextIndents(const TableCell& cell,
                                        const TableCellVerticalBorderCalculator& vertical) {
  const TableBorderCalculator borders;
  return {std::max<int64_t>(ModelUnitsValue(cell.GetActualLeftMargin()),
                            vertical.GetLeftBorderWidth(borders, cell, true) / 2),
          std::max<int64_t>(ModelUnitsValue(cell.GetActualRightMargin()),
                            vertical.GetRightBorderWidth(borders, cell) / 2)};
}

}  // namespace

Rect TableLayoutGrid::CalculateCellBounds(const TableCell& cell,
                                          const LayoutGridRectangle& rectangle,
                                          int32_t row_text_top,
                                          const DocumentModelUnitToLayoutUnitConverter& converter,
                                          const TableCellVerticalBorderCalculator* vertical,
                                          const TopInsets& top) {
  return CellBounds(cell, rectangle, row_text_top, converter, vertical, top,
                    ModelUnitsValue(cell.Row()->CellSpacing()));
}

Rect TableLayoutGrid::CalculateCellBounds(const TableCell& cell,
                                          const LayoutGridRectangle& rectangle,
                                          int32_t row_text_top,
                                          const DocumentModelUnitToLayoutUnitConverter& converter,
                                          const TableCellVerticalBorderCalculator& vertical,
                                          const CellInsets& insets) {
  return CellBounds(cell, rectangle, row_text_top, converter, &vertical, insets.top,
                    insets.spacing);
}

Rect TableLayoutGrid::CalculateCellTextBounds(
    const TableCell& cell, const Rect& cell_bounds,
    const DocumentModelUnitToLayoutUnitConverter& converter,
    const TableCellVerticalBorderCalculator* vertical) {
  return CalculateCellTextBounds(cell, cell_bounds, converter, vertical, CellTopInsets(cell));
}

Rect TableLayoutGrid::CalculateCellTextBounds(
    const TableCell& cell, const Rect& cell_bounds,
    const DocumentModelUnitToLayoutUnitConverter& converter,
    const TableCellVerticalBorderCalculator* vertical, const TopInsets& top) {
  std::optional<TableCellVerticalBorderCalculator> own;
  if (!vertical) vertical = &own.emplace(*cell.Table());
  CellInsets insets{.top = top};
  std::tie(insets.left, insets.right) = TextIndents(cell, *vertical);
  return CalculateCellTextBounds(cell_bounds, converter, insets);
}

Rect TableLayoutGrid::CalculateCellTextBounds(
    const Rect& cell_bounds, const DocumentModelUnitToLayoutUnitConverter& converter,
    const CellInsets& insets) {
  Rect result;
  result.left = ClampToInt32(int64_t{cell_bounds.left} + Layout(converter, insets.left));
  result.top = ClampToInt32(int64_t{cell_bounds.top} +
                            Layout(converter, insets.top.border + insets.top.margin));
  const int64_t width =
      int64_t{cell_bounds.right} - cell_bounds.left - Layout(converter, insets.left + insets.right);
  result.right = ClampToInt32(int64_t{result.left} + std::max<int64_t>(width, 0));
  result.bottom = ClampToInt32(int64_t{result.top} + cell_bounds.Height());
  return result;
}

TableLayoutGrid::CellInsets TableLayoutGrid::CalculateCellInsets(
    const TableCell& cell, const TableCellVerticalBorderCalculator& vertical) {
  CellInsets insets{.top = CellTopInsets(cell)};
  std::tie(insets.left, insets.right) = TextIndents(cell, vertical);
  insets.spacing = ModelUnitsValue(cell.Row()->CellSpacing());
  return insets;
}

void TableLayoutGrid::TakeMovedEdges(CellEntry& entry) {
  if (entry.edges_stamp == edges_stamp_) return;
  entry.edges_stamp = edges_stamp_;
  if (moved_edges_.empty()) return;
  const auto edge = [&](int64_t index) {
    return ClampToInt32(moved_edges_[static_cast<size_t>(
        std::clamp<int64_t>(index, 0, static_cast<int64_t>(moved_edges_.size()) - 1))]);
  };
  LayoutGridRectangle& rectangle = entry.rectangle;
  rectangle.bounds.left = edge(rectangle.column_index);
  rectangle.bounds.right = edge(int64_t{rectangle.column_index} + rectangle.column_span);
}

TableLayoutGrid::CellEntry& TableLayoutGrid::EntryOf(const TableCell& cell) {
  auto it = cells_bounds_.find(&cell);
  if (it != cells_bounds_.end()) {
    TakeMovedEdges(it->second);
    return it->second;
  }
  foreign_cell_ = {};
  return foreign_cell_;
}

const TableLayoutGrid::CellInsets& TableLayoutGrid::Insets(const TableCell& cell) {
  CellEntry& entry = EntryOf(cell);
  if (!entry.insets) entry.insets = CalculateCellInsets(cell, vertical_borders_);
  return *entry.insets;
}

int32_t TableLayoutGrid::BottomMargin(const TableCell& cell) {
  CellEntry& entry = EntryOf(cell);
  if (!entry.bottom_margin)
    entry.bottom_margin = Table::GetLayoutMarginValue(cell.GetActualBottomMargin());
  return *entry.bottom_margin;
}

BorderInfo TableLayoutGrid::OwnLeftBorder(const TableCell& cell) {
  CellEntry& entry = EntryOf(cell);
  if (!entry.left_border) entry.left_border = cell.GetActualLeftCellBorder().Info();
  return *entry.left_border;
}

BorderInfo TableLayoutGrid::OwnRightBorder(const TableCell& cell) {
  CellEntry& entry = EntryOf(cell);
  if (!entry.right_border) entry.right_border = cell.GetActualRightCellBorder().Info();
  return *entry.right_border;
}

const TableLayoutGrid::SeparatorFormatting& TableLayoutGrid::Separator(
    const DocumentModelUnitToLayoutUnitConverter& converter, int32_t separator_index) {
  if (auto it = separators_formatting_.find(separator_index); it != separators_formatting_.end())
    return it->second;
  SeparatorFormatting formatting;
  std::optional<HorizontalCellBordersInfoList> borders;
  if (auto calculator =
          BottomTextIndentCalculatorBase::CreateCalculator(converter, table_, separator_index))
    formatting.bottom_text_indent = calculator->CalculateBottomTextIndent(borders);
  formatting.borders =
      std::make_shared<const std::optional<HorizontalCellBordersInfoList>>(std::move(borders));
  return separators_formatting_.emplace(separator_index, std::move(formatting)).first->second;
}

void TableLayoutGrid::ForgetFormattingOfRows(int32_t first_row, int32_t last_row) {
  if (has_vertical_merges_) {
    for (auto& [cell, entry] : cells_bounds_) entry.ForgetFormatting();
    separators_formatting_.clear();
    return;
  }
  const int32_t first = std::max(first_row, 1) - 1;
  const int32_t last = std::min(last_row, RowCount() - 2) + 1;
  for (int32_t r = first; r <= last; ++r)
    for (auto i = static_cast<size_t>(row_starts_[static_cast<size_t>(r)]);
         i < static_cast<size_t>(row_starts_[static_cast<size_t>(r) + 1]); ++i) {
      auto it = cells_bounds_.find(cells_[i].cell);
      if (it != cells_bounds_.end()) it->second.ForgetFormatting();
    }
  // Separator s lies between rows s - 1 and s.
  for (int32_t s = first; s <= last + 1; ++s) separators_formatting_.erase(s);
}

TableLayoutGrid::TableLayoutGrid(Table& table) : table_(table), vertical_borders_(table) {
  const int32_t row_count = table.Rows().Count();
  rows_.reserve(static_cast<size_t>(std::max(row_count, 0)));
  row_starts_.reserve(static_cast<size_t>(std::max(row_count, 0)) + 1);
  for (int32_t r = 0; r < row_count; ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    const int32_t grid_before = row.GridBefore();
    rows_.push_back({&row, grid_before, row.TableRowAlignment()});
    int64_t column = grid_before;
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      const int32_t span = cell.ColumnSpan();
      const MergingState merging = cell.VerticalMerging();
      if (merging != MergingState::None) has_vertical_merges_ = true;
      cells_.push_back({&cell, ClampToInt32(column), span, merging});
      LayoutGridRectangle& rectangle = cells_bounds_[&cell].rectangle;
      rectangle.row_index = r;
      rectangle.column_index = ClampToInt32(column);
      rectangle.column_span = span;
      rectangle.row_span = merging == MergingState::Continue ? 0 : 1;
      column += span;
    }
    row_starts_.push_back(static_cast<int32_t>(cells_.size()));
  }
  // Per row, where its cells that continue a merge lie: a merge goes on down while a row has one
  // on the same grid columns. Looked up by halving, so a wide row is not walked per merge.
  std::vector<GridPlaces> continues(static_cast<size_t>(std::max(row_count, 0)));
  for (size_t r = 0; r + 1 < row_starts_.size(); ++r)
    for (auto i = static_cast<size_t>(row_starts_[r]); i < static_cast<size_t>(row_starts_[r + 1]);
         ++i) {
      const CellShape& shape = cells_[i];
      if (shape.merging == MergingState::Continue)
        continues[r].push_back({shape.column_index, shape.column_span});
    }
  for (GridPlaces& places : continues) std::sort(places.begin(), places.end());
  for (const CellShape& shape : cells_) {
    if (shape.merging != MergingState::Restart) continue;
    LayoutGridRectangle& rectangle = cells_bounds_[shape.cell].rectangle;
    rectangle.row_span = CalculateRowSpan(rectangle, continues);
  }
}

bool TableLayoutGrid::RowsUnchanged(int32_t first_row, int32_t last_row) const {
  const int32_t row_count = RowCount();
  if (table_.Rows().Count() != row_count) return false;
  for (int32_t r = 0; r < row_count; ++r) {
    const TableRow& row = *table_.Rows().GetItem(r);
    const auto index = static_cast<size_t>(r);
    if (&row != rows_[index].row || row.CellCount() != row_starts_[index + 1] - row_starts_[index])
      return false;
  }
  for (int32_t r = std::max(first_row, 0); r <= std::min(last_row, row_count - 1); ++r) {
    const TableRow& row = *table_.Rows().GetItem(r);
    const RowShape& shape = rows_[static_cast<size_t>(r)];
    if (row.GridBefore() != shape.grid_before || row.TableRowAlignment() != shape.alignment)
      return false;
    const int32_t first_cell = row_starts_[static_cast<size_t>(r)];
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      const CellShape& was = cells_[static_cast<size_t>(first_cell + c)];
      if (&cell != was.cell || cell.ColumnSpan() != was.column_span ||
          cell.VerticalMerging() != was.merging)
        return false;
    }
  }
  return true;
}

int32_t TableLayoutGrid::CalculateRowSpan(const LayoutGridRectangle& rectangle,
                                          const std::vector<GridPlaces>& continues) const {
  int32_t span = 1;
  const GridPlace place{rectangle.column_index, rectangle.column_span};
  for (size_t r = static_cast<size_t>(rectangle.row_index) + 1; r < continues.size(); ++r) {
    if (!std::binary_search(continues[r].begin(), continues[r].end(), place)) break;
    ++span;
  }
  return span;
}

const LayoutGridRectangle* TableLayoutGrid::Find(const TableCell& cell) const {
  // Finding a rectangle brings it to the moved edges, which the grid owes it, not changes it.
  return const_cast<TableLayoutGrid*>(this)->Find(cell);
}

LayoutGridRectangle* TableLayoutGrid::Find(const TableCell& cell) {
  auto it = cells_bounds_.find(&cell);
  if (it == cells_bounds_.end()) return nullptr;
  TakeMovedEdges(it->second);
  return &it->second.rectangle;
}

int32_t TableLayoutGrid::CalculateColumnsWidth(const std::vector<int32_t>& widths, int64_t start,
                                               int64_t count) {
  // Columns past the grid (a damaged table) count 1 each; the loop only walks the grid itself.
  count = std::max<int64_t>(count, 0);
  const int64_t end = start + count;
  const int64_t size = static_cast<int64_t>(widths.size());
  const int64_t first = std::max<int64_t>(start, 0);
  const int64_t last = std::min(end, size);
  int64_t result = count - std::max<int64_t>(last - first, 0);
  for (int64_t i = first; i < last; ++i) result += std::max(widths[static_cast<size_t>(i)], 1);
  return ClampToInt32(result);
}

bool TableLayoutGrid::CellsOnTheirColumnsAlignedLeft() const {
  if (has_vertical_merges_) return false;
  for (const RowShape& row : rows_)
    if (row.alignment != RichEditTableRowAlignment::Left) return false;
  for (const CellShape& cell : cells_)
    if (cell.column_span != 1) return false;
  return true;
}

void TableLayoutGrid::MoveColumnEdges(const std::vector<int64_t>& edges) {
  const auto edge = [&](int64_t index) {
    return ClampToInt32(edges[static_cast<size_t>(
        std::clamp<int64_t>(index, 0, static_cast<int64_t>(edges.size()) - 1))]);
  };
  if (edges.empty()) return;
  if (cell_ends_.empty()) {
    for (const CellShape& shape : cells_)
      cell_ends_.push_back(int64_t{shape.column_index} + shape.column_span);
    std::sort(cell_ends_.begin(), cell_ends_.end());
    cell_ends_.erase(std::unique(cell_ends_.begin(), cell_ends_.end()), cell_ends_.end());
  }
  moved_edges_ = edges;
  ++edges_stamp_;
  bool first = true;
  for (const int64_t end : cell_ends_) {
    table_right_ = first ? edge(end) : std::max(table_right_, edge(end));
    first = false;
  }
}

int32_t TableLayoutGrid::CalculateRowOffset(const TableRow& row, const Options& options) const {
  switch (row.TableRowAlignment()) {
    case RichEditTableRowAlignment::Center: {
      const int32_t offset = ClampToInt32((int64_t{options.max_table_width} - table_right_) / 2);
      return options.simple_view && offset < 0 ? 0 : offset;
    }
    case RichEditTableRowAlignment::Right:
      return ClampToInt32(int64_t{options.max_table_width} + options.right_alignment_margin -
                          table_right_);
    default:
      return 0;
  }
}

VerticalBorderPositions TableLayoutGrid::CreateVerticalBorderPositions(
    const std::vector<int32_t>& column_widths, const Options& options) {
  // The rectangles are made anew from the widths: the edges of a move before go.
  moved_edges_.clear();
  ++edges_stamp_;
  std::vector<int32_t> initial;
  const int32_t row_count = table_.Rows().Count();
  bool first = true;
  for (int32_t r = 0; r < row_count; ++r) {
    const TableRow& row = *table_.Rows().GetItem(r);
    int64_t x =
        int64_t{options.left_offset} + CalculateColumnsWidth(column_widths, 0, row.GridBefore());
    initial.push_back(ClampToInt32(x));
    int64_t column = row.GridBefore();
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      const int32_t width = CalculateColumnsWidth(column_widths, column, cell.ColumnSpan());
      if (LayoutGridRectangle* rectangle = Find(cell))
        rectangle->bounds = Rect{ClampToInt32(x), 0, ClampToInt32(x + width), 0};
      x += width;
      column += cell.ColumnSpan();
      initial.push_back(ClampToInt32(x));
    }
    table_right_ = first ? ClampToInt32(x) : std::max(table_right_, ClampToInt32(x));
    first = false;
  }
  std::sort(initial.begin(), initial.end());
  initial.erase(std::unique(initial.begin(), initial.end()), initial.end());

  std::vector<int32_t> aligned;
  for (int32_t r = 0; r < row_count; ++r) {
    TableRow& row = *table_.Rows().GetItem(r);
    const int32_t offset = CalculateRowOffset(row, options);
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      LayoutGridRectangle* rectangle = Find(*row.GetCell(c));
      if (!rectangle) continue;
      rectangle->bounds.left = ClampToInt32(int64_t{rectangle->bounds.left} + offset);
      rectangle->bounds.right = ClampToInt32(int64_t{rectangle->bounds.right} + offset);
      aligned.push_back(rectangle->bounds.left);
      if (c == row.CellCount() - 1) aligned.push_back(rectangle->bounds.right);
    }
  }
  std::sort(aligned.begin(), aligned.end());
  aligned.erase(std::unique(aligned.begin(), aligned.end()), aligned.end());
  const int32_t count = static_cast<int32_t>(aligned.size());
  for (int32_t r = 0; r < row_count; ++r) {
    TableRow& row = *table_.Rows().GetItem(r);
    if (row.CellCount() == 0) continue;
    const LayoutGridRectangle* first_cell = Find(*row.FirstCell());
    const LayoutGridRectangle* last_cell = Find(*row.LastCell());
    row.LayoutProperties().grid_before = IndexOf(aligned, first_cell->bounds.left);
    row.LayoutProperties().grid_after = count - IndexOf(aligned, last_cell->bounds.right) - 1;
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      TableCell& cell = *row.GetCell(c);
      const LayoutGridRectangle* rectangle = Find(cell);
      cell.SetLayoutColumnSpan(IndexOf(aligned, rectangle->bounds.right) -
                               IndexOf(aligned, rectangle->bounds.left));
    }
  }
  vertical_borders_.ForgetColumnIndex();
  return VerticalBorderPositions(std::move(initial), std::move(aligned));
}

}  // namespace qw
