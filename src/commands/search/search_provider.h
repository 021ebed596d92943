// One step of find and replace over a story. A search does not scan the document in one go: a
// small state machine cuts it into intervals relative to the selection the user had when the
// series began (the selection itself, then the part after it in the search direction, then the
// part before it, then the end). The provider holds the current state, asks it for the next match
// from the context's start position, and records in the search context where the next step
// starts, how many matches were found, the scope just searched and the state that comes next.
#pragma once

#include <cstdint>
#include <memory>

#include "model/document/search_context.h"
#include "model/search/regex_search.h"
#include "model/search/text_search.h"

namespace qw {

class PieceTable;
class TextSearchProvider;

// One state of the find state machine, as the provider asks it.
class ITextSearchStateBase {
 public:
  virtual ~ITextSearchStateBase() = default;
  virtual qw::SearchScope SearchScope() const = 0;
  virtual SearchState Type() const = 0;
  virtual bool ShouldSearch() const = 0;
  virtual bool CanSearch(int32_t position) const = 0;
  virtual std::unique_ptr<SearchResult> SearchInInterval(int32_t position) = 0;
  virtual bool IsPositionInInterval(int32_t position) const = 0;
  // Never nullptr: an unsuccessful result when nothing is found or nothing is to be searched.
  virtual std::unique_ptr<SearchResult> FindNext(int32_t position) = 0;
  virtual SearchState GetNextStateType() const = 0;
};

class TextSearchStateBase : public ITextSearchStateBase {
 public:
  explicit TextSearchStateBase(TextSearchProvider& provider) : provider_(provider) {}
  TextSearchStateBase(const TextSearchStateBase&) = delete;
  TextSearchStateBase& operator=(const TextSearchStateBase&) = delete;

  // The interval has not been searched yet, or the position lies in it.
  bool CanSearch(int32_t position) const override;
  std::unique_ptr<SearchResult> FindNext(int32_t position) override;

 protected:
  TextSearchProvider& Provider() const { return provider_; }

 private:
  TextSearchProvider& provider_;  // not owned: the provider owns its state
};

class FindStartState final : public TextSearchStateBase {
 public:
  using TextSearchStateBase::TextSearchStateBase;
  qw::SearchScope SearchScope() const override;  // raises "An internal error occurred"
  SearchState Type() const override { return SearchState::FindStart; }
  bool ShouldSearch() const override { return true; }
  std::unique_ptr<SearchResult> SearchInInterval(int32_t position) override;  // raises
  bool IsPositionInInterval(int32_t /*position*/) const override { return true; }
  // Moves to searching the selection or from the caret, and searches there.
  std::unique_ptr<SearchResult> FindNext(int32_t position) override;
  SearchState GetNextStateType() const override;  // raises
};

class FindFinishState final : public TextSearchStateBase {
 public:
  using TextSearchStateBase::TextSearchStateBase;
  qw::SearchScope SearchScope() const override;  // raises
  SearchState Type() const override { return SearchState::FindFinish; }
  bool ShouldSearch() const override { return false; }
  std::unique_ptr<SearchResult> SearchInInterval(int32_t position) override;  // raises
  bool IsPositionInInterval(int32_t position) const override;                 // raises
  SearchState GetNextStateType() const override { return SearchState::FindStart; }
};

// A state that searches one interval: [first start, first end] on its first step, then from the
// position the previous match left. Each state is one row of rules over the selection's anchors
// S and E, the document's ends D0 and D1 and the overlap O.
class IntervalSearchState : public TextSearchStateBase {
 public:
  struct Interval {
    int32_t start;
    int32_t end;
  };
  struct Rules {
    SearchState type;
    qw::SearchScope scope;
    bool (*should_search)(const IntervalSearchState& state);
    bool (*is_position_in_interval)(const IntervalSearchState& state, int32_t position);
    Interval (*first_interval)(const IntervalSearchState& state);
    Interval (*interval_from)(const IntervalSearchState& state, int32_t position);
    SearchState (*next_state)(const IntervalSearchState& state);
  };

  IntervalSearchState(TextSearchProvider& provider, const Rules& rules)
      : TextSearchStateBase(provider), rules_(rules) {}
  // The row of a direction's table for one of its interval states.
  static const Rules& RulesOf(RichEditSearchDirection direction, SearchState type);

  qw::SearchScope SearchScope() const override { return rules_.scope; }
  SearchState Type() const override { return rules_.type; }
  bool ShouldSearch() const override { return rules_.should_search(*this); }
  bool IsPositionInInterval(int32_t position) const override {
    return rules_.is_position_in_interval(*this, position);
  }
  std::unique_ptr<SearchResult> SearchInInterval(int32_t position) override;
  SearchState GetNextStateType() const override { return rules_.next_state(*this); }

  int32_t S() const;
  int32_t E() const;
  int32_t D0() const { return 0; }
  int32_t D1() const;
  int32_t O() const;

