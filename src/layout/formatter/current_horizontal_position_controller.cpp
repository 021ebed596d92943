#include "layout/formatter/current_horizontal_position_controller.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/formatter/rows_controller.h"

namespace qw {

void CurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(int32_t delta) {
  current_horizontal_position_ =
      ClampLayoutCoordinate(int64_t{current_horizontal_position_} + delta);
}

void CurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  current_horizontal_position_ = ClampLayoutCoordinate(int64_t{rows_controller_.ParagraphLeft()} +
                                                       rows_controller_.CurrentRowIndent());
}

Rect CurrentHorizontalPositionController::CalculateBoxBounds(const BoxInfo& box_info) {
  return {current_horizontal_position_, 0,
          ClampLayoutCoordinate(int64_t{current_horizontal_position_} + box_info.size.cx),
          box_info.size.cy};
}

CanFitCurrentRowToColumnResult CurrentHorizontalPositionController::CanFitCurrentRowToColumn(
    int32_t new_row_height) {
  const int64_t bottom = int64_t{rows_controller_.CurrentRow()->Bounds().top} + new_row_height;
  return rows_controller_.GetTablesController().CanFitRowToColumn(ClampLayoutCoordinate(bottom),
                                                                  rows_controller_.CurrentColumn());
}

bool CurrentHorizontalPositionController::CanFitBoxToCurrentRow(Size box_size) {
  return int64_t{current_horizontal_position_} + box_size.cx <=
             rows_controller_.CurrentRow()->Bounds().right ||
         rows_controller_.SuppressHorizontalOverfull();
}

int32_t CurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (rows_controller_.SuppressHorizontalOverfull()) return kUnboundedRowWidth;
  const int64_t room =
      int64_t{rows_controller_.CurrentRow()->Bounds().right} - current_horizontal_position_;
  return static_cast<int32_t>(std::clamp<int64_t>(room, 1, kUnboundedRowWidth));
}

Rect CurrentHorizontalPositionController::CalculateFloatingObjectColumnBounds(Column& column) {
  return column.Bounds();
}

TextArea CurrentHorizontalPositionController::GetTextAreaForTable() {
  const Rect& bounds = rows_controller_.CurrentColumn()->Bounds();
  return {bounds.left, bounds.right};
}

}  // namespace qw
