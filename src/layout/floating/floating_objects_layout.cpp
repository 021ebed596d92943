/*
 * Keeps the boxes placed so far and works out how text in a strip gives way to them. Add files a
 * box under one of three lists and links it with its anchor run in both directions; the lists, the
 * run vector and both maps must change together, or a later Add of the same run would be refused
 * as a duplicate. Queries return new lists that point to the same boxes. ProcessFloatingObject
 * keeps no state here: the caller passes the objects one by one with the same processed list and
 * text areas.
 */
#include "layout/floating/floating_objects_layout.h"

#include <algorithm>

#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/layout_coordinates.h"
#include "layout/boxes/row.h"
#include "model/core/unit_converters.h"
#include "model/drawing/floating_object_anchor_run.h"

namespace qw {

namespace {

// Edges count as touching: a rectangle ending at 10 meets one starting at 10.
bool Touch(const Rect& a, const Rect& b) {
  return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

// A strip at top 40 with no height becomes 40 to 41, so an object whose top is 41 still meets it.
// The sum is taken in 64 bits and clamped so that a top near the integer limit cannot overflow.
Rect AtLeastOneHigh(const Rect& bounds) {
  Rect result = bounds;
  if (result.Height() < 1) result.bottom = ClampLayoutCoordinate(int64_t{result.top} + 1);
  return result;
}

void RemoveBox(FloatingObjectBoxList& list, int32_t index) { list.Delete(index); }

}  // namespace

// --- floating objects layout ---

void FloatingObjectsLayout::Add(FloatingObjectAnchorRun& object_anchor_run,
                                FloatingObjectBox& floating_object) {
  // The first box given for a run stays, even if a different box comes with the same run.
  if (ContainsRun(&object_anchor_run)) return;
  runs_.push_back(&object_anchor_run);
  objects_table_[&object_anchor_run] = &floating_object;
  object_to_run_map_table_[&floating_object] = &object_anchor_run;
  const FloatingObjectProperties& properties = object_anchor_run.FloatingObjectProperties();
  // The behind-text flag matters only without wrapping; a wrapping object goes to the ordered list
  // whatever the flag says. Its Y must be final by now, because the search below relies on it.
  if (properties.TextWrapType() != DrawingObjectTextWrapType::None) {
    // The first object lower than this one: objects keep their order by Y.
    int32_t low = 0;
    int32_t high = items_.Count();
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      // Equal tops move the search on, so a new box lands after those already there: with tops 10,
      // 20, 20, 30 a box at 20 goes in at index 3.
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
  const auto found = objects_table_.find(object_anchor_run);
  return found == objects_table_.end() ? nullptr : found->second;
}

void FloatingObjectsLayout::ClearFloatingObjects(int32_t run_index,
                                                 const CustomPieceTable* piece_table) {
  for (FloatingObjectBoxList* list : {&items_, &background_items_, &foreground_items_}) {
    // Runs from the back so that a deletion does not shift the boxes still to be visited.
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      FloatingObjectBox* box = list->GetItem(i);
      if (box->StartPos().run_index < run_index) continue;
      if (piece_table && box->PieceTable() != piece_table) continue;
      box->SetLockPosition(false);
      if (const auto run = object_to_run_map_table_.find(box);
          run != object_to_run_map_table_.end()) {
        // The map entry goes last, as both erasures before it read the run through its iterator.
        objects_table_.erase(run->second);
        std::erase(runs_, run->second);
        object_to_run_map_table_.erase(run);
      }
      RemoveBox(*list, i);
    }
  }
}

// Unlike ClearFloatingObjects, this leaves the position locks of the boxes as they are.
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
  // The sort is stable, so boxes with the same X stay in the order of the wrapping list.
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
  auto result = std::make_unique<FloatingObjectBoxList>();
  for (const FloatingObjectBoxList* list : {&items_, &foreground_items_, &background_items_})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->GetItem(i)->PieceTable() == &piece_table) result->Add(list->GetItem(i));
  return result;
}

void FloatingObjectsLayout::MoveFloatingObjectsVertically(int32_t delta_y,
                                                          const CustomPieceTable& piece_table) {
  const std::unique_ptr<FloatingObjectBoxList> objects = GetFloatingObjects(piece_table);
  for (int32_t i = 0; i < objects->Count(); ++i) objects->GetItem(i)->MoveVertically(delta_y);
}

// Only objects processed earlier narrow the room at the sides, so the order of calls affects the
// result.
void FloatingObjectsLayout::ProcessFloatingObject(
    FloatingObjectBox& floating_object, std::vector<FloatingObjectBox*>& processed_objects,
    TextAreaCollectionEx& result, const Rect& initial_bounds) {
  const int32_t left = floating_object.ExtendedBounds().left;
  const int32_t right = floating_object.ExtendedBounds().right;
  int32_t left_limit = initial_bounds.left;
  int32_t right_limit = initial_bounds.right;
  for (const FloatingObjectBox* processed : processed_objects) {
    const int32_t processed_right = processed->ExtendedBounds().right;
    // The nearest earlier object wholly to the left bounds the room there; one that overlaps this
    // object sets no limit.
    if (processed_right < left && processed_right > left_limit) left_limit = processed_right;
    const int32_t processed_left = processed->ExtendedBounds().left;
    if (processed_left > right && processed_left < right_limit) right_limit = processed_left;
  }
  processed_objects.push_back(&floating_object);
  result.Remove({left, right});
  // Within 0 to 500, an object from 300 to 400 has 300 at its left and 100 at its right, so
  // largest-side wrapping cuts the right. For an object from 200 to 300 both sides are 200, and
  // the tie keeps the right.
  const bool right_is_smaller = int64_t{right_limit} - right < int64_t{left} - left_limit;
  const bool largest_side = floating_object.PutTextAtLargestSide();
  if (!floating_object.CanPutTextAtLeft() || (largest_side && !right_is_smaller))
    result.Remove({left_limit, left});
  if (!floating_object.CanPutTextAtRight() || (largest_side && right_is_smaller))
    result.Remove({right, right_limit});
}

}  // namespace qw
