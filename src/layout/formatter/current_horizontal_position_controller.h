// Where the next box of a row goes: boxes follow each other from the row's left edge. The page
// layout uses the floating-objects controller below, which flows the row through the text areas
// that the page's objects and paragraph frames leave free.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/floating/text_areas.h"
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

// Lays the current row out in the text areas that the page's objects and frames leave free.
class FloatingObjectsCurrentHorizontalPositionController
    : public CurrentHorizontalPositionController {
 public:
  explicit FloatingObjectsCurrentHorizontalPositionController(RowsController& rows_controller,
                                                              int32_t position = 0);

  void IncrementCurrentHorizontalPosition(int32_t delta) override;
  void RollbackCurrentHorizontalPositionTo(int32_t value) override;
  void SetCurrentRowInitialHorizontalPosition() override;
  void OnCurrentRowHeightChanged(bool keep_text_areas) override;
  Rect CalculateBoxBounds(const BoxInfo& box_info) override;
  CanFitCurrentRowToColumnResult CanFitCurrentRowToColumn(int32_t new_row_height) override;
  bool CanFitBoxToCurrentRow(Size box_size) override;
  bool CanFitNumberingListBoxToCurrentRow(Size box_size) override;
  int32_t GetMaxBoxWidth() override;
  void SetCurrentHorizontalPosition(int32_t value) override;
  void OnCurrentRowFinished() override;
  int32_t MoveCurrentRowDownToFitTable(int32_t table_width, int32_t table_top) override;
  TextArea GetTextAreaForTable() override;
  bool AdvanceHorizontalPositionToNextTextArea() override;
  virtual bool CanMoveBoxToNextTextArea(const Box* box) const;

  // The free areas of a strip, sorted by start; narrow ones dropped.
  std::vector<TextArea> CalculateTextAreas(const ParagraphFrameBoxList& paragraph_frame_items,
                                           const FloatingObjectBoxList& floating_object_items,
                                           const Rect& bounds) const;
  // The areas in the order the row fills them: from the right in a right-to-left paragraph,
  // whose row lays its boxes out mirrored (see RowsController::CurrentRowLeft); such an area's
  // start and end are then mirrored about the row too.
  const std::vector<TextArea>& TextAreas() const { return text_areas_; }
  // A row that finds no room beside the objects moves down to the next top at which the objects
  // it meets change; with unit steps it moves one layout unit at a time (the reference rule).
  void SetMoveRowByUnitSteps(bool value) { move_row_by_unit_steps_ = value; }

 private:
  struct FittingArea {
    int32_t position;
    int32_t index;
  };
  bool UpdateTextAreas(int32_t height, const Rect& bounds, bool keep_text_areas,
                       bool ignore_objects);
  FittingArea FindFirstFittingTextArea(int32_t from) const;
  int32_t GetTextAreaIndent(int32_t index) const;
  void ApplyTextAreaPosition(const FittingArea& area);
  bool UpdateCurrentTextAreaIndex();
  bool CanFitBoxToTextArea(int32_t index, int32_t width) const;
  void RemoveNarrowTextAreas(std::vector<TextArea>& areas, int32_t row_left, int32_t width) const;
  void AddWholeRowRange(Row& row);
  void AddRowBoxRange(Row& row, int32_t first, int32_t last, int32_t area_index);
  int32_t NextChangeTop(int32_t top, int32_t height) const;
  static bool TextAreasChanged(const std::vector<TextArea>& old_areas, bool had_areas,
                               const std::vector<TextArea>& new_areas);

  // A mirrored area or range edge on the page: the row's left plus right edge less it.
  int32_t Unmirror(int32_t x) const;

  std::vector<TextArea> text_areas_;
  // Set while the areas are mirrored: the sum of the edges they were mirrored about.
  std::optional<int64_t> mirror_axis_;
  bool has_text_areas_ = false;
  int32_t current_text_area_index_ = 0;
  int32_t max_row_height_ = -1;
  int32_t min_left_area_;
  int32_t min_area_;
  bool move_row_by_unit_steps_ = false;
};

}  // namespace qw
