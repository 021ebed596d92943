// Bookmarks and range permissions of a story in the full document: how their ends follow text
// deleted, replaced and typed at them with undo, what a protected document's sections and
// selection allow, and content set in bulk. What the marks do on their own is tested with the
// marks (tests/model/marks/bookmarks_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/spell_check_state.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/range_permission_editable_checker.h"
#include "model_dump.h"
#include "support/bookmarks_fixture.h"

namespace qw {
namespace {

using testing_support::User;

class BookmarksTest : public testing_support::BookmarksFixture<DocumentModel> {};

TEST_F(BookmarksTest, UndoingTheDeletionOfTheLastCharacterPutsItBackInside) {
  const Bookmark& bookmark = *story_.Marks().CreateBookmark(10, 5, u"Mark");
  story_.DeleteContent(14, 1);
  EXPECT_EQ(Ends(bookmark), std::make_pair(10, 14));
  model_.Undo();
  EXPECT_EQ(Ends(bookmark), std::make_pair(10, 15));
  model_.Redo();
  EXPECT_EQ(Ends(bookmark), std::make_pair(10, 14));
}

// Only the ends at an edit are moved at once; the others take their shift when read. After
// every kind of edit, each end must sit where the text moved it and agree with the story, and
// undoing everything must give the first ends back.
TEST_F(BookmarksTest, EndsAwayFromAnEditFollowItWhenReadLater) {
  for (int32_t i = 0; i < 20; ++i) story_.Marks().CreateBookmark(2 * i, 1, u"");
  model_.History().Clear();
  auto all_ends = [&] {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (int32_t i = 0; i < story_.Marks().Bookmarks().Count(); ++i)
      result.push_back(Ends(*story_.Marks().Bookmarks().GetItem(i)));
    return result;
  };
  const auto first = all_ends();
  struct Edit {
    const char* what;
    std::function<void()> edit;
    int32_t at;     // ends after this log position move
    int32_t shift;  // by this much
  };
  const Edit edits[] = {
      {"typing on",
       [&] {
         for (int32_t p = 7; p < 10; ++p) story_.InsertText(p, u"x");
       },
       7, 3},
      {"typing elsewhere", [&] { story_.InsertText(31, u"yy"); }, 31, 2},
      {"a new paragraph", [&] { story_.InsertParagraph(23); }, 23, 1},
      {"deleting", [&] { story_.DeleteContent(12, 1); }, 12, -1},
      {"typing before all", [&] { story_.InsertText(1, u"z"); }, 1, 1},
  };
  auto expected = first;
  int32_t steps = 0;
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    e.edit();
    ++steps;
    for (auto& [start, end] : expected) {
      // Deleted text takes the ends inside it to where it began.
      for (int32_t* pos : {&start, &end}) {
        if (e.shift < 0 && *pos > e.at) *pos = std::max(e.at, *pos + e.shift);
        if (e.shift > 0 && *pos > e.at) *pos += e.shift;
      }
    }
    EXPECT_EQ(all_ends(), expected);
    EXPECT_EQ(testing_dump::IntervalFaults(story_.Marks().Bookmarks()), u"");
  }
  while (model_.History().CanUndo()) model_.Undo();
  EXPECT_EQ(all_ends(), first);
  EXPECT_EQ(testing_dump::IntervalFaults(story_.Marks().Bookmarks()), u"");
}

// Each change reaches only the user's permissions it meets; undo puts back exactly what was
// there and redo makes the change again.
TEST_F(BookmarksTest, AChangeReachesOnlyThePermissionsItMeets) {
  using Ends = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    bool apply;
    int32_t start;
    int32_t end;
    Ends expected;
  };
  // alice holds 0-2, 10-20 and 30-35, bob 21-29.
  const Case cases[] = {
      {"held already: nothing changes", true, 12, 18, {{0, 2}, {10, 20}, {21, 29}, {30, 35}}},
      {"bridging two, over bob's", true, 20, 30, {{0, 2}, {10, 35}, {21, 29}}},
      {"touching one", true, 5, 10, {{0, 2}, {5, 20}, {21, 29}, {30, 35}}},
      {"apart from all", true, 37, 39, {{0, 2}, {10, 20}, {21, 29}, {30, 35}, {37, 39}}},
      {"cut from the middle", false, 12, 14, {{0, 2}, {10, 12}, {14, 20}, {21, 29}, {30, 35}}},
      {"cut over two", false, 15, 32, {{0, 2}, {10, 15}, {21, 29}, {32, 35}}},
      {"cut where nothing is", false, 3, 9, {{0, 2}, {10, 20}, {21, 29}, {30, 35}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = DocumentModel::Create();
    PieceTable& story = *owned->MainPieceTable();
    story.InsertText(0, u"0123456789012345678901234567890123456789");
    for (auto [start, end] : {std::pair{0, 2}, {10, 20}, {30, 35}})
      story.Marks().ApplyDocumentPermission(start, end, User(u"alice"));
    story.Marks().ApplyDocumentPermission(21, 29, User(u"bob"));
    // Every permission in collection order, with its user.
    auto all = [&] {
      std::vector<std::string> result;
      for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i) {
        const RangePermission& p = *story.Marks().RangePermissions().GetItem(i);
        result.push_back(Utf16ToUtf8(p.UserName()) + " " + std::to_string(p.Start()) + "-" +
                         std::to_string(p.End()));
      }
      return result;
    };
    const std::vector<std::string> before = all();
    if (c.apply) {
      story.Marks().ApplyDocumentPermission(c.start, c.end, User(u"alice"));
    } else {
      story.Marks().RemoveDocumentPermission(c.start, c.end, User(u"alice"));
    }
    Ends ends;
    for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i)
      ends.emplace_back(story.Marks().RangePermissions().GetItem(i)->Start(),
                        story.Marks().RangePermissions().GetItem(i)->End());
    EXPECT_EQ(ends, c.expected);
    const std::vector<std::string> after = all();
    owned->Undo();
    EXPECT_EQ(all(), before);
    owned->Redo();
    EXPECT_EQ(all(), after);
    EXPECT_EQ(testing_dump::IntervalFaults(story.Marks().RangePermissions()), u"");
  }
}

