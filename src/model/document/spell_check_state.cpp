/*
 * Keeps three sorted sets of half-open intervals in step with the edits of one story and decides
 * when edited words are queued for checking. Each run notification first drops the marks it
 * touches, while the sets still hold positions from before the edit, then moves the sets, then
 * passes the changed range to OnRangeChanged. That method queues the whole words around the edit
 * but holds back the word the edit ended in, kept as two plain positions. An edit in another word
 * or a selection change that leaves the pending word queues it through CheckModifiedWordNow.
 * PopUncheckedIntervals hands queued text out, and CreateMisspelledInterval records what was found
 * wrong.
 */
#include "model/document/spell_check_state.h"

#include <algorithm>
#include <variant>

#include "base/exception.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/visible_text_filter.h"

namespace qw {

SpellCheckerInterval::SpellCheckerInterval(CustomPieceTable* piece_table,
                                           const DocumentModelPosition& start,
                                           const DocumentModelPosition& end)
    : DocumentInterval(piece_table) {
  SetStartCore(start);
  SetEndCore(end);
}

// ---------------------------------------------------------------------------------------------
// Collections

template <typename T>
int32_t SpellCheckerIntervalCollection<T>::BinarySearch(int32_t position) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const T& item = *inner_list_[static_cast<size_t>(mid)];
    if (item.Start() <= position && position < item.End()) return mid;
    if (position < item.Start()) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  // The complement is negative even for slot 0, so a miss can't be taken for index 0. With [0, 5)
  // and [8, 12), position 8 gives 1, while 5 and 6 both give ~1; an empty list gives ~0.
  return ~lo;
}

// Finds an interval sharing at least one position with [start, end), not necessarily the first
// such one. Touching is not overlap: [0, 5) is not found for the range 5 to 8.
template <typename T>
int32_t SpellCheckerIntervalCollection<T>::BinarySearch(int32_t start, int32_t end) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const T& item = *inner_list_[static_cast<size_t>(mid)];
    if (item.Start() < end && start < item.End()) return mid;
    if (end <= item.Start()) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return ~lo;
}

template <typename T>
void SpellCheckerIntervalCollection<T>::Add(std::unique_ptr<T> interval) {
  // A miss also yields the slot that keeps the list sorted, so one search serves both the test and
  // the insertion.
  const int32_t index = BinarySearch(interval->Start());
  if (index >= 0) ThrowInternalException();
  Insert(~index, std::move(interval));
}

template <typename T>
std::vector<T*> SpellCheckerIntervalCollection<T>::GetIntervals(int32_t start, int32_t end) const {
  int32_t first = BinarySearch(start);
  if (first < 0) first = ~first;
  // Searching for end - 1 leaves out an interval that starts exactly at `end`. With [0, 5) and [8,
  // 12), the range 5 to 8 gives first = 1 and last = 0, so the loop does not run; the range 3 to 9
  // gives both.
  int32_t last = BinarySearch(std::max(end - 1, 0));
  if (last < 0) last = ~last - 1;
  std::vector<T*> result;
  for (int32_t i = first; i <= last; ++i)
    result.push_back(inner_list_[static_cast<size_t>(i)].get());
  return result;
}

template <typename T>
T* SpellCheckerIntervalCollection<T>::FindInterval(int32_t position) const {
  const int32_t index = BinarySearch(position);
  if (index >= 0) return GetItem(index);
  // The complement is the slot after `position`, so the slot before it is the only one that can
  // end there. Given [4, 9) and [9, 12), position 9 finds the second, because holding a position
  // wins over ending at it.
  const int32_t before = ~index - 1;
  if (before >= 0 && GetItem(before)->End() == position) return GetItem(before);
  return nullptr;
}

template <typename T>
T* SpellCheckerIntervalCollection<T>::FindInterval(int32_t start, int32_t end) const {
  const int32_t index = BinarySearch(start, end);
  return index >= 0 ? GetItem(index) : nullptr;
}

template <typename T>
typename SpellCheckerIntervalCollection<T>::IntervalList
SpellCheckerIntervalCollection<T>::ExtractRange(int32_t start, int32_t end) {
  return ExtractRange(GetIntervals(start, end));
}

