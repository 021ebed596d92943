#include "model/core/document_intervals.h"

#include <algorithm>
#include <variant>

#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// DocumentModelPositionAnchor

bool DocumentModelPositionAnchor::ShouldChangeForId(int32_t id) const {
  if (!ids_->has_value() || id == 0) return true;
  return !std::binary_search((*ids_)->begin(), (*ids_)->end(), id);
}

void DocumentModelPositionAnchor::RecordId(int32_t id) {
  if (id == 0 || !records_ids_) return;
  if (!ids_->has_value()) ids_->emplace();
  std::vector<int32_t>& ids = **ids_;
  auto it = std::lower_bound(ids.begin(), ids.end(), id);
  if (it == ids.end() || *it != id) ids.insert(it, id);
}

namespace {

bool SameInFull(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.ParagraphIndex() == b.ParagraphIndex() &&
         a.RunIndex() == b.RunIndex() && a.RunStartLogPosition() == b.RunStartLogPosition();
}

}  // namespace

template <typename N>
void DocumentModelPositionAnchor::FollowUndoable(const N& notification) {
  if (!Mine(notification.piece_table)) return;
  const int32_t id = notification.history_notification_id;
  if (TakeRememberedBack(id)) return;
  const DocumentModelPosition before = *pos_;
  Apply(notification);
  if (id == 0 || InverseRestores(before, notification)) return;
  remembered_->push_back({.notification_id = id, .before = before, .after = *pos_});
}

bool DocumentModelPositionAnchor::TakeRememberedBack(int32_t id) {
  if (id == 0) return false;
  RememberedPositionList& list = *remembered_;
  auto it = std::find_if(list.rbegin(), list.rend(),
                         [id](const RememberedPosition& r) { return r.notification_id == id; });
  if (it == list.rend()) return false;
  const RememberedPosition remembered = *it;
  list.erase(std::next(it).base());
  if (!SameInFull(*pos_, remembered.after)) return false;
  position_changed_ = !SameInFull(*pos_, remembered.before);
  pos_->CopyFrom(remembered.before);
  return true;
}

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

void DocumentModelPositionAnchor::ApplyInverse(const ParagraphMerged& n) {
  Apply(ParagraphInserted{.piece_table = n.piece_table,
                          .section_index = n.section_index,
                          .paragraph_index = n.paragraph_index,
                          .run_index = n.run_index,
                          .is_paragraph_merged = true,
                          .actual_paragraph_index = n.paragraph_index,
                          .history_notification_id = n.history_notification_id});
}

void DocumentModelPositionAnchor::Apply(const RunInserted& n) {
  const int32_t new_run_index = n.new_run_index;
  const int32_t length = n.length;
  DocumentModelPosition& p = *pos_;
  position_changed_ =
      new_run_index < p.RunIndex() ||
      (new_run_index == p.RunIndex() && ShouldChangeForId(n.history_notification_id));
  if (!position_changed_) return;
  p.SetRunIndex(p.RunIndex() + 1);
  p.SetRunStartLogPosition(p.RunStartLogPosition() + length);
  p.SetLogPosition(p.LogPosition() + length);
}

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
    position_changed_ = true;
  } else if (run_index < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    p.SetRunStartLogPosition(p.RunStartLogPosition() - length);
    p.SetLogPosition(p.LogPosition() - length);
    position_changed_ = true;
  }
}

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
    RecordId(n.history_notification_id);
  }
}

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
// CustomDocumentInterval

void CustomDocumentInterval::UpdateStartPosition() {
  piece_table_->CalculateRunInfoStart(Start(), interval_);
}

void CustomDocumentInterval::UpdateEndPosition() {
  piece_table_->CalculateRunInfoEnd(End(), interval_);
}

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
  interval_.Start().SetLogPosition(value);
  UpdateStartPosition();
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::SetEnd(int32_t value) {
  ForgetEndHistory();
  if (value == End()) return;
  interval_.End().SetLogPosition(value);
  UpdateEndPosition();
  OnChanged({.end_changed = true});
}

