/*
 * Keeps intervals of a document in place while its text is edited, and lets an undo put their ends
 * back. A text notification enters through DocumentIntervalCollection and goes to
 * IntervalEndIndex::Follow, which has the intervals with an end at the edit move by their own
 * rules and gives the ends past it one common shift. That shift is stored in a search tree of ends
 * and paid out later, so the stored position of a linked end can be stale until Sync or a walk
 * from the root has pushed it down. DocumentInterval moves each end through a
 * DocumentModelPositionAnchor, which leaves recorded ids and remembered positions behind for the
 * undo. Intervals whose ends are set outside an edit wait in a loose list and are linked again
 * before the next search.
 */
#include "model/intervals/document_intervals.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// DocumentModelPositionAnchor

bool DocumentModelPositionAnchor::ShouldChangeForId(int32_t id) const {
  // Settles the tie when something is inserted exactly at the position. A recorded id means that
  // the position already stood in front of this content, so the content returning under that id
  // leaves it there. An id of 0 is never recorded, so such an insertion pushes the position on.
  if (!ids_->has_value() || id == 0) return true;
  return !(*ids_)->Contains(id);
}

void DocumentModelPositionAnchor::RecordId(int32_t id) {
  // The set is created on the first record, so an end that never needs one carries just an empty
  // optional. A probe has records_ids_ off and must leave the shared set as it is.
  if (id == 0 || !records_ids_) return;
  if (!ids_->has_value()) ids_->emplace();
  (*ids_)->Insert(id);
}

namespace {

// The log position alone does not settle where a position is: the end of one run and the start of
// the next share it, and so do the paragraphs on both sides of a merge.
bool SameInFull(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.ParagraphIndex() == b.ParagraphIndex() &&
         a.RunIndex() == b.RunIndex() && a.RunStartLogPosition() == b.RunStartLogPosition();
}

}  // namespace

// Moves the position for an edit that can be undone. A position remembered under the same id is
// put back if it still applies; otherwise the ordinary rules run. Afterwards the inverse edit is
// tried on a copy, and the position before and after is remembered only when that trial fails to
// lead back, so the list holds just the cases the rules cannot undo themselves.
template <typename N>
void DocumentModelPositionAnchor::FollowUndoable(const N& notification) {
  if (!Mine(notification.piece_table)) return;
  const int32_t id = notification.history_notification_id;
  if (TakeRememberedBack(id)) return;
  // A copy, not a reference: Apply writes through pos_.
  const DocumentModelPosition before = *pos_;
  Apply(notification);
  // Example: a position at 7 in a run that starts at 5 and has length 4. Removing the run moves it
  // to 5, and the inverse insertion would push it to 9, so the pair 7 and 5 is remembered. Had it
  // stood at 5, the recorded id would hold it there and nothing would need to be remembered.
  if (id == 0 || InverseRestores(before, notification)) return;
  remembered_->push_back({.notification_id = id, .before = before, .after = *pos_});
}

bool DocumentModelPositionAnchor::TakeRememberedBack(int32_t id) {
  if (id == 0) return false;
  RememberedPositionList& list = *remembered_;
  // Searched from the newest entry back, so that the latest edit under this id is the one taken
  // back.
  auto it = std::find_if(list.rbegin(), list.rend(),
                         [id](const RememberedPosition& r) { return r.notification_id == id; });
  if (it == list.rend()) return false;
  // Copied because the erase destroys the entry. For a reverse iterator, std::next(it).base() is
  // the forward iterator to the same element.
  const RememberedPosition remembered = *it;
  list.erase(std::next(it).base());
  // The entry is used up even when it does not apply. If the position has moved since the edit,
  // the remembered place no longer fits the text, and the caller falls back to the ordinary rules.
  if (!SameInFull(*pos_, remembered.after)) return false;
  position_changed_ = !SameInFull(*pos_, remembered.before);
  pos_->CopyFrom(remembered.before);
  return true;
}

