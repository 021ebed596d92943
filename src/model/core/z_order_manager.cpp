#include "model/core/z_order_manager.h"

#include <algorithm>
#include <limits>

namespace qw {

namespace {

int64_t ZAt(const ZOrderedObjectList& list, int32_t index) {
  return list[static_cast<size_t>(index)]->ZOrder();
}

bool FitsZOrder(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

int32_t Last(const ZOrderedObjectList& list) { return static_cast<int32_t>(list.size()) - 1; }

// Renumbers `objects` (sorted) from `first_number` on: equal neighbours share a number only
// while they also equal the number the previous object has just received.
void Renumber(const ZOrderedObjectList& objects, int32_t first_number, bool behind) {
  int32_t counter = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    IZOrderedObject& object = *objects[i];
    if (i == 0)
      counter = first_number;
    else if (object.ZOrder() != objects[i - 1]->ZOrder())
      ++counter;
    if (behind) object.SetIsBehindDoc(true);
    object.SetZOrder(counter);
  }
}

// Writes the value `target` computes; one that leaves the 32-bit range is computed again after
// the list is renumbered into small values.
template <typename Target>
void SetComputedZOrder(ZOrderManager& manager, const ZOrderedObjectList& list, int32_t index,
                       Target&& target) {
  int64_t value = target();
  if (!FitsZOrder(value)) {
    manager.Normalize(list);
    value = target();
  }
  list[static_cast<size_t>(index)]->SetZOrder(static_cast<int32_t>(value));
}

}  // namespace

int32_t ZOrderedObjectComparer::Compare(const IZOrderedObject& left, const IZOrderedObject& right) {
  if (left.ZOrder() < right.ZOrder()) return -1;
  return left.ZOrder() > right.ZOrder() ? 1 : 0;
}

void ZOrderManager::BringToFront(const ZOrderedObjectList& list, int32_t index) {
  const int32_t last = Last(list);
  if (index < 0 || index >= last) return;
  SetComputedZOrder(*this, list, index, [&] { return ZAt(list, last) + 1; });
}

void ZOrderManager::BringForward(const ZOrderedObjectList& list, int32_t index) {
  const int32_t last = Last(list);
  if (index < 0 || index >= last) return;
  if (index + 2 <= last && ZAt(list, index + 2) - ZAt(list, index + 1) == 1)
    Swap(list, index, index + 1);
  SetComputedZOrder(*this, list, index, [&] { return ZAt(list, index + 1) + 1; });
}

void ZOrderManager::SendBackward(const ZOrderedObjectList& list, int32_t index) {
  if (index <= 0 || index > Last(list)) return;
  if (index - 2 >= 0) {
    const int64_t gap = ZAt(list, index - 1) - ZAt(list, index - 2);
    if (gap == 1 || gap == -1) Swap(list, index, index - 1);
  }
  SetComputedZOrder(*this, list, index, [&] { return ZAt(list, index - 1) - 1; });
}

void ZOrderManager::SendToBack(const ZOrderedObjectList& list, int32_t index) {
  const int32_t last = Last(list);
  if (index < 0 || index > last) return;
  const int64_t first = ZAt(list, 0);
  if (index == 0) {
    IncrementZOrders(list, 0, last);
    return;
  }
  // Below a first object that is not at 0 (also a negative one) there is room one lower.
  if (first != 0) {
    SetComputedZOrder(*this, list, index, [&] { return ZAt(list, 0) - 1; });
    return;
  }
  list[static_cast<size_t>(index)]->SetZOrder(0);
  list[0]->SetZOrder(1);
  IncrementZOrders(list, 0, index);
}

void ZOrderManager::Swap(const ZOrderedObjectList& list, int32_t first, int32_t second) {
  IZOrderedObject& a = *list[static_cast<size_t>(first)];
  IZOrderedObject& b = *list[static_cast<size_t>(second)];
  const int32_t a_z_order = a.ZOrder();
  a.SetZOrder(b.ZOrder());
  b.SetZOrder(a_z_order);
}

void ZOrderManager::IncrementZOrders(const ZOrderedObjectList& list, int32_t from, int32_t to) {
  for (int32_t i = from + 1; i < to; ++i) {
    if (ZAt(list, i) > ZAt(list, i - 1)) return;
    if (!FitsZOrder(ZAt(list, i) + 1)) {
      Normalize(list);  // renumbered values leave no equal neighbours to lift past the limit
      return;
    }
    list[static_cast<size_t>(i)]->SetZOrder(static_cast<int32_t>(ZAt(list, i) + 1));
  }
}

void ZOrderManager::Normalize(const ZOrderedObjectList& list) {
  ZOrderedObjectList front, negative, behind;
  for (IZOrderedObject* object : list) {
    if (object->IsBehindDoc())
      behind.push_back(object);
    else if (object->ZOrder() >= 0)
      front.push_back(object);
    else
      negative.push_back(object);
  }
  // A stable sort, so that equal z-orders are numbered in list order on every run.
  const auto below = [](const IZOrderedObject* left, const IZOrderedObject* right) {
    return ZOrderedObjectComparer::Compare(*left, *right) < 0;
  };
  std::stable_sort(front.begin(), front.end(), below);
  std::stable_sort(negative.begin(), negative.end(), below);
  std::stable_sort(behind.begin(), behind.end(), below);
  behind.insert(behind.end(), negative.begin(), negative.end());
  if (!front.empty()) Renumber(front, front.front()->ZOrder() == 0 ? 0 : 1, false);
  Renumber(behind, 1, true);
}

}  // namespace qw
