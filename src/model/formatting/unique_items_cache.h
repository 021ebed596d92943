// A document-wide store of unique formatting records. Formatting objects hold only an index into
// it, so equal values cost one record however many runs or paragraphs use them.
//
// Invariants:
// - items are never removed, reordered or changed: an index stays valid for the cache's life;
// - index 0 is the default item when the cache has one;
// - when several items are equal (possible only for items appended without a look-up, such as
//   the default records of the formatting caches), a look-up answers the highest index.
// The look-up goes through a hash index (32-bit record hash -> newest item with that hash, each
// item chained to the previous item with the same hash), so finding an equal record costs
// constant expected time however large the cache grows, and the newest equal record still wins.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/formatting/cloneable.h"

namespace qw {

class UniqueItemsCacheBase {
 public:
  static constexpr size_t kInitialCapacity = 256;

  UniqueItemsCacheBase();
  virtual ~UniqueItemsCacheBase();
  UniqueItemsCacheBase(const UniqueItemsCacheBase&) = delete;
  UniqueItemsCacheBase& operator=(const UniqueItemsCacheBase&) = delete;

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  bool IsIndexValid(int32_t index) const noexcept { return index >= 0 && index < Count(); }
  // Untyped faces of GetItem and GetItemIndex, for the property framework.
  const Cloneable& ItemAt(int32_t index) const { return GetItemCore(index); }
  int32_t IndexOf(const Cloneable& item) { return GetItemIndexCore(item); }

 protected:
  // Throws std::out_of_range with "List index out of bounds (%d)" outside 0..Count-1.
  const Cloneable& GetItemCore(int32_t index) const;
  // The index of the newest item equal to `item` (by item.Equals), or a clone of `item` appended.
  int32_t GetItemIndexCore(const Cloneable& item);
  // -1 when no item equals `item`.
  int32_t LookupItem(const Cloneable& item) const;
  // Takes `item` itself as the next item, without a look-up.
  int32_t AppendItem(std::unique_ptr<Cloneable> item);

 private:
  std::vector<std::unique_ptr<Cloneable>> items_;
  std::vector<int32_t> previous_with_hash_;  // -1 ends a chain
  std::unordered_map<uint32_t, int32_t> newest_with_hash_;
};

template <typename T>
class UniqueItemsCache : public UniqueItemsCacheBase {
 public:
  const T& GetItem(int32_t index) const { return static_cast<const T&>(GetItemCore(index)); }
  const T& operator[](int32_t index) const { return GetItem(index); }
  const T& DefaultItem() const { return GetItem(0); }
  // Look-up and insertion are one operation: the caller keeps `item`, the cache owns its clone.
  int32_t GetItemIndex(const T& item) { return GetItemIndexCore(item); }
  int32_t AddItem(const T& item) { return GetItemIndexCore(item); }

 protected:
  // Caches with a default item call this once from their constructor.
  int32_t AppendDefaultItem(std::unique_ptr<T> item) { return AppendItem(std::move(item)); }
};

}  // namespace qw
