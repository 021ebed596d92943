// Range permissions through the document object's detached list: what applying, dropping and
// cancelling the list does to the story's permissions, each apply one undo step.
#include "api/range_permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_test_support.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"

namespace qw {
namespace {

using testing::ApiDocument;

// A permission copied out by value, so that a whole list can be compared with an expected one; the
// stream operator spells out a mismatch and narrows names character by character, which suits the
// ASCII names used here.
struct Permission {
  int32_t start, end;
  std::u16string user, group;
  friend bool operator==(const Permission&, const Permission&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Permission& p) {
    return out << p.start << "-" << p.end << " " << std::string(p.user.begin(), p.user.end()) << "/"
               << std::string(p.group.begin(), p.group.end());
  }
};

// Reads the model's own collection, not a detached list, so it shows only what has reached the
// story.
std::vector<Permission> Permissions(ApiDocument& doc) {
  std::vector<Permission> out;
  const RangePermissionCollection& all = doc.Story().Marks().RangePermissions();
  for (int32_t i = 0; i < all.Count(); ++i) {
    const RangePermission& p = *all.GetItem(i);
    out.push_back({p.Start(), p.End(), p.UserName(), p.Group()});
  }
  return out;
}

TEST(DocumentApiRangePermissions, TheListReachesTheStoryOnlyWhenApplied) {
  ApiDocument doc(u"0123456789");
  IRichEditDocument& api = doc.Api();
  auto list = api.BeginUpdateRangePermissions();
  EXPECT_EQ(list->Count(), 0);
  // The arguments are start and length: 2 and 3 cover 2 to 5.
  const DocumentRangePtr range = api.CreateRange(2, 3);
  const RangePermissionPtr first = list->CreateRangePermission(range);
  const RangePermissionPtr second = list->CreateRangePermission(range);
  // Each call makes a new object, even for the same range, and neither is listed before Add.
  EXPECT_NE(first, second);
  EXPECT_EQ(list->Count(), 0);
  first->SetUserName(u"ann");
  list->Add(first);
  list->Add(second);  // neither user nor group: dropped
  // Asked for up to 47, the permission arrives as 7 to 10, where the ten characters end.
  const RangePermissionPtr group = list->CreateRangePermission(api.CreateRange(7, 40));
  group->SetGroup(u"Everyone");
  list->Add(group);
  // Cancelling does not empty the list: the same one is applied right after and still brings its
  // two usable entries.
  api.CancelUpdateRangePermissions(list);
  EXPECT_TRUE(Permissions(doc).empty());
  api.EndUpdateRangePermissions(list);
  EXPECT_EQ(Permissions(doc),
            (std::vector<Permission>{{2, 5, u"ann", u""}, {7, 10, u"", u"Everyone"}}));

  // The list read back holds what the story has; applying it again changes nothing.
  auto again = api.BeginUpdateRangePermissions();
  ASSERT_EQ(again->Count(), 2);
  EXPECT_EQ(again->GetItem(0)->UserName(), u"ann");
  EXPECT_EQ(again->GetItem(1)->Range()->Length(), 3);
  api.EndUpdateRangePermissions(again);
  EXPECT_EQ(Permissions(doc).size(), 2U);

  // A null list takes every permission out, and one undo brings both back.
  api.EndUpdateRangePermissions(nullptr);
  EXPECT_TRUE(Permissions(doc).empty());
  doc.Model().History().Undo();
  EXPECT_EQ(Permissions(doc).size(), 2U);
}

TEST(DocumentApiRangePermissions, AListWithAnotherStorysRangeChangesNothing) {
  ApiDocument doc(u"0123456789");
  ApiDocument other(u"abc");
  IRichEditDocument& api = doc.Api();
  auto list = api.BeginUpdateRangePermissions();
  auto mine = list->CreateRangePermission(api.CreateRange(0, 2));
  mine->SetUserName(u"ann");
  list->Add(mine);
  api.EndUpdateRangePermissions(list);
  // The list takes the foreign range without complaint; the refusal comes when it is applied, and
  // ann's permission, applied before, must survive it.
  auto foreign = list->CreateRangePermission(other.Api().CreateRange(0, 2));
  foreign->SetUserName(u"bob");
  list->Add(foreign);
  EXPECT_THROW(api.EndUpdateRangePermissions(list), InvalidOperation);
  EXPECT_EQ(Permissions(doc), (std::vector<Permission>{{0, 2, u"ann", u""}}));
  // Index 5 lies past the entries added.
  EXPECT_THROW(list->GetItem(5), ListIndexError);
}

}  // namespace
}  // namespace qw
