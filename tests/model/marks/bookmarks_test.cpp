// Bookmarks and range permissions of a story: how their ends follow text typed at them, naming,
// merging per user, and what a protected document lets the user edit. The document is the marks'
// test model; what needs the full document's deletion, sections or selection is in
// tests/model/document/marks_in_document_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "marks_test_model.h"
#include "model/formatting/document_cache.h"
#include "model/marks/bookmark.h"
#include "support/bookmarks_fixture.h"

namespace qw {
namespace {

using testing_support::User;

class BookmarksTest : public testing_support::BookmarksFixture<testing_support::MarksTestModel> {};

TEST_F(BookmarksTest, TextInsertedAtTheStartGoesInsideAndAtTheEndOutside) {
  const Bookmark& bookmark = *story_.Marks().CreateBookmark(10, 5, u"Mark");
  story_.InsertText(10, u"ab");
  EXPECT_EQ(Ends(bookmark), std::make_pair(10, 17));
  story_.InsertText(17, u"cd");
  EXPECT_EQ(Ends(bookmark), std::make_pair(10, 17));
}

TEST_F(BookmarksTest, AnEmptyBookmarkDoesNotGrowWhenTypedAt) {
  const Bookmark& bookmark = *story_.Marks().CreateBookmark(10, 0, u"Mark");
  EXPECT_FALSE(bookmark.CanExpand());
  story_.InsertText(10, u"ab");
  EXPECT_EQ(bookmark.Length(), 0);
}

// Positions and lengths may come from a file: the bookmark lies inside the story whatever they
// are.
TEST_F(BookmarksTest, RangesOutsideTheStoryAreClamped) {
  const struct {
    int32_t position, length, start, end;
  } cases[] = {
      {100, 5, 40, 40}, {38, 100, 38, 40}, {-5, 10, 0, 5}, {30, INT32_MAX, 30, 40}, {5, -3, 5, 5},
  };
  for (const auto& c : cases) {
    const Bookmark& bookmark = *story_.Marks().CreateBookmark(c.position, c.length, u"");
    EXPECT_EQ(Ends(bookmark), std::make_pair(c.start, c.end)) << c.position << " " << c.length;
  }
}

TEST_F(BookmarksTest, UndoingADeletionPutsTheSameObjectBackAtItsIndex) {
  story_.Marks().CreateBookmark(1, 2, u"A");
  Bookmark* middle = story_.Marks().CreateBookmark(5, 2, u"B");
  story_.Marks().CreateBookmark(9, 2, u"C");
  story_.Marks().DeleteBookmark(1);
  ASSERT_EQ(story_.Marks().Bookmarks().Count(), 2);
  EXPECT_EQ(story_.Marks().Bookmarks().FindByName(u"B"), nullptr);
  model_.Undo();
  ASSERT_EQ(story_.Marks().Bookmarks().Count(), 3);
  EXPECT_EQ(story_.Marks().Bookmarks().GetItem(1), middle);
  model_.Redo();
  EXPECT_EQ(story_.Marks().Bookmarks().Count(), 2);
}

// Names are looked up through an index: after each change it answers what a walk over the
// collection answers, the first bookmark of a name in collection order.
TEST_F(BookmarksTest, FindingByNameFollowsEveryChange) {
  const std::function<void()> steps[] = {
      [&] { story_.Marks().CreateBookmark(10, 2, u"A"); },
      [&] { story_.Marks().CreateBookmark(20, 2, u"B"); },
      [&] { story_.Marks().CreateBookmark(5, 2, u"A"); },
      [&] { story_.Marks().CreateBookmark(30, 2, u"A"); },
      [&] { story_.Marks().Bookmarks().GetItem(0)->SetName(u"C"); },
      [&] { story_.Marks().DeleteBookmark(1); },
      [&] { model_.Undo(); },
      [&] { story_.Marks().Bookmarks().GetItem(2)->SetName(u"B"); },
  };
  for (size_t step = 0; step < std::size(steps); ++step) {
    steps[step]();
    const BookmarkCollection& bookmarks = story_.Marks().Bookmarks();
    for (const std::u16string name : {u"A", u"B", u"C", u"D"}) {
      Bookmark* first = nullptr;
      for (int32_t i = 0; i < bookmarks.Count() && !first; ++i)
        if (bookmarks.GetItem(i)->Name() == name) first = bookmarks.GetItem(i);
      EXPECT_EQ(bookmarks.FindByName(name), first) << step << " " << Utf16ToUtf8(name);
    }
  }
}

TEST_F(BookmarksTest, NameResolutionTakesTheFirstFreeSuffixIgnoringCase) {
  story_.Marks().CreateBookmark(0, 1, u"Word");
  story_.Marks().CreateBookmark(1, 1, u"WORD_1");
  EXPECT_EQ(story_.Marks().CreateBookmark(2, 1, u"word")->Name(), u"word");
  model_.BookmarkOptions().SetAllowNameResolution(true);
  EXPECT_EQ(story_.Marks().CreateBookmark(3, 1, u"word")->Name(), u"word_2");
  EXPECT_EQ(story_.Marks().CreateBookmark(4, 1, u"Other")->Name(), u"Other");
}

TEST_F(BookmarksTest, HiddenBookmarksAreLeftOutUnlessAskedFor) {
  story_.Marks().CreateBookmark(0, 1, u"Shown");
  story_.Marks().CreateBookmark(1, 1, u"_Toc1");
  story_.Marks().CreateBookmark(2, 1, u"");
  EXPECT_EQ(story_.Marks().GetBookmarks(false).size(), 1u);
  EXPECT_EQ(story_.Marks().GetBookmarks(true).size(), 3u);
}

TEST(BookmarkNames, ValidNames) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"Chapter_1", true}, {u"  Trimmed  ", true}, {u"", true},      {u"   ", true},
      {u"Čeština", true},   {u"1Chapter", false},   {u"_Toc", false}, {u"Two words", false},
      {u"a-b", false},      {u"a1_2", true},
  };
  for (const auto& [name, valid] : cases)
    EXPECT_EQ(Bookmark::IsNameValid(name), valid) << std::string(name.begin(), name.end());
}