template <typename N>
bool DocumentModelPositionAnchor::InverseRestores(const DocumentModelPosition& before,
                                                  const N& notification) const {
  // Runs the inverse on a copy, so the real position and its changed flag stay untouched. The
  // probe reads the same id set, including an id that Apply has just recorded, and so gives the
  // answer the real undo would give. It must not record: the inverse of an insertion is a removal,
  // which would otherwise add the id to the shared set.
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

// These overloads turn a notification into its opposite and hand it to Apply directly. Going
// through the On... handlers instead would look up remembered positions and start another trial.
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

// The flag is_paragraph_merged marks the insertion as the undo of a merge, so that inverting it
// again gives a merge and not a plain removal.
void DocumentModelPositionAnchor::ApplyInverse(const ParagraphMerged& n) {
  Apply(ParagraphInserted{.piece_table = n.piece_table,
                          .section_index = n.section_index,
                          .paragraph_index = n.paragraph_index,
                          .run_index = n.run_index,
                          .is_paragraph_merged = true,
                          .actual_paragraph_index = n.paragraph_index,
                          .history_notification_id = n.history_notification_id});
}

// A new run takes over the index it is inserted at. With length 5 inserted at index 3, a position
// in run 3 with run start 20 and log position 22 becomes run 4, start 25, log position 27. Run
// start and log position move together, which keeps the offset in the run. The paragraph index has
// its own notifications and is not touched.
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

// A position in the removed run keeps its run index, which now names the following run, and ends
// up at that run's start. A position in a later run moves back by one index and by the removed
// length.
void DocumentModelPositionAnchor::Apply(const RunRemoved& n) {
  const int32_t run_index = n.run_index;
  const int32_t length = n.length;
  DocumentModelPosition& p = *pos_;
  position_changed_ = false;
  if (run_index == p.RunIndex()) {
    int32_t offset = p.GetRunOffset();
    if (offset == 0) {
      // The position stood in front of the removed run. Recording the id makes the run's return
      // leave it in front instead of pushing it behind the run.
      RecordId(n.history_notification_id);
    } else {
      // To the start of the removed run, which is now the start of the following one.
      p.SetLogPosition(p.LogPosition() - offset);
    }
    // Reported even for an offset of 0, where no field changes: the same index now stands for
    // another run.
    position_changed_ = true;
  } else if (run_index < p.RunIndex()) {
    p.SetRunIndex(p.RunIndex() - 1);
    p.SetRunStartLogPosition(p.RunStartLogPosition() - length);
    p.SetLogPosition(p.LogPosition() - length);
    position_changed_ = true;
  }
}

// The text does not change, so the log position stays. The run at run_index must already be cut to
// its first part when this is called, as its length is used as the distance to the second part.
// Example: a run starting at 10 is split at offset 3; a position at 13 goes to the next index with
// run start 13, while one at 12 stays as it is.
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

// Reverses the split for a position in the tail. The joined run must already have its full length
// here: with the first part at 10, lengths 3 and 5, a tail position has run start 13, and 13 + 5 -
// 8 gives 10 again. Positions in later runs lose one index and keep their run start.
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

// Moves only positions in runs after run_index; one inside the changed run keeps its place. The
// delta is added as it comes, so a run that became shorter has to bring a negative one.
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
  // The helper returns nothing, so its check of the piece table is repeated. The rest concerns
  // only a position in the changed run itself, which the helper has left alone.
  if (!Mine(n.piece_table) || n.run_index != pos_->RunIndex()) return;
  // A position in the text the undone typing had appended now lies where that text was taken
  // out, which is the start of the next run: left in the shrunken run it would point past its
  // end.
  DocumentModelPosition& p = *pos_;
  // Reads the length after the run has shrunk. With a run start of 30 and 6 characters left,
  // run_end is 36: a position at 38 goes to the start of the next run at 36, and so does one at 36
  // exactly, while one at 35 stays.
  const int32_t run_end = p.RunStartLogPosition() + n.piece_table->Runs()[n.run_index]->Length();
  if (p.LogPosition() < run_end) return;
  p.SetRunIndex(n.run_index + 1);
  p.SetRunStartLogPosition(run_end);
  p.SetLogPosition(run_end);
  position_changed_ = true;
}

// Changes the paragraph index alone. Ends in later paragraphs or later runs always move on; at the
// insertion's own run the recorded ids decide, as they do for an inserted run.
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
    // The paragraph after the removed one takes over its index, so the position keeps its number
    // and does not report a change. The id is recorded so that an insertion at the position's run
    // under the same id does not push it into the next paragraph.
    RecordId(n.history_notification_id);
  }
}

