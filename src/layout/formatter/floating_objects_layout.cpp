/*
 * Finds the room text has beside floating objects and paragraph frames, and places a row's boxes
 * in it. A registry of object boxes answers which of them touch a strip. The position controller
 * asks it for the strip at the row's top, cuts the hits out of the full width and keeps what is
 * left as sorted text areas. The index of the current area must follow the horizontal position, so
 * each method that moves one also sees to the other. The areas are rebuilt as the row grows or
 * moves down, and when the row ends they become its box ranges.
 */
#include "layout/formatter/floating_objects_layout.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/tabs_controller.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/drawing/floating_object_anchor_run.h"

namespace qw {

namespace {

// Stands for no width limit when overfull rows are allowed. It is also the upper clamp in
// GetMaxBoxWidth, which lets the 64-bit result narrow to int32_t without loss.
constexpr int32_t kMaxBoxWidthWithoutOverfull = 1073741823;

// Edges count as part of both rectangles: one that ends at 100 touches one that starts at 100.
// NextChangeTop relies on this when it adds 1 to a bottom to get clear of an object.
bool Touch(const Rect& a, const Rect& b) {
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

// Gives a strip of zero or negative height a bottom one below its top.
// MoveCurrentRowDownToFitTable probes with zero-high strips and passes height 1 to NextChangeTop
// to match.
Rect AtLeastOneHigh(const Rect& bounds) {
  Rect result = bounds;
  if (result.Height() < 1) result.bottom = ClampLayoutCoordinate(int64_t{result.top} + 1);
  return result;
}

// Keeps the top and sides and replaces the bottom, so the old height of the bounds has no effect.
// The sum is done in 64 bits and then clamped, so it cannot overflow.
Rect WithHeight(const Rect& bounds, int32_t height) {
  return {bounds.left, bounds.top, bounds.right,
          ClampLayoutCoordinate(int64_t{bounds.top} + height)};
}

void RemoveBox(FloatingObjectBoxList& list, int32_t index) { list.Delete(index); }

}  // namespace

// --- floating objects layout ---

void FloatingObjectsLayout::Add(FloatingObjectAnchorRun& object_anchor_run,
                                FloatingObjectBox& floating_object) {
  // The first box registered for a run stays; a second call with the same run changes nothing,
  // even with another box.
  if (ContainsRun(&object_anchor_run)) return;
  runs_.push_back(&object_anchor_run);
  // The two maps are inverses of each other, and runs_ holds the same runs in the order they were
  // added. All of them store plain addresses, so an entry must be removed before its run or box is
  // destroyed.
  objects_table_[&object_anchor_run] = &floating_object;
  object_to_run_map_table_[&floating_object] = &object_anchor_run;
  const FloatingObjectProperties& properties = object_anchor_run.FloatingObjectProperties();
  if (properties.TextWrapType() != DrawingObjectTextWrapType::None) {
    // The first object lower than this one: objects keep their order by Y.
    int32_t low = 0;
    int32_t high = items_.Count();
    // Binary search for the first item with a greater Y, so an object goes after those with an
    // equal Y. With tops 10, 20, 20, 30 a new object at 20 is inserted at index 3.
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (items_.GetItem(middle)->Y() <= floating_object.Y())
        low = middle + 1;
      else
        high = middle;
    }
    items_.Insert(low, &floating_object);
  } else if (properties.IsBehindDoc()) {
    background_items_.Add(&floating_object);
  } else {
    foreground_items_.Add(&floating_object);
  }
}

bool FloatingObjectsLayout::ContainsRun(const RunBase* object_anchor_run) const {
  return objects_table_.contains(object_anchor_run);
}

FloatingObjectBox* FloatingObjectsLayout::GetFloatingObject(
    const RunBase* object_anchor_run) const {
  // Null means that the run has no entry, either because it was not added or because it was
  // cleared since.
  const auto found = objects_table_.find(object_anchor_run);
  return found == objects_table_.end() ? nullptr : found->second;
}

void FloatingObjectsLayout::ClearFloatingObjects(int32_t run_index,
                                                 const CustomPieceTable* piece_table) {
  for (FloatingObjectBoxList* list : {&items_, &background_items_, &foreground_items_}) {
    // Runs from the end because a deletion shifts the later items down by one; going forward would
    // skip the item after each deleted one.
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      FloatingObjectBox* box = list->GetItem(i);
      if (box->StartPos().run_index < run_index) continue;
      if (piece_table && box->PieceTable() != piece_table) continue;
      // Unlocks the box while the list still gives access to it, before its entries are dropped.
      box->SetLockPosition(false);
      if (const auto run = object_to_run_map_table_.find(box);
          run != object_to_run_map_table_.end()) {
        // The run is read through the map entry, so that entry must be erased last.
        objects_table_.erase(run->second);
        std::erase(runs_, run->second);
        object_to_run_map_table_.erase(run);
      }
      RemoveBox(*list, i);
    }
  }
}

