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

void DocumentModelPositionAnchor::OnRunInserted(CustomPieceTable* piece_table, int32_t,
                                                int32_t new_run_index, int32_t length,
                                                int32_t history_notification_id) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = new_run_index < p.RunIndex() ||
                      (new_run_index == p.RunIndex() && ShouldChangeForId(history_notification_id));
  if (!position_changed_) return;
  p.SetRunIndex(p.RunIndex() + 1);
  p.SetRunStartLogPosition(p.RunStartLogPosition() + length);
  p.SetLogPosition(p.LogPosition() + length);
}

void DocumentModelPositionAnchor::OnRunRemoved(CustomPieceTable* piece_table, int32_t,
                                               int32_t run_index, int32_t length,
                                               int32_t history_notification_id) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (run_index == p.RunIndex()) {
    int32_t offset = p.RunOffset();
    if (offset == 0) {
      RecordId(history_notification_id);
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

void DocumentModelPositionAnchor::OnRunSplit(CustomPieceTable* piece_table, int32_t,
                                             int32_t run_index, int32_t split_offset) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (run_index < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() + 1);
    position_changed_ = true;
  } else if (run_index == p.RunIndex() && p.RunOffset() >= split_offset) {
    // A position exactly at the split point goes to the second part.
    p.SetRunStartLogPosition(p.RunStartLogPosition() +
                             piece_table->Runs().GetItem(run_index)->Length());
    p.SetRunIndex(p.RunIndex() + 1);
    position_changed_ = true;
  }
}

void DocumentModelPositionAnchor::OnRunJoined(CustomPieceTable* piece_table, int32_t,
                                              int32_t joined_run_index, int32_t,
                                              int32_t tail_run_length) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (joined_run_index + 1 == p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    p.SetRunStartLogPosition(p.RunStartLogPosition() + tail_run_length -
                             piece_table->Runs().GetItem(joined_run_index)->Length());
    position_changed_ = true;
  } else if (joined_run_index + 1 < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    position_changed_ = true;
  }
}

void DocumentModelPositionAnchor::OnRunMerged(CustomPieceTable* piece_table, int32_t,
                                              int32_t run_index, int32_t delta_run_length) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = run_index < p.RunIndex();
  if (!position_changed_) return;
  p.SetLogPosition(p.LogPosition() + delta_run_length);
  p.SetRunStartLogPosition(p.RunStartLogPosition() + delta_run_length);
}

void DocumentModelPositionAnchor::OnRunUnmerged(CustomPieceTable* piece_table,
                                                int32_t paragraph_index, int32_t run_index,
                                                int32_t delta_run_length) {
  OnRunMerged(piece_table, paragraph_index, run_index, delta_run_length);
}

void DocumentModelPositionAnchor::OnParagraphInserted(CustomPieceTable* piece_table, int32_t,
                                                      int32_t paragraph_index, int32_t run_index,
                                                      CustomTableCell*, bool, int32_t,
                                                      int32_t history_notification_id) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = paragraph_index < p.ParagraphIndex() || run_index < p.RunIndex() ||
                      (run_index == p.RunIndex() && ShouldChangeForId(history_notification_id));
  if (position_changed_) p.SetParagraphIndex(p.ParagraphIndex() + 1);
}

void DocumentModelPositionAnchor::OnParagraphRemoved(CustomPieceTable* piece_table, int32_t,
                                                     int32_t paragraph_index, int32_t,
                                                     int32_t history_notification_id) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (paragraph_index < p.ParagraphIndex() && p.ParagraphIndex() > 0) {
    p.SetParagraphIndex(p.ParagraphIndex() - 1);
    position_changed_ = true;
  } else if (paragraph_index == p.ParagraphIndex()) {
    RecordId(history_notification_id);
  }
}