// The merged paragraph joins the one before it, so positions from run_index on and those in later
// paragraphs drop by one. Example: merging paragraph 4 at run 9 takes a position at paragraph 4,
// run 9 to paragraph 3, run 9.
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
    // A position that was at the merge's run but already in the paragraph before looks afterwards
    // just like one that was moved there. The recorded id tells them apart: the undo moves the
    // other back to the later paragraph and leaves this one.
    RecordId(n.history_notification_id);
  }
}

// ---------------------------------------------------------------------------------------------
// IntervalEndIndex

IntervalEndIndex::~IntervalEndIndex() {
  // Intervals can outlive the index, and their destructor would call Detach on it if the pointer
  // were still set. Nodes without an interval are the freed ones.
  for (const Node& node : nodes_)
    if (node.interval) node.interval->end_index_ = nullptr;
}

// One tree serves every key, which works because the keys do not decrease along the order Before
// defines. RunIndexThenOffset tells the start of a run from its inside: run 5 gives 10 at offset 0
// and 11 at any greater offset.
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

// Shifts are plain sums, so several owed ones can be folded into one and paid out together later.
void IntervalEndIndex::Add(Shift& to, const Shift& shift) {
  to.log_position += shift.log_position;
  to.run_index += shift.run_index;
  to.run_start += shift.run_start;
  to.paragraph_index += shift.paragraph_index;
}

void IntervalEndIndex::Apply(DocumentModelPosition& pos, const Shift& shift) {
  pos.SetLogPosition(pos.LogPosition() + shift.log_position);
  pos.SetRunIndex(pos.RunIndex() + shift.run_index);
  pos.SetRunStartLogPosition(pos.RunStartLogPosition() + shift.run_start);
  pos.SetParagraphIndex(pos.ParagraphIndex() + shift.paragraph_index);
}

// Gives the stored position as it is, without what the node or its ancestors still owe. Callers
// that need the true value must push the path to the node first.
DocumentModelPosition& IntervalEndIndex::PositionOf(int32_t node) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  return n.which == 0 ? n.interval->interval_.Start() : n.interval->interval_.End();
}

// An owed shift is due to the node itself and to its whole subtree. Paying it changes this
// position and passes the debt one level down, so an update costs no visit to each end.
void IntervalEndIndex::Push(int32_t node) const {
  Node& n = nodes_[static_cast<size_t>(node)];
  if (n.owed.Empty()) return;
  Apply(PositionOf(node), n.owed);
  if (n.left >= 0) Add(nodes_[static_cast<size_t>(n.left)].owed, n.owed);
  if (n.right >= 0) Add(nodes_[static_cast<size_t>(n.right)].owed, n.owed);
  n.owed = {};
}

// Goes from the root down: each Push hands its debt to the children, so starting at the node would
// miss what the ancestors still owe it.
void IntervalEndIndex::PushPath(int32_t node) const {
  const int32_t parent = nodes_[static_cast<size_t>(node)].parent;
  if (parent >= 0) PushPath(parent);
  Push(node);
}

// Equal ends give false both ways, so Split puts a newly linked end after those at the same place.
// Both nodes must be pushed before they are compared.
bool IntervalEndIndex::Before(int32_t left, int32_t right) const {
  const DocumentModelPosition& a = PositionOf(left);
  const DocumentModelPosition& b = PositionOf(right);
  if (a.LogPosition() != b.LogPosition()) return a.LogPosition() < b.LogPosition();
  if (a.RunIndex() != b.RunIndex()) return a.RunIndex() < b.RunIndex();
  return a.ParagraphIndex() < b.ParagraphIndex();
}

// A parent of -1 stands for the root. Links are kept in both directions because PushPath, Unlink
// and Next climb by the parent.
void IntervalEndIndex::SetChild(int32_t parent, bool right_side, int32_t child) {
  if (parent < 0) {
    root_ = child;
  } else {
    Node& p = nodes_[static_cast<size_t>(parent)];
    (right_side ? p.right : p.left) = child;
  }
  if (child >= 0) nodes_[static_cast<size_t>(child)].parent = parent;
}

