// Bookmarks ("\bkmkstart", "\bkmkend"), editable ranges of a protected document ("\protstart",
// "\protend") and the user names those ranges refer to ("\protusertbl"). The marks are recorded
// for the story being read and made when the story is finished.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formats/rtf/import/destination_base.h"

namespace qw::rtf {

// The text without the control characters and spaces around it (names, values of a group).
std::u16string Trimmed(std::u16string_view text);

class BookmarkDestinationBase : public StringValueDestination {
 public:
  using StringValueDestination::StringValueDestination;
  void AfterPopRtfState() override;

 protected:
  virtual bool IsStart() const = 0;
};

class BookmarkStartDestination
    : public ClonedStringValueDestination<BookmarkStartDestination, BookmarkDestinationBase> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;

 protected:
  bool IsStart() const override { return true; }
};

class BookmarkEndDestination
    : public ClonedStringValueDestination<BookmarkEndDestination, BookmarkDestinationBase> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;

 protected:
  bool IsStart() const override { return false; }
};

class RangePermissionDestinationBase : public StringValueDestination {
 public:
  using StringValueDestination::StringValueDestination;
  void AfterPopRtfState() override;
  // The user or group number a 16-character identifier names: its first two hexadecimal pairs
  // are the low and the high byte; INT32_MIN when they are not hexadecimal.
  static int32_t GetIdFromIdentifier(std::u16string_view identifier);

 protected:
  virtual bool IsStart() const = 0;
};

class RangePermissionStartDestination
    : public ClonedStringValueDestination<RangePermissionStartDestination,
                                          RangePermissionDestinationBase> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;

 protected:
  bool IsStart() const override { return true; }
};

class RangePermissionEndDestination
    : public ClonedStringValueDestination<RangePermissionEndDestination,
                                          RangePermissionDestinationBase> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;

 protected:
  bool IsStart() const override { return false; }
};

class UserTableDestination : public ClonedStringValueDestination<UserTableDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
  void NestedGroupFinished(DestinationBase& nested) override;
};

// The group name of a predefined group number; empty for any other number.
std::u16string PredefinedGroupName(int32_t id);

}  // namespace qw::rtf