 private:
  const Rules& rules_;
};

// The interval states of the two directions, one row of the direction's table each. Forward: the
// selection, after it, before it; or after the caret, before it. Backward: after and before in
// the search direction, so "after" is the text in front.
template <RichEditSearchDirection kDirection, SearchState kType>
class DirectedIntervalSearchState final : public IntervalSearchState {
 public:
  explicit DirectedIntervalSearchState(TextSearchProvider& provider)
      : IntervalSearchState(provider, RulesOf(kDirection, kType)) {}
};
using FindInSelectionForwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Forward, SearchState::FindInSelection>;
using FindAfterSelectionForwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Forward, SearchState::FindAfterSelection>;
using FindBeforeSelectionForwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Forward, SearchState::FindBeforeSelection>;
using FindAfterCaretForwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Forward, SearchState::FindAfterCaret>;
using FindBeforeCaretForwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Forward, SearchState::FindBeforeCaret>;
using FindInSelectionBackwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Backward, SearchState::FindInSelection>;
using FindAfterSelectionBackwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Backward, SearchState::FindAfterSelection>;
using FindBeforeSelectionBackwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Backward,
                                SearchState::FindBeforeSelection>;
using FindAfterCaretBackwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Backward, SearchState::FindAfterCaret>;
using FindBeforeCaretBackwardState =
    DirectedIntervalSearchState<RichEditSearchDirection::Backward, SearchState::FindBeforeCaret>;

class TextSearchProvider {
 public:
  // The provider of a direction, in the context's current state.
  static std::unique_ptr<TextSearchProvider> CreateForwardProvider(
      PieceTable& piece_table, const SearchParameters& parameters, SearchContext& context);
  static std::unique_ptr<TextSearchProvider> CreateBackwardProvider(
      PieceTable& piece_table, const SearchParameters& parameters, SearchContext& context);
  virtual ~TextSearchProvider();
  TextSearchProvider(const TextSearchProvider&) = delete;
  TextSearchProvider& operator=(const TextSearchProvider&) = delete;

  qw::PieceTable& PieceTable() const { return piece_table_; }
  TextSearchStateBase& State() const { return *state_; }
  const SearchParameters& Parameters() const { return parameters_; }
  SearchContext& Context() const { return context_; }

  // Enters the state and records it in the context.
  void ChangeState(SearchState type);
  // One step: the match's start and end, or nullptr when this interval holds no more (the
  // context then names the next state) or the search is finished.
  virtual std::unique_ptr<RunInfo> FindNextPosition();
  std::unique_ptr<SearchResult> FindInInterval(int32_t start, int32_t end);
  // The last match found is left as it is (protected, or empty): the next step goes on after
  // it instead of after the replacement it would have had.
  void SkipMatch(const RunInfo& match);

  // The next visible position after (before) a log position.
  int32_t NextVisiblePosition(int32_t log_position) const;
  int32_t PreviousVisiblePosition(int32_t log_position) const;
  int32_t DocumentEnd() const;
  // The length of the search string less one for plain text, so that the interval that closes
  // the search reaches past the first one's edge; 0 for regular expressions.
  int32_t Overlap() const;

 protected:
  TextSearchProvider(qw::PieceTable& piece_table, const SearchParameters& parameters,
                     SearchContext& context);
  virtual std::unique_ptr<SearchStrategy> CreateSearchStrategy();
  virtual int32_t GetNextStartPosition(const RunInfo& match) = 0;
  // Where the next step starts after a match that stays: past it (one visible position past
  // an empty one) in the search direction.
  virtual int32_t GetNextStartPositionAfterSkip(const RunInfo& match) const = 0;
  virtual std::unique_ptr<SearchStrategy> CreateStringSearchStrategy() = 0;
  virtual std::unique_ptr<SearchStrategy> CreateRegexSearchStrategy() = 0;
  // Raises "An internal error occurred" for a value outside the states.
  virtual void SetState(SearchState type) = 0;
  void SetStateObject(std::unique_ptr<TextSearchStateBase> state) { state_ = std::move(state); }
  // The replacement text's length for the match (expanded for regular expressions).
  int32_t ReplacementLength() const;

 private:
  qw::PieceTable& piece_table_;  // not owned
  std::unique_ptr<TextSearchStateBase> state_;
  const SearchParameters& parameters_;  // not owned
  SearchContext& context_;              // not owned
};

class TextSearchForwardProvider final : public TextSearchProvider {
 public:
  TextSearchForwardProvider(qw::PieceTable& piece_table, const SearchParameters& parameters,
                            SearchContext& context);

 protected:
  int32_t GetNextStartPosition(const RunInfo& match) override;
  int32_t GetNextStartPositionAfterSkip(const RunInfo& match) const override;
  std::unique_ptr<SearchStrategy> CreateStringSearchStrategy() override;
  std::unique_ptr<SearchStrategy> CreateRegexSearchStrategy() override;
  void SetState(SearchState type) override;
};

class TextSearchBackwardProvider final : public TextSearchProvider {
 public:
  TextSearchBackwardProvider(qw::PieceTable& piece_table, const SearchParameters& parameters,
                             SearchContext& context);

 protected:
  int32_t GetNextStartPosition(const RunInfo& match) override;
  int32_t GetNextStartPositionAfterSkip(const RunInfo& match) const override;
  std::unique_ptr<SearchStrategy> CreateStringSearchStrategy() override;
  std::unique_ptr<SearchStrategy> CreateRegexSearchStrategy() override;
  void SetState(SearchState type) override;
};

}  // namespace qw
