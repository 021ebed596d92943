/*
 * Treats a table row as a chain of elements, the grid gap before its cells, the cells and the gap
 * after them, and finds the vertical border under the pointer together with the elements in other
 * rows that end at it. A hit cell's right or left border yields a first element; the rows above
 * and below then add theirs, and each one narrows the range the border may move in. Two column
 * indexes run side by side: the layout index looks up positions in the table view, the model index
 * matches borders between rows. A cell's left border is handled as the right border of the element
 * before it.
 */
#include "commands/navigation/table_element_accessors.h"

#include <algorithm>
#include <limits>

#include "commands/navigation/selection_command.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"

namespace qw {

// Accessors ------------------------------------------------------------------------------------

WidthUnitInfo TableElementAccessorBase::NormalizePreferredWidth(const WidthUnitInfo& value) const {
  // An element that spans no grid columns has no width to state. For the rest the incoming unit
  // type is dropped and the value raised to at least 1, so 0 becomes 1 and 250 stays. The span is
  // read from the model at this moment, so when both change, the span has to be set before the
  // width.
  if (ModelColumnSpan() <= 0) return {WidthUnitType::Nil, 0};
  return {WidthUnitType::ModelUnits, std::max(value.value, 1)};
}

bool TableElementAccessorBase::IsNextElementSelected(const Selection& selection) const {
  std::unique_ptr<TableElementAccessorBase> next = GetNextElement();
  return next != nullptr && next->IsElementSelected(selection);
}

// A border is shared by two elements, so selecting the one on either side of it is enough.
bool TableElementAccessorBase::IsRightBoundarySelected(const Selection& selection) const {
  return IsElementSelected(selection) || IsNextElementSelected(selection);
}

TableRow& TableCellAccessor::Row() const { return *cell_.Row(); }

// Comes from the layout properties, not the model, because it is added to layout column indexes
// that look up border positions; ModelColumnSpan serves the model grid.
int32_t TableCellAccessor::LayoutColumnSpan() const { return cell_.LayoutProperties().column_span; }

int32_t TableCellAccessor::ModelColumnSpan() const { return cell_.ColumnSpan(); }

void TableCellAccessor::SetModelColumnSpan(int32_t value) {
  cell_.Properties().SetColumnSpan(value);
}

WidthUnitInfo TableCellAccessor::PreferredWidth() const {
  const qw::PreferredWidth& width = cell_.PreferredWidth();
  return {width.Type(), width.Value()};
}

void TableCellAccessor::SetPreferredWidth(const WidthUnitInfo& value) {
  cell_.Properties().PreferredWidth().CopyFrom(NormalizePreferredWidth(value));
}

bool TableCellAccessor::IsElementSelected(const Selection& selection) const {
  const auto* cells = dynamic_cast<const SelectedCellsCollection*>(selection.SelectedCells().get());
  // The selection may hold something other than table cells, and then no cell counts as selected.
  if (cells == nullptr) return false;
  const auto* story = AsPieceTable(selection.PieceTable());
  return cells->IsWholeCellSelected(cell_, *story, selection.NormalizedStart(), selection.Length());
}

std::unique_ptr<TableElementAccessorBase> TableCellAccessor::GetNextElement() const {
  // The next cell of this row only: the cell's own Next goes on into the next row.
  const TableCellCollection& cells = Row().Cells();
  const int32_t next = cell_.IndexInRow() + 1;
  if (next < cells.Count()) return std::make_unique<TableCellAccessor>(*cells.GetItem(next));
  // After the last cell comes the trailing gap, even when it spans no columns, so a cell's next
  // element is never null and GetMaxRightBorderPosition can use it unchecked.
  return std::make_unique<TableRowAfterAccessor>(Row());
}

int32_t TableCellAccessor::GetStartColumnIndex() const {
  return cell_.GetStartColumnIndexConsiderRowGrid();
}

TableElementAccessorBaseList TableCellAccessor::GetVerticalSpanElements() const {
  TableElementAccessorBaseList result;
  for (TableCell* cell : cell_.GetVerticalSpanCells())
    result.push_back(std::make_unique<TableCellAccessor>(*cell));
  return result;
}

int32_t TableCellAccessor::GetMinContentWidth() const {
  return cell_.LayoutProperties().content_widths_info.min_width;
}

// The leading gap plus the layout spans of the cells before this one: with a gap of 1 and earlier
// cells spanning 2 and 3, the cell starts at 6.
int32_t TableCellAccessor::LayoutStartColumnIndex() const {
  const TableRow& row = Row();
  int32_t index = row.LayoutProperties().grid_before;
  for (int32_t i = 0; i < row.Cells().Count(); ++i) {
    const TableCell* cell = row.Cells().GetItem(i);
    if (cell == &cell_) break;
    index += cell->LayoutProperties().column_span;
  }
  return index;
}

// The right border can go no further left than the cell's own left edge.
int32_t TableCellAccessor::GetMinRightBorderPosition(const TableViewInfo& table_view_info) const {
  return table_view_info.GetAlignedPosition(LayoutStartColumnIndex());
}

// The right border can go no further right than the far edge of the next element, which would then
// have no width left.
int32_t TableCellAccessor::GetMaxRightBorderPosition(const TableViewInfo& table_view_info) const {
  return GetNextElement()->GetRightBorderPosition(table_view_info);
}

int32_t TableCellAccessor::GetRightBorderPosition(const TableViewInfo& table_view_info) const {
  return table_view_info.GetAlignedPosition(LayoutStartColumnIndex() + LayoutColumnSpan());
}

bool TableCellAccessor::Equals(const TableElementAccessorBase& other) const {
  const auto* cell = dynamic_cast<const TableCellAccessor*>(&other);
  return cell != nullptr && &cell->cell_ == &cell_;
}

// A gap belongs to a single row and does not merge vertically, so the list holds one new accessor
// of the same kind for the same row.
TableElementAccessorBaseList TableRowAccessorBase::GetVerticalSpanElements() const {
  TableElementAccessorBaseList result;
  if (dynamic_cast<const TableRowBeforeAccessor*>(this) != nullptr)
    result.push_back(std::make_unique<TableRowBeforeAccessor>(row_));
  else
    result.push_back(std::make_unique<TableRowAfterAccessor>(row_));
  return result;
}

int32_t TableRowBeforeAccessor::LayoutColumnSpan() const {
  return Row().LayoutProperties().grid_before;
}
int32_t TableRowBeforeAccessor::ModelColumnSpan() const { return Row().GridBefore(); }
void TableRowBeforeAccessor::SetModelColumnSpan(int32_t value) {
  Row().Properties().SetGridBefore(value);
}
WidthUnitInfo TableRowBeforeAccessor::PreferredWidth() const {
  return {Row().WidthBefore().Type(), Row().WidthBefore().Value()};
}
void TableRowBeforeAccessor::SetPreferredWidth(const WidthUnitInfo& value) {
  Row().Properties().WidthBefore().CopyFrom(NormalizePreferredWidth(value));
}
std::unique_ptr<TableElementAccessorBase> TableRowBeforeAccessor::GetNextElement() const {
  TableCell* first = Row().Cells().First();
  if (first == nullptr) return std::make_unique<TableRowAfterAccessor>(Row());
  return std::make_unique<TableCellAccessor>(*first);
}
int32_t TableRowBeforeAccessor::GetMaxRightBorderPosition(
    const TableViewInfo& table_view_info) const {
  return GetNextElement()->GetRightBorderPosition(table_view_info);
}
int32_t TableRowBeforeAccessor::GetRightBorderPosition(const TableViewInfo& table_view_info) const {
  TableCell* first = Row().Cells().First();
  // Without cells there is no edge to read, so the result is a position that sets no practical
  // limit.
  if (first == nullptr) return kMaxBorderPosition;
  return TableCellAccessor(*first).GetMinRightBorderPosition(table_view_info);
}
bool TableRowBeforeAccessor::Equals(const TableElementAccessorBase& other) const {
  const auto* row = dynamic_cast<const TableRowBeforeAccessor*>(&other);
  return row != nullptr && &row->Row() == &Row();
}

int32_t TableRowAfterAccessor::LayoutColumnSpan() const {
  return Row().LayoutProperties().grid_after;
}
int32_t TableRowAfterAccessor::ModelColumnSpan() const { return Row().GridAfter(); }
void TableRowAfterAccessor::SetModelColumnSpan(int32_t value) {
  Row().Properties().SetGridAfter(value);
}
WidthUnitInfo TableRowAfterAccessor::PreferredWidth() const {
  return {Row().WidthAfter().Type(), Row().WidthAfter().Value()};
}
void TableRowAfterAccessor::SetPreferredWidth(const WidthUnitInfo& value) {
  Row().Properties().WidthAfter().CopyFrom(NormalizePreferredWidth(value));
}
// The trailing gap starts where the last cell ends: a cell starting at 5 and spanning 2 gives 7.
// In a row without cells it follows the leading gap directly.
int32_t TableRowAfterAccessor::GetStartColumnIndex() const {
  TableCell* last = Row().Cells().Last();
  if (last == nullptr) return Row().GridBefore();
  return last->GetStartColumnIndexConsiderRowGrid() + last->ColumnSpan();
}
int32_t TableRowAfterAccessor::GetMinRightBorderPosition(
    const TableViewInfo& table_view_info) const {
  TableCell* last = Row().Cells().Last();
  // Without cells nothing bounds the border on the left.
  if (last == nullptr) return kMinBorderPosition;
  return TableCellAccessor(*last).GetRightBorderPosition(table_view_info);
}
// The cast to its own kind comes first, so the gaps before and after one row are never equal.
bool TableRowAfterAccessor::Equals(const TableElementAccessorBase& other) const {
  const auto* row = dynamic_cast<const TableRowAfterAccessor*>(&other);
  return row != nullptr && &row->Row() == &Row();
}

VirtualTableColumn::VirtualTableColumn() = default;
VirtualTableColumn::~VirtualTableColumn() = default;

void VirtualTableColumn::SetTableViewInfo(TableViewInfo* value) {
  table_view_info_ = Ref<TableViewInfo>(value);
}

// The selection manager's virtual columns ------------------------------------------------------

Rect EnhancedSelectionManager::CalculateBorderHitTestBounds(const Rect& band,
                                                            TableRowViewInfoBase& first_row,
                                                            TableRowViewInfoBase& last_row) const {
  Rect result = band;
  if (&first_row != &last_row) {
    if (const TableCellVerticalAnchor* bottom = last_row.BottomAnchor())
      result.bottom = bottom->VerticalPosition();
  }
  // The band grows to the left only: with a minimum of 60, a band from 100 to 110 becomes 50 to
  // 110.
  if (result.Width() < min_border_width_to_hit_test_)
    result.left = result.right - min_border_width_to_hit_test_;
  return result;
}

std::unique_ptr<VirtualTableColumn>
EnhancedSelectionManager::CalculateTableCellsToResizeHorizontally(
    const BoxHitTestResult& result, const Selection* selection) const {
  if ((result.Accuracy() & kExactTableCell) == 0 || result.TableCell() == nullptr) return nullptr;
  TableCellViewInfo& cell_view = *result.TableCell();
  TableCell& cell = cell_view.Cell();
  TableRow& row = *cell.Row();
  TableViewInfo& table = cell_view.GetTableViewInfo();
  // Indexes count from the first row of this table view. A cell that starts above it would give a
  // negative index and is clamped to 0.
  const int32_t first_index = std::max(cell_view.StartRowIndex() - table.TopRowIndex(), 0);
  // Anchors are the lines between rows, so a cell from anchor 2 to anchor 5 covers three rows;
  // with a first index of 0 the last is 2. The result is capped at the view's last row.
  const int32_t last_index =
      std::min(first_index + cell_view.BottomAnchorIndex() - cell_view.TopAnchorIndex() - 1,
               table.Rows().Count() - 1);
  if (first_index >= table.Rows().Count() || last_index < first_index) return nullptr;
  TableRowViewInfoBase& first_row = *table.Rows().GetItem(first_index);
  TableRowViewInfoBase& last_row = *table.Rows().GetItem(last_index);

  TableCellAccessor cell_accessor(cell);
  const int32_t layout_start = cell_accessor.LayoutStartColumnIndex();
  const int32_t layout_span = cell_accessor.LayoutColumnSpan();
  const int32_t model_start = cell.GetStartColumnIndexConsiderRowGrid();
  const int32_t model_span = cell.ColumnSpan();
  const Point point = result.LogicalPoint();
  // Left and top edges count as inside, right and bottom edges as outside, so bands that merely
  // touch do not both hold a point.
  auto holds = [&point](const Rect& r) {
    return r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom;
  };

  // The right border is tried first and wins where the bands of a narrow cell overlap.
  const Rect right_band = CalculateBorderHitTestBounds(
      first_row.GetVerticalBorderBounds(layout_start + layout_span), first_row, last_row);
  if (holds(right_band)) {
    return CalculateTableCellsToResizeHorizontallyCore(
        table, row, std::make_unique<TableCellAccessor>(cell), layout_start + layout_span,
        model_start + model_span, selection);
  }
  const Rect left_band = CalculateBorderHitTestBounds(
      first_row.GetVerticalBorderBounds(layout_start), first_row, last_row);
  if (!holds(left_band)) return nullptr;
  std::unique_ptr<TableElementAccessorBase> accessor;
  // The left border is the right border of the previous cell or, for the first cell, of the gap
  // before the row.
  if (cell.IndexInRow() > 0)
    accessor = std::make_unique<TableCellAccessor>(*row.Cells().GetItem(cell.IndexInRow() - 1));
  else
    accessor = std::make_unique<TableRowBeforeAccessor>(row);
  return CalculateTableCellsToResizeHorizontallyCore(table, row, std::move(accessor), layout_start,
                                                     model_start, selection);
}

std::unique_ptr<VirtualTableColumn>
EnhancedSelectionManager::CalculateTableCellsToResizeHorizontallyCore(
    TableViewInfo& table_view_info, TableRow& row,
    std::unique_ptr<TableElementAccessorBase> accessor, int32_t layout_border_index,
    int32_t model_border_index, const Selection* selection) const {
  auto column = std::make_unique<VirtualTableColumn>();
  column->SetPosition(table_view_info.GetAlignedPosition(layout_border_index));
  // Starts as the widest possible range, since narrowing can only shrink it.
  column->SetMaxLeftBorder(std::numeric_limits<int32_t>::min());
  column->SetMaxRightBorder(std::numeric_limits<int32_t>::max());
  NarrowVirtualColumnBorders(*column, table_view_info, *accessor);
  column->SetTableViewInfo(&table_view_info);
  // Only a border that the selection itself holds restricts the column to selected cells; on any
  // other border the selection is ignored and whole rows are matched. This and the narrowing above
  // must read the accessor before it is moved into the list.
  const bool selected_only =
      selection != nullptr && IsVirtualColumnElementSelected(*selection, *accessor);
  column->Elements().push_back(std::move(accessor));
  const bool from_first_row = row.IsFirstRowInTable();
  // Elements are stored in the order found, not from top to bottom: a hit in row 3 of 5 gives rows
  // 3, 2, 1, 4, 5 when all of them match.
  CollectVirtualColumnElements(table_view_info, row, model_border_index, *column, selected_only,
                               from_first_row, selection, /*downwards=*/false);
  CollectVirtualColumnElements(table_view_info, row, model_border_index, *column, selected_only,
                               from_first_row, selection, /*downwards=*/true);
  return column;
}

bool EnhancedSelectionManager::IsVirtualColumnElementSelected(
    const Selection& selection, const TableElementAccessorBase& accessor) const {
  // Cells count only when the whole selection lies in one table.
  if (!IsWholeSelectionInOneTable(selection)) return false;
  if (dynamic_cast<const SelectedCellsCollection*>(selection.SelectedCells().get()) == nullptr)
    return false;
  return accessor.IsRightBoundarySelected(selection);
}

void EnhancedSelectionManager::CollectVirtualColumnElements(
    const TableViewInfo& table_view_info, TableRow& row, int32_t model_border_index,
    VirtualTableColumn& column, bool selected_only, bool from_first_row, const Selection* selection,
    bool downwards) const {
  const RichEditTableRowAlignment alignment = row.TableRowAlignment();
  auto step = [downwards](TableRow& r) { return downwards ? r.Next() : r.Previous(); };
  // Once both limits meet, the border cannot move, so the walk ends and further rows are not
  // collected.
  for (TableRow* r = step(row); r != nullptr && column.MaxLeftBorder() != column.MaxRightBorder();
       r = step(*r)) {
    std::unique_ptr<TableElementAccessorBase> accessor =
        CreateElementAccessorAtColumn(*r, model_border_index);
    if (accessor != nullptr && r->TableRowAlignment() == alignment) {
      if (!selected_only ||
          (selection != nullptr && accessor->IsRightBoundarySelected(*selection))) {
        NarrowVirtualColumnBorders(column, table_view_info, *accessor);
        column.Elements().push_back(std::move(accessor));
      }
      // A row that matches the border but is not selected is left out without ending the walk, so
      // selected rows beyond it are still found.
      continue;
    }
    // No element ends exactly at the border, or the row is aligned otherwise.
    if (!selected_only && !from_first_row) return;
  }
}

// With a leading gap of 1 and cells spanning 2 and 3, index 1 gives the gap, 3 the first cell and
// 6 the second, while 4 falls inside the second cell and gives null. An index within the gap also
// gives null, and the trailing gap is never returned.
std::unique_ptr<TableElementAccessorBase> EnhancedSelectionManager::CreateElementAccessorAtColumn(
    TableRow& row, int32_t model_index) const {
  // Holds for a gap of 0 columns too: the left edge of the first cell then still has an element
  // that ends there.
  if (model_index == row.GridBefore()) return std::make_unique<TableRowBeforeAccessor>(row);
  int32_t remainder = model_index - row.GridBefore();
  for (int32_t i = 0; i < row.Cells().Count(); ++i) {
    TableCell& cell = *row.Cells().GetItem(i);
    remainder -= cell.ColumnSpan();
    if (remainder == 0) return std::make_unique<TableCellAccessor>(cell);
    if (remainder < 0) break;
  }
  return nullptr;
}

void EnhancedSelectionManager::NarrowVirtualColumnBorders(
    VirtualTableColumn& column, const TableViewInfo& table_view_info,
    const TableElementAccessorBase& accessor) const {
  // Summed in 64 bits: the row spaces' limits lie near the ends of the integer range.
  const int64_t min_right =
      int64_t{accessor.GetMinRightBorderPosition(table_view_info)} + min_distance_;
  const int64_t max_right =
      int64_t{accessor.GetMaxRightBorderPosition(table_view_info)} - min_distance_;
  // The new range is the overlap of the old one with this element's.
  const int64_t left = std::max<int64_t>(column.MaxLeftBorder(), min_right);
  const int64_t right = std::min<int64_t>(column.MaxRightBorder(), max_right);
  // When no room is left, both limits take the midpoint. With a minimum distance of 10 and element
  // limits of 100 and 115, left is 110 and right 105, so both become 107, and
  // CollectVirtualColumnElements stops at its loop condition.
  if (right < left) {
    const auto middle = static_cast<int32_t>((left + right) / 2);
    column.SetMaxLeftBorder(middle);
    column.SetMaxRightBorder(middle);
    return;
  }
  // The casts lose nothing: left is at least the old 32-bit limit, right at most the old one, and
  // left does not exceed right.
  column.SetMaxLeftBorder(static_cast<int32_t>(left));
  column.SetMaxRightBorder(static_cast<int32_t>(right));
}

}  // namespace qw
