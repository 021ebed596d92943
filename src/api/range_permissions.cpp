/*
 * An ordered list of shared permission pointers, edited by index or by the pointer itself.
 * CreateRangePermission makes an entry that joins the list only through Add or Insert.
 */
#include "api/range_permissions.h"

#include <algorithm>

#include "base/exception.h"

namespace qw {

RangePermissionPtr NativeRangePermissionCollection::GetItem(int32_t index) const {
  return CheckedItem(items_, index);
}

int32_t NativeRangePermissionCollection::Add(RangePermissionPtr permission) {
  items_.push_back(std::move(permission));
  return Count() - 1;
}

void NativeRangePermissionCollection::Insert(int32_t index, RangePermissionPtr permission) {
  // Inserting at the end is allowed.
  CheckListIndex(index, items_.size() + 1);
  items_.insert(items_.begin() + index, std::move(permission));
}

int32_t NativeRangePermissionCollection::Remove(const RangePermissionPtr& permission) {
  // Compares the pointers, so another object with the same user name and group does not match; of
  // a pointer added twice, only the first entry goes.
  const auto it = std::find(items_.begin(), items_.end(), permission);
  if (it == items_.end()) return -1;
  const auto index = static_cast<int32_t>(it - items_.begin());
  items_.erase(it);
  return index;
}

void NativeRangePermissionCollection::Delete(int32_t index) {
  CheckListIndex(index, items_.size());
  items_.erase(items_.begin() + index);
}

RangePermissionPtr NativeRangePermissionCollection::Extract(const RangePermissionPtr& permission) {
  // Remove returns 0 for the first entry, so only a negative index means not found.
  return Remove(permission) < 0 ? nullptr : permission;
}

RangePermissionPtr NativeRangePermissionCollection::CreateRangePermission(DocumentRangePtr range) {
  return std::make_shared<NativeRangePermission>(std::move(range));
}

}  // namespace qw