// Every node whose subtree changes is pushed first, so that an owed shift stays with the ends it
// was written for.
void IntervalEndIndex::Split(int32_t tree, int32_t node, int32_t& before, int32_t& after) {
  if (tree < 0) {
    before = after = -1;
    return;
  }
  Push(tree);
  int32_t lower = -1;
  int32_t upper = -1;
  // If the node sorts before the top of this tree, the top and its right subtree belong to the
  // upper part, and only the left subtree has to be split further. What comes back as its upper
  // half becomes the new left child. The other branch is the mirror image.
  if (Before(node, tree)) {
    Split(nodes_[static_cast<size_t>(tree)].left, node, lower, upper);
    SetChild(tree, false, upper);
    before = lower;
    after = tree;
  } else {
    Split(nodes_[static_cast<size_t>(tree)].right, node, lower, upper);
    SetChild(tree, true, lower);
    before = tree;
    after = upper;
  }
}

// Needs each end in the first tree to sort no later than those in the second; it does not compare
// positions itself. The higher priority goes on top, which keeps the depth logarithmic on average.
// The chosen top is pushed before it gets a new child, or that child would inherit a shift it does
// not owe.
int32_t IntervalEndIndex::Merge(int32_t before, int32_t after) {
  if (before < 0) return after;
  if (after < 0) return before;
  if (nodes_[static_cast<size_t>(before)].priority > nodes_[static_cast<size_t>(after)].priority) {
    Push(before);
    SetChild(before, true, Merge(nodes_[static_cast<size_t>(before)].right, after));
    return before;
  }
  Push(after);
  SetChild(after, false, Merge(before, nodes_[static_cast<size_t>(after)].left));
  return after;
}

// Expects a node without children or debts whose position is up to date, since the split goes by
// that position.
void IntervalEndIndex::Link(int32_t node) {
  int32_t before = -1;
  int32_t after = -1;
  Split(root_, node, before, after);
  root_ = Merge(Merge(before, node), after);
  // Split and Merge do not reset the parent of the tree they return. PushPath and Next climb until
  // they meet -1, so the new root must not keep an old parent.
  nodes_[static_cast<size_t>(root_)].parent = -1;
}

void IntervalEndIndex::Unlink(int32_t node) {
  // Brings the position up to date before the node leaves, as no ancestor can pay it afterwards.
  // It also hands the node's debt to its children, which stay in the tree. The node is found by
  // its links and not by searching for its position.
  PushPath(node);
  Node& n = nodes_[static_cast<size_t>(node)];
  const int32_t parent = n.parent;
  const bool right_side = parent >= 0 && nodes_[static_cast<size_t>(parent)].right == node;
  const int32_t left = n.left;
  const int32_t right = n.right;
  n.left = n.right = n.parent = -1;
  if (left >= 0) nodes_[static_cast<size_t>(left)].parent = -1;
  if (right >= 0) nodes_[static_cast<size_t>(right)].parent = -1;
  SetChild(parent, right_side, Merge(left, right));
}

// Finds the first end in tree order whose key is at least from, or -1. Each node is pushed before
// its key is read, so the ends on the path are current when the caller walks on from the result.
int32_t IntervalEndIndex::LowerBound(Key key, int32_t from) const {
  int32_t found = -1;
  for (int32_t t = root_; t >= 0;) {
    Push(t);
    const Node& n = nodes_[static_cast<size_t>(t)];
    if (KeyAt(t, key) >= from) {
      found = t;
      t = n.left;
    } else {
      t = n.right;
    }
  }
  return found;
}

// The in-order successor, or -1 after the last end. Going down, it pushes each node it enters;
// going up, it relies on the ancestors having been pushed already, so a walk has to start from
// LowerBound.
int32_t IntervalEndIndex::Next(int32_t node) const {
  int32_t t = nodes_[static_cast<size_t>(node)].right;
  if (t >= 0) {
    Push(t);
    while (nodes_[static_cast<size_t>(t)].left >= 0) {
      t = nodes_[static_cast<size_t>(t)].left;
      Push(t);
    }
    return t;
  }
  t = node;
  int32_t parent = nodes_[static_cast<size_t>(t)].parent;
  while (parent >= 0 && nodes_[static_cast<size_t>(parent)].right == t) {
    t = parent;
    parent = nodes_[static_cast<size_t>(t)].parent;
  }
  return parent;
}