// Forgets every object at once. Unlike ClearFloatingObjects, it leaves the position locks of the
// boxes as they are.
void FloatingObjectsLayout::Clear() {
  items_.Clear();
  foreground_items_.Clear();
  background_items_.Clear();
  runs_.clear();
  objects_table_.clear();
  object_to_run_map_table_.clear();
}

std::unique_ptr<FloatingObjectBoxList> FloatingObjectsLayout::GetObjectsInRectangle(
    const Rect& bounds) const {
  const Rect area = AtLeastOneHigh(bounds);
  std::vector<FloatingObjectBox*> found;
  for (int32_t i = 0; i < items_.Count(); ++i)
    if (Touch(items_.GetItem(i)->ExtendedBounds(), area)) found.push_back(items_.GetItem(i));
  // ProcessFloatingObject looks only at objects handled before the current one, so the result must
  // go from left to right. The sort is stable: objects with an equal X keep their order from
  // items_.
  std::stable_sort(found.begin(), found.end(),
                   [](FloatingObjectBox* a, FloatingObjectBox* b) { return a->X() < b->X(); });
  auto result = std::make_unique<FloatingObjectBoxList>();
  for (FloatingObjectBox* box : found) result->Add(box);
  return result;
}

std::unique_ptr<FloatingObjectBoxList> FloatingObjectsLayout::GetAllObjectsInRectangle(
    const Rect& bounds) const {
  const Rect area = AtLeastOneHigh(bounds);
  auto result = std::make_unique<FloatingObjectBoxList>();
  for (const FloatingObjectBoxList* list : {&items_, &foreground_items_, &background_items_})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (Touch(list->GetItem(i)->ExtendedBounds(), area)) result->Add(list->GetItem(i));
  return result;
}

std::unique_ptr<FloatingObjectBoxList> FloatingObjectsLayout::GetFloatingObjects(
    const CustomPieceTable& piece_table) const {
  // Stories are compared by address, and the new list refers to the same boxes as the layout does.
  auto result = std::make_unique<FloatingObjectBoxList>();
  for (const FloatingObjectBoxList* list : {&items_, &foreground_items_, &background_items_})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->GetItem(i)->PieceTable() == &piece_table) result->Add(list->GetItem(i));
  return result;
}

void FloatingObjectsLayout::MoveFloatingObjectsVertically(int32_t delta_y,
                                                          const CustomPieceTable& piece_table) {
  // The list is temporary but its boxes are shared, so moving them here moves the objects of the
  // layout itself.
  const std::unique_ptr<FloatingObjectBoxList> objects = GetFloatingObjects(piece_table);
  for (int32_t i = 0; i < objects->Count(); ++i) objects->GetItem(i)->MoveVertically(delta_y);
}