// The layout is told to redraw where the permissions changed, not where the user's first
// permission happens to lie.
TEST_F(BookmarksTest, APermissionChangeIsReportedWhereItHappened) {
  for (int32_t offset : {10, 20, 30}) story_.SplitTextRun(0, offset / 10 - 1, 10);
  story_.Marks().ApplyDocumentPermission(5, 8, User(u"alice"));
  int32_t changed_from = -1;
  int32_t changed_to = -1;
  model_.Events().EndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs& e) {
        auto* changes = static_cast<DocumentModelDeferredChanges*>(e.DeferredChanges());
        changed_from = changes->ChangeStart().LogPosition();
        changed_to = changes->ChangeEnd().LogPosition();
      });
  story_.Marks().ApplyDocumentPermission(32, 35, User(u"alice"));
  EXPECT_LE(changed_from, 32);
  EXPECT_GE(changed_to, 35);
  changed_from = changed_to = -1;
  model_.Undo();
  EXPECT_LE(changed_from, 32);
  EXPECT_GE(changed_to, 35);
}

TEST_F(BookmarksTest, UnprotectedEverythingIsEditableProtectedNothingWithoutPermissions) {
  EXPECT_TRUE(story_.CanEditRange(0, 40));
  EXPECT_TRUE(story_.Marks().CanEditSelection());
  Protect();
  EXPECT_FALSE(story_.CanEditRange(0, 1));
  EXPECT_FALSE(story_.Marks().CanEditSelection());
  EXPECT_FALSE(model_.CanEditSection(*model_.Sections().GetItem(0)));
}

TEST_F(BookmarksTest, TheSelectionInAnotherStoryCannotEditThisOne) {
  Section& section = *model_.Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  model_.SetActivePieceTable(&header);
  EXPECT_FALSE(story_.Marks().CanEditSelection());
  EXPECT_TRUE(header.Marks().CanEditSelection());
}

