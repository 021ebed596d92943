/*
 * Keeps the ends of document intervals in place while the runs and paragraphs of a piece table
 * change, through undo and redo as well. DocumentIntervalCollection hands each notification for
 * its piece table to an IntervalEndIndex, which keeps the ends sorted and has the notification
 * delivered for intervals with an end near the edit. A DocumentInterval then moves its ends
 * through DocumentModelPositionAnchor, which uses the history id to put an end back on undo. Ends
 * past the edit get a pending shift instead, so an interval must be synced before its stored
 * positions are read.
 */
#include "model/core/document_intervals.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// DocumentModelPositionAnchor

bool DocumentModelPositionAnchor::ShouldChangeForId(int32_t id) const {
  // A recorded id means that this end stayed where it was while the edit with that id took text
  // out at it, so putting the text back must not push the end along. Example: run 5 is removed
  // under id 9 with the end at its start, and 9 is recorded; when run 5 is inserted again under id
  // 9, the end stays at run 5 instead of moving to run 6. Id 0 is not tracked, so such an
  // insertion moves the end.
  if (!ids_->has_value() || id == 0) return true;
  return !std::binary_search((*ids_)->begin(), (*ids_)->end(), id);
}

// Keeps the list sorted and free of duplicates, because ShouldChangeForId searches it by
// bisection. The list is created with the first id. A probe made by InverseRestores has
// records_ids_ off and must leave the shared list as it is.
void DocumentModelPositionAnchor::RecordId(int32_t id) {
  if (id == 0 || !records_ids_) return;
  if (!ids_->has_value()) ids_->emplace();
  std::vector<int32_t>& ids = **ids_;
  auto it = std::lower_bound(ids.begin(), ids.end(), id);
  if (it == ids.end() || *it != id) ids.insert(it, id);
}

namespace {

// Compares all four parts: two positions can share a log position and still differ in run or
// paragraph, which matters for how the next edit moves them.
bool SameInFull(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.ParagraphIndex() == b.ParagraphIndex() &&
         a.RunIndex() == b.RunIndex() && a.RunStartLogPosition() == b.RunStartLogPosition();
}

}  // namespace

// An undo or redo carries the id of the edit it reverses, so a remembered position is tried first,
// and only without one does the end move by the rules in Apply. What those rules lose is then
// noted: if the inverse would not bring the end back to where it was, the positions before and
// after are kept for the next notification with this id.
template <typename N>
void DocumentModelPositionAnchor::FollowUndoable(const N& notification) {
  if (!Mine(notification.piece_table)) return;
  const int32_t id = notification.history_notification_id;
  if (TakeRememberedBack(id)) return;
  const DocumentModelPosition before = *pos_;
  Apply(notification);
  // Example: a run of 5 starting at 10 is removed while the end stands at 13. Apply moves the end
  // to 10, and the inverse insertion would carry it to 15, not 13, so the position is remembered.
  // Ends at 10 or at 20 come back by the rules alone and need no entry.
  if (id == 0 || InverseRestores(before, notification)) return;
  remembered_->push_back({.notification_id = id, .before = before, .after = *pos_});
}

// The entry is taken out even when it does not apply: if the end no longer stands where the edit
// left it, the remembered position is out of date, and the caller falls back on the Apply rules.
bool DocumentModelPositionAnchor::TakeRememberedBack(int32_t id) {
  if (id == 0) return false;
  RememberedPositionList& list = *remembered_;
  auto it = std::find_if(list.rbegin(), list.rend(),
                         [id](const RememberedPosition& r) { return r.notification_id == id; });
  if (it == list.rend()) return false;
  const RememberedPosition remembered = *it;
  // The base() of a reverse iterator points one past its element, so std::next(it).base() is the
  // forward iterator to the element itself. The entry was copied out beforehand because erasing
  // destroys it.
  list.erase(std::next(it).base());
  if (!SameInFull(*pos_, remembered.after)) return false;
  position_changed_ = !SameInFull(*pos_, remembered.before);
  pos_->CopyFrom(remembered.before);
  return true;
}

// Runs the inverse on a copy of the end, after Apply, so that an id Apply has just recorded counts
// in the answer. The probe shares the id list but must not write to it. It needs no remembered
// list, since ApplyInverse goes straight to Apply and not through FollowUndoable.
template <typename N>
bool DocumentModelPositionAnchor::InverseRestores(const DocumentModelPosition& before,
                                                  const N& notification) const {
  DocumentModelPosition probe_position = *pos_;
  DocumentModelPositionAnchor probe(probe_position, ids_);
  probe.records_ids_ = false;
  probe.ApplyInverse(notification);
  return SameInFull(probe_position, before);
}

void DocumentModelPositionAnchor::OnRunInserted(const RunInserted& n) { FollowUndoable(n); }
void DocumentModelPositionAnchor::OnRunRemoved(const RunRemoved& n) { FollowUndoable(n); }
void DocumentModelPositionAnchor::OnParagraphInserted(const ParagraphInserted& n) {
  FollowUndoable(n);
}
void DocumentModelPositionAnchor::OnParagraphRemoved(const ParagraphRemoved& n) {
  FollowUndoable(n);
}
void DocumentModelPositionAnchor::OnParagraphMerged(const ParagraphMerged& n) { FollowUndoable(n); }

// Builds the notification an undo would bring and feeds it to the plain rules under the same id,
// so that ShouldChangeForId answers as it would for the real one.
void DocumentModelPositionAnchor::ApplyInverse(const RunInserted& n) {
  Apply(RunRemoved{.piece_table = n.piece_table,
                   .paragraph_index = n.paragraph_index,
                   .run_index = n.new_run_index,
                   .length = n.length,
                   .history_notification_id = n.history_notification_id});
}

void DocumentModelPositionAnchor::ApplyInverse(const RunRemoved& n) {
  Apply(RunInserted{.piece_table = n.piece_table,
                    .paragraph_index = n.paragraph_index,
                    .new_run_index = n.run_index,
                    .length = n.length,
                    .history_notification_id = n.history_notification_id});
}

