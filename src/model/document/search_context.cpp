/*
 * Carries a find or replace series from one command to the next. BeginSearch compares the
 * command's logical action with the stored one and, when they differ, takes the current selection
 * as the new starting point. The outermost EndSearch either clears a finished series or subscribes
 * to selection changes, and the next BeginSearch drops that subscription before the command moves
 * the selection itself. Text notifications are passed on to the two anchors while they exist.
 */
#include "model/document/search_context.h"

#include <variant>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"

namespace qw {

SearchLogicalAction LogicalActionOf(SearchAction action, RichEditSearchDirection direction) {
  const bool forward = direction == RichEditSearchDirection::Forward;
  if (action == SearchAction::ReplaceAll)
    return forward ? SearchLogicalAction::ReplaceAllForward
                   : SearchLogicalAction::ReplaceAllBackward;
  return forward ? SearchLogicalAction::FindReplaceForward
                 : SearchLogicalAction::FindReplaceBackward;
}

SearchContext::SearchContext(qw::PieceTable& piece_table) : piece_table_(&piece_table) {}

// The subscribed handler captures this object, so it must be removed first. Removal reaches the
// model through the piece table, which therefore still has to be alive here.
SearchContext::~SearchContext() { StopListeningToSelection(); }

qw::DocumentModel& SearchContext::DocumentModel() const { return *piece_table_->DocumentModel(); }

// The anchor, not the position, tells whether a series runs: Clear drops the anchors but leaves
// the old values in start_pos_ and end_pos_.
int32_t SearchContext::StartSelection() const {
  return start_anchor_ ? start_pos_.LogPosition() : -1;
}

int32_t SearchContext::EndSelection() const { return end_anchor_ ? end_pos_.LogPosition() : -1; }

void SearchContext::BeginSearch(SearchAction action, RichEditSearchDirection direction) {
  if (!IsExecuteLocked()) {
    action_ = action;
    direction_ = direction;
    const SearchLogicalAction logical_action = LogicalActionOf(action, direction);
    // Find forward and then Replace forward both map to FindReplaceForward, so counts and anchors
    // are kept; a backward Find differs and starts over. After Clear the stored action is None,
    // which no command maps to, so the next command starts a series.
    if (logical_action != logical_action_) StartSeries(logical_action);
    StopListeningToSelection();
  }
  ++suspend_count_;
}

void SearchContext::EndSearch() {
  if (suspend_count_ <= 0) return;  // an unmatched end changes nothing
  if (--suspend_count_ > 0) return;
  if (EndOfSearch()) {
    Clear();
    return;
  }
  ListenToSelection();
}

void SearchContext::Clear() {
  info_ = {};
  start_anchor_.reset();
  end_anchor_.reset();
  match_info_.reset();
  logical_action_ = SearchLogicalAction::None;
}

// Counts and state are read as they stand, so call this before the outermost EndSearch, which
// resets them once the search has finished.
std::unique_ptr<SearchCompleteEventArgs> SearchContext::CreateEventArgs(
    std::u16string search_string, std::u16string replace_string) const {
  auto args = std::make_unique<SearchCompleteEventArgs>(action_, direction_, info_.search_scope);
  args->SetMatchCount(info_.match_count);
  args->SetReplaceCount(info_.replace_count);
  args->SetEntireDocument(EndOfSearch());
  args->SetSearchString(std::move(search_string));
  args->SetReplaceString(std::move(replace_string));
  return args;
}

template <typename N>
void SearchContext::Follow(const N& notification) {
  if (start_anchor_) Notify(*start_anchor_, notification);
  if (end_anchor_) Notify(*end_anchor_, notification);
}

void SearchContext::ForwardTextNotification(const TextNotification& notification) {
  std::visit([this](const auto& n) { Follow(n); }, notification);
}

void SearchContext::StartSeries(SearchLogicalAction logical_action) {
  Clear();
  // The full model makes every selection, and it makes Selections.
  const RunInfo& interval = static_cast<qw::Selection&>(DocumentModel().Selection()).Interval();
  start_pos_ = interval.NormalizedStart();
  end_pos_ = interval.NormalizedEnd();
  start_anchor_ = std::make_unique<DocumentModelPositionAnchor>(start_pos_);
  end_anchor_ = std::make_unique<DocumentModelPositionAnchor>(end_pos_);
  logical_action_ = logical_action;
}

void SearchContext::ListenToSelection() {
  if (selection_token_ != kNoEventToken) return;
  selection_token_ =
      DocumentModel().InnerSelectionChanged().Add([this](SimpleDocumentModel*, const EventArgs&) {
        // The user moved the selection between two commands: the next one starts afresh.
        Clear();
        StopListeningToSelection();
      });
}

void SearchContext::StopListeningToSelection() {
  if (selection_token_ == kNoEventToken) return;
  DocumentModel().InnerSelectionChanged().Remove(selection_token_);
  selection_token_ = kNoEventToken;
}

}  // namespace qw
