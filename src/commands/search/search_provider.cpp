/*
 * Carries out single steps of a find or replace series and keeps what must survive between them in
 * the SearchContext. A factory builds a provider in the context's state; FindNextPosition asks
 * that state, which turns the selection's anchors into an interval by its row of Rules, and
 * FindInInterval clamps the interval and runs a string or regex strategy on it. A match moves the
 * context's start position; a miss moves the context to the next state. The two directions differ
 * in their rows, their strategies and how they compute the next start.
 */
#include "commands/search/search_provider.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"

namespace qw {
namespace {

// The noreturn attribute lets the overrides that just call this have a return type and no return
// statement.
[[noreturn]] void ThrowInternalError() {
  throw RichEditException(std::u16string(u"An internal error occurred"));
}

using Interval = IntervalSearchState::Interval;
using State = IntervalSearchState;

// The rows of the forward and backward tables: should search, position in interval, first
// interval, interval from a position, next state.
const State::Rules kInSelectionForward{
    SearchState::FindInSelection,
    SearchScope::SelectedText,
    [](const State& s) { return s.S() < s.E(); },
    [](const State& s, int32_t p) { return p < s.E(); },
    [](const State& s) {
      return Interval{s.S(), s.E()};
    },
    [](const State& s, int32_t p) {
      return Interval{p, s.E()};
    },
    [](const State&) { return SearchState::FindAfterSelection; }};
// A position equal to D1 still counts as inside, so a last step over the empty interval at the
// document's end is made. NextVisiblePosition can return D1 + 1, which fails this test and ends
// the interval; the clamping in FindInInterval would otherwise bring it back to D1.
const State::Rules kAfterSelectionForward{
    SearchState::FindAfterSelection,
    SearchScope::BelowSelectedText,
    [](const State& s) { return s.E() < s.D1(); },
    [](const State& s, int32_t p) { return p <= s.D1(); },
    [](const State& s) {
      // Starts O before the selection's end to catch a match that straddles it. With E = 20 and
      // "abc", O is 2 and the start is 18: a match at 18 to 21 is found, while one at 17 to 20,
      // wholly inside the selection, is not found a second time.
      return Interval{std::max(s.D0(), s.E() - s.O()), s.D1()};
    },
    [](const State& s, int32_t p) {
      return Interval{p, s.D1()};
    },
    [](const State& s) {
      // With the selection at the document's start nothing lies before it, so the search finishes
      // without passing through an empty interval.
      return s.S() == s.D0() ? SearchState::FindFinish : SearchState::FindBeforeSelection;
    }};
const State::Rules kBeforeSelectionForward{
    SearchState::FindBeforeSelection,
    SearchScope::AboveSelectedText,
    [](const State& s) { return s.D0() < s.S(); },
    [](const State& s, int32_t p) { return p < s.S(); },
    [](const State& s) {
      // The end reaches O past S for matches across the selection's start: with S = 10 and "abc"
      // it is 12, so 9 to 12 is found and 10 to 13 is not. The minimum with D1 keeps it inside a
      // short document.
      return Interval{s.D0(), std::min(s.S() + s.O(), s.D1())};
    },
    [](const State& s, int32_t p) {
      return Interval{p, std::min(s.S() + s.O(), s.D1())};
    },
    [](const State&) { return SearchState::FindFinish; }};
// The caret rows of the forward direction use E, so with a selection the search begins behind it.
// The selected text is not lost: the closing interval runs from D0 to beyond E and covers it.
const State::Rules kAfterCaretForward{SearchState::FindAfterCaret,
                                      SearchScope::BelowSelectedText,
                                      [](const State& s) { return s.E() < s.D1(); },
                                      [](const State& s, int32_t p) { return p < s.D1(); },
                                      [](const State& s) {
                                        return Interval{s.E(), s.D1()};
                                      },
                                      [](const State& s, int32_t p) {
                                        return Interval{p, s.D1()};
                                      },
                                      [](const State& s) {
                                        return s.E() == s.D0() ? SearchState::FindFinish
                                                               : SearchState::FindBeforeCaret;
                                      }};
const State::Rules kBeforeCaretForward{SearchState::FindBeforeCaret,
                                       SearchScope::AboveSelectedText,
                                       [](const State& s) { return s.D0() < s.E(); },
                                       [](const State& s, int32_t p) { return p < s.E(); },
                                       [](const State& s) {
                                         // A match across the caret is missed by the first
                                         // interval, which starts at E. With E = 5 and "abc" this
                                         // one ends at 7 and so takes in a match at 4 to 7.
                                         return Interval{s.D0(), std::min(s.E() + s.O(), s.D1())};
                                       },
                                       [](const State& s, int32_t p) {
                                         return Interval{p, std::min(s.E() + s.O(), s.D1())};
                                       },
                                       [](const State&) { return SearchState::FindFinish; }};
// In the backward rows the position left by the previous match is the interval's end, not its
// start: the start stays fixed and the end moves towards it. For a selection 10 to 20 and position
// 14 the next interval is 10 to 14.
const State::Rules kInSelectionBackward{
    SearchState::FindInSelection,
    SearchScope::SelectedText,
    [](const State& s) { return s.S() < s.E(); },
    [](const State& s, int32_t p) { return s.S() < p; },
    [](const State& s) {
      return Interval{s.S(), s.E()};
    },
    [](const State& s, int32_t p) {
      return Interval{s.S(), p};
    },
    [](const State&) { return SearchState::FindAfterSelection; }};
// Backward, the text after the selection in search order is the text in front of it, hence the
// scope AboveSelectedText. A position of -1, left by an empty match at the document's start, fails
// the test against D0 and ends the interval.
const State::Rules kAfterSelectionBackward{
    SearchState::FindAfterSelection,
    SearchScope::AboveSelectedText,
    [](const State& s) { return s.D0() < s.S(); },
    [](const State& s, int32_t p) { return p >= s.D0(); },
    [](const State& s) {
      return Interval{s.D0(), std::min(s.S() + s.O(), s.D1())};
    },
    [](const State& s, int32_t p) {
      return Interval{s.D0(), p};
    },
    [](const State& s) {
      return s.E() == s.D1() ? SearchState::FindFinish : SearchState::FindBeforeSelection;
    }};
const State::Rules kBeforeSelectionBackward{
    SearchState::FindBeforeSelection,
    SearchScope::BelowSelectedText,
    [](const State& s) { return s.E() < s.D1(); },
    [](const State& s, int32_t p) { return p >= s.E(); },
    [](const State& s) {
      return Interval{std::max(s.D0(), s.E() - s.O()), s.D1()};
    },
    [](const State& s, int32_t p) {
      // The start keeps its overlap on later steps too, so that a match across E can still be
      // found once the end has moved down close to E.
      return Interval{std::max(s.D0(), s.E() - s.O()), p};
    },
    [](const State&) { return SearchState::FindFinish; }};
// The backward caret rows use S where the forward ones use E: the search leaves from the
// selection's front edge, and the closing interval, from S - O to D1, takes in the selected text.
const State::Rules kAfterCaretBackward{SearchState::FindAfterCaret,
                                       SearchScope::AboveSelectedText,
                                       [](const State& s) { return s.D0() < s.S(); },
                                       [](const State& s, int32_t p) { return p >= s.D0(); },
                                       [](const State& s) {
                                         return Interval{s.D0(), s.S()};
                                       },
                                       [](const State& s, int32_t p) {
                                         return Interval{s.D0(), p};
                                       },
                                       [](const State& s) {
                                         return s.S() == s.D1() ? SearchState::FindFinish
                                                                : SearchState::FindBeforeCaret;
                                       }};
const State::Rules kBeforeCaretBackward{SearchState::FindBeforeCaret,
                                        SearchScope::BelowSelectedText,
                                        [](const State& s) { return s.S() < s.D1(); },
                                        [](const State& s, int32_t p) { return p >= s.S(); },
                                        [](const State& s) {
                                          return Interval{std::max(s.S() - s.O(), s.D0()), s.D1()};
                                        },
                                        [](const State& s, int32_t p) {
                                          return Interval{std::max(s.S() - s.O(), s.D0()), p};
                                        },
                                        [](const State&) { return SearchState::FindFinish; }};

// The state of a type for a provider, from its state types in the order of SearchState: the start
// and finish states serve both directions, the others are the direction's own.
template <typename... States>
std::unique_ptr<TextSearchStateBase> MakeState(TextSearchProvider& provider, SearchState type) {
  // Ties the number of state types to the enumeration, since the type's value is the index into
  // kMakers. It checks the count and not the order: two swapped types would still compile and give
  // the wrong state.
  static_assert(sizeof...(States) == static_cast<std::size_t>(SearchState::FindFinish) + 1);
  using Make = std::unique_ptr<TextSearchStateBase> (*)(TextSearchProvider&);
  static constexpr std::array<Make, sizeof...(States)> kMakers = {
      [](TextSearchProvider& p) -> std::unique_ptr<TextSearchStateBase> {
        return std::make_unique<States>(p);
      }...};
  const auto index = static_cast<std::size_t>(type);
  if (index >= kMakers.size()) ThrowInternalError();
  return kMakers[index](provider);
}

}  // namespace

// --- states ---

bool TextSearchStateBase::CanSearch(int32_t position) const {
  // At the start of an interval the position may still belong to the one before. After a forward
  // search that stopped at 48, the test p < S with S = 10 would reject the text before the
  // selection unsearched, so the flag overrides it.
  return provider_.Context().StartOfIntervalSearch() || IsPositionInInterval(position);
}

// An interval that is empty by its rule gives the same unsuccessful result as one without a match,
// and the provider moves on to the next state in both cases.
std::unique_ptr<SearchResult> TextSearchStateBase::FindNext(int32_t position) {
  if (ShouldSearch() && CanSearch(position)) return SearchInInterval(position);
  return std::make_unique<SearchResult>();
}

qw::SearchScope FindStartState::SearchScope() const { ThrowInternalError(); }
std::unique_ptr<SearchResult> FindStartState::SearchInInterval(int32_t /*position*/) {
  ThrowInternalError();
}
SearchState FindStartState::GetNextStateType() const { ThrowInternalError(); }

std::unique_ptr<SearchResult> FindStartState::FindNext(int32_t position) {
  // Taken before ChangeState, which replaces and so destroys this state; Provider() reads a member
  // and must not be called after that.
  TextSearchProvider& provider = Provider();
  provider.ChangeState(provider.Parameters().FindInSelection() ? SearchState::FindInSelection
                                                               : SearchState::FindAfterCaret);
  return provider.State().FindNext(position);  // this state is gone now: only the provider
}

// FindNextPosition returns before it asks a finished search for anything, and ShouldSearch is
// false here, so a regular step does not reach these throwing overrides.
qw::SearchScope FindFinishState::SearchScope() const { ThrowInternalError(); }
std::unique_ptr<SearchResult> FindFinishState::SearchInInterval(int32_t /*position*/) {
  ThrowInternalError();
}
bool FindFinishState::IsPositionInInterval(int32_t /*position*/) const { ThrowInternalError(); }

std::unique_ptr<SearchResult> IntervalSearchState::SearchInInterval(int32_t position) {
  // The first step takes the whole interval and ignores the position; later steps narrow it by the
  // position the previous match left.
  const Interval interval = Provider().Context().StartOfIntervalSearch()
                                ? rules_.first_interval(*this)
                                : rules_.interval_from(*this, position);
  return Provider().FindInInterval(interval.start, interval.end);
}

// The anchors, the document's end and the overlap are read anew on each call, so a rule works with
// the values of the moment and not with those from when the state was made.
int32_t IntervalSearchState::S() const { return Provider().Context().StartSelection(); }
int32_t IntervalSearchState::E() const { return Provider().Context().EndSelection(); }
int32_t IntervalSearchState::D1() const { return Provider().DocumentEnd(); }
int32_t IntervalSearchState::O() const { return Provider().Overlap(); }

const State::Rules& IntervalSearchState::RulesOf(RichEditSearchDirection direction,
                                                 SearchState type) {
  // From FindInSelection to FindBeforeCaret, in the order of the states.
  static const std::array<const Rules*, 5> kForward{&kInSelectionForward, &kAfterSelectionForward,
                                                    &kBeforeSelectionForward, &kAfterCaretForward,
                                                    &kBeforeCaretForward};
  static const std::array<const Rules*, 5> kBackward{
      &kInSelectionBackward, &kAfterSelectionBackward, &kBeforeSelectionBackward,
      &kAfterCaretBackward, &kBeforeCaretBackward};
  // The subtraction is unsigned: FindStart lies below FindInSelection and wraps to a huge row,
  // which at() rejects with std::out_of_range, as it does FindFinish with row 5.
  const size_t row =
      static_cast<std::size_t>(type) - static_cast<std::size_t>(SearchState::FindInSelection);
  return *(direction == RichEditSearchDirection::Forward ? kForward : kBackward).at(row);
}

// --- provider ---

TextSearchProvider::TextSearchProvider(qw::PieceTable& piece_table,
                                       const SearchParameters& parameters, SearchContext& context)
    : piece_table_(piece_table), parameters_(parameters), context_(context) {}

TextSearchProvider::~TextSearchProvider() = default;

std::unique_ptr<TextSearchProvider> TextSearchProvider::CreateForwardProvider(
    qw::PieceTable& piece_table, const SearchParameters& parameters, SearchContext& context) {
  std::unique_ptr<TextSearchProvider> provider =
      std::make_unique<TextSearchForwardProvider>(piece_table, parameters, context);
  // Set after construction, because SetState is pure virtual in the base and its constructor could
  // not reach the direction's version. ChangeState is not needed: the context already holds this
  // state.
  provider->SetState(context.SearchState());
  return provider;
}

std::unique_ptr<TextSearchProvider> TextSearchProvider::CreateBackwardProvider(
    qw::PieceTable& piece_table, const SearchParameters& parameters, SearchContext& context) {
  std::unique_ptr<TextSearchProvider> provider =
      std::make_unique<TextSearchBackwardProvider>(piece_table, parameters, context);
  provider->SetState(context.SearchState());
  return provider;
}

void TextSearchProvider::ChangeState(SearchState type) {
  // SetState goes first: it throws for a value outside the states, and the context then keeps the
  // state it had.
  SetState(type);
  context_.SetSearchState(type);
}

std::unique_ptr<SearchStrategy> TextSearchProvider::CreateSearchStrategy() {
  return parameters_.UseRegularExpression() ? CreateRegexSearchStrategy()
                                            : CreateStringSearchStrategy();
}

std::unique_ptr<SearchResult> TextSearchProvider::FindInInterval(int32_t start, int32_t end) {
  // Within the story, whatever the anchors and the next start say after edits.
  const int32_t document_end = DocumentEnd();
  start = std::clamp(start, 0, document_end);
  end = std::clamp(end, 0, document_end);
  // Equal ends go on to the strategy, since a regular expression can match an empty range. In a
  // document ending at 30, 35 to 40 becomes 30 to 30 and is still tried; 12 to 8 is not.
  if (start > end) return std::make_unique<SearchResult>();
  const std::unique_ptr<SearchStrategy> strategy = CreateSearchStrategy();
  return strategy->Match(parameters_.SearchString(), parameters_.SearchOptions(), start, end);
}

std::unique_ptr<RunInfo> TextSearchProvider::FindNextPosition() {
  if (context_.SearchState() == SearchState::FindFinish) return nullptr;
  // FindStart hands over to the state it enters: look the state up again after the step.
  std::unique_ptr<SearchResult> result = state_->FindNext(context_.StartAt());
  std::unique_ptr<RunInfo> match;
  if (result->Success()) {
    context_.SetStartOfIntervalSearch(false);
    // The match info must be stored before GetNextStartPosition runs, because ReplacementLength
    // reads it from the context to expand a regex template.
    context_.SetMatchInfo(result->TakeMatchInfo());
    match = result->TakeValue();
    context_.SetStartAt(GetNextStartPosition(*match));
    context_.SetMatchCount(context_.MatchCount() + 1);
  } else {
    // Makes the next state begin with its first interval instead of the old start position. Just
    // the context moves on here: state_ stays on the interval just searched, and a provider
    // created afterwards enters the new state.
    context_.SetStartOfIntervalSearch(true);
    context_.SetSearchState(state_->GetNextStateType());
  }
  // Reads the scope from state_, not from the context's new state, so the caller learns which
  // interval was searched even when the next state is FindFinish, whose SearchScope throws.
  context_.SetSearchScope(state_->SearchScope());
  return match;
}

int32_t TextSearchProvider::DocumentEnd() const {
  return DocumentModelPosition::FromDocumentEnd(&piece_table_).LogPosition();
}

int32_t TextSearchProvider::Overlap() const {
  if (parameters_.UseRegularExpression()) return 0;
  // The cast comes before the subtraction: for an empty search string size() - 1 would wrap as
  // unsigned, whereas this gives -1 and then 0.
  return std::max(0, static_cast<int32_t>(parameters_.SearchString().size()) - 1);
}

int32_t TextSearchProvider::NextVisiblePosition(int32_t log_position) const {
  const int32_t next = log_position + 1;
  const int32_t end = DocumentEnd();
  // The result may be one past the document's end; the forward rows read that as the end of the
  // interval.
  if (next > end) return next;
  const IVisibleTextFilter& filter = piece_table_.GetVisibleTextFilter();
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&piece_table_, next);
  if (filter.IsRunVisible(position.RunIndex())) return next;
  // On to the start of the next visible run.
  const auto& runs = piece_table_.Runs();
  // Start of the run after the hidden one that holds next. With 5 visible characters, 3 hidden and
  // then visible text, going on from 4 gives next = 5 and a run start of 5 + 3 = 8, which is
  // returned.
  int64_t run_start = int64_t{position.RunStartLogPosition()} + runs[position.RunIndex()]->Length();
  for (int32_t run = position.RunIndex() + 1; run < runs.Count(); ++run) {
    if (filter.IsRunVisible(run)) return static_cast<int32_t>(std::min<int64_t>(run_start, end));
    run_start += runs[run]->Length();
  }
  return end;
}