// Where a node's key lies above the limit, so do those in its right subtree: the node is moved at
// once, its right child just owes the shift, and the search goes on to the left. With keys 3, 5
// and 8 and a limit of 4, the ends at 5 and 8 move. Only one path from the root is visited,
// however many ends shift.
void IntervalEndIndex::ShiftAbove(Key key, int32_t after, const Shift& shift) {
  for (int32_t t = root_; t >= 0;) {
    Push(t);
    const Node& n = nodes_[static_cast<size_t>(t)];
    if (KeyAt(t, key) > after) {
      Apply(PositionOf(t), shift);
      if (n.right >= 0) Add(nodes_[static_cast<size_t>(n.right)].owed, shift);
      t = n.left;
    } else {
      t = n.right;
    }
  }
}

void IntervalEndIndex::LinkEnds(CustomDocumentInterval& interval) {
  interval.place_ = CustomDocumentInterval::EndPlace::Tree;
  for (int32_t node : interval.end_nodes_) Link(node);
}

void IntervalEndIndex::UnlinkEnds(CustomDocumentInterval& interval) {
  for (int32_t node : interval.end_nodes_) Unlink(node);
}

// Takes the interval out of the tree so that its ends can change without breaking the order. Loose
// intervals get no shifts, so their positions must be right as they stand. The slot is kept so
// that Detach can remove the interval without a search.
void IntervalEndIndex::MakeLoose(CustomDocumentInterval& interval) {
  if (interval.place_ == CustomDocumentInterval::EndPlace::Tree) UnlinkEnds(interval);
  interval.place_ = CustomDocumentInterval::EndPlace::Loose;
  interval.loose_slot_ = loose_.size();
  loose_.push_back(&interval);
}

void IntervalEndIndex::LinkLoose() {
  for (CustomDocumentInterval* interval : loose_) LinkEnds(*interval);
  loose_.clear();
}

void IntervalEndIndex::Attach(CustomDocumentInterval& interval) {
  interval.end_index_ = this;
  // Shifts from before this point are not owed to the new interval, so it starts out as synced.
  interval.synced_ = sequence_;
  for (uint8_t which = 0; which < 2; ++which) {
    int32_t id = 0;
    // Nodes are named by their number and not by address, since the vector may move them when it
    // grows. Numbers of detached intervals are used again.
    if (free_nodes_.empty()) {
      id = static_cast<int32_t>(nodes_.size());
      nodes_.emplace_back();
    } else {
      id = free_nodes_.back();
      free_nodes_.pop_back();
    }
    // A xorshift sequence: any fixed spread of priorities keeps the tree balanced.
    next_priority_ ^= next_priority_ << 13;
    next_priority_ ^= next_priority_ >> 17;
    next_priority_ ^= next_priority_ << 5;
    nodes_[static_cast<size_t>(id)] = {
        .interval = &interval, .which = which, .priority = next_priority_};
    interval.end_nodes_[which] = id;
  }
  // An interval added while an edit is delivered takes its place after the edit.
  interval.place_ = CustomDocumentInterval::EndPlace::Out;
  if (delivering_) {
    MakeLoose(interval);
  } else {
    LinkEnds(interval);
  }
}

void IntervalEndIndex::Detach(CustomDocumentInterval& interval) {
  if (interval.end_index_ != this) return;
  // Writes owed shifts into the ends while the tree can still supply them; the interval keeps its
  // positions after it leaves.
  Sync(interval);
  switch (interval.place_) {
    case CustomDocumentInterval::EndPlace::Tree:
      UnlinkEnds(interval);
      break;
    case CustomDocumentInterval::EndPlace::Loose: {
      // The last loose interval fills the gap and learns its new slot. This also holds when the
      // removed interval is itself the last one.
      CustomDocumentInterval* moved = loose_.back();
      loose_[interval.loose_slot_] = moved;
      moved->loose_slot_ = interval.loose_slot_;
      loose_.pop_back();
      break;
    }
    case CustomDocumentInterval::EndPlace::Out:
      // Removed while an edit is delivered to it: it must not go back into the tree.
      gone_.push_back(&interval);
      break;
  }
  for (int32_t node : interval.end_nodes_) {
    // Clearing the node also clears its interval pointer, so the index destructor passes over it
    // until the number is used again.
    nodes_[static_cast<size_t>(node)] = {};
    free_nodes_.push_back(node);
  }
  interval.end_nodes_ = {-1, -1};
  interval.end_index_ = nullptr;
}