// Undoing a deletion that ended exactly at an empty permission puts the text back before it,
// also when the deletion took a paragraph mark and joined two paragraphs.
TEST_F(BookmarksTest, UndoingADeletionUpToAnEmptyPermissionLeavesItEmpty) {
  struct Case {
    const char* what;
    int32_t start;
    int32_t length;
  };
  const Case cases[] = {
      {"within the paragraph", 11, 2},
      {"across a paragraph mark", 8, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = DocumentModel::Create();
    PieceTable& story = *owned->MainPieceTable();
    // "0123456789¶0123456789...": the empty permission sits after "01" of the second paragraph.
    story.InsertText(0, u"0123456789012345678901234567890123456789");
    story.InsertParagraph(10);
    story.Marks().ApplyDocumentPermission(13, 13, User(u"anna"));
    owned->History().Clear();
    story.DeleteBackContent(c.start, c.length, false);
    owned->Undo();
    ASSERT_EQ(story.Marks().RangePermissions().Count(), 1);
    EXPECT_EQ(Ends(*story.Marks().RangePermissions().GetItem(0)), std::make_pair(13, 13));
    EXPECT_EQ(testing_dump::IntervalFaults(story.Marks().RangePermissions()), u"");
  }
}

// A permission that started inside the deleted text collapses onto an empty one at the
// deletion's end; the undo must still put the restored text before the empty one, which its own
// record of the removal says, whatever the junction rule would give the two.
TEST(PermissionUndo, TextRestoredBeforeAnEmptyPermissionStaysOutOfIt) {
  auto owned = DocumentModel::Create();
  PieceTable& story = *owned->MainPieceTable();
  story.InsertText(0, u"abcdefgh");
  story.InsertParagraph(3);
  story.InsertParagraph(7);
  story.InsertParagraph(9);
  story.InsertSectionParagraph(11);
  // "abc¶def¶g¶h§¶": anna's permission is empty after "h", everyone's holds "h§".
  story.Marks().ApplyDocumentPermission(11, 11, User(u"anna"));
  story.Marks().ApplyDocumentPermission(10, 12, User(u"", u"Everyone"));
  owned->History().Clear();
  story.DeleteBackContent(8, 3, false);
  owned->Undo();
  std::vector<std::pair<int32_t, int32_t>> ends;
  for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i) {
    const RangePermission& permission = *story.Marks().RangePermissions().GetItem(i);
    ends.emplace_back(permission.Start(), permission.End());
  }
  std::ranges::sort(ends);
  EXPECT_EQ(ends, (std::vector<std::pair<int32_t, int32_t>>{{10, 12}, {11, 11}}));
  EXPECT_EQ(testing_dump::IntervalFaults(story.Marks().RangePermissions()), u"");
}

// Undoing a change to one user's permissions puts them back where they stood in the story's
// collection, also among equal permissions of other users; so does undoing a deletion.
TEST(PermissionUndo, UndoKeepsThePlaceAmongEqualPermissions) {
  auto owned = DocumentModel::Create();
  PieceTable& story = *owned->MainPieceTable();
  story.InsertText(0, u"abcdefghij");
  const auto users = [&] {
    std::u16string names;
    for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i) {
      const RangePermission& permission = *story.Marks().RangePermissions().GetItem(i);
      names += permission.UserName() + permission.Group() + u" ";
    }
    return names;
  };
  story.Marks().ApplyDocumentPermission(6, 8, User(u"anna"));
  story.Marks().ApplyDocumentPermission(6, 8, User(u"", u"Everyone"));
  ASSERT_EQ(users(), u"anna Everyone ");
  story.Marks().RemoveDocumentPermission(8, 8, User(u"anna"));
  owned->Undo();
  EXPECT_EQ(users(), u"anna Everyone ");
  story.Marks().ApplyDocumentPermission(1, 2, User(u"anna"));
  owned->Undo();
  EXPECT_EQ(users(), u"anna Everyone ");
  story.Marks().DeleteRangePermission(*story.Marks().RangePermissions().GetItem(0));
  ASSERT_EQ(users(), u"Everyone ");
  owned->Undo();
  EXPECT_EQ(users(), u"anna Everyone ");
}

