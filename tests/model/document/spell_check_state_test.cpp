// The spelling state of a story: unchecked text, misspelled words and ignored words follow edits,
// and the word being typed waits until the caret leaves it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/spell_check_state.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

template <typename C>
Ranges RangesOf(const C& collection) {
  Ranges result;
  for (int32_t i = 0; i < collection.Count(); ++i)
    result.emplace_back(collection.GetItem(i)->Start(), collection.GetItem(i)->End());
  return result;
}

class SpellCheckStateTest : public ::testing::Test {
 protected:
  // "one two three four¶", 18 characters and the mark.
  SpellCheckStateTest() {
    story_.InsertText(0, u"one two three four");
    model_.History().Clear();
    story_.SetSpellCheckerManager(std::make_unique<RichEditSpellCheckerManager>(story_));
  }
  RichEditSpellCheckerManager& Manager() { return story_.SpellCheckerManager(); }
  DocumentModelPosition At(int32_t log_position) {
    return DocumentModelPosition::FromLogPosition(&story_, log_position);
  }
  void Caret(int32_t log_position) {
    Selection& selection = static_cast<Selection&>(model_.Selection());
    // One update: the selection changes once, from one caret to the other.
    model_.BeginUpdate();
    selection.SetStart(log_position);
    selection.SetEnd(log_position);
    model_.EndUpdate();
  }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  DocumentModel& model_ = *owned_model_;
  PieceTable& story_ = *model_.MainPieceTable();
};

TEST_F(SpellCheckStateTest, PoppingTheMiddleOfTheInitialIntervalLeavesTwo) {
  Manager().Initialize();
  EXPECT_EQ(RangesOf(Manager().UncheckedIntervals()), (Ranges{{0, 18}}));
  auto popped = Manager().PopUncheckedIntervals(At(4), At(7));
  ASSERT_EQ(popped.size(), 1u);
  EXPECT_EQ(std::make_pair(popped[0]->Start(), popped[0]->End()), std::make_pair(4, 7));
  EXPECT_EQ(RangesOf(Manager().UncheckedIntervals()), (Ranges{{0, 4}, {7, 18}}));
}

TEST_F(SpellCheckStateTest, TouchingUncheckedRangesMerge) {
  Manager().MarkRangeUnchecked(At(0), At(3));
  Manager().MarkRangeUnchecked(At(4), At(7));
  Manager().MarkRangeUnchecked(At(3), At(4));
  EXPECT_EQ(RangesOf(Manager().UncheckedIntervals()), (Ranges{{0, 7}}));
}

// A deletion that leaves nothing to check at a place inside text still queued (the space between
// two words) used to raise an internal error: the empty range found the queued text split there.
TEST_F(SpellCheckStateTest, AnEmptyRangeInsideQueuedTextQueuesNothing) {
  Manager().Initialize();
  story_.DeleteContent(3, 4);  // " two"
  EXPECT_EQ(story_.GetPlainText(0, 14), u"one three four");
  // Everything is still queued for checking.
  const Ranges queued = RangesOf(Manager().UncheckedIntervals());
  ASSERT_FALSE(queued.empty());
  EXPECT_EQ(queued.front().first, 0);
  EXPECT_EQ(queued.back().second, 14);
}

TEST_F(SpellCheckStateTest, AddIfNotExistsKeepsOneOfEqualIntervals) {
  Manager().CreateMisspelledInterval(At(4), At(7), SpellingError::Misspelling);
  Manager().CreateMisspelledInterval(At(4), At(7), SpellingError::Misspelling);
  EXPECT_EQ(RangesOf(Manager().MisspelledIntervals()), (Ranges{{4, 7}}));
  EXPECT_THROW(Manager().CreateMisspelledInterval(At(5), At(9), SpellingError::Misspelling),
               Exception);
  EXPECT_EQ(Manager().MisspelledIntervals().FindInterval(7)->Start(), 4) << "found at its end";
}

