// Where the next box of a row goes: boxes follow each other from the row's left edge. The page
// layout derives a controller that flows the row around floating objects.
#pragma once

#include <cstdint>

#include "layout/formatter/text_areas.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "model/core/utils_types.h"

namespace qw {

class BoxInfo;
class Column;
class RowsController;

// The room of a row that takes any width.
inline constexpr int32_t kUnboundedRowWidth = 0x3FFFFFFF;

class CurrentHorizontalPositionController {
 public:
  explicit CurrentHorizontalPositionController(RowsController& rows_controller,
                                               int32_t position = 0)
      : rows_controller_(rows_controller), current_horizontal_position_(position) {}
  virtual ~CurrentHorizontalPositionController() = default;
  CurrentHorizontalPositionController(const CurrentHorizontalPositionController&) = delete;
  CurrentHorizontalPositionController& operator=(const CurrentHorizontalPositionController&) =
      delete;

  RowsController& GetRowsController() const { return rows_controller_; }
  int32_t CurrentHorizontalPosition() const { return current_horizontal_position_; }

  virtual void IncrementCurrentHorizontalPosition(int32_t delta);
  virtual void RollbackCurrentHorizontalPositionTo(int32_t value) {
    current_horizontal_position_ = value;
  }
  virtual void SetCurrentRowInitialHorizontalPosition();
  virtual void OnCurrentRowHeightChanged(bool /*keep_text_areas*/) {}
  virtual Rect CalculateBoxBounds(const BoxInfo& box_info);
  virtual CanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(int32_t new_row_height);
  virtual bool CanFitBoxToCurrentRow(Size box_size);
  virtual bool CanFitNumberingListBoxToCurrentRow(Size /*box_size*/) { return true; }
  // At least 1, also when the position already lies beyond the row's right edge.
  virtual int32_t GetMaxBoxWidth();
  virtual void SetCurrentHorizontalPosition(int32_t value) { current_horizontal_position_ = value; }
  virtual void OnCurrentRowFinished() {}
  virtual int32_t MoveCurrentRowDownToFitTable(int32_t /*table_width*/, int32_t table_top) {
    return table_top;
  }
  virtual Rect CalculateFloatingObjectColumnBounds(Column& column);
  virtual TextArea GetTextAreaForTable();
  // A controller that flows around objects moves on to the next free area; this one cannot.
  virtual bool AdvanceHorizontalPositionToNextTextArea() { return false; }

 private:
  RowsController& rows_controller_;
  int32_t current_horizontal_position_;
};

}  // namespace qw
