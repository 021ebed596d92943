// Decides whether a range of a story may be edited under the document's protection.
#pragma once

#include <cstdint>
#include <functional>

namespace qw {

class PieceTableMarks;
class RangePermission;
class RangePermissionCollection;

class RangeEditableChecker {
 public:
  explicit RangeEditableChecker(PieceTableMarks& marks) : marks_(&marks) {}
  // Unprotected, always; protected, when a permission granted to the current user holds the
  // range (cut at the story's end).
  bool CanEditRange(int32_t start, int32_t end) const;
  [[nodiscard]] bool CheckPermissionsForDocument(const RangePermissionCollection& permissions,
                                                 int32_t start, int32_t end) const;
  using Check = std::function<bool(const RangePermission&, int32_t, int32_t)>;
  // Whether any permission, in collection order, passes `check` for the range.
  [[nodiscard]] static bool CheckPermissionsCore(const RangePermissionCollection& permissions,
                                                 int32_t start, int32_t end, const Check& check);
  [[nodiscard]] bool CheckInsidePermission(const RangePermission& permission, int32_t start,
                                           int32_t end) const;

 private:
  PieceTableMarks* marks_;  // not owned; the story's marks own the checker
};

}  // namespace qw
