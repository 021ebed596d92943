// Range permissions as the document API edits them: a detached list of permissions, each a user
// name and a group over an API range. Nothing reaches the document until the list is handed back
// to the sub-document's EndUpdateRangePermissions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/document_api.h"
#include "model/formatting/range_permission_properties.h"

namespace qw {

class IRichEditRangePermission {
 public:
  virtual ~IRichEditRangePermission() = default;
  virtual std::u16string Group() const = 0;
  virtual DocumentRangePtr Range() const = 0;
  virtual std::u16string UserName() const = 0;
  virtual void SetGroup(std::u16string value) = 0;
  virtual void SetUserName(std::u16string value) = 0;
};

using RangePermissionPtr = std::shared_ptr<IRichEditRangePermission>;

class IRichEditRangePermissionCollection {
 public:
  virtual ~IRichEditRangePermissionCollection() = default;
  // An index outside the list raises the list-index error.
  virtual RangePermissionPtr GetItem(int32_t index) const = 0;
  virtual int32_t Count() const = 0;
  virtual int32_t Add(RangePermissionPtr permission) = 0;
  virtual void Insert(int32_t index, RangePermissionPtr permission) = 0;
  // The former index; -1 when it was not in the list.
  virtual int32_t Remove(const RangePermissionPtr& permission) = 0;
  virtual void Delete(int32_t index) = 0;
  // Taken out of the list; null when it was not in it.
  virtual RangePermissionPtr Extract(const RangePermissionPtr& permission) = 0;
  // A new permission over the range with no user and no group, not added to the list.
  virtual RangePermissionPtr CreateRangePermission(DocumentRangePtr range) = 0;
};

class NativeRangePermission final : public IRichEditRangePermission {
 public:
  explicit NativeRangePermission(DocumentRangePtr range) : range_(std::move(range)) {}
  std::u16string Group() const override { return info_.Group(); }
  DocumentRangePtr Range() const override { return range_; }
  std::u16string UserName() const override { return info_.UserName(); }
  void SetGroup(std::u16string value) override { info_.SetGroup(std::move(value)); }
  void SetUserName(std::u16string value) override { info_.SetUserName(std::move(value)); }

 private:
  const DocumentRangePtr range_;
  RangePermissionInfo info_;
};

class NativeRangePermissionCollection final : public IRichEditRangePermissionCollection {
 public:
  RangePermissionPtr GetItem(int32_t index) const override;
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  int32_t Add(RangePermissionPtr permission) override;
  void Insert(int32_t index, RangePermissionPtr permission) override;
  int32_t Remove(const RangePermissionPtr& permission) override;
  void Delete(int32_t index) override;
  RangePermissionPtr Extract(const RangePermissionPtr& permission) override;
  RangePermissionPtr CreateRangePermission(DocumentRangePtr range) override;

 private:
  std::vector<RangePermissionPtr> items_;
};

}  // namespace qw
