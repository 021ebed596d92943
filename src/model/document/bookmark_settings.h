// What the bookmark and permission code reads of the document's options: the current user's
// identity, name resolution, and how brackets are shown. The model holds one of these; the
// options objects of the editing control write into it.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/control_options.h"

namespace qw {

// Who edits: a permission is granted when its user name is this user name or e-mail address,
// or its group is "Everyone" or this group (all without regard to case; empty never matches).
struct AuthenticationIdentity {
  std::u16string user_name;
  std::u16string email;
  std::u16string group;
};

struct BookmarkAndPermissionSettings {
  AuthenticationIdentity current_user;
  // When set, a new bookmark whose name is taken gets "name_1", "name_2" ... instead.
  bool allow_name_resolution = false;
  RichEditBookmarkVisibility bookmark_visibility = RichEditBookmarkVisibility::Auto;
  uint32_t bookmark_color = 0xFF7F7F7F;
  RichEditBookmarkVisibility range_permission_visibility = RichEditBookmarkVisibility::Auto;
  uint32_t range_permission_brackets_color = 0xFF7F7F7F;
  uint32_t range_permission_highlight_brackets_color = 0xFFA4A000;
};

}  // namespace qw