// A paragraph inserted by splitting one is removed by its undo; one put back by the undo of a
// merge is merged again by the redo.
void DocumentModelPositionAnchor::ApplyInverse(const ParagraphInserted& n) {
  if (n.is_paragraph_merged) {
    Apply(ParagraphMerged{.piece_table = n.piece_table,
                          .section_index = n.section_index,
                          .paragraph_index = n.paragraph_index,
                          .run_index = n.run_index,
                          .history_notification_id = n.history_notification_id});
    return;
  }
  Apply(ParagraphRemoved{.piece_table = n.piece_table,
                         .section_index = n.section_index,
                         .paragraph_index = n.paragraph_index,
                         .run_index = n.run_index,
                         .history_notification_id = n.history_notification_id});
}

void DocumentModelPositionAnchor::ApplyInverse(const ParagraphRemoved& n) {
  Apply(ParagraphInserted{.piece_table = n.piece_table,
                          .section_index = n.section_index,
                          .paragraph_index = n.paragraph_index,
                          .run_index = n.run_index,
                          .actual_paragraph_index = n.paragraph_index,
                          .history_notification_id = n.history_notification_id});
}

// The is_paragraph_merged flag keeps the two kinds of paragraph insertion apart, so that the
// inverse of this insertion is again a merge and not a removal.
void DocumentModelPositionAnchor::ApplyInverse(const ParagraphMerged& n) {
  Apply(ParagraphInserted{.piece_table = n.piece_table,
                          .section_index = n.section_index,
                          .paragraph_index = n.paragraph_index,
                          .run_index = n.run_index,
                          .is_paragraph_merged = true,
                          .actual_paragraph_index = n.paragraph_index,
                          .history_notification_id = n.history_notification_id});
}

// An insertion at the end's own run pushes the end along with the text that followed it, unless
// the recorded id says it stayed put at the removal. Example: a run of 4 inserted as run 2 takes
// an end at the start of run 2, position 10, to the start of run 3, position 14.
void DocumentModelPositionAnchor::Apply(const RunInserted& n) {
  const int32_t new_run_index = n.new_run_index;
  const int32_t length = n.length;
  DocumentModelPosition& p = *pos_;
  position_changed_ =
      new_run_index < p.RunIndex() ||
      (new_run_index == p.RunIndex() && ShouldChangeForId(n.history_notification_id));
  if (!position_changed_) return;
  p.SetRunIndex(p.RunIndex() + 1);
  // The run start and the log position move by the same length, which keeps the offset within the
  // run.
  p.SetRunStartLogPosition(p.RunStartLogPosition() + length);
  p.SetLogPosition(p.LogPosition() + length);
}

// When the end's own run goes, its run index and run start stay, because the following run takes
// over both. An end at the start of the run records the id, so that the undo leaves it before the
// restored run. An end inside the run falls back to the start; an id cannot bring back the lost
// offset, so FollowUndoable remembers the position.
void DocumentModelPositionAnchor::Apply(const RunRemoved& n) {
  const int32_t run_index = n.run_index;
  const int32_t length = n.length;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (run_index == p.RunIndex()) {
    int32_t offset = p.GetRunOffset();
    if (offset == 0) {
      RecordId(n.history_notification_id);
    } else {
      // To the start of the removed run, which is now the start of the following one.
      p.SetLogPosition(p.LogPosition() - offset);
    }
    // Set for an offset of 0 too, where no number changes: the end now stands in a different run.
    position_changed_ = true;
  } else if (run_index < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    p.SetRunStartLogPosition(p.RunStartLogPosition() - length);
    p.SetLogPosition(p.LogPosition() - length);
    position_changed_ = true;
  }
}

// Expects the split to be done already: the run at run_index is the first part, and its length
// gives the start of the second. Example: run 3 starts at 20 and is split at offset 4; an end at
// 26 goes to run 4, whose start is 20 + 4 = 24, and its log position stays 26.
void DocumentModelPositionAnchor::OnRunSplit(const RunSplit& n) {
  if (!Mine(n.piece_table)) return;
  const int32_t run_index = n.run_index;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (run_index < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() + 1);
    position_changed_ = true;
  } else if (run_index == p.RunIndex() && p.GetRunOffset() >= n.split_offset) {
    // A position exactly at the split point goes to the second part.
    p.SetRunStartLogPosition(p.RunStartLogPosition() +
                             n.piece_table->Runs().GetItem(run_index)->Length());
    p.SetRunIndex(p.RunIndex() + 1);
    position_changed_ = true;
  }
}

// The joined run already has the length of both parts, so the tail's start plus the tail's length
// minus the whole length gives the start of the head. Example: a head of 4 at 20 and a tail of 6
// at 24 give 24 + 6 - 10 = 20. The log position stays, since joining moves no text.
void DocumentModelPositionAnchor::OnRunJoined(const RunJoined& n) {
  if (!Mine(n.piece_table)) return;
  const int32_t joined_run_index = n.joined_run_index;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (joined_run_index + 1 == p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    p.SetRunStartLogPosition(p.RunStartLogPosition() + n.tail_run_length -
                             n.piece_table->Runs().GetItem(joined_run_index)->Length());
    position_changed_ = true;
  } else if (joined_run_index + 1 < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    position_changed_ = true;
  }
}

// Ends in the run or before it stay; ends in later runs move by the delta with the sign it comes
// with, so a shortening has to arrive as a negative delta. The run index is left alone because the
// number of runs does not change.
void DocumentModelPositionAnchor::ShiftAfterRun(const CustomPieceTable* piece_table,
                                                int32_t run_index, int32_t delta_run_length) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = run_index < p.RunIndex();
  if (!position_changed_) return;
  p.SetLogPosition(p.LogPosition() + delta_run_length);
  p.SetRunStartLogPosition(p.RunStartLogPosition() + delta_run_length);
}

void DocumentModelPositionAnchor::OnRunMerged(const RunMerged& n) {
  ShiftAfterRun(n.piece_table, n.run_index, n.delta_run_length);
}

void DocumentModelPositionAnchor::OnRunUnmerged(const RunUnmerged& n) {
  ShiftAfterRun(n.piece_table, n.run_index, n.delta_run_length);
}

