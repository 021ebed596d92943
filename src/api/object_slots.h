// The objects a collection of the document API hands out for the model's items, one slot per
// model item in the model's order, an object only where one was asked for. The collection hears
// the model's notifications and passes them on here: a slot is made where an item came and
// dropped where one went, its object invalidated; the objects after it learn their new index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qw {

// T has Invalidate() and SetIndex(int32_t).
template <typename T>
class ObjectSlots {
 public:
  void Reset(int32_t count) { items_.assign(static_cast<size_t>(count), nullptr); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Contains(int32_t index) const { return index >= 0 && index < Count(); }
  // The slot at a held index.
  std::shared_ptr<T>& operator[](int32_t index) { return items_[static_cast<size_t>(index)]; }

  // A notification outside the slots (which a well-behaved model never sends) is ignored.
  void OnInserted(int32_t index) {
    if (index < 0 || index > Count()) return;
    items_.insert(items_.begin() + index, nullptr);
    Renumber(index + 1);
  }
  void OnRemoved(int32_t index) {
    if (!Contains(index)) return;
    if (const auto& item = items_[static_cast<size_t>(index)]) item->Invalidate();
    items_.erase(items_.begin() + index);
    Renumber(index);
  }
  void InvalidateAll() {
    for (const auto& item : items_)
      if (item) item->Invalidate();
    items_.clear();
  }

 private:
  void Renumber(int32_t from) {
    for (int32_t i = from; i < Count(); ++i)
      if (const auto& item = items_[static_cast<size_t>(i)]) item->SetIndex(i);
  }

  std::vector<std::shared_ptr<T>> items_;
};

}  // namespace qw
