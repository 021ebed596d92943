// Text flows around floating objects and paragraph frames.
//
// The floating objects layout holds the object boxes placed on the page being laid out: those that
// wrap text (ordered by their top), those in front of the text and those behind it. For a strip of
// a row it finds the wrapping objects that cross it and cuts what they cover, and by their wrap
// sides the room beside them, out of the strip's text areas. The formatter's floating-objects
// horizontal position controller lays a row out in those areas.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "layout/boxes/floating_object_boxes.h"
#include "layout/floating/text_areas.h"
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

}  // namespace qw