// Each pointer is looked up afresh, so earlier erasures don't matter; one that is not in the list
// is skipped.
template <typename T>
typename SpellCheckerIntervalCollection<T>::IntervalList
SpellCheckerIntervalCollection<T>::ExtractRange(const std::vector<T*>& intervals) {
  IntervalList result;
  for (T* interval : intervals)
    if (std::unique_ptr<T> taken = Extract(interval)) result.push_back(std::move(taken));
  return result;
}

// Through FindInterval this also takes an interval that merely ends at `position`, which is how
// typing right after a marked word removes its mark.
template <typename T>
std::unique_ptr<T> SpellCheckerIntervalCollection<T>::Extract(int32_t position) {
  return Extract(FindInterval(position));
}

// Returns null for a null or unknown pointer, so the result of a failed FindInterval can be passed
// straight in.
template <typename T>
std::unique_ptr<T> SpellCheckerIntervalCollection<T>::Extract(const T* interval) {
  auto it =
      std::ranges::find_if(inner_list_, [&](const auto& item) { return item.get() == interval; });
  if (interval == nullptr || it == inner_list_.end()) return nullptr;
  std::unique_ptr<T> result = std::move(*it);
  inner_list_.erase(it);
  // The interval lives on with the caller, so the end index must let go of it or it would go on
  // being moved by later edits.
  end_index_.Detach(*result);
  return result;
}

// The member templates are defined in this source file, so a collection of another interval type
// needs its own instantiation here or it will not link.
template class SpellCheckerIntervalCollection<MisspelledInterval>;
template class SpellCheckerIntervalCollection<UncheckedInterval>;

void MisspelledIntervalCollection::AddIfNotExists(std::unique_ptr<MisspelledInterval> interval) {
  const int32_t index = BinarySearch(interval->Start());
  if (index < 0) {
    Insert(~index, std::move(interval));
    return;
  }
  const MisspelledInterval& existing = *GetItem(index);
  // The error type is not compared: the interval already there keeps its own. Different bounds
  // from the same or an overlapped start count as an internal error.
  if (existing.Start() == interval->Start() && existing.End() == interval->End()) return;
  ThrowInternalException();
}

// Cuts only strictly inside the interval, so neither piece is ever empty; at an edge it returns
// false and changes nothing. Splitting [0, 20) at 8 leaves [0, 8) at `index` and [8, 20) right
// after it.
bool UncheckedIntervalCollection::SplitInterval(int32_t index,
                                                const DocumentModelPosition& position) {
  UncheckedInterval& interval = *GetItem(index);
  if (!(interval.Start() < position.LogPosition() && position.LogPosition() < interval.End()))
    return false;
  auto after = std::make_unique<UncheckedInterval>(PieceTable(), position, position);
  // The new piece must take the end before the old interval is shortened below, or the original
  // end would be lost. The reference stays valid across the insertion because the list holds
  // pointers.
  after->TakeEndFrom(interval);
  Insert(index + 1, std::move(after));
  interval.SetEndPosition(position);
  return true;
}

std::vector<UncheckedInterval*> UncheckedIntervalCollection::ObtainIntervals(
    const DocumentModelPosition& start, const DocumentModelPosition& end) {
  int32_t first = BinarySearch(start.LogPosition());
  if (first >= 0) {
    // After a split the piece before `start` keeps the old index, so the range begins one further
    // on.
    if (SplitInterval(first, start)) ++first;
  } else {
    first = ~first;
  }
  // Searched only after the first split, which may have shifted the indices. For [0, 20) and the
  // range 5 to 12, the first split gives [0, 5) and [5, 20), the search for 11 finds the second,
  // and the next split leaves [5, 12) as the only result.
  int32_t last = BinarySearch(std::max(end.LogPosition() - 1, 0));
  if (last >= 0) {
    SplitInterval(last, end);
  } else {
    last = ~last - 1;
  }
  std::vector<UncheckedInterval*> result;
  for (int32_t i = first; i <= last; ++i) result.push_back(GetItem(i));
  return result;
}