// Finds the free room on both sides of the object, up to the strip's edges or the nearest object
// already processed, then removes the object's span and any side where text may not go. With a
// strip of 0 to 1000 and an object at 300 to 500 that wants text at its largest side, the left has
// 300 and the right 500, so 0 to 300 is removed and 500 to 1000 stays.
void FloatingObjectsLayout::ProcessFloatingObject(
    FloatingObjectBox& floating_object, std::vector<FloatingObjectBox*>& processed_objects,
    TextAreaCollectionEx& result, const Rect& initial_bounds) {
  const int32_t left = floating_object.ExtendedBounds().left;
  const int32_t right = floating_object.ExtendedBounds().right;
  int32_t left_limit = initial_bounds.left;
  int32_t right_limit = initial_bounds.right;
  // The limits keep a side cut from reaching past a neighbour: room beyond an earlier object
  // belongs to that object's own wrap rule.
  for (const FloatingObjectBox* processed : processed_objects) {
    const int32_t processed_right = processed->ExtendedBounds().right;
    if (processed_right < left && processed_right > left_limit) left_limit = processed_right;
    const int32_t processed_left = processed->ExtendedBounds().left;
    if (processed_left > right && processed_left < right_limit) right_limit = processed_left;
  }
  processed_objects.push_back(&floating_object);
  result.Remove({left, right});
  // Strictly smaller, so with equal sides the left one is cut and text goes to the right.
  const bool right_is_smaller = int64_t{right_limit} - right < int64_t{left} - left_limit;
  const bool largest_side = floating_object.PutTextAtLargestSide();
  if (!floating_object.CanPutTextAtLeft() || (largest_side && !right_is_smaller))
    result.Remove({left_limit, left});
  if (!floating_object.CanPutTextAtRight() || (largest_side && right_is_smaller))
    result.Remove({right, right_limit});
}

// --- horizontal position controller ---

FloatingObjectsCurrentHorizontalPositionController::
    FloatingObjectsCurrentHorizontalPositionController(RowsController& rows_controller,
                                                       int32_t position)
    : CurrentHorizontalPositionController(rows_controller, position) {
  const DocumentModel& model = *rows_controller.GetPieceTable().DocumentModel();
  const auto twips = [&](int32_t value) {
    return model.ToDocumentLayoutUnitConverter().ToLayoutUnits(
        model.UnitConverter().TwipsToModelUnits(value));
  };
  // Both minimums are converted to layout units once, so they can be compared with area widths
  // directly. An area that starts at the row's left edge has its own, larger minimum.
  min_left_area_ = twips(180);
  min_area_ = twips(144);
}

std::vector<TextArea> FloatingObjectsCurrentHorizontalPositionController::CalculateTextAreas(
    const ParagraphFrameBoxList& paragraph_frame_items,
    const FloatingObjectBoxList& floating_object_items, const Rect& bounds) const {
  const int32_t a = std::min(bounds.left, bounds.right);
  // Keeps the strip at least one unit wide even for empty or reversed bounds: left and right both
  // at 100 give the area 100 to 101.
  const int32_t b = std::max(ClampLayoutCoordinate(int64_t{a} + 1), bounds.right);
  TextAreaCollectionEx areas;
  areas.Add({a, b});
  if (const ParagraphFramesLayout* frames = GetRowsController().GetParagraphFramesLayout()) {
    // Frames and objects get separate processed lists, so a frame does not limit the side room of
    // an object, nor the reverse.
    std::vector<ParagraphFrameBox*> processed;
    for (int32_t i = 0; i < paragraph_frame_items.Count(); ++i)
      frames->ProcessParagraphFrame(*paragraph_frame_items.GetItem(i), processed, areas, bounds);
  }
  std::vector<FloatingObjectBox*> processed;
  for (int32_t i = 0; i < floating_object_items.Count(); ++i)
    FloatingObjectsLayout::ProcessFloatingObject(*floating_object_items.GetItem(i), processed,
                                                 areas, bounds);
  areas.Sort();
  std::vector<TextArea> result = areas.DetachInnerList();
  // Narrow areas are dropped only when something was cut. A column that is itself narrow keeps its
  // single area, otherwise a row could find no room there even without objects.
  if (!(result.size() == 1 && result[0] == TextArea{a, b})) RemoveNarrowTextAreas(result, a, b - a);
  return result;
}

void FloatingObjectsCurrentHorizontalPositionController::RemoveNarrowTextAreas(
    std::vector<TextArea>& areas, int32_t row_left, int32_t width) const {
  // When the whole strip is no wider than the smaller minimum, the filter could remove every area,
  // so it is skipped.
  if (std::min(min_area_, min_left_area_) >= width) return;
  std::erase_if(areas, [&](const TextArea& area) {
    return area.GetWidth() < (area.start == row_left ? min_left_area_ : min_area_);
  });
}