// Only the paragraph index moves here; run and log position are left to the run notifications. An
// end exactly at run_index goes on to the next paragraph, unless its recorded id shows that it
// stayed behind when the paragraph was removed or merged.
void DocumentModelPositionAnchor::Apply(const ParagraphInserted& n) {
  DocumentModelPosition& p = *pos_;
  position_changed_ = n.paragraph_index < p.ParagraphIndex() || n.run_index < p.RunIndex() ||
                      (n.run_index == p.RunIndex() && ShouldChangeForId(n.history_notification_id));
  if (position_changed_) p.SetParagraphIndex(p.ParagraphIndex() + 1);
}

void DocumentModelPositionAnchor::Apply(const ParagraphRemoved& n) {
  const int32_t paragraph_index = n.paragraph_index;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (paragraph_index < p.ParagraphIndex() && p.ParagraphIndex() > 0) {
    p.SetParagraphIndex(p.ParagraphIndex() - 1);
    position_changed_ = true;
  } else if (paragraph_index == p.ParagraphIndex()) {
    // The end keeps its index, which now names the following paragraph. The recorded id makes an
    // undo at the same run leave it there instead of moving it on by one.
    RecordId(n.history_notification_id);
  }
}

// Example: paragraph 5 is merged at run 12. An end in paragraph 5 at run 12 goes to paragraph 4,
// while an end already in paragraph 4 at run 12 stays and records the id. Both now have the same
// indexes, and only that id tells them apart when the undo inserts paragraph 5 again: the first
// moves back to 5, the second stays in 4.
void DocumentModelPositionAnchor::Apply(const ParagraphMerged& n) {
  const int32_t paragraph_index = n.paragraph_index;
  const int32_t run_index = n.run_index;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if ((paragraph_index == p.ParagraphIndex() && run_index <= p.RunIndex()) ||
      paragraph_index < p.ParagraphIndex()) {
    if (p.ParagraphIndex() > 0) {
      p.SetParagraphIndex(p.ParagraphIndex() - 1);
      position_changed_ = true;
    }
  } else if (paragraph_index == p.ParagraphIndex() + 1 && run_index == p.RunIndex()) {
    RecordId(n.history_notification_id);
  }
}

// ---------------------------------------------------------------------------------------------
// IntervalEndIndex

namespace {

// Pending shifts past this many sequence numbers, or in this many entries, are applied to every
// end at once: rare enough to cost nothing per edit, and it keeps reading an end cheap.
constexpr size_t kMaxPendingEntries = 64;
// The limit in Record is the larger of this and the number of ends, so that a pass over every end
// is spread over at least as many shifts. With 100 ends it comes after 4096 shifts, with 10000
// ends after 10000, unless the entries run out first.
constexpr size_t kMinPendingShifts = 4096;

}  // namespace

// An interval that outlives the index must not call Detach on it from its own destructor.
IntervalEndIndex::~IntervalEndIndex() {
  for (const EndRef& ref : ends_) ref.interval->end_index_ = nullptr;
}

// RunIndexThenOffset doubles the run index and adds 1 for an end inside the run, so that the start
// of a run can be told from its inside. The start of run 7 gives 14, any place inside it 15, and
// the start of run 8 gives 16.
int32_t IntervalEndIndex::KeyOf(const DocumentModelPosition& pos, Key key) {
  switch (key) {
    case Key::LogPosition:
      return pos.LogPosition();
    case Key::RunIndex:
      return pos.RunIndex();
    case Key::RunIndexThenOffset:
      return 2 * pos.RunIndex() + (pos.GetRunOffset() > 0 ? 1 : 0);
    case Key::ParagraphIndex:
      return pos.ParagraphIndex();
  }
  return 0;
}

// Tells how far a shift moves an end's key. One run counts as 2 in the doubled key; its offset bit
// stays, because the shifts planned with that key move the log position and the run start by the
// same length.
int32_t IntervalEndIndex::KeyDelta(const Shift& shift, Key key) {
  switch (key) {
    case Key::LogPosition:
      return shift.log_position;
    case Key::RunIndex:
      return shift.run_index;
    case Key::RunIndexThenOffset:
      return 2 * shift.run_index;
    case Key::ParagraphIndex:
      return shift.paragraph_index;
  }
  return 0;
}

// Gives the stored position as it is, without applying pending shifts, so callers have to bring
// the interval up to date first.
DocumentModelPosition& IntervalEndIndex::EndPosition(const EndRef& ref) const {
  return ref.which == 0 ? ref.interval->interval_.Start() : ref.interval->interval_.End();
}

// Each interval knows the slots of its two ends, which Detach and Settle rely on. Whatever moves a
// ref within ends_ must call this for its new slot.
void IntervalEndIndex::SetSlot(size_t slot) {
  const EndRef& ref = ends_[slot];
  ref.interval->end_slots_[ref.which] = slot;
}

// The interval starts at the current sequence number: shifts already pending belong to edits made
// before it joined and must not reach it. The new refs go to the back, out of order, so the next
// search sorts first.
void IntervalEndIndex::Attach(CustomDocumentInterval& interval) {
  interval.end_index_ = this;
  interval.synced_ = sequence_;
  for (uint8_t which = 0; which < 2; ++which) {
    ends_.push_back({&interval, which});
    SetSlot(ends_.size() - 1);
  }
  sorted_ = false;
}

// Pending shifts are applied before the refs go, because the index can no longer reach the
// interval afterwards. An interval that belongs to another index, or to none, is left alone.
void IntervalEndIndex::Detach(CustomDocumentInterval& interval) {
  if (interval.end_index_ != this) return;
  Sync(interval);
  // The higher slot first, so that the lower one is still where it was recorded.
  const size_t first = std::max(interval.end_slots_[0], interval.end_slots_[1]);
  const size_t second = std::min(interval.end_slots_[0], interval.end_slots_[1]);
  for (size_t slot : {first, second}) {
    // The last ref fills the gap, which saves moving the others but breaks the order, hence
    // sorted_ is dropped below. If the slot was itself the last one, nothing has moved and no slot
    // needs rewriting.
    ends_[slot] = ends_.back();
    ends_.pop_back();
    if (slot < ends_.size()) SetSlot(slot);
  }
  interval.end_index_ = nullptr;
  sorted_ = false;
}

