/*
 * Decides, when text arrives where range permissions meet, which ends stay before it and which
 * move past it. Update walks the boundaries, gathers those at one junction into a group and lets
 * UpdateGroup split it, while a strategy object supplies the test and the two moves for an
 * inserted run or for text appended to a run. The list must come in log position order, as groups
 * are found by comparing neighbours.
 */
#include "model/marks/bookmark_boundaries.h"

#include <algorithm>

#include "model/core/run_base.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

template <typename T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename N>
void ShiftWithAnchor(RangePermissionBoundary& boundary, const N& n) {
  DocumentModelPositionAnchor anchor(boundary.MutablePosition());
  Notify(anchor, n);
  // The interval is told only if the anchor reports a move, so ends that stay raise no change.
  if (anchor.PositionChanged()) boundary.VisitableInterval()->OnBoundaryChanged(boundary.Order());
}

}  // namespace

int CompareBoundaryPositions(const VisitableDocumentIntervalBoundary& a,
                             const VisitableDocumentIntervalBoundary& b) {
  return ThreeWay(a.Position().LogPosition(), b.Position().LogPosition());
}

// Orders a junction by permission, then start before end: with [0, 10], [10, 10] and [10, 20]
// meeting at 10, the end of the first comes first, then both ends of the empty one, then the start
// of the last. UpdateGroup depends on this order.
int CompareBoundaryOrder(const VisitableDocumentIntervalBoundary& a,
                         const VisitableDocumentIntervalBoundary& b) {
  const BookmarkBase& x = *a.VisitableInterval();
  const BookmarkBase& y = *b.VisitableInterval();
  if (int c = ThreeWay(x.NormalizedStart(), y.NormalizedStart())) return c;
  if (int c = ThreeWay(x.NormalizedEnd(), y.NormalizedEnd())) return c;
  return ThreeWay(static_cast<int>(a.Order()), static_cast<int>(b.Order()));
}

void RangePermissionBoundary::ShiftOnRunInserted(const RunInserted& n) {
  ShiftWithAnchor(*this, n);
}
void RangePermissionBoundary::ShiftOnRunMerged(const RunMerged& n) { ShiftWithAnchor(*this, n); }

bool RunInsertedUpdateStrategy::IsBoundaryAffected(const RangePermissionBoundary& boundary) const {
  const DocumentModelPosition& pos = boundary.Position();
  if (pos.RunIndex() != n_.new_run_index || pos.GetRunOffset() != 0) return false;
  // The undo of a removal that ended exactly at this end puts the text back before it.
  return !ShouldChangeForNotification(
      boundary.VisitableInterval()->ChangeNotificationIds(boundary.Order()),
      n_.history_notification_id);
}

void RunInsertedUpdateStrategy::ShiftBoundary(RangePermissionBoundary& boundary) const {
  boundary.ShiftOnRunInserted(n_);
}

bool RunMergedUpdateStrategy::IsBoundaryAffected(const RangePermissionBoundary& boundary) const {
  const DocumentModelPosition& pos = boundary.Position();
  return pos.RunIndex() == n_.run_index + 1 && pos.GetRunOffset() == 0;
}

void RunMergedUpdateStrategy::ShiftBoundary(RangePermissionBoundary& boundary) const {
  boundary.ShiftOnRunMerged(n_);
}

void RunMergedUpdateStrategy::RemainBoundary(RangePermissionBoundary& boundary) const {
  DocumentModelPosition& pos = boundary.MutablePosition();
  const int32_t run_length = n_.piece_table->Runs()[n_.run_index]->Length();
  // The end keeps its place, now expressed inside the run the text was appended to.
  pos.SetRunIndex(n_.run_index);
  // The run length already includes the new text. For a run from 10 to 15 that grew by 3, the end
  // at 15 gets a run start of 15 + 3 - 8 = 10.
  pos.SetRunStartLogPosition(pos.LogPosition() + n_.delta_run_length - run_length);
  pos.SetParagraphIndex(n_.paragraph_index);
  boundary.VisitableInterval()->OnBoundaryChanged(boundary.Order());
}

bool RangePermissionBoundaryUpdater::Qualifies(const RangePermissionBoundary& boundary) const {
  // Only an end can claim the text for its permission; without document protection every end may.
  if (boundary.Order() != BookmarkBoundaryOrder::End) return false;
  if (!piece_table_->DocumentModel()->IsDocumentProtectionEnabled()) return true;
  return MarksOf(*piece_table_).IsPermissionGranted(*boundary.Permission());
}

void RangePermissionBoundaryUpdater::Update(RangePermissionBoundaryList& boundaries) {
  const RangePermissionBoundaryUpdateStrategy& strategy = *update_strategy_;
  size_t i = 0;
  while (i < boundaries.size()) {
    RangePermissionBoundary& boundary = *boundaries[i];
    if (!strategy.IsBoundaryAffected(boundary)) {
      strategy.ShiftBoundary(boundary);
      ++i;
      continue;
    }
    const int32_t log_position = boundary.Position().LogPosition();
    size_t end = i + 1;
    while (end < boundaries.size() && boundaries[end]->Position().LogPosition() == log_position)
      ++end;
    // An end that recorded the removal this insertion undoes goes back after the text on its
    // own; only the others meet at the junction.
    const auto group_end =
        std::stable_partition(boundaries.begin() + static_cast<ptrdiff_t>(i),
                              boundaries.begin() + static_cast<ptrdiff_t>(end),
                              [&](const auto& b) { return strategy.IsBoundaryAffected(*b); });
    const size_t count = static_cast<size_t>(group_end - boundaries.begin()) - i;
    // These are shifted here and then passed over by the jump to the group's end, since a second
    // shift would move them twice.
    for (size_t k = i + count; k < end; ++k) strategy.ShiftBoundary(*boundaries[k]);
    boundaries.Sort(static_cast<int32_t>(i), static_cast<int32_t>(count),
                    [](const auto& a, const auto& b) { return CompareBoundaryOrder(a, b) < 0; });
    UpdateGroup(boundaries, i, count);
    i = end;
  }
}

void RangePermissionBoundaryUpdater::UpdateGroup(RangePermissionBoundaryList& boundaries,
                                                 size_t first, size_t count) {
  const RangePermissionBoundaryUpdateStrategy& strategy = *update_strategy_;
  // The split marks where the latest stretch of equal orders began. The first qualifying end makes
  // its whole stretch and all that follows move, so the text falls before them; with no such end,
  // nothing shifts. At 10 between [0, 10] and [10, 20], a claim by the first permission gives it
  // the text and moves the second's start along; without a claim both stay, and the text falls
  // into the second.
  size_t split = 0;
  size_t shift_from = count;
  for (size_t k = 0; k < count; ++k) {
    const RangePermissionBoundary& boundary = *boundaries[first + k];
    if (k > 0 && boundary.Order() != boundaries[first + k - 1]->Order()) split = k;
    if (Qualifies(boundary)) {
      shift_from = split;
      break;
    }
  }
  for (size_t k = 0; k < count; ++k) {
    RangePermissionBoundary& boundary = *boundaries[first + k];
    if (k < shift_from) {
      strategy.RemainBoundary(boundary);
    } else {
      strategy.ShiftBoundary(boundary);
    }
  }
}

}  // namespace qw
