// Find and replace run as a series of short commands (find next, replace, replace all) that the
// user repeats. The search context is what lives between them: which series is running, where
// the selection was when it began (two anchors that follow the edits replacements make), how many
// matches and replacements were made, and where the search stands.
//
// A series is the logical action of a command: Find and Replace in one direction continue one
// series; ReplaceAll, or the other direction, starts a new one. A selection change between two
// commands ends the series; the selection changes the commands make themselves (between
// BeginSearch and EndSearch) do not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/enum_set.h"
#include "base/multicast_event.h"
#include "base/regex.h"
#include "model/core/document_model_position.h"
#include "model/core/events.h"
#include "model/core/structure_changed_listener.h"
#include "model/intervals/document_intervals.h"

namespace qw {

class DocumentModel;
class PieceTable;

enum class SearchAction : uint8_t { Find, Replace, ReplaceAll };
enum class RichEditSearchDirection : uint8_t { Forward, Backward };
enum class SearchLogicalAction : uint8_t {
  None,
  FindReplaceForward,
  FindReplaceBackward,
  ReplaceAllForward,
  ReplaceAllBackward,
};
enum class SearchState : uint8_t {
  FindStart,
  FindInSelection,
  FindAfterSelection,
  FindBeforeSelection,
  FindAfterCaret,
  FindBeforeCaret,
  FindFinish,
};
enum class SearchScope : uint8_t { None, SelectedText, AboveSelectedText, BelowSelectedText };
enum class RichEditSearchOption : uint8_t { CaseSensitive, WholeWord };
using RichEditSearchOptions = EnumSet<RichEditSearchOption>;

SearchLogicalAction LogicalActionOf(SearchAction action, RichEditSearchDirection direction);

// What the user asked to find and replace with.
class SearchParameters {
 public:
  RichEditSearchOptions SearchOptions() const { return search_options_; }
  bool CaseSensitive() const {
    return search_options_.Contains(RichEditSearchOption::CaseSensitive);
  }
  void SetCaseSensitive(bool value) { SetOption(RichEditSearchOption::CaseSensitive, value); }
  bool FindWholeWord() const { return search_options_.Contains(RichEditSearchOption::WholeWord); }
  void SetFindWholeWord(bool value) { SetOption(RichEditSearchOption::WholeWord, value); }
  bool FindInSelection() const { return find_in_selection_; }
  void SetFindInSelection(bool value) { find_in_selection_ = value; }
  bool UseRegularExpression() const { return use_regular_expression_; }
  void SetUseRegularExpression(bool value) { use_regular_expression_ = value; }
  const std::u16string& SearchString() const { return search_string_; }
  void SetSearchString(std::u16string value) { search_string_ = std::move(value); }
  const std::u16string& ReplaceString() const { return replace_string_; }
  void SetReplaceString(std::u16string value) { replace_string_ = std::move(value); }

 private:
  void SetOption(RichEditSearchOption option, bool value) {
    if (value) {
      search_options_.Include(option);
    } else {
      search_options_.Exclude(option);
    }
  }

  RichEditSearchOptions search_options_;
  bool find_in_selection_ = false;
  bool use_regular_expression_ = false;
  std::u16string search_string_;
  std::u16string replace_string_;
};

// The counters and state of one series.
struct SearchContextInfo {
  int32_t match_count = 0;
  int32_t replace_count = 0;
  bool start_of_interval_search = true;
  int32_t last_result = 0;
  qw::SearchState search_state = SearchState::FindStart;
  qw::SearchScope search_scope = SearchScope::None;
};

// Told to the find dialog between two search intervals; it decides whether the search goes on.
class SearchCompleteEventArgs : public CancelEventArgs {
 public:
  SearchCompleteEventArgs(SearchAction action, RichEditSearchDirection direction,
                          SearchScope search_scope)
      : CancelEventArgs(false), action_(action), direction_(direction), scope_(search_scope) {}
  SearchAction Action() const { return action_; }
  RichEditSearchDirection Direction() const { return direction_; }
  SearchScope Scope() const { return scope_; }
  int32_t MatchCount() const { return match_count_; }
  void SetMatchCount(int32_t value) { match_count_ = value; }
  int32_t ReplaceCount() const { return replace_count_; }
  void SetReplaceCount(int32_t value) { replace_count_ = value; }
  const std::u16string& SearchString() const { return search_string_; }
  void SetSearchString(std::u16string value) { search_string_ = std::move(value); }
  const std::u16string& ReplaceString() const { return replace_string_; }
  void SetReplaceString(std::u16string value) { replace_string_ = std::move(value); }
  // True when the whole document has been searched.
  bool EntireDocument() const { return entire_document_; }
  void SetEntireDocument(bool value) { entire_document_ = value; }
  bool Continue() const { return continue_; }
  void SetContinue(bool value) { continue_ = value; }