// Sums the steps of one entry that a key still has to take, given that the first done steps are
// already applied. afters holds the threshold of each step and totals the running sums up to and
// including it, so a stretch of steps costs one subtraction. The steps owed form one unbroken
// stretch, because Record admits only fitting steps to an entry; that is what allows bisection.
IntervalEndIndex::Shift IntervalEndIndex::Owed(const PendingShifts& entry, size_t done,
                                               int32_t key) {
  const size_t count = entry.totals.size();
  const Shift none;
  const Shift& before = done > 0 ? entry.totals[done - 1] : none;
  size_t from = done;
  size_t to = done;
  // Thresholds fall from step to step here. Example: thresholds 6 and 5, each step moving keys by
  // -1. A key of 6 is not above the first but is above the second, and comes to 5; a key of 8
  // takes both and comes to 6.
  if (entry.backward) {
    // The first step whose threshold lies below the key, and every step after it.
    from = static_cast<size_t>(
        std::partition_point(entry.afters.begin() + static_cast<ptrdiff_t>(done),
                             entry.afters.end(), [&](int32_t after) { return after >= key; }) -
        entry.afters.begin());
    to = count;
  } else {
    // Steps are taken while the key, moved by the steps before, stays above the threshold:
    // key - owed(done) > afters[k] - owed(k), where the right side never falls.
    const int64_t moved_key = int64_t{key} - KeyDelta(before, entry.key);
    // Example: thresholds 4, 6 and 18, each step moving keys by 2, become 4, 6 - 2 = 4 and 18 - 4
    // = 14. A key of 5 is above the first two only, so it is owed 4 and comes to 9, which is
    // indeed short of 18.
    size_t lo = done;
    size_t hi = count;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      const int32_t owed = mid > 0 ? KeyDelta(entry.totals[mid - 1], entry.key) : 0;
      if (int64_t{entry.afters[mid]} - owed < moved_key)
        lo = mid + 1;
      else
        hi = mid;
    }
    to = lo;
  }
  if (from >= to) return none;
  const Shift& first = from > 0 ? entry.totals[from - 1] : none;
  const Shift& last = entry.totals[to - 1];
  return {.log_position = last.log_position - first.log_position,
          .run_index = last.run_index - first.run_index,
          .run_start = last.run_start - first.run_start,
          .paragraph_index = last.paragraph_index - first.paragraph_index};
}

// Brings both ends up to date, entry by entry from the oldest, because the thresholds of an entry
// are meant for keys that the entries before it have already moved. Each end is looked up by its
// own key, so the two may be owed different shifts.
void IntervalEndIndex::Sync(const CustomDocumentInterval& interval) const {
  if (interval.synced_ == sequence_) return;
  for (const PendingShifts& entry : pending_) {
    const uint64_t end = entry.first + entry.totals.size();
    if (interval.synced_ >= end) continue;
    // An interval delivered in the middle of an entry has its earlier steps behind it. With first
    // at 100 and synced_ at 104, four steps are done; an interval last synced before 100 still
    // owes the whole entry.
    const size_t done =
        interval.synced_ > entry.first ? static_cast<size_t>(interval.synced_ - entry.first) : 0;
    for (DocumentModelPosition* pos : {&interval.interval_.Start(), &interval.interval_.End()}) {
      const Shift owed = Owed(entry, done, KeyOf(*pos, entry.key));
      if (owed.log_position == 0 && owed.run_index == 0 && owed.run_start == 0 &&
          owed.paragraph_index == 0)
        continue;
      pos->SetLogPosition(pos->LogPosition() + owed.log_position);
      pos->SetRunIndex(pos->RunIndex() + owed.run_index);
      pos->SetRunStartLogPosition(pos->RunStartLogPosition() + owed.run_start);
      pos->SetParagraphIndex(pos->ParagraphIndex() + owed.paragraph_index);
    }
  }
  interval.synced_ = sequence_;
}

// The entries are the only record of what an interval is owed, so they may be cleared only once
// all have caught up. sequence_ is not reset, which keeps the synced_ numbers comparable.
void IntervalEndIndex::SyncAll() {
  for (const EndRef& ref : ends_) Sync(*ref.interval);
  pending_.clear();
  pending_count_ = 0;
}

// Equal ends count as being in order, so ties do not force a new sort. The fields and their order
// must match the sorts in EnsureSorted and Settle.
bool IntervalEndIndex::InOrder(size_t left, size_t right) const {
  Sync(*ends_[left].interval);
  Sync(*ends_[right].interval);
  const DocumentModelPosition& a = EndPosition(ends_[left]);
  const DocumentModelPosition& b = EndPosition(ends_[right]);
  if (a.LogPosition() != b.LogPosition()) return a.LogPosition() < b.LogPosition();
  if (a.RunIndex() != b.RunIndex()) return a.RunIndex() < b.RunIndex();
  return a.ParagraphIndex() <= b.ParagraphIndex();
}

// This one order serves searches by all four keys, which relies on each key not falling along it.
// Shifts are applied first because the comparison reads stored positions, and those may be out of
// date to different degrees.
void IntervalEndIndex::EnsureSorted() {
  if (sorted_) return;
  SyncAll();
  std::stable_sort(ends_.begin(), ends_.end(), [this](const EndRef& x, const EndRef& y) {
    const DocumentModelPosition& a = EndPosition(x);
    const DocumentModelPosition& b = EndPosition(y);
    if (a.LogPosition() != b.LogPosition()) return a.LogPosition() < b.LogPosition();
    if (a.RunIndex() != b.RunIndex()) return a.RunIndex() < b.RunIndex();
    return a.ParagraphIndex() < b.ParagraphIndex();
  });
  for (size_t i = 0; i < ends_.size(); ++i) SetSlot(i);
  sorted_ = true;
}

