// The find state machine: the intervals of a search series around the selection, overlapping
// plain-text matches, empty selections and empty matches, and a finished search.
#include "commands/search/search_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

class SearchProviderTest : public ::testing::Test {
 protected:
  void SetText(std::u16string_view text) { model_->MainPieceTable()->InsertText(0, text); }
  void Select(int32_t start, int32_t end) {
    auto& selection = static_cast<Selection&>(model_->Selection());
    selection.BeginUpdate();
    selection.SetStart(start);
    selection.SetEnd(end);
    selection.EndUpdate();
  }
  SearchContext& Context() { return model_->SearchContext(); }

  // One find command's step in a direction: the match's start, or -1 for a step without one. The
  // context's state after the step is kept before the command ends (the end of a series clears
  // the context).
  int32_t Step(RichEditSearchDirection direction = RichEditSearchDirection::Forward) {
    Context().BeginSearch(SearchAction::Find, direction);
    std::unique_ptr<TextSearchProvider> provider =
        direction == RichEditSearchDirection::Forward
            ? TextSearchProvider::CreateForwardProvider(*model_->MainPieceTable(), parameters_,
                                                        Context())
            : TextSearchProvider::CreateBackwardProvider(*model_->MainPieceTable(), parameters_,
                                                         Context());
    std::unique_ptr<RunInfo> found = provider->FindNextPosition();
    state_ = Context().SearchState();
    scope_ = Context().SearchScope();
    matches_ = Context().MatchCount();
    Context().EndSearch();
    return found ? found->Start().LogPosition() : -1;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  SearchParameters parameters_;
  SearchState state_ = SearchState::FindStart;
  SearchScope scope_ = SearchScope::None;
  int32_t matches_ = 0;
};

TEST_F(SearchProviderTest, AMatchAcrossTheCaretIsFoundInTheIntervalBeforeIt) {
  SetText(u"xxabcxx");
  Select(3, 3);  // after the "a" of the only "abc"
  parameters_.SetSearchString(u"abc");
  EXPECT_EQ(Step(), -1);  // after the caret: nothing
  EXPECT_EQ(state_, SearchState::FindBeforeCaret);
  EXPECT_EQ(scope_, SearchScope::BelowSelectedText);
  EXPECT_EQ(Step(), 2);  // [0, caret + 2]
  EXPECT_EQ(scope_, SearchScope::AboveSelectedText);
  EXPECT_EQ(matches_, 1);
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(state_, SearchState::FindFinish);
  EXPECT_EQ(matches_, 1);
}

TEST_F(SearchProviderTest, AFinishedSearchFindsNothingAndChangesNothing) {
  SetText(u"abc abc");
  Select(0, 0);
  parameters_.SetSearchString(u"abc");
  Context().BeginSearch(SearchAction::Find, RichEditSearchDirection::Forward);
  Context().StopSearching();
  Context().SetMatchCount(3);
  auto provider =
      TextSearchProvider::CreateForwardProvider(*model_->MainPieceTable(), parameters_, Context());
  EXPECT_EQ(provider->FindNextPosition(), nullptr);
  EXPECT_EQ(Context().SearchState(), SearchState::FindFinish);
  EXPECT_EQ(Context().MatchCount(), 3);
  Context().EndSearch();
}

TEST_F(SearchProviderTest, PlainTextFindsOverlappingMatchesAndAStartCaretHasNoBeforeInterval) {
  SetText(u"aaaa b");
  Select(0, 0);
  parameters_.SetSearchString(u"aa");
  std::vector<int32_t> found;
  for (int32_t at = Step(); at >= 0; at = Step()) found.push_back(at);
  EXPECT_EQ(found, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(state_, SearchState::FindFinish);
}

TEST_F(SearchProviderTest, AnEmptySelectionSearchedInGivesAnEmptyFirstStep) {
  SetText(u"one two one");
  Select(4, 4);
  parameters_.SetSearchString(u"one");
  parameters_.SetFindInSelection(true);
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(scope_, SearchScope::SelectedText);
  EXPECT_EQ(state_, SearchState::FindAfterSelection);
  EXPECT_EQ(Step(), 8);
}

TEST_F(SearchProviderTest, BackwardWalksFromTheCaretToTheDocumentStartThenTheRest) {
  SetText(u"cat x cat x cat");
  Select(7, 7);
  parameters_.SetSearchString(u"cat");
  const auto kBackward = RichEditSearchDirection::Backward;
  EXPECT_EQ(Step(kBackward), 0);  // before the caret, from the caret back: [0, 7]
  EXPECT_EQ(Step(kBackward), -1);
  EXPECT_EQ(state_, SearchState::FindBeforeCaret);
  EXPECT_EQ(Step(kBackward), 12);
}

TEST_F(SearchProviderTest, AnEmptyRegexMatchMovesTheNextStartOnePositionOnPastHiddenText) {
  model_ = ReadRtfDocument("{\\rtf1\\ansi a{\\v H}bc\\par}");
  Select(0, 0);
  parameters_.SetSearchString(u"x*");
  parameters_.SetUseRegularExpression(true);
  std::vector<int32_t> found;
  for (int32_t at = Step(); at >= 0 && found.size() < 10; at = Step()) found.push_back(at);
  // The empty matches stand before a, b and c; the hidden H is stepped over. The document end
  // is not part of the interval after the caret.
  EXPECT_EQ(found, (std::vector<int32_t>{0, 2, 3}));
}

}  // namespace
}  // namespace qw