// The sequence number rises with each common shift, so an equal number means that nothing new is
// owed and the walk can be skipped. Only ends in the tree can owe anything. The method can be
// const because paying a debt does not change the position's true value, just where it is stored.
void IntervalEndIndex::Sync(const CustomDocumentInterval& interval) const {
  if (interval.synced_ == sequence_) return;
  if (interval.place_ == CustomDocumentInterval::EndPlace::Tree)
    for (int32_t node : interval.end_nodes_) PushPath(node);
  interval.synced_ = sequence_;
}

// An end set outside an edit may go anywhere in the order; during an edit, the intervals being
// delivered are out of the tree already.
void IntervalEndIndex::EndsMoved(CustomDocumentInterval& interval) {
  if (interval.place_ == CustomDocumentInterval::EndPlace::Tree) MakeLoose(interval);
}

// States, for each kind of edit, the range of keys whose intervals are delivered and the shift for
// the ends above that range. The shift must agree with what DocumentModelPositionAnchor does to a
// position past the edit; otherwise an end would land elsewhere depending on whether it was
// delivered. A change to one needs the same change in the other.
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
          // Only some ends of the split run go to its second part, so those in that run are
          // delivered. In later runs just the index changes.
          return {.key = Key::RunIndex,
                  .from = n.run_index,
                  .to = n.run_index,
                  .shift = {.run_index = 1}};
        } else if constexpr (std::is_same_v<N, RunJoined>) {
          // Starts at the tail, as ends in the first part keep their place. Ends in the tail need
          // a new run start worked out from the lengths, which no common shift can give.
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
          return {.key = Key::RunIndex,
                  .from = n.run_index + 1,
                  .to = n.run_index,
                  .shift = {.log_position = n.delta_run_length, .run_start = n.delta_run_length}};
        } else if constexpr (std::is_same_v<N, ParagraphInserted>) {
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
          // A new kind of notification fails to compile here until it is given a plan of its own.
          static_assert(std::is_same_v<N, ParagraphMerged>);
          // The paragraph before is included because an end there that stands at the merge's run
          // has to record the id. For a merge of paragraph 4, ends in paragraphs 3 to 5 are
          // delivered and those from 6 on just drop by one.
          return {.key = Key::ParagraphIndex,
                  .from = n.paragraph_index - 1,
                  .to = n.paragraph_index + 1,
                  .shift = {.paragraph_index = -1}};
        }
      },
      notification);
}

// Carries one edit through the index: collect the intervals at the edit, take them out, deliver,
// shift what remains, and link the moved ones again. The shift has to come before the linking, or
// ends that had already moved by their own rules would be shifted a second time.
void IntervalEndIndex::Follow(const TextNotification& notification,
                              const std::function<void()>& deliver) {
  LinkLoose();
  const Plan plan = PlanFor(notification);
  touched_.clear();
  gone_.clear();
  ++touch_round_;
  // Collects before unlinking anything, because Next walks links that Unlink rewrites.
  for (int32_t node = LowerBound(plan.key, plan.from);
       node >= 0 && KeyAt(node, plan.key) <= plan.to; node = Next(node)) {
    CustomDocumentInterval* interval = nodes_[static_cast<size_t>(node)].interval;
    // An interval with both ends in the range is met twice; the round number lets it be taken
    // once, without a set to search.
    if (interval->touch_round_ == touch_round_) continue;
    interval->touch_round_ = touch_round_;
    touched_.push_back(interval);
  }
  // The delivered intervals leave the tree while they move by their own rules, and come back at
  // their new places: the shift of the ends past the edit is not theirs.
  for (CustomDocumentInterval* interval : touched_) {
    // Both ends leave even if only one is at the edit. The delivery therefore has to move the
    // other end as well.
    UnlinkEnds(*interval);
    interval->place_ = CustomDocumentInterval::EndPlace::Out;
    interval->synced_ = sequence_;
  }
  auto link_touched = [&] {
    for (CustomDocumentInterval* interval : touched_) {
      // A detached interval may already be destroyed, so its address is compared but not followed.
      // One that was detached and added again during the delivery is in the loose list and must
      // not be linked twice.
      if (std::find(gone_.begin(), gone_.end(), interval) != gone_.end()) continue;
      interval->synced_ = sequence_;
      LinkEnds(*interval);
    }
    touched_.clear();
    gone_.clear();
  };
  delivering_ = true;
  try {
    if (!touched_.empty()) deliver();
  } catch (...) {
    // The touched intervals go back into the tree even when a delivery throws, so that later
    // searches still find them; the ends past the edit are not shifted then.
    delivering_ = false;
    link_touched();
    throw;
  }
  delivering_ = false;
  if (!plan.shift.Empty() && root_ >= 0) {
    ShiftAbove(plan.key, plan.to, plan.shift);
    // Marks the intervals left in the tree as possibly stale, so that their next Sync pays what
    // they owe.
    ++sequence_;
  }
  link_touched();
}

