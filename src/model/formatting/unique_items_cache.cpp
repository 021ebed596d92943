#include "model/formatting/unique_items_cache.h"

#include <stdexcept>

#include "base/format.h"
#include "base/utf.h"

namespace qw {

UniqueItemsCacheBase::UniqueItemsCacheBase() {
  items_.reserve(kInitialCapacity);
  previous_with_hash_.reserve(kInitialCapacity);
  newest_with_hash_.reserve(kInitialCapacity);
}

UniqueItemsCacheBase::~UniqueItemsCacheBase() = default;

const Cloneable& UniqueItemsCacheBase::GetItemCore(int32_t index) const {
  if (!IsIndexValid(index))
    throw std::out_of_range(Utf16ToUtf8(Format(u"List index out of bounds (%d)", index)));
  return *items_[static_cast<size_t>(index)];
}

int32_t UniqueItemsCacheBase::LookupItem(const Cloneable& item) const {
  const uint32_t hash = item.GetHashCode();
  auto it = newest_with_hash_.find(hash);
  if (it == newest_with_hash_.end()) return -1;
  for (int32_t i = it->second; i >= 0; i = previous_with_hash_[static_cast<size_t>(i)]) {
    if (item.Equals(*items_[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

int32_t UniqueItemsCacheBase::GetItemIndexCore(const Cloneable& item) {
  int32_t index = LookupItem(item);
  if (index >= 0) return index;
  return AppendItem(item.Clone());
}

int32_t UniqueItemsCacheBase::AppendItem(std::unique_ptr<Cloneable> item) {
  const auto index = static_cast<int32_t>(items_.size());
  const uint32_t hash = item->GetHashCode();
  auto [it, inserted] = newest_with_hash_.try_emplace(hash, index);
  previous_with_hash_.push_back(inserted ? -1 : it->second);
  it->second = index;
  items_.push_back(std::move(item));
  return index;
}

}  // namespace qw