void UncheckedIntervalCollection::Add(std::unique_ptr<UncheckedInterval> interval) {
  // Nothing to check. Inside a queued interval an empty one would also find the piece that
  // ObtainIntervals split off at its position still there.
  if (interval->End() <= interval->Start()) return;
  // The extracted pieces are destroyed at once, since the new interval covers them. Adding [8, 15)
  // to [0, 10) and [15, 20) first cuts out [8, 10), then joins both neighbours into a single [0,
  // 20).
  ExtractRange(ObtainIntervals(interval->Interval().Start(), interval->Interval().End()));
  int32_t index = BinarySearch(interval->Start());
  if (index >= 0) ThrowInternalException();
  index = ~index;
  Insert(index, std::move(interval));
  IntervalList& list = InnerList();
  auto at = [&](int32_t i) -> UncheckedInterval& { return *list[static_cast<size_t>(i)]; };
  // A merged interval keeps the end of the one it takes in, history and all.
  if (index > 0 && at(index - 1).End() == at(index).Start()) {
    // The end is taken before the erase destroys its owner. Stepping `index` back makes the merge
    // to the right extend the joined interval.
    at(index - 1).TakeEndFrom(at(index));
    list.erase(list.begin() + index);
    --index;
  }
  if (index + 1 < Count() && at(index).End() == at(index + 1).Start()) {
    at(index).TakeEndFrom(at(index + 1));
    list.erase(list.begin() + index + 1);
  }
}

void UncheckedIntervalCollection::OnRunRemoved(const RunRemoved& n) {
  IntervalList& list = InnerList();
  // Goes backwards so that erasing an entry does not shift those still to be visited.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    Notify(*list[static_cast<size_t>(i)], n);
    if (list[static_cast<size_t>(i)]->Length() == 0) list.erase(list.begin() + i);
  }
}

bool IgnoredList::Contains(int32_t start, int32_t end, std::u16string_view word) const {
  return Contains(word) || FindInterval(start, end) != nullptr;
}

bool IgnoredList::Contains(std::u16string_view word) const {
  return std::ranges::any_of(
      ignore_all_list_, [&](const std::u16string& w) { return SameTextIgnoringCase(w, word); });
}

// Drops only the first match, while adding a word does not look for duplicates: a word added twice
// stays ignored until it is removed twice.
bool IgnoredList::Remove(std::u16string_view word) {
  auto it = std::ranges::find_if(
      ignore_all_list_, [&](const std::u16string& w) { return SameTextIgnoringCase(w, word); });
  if (it == ignore_all_list_.end()) return false;
  ignore_all_list_.erase(it);
  return true;
}

// An ignored interval is looked up by its bounds alone, so its error type carries no meaning here.
void IgnoredList::Add(const DocumentModelPosition& start, const DocumentModelPosition& end) {
  Add(std::make_unique<MisspelledInterval>(PieceTable(), start, end, SpellingError::Unknown));
}

// Forgets the words ignored everywhere as well as the intervals, so a Reset of the manager loses
// both.
void IgnoredList::Clear() {
  SpellCheckerIntervalCollection::Clear();
  ignore_all_list_.clear();
}

// ---------------------------------------------------------------------------------------------
// RichEditSpellCheckerManager

RichEditSpellCheckerManager::RichEditSpellCheckerManager(qw::PieceTable& piece_table)
    : piece_table_(&piece_table),
      misspelled_intervals_(&piece_table),
      unchecked_intervals_(&piece_table),
      ignored_intervals_(&piece_table) {}

// The selection handler captures this manager, so it must be gone before the manager is. A manager
// still subscribed needs its piece table and document model alive here.
RichEditSpellCheckerManager::~RichEditSpellCheckerManager() { UnsubscribeSelection(); }

// Starts a new manager of the same kind for another piece table; none of this one's sets or
// pending word are carried over.
std::unique_ptr<RichEditSpellCheckerManager> RichEditSpellCheckerManager::CreateInstance(
    qw::PieceTable& piece_table) {
  return std::make_unique<RichEditSpellCheckerManager>(piece_table);
}

// Overridden so that managers created from this one stay disabled too.
std::unique_ptr<RichEditSpellCheckerManager> EmptySpellCheckerManager::CreateInstance(
    qw::PieceTable& piece_table) {
  return std::make_unique<EmptySpellCheckerManager>(piece_table);
}

void RichEditSpellCheckerManager::InitializeUncheckedInterval() {
  unchecked_intervals_.Clear();
  unchecked_intervals_.Add(std::make_unique<UncheckedInterval>(
      piece_table_,
      DocumentModelPosition::FromLogPosition(piece_table_,
                                             piece_table_->DocumentStartLogPosition()),
      DocumentModelPosition::FromDocumentEnd(piece_table_)));
}

