#include "formats/rtf/import/mark_destinations.h"

#include "formats/rtf/import/importer.h"

namespace qw::rtf {

std::u16string Trimmed(std::u16string_view text) {
  const auto is_blank = [](char16_t c) { return c <= u' '; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

namespace {

// A hexadecimal pair, blanks around it ignored; -1 when it is not one.
int32_t HexPair(std::u16string_view pair) {
  const std::u16string digits = Trimmed(pair);
  if (digits.empty()) return -1;
  int32_t value = 0;
  for (const char16_t ch : digits) {
    int32_t digit;
    if (ch >= u'0' && ch <= u'9')
      digit = ch - u'0';
    else if (ch >= u'a' && ch <= u'f')
      digit = ch - u'a' + 10;
    else if (ch >= u'A' && ch <= u'F')
      digit = ch - u'A' + 10;
    else
      return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

std::u16string PredefinedGroupName(int32_t id) {
  switch (id) {
    case 0xFFFA:
      return u"Current User";
    case 0xFFFB:
      return u"Editors";
    case 0xFFFC:
      return u"Owners";
    case 0xFFFD:
      return u"Contributors";
    case 0xFFFE:
      return u"Administrators";
    case 0xFFFF:
      return u"Everyone";
    default:
      return {};
  }
}

void BookmarkDestinationBase::AfterPopRtfState() {
  const std::u16string name = Trimmed(Value());
  if (name.empty()) return;
  Importer& importer = GetImporter();
  auto& bookmarks = importer.GetPieceTableInfo().Bookmarks();
  ImportBookmarkInfo* info = bookmarks.GetItem(name);
  if (!info) {
    auto created = std::make_unique<ImportBookmarkInfo>();
    created->SetName(name);
    info = created.get();
    bookmarks.Add(name, std::move(created));
  }
  info->SetStartOrEnd(IsStart(), importer.Position().LogPosition());
}

int32_t RangePermissionDestinationBase::GetIdFromIdentifier(std::u16string_view identifier) {
  if (identifier.size() < 4) return INT32_MIN;
  const int32_t low = HexPair(identifier.substr(0, 2));
  const int32_t high = HexPair(identifier.substr(2, 2));
  if (low < 0 || high < 0) return INT32_MIN;
  return high * 256 + low;
}

void RangePermissionDestinationBase::AfterPopRtfState() {
  const std::u16string identifier = Trimmed(Value());
  if (identifier.size() != 16) return;
  Importer& importer = GetImporter();
  auto& permissions = importer.GetPieceTableInfo().RangePermissions();
  ImportRangePermissionInfo* info = permissions.GetItem(identifier);
  if (!info) {
    auto created = std::make_unique<ImportRangePermissionInfo>();
    const int32_t id = GetIdFromIdentifier(identifier);
    created->PermissionInfo().SetUserName(importer.GetUserNameById(id));
    created->PermissionInfo().SetGroup(PredefinedGroupName(id));
    info = created.get();
    permissions.Add(identifier, std::move(created));
  }
  info->SetStartOrEnd(IsStart(), importer.Position().LogPosition());
}

void UserTableDestination::NestedGroupFinished(DestinationBase& nested) {
  auto* user = dynamic_cast<UserTableDestination*>(&nested);
  if (!user) return;
  GetImporter().DocumentProperties().UserNames().push_back(Trimmed(user->Value()));
}

}  // namespace qw::rtf