bool FloatingObjectsCurrentHorizontalPositionController::TextAreasChanged(
    const std::vector<TextArea>& old_areas, bool had_areas,
    const std::vector<TextArea>& new_areas) {
  // The first calculation counts as a change even if its result is empty, since there was nothing
  // to compare it with.
  return !had_areas || old_areas != new_areas;
}

// Rebuilds the areas for a strip of the given height at the top of the bounds and moves the
// position into them. Returns whether the areas differ from the previous ones, which tells the
// callers that the row's layout must be taken up again.
bool FloatingObjectsCurrentHorizontalPositionController::UpdateTextAreas(int32_t height,
                                                                         const Rect& bounds,
                                                                         bool keep_text_areas,
                                                                         bool ignore_objects) {
  const Rect probe = WithHeight(bounds, height);
  const std::vector<TextArea> old_areas = text_areas_;
  const bool had_areas = has_text_areas_;
  // Existing areas are reused only when the caller asks for it and there are some; an empty set is
  // always recalculated.
  if (!has_text_areas_ || text_areas_.empty() || !keep_text_areas) {
    const FloatingObjectBoxList no_objects;
    const ParagraphFrameBoxList no_frames;
    std::unique_ptr<FloatingObjectBoxList> objects;
    std::unique_ptr<ParagraphFrameBoxList> frames;
    // With objects ignored, both lists stay null and the strip comes back as one area of full
    // width.
    if (!ignore_objects) {
      if (const FloatingObjectsLayout* layout = GetRowsController().GetFloatingObjectsLayout())
        objects = layout->GetObjectsInRectangle(probe);
      if (const ParagraphFramesLayout* layout = GetRowsController().GetParagraphFramesLayout())
        frames = layout->GetObjectsInRectangle(probe);
    }
    text_areas_ =
        CalculateTextAreas(frames ? *frames : no_frames, objects ? *objects : no_objects, probe);
    has_text_areas_ = true;
  }
  if (!text_areas_.empty()) {
    const FittingArea first = FindFirstFittingTextArea(0);
    // The position may only move to the right here, so boxes already placed in the row are not
    // overlapped.
    CurrentHorizontalPositionController::SetCurrentHorizontalPosition(
        std::max(CurrentHorizontalPosition(), first.position));
    UpdateCurrentTextAreaIndex();
  }
  const bool changed = TextAreasChanged(old_areas, had_areas, text_areas_);
  // Remembers the greatest height that led to new areas. CanFitCurrentRowToColumn uses it to skip
  // the work for lower rows.
  if (changed) max_row_height_ = std::max(height, max_row_height_);
  return changed;
}

// The extra indent applies only while the row has no boxes and only to an area that starts away
// from the row's left edge. The index must be valid, as it is not checked.
int32_t FloatingObjectsCurrentHorizontalPositionController::GetTextAreaIndent(int32_t index) const {
  const Row* row = GetRowsController().CurrentRow();
  if (!row || !row->Boxes().IsEmpty() ||
      text_areas_[static_cast<size_t>(index)].start == row->Bounds().left)
    return 0;
  return GetRowsController().CurrentRowIndentAfterFloatingObject();
}

FloatingObjectsCurrentHorizontalPositionController::FittingArea
FloatingObjectsCurrentHorizontalPositionController::FindFirstFittingTextArea(int32_t from) const {
  const auto count = static_cast<int32_t>(text_areas_.size());
  for (int32_t i = std::max(0, from); i < count; ++i) {
    const int32_t indent = GetTextAreaIndent(i);
    const TextArea& area = text_areas_[static_cast<size_t>(i)];
    // An area must be wider than its indent, but the last one is taken regardless, so a search
    // from 0 over a non-empty list always succeeds. With areas 50 to 60 and 200 to 500 and an
    // indent of 20, the first is too narrow and the result is position 220, index 1.
    if (area.GetWidth() > indent || i == count - 1)
      return {ClampLayoutCoordinate(int64_t{area.start} + indent), i};
  }
  // Reached only when there are no areas or the search starts past the last one; position and
  // index then stay as they are.
  return {CurrentHorizontalPosition(), current_text_area_index_};
}

