// Text flows around floating objects and paragraph frames.
//
// The floating objects layout holds the object boxes placed on the page being laid out: those that
// wrap text (ordered by their top), those in front of the text and those behind it. For a strip of
// a row it finds the wrapping objects that cross it and cuts what they cover, and by their wrap
// sides the room beside them, out of the strip's text areas. The floating-objects horizontal
// position controller lays a row out in those areas.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "layout/boxes/floating_object_boxes.h"
#include "layout/formatter/current_horizontal_position_controller.h"
#include "layout/formatter/text_areas.h"
#include "model/core/geometry.h"

namespace qw {

class Box;
class CustomPieceTable;
class FloatingObjectAnchorRun;
class RunBase;

class FloatingObjectsLayout {
 public:
  FloatingObjectsLayout() = default;
  FloatingObjectsLayout(const FloatingObjectsLayout&) = delete;
  FloatingObjectsLayout& operator=(const FloatingObjectsLayout&) = delete;

  // The objects that wrap text, ordered by Y.
  const FloatingObjectBoxList& Items() const { return items_; }
  const FloatingObjectBoxList& ForegroundItems() const { return foreground_items_; }
  const FloatingObjectBoxList& BackgroundItems() const { return background_items_; }
  int32_t Count() const {
    return items_.Count() + foreground_items_.Count() + background_items_.Count();
  }

  // Nothing when the run was added before.
  void Add(FloatingObjectAnchorRun& object_anchor_run, FloatingObjectBox& floating_object);
  bool ContainsRun(const RunBase* object_anchor_run) const;
  FloatingObjectBox* GetFloatingObject(const RunBase* object_anchor_run) const;
  // Removes, and unlocks, the objects anchored at or after the run (of that story only, when
  // one is given).
  void ClearFloatingObjects(int32_t run_index, const CustomPieceTable* piece_table = nullptr);
  void Clear();
  // The wrapping objects whose extended bounds touch the bounds (at least 1 high), ordered by X.
  std::unique_ptr<FloatingObjectBoxList> GetObjectsInRectangle(const Rect& bounds) const;
  // Every object touching the bounds: wrapping, in front, behind; unordered.
  std::unique_ptr<FloatingObjectBoxList> GetAllObjectsInRectangle(const Rect& bounds) const;
  std::unique_ptr<FloatingObjectBoxList> GetFloatingObjects(
      const CustomPieceTable& piece_table) const;
  void MoveFloatingObjectsVertically(int32_t delta_y, const CustomPieceTable& piece_table);
  // Cuts the object, and the side it keeps text from, out of `result`.
  static void ProcessFloatingObject(FloatingObjectBox& floating_object,
                                    std::vector<FloatingObjectBox*>& processed_objects,
                                    TextAreaCollectionEx& result, const Rect& initial_bounds);

 private:
  FloatingObjectBoxList items_;
  FloatingObjectBoxList foreground_items_;
  FloatingObjectBoxList background_items_;
  std::vector<const RunBase*> runs_;
  std::unordered_map<const RunBase*, FloatingObjectBox*> objects_table_;
  std::unordered_map<const FloatingObjectBox*, const RunBase*> object_to_run_map_table_;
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

  std::vector<TextArea> text_areas_;
  bool has_text_areas_ = false;
  int32_t current_text_area_index_ = 0;
  int32_t max_row_height_ = -1;
  int32_t min_left_area_;
  int32_t min_area_;
  bool move_row_by_unit_steps_ = false;
};

}  // namespace qw