// An empty permission after a separator keeps its ends through a replacement at it and a
// deletion across it, each undone: the deletion's undo gives back the very permission whose ends
// the replacement recorded, so the replacement's undo can put them back.
TEST(PermissionUndo, UndoingAReplacementAfterAnUndoneDeletionKeepsAnEmptyPermissionEmpty) {
  auto owned = DocumentModel::Create();
  PieceTable& story = *owned->MainPieceTable();
  story.InsertText(0, u"0123456789");
  story.InsertSeparator(7);
  owned->History().Clear();
  story.Marks().ApplyDocumentPermission(7, 7, User(u"", u"Everyone"));
  story.ReplaceText(7, 1, u"1");
  story.DeleteContent(6, 4);
  const auto ends = [&] {
    const RangePermission& permission = *story.Marks().RangePermissions().GetItem(0);
    return std::make_pair(permission.Start(), permission.End());
  };
  owned->Undo();
  ASSERT_EQ(story.Marks().RangePermissions().Count(), 1);
  EXPECT_EQ(ends(), std::make_pair(7, 7));
  owned->Undo();
  ASSERT_EQ(story.Marks().RangePermissions().Count(), 1);
  EXPECT_EQ(ends(), std::make_pair(7, 7));
  EXPECT_EQ(testing_dump::IntervalFaults(story.Marks().RangePermissions()), u"");
}

// Undoing a "forbid" that cut one user's permission gives the collection back in its order,
// also where permissions of other users start at the same place.
TEST(PermissionUndo, UndoingAForbidKeepsTheOrderOfPermissionsThatShareAStart) {
  auto owned = DocumentModel::Create();
  PieceTable& story = *owned->MainPieceTable();
  story.InsertText(0, u"0123456789abcdefghij");
  story.Marks().ApplyDocumentPermission(0, 15, User(u"user1"));
  story.Marks().ApplyDocumentPermission(3, 3, User(u"", u"Everyone"));
  story.Marks().ApplyDocumentPermission(5, 15, User(u"", u"Everyone"));
  story.DeleteContent(0, 3);
  owned->History().Clear();
  const auto listed = [&] {
    std::u16string out;
    for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i) {
      const RangePermission& permission = *story.Marks().RangePermissions().GetItem(i);
      out += permission.UserName() + permission.Group() + u"[" +
             testing_dump::Number(permission.Start()) + u"," +
             testing_dump::Number(permission.End()) + u"] ";
    }
    return out;
  };
  const std::u16string before = listed();
  story.Marks().RemoveDocumentPermission(9, 11, User(u"user1"));
  owned->Undo();
  EXPECT_EQ(listed(), before);
  owned->Redo();
  owned->Undo();
  EXPECT_EQ(listed(), before);
}

// A deletion that brings an empty permission to the start of a longer one, and text typed there,
// which goes into the empty one and moves the longer one's start past it: the collection stays
// sorted by start and then end, and each undo gives back the order from before its step.
TEST(PermissionUndo, PermissionsThatComeToShareAStartStaySortedThroughTypingAndUndo) {
  auto owned = DocumentModel::Create();
  PieceTable& story = *owned->MainPieceTable();
  story.InsertText(0, u"0123456789abcdefghij");
  story.Marks().ApplyDocumentPermission(4, 17, User(u"anna"));
  story.Marks().ApplyDocumentPermission(12, 12, User(u"", u"Everyone"));
  owned->History().Clear();
  const auto listed = [&] {
    std::u16string out;
    for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i) {
      const RangePermission& permission = *story.Marks().RangePermissions().GetItem(i);
      out += permission.UserName() + permission.Group() + u"[" +
             testing_dump::Number(permission.Start()) + u"," +
             testing_dump::Number(permission.End()) + u"] ";
    }
    return out;
  };
  const std::u16string at_first = listed();
  ASSERT_EQ(at_first, u"anna[4,17] Everyone[12,12] ");
  story.DeleteContent(4, 8);
  const std::u16string deleted = listed();
  EXPECT_EQ(deleted, u"Everyone[4,4] anna[4,9] ");
  story.InsertText(4, u"xy");
  EXPECT_EQ(listed(), u"Everyone[4,6] anna[6,11] ");
  owned->Undo();
  EXPECT_EQ(listed(), deleted);
  owned->Undo();
  EXPECT_EQ(listed(), at_first);
  owned->Redo();
  owned->Redo();
  EXPECT_EQ(listed(), u"Everyone[4,6] anna[6,11] ");
}