void FloatingObjectsCurrentHorizontalPositionController::ApplyTextAreaPosition(
    const FittingArea& area) {
  current_text_area_index_ = area.index;
  CurrentHorizontalPositionController::SetCurrentHorizontalPosition(area.position);
}

// Returns true only when the index changes. With areas 0 to 100 and 200 to 300, position 100 still
// belongs to the first, 150 selects the second, and 301 leaves the index unchanged. The search
// needs the areas sorted.
bool FloatingObjectsCurrentHorizontalPositionController::UpdateCurrentTextAreaIndex() {
  const int32_t position = CurrentHorizontalPosition();
  // The first area that does not end before the position: it holds the position, or it is the
  // next one.
  const auto found = std::lower_bound(text_areas_.begin(), text_areas_.end(), position,
                                      [](const TextArea& area, int32_t x) { return area.end < x; });
  const auto index = static_cast<int32_t>(found - text_areas_.begin());
  const bool contains = found != text_areas_.end() && found->start <= position;
  if ((!contains && index >= static_cast<int32_t>(text_areas_.size())) ||
      index == current_text_area_index_)
    return false;
  current_text_area_index_ = index;
  return true;
}

bool FloatingObjectsCurrentHorizontalPositionController::CanFitBoxToTextArea(int32_t index,
                                                                             int32_t width) const {
  const TextArea& area = text_areas_[static_cast<size_t>(index)];
  return int64_t{area.end} >= int64_t{area.start} + GetTextAreaIndent(index) + width;
}

void FloatingObjectsCurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(
    int32_t delta) {
  CurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(delta);
  // On entering another area the position snaps to its start, wherever the step landed. With areas
  // 0 to 100 and 200 to 300, a step of 30 from 90 gives 120 and ends at 200.
  if (UpdateCurrentTextAreaIndex())
    CurrentHorizontalPositionController::SetCurrentHorizontalPosition(
        text_areas_[static_cast<size_t>(current_text_area_index_)].start);
}

void FloatingObjectsCurrentHorizontalPositionController::RollbackCurrentHorizontalPositionTo(
    int32_t value) {
  CurrentHorizontalPositionController::RollbackCurrentHorizontalPositionTo(value);
  // Only the index follows here; the position stays exactly where the caller put it, without the
  // snap made after an increment.
  UpdateCurrentTextAreaIndex();
}

void FloatingObjectsCurrentHorizontalPositionController::SetCurrentHorizontalPosition(
    int32_t value) {
  CurrentHorizontalPositionController::SetCurrentHorizontalPosition(value);
  UpdateCurrentTextAreaIndex();
}

void FloatingObjectsCurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  if (text_areas_.empty()) {
    CurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition();
    return;
  }
  ApplyTextAreaPosition(FindFirstFittingTextArea(0));
}

void FloatingObjectsCurrentHorizontalPositionController::OnCurrentRowHeightChanged(
    bool keep_text_areas) {
  const Row* row = GetRowsController().CurrentRow();
  if (!row) return;
  // Measures the strip from the row's present top and height; the row itself is not moved.
  UpdateTextAreas(row->Height(), row->Bounds(), keep_text_areas, false);
}

