/*
 * Decides whether a range may be edited: everything passes while document protection is off,
 * otherwise one permission must both contain the range and be granted.
 */
#include "model/document/range_permission_editable_checker.h"

#include <algorithm>

#include "model/document/document_model.h"

namespace qw {

bool RangeEditableChecker::CanEditRange(int32_t start, int32_t end) const {
  if (!piece_table_->DocumentModel()->IsDocumentProtectionEnabled()) return true;
  return CheckPermissionsForDocument(piece_table_->RangePermissions(), start, end);
}

// Permissions are not combined: 0 to 10 and 10 to 20 do not together allow 5 to 15. An empty
// collection refuses.
bool RangeEditableChecker::CheckPermissionsForDocument(const RangePermissionCollection& permissions,
                                                       int32_t start, int32_t end) const {
  for (int32_t i = 0; i < permissions.Count(); ++i)
    if (CheckInsidePermission(*permissions.GetItem(i), start, end)) return true;
  return false;
}

bool RangeEditableChecker::CheckInsidePermission(const RangePermission& permission, int32_t start,
                                                 int32_t end) const {
  // With the story's end at 20, a range from 5 to 21 is tested as 5 to 20.
  const int32_t story_end = piece_table_->DocumentEndLogPosition();
  return permission.Contains(start, std::min(end, story_end)) &&
         piece_table_->IsPermissionGranted(permission);
}

}  // namespace qw