TEST_F(BookmarksTest, EntireBookmarksTakeAnEmptyOneAtTheStartNotAtTheEnd) {
  story_.Marks().CreateBookmark(10, 0, u"AtStart");
  story_.Marks().CreateBookmark(12, 3, u"Inside");
  story_.Marks().CreateBookmark(20, 0, u"AtEnd");
  story_.Marks().CreateBookmark(18, 5, u"Across");
  std::vector<std::u16string> names;
  for (BookmarkBase* b : story_.Marks().GetEntireBookmarks(10, 10))
    names.push_back(static_cast<Bookmark*>(b)->Name());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"AtStart", u"Inside"}));
}

TEST_F(BookmarksTest, PermissionsOfOneUserUniteAndSplit) {
  story_.Marks().ApplyDocumentPermission(10, 20, User(u"alice"));
  story_.Marks().ApplyDocumentPermission(15, 30, User(u"alice"));
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 30}}));
  story_.Marks().ApplyDocumentPermission(12, 14, User(u"alice"));
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 30}}));
  story_.Marks().RemoveDocumentPermission(12, 14, User(u"alice"));
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 12}, {14, 30}}));
  EXPECT_EQ(story_.Marks().RangePermissions().GetItem(0)->UserName(), u"alice");
  EXPECT_EQ(story_.Marks().RangePermissions().GetItem(1)->UserName(), u"alice");
  model_.Undo();
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 30}}));
}

TEST_F(BookmarksTest, TouchingPermissionsMergeButOtherUsersStayApart) {
  story_.Marks().ApplyDocumentPermission(10, 20, User(u"alice"));
  story_.Marks().ApplyDocumentPermission(20, 25, User(u"alice"));
  story_.Marks().ApplyDocumentPermission(25, 30, User(u"bob"));
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 25}, {25, 30}}));
}

TEST_F(BookmarksTest, DeletingOneOfTwoEqualPermissionsDeletesOnlyTheFirst) {
  const int32_t info = model_.Cache().RangePermissionInfoCache().GetItemIndex(User(u"alice"));
  story_.Marks().RangePermissions().Add(story_.Marks().CreateRangePermission(5, 9, info));
  story_.Marks().RangePermissions().Add(story_.Marks().CreateRangePermission(5, 9, info));
  story_.Marks().DeleteRangePermission(*story_.Marks().RangePermissions().GetItem(1));
  EXPECT_EQ(story_.Marks().RangePermissions().Count(), 1);
  model_.Undo();
  EXPECT_EQ(story_.Marks().RangePermissions().Count(), 2);
}

TEST_F(BookmarksTest, AUserNameInAnotherCaseIsANewRecord) {
  story_.Marks().ApplyDocumentPermission(10, 20, User(u"alice"));
  RangePermission& permission = *story_.Marks().RangePermissions().GetItem(0);
  const int32_t before = permission.Properties().Index();
  permission.SetUserName(u"Alice");
  EXPECT_NE(permission.Properties().Index(), before);
}

// Who may edit a range inside a permission of a protected document.
TEST_F(BookmarksTest, GrantedByUserEmailOrGroupInAnyCase) {
  story_.Marks().ApplyDocumentPermission(10, 20, User(u"Alice"));
  story_.Marks().ApplyDocumentPermission(30, 35, User(u"", u"Everyone"));
  Protect();
  AuthenticationOptions& user = model_.AuthenticationOptions();
  EXPECT_FALSE(story_.CanEditRange(12, 15));
  EXPECT_TRUE(story_.CanEditRange(31, 34)) << "Everyone grants any user";
  user.SetUserName(u"ALICE");
  EXPECT_TRUE(story_.CanEditRange(12, 15));
  EXPECT_FALSE(story_.CanEditRange(12, 25)) << "not held by one permission";
  user.SetUserName(u"");
  user.SetEMail(u"alice");
  EXPECT_TRUE(story_.CanEditRange(12, 15));
  user.SetEMail(u"");
  user.SetGroup(u"alice");
  EXPECT_FALSE(story_.CanEditRange(12, 15));
}

TEST_F(BookmarksTest, ARangePastTheStoryEndIsCheckedUpToTheEnd) {
  story_.Marks().ApplyDocumentPermission(30, 40, User(u"", u"Everyone"));
  Protect();
  EXPECT_TRUE(story_.CanEditRange(35, 1000));
  EXPECT_TRUE(story_.Marks().CanEditRangeLength(35, INT32_MAX));
}

TEST_F(BookmarksTest, TextTypedInAnEmptyEditablePermissionGoesInside) {
  story_.Marks().ApplyDocumentPermission(10, 10, User(u"", u"Everyone"));
  story_.InsertText(10, u"ab");
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 12}}));
  story_.InsertText(12, u"c");
  EXPECT_EQ(Permissions(), (std::vector<std::pair<int32_t, int32_t>>{{10, 13}}));
}

}  // namespace
}  // namespace qw