void CustomDocumentInterval::SetStartCore(const DocumentModelPosition& pos) {
  ForgetStartHistory();
  if (pos == interval_.Start()) return;
  interval_.Start().CopyFrom(pos);
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::SetEndCore(const DocumentModelPosition& pos) {
  ForgetEndHistory();
  if (pos == interval_.End()) return;
  interval_.End().CopyFrom(pos);
  OnChanged({.end_changed = true});
}

namespace {

// Positions compare by log position alone; a restored end must also agree in its run.
bool SamePlace(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.ParagraphIndex() == b.ParagraphIndex() &&
         a.RunIndex() == b.RunIndex() && a.RunStartLogPosition() == b.RunStartLogPosition();
}

}  // namespace

void CustomDocumentInterval::RestoreStart(const DocumentModelPosition& pos) {
  if (SamePlace(pos, interval_.Start())) return;
  interval_.Start().CopyFrom(pos);
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::RestoreEnd(const DocumentModelPosition& pos) {
  if (SamePlace(pos, interval_.End())) return;
  interval_.End().CopyFrom(pos);
  OnChanged({.end_changed = true});
}

bool CustomDocumentInterval::Contains(const CustomDocumentInterval* other) const {
  return other && other->NormalizedStart() >= NormalizedStart() &&
         NormalizedEnd() >= other->NormalizedEnd();
}

bool CustomDocumentInterval::IntersectsWith(const CustomDocumentInterval* other) const {
  return other && other->NormalizedEnd() >= NormalizedStart() &&
         NormalizedEnd() >= other->NormalizedStart();
}

bool CustomDocumentInterval::IntersectsWithExcludingBounds(
    const CustomDocumentInterval* other) const {
  if (!other) return false;
  if (Length() == 0 && other->Length() == 0 && Start() == other->Start()) return true;
  return NormalizedStart() < other->NormalizedEnd() && other->NormalizedStart() < NormalizedEnd();
}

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
  Notify(start, notification);
  Notify(end, notification);
  OnChanged({.start_changed = start.PositionChanged(), .end_changed = end.PositionChanged()});
}

void DocumentInterval::OnParagraphInsertedCore(const ParagraphInserted& n) { MoveEnds(true, n); }
void DocumentInterval::OnParagraphRemovedCore(const ParagraphRemoved& n) { MoveEnds(true, n); }
void DocumentInterval::OnParagraphMergedCore(const ParagraphMerged& n) { MoveEnds(true, n); }
void DocumentInterval::OnRunInsertedCore(const RunInserted& n) { MoveEnds(true, n); }
void DocumentInterval::OnRunRemovedCore(const RunRemoved& n) { MoveEnds(true, n); }
void DocumentInterval::OnRunSplitCore(const RunSplit& n) { MoveEnds(false, n); }
void DocumentInterval::OnRunJoinedCore(const RunJoined& n) { MoveEnds(false, n); }
void DocumentInterval::OnRunMergedCore(const RunMerged& n) { MoveEnds(false, n); }
void DocumentInterval::OnRunUnmergedCore(const RunUnmerged& n) { MoveEnds(false, n); }

int CompareDocumentIntervals(const CustomDocumentInterval& a, const CustomDocumentInterval& b) {
  if (a.Start() != b.Start()) return a.Start() < b.Start() ? -1 : 1;
  if (a.End() != b.End()) return a.End() < b.End() ? -1 : 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// DocumentIntervalCollection

int32_t DocumentIntervalCollection::BinarySearch(
    const std::function<int(const CustomDocumentInterval&)>& predicate) const {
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
  return ~lo;
}

int32_t DocumentIntervalCollection::Add(std::unique_ptr<CustomDocumentInterval> value) {
  const CustomDocumentInterval& v = *value;
  int32_t index = BinarySearch(
      [&](const CustomDocumentInterval& item) { return CompareDocumentIntervals(item, v); });
  if (index < 0) {
    index = ~index;
  } else {
    while (index < Count() && CompareDocumentIntervals(*items_[static_cast<size_t>(index)], v) == 0)
      ++index;
  }
  Insert(index, std::move(value));
  return index;
}

void DocumentIntervalCollection::Insert(int32_t index,
                                        std::unique_ptr<CustomDocumentInterval> value) {
  items_.insert(items_.begin() + index, std::move(value));
  if (!inserted_.IsEmpty()) inserted_.Invoke(this, DocumentIntervalEventArgs(index));
}

std::unique_ptr<CustomDocumentInterval> DocumentIntervalCollection::Delete(int32_t index,
                                                                           bool free) {
  std::unique_ptr<CustomDocumentInterval> item = std::move(CheckedItem(items_, index));
  items_.erase(items_.begin() + index);
  if (free) item.reset();
  if (!removed_.IsEmpty()) removed_.Invoke(this, DocumentIntervalEventArgs(index));
  return item;
}

int32_t DocumentIntervalCollection::IndexOf(const CustomDocumentInterval* item) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].get() == item) return i;
  return -1;
}

void DocumentIntervalCollection::ForEach(
    const std::function<void(CustomDocumentInterval&)>& action) const {
  for (const auto& item : items_) action(*item);
}

void DocumentIntervalCollection::ForwardTextNotification(const TextNotification& notification) {
  std::visit(
      [this](const auto& n) {
        if (n.piece_table == piece_table_) Deliver(n);
      },
      notification);
}
void DocumentIntervalCollection::OnRunInsertedCore(const RunInserted& n) { NotifyIntervals(n); }
void DocumentIntervalCollection::OnRunMergedCore(const RunMerged& n) { NotifyIntervals(n); }

}  // namespace qw
