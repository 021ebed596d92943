#include "model/core/document_intervals.h"

#include <algorithm>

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
  if (id == 0) return;
  if (!ids_->has_value()) ids_->emplace();
  std::vector<int32_t>& ids = **ids_;
  auto it = std::lower_bound(ids.begin(), ids.end(), id);
  if (it == ids.end() || *it != id) ids.insert(it, id);
}

void DocumentModelPositionAnchor::OnRunInserted(const RunInserted& n) {
  if (!Mine(n.piece_table)) return;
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

void DocumentModelPositionAnchor::OnRunRemoved(const RunRemoved& n) {
  if (!Mine(n.piece_table)) return;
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

void DocumentModelPositionAnchor::OnParagraphInserted(const ParagraphInserted& n) {
  if (!Mine(n.piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = n.paragraph_index < p.ParagraphIndex() || n.run_index < p.RunIndex() ||
                      (n.run_index == p.RunIndex() && ShouldChangeForId(n.history_notification_id));
  if (position_changed_) p.SetParagraphIndex(p.ParagraphIndex() + 1);
}

void DocumentModelPositionAnchor::OnParagraphRemoved(const ParagraphRemoved& n) {
  if (!Mine(n.piece_table)) return;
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

void DocumentModelPositionAnchor::OnParagraphMerged(const ParagraphMerged& n) {
  if (!Mine(n.piece_table)) return;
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

void CustomDocumentInterval::SetStart(int32_t value) {
  if (value == Start()) return;
  interval_.Start().SetLogPosition(value);
  UpdateStartPosition();
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::SetEnd(int32_t value) {
  if (value == End()) return;
  interval_.End().SetLogPosition(value);
  UpdateEndPosition();
  OnChanged({.end_changed = true});
}

void CustomDocumentInterval::SetStartCore(const DocumentModelPosition& pos) {
  if (pos == interval_.Start()) return;
  interval_.Start().CopyFrom(pos);
  OnChanged({.start_changed = true});
}

void CustomDocumentInterval::SetEndCore(const DocumentModelPosition& pos) {
  if (pos == interval_.End()) return;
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
                                    with_ids ? &NotChangedStartIds() : nullptr);
  DocumentModelPositionAnchor end(MutableInterval().End(),
                                  with_ids ? &NotChangedEndIds() : nullptr);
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
  std::unique_ptr<CustomDocumentInterval> item = std::move(items_.at(static_cast<size_t>(index)));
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

void DocumentIntervalCollection::OnParagraphInserted(const ParagraphInserted& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}
void DocumentIntervalCollection::OnParagraphRemoved(const ParagraphRemoved& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}
void DocumentIntervalCollection::OnParagraphMerged(const ParagraphMerged& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}
void DocumentIntervalCollection::OnRunInserted(const RunInserted& n) {
  if (n.piece_table == piece_table_) OnRunInsertedCore(n);
}
void DocumentIntervalCollection::OnRunInsertedCore(const RunInserted& n) { NotifyIntervals(n); }
void DocumentIntervalCollection::OnRunRemoved(const RunRemoved& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}
void DocumentIntervalCollection::OnRunSplit(const RunSplit& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}
void DocumentIntervalCollection::OnRunJoined(const RunJoined& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}
void DocumentIntervalCollection::OnRunMerged(const RunMerged& n) {
  if (n.piece_table == piece_table_) OnRunMergedCore(n);
}
void DocumentIntervalCollection::OnRunMergedCore(const RunMerged& n) { NotifyIntervals(n); }
void DocumentIntervalCollection::OnRunUnmerged(const RunUnmerged& n) {
  if (n.piece_table == piece_table_) NotifyIntervals(n);
}

}  // namespace qw