// Leaves the unchecked set empty and only raises the flag; InitializeUncheckedInterval is what
// queues the text again.
void RichEditSpellCheckerManager::Reset() {
  should_check_document_ = true;
  ClearIntervals();
  ResetModifiedWord();
}

void RichEditSpellCheckerManager::ClearIntervals() {
  misspelled_intervals_.Clear();
  unchecked_intervals_.Clear();
  ignored_intervals_.Clear();
}

// The equal bounds make an empty range, which CheckModifiedWordNow takes as no pending word. A
// caller that still wants the word checked must call that method first.
void RichEditSpellCheckerManager::ResetModifiedWord() {
  modified_word_start_ = -1;
  modified_word_end_ = -1;
  UnsubscribeSelection();
}

// Dropping the old subscription first keeps at most one handler, however many edits in a row
// arrive here.
void RichEditSpellCheckerManager::SubscribeSelection() {
  UnsubscribeSelection();
  selection_token_ = piece_table_->DocumentModel()->InnerSelectionChanged().Add(
      [this](SimpleDocumentModel*, const EventArgs&) { OnInnerSelectionChanged(); });
}

// Also reached from inside the handler itself, when OnInnerSelectionChanged resets the pending
// word.
void RichEditSpellCheckerManager::UnsubscribeSelection() {
  if (selection_token_ == kNoEventToken) return;
  piece_table_->DocumentModel()->InnerSelectionChanged().Remove(selection_token_);
  selection_token_ = kNoEventToken;
}

// Only the part within the range leaves the queue: popping 10 to 20 from [0, 50) returns [10, 20)
// and keeps [0, 10) and [20, 50) queued.
std::vector<std::unique_ptr<UncheckedInterval>> RichEditSpellCheckerManager::PopUncheckedIntervals(
    const DocumentModelPosition& start, const DocumentModelPosition& end) {
  return unchecked_intervals_.ExtractRange(unchecked_intervals_.ObtainIntervals(start, end));
}

void RichEditSpellCheckerManager::RemoveMisspelledIntervals(int32_t start, int32_t end) {
  std::vector<MisspelledInterval*> intervals = misspelled_intervals_.GetIntervals(start, end);
  // A repeated word starting exactly here is the one being reported: it stays.
  if (!intervals.empty() && intervals.front()->Start() == start &&
      intervals.front()->ErrorType() == SpellingError::Repeating)
    intervals.erase(intervals.begin());
  // Marks are not split as unchecked intervals are: one that lies only partly in the range goes
  // whole.
  misspelled_intervals_.ExtractRange(intervals);
}

// Old marks over the range should be taken out first with RemoveMisspelledIntervals, since one
// that holds `start` with other bounds raises the internal error.
void RichEditSpellCheckerManager::CreateMisspelledInterval(const DocumentModelPosition& start,
                                                           const DocumentModelPosition& end,
                                                           SpellingError error_type) {
  misspelled_intervals_.AddIfNotExists(
      std::make_unique<MisspelledInterval>(piece_table_, start, end, error_type));
}

void RichEditSpellCheckerManager::MarkRangeUnchecked(const DocumentModelPosition& start,
                                                     const DocumentModelPosition& end) {
  SpellCheckerWordIterator words(piece_table_, piece_table_->GetVisibleTextFilter());
  const DocumentModelPosition word_start = words.MoveToWordStart(start, false);
  const DocumentModelPosition word_end = words.MoveToWordEnd(end);
  // The maximum keeps the whole edited range queued even where the word end found lies before
  // `end`.
  unchecked_intervals_.Add(
      std::make_unique<UncheckedInterval>(piece_table_, word_start, std::max(word_end, end)));
}

bool RichEditSpellCheckerManager::IsRangeEditable(const DocumentModelPosition& start,
                                                  const DocumentModelPosition& end) const {
  return piece_table_->CanEditRange(start.LogPosition(), end.LogPosition());
}

