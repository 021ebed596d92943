// Who may edit a range permission's stretch of a protected document: the record, its
// document-wide cache and the undoable property object every range permission owns.
#pragma once
#include <string>
#include <vector>

#include "model/formatting/index_based_object.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

// Names compare exactly: "Alice" and "alice" are two records.
class RangePermissionInfo {
 public:
  void CopyFrom(const RangePermissionInfo& source) { *this = source; }
  bool operator==(const RangePermissionInfo&) const = default;
  size_t Hash() const { return HashFields(user_name_, group_); }

  const std::u16string& UserName() const { return user_name_; }
  void SetUserName(std::u16string v) { user_name_ = std::move(v); }
  const std::u16string& Group() const { return group_; }
  void SetGroup(std::u16string v) { group_ = std::move(v); }

 private:
  std::u16string user_name_;
  std::u16string group_;
};

using RangePermissionInfoList = std::vector<RangePermissionInfo>;

// Index 0: no user, no group.
class RangePermissionInfoCache : public UniqueItemsCache<RangePermissionInfo> {
 public:
  RangePermissionInfoCache() { AppendDefaultItem(RangePermissionInfo()); }
};

// Over the permission's own story. A change re-lays out the secondary layout and raises the
// content and modified events for the runs its owner names; with no owner answering, only the
// index moves.
class RangePermissionProperties : public RichEditIndexBasedObject<RangePermissionInfo> {
 public:
  using RichEditIndexBasedObject::RichEditIndexBasedObject;

  const std::u16string& UserName() const { return Info().UserName(); }
  void SetUserName(std::u16string value);
  const std::u16string& Group() const { return Info().Group(); }
  void SetGroup(std::u16string value);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

}  // namespace qw
