// Stacking of floating objects by z-order: a larger value is drawn nearer the viewer; objects
// behind the text form their own layer. The arrange operations take a list sorted by ascending
// z-order (back to front) and an index into it; an index outside the list changes nothing.
// Every write goes through the object, so each change is the object's own undoable change.
//
// Z-orders arrive from files and may sit at the 32-bit limits: a new value one above the front
// or one below the back is computed in 64 bits, and when it would leave the 32-bit range the
// whole list is renumbered (Normalize) instead of wrapping around.
#pragma once
#include <cstdint>
#include <vector>

#include "model/core/utils_types.h"

namespace qw {

using ZOrderedObjectList = std::vector<IZOrderedObject*>;

class ZOrderedObjectComparer {
 public:
  // -1, 0 or 1 as the left z-order is below, equal to or above the right one.
  static int32_t Compare(const IZOrderedObject& left, const IZOrderedObject& right);
};

// A story sorts its floating objects by z-order with the same comparison.
using FloatingObjectZOrderComparer = ZOrderedObjectComparer;

class ZOrderManager {
 public:
  void BringToFront(const ZOrderedObjectList& list, int32_t index);
  void BringForward(const ZOrderedObjectList& list, int32_t index);
  void SendBackward(const ZOrderedObjectList& list, int32_t index);
  void SendToBack(const ZOrderedObjectList& list, int32_t index);
  void Swap(const ZOrderedObjectList& list, int32_t first, int32_t second);
  // Lifts the z-orders after `from` by one until one already lies above its predecessor;
  // position `to` is never changed.
  void IncrementZOrders(const ZOrderedObjectList& list, int32_t from, int32_t to);
  // Objects above the text get 0 or 1 and upwards without gaps, objects behind it 1 and
  // upwards; negative ones move behind the text. Equal z-orders keep their list order.
  void Normalize(const ZOrderedObjectList& list);
};

}  // namespace qw