bool RichEditSpellCheckerManager::HasVisibleRun(const DocumentModelPosition& start,
                                                const DocumentModelPosition& end) const {
  // A range ending at the very start of a run holds nothing of that run.
  const int32_t last =
      std::max(start.RunIndex(), end.GetRunOffset() == 0 ? end.RunIndex() - 1 : end.RunIndex());
  const IVisibleTextFilter& filter = piece_table_->GetVisibleTextFilter();
  // At least the run holding `start` is tested, even for an empty range. From run 3 to offset 0 of
  // run 5, runs 3 and 4 are tested.
  for (int32_t i = start.RunIndex(); i <= last; ++i)
    if (filter.IsRunVisible(i)) return true;
  return false;
}

// Takes positions from after the edit, so the sets must already have been moved. For a deletion
// both ends are equal, and the words around the gap are still queued.
void RichEditSpellCheckerManager::OnRangeChanged(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end) {
  if (!HasVisibleRun(start, end)) {
    // Nothing to read here: the word left pending elsewhere is queued, and no word is pending.
    CheckModifiedWordNow();
    ResetModifiedWord();
    return;
  }
  // Text that can't be edited is not queued, and a word pending elsewhere stays pending.
  if (!IsRangeEditable(start, end)) return;
  MarkRangeUnchecked(start, end);
  // An undo or redo puts runs and paragraphs back one item at a time: until it is done the words
  // around a run put back cannot be read (a run's paragraph may not be back yet). The range stays
  // unchecked for the checker, and the word pending elsewhere stays pending.
  if (piece_table_->DocumentModel()->History().IsHistoryDisabled()) return;
  SpellCheckerWordIterator words(piece_table_, piece_table_->GetVisibleTextFilter());
  // The word the edit ended in: the one holding the character just before its end.
  const int32_t last = std::max(end.LogPosition() - 1, start.LogPosition());
  const DocumentModelPosition word_start =
      words.MoveToWordStart(DocumentModelPosition::FromLogPosition(piece_table_, last), false);
  const DocumentModelPosition word_end = words.MoveToWordEnd(word_start);
  // A word left pending elsewhere would never be checked once forgotten: check it now. The edit
  // is in the pending word only when the two share a character; one that merely touches its end
  // (Enter or a blank right after it) is in the next word.
  const bool in_pending_word = word_start.LogPosition() < modified_word_end_ &&
                               modified_word_start_ < word_end.LogPosition();
  // Must run before the bounds are overwritten below. With [4, 9) pending and a blank typed at 9,
  // the new word starts at 9, so 9 < 9 fails and [4, 9) is queued.
  if (modified_word_start_ < modified_word_end_ && !in_pending_word) CheckModifiedWordNow();
  modified_word_start_ = word_start.LogPosition();
  modified_word_end_ = word_end.LogPosition();
  // Takes the pending word back out of what was queued above, so the checker does not see it yet.
  // After a paste over 10 to 40 whose last word is [35, 40), the part from 10 to 35 stays queued.
  if (unchecked_intervals_.ExtractRange(unchecked_intervals_.ObtainIntervals(word_start, word_end))
          .empty())
    return;
  SubscribeSelection();
}

void RichEditSpellCheckerManager::OnInnerSelectionChanged() {
  const Selection& selection =
      static_cast<const Selection&>(piece_table_->DocumentModel()->Selection());
  if (selection.PieceTable() != piece_table_) return;
  const RunInfo& interval = selection.Interval();
  const int32_t caret = interval.NormalizedEnd().LogPosition();
  const bool is_caret =
      interval.NormalizedEnd().LogPosition() <= interval.NormalizedStart().LogPosition();
  // Both ends count as inside: with [4, 9) pending, a caret at 9 is still typing the word and one
  // at 10 has left it. A selection that is not empty counts as leaving.
  if (is_caret && modified_word_start_ <= caret && caret <= modified_word_end_) return;
  CheckModifiedWordNow();
  ResetModifiedWord();
}

// Queues the pending word but leaves its bounds as they are; callers reset or replace them.
void RichEditSpellCheckerManager::CheckModifiedWordNow() {
  if (!(modified_word_start_ < modified_word_end_)) return;
  // The bounds are plain numbers that no notification moves, so they may lie outside a story that
  // has since shrunk. They are tested before being turned into positions.
  if (modified_word_start_ < piece_table_->DocumentStartLogPosition() ||
      modified_word_end_ > piece_table_->DocumentEndLogPosition())
    return;
  const DocumentModelPosition start =
      DocumentModelPosition::FromLogPosition(piece_table_, modified_word_start_);
  const DocumentModelPosition end =
      DocumentModelPosition::FromLogPosition(piece_table_, modified_word_end_);
  if (!HasVisibleRun(start, end) || !IsRangeEditable(start, end)) return;
  MarkRangeUnchecked(start, end);
  using A = DocumentModelChangeAction;
  piece_table_->DocumentModel()->ApplyChangesCore(
      *piece_table_, {A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout},
      start.RunIndex(), end.RunIndex());
}

