// A document-wide store of unique formatting records. Formatting objects hold only an index into
// it, so equal values cost one record however many runs or paragraphs use them.
//
// Invariants:
// - items are never reordered or changed, and removed only from the end by KeepFirstItems, when
//   the document that used them is cleared: until then an index stays valid, and so does a
//   reference to an item (the items live in a deque, which never moves them);
// - index 0 is the default item when the cache has one;
// - when several items are equal (possible only for items appended without a look-up, such as
//   the default records of the formatting caches), a look-up answers the highest index.
// The look-up goes through a hash index (record hash -> newest item with that hash, each item
// chained to the previous item with the same hash), so finding an equal record costs constant
// expected time however large the cache grows, and the newest equal record still wins.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "base/exception.h"
#include "base/hash.h"

namespace qw {

template <typename T>
class UniqueItemsCache {
 public:
  static constexpr size_t kInitialCapacity = 256;

  UniqueItemsCache() {
    previous_with_hash_.reserve(kInitialCapacity);
    newest_with_hash_.reserve(kInitialCapacity);
  }
  UniqueItemsCache(const UniqueItemsCache&) = delete;
  UniqueItemsCache& operator=(const UniqueItemsCache&) = delete;

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  bool IsIndexValid(int32_t index) const noexcept { return index >= 0 && index < Count(); }

  // Raises the list-index error outside 0..Count-1.
  const T& GetItem(int32_t index) const { return CheckedItem(items_, index); }
  const T& operator[](int32_t index) const { return GetItem(index); }
  const T& DefaultItem() const { return GetItem(0); }

  // Look-up and insertion are one operation: the caller keeps `item`, the cache keeps a copy.
  int32_t GetItemIndex(const T& item) {
    const size_t hash = item.Hash();
    const int32_t index = LookupItem(item, hash);
    return index >= 0 ? index : AppendItem(item, hash);
  }
  int32_t AddItem(const T& item) { return GetItemIndex(item); }

  // Drops every item from `count` on. The cache then answers as it did when it held `count`
  // items: a document clear uses this to come back to the default items without making them
  // again. Storage a large document grew is freed, not kept for the next one.
  void KeepFirstItems(int32_t count) {
    if (count < 0 || count > Count()) ThrowInternalException();
    if (count == Count()) return;
    items_.erase(items_.begin() + count, items_.end());
    if (previous_with_hash_.capacity() > kInitialCapacity) {
      previous_with_hash_ = std::vector<int32_t>();
      previous_with_hash_.reserve(kInitialCapacity);
    }
    previous_with_hash_.clear();
    if (newest_with_hash_.bucket_count() > 2 * kInitialCapacity) {
      newest_with_hash_ = std::unordered_map<size_t, int32_t>();
      newest_with_hash_.reserve(kInitialCapacity);
    }
    newest_with_hash_.clear();
    for (int32_t i = 0; i < count; ++i) IndexItem(i, items_[static_cast<size_t>(i)].Hash());
  }

 protected:
  // Caches with a default item call this once from their constructor.
  int32_t AppendDefaultItem(T item) { return AppendItem(std::move(item)); }
  // Takes `item` as the next item, without a look-up.
  int32_t AppendItem(T item) {
    const size_t hash = item.Hash();
    return AppendItem(std::move(item), hash);
  }

 private:
  // -1 when no item equals `item`.
  int32_t LookupItem(const T& item, size_t hash) const {
    auto it = newest_with_hash_.find(hash);
    if (it == newest_with_hash_.end()) return -1;
    for (int32_t i = it->second; i >= 0; i = previous_with_hash_[static_cast<size_t>(i)]) {
      if (items_[static_cast<size_t>(i)] == item) return i;
    }
    return -1;
  }
  int32_t AppendItem(T item, size_t hash) {
    const auto index = static_cast<int32_t>(items_.size());
    items_.push_back(std::move(item));
    IndexItem(index, hash);
    return index;
  }
  // Makes the last item, at `index`, the newest one with its hash.
  void IndexItem(int32_t index, size_t hash) {
    auto [it, inserted] = newest_with_hash_.try_emplace(hash, index);
    previous_with_hash_.push_back(inserted ? -1 : it->second);
    it->second = index;
  }

  std::deque<T> items_;
  std::vector<int32_t> previous_with_hash_;  // -1 ends a chain
  std::unordered_map<size_t, int32_t> newest_with_hash_;
};

}  // namespace qw