// Decides which ends must handle the notification by their own rules. Ends with a key between from
// and to, both included, are delivered; keys above to take the shift later; keys below from do not
// move. The window has to cover each end for which the anchor does more than add the shift, such
// as recording an id or losing an offset.
IntervalEndIndex::Plan IntervalEndIndex::PlanFor(const TextNotification& notification) {
  return std::visit(
      [](const auto& n) -> Plan {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, RunInserted>) {
          // Only an end at the start of the run now after the new one is at the edit; the ends
          // inside that run (a long run typed into) lie past it and just move on.
          return {.key = Key::RunIndexThenOffset,
                  .from = 2 * n.new_run_index,
                  .to = 2 * n.new_run_index,
                  .shift = {.log_position = n.length, .run_index = 1, .run_start = n.length}};
        } else if constexpr (std::is_same_v<N, RunRemoved>) {
          // An end at the start of the run after the removed one records the removal's id.
          return {.key = Key::RunIndex,
                  .from = n.run_index,
                  .to = n.run_index + 1,
                  .shift = {.log_position = -n.length, .run_index = -1, .run_start = -n.length}};
        } else if constexpr (std::is_same_v<N, RunSplit>) {
          // Ends in the split run are delivered because their offset decides which part they
          // belong to; for later ends only the run index changes.
          return {.key = Key::RunIndex,
                  .from = n.run_index,
                  .to = n.run_index,
                  .shift = {.run_index = 1}};
        } else if constexpr (std::is_same_v<N, RunJoined>) {
          // Ends in the tail need a new run start, worked out from the length of the joined run;
          // ends further on just lose one from their run index.
          return {.key = Key::RunIndex,
                  .from = n.joined_run_index + 1,
                  .to = n.joined_run_index + 1,
                  .shift = {.run_index = -1}};
        } else if constexpr (std::is_same_v<N, RunMerged>) {
          // Ends exactly where the text was appended are delivered: permissions decide there
          // which side the text joins.
          return {.key = Key::LogPosition,
                  .from = n.append_log_position,
                  .to = n.append_log_position,
                  .shift = {.log_position = n.delta_run_length, .run_start = n.delta_run_length}};
        } else if constexpr (std::is_same_v<N, RunUnmerged>) {
          // With from above to the window is empty, so nothing is delivered: ends in later runs
          // take the shift and the others stay.
          return {.key = Key::RunIndex,
                  .from = n.run_index + 1,
                  .to = n.run_index,
                  .shift = {.log_position = n.delta_run_length, .run_start = n.delta_run_length}};
        } else if constexpr (std::is_same_v<N, ParagraphInserted>) {
          // Ends at run_index itself are delivered, since their recorded ids decide whether they
          // move on to the next paragraph.
          return {.key = Key::RunIndex,
                  .from = n.run_index,
                  .to = n.run_index,
                  .shift = {.paragraph_index = 1}};
        } else if constexpr (std::is_same_v<N, ParagraphRemoved>) {
          // Keyed by run, as the inverse insertion is: a deletion empties paragraphs before it
          // removes them, and an end kept at the start of an emptied paragraph then shares the
          // run with the paragraphs after it. The undo moves every end at that run unless told
          // otherwise, so each must hear the removal and remember where it was.
          return {.key = Key::RunIndex,
                  .from = n.run_index,
                  .to = n.run_index,
                  .shift = {.paragraph_index = -1}};
        } else {
          // A notification type added to the variant without a branch of its own fails to compile
          // here instead of being handled as a merge.
          static_assert(std::is_same_v<N, ParagraphMerged>);
          // Ends in the paragraph before may have to record the id, and those in the merged
          // paragraph move only from run_index on, so a plain shift would not do for either.
          return {.key = Key::ParagraphIndex,
                  .from = n.paragraph_index - 1,
                  .to = n.paragraph_index + 1,
                  .shift = {.paragraph_index = -1}};
        }
      },
      notification);
}

// A shift that moves nothing takes no sequence number, and neither does one that arrives while
// there are no ends: an interval attached later starts at the number current by then.
void IntervalEndIndex::Record(const Plan& plan) {
  const Shift& shift = plan.shift;
  if (shift.log_position == 0 && shift.run_index == 0 && shift.run_start == 0 &&
      shift.paragraph_index == 0)
    return;
  if (ends_.empty()) return;
  // This must come before the new step is added. The delivered intervals have already moved by
  // their own rules but are not yet marked, so a SyncAll that included the step would move them
  // twice.
  if (pending_.size() >= kMaxPendingEntries ||
      pending_count_ >= std::max(kMinPendingShifts, ends_.size()))
    SyncAll();
  const int32_t key_delta = KeyDelta(shift, plan.key);
  if (!pending_.empty()) {
    PendingShifts& last = pending_.back();
    const Shift& total = last.totals.back();
    const size_t steps = last.totals.size();
    // Where the last step moved its own threshold to.
    const int32_t moved_after = last.afters.back() + KeyDelta(total, last.key) -
                                (steps > 1 ? KeyDelta(last.totals[steps - 2], last.key) : 0);
    // A step may join the last entry only if it moves keys the same way and its threshold keeps
    // pace with the text, as Owed needs. Example: one character appended at 10 moves its threshold
    // to 11. The next append, at 11, joins, so a stretch of typing stays one entry, while an
    // append at 5 opens a new one.
    const bool continues =
        last.key == plan.key && (last.backward ? key_delta <= 0 && plan.to <= moved_after
                                               : key_delta >= 0 && plan.to >= moved_after);
    if (continues) {
      last.afters.push_back(plan.to);
      // total refers into this very vector; the new sum is complete before push_back can move the
      // elements.
      last.totals.push_back({.log_position = total.log_position + shift.log_position,
                             .run_index = total.run_index + shift.run_index,
                             .run_start = total.run_start + shift.run_start,
                             .paragraph_index = total.paragraph_index + shift.paragraph_index});
      ++pending_count_;
      ++sequence_;
      return;
    }
  }
  // first is the number of the step itself, so an interval whose synced_ equals it has yet to take
  // the step. A step that leaves its own key alone, such as a paragraph shift keyed by run, counts
  // as forward.
  pending_.push_back({.key = plan.key,
                      .backward = key_delta < 0,
                      .first = sequence_,
                      .afters = {plan.to},
                      .totals = {shift}});
  ++pending_count_;
  ++sequence_;
}