// Every notification handler of the manager asks this first, so a disabled manager never fills its
// sets and edits of other stories are passed over.
bool RichEditSpellCheckerManager::Mine(const CustomPieceTable* piece_table) const {
  return Enabled() && piece_table == piece_table_;
}

template <typename N>
void RichEditSpellCheckerManager::NotifyCollections(const N& n) {
  Notify(misspelled_intervals_, n);
  Notify(unchecked_intervals_, n);
  Notify(ignored_intervals_, n);
}

// Takes at most one interval from each set. The unchecked set is left alone because the changed
// range is queued again afterwards.
void RichEditSpellCheckerManager::RemoveAt(int32_t position) {
  misspelled_intervals_.Remove(position);
  ignored_intervals_.Remove(position);
}

void RichEditSpellCheckerManager::RemoveRangeOfMarks(int32_t start, int32_t end) {
  misspelled_intervals_.RemoveRange(start, end);
  ignored_intervals_.RemoveRange(start, end);
}

void RichEditSpellCheckerManager::ForwardTextNotification(const TextNotification& notification) {
  std::visit(
      [this](const auto& n) {
        if (Mine(n.piece_table)) NotifyCollections(n);
      },
      notification);
}

void RichEditSpellCheckerManager::OnRunInserted(const RunInserted& n) {
  if (!Mine(n.piece_table)) return;
  const DocumentModelPosition start =
      DocumentModelPosition::FromRunStart(piece_table_, n.new_run_index);
  // The run is already in the story but the marks are not yet moved, so its start is also the
  // insertion point in their terms. A mark over [4, 9) goes when text is inserted at 6 or at 9.
  RemoveAt(start.LogPosition());
  NotifyCollections(n);
  OnRangeChanged(start, DocumentModelPosition::FromRunEnd(piece_table_, n.new_run_index));
}

void RichEditSpellCheckerManager::OnRunRemoved(const RunRemoved& n) {
  if (!Mine(n.piece_table)) return;
  // The run is already gone, so its old index now names the run after it, or nothing when it was
  // the last.
  const DocumentModelPosition at =
      n.run_index < piece_table_->Runs().Count()
          ? DocumentModelPosition::FromRunStart(piece_table_, n.run_index)
          : DocumentModelPosition::FromDocumentEnd(piece_table_);
  // The marks still hold positions from before the removal: for a run of length 6 that began at
  // 10, those overlapping [10, 16) are dropped before the rest move.
  RemoveRangeOfMarks(at.LogPosition(), at.LogPosition() + n.length);
  NotifyCollections(n);
  OnRangeChanged(at, at);
}

void RichEditSpellCheckerManager::OnRunMerged(const RunMerged& n) {
  if (!Mine(n.piece_table)) return;
  // The story keeps the start of the run typed into: no walk over the paragraph per keystroke.
  const DocumentModelPosition run_end = piece_table_->RunEndPosition(n.run_index);
  const int32_t old_end = n.append_log_position;
  RemoveAt(old_end);
  NotifyCollections(n);
  // Only the appended text counts as changed: one character typed at 9 gives the range 9 to 10.
  OnRangeChanged(DocumentModelPosition::FromLogPosition(piece_table_, old_end), run_end);
}

void RichEditSpellCheckerManager::OnRunUnmerged(const RunUnmerged& n) {
  if (!Mine(n.piece_table)) return;
  const DocumentModelPosition run_end = piece_table_->RunEndPosition(n.run_index);
  // Subtracting the delta gives the old end of the run. With a delta of -3 and the run now ending
  // at 20, marks overlapping [20, 23) are dropped.
  RemoveRangeOfMarks(run_end.LogPosition(), run_end.LogPosition() - n.delta_run_length);
  NotifyCollections(n);
  const DocumentModelPosition at = piece_table_->RunStartPosition(n.run_index);
  OnRangeChanged(at, at);
}

}  // namespace qw
