/*
 * Changes the user and group of a range permission. A setter first compares the new name with the
 * current record, then hands SetPropertyValue a lambda that edits the record and returns the
 * actions the change calls for.
 */
#include "model/formatting/range_permission_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

RangePermissionProperties::Cache& RangePermissionProperties::GetCache() const {
  return DocumentModel()->Cache().RangePermissionInfoCache();
}

DocumentModelChangeActions RangePermissionProperties::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::ResetSecondaryLayout, A::RaiseContentChanged, A::RaiseModifiedChanged};
}

// An equal name returns before SetPropertyValue is called, so setting it again changes nothing.
void RangePermissionProperties::SetUserName(std::u16string value) {
  if (Info().UserName() == value) return;
  SetPropertyValue([&](RangePermissionInfo& info) {
    info.SetUserName(std::move(value));
    return GetBatchUpdateChangeActions();
  });
}

void RangePermissionProperties::SetGroup(std::u16string value) {
  if (Info().Group() == value) return;
  SetPropertyValue([&](RangePermissionInfo& info) {
    info.SetGroup(std::move(value));
    return GetBatchUpdateChangeActions();
  });
}

}  // namespace qw