// Finds the window with positions as they were before the edit, delivers, records the shift for
// the rest, and then repairs the order. Example: a run of 4 inserted as run 7 is delivered to ends
// at the start of run 7; ends inside run 7 or later are owed one run and 4 positions; earlier ends
// are not touched.
void IntervalEndIndex::Follow(const TextNotification& notification,
                              const std::function<void()>& deliver) {
  EnsureSorted();
  const Plan plan = PlanFor(notification);
  auto key_of = [&](const EndRef& ref) {
    Sync(*ref.interval);
    return KeyOf(EndPosition(ref), plan.key);
  };
  const auto first = std::partition_point(
      ends_.begin(), ends_.end(), [&](const EndRef& ref) { return key_of(ref) < plan.from; });
  const auto last = std::partition_point(first, ends_.end(),
                                         [&](const EndRef& ref) { return key_of(ref) <= plan.to; });
  const size_t lo = static_cast<size_t>(first - ends_.begin());
  const size_t hi = static_cast<size_t>(last - ends_.begin());
  touched_.clear();
  ++touch_round_;
  for (size_t i = lo; i < hi; ++i) {
    CustomDocumentInterval* interval = ends_[i].interval;
    // Both ends of an interval can lie in the window, but it must be listed once. Comparing round
    // numbers saves clearing the marks afterwards.
    if (interval->touch_round_ == touch_round_) continue;
    interval->touch_round_ = touch_round_;
    Sync(*interval);
    touched_.push_back(interval);
  }
  delivering_ = true;
  try {
    if (!touched_.empty()) deliver();
  } catch (...) {
    delivering_ = false;
    // Some intervals may have moved before the exception, so the old order can no longer be relied
    // on.
    sorted_ = false;
    touched_.clear();
    throw;
  }
  delivering_ = false;
  // Recorded only after delivery, so that a Sync during delivery cannot give an interval a shift
  // which its own rules are applying as well.
  Record(plan);
  // The delivered intervals moved by their own rules: the new shift is not theirs.
  for (CustomDocumentInterval* interval : touched_) interval->synced_ = sequence_;
  Settle(lo, hi);
  touched_.clear();
}

// Both bounds are included, and a first_run above last_run finds nothing. Only ends are looked at,
// so an interval that spans the runs with both ends outside them is not found. The result follows
// the order of the ends, with each interval listed once.
std::vector<CustomDocumentInterval*> IntervalEndIndex::WithEndInRuns(int32_t first_run,
                                                                     int32_t last_run) {
  EnsureSorted();
  auto run_of = [&](const EndRef& ref) {
    Sync(*ref.interval);
    return EndPosition(ref).RunIndex();
  };
  const auto first = std::partition_point(
      ends_.begin(), ends_.end(), [&](const EndRef& ref) { return run_of(ref) < first_run; });
  const auto last = std::partition_point(
      first, ends_.end(), [&](const EndRef& ref) { return run_of(ref) <= last_run; });
  std::vector<CustomDocumentInterval*> found;
  ++touch_round_;
  for (auto it = first; it != last; ++it) {
    if (it->interval->touch_round_ == touch_round_) continue;
    it->interval->touch_round_ = touch_round_;
    found.push_back(it->interval);
  }
  return found;
}