// The range includes both runs, and an interval with both ends in it is returned once. One that
// spans the runs without an end in them is not found. The result follows the first matching end of
// each interval.
std::vector<CustomDocumentInterval*> IntervalEndIndex::WithEndInRuns(int32_t first_run,
                                                                     int32_t last_run) {
  LinkLoose();
  std::vector<CustomDocumentInterval*> found;
  ++touch_round_;
  for (int32_t node = LowerBound(Key::RunIndex, first_run);
       node >= 0 && KeyAt(node, Key::RunIndex) <= last_run; node = Next(node)) {
    CustomDocumentInterval* interval = nodes_[static_cast<size_t>(node)].interval;
    if (interval->touch_round_ == touch_round_) continue;
    interval->touch_round_ = touch_round_;
    found.push_back(interval);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// CustomDocumentInterval

CustomDocumentInterval::~CustomDocumentInterval() {
  // The pointer is null once the interval has been detached or the index destroyed, so it is
  // detached at most once.
  if (end_index_) end_index_->Detach(*this);
}

void CustomDocumentInterval::UpdateStartPosition() {
  piece_table_->CalculateRunInfoStart(Start(), MutableInterval());
}

void CustomDocumentInterval::UpdateEndPosition() {
  piece_table_->CalculateRunInfoEnd(End(), MutableInterval());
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
  MutableInterval().Start().SetLogPosition(value);
  // Only the log position was written; the run fields are worked out again before OnChanged, so
  // that whoever hears of the change finds a complete position.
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

// Copies the position whole and works nothing out again, so its run and paragraph fields must
// already fit the text.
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

// Unlike SetStartCore, keeps the ids and remembered positions, since putting an end back is not a
// new choice by the owner.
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

// Takes over the end together with its undo history, leaving the other interval its end but no
// history for it. RestoreEnd is used because SetEndCore would throw away the history just taken.
void CustomDocumentInterval::TakeEndFrom(CustomDocumentInterval& other) {
  if (&other == this) return;
  const DocumentModelPosition end = other.Interval().End();
  not_changed_end_ids_ = std::exchange(other.not_changed_end_ids_, std::nullopt);
  remembered_ends_ = std::exchange(other.remembered_ends_, {});
  RestoreEnd(end);
}

// Bounds are inclusive, so an interval contains itself. The normalized ends are used because start
// and end may be set in either order.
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
  // Two empty intervals at the same place have no inside to overlap, so the strict comparison
  // below would say no; they count as intersecting.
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
  // Split, join, merge and unmerge do not consult ids or remembered positions, so they run without
  // them. The handlers for inserted and removed content use both, and their notifications must
  // pass true.
  DocumentModelPositionAnchor end(MutableInterval().End(), with_ids ? &NotChangedEndIds() : nullptr,
                                  with_ids ? &RememberedEnds() : nullptr);
  Notify(start, notification);
  Notify(end, notification);
  // Sent once, after both ends have moved, so that no listener sees the interval half moved. It is
  // also sent when neither end changed, with both flags false.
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

// Goes by start and then end as they are set, not normalized.
int CompareDocumentIntervals(const CustomDocumentInterval& a, const CustomDocumentInterval& b) {
  if (a.Start() != b.Start()) return a.Start() < b.Start() ? -1 : 1;
  if (a.End() != b.End()) return a.End() < b.End() ? -1 : 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// DocumentIntervalCollection

int32_t DocumentIntervalCollection::BinarySearchCore(const Predicate& predicate) const {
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

// Relies on the items already being in the comparer's order. After a hit it steps past the equal
// items, so a new interval goes behind its equals and they keep the order in which they were
// added.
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
  InsertCore(index, std::move(value));
  RaiseInserted(index);
}

void DocumentIntervalCollection::InsertCore(int32_t index,
                                            std::unique_ptr<CustomDocumentInterval> value) {
  if (!value) ThrowArgumentExceptionForObjectValue(u"value", nullptr);
  // The end is a valid place too.
  if (index != Count()) CheckListIndex(index, items_.size());
  // The reference is taken before the pointer is moved away. The interval joins the end index
  // after the list owns it, so an insertion that throws leaves nothing linked.
  CustomDocumentInterval& interval = *value;
  items_.insert(static_cast<size_t>(index), std::move(value));
  end_index_.Attach(interval);
}

// Listeners are told the index the item had, after it has left the list. With free set the item is
// already destroyed by then, and the result is null.
std::unique_ptr<CustomDocumentInterval> DocumentIntervalCollection::Delete(int32_t index,
                                                                           bool free) {
  std::unique_ptr<CustomDocumentInterval> item = DeleteCore(index, free);
  RaiseRemoved(index);
  return item;
}

std::unique_ptr<CustomDocumentInterval> DocumentIntervalCollection::DeleteCore(int32_t index,
                                                                               bool free) {
  CheckListIndex(index, items_.size());
  std::unique_ptr<CustomDocumentInterval> item = items_.Take(static_cast<size_t>(index));
  // Detaching brings the ends up to date, so a caller who keeps the item gets its current
  // positions.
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

// Compares addresses one by one: several intervals may compare equal, so a binary search could
// stop at the wrong one.
int32_t DocumentIntervalCollection::IndexOfCore(const CustomDocumentInterval* item) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].get() == item) return i;
  return -1;
}

std::vector<CustomDocumentInterval*> DocumentIntervalCollection::WithEndInRuns(int32_t first_run,
                                                                               int32_t last_run) {
  std::vector<CustomDocumentInterval*> found = end_index_.WithEndInRuns(first_run, last_run);
  // The index returns them in the order of their matching ends, which may be the start of one and
  // the end of another.
  std::sort(found.begin(), found.end(),
            [](const CustomDocumentInterval* a, const CustomDocumentInterval* b) {
              return CompareDocumentIntervals(*a, *b) < 0;
            });
  return found;
}

void DocumentIntervalCollection::ForEachCore(const Action& action) const {
  // Reads the size anew on each round, so an action that changes the list does not leave an
  // invalid iterator behind.
  for (size_t i = 0; i < items_.size(); ++i) action(*items_[i]);
}

void DocumentIntervalCollection::ForwardTextNotification(const TextNotification& notification) {
  std::visit(
      [&](const auto& n) {
        if (n.piece_table != piece_table_) return;
        bool moved = false;
        // The index takes the notification as a variant to plan by, while the delivery needs its
        // concrete type. The callback runs only if an interval has an end in the planned range. A
        // common shift keeps the ends past the edit in order among themselves, so without a
        // delivery there is no need for OnIntervalsMoved.
        end_index_.Follow(notification, [&] {
          Deliver(n);
          moved = true;
        });
        if (moved) OnIntervalsMoved();
      },
      notification);
}

void DocumentIntervalCollection::RestoreOrder() {
  const std::unique_ptr<DocumentIntervalComparer> comparer = CreateComparer();
  // An edit moves few intervals out of place, and not far: insertion sort is stable and costs a
  // comparison per interval and one per place moved.
  for (size_t i = 1; i < items_.size(); ++i) {
    // Moves an item only past strictly greater ones, so equal intervals keep their order. The
    // swaps exchange pointers and not intervals, so the addresses held by the end index stay
    // valid.
    for (size_t k = i; k > 0 && comparer->Compare(*items_[k - 1], *items_[k]) > 0; --k)
      std::swap(items_[k - 1], items_[k]);
  }
}
void DocumentIntervalCollection::OnRunInsertedCore(const RunInserted& n) { NotifyIntervals(n); }
void DocumentIntervalCollection::OnRunMergedCore(const RunMerged& n) { NotifyIntervals(n); }

}  // namespace qw