int32_t TextSearchProvider::PreviousVisiblePosition(int32_t log_position) const {
  const int32_t previous = log_position - 1;
  // Position 0 returns itself, so a caller that must make progress has to treat the document's
  // start on its own.
  if (previous < 0) return log_position;
  const IVisibleTextFilter& filter = piece_table_.GetVisibleTextFilter();
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&piece_table_, previous);
  if (filter.IsRunVisible(position.RunIndex())) return previous;
  // Back to the last character of the previous visible run.
  const auto& runs = piece_table_.Runs();
  int64_t run_start = position.RunStartLogPosition();
  for (int32_t run = position.RunIndex() - 1; run >= 0; --run) {
    run_start -= runs[run]->Length();
    // An empty run has no last character to return and is passed over. With 5 visible characters
    // and then 3 hidden ones, going back from 8 lands on 7, steps over the hidden run and returns
    // 0 + 5 - 1 = 4.
    if (filter.IsRunVisible(run) && runs[run]->Length() > 0)
      return static_cast<int32_t>(run_start + runs[run]->Length() - 1);
  }
  return 0;
}

int32_t TextSearchProvider::ReplacementLength() const {
  const std::u16string& replacement = parameters_.ReplaceString();
  const BufferedRegexSearchResult* match = context_.MatchInfo();
  // Without a stored match there are no groups to expand, so the template's own length is used.
  if (!parameters_.UseRegularExpression() || !match)
    return static_cast<int32_t>(replacement.size());
  // The template expanded by the match's own groups (the pattern is not run again: on the
  // match's text alone its anchors and look-arounds would see other context).
  return static_cast<int32_t>(ExpandReplacement(match->Match(), replacement).size());
}