// The delivered ends may have changed places among themselves; an end of theirs outside the
// window that left its place puts the whole order out of date.
void IntervalEndIndex::Settle(size_t lo, size_t hi) {
  // Stored positions can be compared directly here, because each ref in the window belongs to an
  // interval that has just been delivered and marked up to date.
  std::stable_sort(ends_.begin() + static_cast<ptrdiff_t>(lo),
                   ends_.begin() + static_cast<ptrdiff_t>(hi),
                   [this](const EndRef& x, const EndRef& y) {
                     const DocumentModelPosition& a = EndPosition(x);
                     const DocumentModelPosition& b = EndPosition(y);
                     if (a.LogPosition() != b.LogPosition())
                       return a.LogPosition() < b.LogPosition();
                     if (a.RunIndex() != b.RunIndex()) return a.RunIndex() < b.RunIndex();
                     return a.ParagraphIndex() < b.ParagraphIndex();
                   });
  for (size_t i = lo; i < hi; ++i) SetSlot(i);
  // InOrder syncs the neighbours, which then take the shift just recorded. Settle therefore has to
  // run after Record and after the delivered intervals are marked, or moved and unmoved ends would
  // be compared.
  auto fits = [&](size_t slot) {
    return (slot == 0 || InOrder(slot - 1, slot)) &&
           (slot + 1 >= ends_.size() || InOrder(slot, slot + 1));
  };
  // The sort has settled the inside of the window, so only its two outermost ends need checking
  // against their neighbours.
  if (lo < hi && (!fits(lo) || !fits(hi - 1))) {
    sorted_ = false;
    return;
  }
  for (CustomDocumentInterval* interval : touched_) {
    for (size_t slot : interval->end_slots_) {
      if ((slot < lo || slot >= hi) && !fits(slot)) {
        sorted_ = false;
        return;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// CustomDocumentInterval

CustomDocumentInterval::~CustomDocumentInterval() {
  // The index holds plain pointers to the interval, so its refs must be gone before it is. The
  // pointer is null if the index was destroyed first.
  if (end_index_) end_index_->Detach(*this);
}

void CustomDocumentInterval::UpdateStartPosition() {
  piece_table_->CalculateRunInfoStart(Start(), MutableInterval());
}

void CustomDocumentInterval::UpdateEndPosition() {
  piece_table_->CalculateRunInfoEnd(End(), MutableInterval());
}

// Both records go together: a leftover id or remembered position would let a later undo or redo
// treat the new start as if it were the old one.
void CustomDocumentInterval::ForgetStartHistory() {
  not_changed_start_ids_.reset();
  remembered_starts_.clear();
}

void CustomDocumentInterval::ForgetEndHistory() {
  not_changed_end_ids_.reset();
  remembered_ends_.clear();
}

// An end the owner sets is a new position, even where it stays: what the edits before did to the
// old one no longer applies, and a redo must move it as the edit moves any end set there.
void CustomDocumentInterval::SetStart(int32_t value) {
  ForgetStartHistory();
  if (value == Start()) return;
  // The log position is set first, because UpdateStartPosition reads it back through Start() and
  // passes it to the piece table.
  MutableInterval().Start().SetLogPosition(value);
  UpdateStartPosition();
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::SetEnd(int32_t value) {
  ForgetEndHistory();
  if (value == End()) return;
  MutableInterval().End().SetLogPosition(value);
  UpdateEndPosition();
  OnChanged({.end_changed = true});
}

void CustomDocumentInterval::SetStartCore(const DocumentModelPosition& pos) {
  ForgetStartHistory();
  if (pos == Interval().Start()) return;
  MutableInterval().Start().CopyFrom(pos);
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::SetEndCore(const DocumentModelPosition& pos) {
  ForgetEndHistory();
  if (pos == Interval().End()) return;
  MutableInterval().End().CopyFrom(pos);
  OnChanged({.end_changed = true});
}

namespace {

// Positions compare by log position alone; a restored end must also agree in its run.
bool SamePlace(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.ParagraphIndex() == b.ParagraphIndex() &&
         a.RunIndex() == b.RunIndex() && a.RunStartLogPosition() == b.RunStartLogPosition();
}

}  // namespace

// Unlike SetStartCore, this keeps the history and compares every part of the position, so a start
// that differs only in its run or paragraph is still put back.
void CustomDocumentInterval::RestoreStart(const DocumentModelPosition& pos) {
  if (SamePlace(pos, Interval().Start())) return;
  MutableInterval().Start().CopyFrom(pos);
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::RestoreEnd(const DocumentModelPosition& pos) {
  if (SamePlace(pos, Interval().End())) return;
  MutableInterval().End().CopyFrom(pos);
  OnChanged({.end_changed = true});
}

// Shared bounds count, so an interval contains itself, and 3 to 8 contains 3 to 5. Normalized
// bounds make the answer the same for an interval whose end precedes its start. A null other gives
// false.
bool CustomDocumentInterval::Contains(const CustomDocumentInterval* other) const {
  return other && other->NormalizedStart() >= NormalizedStart() &&
         NormalizedEnd() >= other->NormalizedEnd();
}

// Touching is enough: 2 to 5 and 5 to 9 intersect here, but not in IntersectsWithExcludingBounds.
bool CustomDocumentInterval::IntersectsWith(const CustomDocumentInterval* other) const {
  return other && other->NormalizedEnd() >= NormalizedStart() &&
         NormalizedEnd() >= other->NormalizedStart();
}

bool CustomDocumentInterval::IntersectsWithExcludingBounds(
    const CustomDocumentInterval* other) const {
  if (!other) return false;
  // Two empty intervals at the same place would fail the strict comparisons below, so they are
  // matched first. An empty interval at 5 still intersects 2 to 9, while one at 2 does not.
  if (Length() == 0 && other->Length() == 0 && Start() == other->Start()) return true;
  return NormalizedStart() < other->NormalizedEnd() && other->NormalizedStart() < NormalizedEnd();
}

// The public handlers only filter by piece table; the Core methods behind them can take it that
// the change concerns their own text.
void CustomDocumentInterval::OnParagraphInserted(const ParagraphInserted& n) {
  if (n.piece_table == piece_table_) OnParagraphInsertedCore(n);
}
void CustomDocumentInterval::OnParagraphRemoved(const ParagraphRemoved& n) {
  if (n.piece_table == piece_table_) OnParagraphRemovedCore(n);
}
void CustomDocumentInterval::OnParagraphMerged(const ParagraphMerged& n) {
  if (n.piece_table == piece_table_) OnParagraphMergedCore(n);
}
void CustomDocumentInterval::OnRunInserted(const RunInserted& n) {
  if (n.piece_table == piece_table_) OnRunInsertedCore(n);
}
void CustomDocumentInterval::OnRunRemoved(const RunRemoved& n) {
  if (n.piece_table == piece_table_) OnRunRemovedCore(n);
}
void CustomDocumentInterval::OnRunSplit(const RunSplit& n) {
  if (n.piece_table == piece_table_) OnRunSplitCore(n);
}
void CustomDocumentInterval::OnRunJoined(const RunJoined& n) {
  if (n.piece_table == piece_table_) OnRunJoinedCore(n);
}
void CustomDocumentInterval::OnRunMerged(const RunMerged& n) {
  if (n.piece_table == piece_table_) OnRunMergedCore(n);
}
void CustomDocumentInterval::OnRunUnmerged(const RunUnmerged& n) {
  if (n.piece_table == piece_table_) OnRunUnmergedCore(n);
}

// ---------------------------------------------------------------------------------------------
// DocumentInterval

template <typename N>
void DocumentInterval::MoveEnds(bool with_ids, const N& notification) {
  // Each end has its own anchor and its own id list, so the two ends move independently.
  DocumentModelPositionAnchor start(MutableInterval().Start(),
                                    with_ids ? &NotChangedStartIds() : nullptr,
                                    with_ids ? &RememberedStarts() : nullptr);
  DocumentModelPositionAnchor end(MutableInterval().End(), with_ids ? &NotChangedEndIds() : nullptr,
                                  with_ids ? &RememberedEnds() : nullptr);
  // Both ends are moved before OnChanged is called, so that it does not see an interval with only
  // one end moved.
  Notify(start, notification);
  Notify(end, notification);
  OnChanged({.start_changed = start.PositionChanged(), .end_changed = end.PositionChanged()});
}

void DocumentInterval::OnParagraphInsertedCore(const ParagraphInserted& n) { MoveEnds(true, n); }
void DocumentInterval::OnParagraphRemovedCore(const ParagraphRemoved& n) { MoveEnds(true, n); }
void DocumentInterval::OnParagraphMergedCore(const ParagraphMerged& n) { MoveEnds(true, n); }
void DocumentInterval::OnRunInsertedCore(const RunInserted& n) { MoveEnds(true, n); }
void DocumentInterval::OnRunRemovedCore(const RunRemoved& n) { MoveEnds(true, n); }
// False passes null lists, which suits these four because their anchor handlers do not use them.
// The five above go through FollowUndoable, which reads the lists and would fail on null.
void DocumentInterval::OnRunSplitCore(const RunSplit& n) { MoveEnds(false, n); }
void DocumentInterval::OnRunJoinedCore(const RunJoined& n) { MoveEnds(false, n); }
void DocumentInterval::OnRunMergedCore(const RunMerged& n) { MoveEnds(false, n); }
void DocumentInterval::OnRunUnmergedCore(const RunUnmerged& n) { MoveEnds(false, n); }

// Orders by start, then by end. A result of 0 means equal bounds, not the same interval.
int CompareDocumentIntervals(const CustomDocumentInterval& a, const CustomDocumentInterval& b) {
  if (a.Start() != b.Start()) return a.Start() < b.Start() ? -1 : 1;
  if (a.End() != b.End()) return a.End() < b.End() ? -1 : 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// DocumentIntervalCollection

int32_t DocumentIntervalCollection::BinarySearchCore(const Predicate& predicate) const {
  // The predicate gives the sign of the item against what is sought, and the items must be sorted
  // to match it. With several matches, any one of them may be returned.
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = predicate(*items_[static_cast<size_t>(mid)]);
    if (c == 0) return mid;
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // The complement of the insertion place is negative even for place 0, so a miss cannot be taken
  // for an index: place 0 gives -1 and place 3 gives -4.
  return ~lo;
}

// Inserts at the sorted place and behind any items that compare equal, so that equal intervals
// keep the order in which they were added. The value must not be null.
int32_t DocumentIntervalCollection::AddCore(std::unique_ptr<CustomDocumentInterval> value) {
  const std::unique_ptr<DocumentIntervalComparer> comparer = CreateComparer();
  const CustomDocumentInterval& v = *value;
  auto compare = [&](const CustomDocumentInterval& item) { return comparer->Compare(item, v); };
  int32_t index = BinarySearch(compare);
  if (index < 0) {
    index = ~index;
  } else {
    while (index < Count() && compare(*items_[static_cast<size_t>(index)]) == 0) ++index;
  }
  Insert(index, std::move(value));
  return index;
}

void DocumentIntervalCollection::Insert(int32_t index,
                                        std::unique_ptr<CustomDocumentInterval> value) {
  // The event is raised last, so that a handler finds the interval already at the index it is
  // given.
  InsertCore(index, std::move(value));
  RaiseInserted(index);
}

void DocumentIntervalCollection::InsertCore(int32_t index,
                                            std::unique_ptr<CustomDocumentInterval> value) {
  if (!value) ThrowArgumentExceptionForObjectValue(u"value", nullptr);
  // The end is a valid place too.
  if (index != Count()) CheckListIndex(index, items_.size());
  // The reference is taken before the move empties value; the interval itself does not move, so it
  // stays valid for Attach.
  CustomDocumentInterval& interval = *value;
  items_.insert(items_.begin() + index, std::move(value));
  end_index_.Attach(interval);
}

// With free set the interval is destroyed and null is returned; otherwise the caller becomes its
// owner. The event gives the index the item had, which by then names the following item or the end
// of the list.
std::unique_ptr<CustomDocumentInterval> DocumentIntervalCollection::Delete(int32_t index,
                                                                           bool free) {
  std::unique_ptr<CustomDocumentInterval> item = DeleteCore(index, free);
  RaiseRemoved(index);
  return item;
}

std::unique_ptr<CustomDocumentInterval> DocumentIntervalCollection::DeleteCore(int32_t index,
                                                                               bool free) {
  std::unique_ptr<CustomDocumentInterval> item = std::move(CheckedItem(items_, index));
  items_.erase(items_.begin() + index);
  // Detaching applies the pending shifts, so an interval handed back to the caller has its
  // positions up to date.
  end_index_.Detach(*item);
  if (free) item.reset();
  return item;
}

void DocumentIntervalCollection::RaiseInserted(int32_t index) {
  if (!inserted_.IsEmpty()) inserted_.Invoke(this, DocumentIntervalEventArgs(index));
}

void DocumentIntervalCollection::RaiseRemoved(int32_t index) {
  if (!removed_.IsEmpty()) removed_.Invoke(this, DocumentIntervalEventArgs(index));
}

// Compares pointers, because AddCore lets several intervals with equal bounds into the list and a
// search by bounds could find another one.
int32_t DocumentIntervalCollection::IndexOfCore(const CustomDocumentInterval* item) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].get() == item) return i;
  return -1;
}

std::vector<CustomDocumentInterval*> DocumentIntervalCollection::WithEndInRuns(int32_t first_run,
                                                                               int32_t last_run) {
  std::vector<CustomDocumentInterval*> found = end_index_.WithEndInRuns(first_run, last_run);
  // The index returns the intervals in the order of the ends it met; this sorts them by start and
  // then end. Intervals with equal bounds come in no fixed order.
  std::sort(found.begin(), found.end(),
            [](const CustomDocumentInterval* a, const CustomDocumentInterval* b) {
              return CompareDocumentIntervals(*a, *b) < 0;
            });
  return found;
}

// The action must not insert or delete items, since that would invalidate the iteration over
// items_.
void DocumentIntervalCollection::ForEachCore(const Action& action) const {
  for (const auto& item : items_) action(*item);
}

void DocumentIntervalCollection::ForwardTextNotification(const TextNotification& notification) {
  std::visit(
      [&](const auto& n) {
        // This check has to come before Follow, which does not look at the piece table and would
        // shift the ends for an edit made elsewhere. Deliver is called only if some end lies in
        // the window of the edit.
        if (n.piece_table != piece_table_) return;
        end_index_.Follow(notification, [&] { Deliver(n); });
      },
      notification);
}
void DocumentIntervalCollection::OnRunInsertedCore(const RunInserted& n) { NotifyIntervals(n); }
void DocumentIntervalCollection::OnRunMergedCore(const RunMerged& n) { NotifyIntervals(n); }

}  // namespace qw