Rect FloatingObjectsCurrentHorizontalPositionController::CalculateBoxBounds(
    const BoxInfo& box_info) {
  if (text_areas_.empty()) {
    // The first box of a row may come before any areas exist. This call builds them for the box's
    // height and may move the row down, so it has to precede the bounds calculation.
    CanFitCurrentRowToColumn(box_info.size.cy);
    if (!box_info.box || !box_info.box->HasSpaceBox())
      GetRowsController().UpdateCurrentRowHeight(box_info);
    // Still empty when the row ran out of column below earlier rows; the plain calculation is then
    // used.
    if (text_areas_.empty())
      return CurrentHorizontalPositionController::CalculateBoxBounds(box_info);
  }
  const auto count = static_cast<int32_t>(text_areas_.size());
  const TextArea& current = text_areas_[static_cast<size_t>(current_text_area_index_)];
  if (int64_t{current.end} < int64_t{CurrentHorizontalPosition()} + box_info.size.cx &&
      CanMoveBoxToNextTextArea(box_info.box)) {
    for (int32_t i = current_text_area_index_ + 1; i < count; ++i) {
      // The position is moved before the fit is tested, so a box that fits nowhere ends up in the
      // last area.
      ApplyTextAreaPosition(
          {ClampLayoutCoordinate(int64_t{text_areas_[static_cast<size_t>(i)].start} +
                                 GetTextAreaIndent(i)),
           i});
      if (CanFitBoxToTextArea(i, box_info.size.cx)) break;
    }
  }
  return CurrentHorizontalPositionController::CalculateBoxBounds(box_info);
}

bool FloatingObjectsCurrentHorizontalPositionController::CanMoveBoxToNextTextArea(
    const Box* box) const {
  // Spaces and break or end marks stay where they are and may extend past the area's end instead
  // of jumping over an object.
  if (!box || box->HasSpaceBox()) return false;
  return !(box->IsParagraphMarkBox() || box->IsLineBreak() || box->IsSectionMarkBox() ||
           box->IsPageBreakBox() || box->IsColumnBreakBox());
}

// Looks ahead without moving anything. With areas 0 to 100 and 200 to 400, a box 50 wide at
// position 80 passes the first area's end, but it fits the second, so the answer is true.
bool FloatingObjectsCurrentHorizontalPositionController::CanFitBoxToCurrentRow(Size box_size) {
  if (GetRowsController().SuppressHorizontalOverfull()) return true;
  if (text_areas_.empty()) return false;
  const TextArea& current = text_areas_[static_cast<size_t>(current_text_area_index_)];
  if (int64_t{current.end} >= int64_t{CurrentHorizontalPosition()} + box_size.cx) return true;
  for (auto i = static_cast<size_t>(current_text_area_index_) + 1; i < text_areas_.size(); ++i)
    if (CanFitBoxToTextArea(static_cast<int32_t>(i), box_size.cx)) return true;
  return false;
}

bool FloatingObjectsCurrentHorizontalPositionController::CanFitNumberingListBoxToCurrentRow(
    Size box_size) {
  if (GetRowsController().SuppressHorizontalOverfull()) return true;
  if (text_areas_.empty()) return false;
  const TextArea& current = text_areas_[static_cast<size_t>(current_text_area_index_)];
  // Later areas are not tried, so a numbering box must fit in what remains of the current one.
  return int64_t{current.end} >= int64_t{CurrentHorizontalPosition()} + box_size.cx;
}

int32_t FloatingObjectsCurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (GetRowsController().SuppressHorizontalOverfull()) return kMaxBoxWidthWithoutOverfull;
  if (text_areas_.empty()) return 0;
  // The current area offers only the part after the position, later areas their full width; the
  // largest of these is returned, and 0 if the position is already past the end.
  int64_t result = int64_t{text_areas_[static_cast<size_t>(current_text_area_index_)].end} -
                   CurrentHorizontalPosition();
  for (auto i = static_cast<size_t>(current_text_area_index_) + 1; i < text_areas_.size(); ++i)
    result = std::max(result, text_areas_[i].GetWidth());
  return static_cast<int32_t>(std::clamp<int64_t>(result, 0, kMaxBoxWidthWithoutOverfull));
}