 private:
  SearchAction action_;
  RichEditSearchDirection direction_;
  SearchScope scope_;
  int32_t match_count_ = 0;
  int32_t replace_count_ = 0;
  std::u16string search_string_;
  std::u16string replace_string_;
  bool entire_document_ = false;
  bool continue_ = false;
};

// The last regular-expression match, with the model position where the searched text began.
class BufferedRegexSearchResult {
 public:
  BufferedRegexSearchResult(std::shared_ptr<const Regex> regex, RegexMatch match,
                            const DocumentModelPosition& offset)
      : regex_(std::move(regex)), match_(std::move(match)), offset_(offset) {}
  const Regex& RegEx() const { return *regex_; }
  const RegexMatch& Match() const { return match_; }
  const DocumentModelPosition& Offset() const { return offset_; }
  int32_t AbsolutePosition() const { return absolute_position_; }
  void SetAbsolutePosition(int32_t value) { absolute_position_ = value; }

 private:
  std::shared_ptr<const Regex> regex_;
  RegexMatch match_;
  DocumentModelPosition offset_;
  int32_t absolute_position_ = -1;
};

class SearchContext final : public TextNotificationForwarder {
 public:
  explicit SearchContext(qw::PieceTable& piece_table);
  ~SearchContext();
  SearchContext(const SearchContext&) = delete;
  SearchContext& operator=(const SearchContext&) = delete;

  qw::PieceTable& PieceTable() const { return *piece_table_; }
  qw::DocumentModel& DocumentModel() const;
  SearchLogicalAction LogicalAction() const { return logical_action_; }
  SearchAction Action() const { return action_; }
  RichEditSearchDirection Direction() const { return direction_; }

  int32_t MatchCount() const { return info_.match_count; }
  void SetMatchCount(int32_t value) { info_.match_count = value; }
  int32_t ReplaceCount() const { return info_.replace_count; }
  void SetReplaceCount(int32_t value) { info_.replace_count = value; }
  int32_t StartAt() const { return info_.last_result; }
  void SetStartAt(int32_t value) { info_.last_result = value; }
  int32_t LastResult() const { return info_.last_result; }
  bool StartOfIntervalSearch() const { return info_.start_of_interval_search; }
  void SetStartOfIntervalSearch(bool value) { info_.start_of_interval_search = value; }
  qw::SearchState SearchState() const { return info_.search_state; }
  void SetSearchState(qw::SearchState value) { info_.search_state = value; }
  qw::SearchScope SearchScope() const { return info_.search_scope; }
  void SetSearchScope(qw::SearchScope value) { info_.search_scope = value; }

  bool IsExecuteLocked() const { return suspend_count_ > 0; }
  bool StartOfSearch() const { return info_.search_state == SearchState::FindStart; }
  bool EndOfSearch() const { return info_.search_state == SearchState::FindFinish; }
  // Where the selection began and ended when the series started, following edits since; -1
  // while no series runs.
  int32_t StartSelection() const;
  int32_t EndSelection() const;
  const DocumentModelPositionAnchor* StartSelectionAnchor() const { return start_anchor_.get(); }
  const DocumentModelPositionAnchor* EndSelectionAnchor() const { return end_anchor_.get(); }
  const BufferedRegexSearchResult* MatchInfo() const { return match_info_.get(); }
  void SetMatchInfo(std::unique_ptr<BufferedRegexSearchResult> value) {
    match_info_ = std::move(value);
  }

  // Brackets one command; they nest, and only the outermost pair starts or ends anything.
  void BeginSearch(SearchAction action, RichEditSearchDirection direction);
  void EndSearch();
  void StopSearching() { info_.search_state = SearchState::FindFinish; }
  // Ends the series: counters back to their start, no anchors, no match.
  void Clear();
  std::unique_ptr<SearchCompleteEventArgs> CreateEventArgs(std::u16string search_string,
                                                           std::u16string replace_string) const;

 private:
  // The remembered selection follows the text notifications of the searched story.
  void ForwardTextNotification(const TextNotification& notification) override;
  template <typename N>
  void Follow(const N& notification);
  void StartSeries(SearchLogicalAction logical_action);
  void ListenToSelection();
  void StopListeningToSelection();

  qw::PieceTable* piece_table_;  // not owned
  SearchContextInfo info_;
  std::unique_ptr<BufferedRegexSearchResult> match_info_;
  DocumentModelPosition start_pos_;
  DocumentModelPosition end_pos_;
  std::unique_ptr<DocumentModelPositionAnchor> start_anchor_;
  std::unique_ptr<DocumentModelPositionAnchor> end_anchor_;
  SearchLogicalAction logical_action_ = SearchLogicalAction::None;
  SearchAction action_ = SearchAction::Find;
  RichEditSearchDirection direction_ = RichEditSearchDirection::Forward;
  int32_t suspend_count_ = 0;
  EventToken selection_token_ = kNoEventToken;
};

}  // namespace qw
