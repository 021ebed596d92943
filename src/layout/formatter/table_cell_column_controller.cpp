/*
 * Hands out the columns that a table cell's text is laid into, each cut from a column of the
 * parent controller by the cell's left offset and width. The parent columns the table has reached
 * are kept in order in generated_columns_, and current_column_index_ tells which one the current
 * cell is in. A cell that runs on reuses the columns other cells already reached, and the parent
 * is asked for a new one only past the last. With nested tables the parent is itself such a
 * controller, and its index is moved along with this one.
 */
#include "layout/formatter/table_cell_column_controller.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/formatter/page_controllers.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"

namespace qw {

// The same collection is emptied and refilled on each call, so a result changes with the next
// call. Without a cell it stays empty.
RowCollection& TableCellColumn::GetOwnRows() {
  own_rows_.Clear();
  if (cell_) {
    for (Row* row : TableCellViewInfo::GetRows(Rows(), *cell_)) own_rows_.Add(row);
  }
  return own_rows_;
}

TableCellColumnController::TableCellColumnController(CustomColumnController& parent,
                                                     Column& current_parent_column, int32_t left,
                                                     int32_t top, int32_t width,
                                                     TableViewInfo* table_view_info,
                                                     TableCell* current_cell)
    : current_cell_(current_cell) {
  SetParent(&parent);
  // The parent column goes into the list before StartNewCell, which looks it up there to set the
  // current index. The parent is set even earlier because a nested table passes the column on to
  // it.
  generated_columns_.emplace_back(&current_parent_column);
  StartNewCell(current_parent_column, left, top, width, current_cell);
  if (table_view_info) generated_table_view_infos_.emplace_back(table_view_info);
}

TableCellColumnController::~TableCellColumnController() = default;

void TableCellColumnController::SetParent(CustomColumnController* value) {
  if (value == parent_) return;
  // The parent keeps its children counted: a child is unregistered before it can go.
  Ref<CustomColumnController> keep(this);
  if (parent_) parent_->RemoveChild(this);
  parent_ = value;
  if (parent_) parent_->AddChild(this);
}

// For text in a cell the column's bounds stand in for the page's; the page is not consulted, and a
// null column gives an empty rectangle.
Rect TableCellColumnController::GetCurrentPageBounds(Page* /*current_page*/,
                                                     Column* current_column) const {
  return current_column ? current_column->Bounds() : Rect{};
}

Rect TableCellColumnController::GetCurrentPageClientBounds(Page* /*current_page*/,
                                                           Column* current_column) const {
  return current_column ? current_column->Bounds() : Rect{};
}

int32_t TableCellColumnController::PageLastRunIndex() const {
  return GetPageAreaController().GetPageController().PageLastRunIndex();
}

CompleteFormattingResult TableCellColumnController::CompleteCurrentColumnFormatting(
    Column* column) {
  // Only the last generated column is the parent's to complete; with three columns, indexes 0 and
  // 1 succeed at once and index 2 asks the parent.
  if (current_column_index_ < GeneratedColumnCount() - 1) return CompleteFormattingResult::Success;
  return parent_->CompleteCurrentColumnFormatting(column);
}

Ref<Row> TableCellColumnController::CreateRow() {
  last_created_row_ = MakeRef<TableCellRow>(current_cell_view_info_);
  return last_created_row_;
}

void TableCellColumnController::SetCurrentCellViewInfo(TableCellViewInfo* value) {
  current_cell_view_info_ = value;
  // The row made last may have been created under the previous cell view info, so it is moved to
  // the new one. The cast relies on CreateRow storing a TableCellRow.
  if (auto* row = static_cast<TableCellRow*>(last_created_row_.Get())) row->SetCellViewInfo(value);
}

Column* TableCellColumnController::NewCellColumn(Column& parent, const Rect& bounds) {
  auto column = MakeRef<TableCellColumn>(parent, current_cell_);
  column->SetBounds(bounds);
  // The caller gets a bare pointer; this entry keeps the column once the local reference is gone.
  cell_columns_.emplace_back(column.Get());
  return column.Get();
}

Column* TableCellColumnController::GetNextColumn(Column* /*column*/, bool keep_floating_objects) {
  ++current_column_index_;
  // With two generated columns, a step from index 0 reuses the second, while a step from index 1
  // asks the parent for a third. On reuse an enclosing table's controller must be stepped
  // explicitly; otherwise the parent's own GetNextColumn does it.
  if (current_column_index_ < GeneratedColumnCount()) {
    if (auto* parent = dynamic_cast<TableCellColumnController*>(parent_))
      parent->MoveToNextColumn();
  } else {
    Column* next = parent_->GetNextColumn(current_parent_column_.Get(), keep_floating_objects);
    generated_columns_.emplace_back(next);
    current_column_index_ = GeneratedColumnCount() - 1;
  }
  Column& parent = *generated_columns_[static_cast<size_t>(current_column_index_)];
  current_parent_column_ = Ref<Column>(&parent);
  columns_.emplace_back(&parent);
  const Rect& bounds = parent.Bounds();
  // The sum is made in 64 bits so that it cannot overflow before it is clamped. A parent left of
  // 1000, an offset of 200 and a width of 500 give a column from 1200 to 1700. Its top is the
  // parent's, as top_ applies just to the cell's first column.
  const int32_t left = ClampLayoutCoordinate(int64_t{bounds.left} + left_);
  return NewCellColumn(
      parent, {left, bounds.top, ClampLayoutCoordinate(int64_t{left} + width_), bounds.bottom});
}

void TableCellColumnController::AddInnerTable(TableViewInfo& table_view_info) {
  // Without a current cell view info the inner table is not recorded.
  if (current_cell_view_info_) current_cell_view_info_->AddInnerTable(table_view_info);
}

void TableCellColumnController::StartNewCell(Column& current_parent_column, int32_t left,
                                             int32_t top, int32_t width, TableCell* current_cell) {
  left_ = left;
  top_ = top;
  // A negative width becomes 0, so the right edge cannot fall left of the left edge.
  width_ = std::max(0, width);
  current_cell_ = current_cell;
  SetCurrentParentColumn(&current_parent_column);
}

Column* TableCellColumnController::GetStartColumn() {
  // The current index must point into the generated columns, because the result is dereferenced.
  Column& parent = *GetCurrentGeneratedColumn();
  const Rect& bounds = parent.Bounds();
  const int32_t left = ClampLayoutCoordinate(int64_t{bounds.left} + left_);
  // If the cell starts below its parent's bottom, say at 900 with the bottom at 800, the column
  // gets height 0 instead of a negative one.
  return NewCellColumn(parent, {left, top_, ClampLayoutCoordinate(int64_t{left} + width_),
                                std::max(top_, bounds.bottom)});
}

void TableCellColumnController::SetCurrentParentColumn(Column* column) {
  // A new cell may start in an earlier column than the one where the last cell ended, so the index
  // is found again. A column that is not in the list leaves the index unchanged.
  for (size_t i = 0; i < generated_columns_.size(); ++i) {
    if (generated_columns_[i].Get() == column) {
      current_column_index_ = static_cast<int32_t>(i);
      break;
    }
  }
  current_parent_column_ = Ref<Column>(column);
  if (column) columns_.emplace_back(column);
  // A nested table's parent columns are cell columns of the enclosing table.
  if (auto* parent = dynamic_cast<TableCellColumnController*>(parent_)) {
    // The enclosing controller knows the column around the cell column, so that one is passed up,
    // level by level.
    if (auto* cell_column = dynamic_cast<TableCellColumn*>(column))
      parent->SetCurrentParentColumn(&cell_column->Parent());
  }
}

void TableCellColumnController::MoveToNextColumn() {
  ++current_column_index_;
  if (auto* parent = dynamic_cast<TableCellColumnController*>(parent_)) parent->MoveToNextColumn();
  // Unlike GetNextColumn this never creates a column: a nested table may only step its enclosing
  // controllers into columns they have already generated.
  if (current_column_index_ >= GeneratedColumnCount()) ThrowInternalException();
  current_parent_column_ = generated_columns_[static_cast<size_t>(current_column_index_)];
}

void TableCellColumnController::RemoveGeneratedColumn(Column* column) {
  // The first column stays, so the table keeps at least one. What is removed is the last entry;
  // the argument is only passed on to a ColumnController parent.
  if (GeneratedColumnCount() < 2) return;
  generated_columns_.pop_back();
  // If the current column was the one removed, the last remaining one becomes current and the
  // index stays inside the list.
  if (current_column_index_ >= GeneratedColumnCount()) {
    current_column_index_ = GeneratedColumnCount() - 1;
    current_parent_column_ = generated_columns_.back();
  }
  if (auto* body = dynamic_cast<ColumnController*>(parent_)) body->RemoveGeneratedColumn(column);
}

std::unique_ptr<TableCellVerticalAnchor> TableCellColumnController::GetMaxAnchor(
    const TableCellVerticalAnchor& anchor1, const TableCellVerticalAnchor& anchor2) {
  // At equal positions the second anchor supplies the position and text indent. The borders come
  // from the first anchor in either case.
  const TableCellVerticalAnchor& lower =
      anchor1.VerticalPosition() > anchor2.VerticalPosition() ? anchor1 : anchor2;
  return std::make_unique<TableCellVerticalAnchor>(
      lower.VerticalPosition(), lower.BottomTextIndent(), anchor1.GetSharedCellBorders());
}

Column* TableCellColumnController::GetCurrentGeneratedColumn() const {
  if (current_column_index_ < 0 || current_column_index_ >= GeneratedColumnCount()) return nullptr;
  return generated_columns_[static_cast<size_t>(current_column_index_)].Get();
}

Column* TableCellColumnController::GetFirstGeneratedColumn() const {
  return generated_columns_.empty() ? nullptr : generated_columns_.front().Get();
}

Column* TableCellColumnController::GetLastGeneratedColumn() const {
  return generated_columns_.empty() ? nullptr : generated_columns_.back().Get();
}

Column* TableCellColumnController::GetTopLevelParentColumn() const {
  // Climbs through the enclosing cells' controllers to the outermost table, whose current column
  // lies outside any cell.
  if (auto* parent = dynamic_cast<TableCellColumnController*>(parent_))
    return parent->GetTopLevelParentColumn();
  return GetCurrentGeneratedColumn();
}

TableViewInfo* TableCellColumnController::GetCurrentGeneratedTableViewInfo() const {
  // The view infos share the column index but are added separately, so a column just generated may
  // have none yet and the answer is null.
  if (current_column_index_ < 0 ||
      current_column_index_ >= static_cast<int32_t>(generated_table_view_infos_.size()))
    return nullptr;
  return generated_table_view_infos_[static_cast<size_t>(current_column_index_)].Get();
}

void TableCellColumnController::AddGeneratedTableViewInfo(TableViewInfo* table_view_info) {
  generated_table_view_infos_.emplace_back(table_view_info);
}

void TableCellColumnController::RemoveGeneratedTableViewInfo(TableViewInfo* table_view_info) {
  const auto it =
      std::find_if(generated_table_view_infos_.begin(), generated_table_view_infos_.end(),
                   [&](const Ref<TableViewInfo>& item) { return item.Get() == table_view_info; });
  // Erasing shifts later infos down by one index; an info that is not in the list changes nothing.
  if (it != generated_table_view_infos_.end()) generated_table_view_infos_.erase(it);
}

}  // namespace qw
