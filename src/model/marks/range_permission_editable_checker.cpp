/*
 * Answers whether the current user may edit a range. An unprotected document allows every range; a
 * protected one needs a single permission that both holds the range and is granted to the user.
 * CanEditRange hands the story's permissions to a linear scan, which tries CheckInsidePermission
 * on them until one passes.
 */
#include "model/marks/range_permission_editable_checker.h"

#include <algorithm>

#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_piece_table.h"

namespace qw {

bool RangeEditableChecker::CanEditRange(int32_t start, int32_t end) const {
  if (!marks_->Document().Protection().IsDocumentProtectionEnabled()) return true;
  return CheckPermissionsForDocument(marks_->RangePermissions(), start, end);
}

bool RangeEditableChecker::CheckPermissionsForDocument(const RangePermissionCollection& permissions,
                                                       int32_t start, int32_t end) const {
  return CheckPermissionsCore(permissions, start, end,
                              [this](const RangePermission& permission, int32_t s, int32_t e) {
                                return CheckInsidePermission(permission, s, e);
                              });
}

// An empty collection gives false, and permissions that cover the range only between them do not
// count.
bool RangeEditableChecker::CheckPermissionsCore(const RangePermissionCollection& permissions,
                                                int32_t start, int32_t end, const Check& check) {
  for (int32_t i = 0; i < permissions.Count(); ++i)
    if (check(*permissions.GetItem(i), start, end)) return true;
  return false;
}

bool RangeEditableChecker::CheckInsidePermission(const RangePermission& permission, int32_t start,
                                                 int32_t end) const {
  // With the story ending at 50, a range 40 to 55 is tested as 40 to 50.
  const int32_t story_end = marks_->PieceTable().DocumentEndLogPosition();
  return permission.Contains(start, std::min(end, story_end)) &&
         marks_->IsPermissionGranted(permission);
}

}  // namespace qw
