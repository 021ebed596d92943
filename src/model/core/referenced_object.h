// An object kept alive by an intrusive, atomic reference count: layout boxes, columns, view infos,
// hot zones and the HTML reader's elements are shared between lists and freed by the release that
// brings the count to 0.
//
// The count starts at 0 and an object is freed only by a release that reaches exactly 0, so an
// object whose count was never raised stays with its creator (a release then leaves it at -1).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qw {

class ReferencedObject {
 public:
  ReferencedObject() = default;
  virtual ~ReferencedObject() = default;

  ReferencedObject(const ReferencedObject&) = delete;
  ReferencedObject& operator=(const ReferencedObject&) = delete;

  int32_t ReferenceCount() const { return reference_count_.load(std::memory_order_relaxed); }

  // Nothing for no object.
  static void AddReference(ReferencedObject* object) {
    if (object) object->reference_count_.fetch_add(1, std::memory_order_relaxed);
  }

  // Nothing for no object; frees it and clears `object` when the count reaches exactly 0.
  template <typename T>
  static void Release(T*& object) {
    if (object && ReleaseCore(object)) object = nullptr;
  }

 private:
  template <typename T>
  friend class ReferencedObjectList;

  // Returns the new count.
  int32_t DecrementReference() {
    // acq_rel: the thread that frees must see every write made before the other releases.
    return reference_count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  }
  // True when the object was freed.
  static bool ReleaseCore(ReferencedObject* object) {
    if (object->DecrementReference() != 0) return false;
    delete object;  // the intrusive count is the owner
    return true;
  }

  std::atomic<int32_t> reference_count_{0};
};

// A list that holds a reference on each of its items. Removing an item drops that reference;
// an owning list also frees an item it deletes when nobody else holds it any more. Null items are
// stored as they are.
template <typename T>
class ReferencedObjectList {
 public:
  explicit ReferencedObjectList(bool owns_objects = true) : owns_objects_(owns_objects) {}
  ~ReferencedObjectList() { Clear(); }

  ReferencedObjectList(const ReferencedObjectList&) = delete;
  ReferencedObjectList& operator=(const ReferencedObjectList&) = delete;

  size_t Count() const { return items_.size(); }
  T* operator[](size_t index) const { return items_[index]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void Add(T* item) { Insert(items_.size(), item); }
  void Insert(size_t index, T* item) {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    ReferencedObject::AddReference(item);
  }

  // Takes the item out without freeing it; its reference is dropped.
  T* Extract(size_t index) {
    int32_t count = 0;
    return Take(index, count);
  }

  void Delete(size_t index) {
    int32_t count = 0;
    T* item = Take(index, count);
    // Decided on the count this list's own decrement produced: reading it again could race with
    // another holder's release.
    if (item && owns_objects_ && count <= 0) delete item;
  }

  void Clear() {
    while (!items_.empty()) Delete(items_.size() - 1);
  }

 private:
  T* Take(size_t index, int32_t& new_count) {
    T* item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    if (item) new_count = item->DecrementReference();
    return item;
  }

  std::vector<T*> items_;
  bool owns_objects_;
};

}  // namespace qw