TEST_F(SpellCheckStateTest, ARepeatedWordStartingTheRangeStays) {
  Manager().CreateMisspelledInterval(At(4), At(7), SpellingError::Repeating);
  Manager().CreateMisspelledInterval(At(8), At(13), SpellingError::Misspelling);
  Manager().RemoveMisspelledIntervals(4, 18);
  EXPECT_EQ(RangesOf(Manager().MisspelledIntervals()), (Ranges{{4, 7}}));
  Manager().RemoveMisspelledIntervals(0, 18);
  EXPECT_TRUE(RangesOf(Manager().MisspelledIntervals()).empty());
}

TEST_F(SpellCheckStateTest, IgnoreEverywhereMatchesAnyCase) {
  Manager().IgnoredList().Add(std::u16string_view(u"Straße"));
  EXPECT_TRUE(Manager().IgnoredList().Contains(u"STRASSE"));
  EXPECT_TRUE(Manager().IgnoredList().Contains(0, 3, u"straße"));
  EXPECT_TRUE(Manager().IgnoredList().Remove(u"strasse"));
  EXPECT_FALSE(Manager().IgnoredList().Contains(u"Straße"));
}

TEST_F(SpellCheckStateTest, DeletingTextDropsItsMisspellingsAndEmptiedUncheckedText) {
  Manager().CreateMisspelledInterval(At(4), At(7), SpellingError::Misspelling);
  Manager().CreateMisspelledInterval(At(14), At(18), SpellingError::Misspelling);
  story_.DeleteContent(4, 4);
  EXPECT_EQ(RangesOf(Manager().MisspelledIntervals()), (Ranges{{10, 14}}));
  for (const auto& [start, end] : RangesOf(Manager().UncheckedIntervals())) EXPECT_LT(start, end);
}

TEST_F(SpellCheckStateTest, TheWordBeingTypedWaitsUntilTheCaretLeavesIt) {
  Caret(7);
  story_.InsertText(7, u"x");  // "one twox three four"
  EXPECT_EQ(Manager().ModifiedWordStart(), 4);
  EXPECT_EQ(Manager().ModifiedWordEnd(), 8);
  EXPECT_EQ(Manager().UncheckedIntervals().FindInterval(5, 6), nullptr) << "held back";
  Caret(6);
  EXPECT_EQ(Manager().UncheckedIntervals().FindInterval(5, 6), nullptr) << "caret still inside";
  Caret(15);
  EXPECT_NE(Manager().UncheckedIntervals().FindInterval(5, 6), nullptr) << "queued on leaving";
  EXPECT_EQ(Manager().ModifiedWordStart(), -1);
}

// Enter right after the typed word starts the next word: the typed one is queued then, not lost.
TEST_F(SpellCheckStateTest, AParagraphInsertedRightAfterTheTypedWordQueuesIt) {
  Manager().Initialize();
  Manager().PopUncheckedIntervals(At(0), At(18));
  Caret(18);
  story_.InsertText(18, u"x");  // "one two three fourx"
  ASSERT_EQ(Manager().ModifiedWordStart(), 14);
  ASSERT_EQ(Manager().UncheckedIntervals().FindInterval(15, 16), nullptr);
  story_.InsertParagraphs(19, 1);
  Caret(20);
  EXPECT_NE(Manager().UncheckedIntervals().FindInterval(15, 16), nullptr);
}

TEST_F(SpellCheckStateTest, TheTypedWordStaysPendingWhileTheSelectionIsInAnotherStory) {
  Section& section = *model_.Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  Caret(7);
  story_.InsertText(7, u"x");
  model_.SetActivePieceTable(&header);
  Manager().OnInnerSelectionChanged();
  EXPECT_EQ(Manager().ModifiedWordStart(), 4);
  EXPECT_EQ(Manager().UncheckedIntervals().FindInterval(5, 6), nullptr);
  model_.SetActivePieceTable(&story_);
  Caret(15);
  EXPECT_NE(Manager().UncheckedIntervals().FindInterval(5, 6), nullptr);
}