TextSearchForwardProvider::TextSearchForwardProvider(qw::PieceTable& piece_table,
                                                     const SearchParameters& parameters,
                                                     SearchContext& context)
    : TextSearchProvider(piece_table, parameters, context) {}

std::unique_ptr<SearchStrategy> TextSearchForwardProvider::CreateStringSearchStrategy() {
  return std::make_unique<TextSearchByStringForwardStrategy>(PieceTable());
}

std::unique_ptr<SearchStrategy> TextSearchForwardProvider::CreateRegexSearchStrategy() {
  return std::make_unique<TextSearchByRegexForwardStrategy>(PieceTable());
}

void TextSearchForwardProvider::SetState(SearchState type) {
  // The types stand in the order of SearchState, as MakeState indexes them by value.
  SetStateObject(
      MakeState<FindStartState, FindInSelectionForwardState, FindAfterSelectionForwardState,
                FindBeforeSelectionForwardState, FindAfterCaretForwardState,
                FindBeforeCaretForwardState, FindFinishState>(*this, type));
}

int32_t TextSearchForwardProvider::GetNextStartPosition(const RunInfo& match) {
  const int32_t start = match.Start().LogPosition();
  const int32_t end = match.End().LogPosition();
  if (Context().Action() != SearchAction::Find) {
    const int32_t length = ReplacementLength();
    // Goes on behind the replacement so that it is not searched again: "a" replaced by "aa" at 3
    // gives 5. An empty match with an empty replacement would leave the start where it was, hence
    // the step of one.
    return length == 0 && start == end ? start + 1 : start + length;
  }
  // One visible position past the match's start, not its end, so overlapping matches are found:
  // "aa" in "aaa" at 0 and then at 1.
  if (!Parameters().UseRegularExpression()) return NextVisiblePosition(start);
  return start < end ? end : NextVisiblePosition(end);
}