int32_t FloatingObjectsCurrentHorizontalPositionController::NextChangeTop(int32_t top,
                                                                          int32_t height) const {
  // The areas of a strip change only where an object or frame starts or stops touching it: the
  // strip leaves one one unit below its bottom and meets one when its own bottom reaches the
  // top. Between these tops every strip has the same areas.
  int64_t next = INT64_MAX;
  const auto consider = [&](const Rect& bounds) {
    // For an object from 100 to 200 and a strip 20 high, the first strip to meet it has its top at
    // 80 and the first to clear it has its top at 201. From top 50 the next stop is therefore 80,
    // and from 150 it is 201.
    const int64_t leave = int64_t{bounds.bottom} + 1;
    const int64_t meet = int64_t{bounds.top} - height;
    if (leave > top) next = std::min(next, leave);
    if (meet > top) next = std::min(next, meet);
  };
  if (const FloatingObjectsLayout* layout = GetRowsController().GetFloatingObjectsLayout())
    for (int32_t i = 0; i < layout->Items().Count(); ++i)
      consider(layout->Items().GetItem(i)->ExtendedBounds());
  if (const ParagraphFramesLayout* layout = GetRowsController().GetParagraphFramesLayout())
    for (int32_t i = 0; i < layout->Items().Count(); ++i)
      consider(layout->Items().GetItem(i)->ExtendedBounds());
  // Unit steps override the computed stop, so the row then tries every top.
  if (move_row_by_unit_steps_) return ClampLayoutCoordinate(int64_t{top} + 1);
  return next == INT64_MAX ? static_cast<int32_t>(kMaxLayoutCoordinate)
                           : ClampLayoutCoordinate(next);
}

CanFitCurrentRowToColumnResult
FloatingObjectsCurrentHorizontalPositionController::CanFitCurrentRowToColumn(
    int32_t new_row_height) {
  // Taken before the row is moved, so it describes the fit at the original top. It is returned
  // only when the areas did not change.
  const CanFitCurrentRowToColumnResult result =
      CurrentHorizontalPositionController::CanFitCurrentRowToColumn(new_row_height);
  // The areas already account for a row at least this high, so a lower height needs no new search.
  if (max_row_height_ >= new_row_height && !text_areas_.empty()) return result;
  RowsController& rows = GetRowsController();
  Row& row = *rows.CurrentRow();
  Rect bounds = row.Bounds();
  bool changed = UpdateTextAreas(new_row_height, bounds, false, false);
  // With a column bottom of 1000 and a default height of 20, the stop is 981: a row there would
  // end at 1001.
  const int32_t column_bottom = rows.CurrentColumn()->Bounds().bottom;
  // The first top at which a row of the default height passes the column's bottom.
  const int64_t stop = int64_t{column_bottom} - rows.DefaultRowHeight() + 1;
  while (text_areas_.empty()) {
    const int64_t next = NextChangeTop(bounds.top, std::max(1, new_row_height));
    // Goes to the next top where the areas can change, but not past the stop. The top plus one
    // keeps the loop advancing once the row is already at or below the stop.
    const auto top = static_cast<int32_t>(std::min(next, std::max<int64_t>(stop, bounds.top + 1)));
    bounds = {bounds.left, top, bounds.right,
              ClampLayoutCoordinate(int64_t{top} + rows.DefaultRowHeight())};
    if (column_bottom < bounds.bottom) {
      // A row that is the first in its column takes the full width in spite of the objects.
      // Otherwise no column filled by an object could ever accept a row. With rows above it, the
      // areas stay empty.
      if (!rows.ColumnHasRows()) changed = UpdateTextAreas(new_row_height, bounds, false, true);
      row.SetBounds(bounds);
      return changed ? CanFitCurrentRowToColumnResult::TextAreasRecreated : result;
    }
    // The update stands before the flag so that it always runs; in the other order a true flag
    // would skip it and the loop would keep testing old areas.
    changed = UpdateTextAreas(new_row_height, bounds, false, false) || changed;
  }
  row.SetBounds(bounds);
  return changed ? CanFitCurrentRowToColumnResult::TextAreasRecreated : result;
}

// Tries tops from the table's own downwards until the strip has one single area of at least the
// table's width. A strip split by an object is refused even if one part would be wide enough. The
// areas are left as they are at the returned top, where GetTextAreaForTable picks them up.
int32_t FloatingObjectsCurrentHorizontalPositionController::MoveCurrentRowDownToFitTable(
    int32_t table_width, int32_t table_top) {
  const Rect column = GetRowsController().CurrentColumn()->Bounds();
  Rect probe{column.left, table_top, column.right, table_top};
  for (int32_t y = table_top; y <= column.bottom; y = NextChangeTop(y, 1)) {
    probe.top = probe.bottom = y;
    const bool changed = UpdateTextAreas(0, probe, false, false);
    // Unchanged areas were already refused at the previous top. The first top has no such earlier
    // test, so it is checked in any case.
    if ((changed || y == table_top) && text_areas_.size() == 1 &&
        text_areas_[0].GetWidth() >= table_width)
      return y;
    // NextChangeTop cannot go beyond this coordinate and would return it again and again.
    if (y == kMaxLayoutCoordinate) break;
  }
  probe.top = probe.bottom = table_top;
  // No place was found, so the table stays at its top and gets the full column width, objects
  // ignored.
  UpdateTextAreas(0, probe, false, true);
  return table_top;
}