TEST_F(SpellCheckStateTest, ResettingTheDocumentsUncheckedTextMakesTheWholeStoryUnchecked) {
  Manager().Initialize();
  Manager().PopUncheckedIntervals(At(0), At(18));
  ASSERT_EQ(Manager().UncheckedIntervals().Count(), 0);
  model_.ResetUncheckedSpellIntervals();
  EXPECT_EQ(RangesOf(Manager().UncheckedIntervals()), (Ranges{{0, 18}}));
}

TEST_F(SpellCheckStateTest, TextTypedIntoHiddenTextIsNotQueued) {
  story_.Run(0)->CharacterProperties().SetHidden(true);
  Manager().Initialize();
  Manager().PopUncheckedIntervals(At(0), At(18));
  Caret(7);
  story_.InsertText(7, u"x");
  EXPECT_EQ(Manager().UncheckedIntervals().Count(), 0);
  EXPECT_EQ(Manager().ModifiedWordStart(), -1);
}

// Two touching unchecked stretches that a deletion at their shared place reaches both record it,
// so that its undo keeps them touching. A stretch split or merged after the deletion goes on with
// the end that recorded it: with a fresh end the undo moved that end past the text it put back
// and over the next stretch, and a stretch queued there afterwards raised an internal error.
TEST(UncheckedIntervalCollection, AnUndoKeepsTouchingStretchesApartAfterASplitOrAMerge) {
  using Collection = UncheckedIntervalCollection;
  struct Case {
    const char* what;
    // Taken out of "one two" before the stretches touch at 3 and the blank there is deleted.
    std::pair<int32_t, int32_t> gap;
    std::function<void(Collection&, PieceTable&)> reshape;
    Ranges reshaped;
    Ranges undone;
  };
  const auto at = [](PieceTable& story, int32_t log_position) {
    return DocumentModelPosition::FromLogPosition(&story, log_position);
  };
  const Case cases[] = {
      {"split",
       {0, 0},
       [&](Collection& unchecked, PieceTable& story) {
         unchecked.ObtainIntervals(at(story, 1), at(story, 1));
       },
       {{0, 1}, {1, 3}, {3, 6}},
       {{0, 1}, {1, 3}, {3, 7}}},
      {"merged",
       {1, 2},
       [&](Collection& unchecked, PieceTable& story) {
         unchecked.Add(std::make_unique<UncheckedInterval>(&story, at(story, 1), at(story, 2)));
       },
       {{0, 3}, {3, 6}},
       {{0, 3}, {3, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    PieceTable& story = *model->MainPieceTable();
    story.InsertText(0, u"one two");
    model->History().Clear();
    Collection unchecked(&story);
    const StructureChangedSubscription subscription = story.AddStructureListener(unchecked);
    unchecked.Add(std::make_unique<UncheckedInterval>(&story, at(story, 0), at(story, 7)));
    if (c.gap.first < c.gap.second)
      unchecked.ExtractRange(
          unchecked.ObtainIntervals(at(story, c.gap.first), at(story, c.gap.second)));
    unchecked.ObtainIntervals(at(story, 3), at(story, 3));
    story.DeleteContent(3, 1);  // "onetwo"
    c.reshape(unchecked, story);
    ASSERT_EQ(RangesOf(unchecked), c.reshaped);
    model->Undo();
    EXPECT_EQ(RangesOf(unchecked), c.undone);
  }
}

TEST(EmptySpellCheckerManager, EditsLeaveEverySetEmpty) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"one two");
  story.SpellCheckerManager().Initialize();
  story.DeleteContent(0, 2);
  EXPECT_EQ(story.SpellCheckerManager().UncheckedIntervals().Count(), 0);
  EXPECT_EQ(story.SpellCheckerManager().MisspelledIntervals().Count(), 0);
}

}  // namespace
}  // namespace qw