// Text typed where permissions meet goes to the one the user may edit.
TEST_F(BookmarksTest, TypingAtPermissionJunctions) {
  struct Case {
    const char* what;
    bool protect;
    std::vector<std::pair<int32_t, int32_t>> expected;
  };
  const Case cases[] = {
      {"unprotected: the first permission grows", false, {{10, 22}, {22, 32}}},
      {"protected, bob may not edit alice's: the second takes the text",
       true,
       {{10, 20}, {20, 32}}},
  };
  for (const Case& c : cases) {
    auto owned = DocumentModel::Create();
    PieceTable& story = *owned->MainPieceTable();
    story.InsertText(0, u"0123456789012345678901234567890123456789");
    story.Marks().ApplyDocumentPermission(10, 20, User(u"alice"));
    story.Marks().ApplyDocumentPermission(20, 30, User(u"bob"));
    owned->AuthenticationOptions().SetUserName(u"bob");
    if (c.protect) owned->Protection().EnforceDocumentProtection(u"");
    story.InsertText(20, u"ab");
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int32_t i = 0; i < story.Marks().RangePermissions().Count(); ++i)
      got.push_back(Ends(*story.Marks().RangePermissions().GetItem(i)));
    std::ranges::sort(got);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(RangePermissionColorer, TheNinthKeyGetsTheFirstColourAgain) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  RangePermissionColorer colorer;
  std::vector<uint32_t> colors;
  for (int i = 0; i < 9; ++i) {
    RangePermission permission(&story, 0, 0);
    permission.SetUserName(u"user" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    colors.push_back(colorer.GetColor(permission));
    EXPECT_EQ(colorer.GetColor(permission), colors.back()) << "a known key keeps its colour";
  }
  EXPECT_EQ(colors[8], colors[0]);
  EXPECT_NE(colors[1], colors[0]);
}

// Loading moves no interval; once the content is all there the intervals find their runs from
// their log positions and the whole story is to be spell-checked.
TEST(ContentSetInBulk, PlacesIntervalsAndLeavesTheWholeStoryUncheckedAtItsEnd) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.SetSpellCheckerManager(std::make_unique<RichEditSpellCheckerManager>(story));
  BeginSetContent(*model);
  story.InsertText(0, u"one");
  story.InsertParagraph(3);
  story.InsertText(4, u"two");
  Bookmark* bookmark = story.Marks().CreateBookmarkCore(4, 3, u"two", false);
  ASSERT_TRUE(story.Marks().ApplyDocumentPermissionCore(
      5, 7, model->Cache().RangePermissionInfoCache().GetItemIndex(User(u"alice"))));
  EndSetContent(*model, DocumentModelChangeType::LoadNewDocument);
  EXPECT_EQ(testing_dump::PositionFault(bookmark->Interval().Start()), u"");
  EXPECT_EQ(testing_dump::PositionFault(bookmark->Interval().End()), u"");
  EXPECT_EQ(testing_dump::IntervalFaults(story.Marks().RangePermissions()), u"");
  EXPECT_FALSE(story.Marks().ShouldForceUpdateIntervals());
  const UncheckedIntervalCollection& unchecked = story.SpellCheckerManager().UncheckedIntervals();
  ASSERT_EQ(unchecked.Count(), 1);
  EXPECT_EQ(unchecked.GetItem(0)->Start(), 0);
  EXPECT_EQ(unchecked.GetItem(0)->End(), 7);
}

}  // namespace
}  // namespace qw