TextSearchBackwardProvider::TextSearchBackwardProvider(qw::PieceTable& piece_table,
                                                       const SearchParameters& parameters,
                                                       SearchContext& context)
    : TextSearchProvider(piece_table, parameters, context) {}

std::unique_ptr<SearchStrategy> TextSearchBackwardProvider::CreateStringSearchStrategy() {
  return std::make_unique<TextSearchByStringBackwardStrategy>(PieceTable());
}

std::unique_ptr<SearchStrategy> TextSearchBackwardProvider::CreateRegexSearchStrategy() {
  return std::make_unique<TextSearchByRegexBackwardStrategy>(PieceTable());
}

void TextSearchBackwardProvider::SetState(SearchState type) {
  SetStateObject(
      MakeState<FindStartState, FindInSelectionBackwardState, FindAfterSelectionBackwardState,
                FindBeforeSelectionBackwardState, FindAfterCaretBackwardState,
                FindBeforeCaretBackwardState, FindFinishState>(*this, type));
}

int32_t TextSearchBackwardProvider::GetNextStartPosition(const RunInfo& match) {
  // The mirror of the forward rule: the new end lies one visible position before the match's end,
  // so "aa" in "aaa" is found at 1 to 3 and then at 0 to 2.
  if (Context().Action() == SearchAction::Find && !Parameters().UseRegularExpression())
    return PreviousVisiblePosition(match.End().LogPosition());
  // A replacement stands at and after the match's start, so the next match may end right there:
  // one before it would miss a match just in front ("aa" replaced backward a letter at a time).
  return GetNextStartPositionAfterSkip(match);
}

// The result is the end of the next interval. A match at 4 to 7 gives 4; an empty one at 4 gives 3
// if that character is visible.
int32_t TextSearchBackwardProvider::GetNextStartPositionAfterSkip(const RunInfo& match) const {
  const int32_t start = match.Start().LogPosition();
  if (start < match.End().LogPosition()) return start;
  // An empty match at the document's start cannot be stepped back from: nothing lies before
  // it, and searching up to it again would find it again for ever.
  return start > 0 ? PreviousVisiblePosition(start) : -1;
}

int32_t TextSearchForwardProvider::GetNextStartPositionAfterSkip(const RunInfo& match) const {
  const int32_t start = match.Start().LogPosition();
  const int32_t end = match.End().LogPosition();
  return start < end ? end : NextVisiblePosition(end);
}

// Overwrites the start FindNextPosition has just recorded, so it belongs between that call and the
// next step. The match count is left alone, and the skipped match stays counted.
void TextSearchProvider::SkipMatch(const RunInfo& match) {
  context_.SetStartAt(GetNextStartPositionAfterSkip(match));
}

}  // namespace qw
