/*
 * Checks how the search context ties single commands into a series with shared counts and a
 * remembered starting selection. A command runs between BeginSearch and EndSearch; selection
 * changes inside that pair belong to the command, while one outside it ends the series. Commands
 * with the same logical action continue a series, and another logical action starts a new one. The
 * remembered selection is held by anchors, so it moves with edits to the text.
 */
#include "model/document/search_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"

namespace qw {
namespace {

class SearchContextTest : public ::testing::Test {
 protected:
  void SetUp() override { model_->MainPieceTable()->InsertText(0, u"hello world"); }

  // Equal ends give a caret, as in Select(3, 3).
  void Select(int32_t start, int32_t end) {
    auto& selection = static_cast<Selection&>(model_->Selection());
    selection.BeginUpdate();
    selection.SetStart(start);
    selection.SetEnd(end);
    selection.EndUpdate();
  }
  // One command: what `body` does happens between its BeginSearch and EndSearch.
  template <typename F>
  void Command(SearchAction action, RichEditSearchDirection direction, F&& body) {
    Context().BeginSearch(action, direction);
    body();
    Context().EndSearch();
  }
  // Asked from the model on each call, since reinitializing the model replaces the context and a
  // kept reference would dangle.
  SearchContext& Context() { return model_->SearchContext(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

constexpr auto kForward = RichEditSearchDirection::Forward;
constexpr auto kBackward = RichEditSearchDirection::Backward;

TEST_F(SearchContextTest, FindThenReplaceForwardContinueOneSeries) {
  Select(6, 11);
  Command(SearchAction::Find, kForward, [&] {
    Context().SetMatchCount(1);
    Select(0, 5);  // the command selects what it found: this ends nothing
  });
  EXPECT_EQ(Context().LogicalAction(), SearchLogicalAction::FindReplaceForward);
  // Replace forward has the same logical action as the find before it, so the match count of 1
  // survives next to the new replace count.
  Command(SearchAction::Replace, kForward, [&] { Context().SetReplaceCount(1); });
  EXPECT_EQ(Context().MatchCount(), 1);
  EXPECT_EQ(Context().ReplaceCount(), 1);
  EXPECT_EQ(Context().StartSelection(), 6);  // still where the series began

  // The other direction starts a new series, anchored at the selection of now.
  Command(SearchAction::Find, kBackward, [&] {
    // Checked inside the command: BeginSearch itself must have reset the count and taken the
    // current selection, 0 to 5, as the new start.
    EXPECT_EQ(Context().MatchCount(), 0);
    EXPECT_EQ(Context().StartSelection(), 0);
    EXPECT_EQ(Context().EndSelection(), 5);
  });
  EXPECT_EQ(Context().LogicalAction(), SearchLogicalAction::FindReplaceBackward);
}

// Find and Replace sharing one value is what lets them continue each other's series; ReplaceAll
// has values of its own and so cannot join in.
TEST_F(SearchContextTest, LogicalActionsPairFindWithReplaceButNotWithReplaceAll) {
  struct Case {
    SearchAction action;
    RichEditSearchDirection direction;
    SearchLogicalAction expected;
  };
  const Case cases[] = {
      {SearchAction::Find, kForward, SearchLogicalAction::FindReplaceForward},
      {SearchAction::Replace, kForward, SearchLogicalAction::FindReplaceForward},
      {SearchAction::Replace, kBackward, SearchLogicalAction::FindReplaceBackward},
      {SearchAction::ReplaceAll, kForward, SearchLogicalAction::ReplaceAllForward},
      {SearchAction::ReplaceAll, kBackward, SearchLogicalAction::ReplaceAllBackward},
  };
  for (const Case& c : cases) EXPECT_EQ(LogicalActionOf(c.action, c.direction), c.expected);
}

TEST_F(SearchContextTest, ACaretMoveBetweenCommandsClearsTheCounts) {
  Command(SearchAction::Find, kForward, [&] { Context().SetMatchCount(2); });
  // Runs with no command open, so it counts as a move by the user: counts, logical action and
  // anchors are all dropped.
  Select(3, 3);
  EXPECT_EQ(Context().MatchCount(), 0);
  EXPECT_EQ(Context().LogicalAction(), SearchLogicalAction::None);
  EXPECT_EQ(Context().StartSelectionAnchor(), nullptr);
  // The next command begins a new series at the caret.
  Command(SearchAction::Find, kForward, [&] { EXPECT_EQ(Context().StartSelection(), 3); });
}

// "hello" becomes "hi", three characters fewer, so the remembered selection 6 to 11 moves to 3 to
// 8 and still covers "world".
TEST_F(SearchContextTest, ReplacingTextBeforeTheRememberedSelectionMovesItsAnchors) {
  Select(6, 11);
  Command(SearchAction::Replace, kForward,
          [&] { model_->MainPieceTable()->ReplaceText(0, 5, u"hi"); });
  EXPECT_EQ(Context().StartSelection(), 3);
  EXPECT_EQ(Context().EndSelection(), 8);
}

TEST_F(SearchContextTest, ANestedBeginChangesOnlyTheNesting) {
  Context().BeginSearch(SearchAction::Find, kForward);
  Context().SetMatchCount(1);
  // The action and direction of an inner begin are ignored, and the match count is kept. Only the
  // EndSearch that matches the first BeginSearch lifts the lock.
  Context().BeginSearch(SearchAction::ReplaceAll, kBackward);
  EXPECT_EQ(Context().Action(), SearchAction::Find);
  EXPECT_EQ(Context().LogicalAction(), SearchLogicalAction::FindReplaceForward);
  EXPECT_EQ(Context().MatchCount(), 1);
  Context().EndSearch();
  EXPECT_TRUE(Context().IsExecuteLocked());
  Context().EndSearch();
  EXPECT_FALSE(Context().IsExecuteLocked());
}

TEST_F(SearchContextTest, AFinishedSeriesReportsTheWholeDocumentAndEndsWithItsCommand) {
  Context().BeginSearch(SearchAction::ReplaceAll, kForward);
  Context().SetReplaceCount(4);
  Context().StopSearching();
  // The arguments have to be made before EndSearch, because ending the command of a stopped series
  // resets the counts they report.
  const std::unique_ptr<SearchCompleteEventArgs> args = Context().CreateEventArgs(u"a", u"b");
  EXPECT_TRUE(args->EntireDocument());
  EXPECT_EQ(args->ReplaceCount(), 4);
  EXPECT_EQ(args->Action(), SearchAction::ReplaceAll);
  Context().EndSearch();
  EXPECT_EQ(Context().ReplaceCount(), 0);
  EXPECT_TRUE(Context().StartOfSearch());
  EXPECT_EQ(Context().LogicalAction(), SearchLogicalAction::None);
}

TEST_F(SearchContextTest, TheContextOutlivesNoStoryItSearches) {
  Command(SearchAction::Find, kForward, [] {});
  model_->Reinitialize();  // frees the story; a new context searches the new one
  EXPECT_EQ(&Context().PieceTable(), model_->MainPieceTable());
  EXPECT_EQ(Context().LogicalAction(), SearchLogicalAction::None);
  // Nothing is compared here: the selection change only has to run without reaching for the story
  // that was freed.
  Select(0, 0);
}

}  // namespace
}  // namespace qw