TextArea FloatingObjectsCurrentHorizontalPositionController::GetTextAreaForTable() {
  if (!text_areas_.empty()) return text_areas_.front();
  return CurrentHorizontalPositionController::GetTextAreaForTable();
}

void FloatingObjectsCurrentHorizontalPositionController::OnCurrentRowFinished() {
  // Reset before the early returns, so the next row always calculates its own areas.
  max_row_height_ = -1;
  Row* row = GetRowsController().CurrentRow();
  if (!row || row->Boxes().IsEmpty() || text_areas_.empty()) return;
  if (text_areas_.size() == 1) {
    // A single area equal to the row's full width needs no range.
    if (!(text_areas_[0] == TextArea{row->Bounds().left, row->Bounds().right}))
      AddWholeRowRange(*row);
    return;
  }
  const BoxCollection& boxes = row->Boxes();
  int32_t first = 0;
  for (int32_t i = 1; i <= boxes.Count(); ++i) {
    // Boxes that follow each other without a gap form one range; a gap means that the row jumped
    // over an object. Boxes 0 to 50, 50 to 90 and 200 to 260 give the ranges 0 to 1 and 2 to 2.
    // The pass with i equal to the count closes the last range, so the count must be tested before
    // the item is read.
    if (i < boxes.Count() &&
        boxes.GetItem(i)->Bounds().left == boxes.GetItem(i - 1)->Bounds().right)
      continue;
    const int32_t left = boxes.GetItem(first)->Bounds().left;
    const auto area = std::lower_bound(text_areas_.begin(), text_areas_.end(), left,
                                       [](const TextArea& a, int32_t x) { return a.end < x; });
    AddRowBoxRange(*row, first, i - 1, static_cast<int32_t>(area - text_areas_.begin()));
    first = i;
  }
}

void FloatingObjectsCurrentHorizontalPositionController::AddWholeRowRange(Row& row) {
  AddRowBoxRange(row, 0, row.Boxes().Count() - 1, 0);
}

void FloatingObjectsCurrentHorizontalPositionController::AddRowBoxRange(Row& row, int32_t first,
                                                                        int32_t last,
                                                                        int32_t area_index) {
  const auto last_area = static_cast<int32_t>(text_areas_.size()) - 1;
  // The search by position gives an index one past the end when the boxes start beyond every area;
  // the last area is used then.
  const TextArea& area = text_areas_[static_cast<size_t>(std::min(area_index, last_area))];
  const int32_t left = std::max(area.start, row.Boxes().GetItem(first)->Bounds().left);
  // The range reaches to the end of the area, not just to its last box. If the first box starts
  // after that end, the width is 0 rather than negative.
  const int64_t width = std::max<int64_t>(int64_t{area.end} - left, 0);
  row.BoxRanges().push_back(
      {first,
       last,
       {left, row.Bounds().top, ClampLayoutCoordinate(left + width), row.Bounds().bottom}});
}

bool FloatingObjectsCurrentHorizontalPositionController::AdvanceHorizontalPositionToNextTextArea() {
  // In the last area nothing changes and the caller gets false. Otherwise the position goes to the
  // plain start of the next area, without the extra indent.
  if (current_text_area_index_ + 1 >= static_cast<int32_t>(text_areas_.size())) return false;
  ++current_text_area_index_;
  CurrentHorizontalPositionController::SetCurrentHorizontalPosition(
      text_areas_[static_cast<size_t>(current_text_area_index_)].start);
  return true;
}

}  // namespace qw