void DocumentModelPositionAnchor::OnParagraphMerged(CustomPieceTable* piece_table, int32_t,
                                                    int32_t paragraph_index, int32_t run_index,
                                                    int32_t history_notification_id) {
  if (!Mine(piece_table)) return;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if ((paragraph_index == p.ParagraphIndex() && run_index <= p.RunIndex()) ||
      paragraph_index < p.ParagraphIndex()) {
    if (p.ParagraphIndex() > 0) {
      p.SetParagraphIndex(p.ParagraphIndex() - 1);
      position_changed_ = true;
    }
  } else if (paragraph_index == p.ParagraphIndex() + 1 && run_index == p.RunIndex()) {
    RecordId(history_notification_id);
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

void CustomDocumentInterval::OnParagraphInserted(CustomPieceTable* piece_table, int32_t s,
                                                 int32_t p, int32_t r, CustomTableCell* c, bool m,
                                                 int32_t a, int32_t id) {
  if (piece_table == piece_table_) OnParagraphInsertedCore(s, p, r, c, m, a, id);
}
void CustomDocumentInterval::OnParagraphRemoved(CustomPieceTable* piece_table, int32_t s, int32_t p,
                                                int32_t r, int32_t id) {
  if (piece_table == piece_table_) OnParagraphRemovedCore(s, p, r, id);
}
void CustomDocumentInterval::OnParagraphMerged(CustomPieceTable* piece_table, int32_t s, int32_t p,
                                               int32_t r, int32_t id) {
  if (piece_table == piece_table_) OnParagraphMergedCore(s, p, r, id);
}
void CustomDocumentInterval::OnRunInserted(CustomPieceTable* piece_table, int32_t p, int32_t r,
                                           int32_t l, int32_t id) {
  if (piece_table == piece_table_) OnRunInsertedCore(p, r, l, id);
}
void CustomDocumentInterval::OnRunRemoved(CustomPieceTable* piece_table, int32_t p, int32_t r,
                                          int32_t l, int32_t id) {
  if (piece_table == piece_table_) OnRunRemovedCore(p, r, l, id);
}
void CustomDocumentInterval::OnRunSplit(CustomPieceTable* piece_table, int32_t p, int32_t r,
                                        int32_t o) {
  if (piece_table == piece_table_) OnRunSplitCore(p, r, o);
}
void CustomDocumentInterval::OnRunJoined(CustomPieceTable* piece_table, int32_t p, int32_t r,
                                         int32_t o, int32_t t) {
  if (piece_table == piece_table_) OnRunJoinedCore(p, r, o, t);
}
void CustomDocumentInterval::OnRunMerged(CustomPieceTable* piece_table, int32_t p, int32_t r,
                                         int32_t d) {
  if (piece_table == piece_table_) OnRunMergedCore(p, r, d);
}
void CustomDocumentInterval::OnRunUnmerged(CustomPieceTable* piece_table, int32_t p, int32_t r,
                                           int32_t d) {
  if (piece_table == piece_table_) OnRunUnmergedCore(p, r, d);
}

// ---------------------------------------------------------------------------------------------
// DocumentInterval

void DocumentInterval::MoveEnds(bool with_ids,
                                const std::function<void(DocumentModelPositionAnchor&)>& apply) {
  // Each end has its own anchor and its own id list, so the two ends move independently.
  DocumentModelPositionAnchor start(MutableInterval().Start(),
                                    with_ids ? &NotChangedStartIds() : nullptr);
  DocumentModelPositionAnchor end(MutableInterval().End(),
                                  with_ids ? &NotChangedEndIds() : nullptr);
  apply(start);
  apply(end);
  OnChanged({.start_changed = start.PositionChanged(), .end_changed = end.PositionChanged()});
}

void DocumentInterval::OnParagraphInsertedCore(int32_t s, int32_t p, int32_t r, CustomTableCell* c,
                                               bool m, int32_t a, int32_t id) {
  MoveEnds(true, [&](DocumentModelPositionAnchor& x) {
    x.OnParagraphInserted(PieceTable(), s, p, r, c, m, a, id);
  });
}
void DocumentInterval::OnParagraphRemovedCore(int32_t s, int32_t p, int32_t r, int32_t id) {
  MoveEnds(true, [&](DocumentModelPositionAnchor& x) {
    x.OnParagraphRemoved(PieceTable(), s, p, r, id);
  });
}
void DocumentInterval::OnParagraphMergedCore(int32_t s, int32_t p, int32_t r, int32_t id) {
  MoveEnds(true,
           [&](DocumentModelPositionAnchor& x) { x.OnParagraphMerged(PieceTable(), s, p, r, id); });
}
void DocumentInterval::OnRunInsertedCore(int32_t p, int32_t r, int32_t l, int32_t id) {
  MoveEnds(true,
           [&](DocumentModelPositionAnchor& x) { x.OnRunInserted(PieceTable(), p, r, l, id); });
}
void DocumentInterval::OnRunRemovedCore(int32_t p, int32_t r, int32_t l, int32_t id) {
  MoveEnds(true,
           [&](DocumentModelPositionAnchor& x) { x.OnRunRemoved(PieceTable(), p, r, l, id); });
}
void DocumentInterval::OnRunSplitCore(int32_t p, int32_t r, int32_t o) {
  MoveEnds(false, [&](DocumentModelPositionAnchor& x) { x.OnRunSplit(PieceTable(), p, r, o); });
}
void DocumentInterval::OnRunJoinedCore(int32_t p, int32_t r, int32_t o, int32_t t) {
  MoveEnds(false, [&](DocumentModelPositionAnchor& x) { x.OnRunJoined(PieceTable(), p, r, o, t); });
}
void DocumentInterval::OnRunMergedCore(int32_t p, int32_t r, int32_t d) {
  MoveEnds(false, [&](DocumentModelPositionAnchor& x) { x.OnRunMerged(PieceTable(), p, r, d); });
}
void DocumentInterval::OnRunUnmergedCore(int32_t p, int32_t r, int32_t d) {
  MoveEnds(false, [&](DocumentModelPositionAnchor& x) { x.OnRunUnmerged(PieceTable(), p, r, d); });
}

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

void DocumentIntervalCollection::OnParagraphInserted(CustomPieceTable* pt, int32_t s, int32_t p,
                                                     int32_t r, CustomTableCell* c, bool m,
                                                     int32_t a, int32_t id) {
  if (pt != piece_table_) return;
  ForEachListener(
      [&](CustomDocumentInterval& i) { i.OnParagraphInserted(pt, s, p, r, c, m, a, id); });
}
void DocumentIntervalCollection::OnParagraphRemoved(CustomPieceTable* pt, int32_t s, int32_t p,
                                                    int32_t r, int32_t id) {
  if (pt != piece_table_) return;
  ForEachListener([&](CustomDocumentInterval& i) { i.OnParagraphRemoved(pt, s, p, r, id); });
}
void DocumentIntervalCollection::OnParagraphMerged(CustomPieceTable* pt, int32_t s, int32_t p,
                                                   int32_t r, int32_t id) {
  if (pt != piece_table_) return;
  ForEachListener([&](CustomDocumentInterval& i) { i.OnParagraphMerged(pt, s, p, r, id); });
}
void DocumentIntervalCollection::OnRunInserted(CustomPieceTable* pt, int32_t p, int32_t r,
                                               int32_t l, int32_t id) {
  if (pt == piece_table_) OnRunInsertedCore(pt, p, r, l, id);
}
void DocumentIntervalCollection::OnRunInsertedCore(CustomPieceTable* pt, int32_t p, int32_t r,
                                                   int32_t l, int32_t id) {
  ForEachListener([&](CustomDocumentInterval& i) { i.OnRunInserted(pt, p, r, l, id); });
}
void DocumentIntervalCollection::OnRunRemoved(CustomPieceTable* pt, int32_t p, int32_t r, int32_t l,
                                              int32_t id) {
  if (pt != piece_table_) return;
  ForEachListener([&](CustomDocumentInterval& i) { i.OnRunRemoved(pt, p, r, l, id); });
}
void DocumentIntervalCollection::OnRunSplit(CustomPieceTable* pt, int32_t p, int32_t r, int32_t o) {
  if (pt != piece_table_) return;
  ForEachListener([&](CustomDocumentInterval& i) { i.OnRunSplit(pt, p, r, o); });
}
void DocumentIntervalCollection::OnRunJoined(CustomPieceTable* pt, int32_t p, int32_t r, int32_t o,
                                             int32_t t) {
  if (pt != piece_table_) return;
  ForEachListener([&](CustomDocumentInterval& i) { i.OnRunJoined(pt, p, r, o, t); });
}
void DocumentIntervalCollection::OnRunMerged(CustomPieceTable* pt, int32_t p, int32_t r,
                                             int32_t d) {
  if (pt == piece_table_) OnRunMergedCore(pt, p, r, d);
}
void DocumentIntervalCollection::OnRunMergedCore(CustomPieceTable* pt, int32_t p, int32_t r,
                                                 int32_t d) {
  ForEachListener([&](CustomDocumentInterval& i) { i.OnRunMerged(pt, p, r, d); });
}
void DocumentIntervalCollection::OnRunUnmerged(CustomPieceTable* pt, int32_t p, int32_t r,
                                               int32_t d) {
  if (pt != piece_table_) return;
  ForEachListener([&](CustomDocumentInterval& i) { i.OnRunUnmerged(pt, p, r, d); });
}

}  // namespace qw
