// Stretches of a story that follow its edits: position anchors, intervals and their collection.
//
// An anchor applies one structure notification to one position in place. An interval keeps a
// start and an end position and moves each with its own anchor. At an exact insertion point a
// position moves after the inserted run, unless the notification id of the insertion was
// recorded for that end: a removal exactly at an end records its id, and the undo of that removal
// (an insertion with the same id) then leaves the end before the restored run. This is what gives
// an interval its content back when a deletion that emptied it is undone.
//
// Those rules alone cannot undo every change: a position inside deleted text moves to the
// deletion's start and forgets its offset, and a paragraph join can leave it in a run of another
// paragraph than the one the rules put back. So an anchor remembers, by notification id, the
// position from before every change that the inverse notification (the same id, sent by the undo)
// would not restore, and on that inverse takes the remembered position back whole. Only such
// changes are remembered, so following ordinary typing costs no memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/exception.h"
#include "base/gap_vector.h"
#include "model/core/document_model_position.h"
#include "model/core/events.h"
#include "model/core/structure_changed_listener.h"

namespace qw {

// Notification ids, each once, kept ascending. An undo records the ids of its items from the
// newest back, each just before the one it recorded last; in a gap vector such a run costs one
// step an id, where a plain array moved every id of the run again for each new one (quadratic in
// the runs a large paste's undo takes out).
class NotificationIdSet {
 public:
  bool Contains(int32_t id) const {
    const size_t at = LowerBound(id);
    return at < ids_.size() && ids_[at] == id;
  }
  void Insert(int32_t id) {
    const size_t at = LowerBound(id);
    if (at == ids_.size() || ids_[at] != id) ids_.insert(at, id);
  }
  size_t Count() const { return ids_.size(); }

 private:
  // The index of the first id not below `id`.
  size_t LowerBound(int32_t id) const {
    size_t low = 0;
    size_t high = ids_.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (ids_[middle] < id) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  GapVector<int32_t> ids_;
};
// Absent until an id is first recorded.
using NotificationIdList = std::optional<NotificationIdSet>;

// A position as it was before the change with `notification_id`, and as that change left it. The
// undo of the change (the same id) takes `before` back only while the position is still `after`:
// anything else means that the position was set anew since, and the usual rules apply.
struct RememberedPosition {
  int32_t notification_id = 0;
  DocumentModelPosition before;
  DocumentModelPosition after;
};
using RememberedPositionList = std::vector<RememberedPosition>;

class DocumentModelPositionAnchor : public IDocumentModelStructureChangedListener {
 public:
  // Anchors `position` (updated in place, not owned). With `not_change_ids` and `remembered` the
  // anchor records into those lists; without, into lists of its own.
  explicit DocumentModelPositionAnchor(DocumentModelPosition& position,
                                       NotificationIdList* not_change_ids = nullptr,
                                       RememberedPositionList* remembered = nullptr)
      : pos_(&position),
        ids_(not_change_ids ? not_change_ids : &own_ids_),
        remembered_(remembered ? remembered : &own_remembered_) {}
  virtual ~DocumentModelPositionAnchor() = default;
  DocumentModelPositionAnchor(const DocumentModelPositionAnchor&) = delete;
  DocumentModelPositionAnchor& operator=(const DocumentModelPositionAnchor&) = delete;

  bool PositionChanged() const { return position_changed_; }
  DocumentModelPosition Position() const { return *pos_; }

  // The nine text notifications; fields and multiple splits move no position.
  void OnParagraphInserted(const ParagraphInserted& n) override;
  void OnParagraphRemoved(const ParagraphRemoved& n) override;
  void OnParagraphMerged(const ParagraphMerged& n) override;
  void OnRunInserted(const RunInserted& n) override;
  void OnRunRemoved(const RunRemoved& n) override;
  void OnRunSplit(const RunSplit& n) override;
  void OnRunJoined(const RunJoined& n) override;
  void OnRunMerged(const RunMerged& n) override;
  void OnRunUnmerged(const RunUnmerged& n) override;

 private:
  bool Mine(const CustomPieceTable* piece_table) const { return piece_table == pos_->PieceTable(); }
  // The five notifications that carry a history id: takes a remembered position back when this
  // is the undo of a remembered change; otherwise applies the rule and remembers the position
  // when the inverse notification would not bring it back.
  template <typename N>
  void FollowUndoable(const N& notification);
  bool TakeRememberedBack(int32_t id);
  template <typename N>
  bool InverseRestores(const DocumentModelPosition& before, const N& inverse) const;
  // The rules, one per notification, and the rule of each one's inverse.
  void Apply(const RunInserted& n);
  void Apply(const RunRemoved& n);
  void Apply(const ParagraphInserted& n);
  void Apply(const ParagraphRemoved& n);
  void Apply(const ParagraphMerged& n);
  void ApplyInverse(const RunInserted& n);
  void ApplyInverse(const RunRemoved& n);
  void ApplyInverse(const ParagraphInserted& n);
  void ApplyInverse(const ParagraphRemoved& n);
  void ApplyInverse(const ParagraphMerged& n);
  // A merge or unmerge: text grew or shrank inside `run_index`.
  void ShiftAfterRun(const CustomPieceTable* piece_table, int32_t run_index,
                     int32_t delta_run_length);
  bool ShouldChangeForId(int32_t id) const;
  void RecordId(int32_t id);

  bool position_changed_ = false;
  // False for the probe that tries an inverse rule: it must leave the id list as it is.
  bool records_ids_ = true;
  DocumentModelPosition* pos_;
  NotificationIdList own_ids_;
  NotificationIdList* ids_;
  RememberedPositionList own_remembered_;
  RememberedPositionList* remembered_;
};

class CustomDocumentInterval;

// The ends of a collection's intervals in story order, so that an edit reaches only the ends at
// it. A text notification goes, with the full rules of their intervals, to the intervals with an
// end at the edit (found by a search); every end past the edit owes the same shift, which is
// written down once on the few subtrees that hold those ends and taken by each end when it is
// next read. The ends sit in a balanced search tree (a treap), so an edit, an interval added or
// removed, and reading an end each cost the logarithm of the number of ends, however many
// intervals the story holds and however the edits come. An interval whose owner sets an end
// leaves the tree until the next edit, and goes back to its place then.
class IntervalEndIndex {
 public:
  IntervalEndIndex() = default;
  ~IntervalEndIndex();
  IntervalEndIndex(const IntervalEndIndex&) = delete;
  IntervalEndIndex& operator=(const IntervalEndIndex&) = delete;

  void Attach(CustomDocumentInterval& interval);
  // Brings the interval's ends up to date first.
  void Detach(CustomDocumentInterval& interval);
  uint64_t Sequence() const { return sequence_; }
  // Applies the shifts the interval's ends still owe.
  void Sync(const CustomDocumentInterval& interval) const;
  // The owner is about to move an end of `interval` outside an edit.
  void EndsMoved(CustomDocumentInterval& interval);
  // Moves the ends the notification reaches: `deliver` tells the intervals of Touched() with
  // their own rules; the ends past the edit take their shift later.
  void Follow(const TextNotification& notification, const std::function<void()>& deliver);
  // The intervals with an end at the edit being delivered, in story order of those ends.
  const std::vector<CustomDocumentInterval*>& Touched() const { return touched_; }
  // The intervals with an end in the runs first_run..last_run, each once, in story order of
  // their first such end.
  std::vector<CustomDocumentInterval*> WithEndInRuns(int32_t first_run, int32_t last_run);

 private:
  struct Shift {
    int32_t log_position = 0;
    int32_t run_index = 0;
    int32_t run_start = 0;
    int32_t paragraph_index = 0;
    bool Empty() const {
      return log_position == 0 && run_index == 0 && run_start == 0 && paragraph_index == 0;
    }
  };
  // One end of an interval. `owed` is what every end of the node's subtree, the node's own
  // included, still has to take; it moves down to the children whenever the node is passed.
  struct Node {
    CustomDocumentInterval* interval = nullptr;
    uint8_t which = 0;  // 0 start, 1 end
    uint32_t priority = 0;
    int32_t left = -1;
    int32_t right = -1;
    int32_t parent = -1;
    Shift owed;
  };
  // RunIndexThenOffset orders ends by run, and within a run puts the end at its start before
  // the ends inside it: twice the run index, plus one past the start.
  enum class Key : uint8_t { LogPosition, RunIndex, RunIndexThenOffset, ParagraphIndex };
  // The ends whose key lies in [from, to] are delivered; those above `to` take `shift`.
  struct Plan {
    Key key = Key::RunIndex;
    int32_t from = 0;
    int32_t to = 0;
    Shift shift;
  };

  static int32_t KeyOf(const DocumentModelPosition& pos, Key key);
  static Plan PlanFor(const TextNotification& notification);
  static void Add(Shift& to, const Shift& shift);
  static void Apply(DocumentModelPosition& pos, const Shift& shift);
  DocumentModelPosition& PositionOf(int32_t node) const;
  int32_t KeyAt(int32_t node, Key key) const { return KeyOf(PositionOf(node), key); }
  // Hands the node's owed shift to its own end and to its children.
  void Push(int32_t node) const;
  // Brings the node's end up to date: pushes every node from the root down to it.
  void PushPath(int32_t node) const;
  // Story order of two ends whose nodes are pushed.
  bool Before(int32_t left, int32_t right) const;
  void SetChild(int32_t parent, bool right_side, int32_t child);
  void Split(int32_t tree, int32_t node, int32_t& before, int32_t& after);
  int32_t Merge(int32_t before, int32_t after);
  // Puts an unlinked node at the place of its end, after the ends equal to it.
  void Link(int32_t node);
  // Takes a node out of the tree; its end is up to date.
  void Unlink(int32_t node);
  // The first node, in story order, whose key is at least `from`; the path to it is pushed.
  int32_t LowerBound(Key key, int32_t from) const;
  // The node after `node`, whose path is pushed; the path to the result is pushed too.
  int32_t Next(int32_t node) const;
  // Every end whose key lies above `after` takes `shift`.
  void ShiftAbove(Key key, int32_t after, const Shift& shift);
  // An interval set by its owner leaves the tree; LinkLoose puts every such interval back.
  void MakeLoose(CustomDocumentInterval& interval);
  void LinkLoose();
  void LinkEnds(CustomDocumentInterval& interval);
  void UnlinkEnds(CustomDocumentInterval& interval);

  mutable std::vector<Node> nodes_;
  std::vector<int32_t> free_nodes_;
  int32_t root_ = -1;
  uint32_t next_priority_ = 0x9E3779B9u;
  std::vector<CustomDocumentInterval*> loose_;
  uint64_t sequence_ = 0;
  bool delivering_ = false;
  std::vector<CustomDocumentInterval*> touched_;
  // Delivered intervals removed during their delivery; compared, never read.
  std::vector<const CustomDocumentInterval*> gone_;
  uint64_t touch_round_ = 0;
};

class CustomDocumentInterval : public IDocumentModelStructureChangedListener {
 public:
  // Both ends at log position 0 until the owner sets them.
  explicit CustomDocumentInterval(CustomPieceTable* piece_table)
      : piece_table_(piece_table), interval_(piece_table) {}
  virtual ~CustomDocumentInterval();
  CustomDocumentInterval(const CustomDocumentInterval&) = delete;
  CustomDocumentInterval& operator=(const CustomDocumentInterval&) = delete;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  const RunInfo& Interval() const {
    Sync();
    return interval_;
  }
  virtual int32_t Start() const { return Interval().Start().LogPosition(); }
  virtual int32_t End() const { return Interval().End().LogPosition(); }
  // Computed in 64 bits: the ends may lie anywhere in the 32-bit range.
  int64_t Length() const {
    int64_t d = int64_t{End()} - Start();
    return d < 0 ? -d : d;
  }
  int32_t NormalizedStart() const { return Interval().NormalizedStart().LogPosition(); }
  int32_t NormalizedEnd() const { return Interval().NormalizedEnd().LogPosition(); }

  // Log positions; the rest of the end is looked up in the story. Setting an end forgets the ids
  // and positions recorded for undoing the edits before.
  void SetStart(int32_t value);
  void SetEnd(int32_t value);
  // …Core take a whole position as it is; the setters above look it up from a log position.
  void SetStartCore(const DocumentModelPosition& pos);
  void SetEndCore(const DocumentModelPosition& pos);
  // An undo puts an end back where it was before the undone change: the history recorded for the
  // edits before that change still holds, so unlike the setters these keep it.
  void RestoreStart(const DocumentModelPosition& pos);
  void RestoreEnd(const DocumentModelPosition& pos);
  // Takes over the end of `other` with the history recorded for it, which `other` forgets. A
  // collection that merges touching intervals or splits one hands an end on this way, so that it
  // follows the edits as before: a fresh end there moves past a run that an undo puts back while
  // the neighbour's start, which recorded the run's removal, stays before it, and the two overlap.
  void TakeEndFrom(CustomDocumentInterval& other);

  bool Contains(int32_t start, int32_t end) const {
    return NormalizedStart() <= start && end <= NormalizedEnd();
  }
  bool Contains(const CustomDocumentInterval* other) const;
  // Touching counts.
  bool IntersectsWith(const CustomDocumentInterval* other) const;
  bool IntersectsWith(int32_t start, int32_t end) const {
    return !(end < NormalizedStart() || NormalizedEnd() < start);
  }
  bool IntersectsWithExcludingBounds(const CustomDocumentInterval* other) const;

  // Field changes and multiple splits move no interval.
  void OnParagraphInserted(const ParagraphInserted& n) override;
  void OnParagraphRemoved(const ParagraphRemoved& n) override;
  void OnParagraphMerged(const ParagraphMerged& n) override;
  void OnRunInserted(const RunInserted& n) override;
  void OnRunRemoved(const RunRemoved& n) override;
  void OnRunSplit(const RunSplit& n) override;
  void OnRunJoined(const RunJoined& n) override;
  void OnRunMerged(const RunMerged& n) override;
  void OnRunUnmerged(const RunUnmerged& n) override;

 protected:
  struct ChangedEnds {
    bool start_changed = false;
    bool end_changed = false;
  };
  void OnChanged(ChangedEnds changed) {
    if (changed.start_changed || changed.end_changed) OnChangedCore();
  }
  // OnChanged drops edits that moved neither end; OnChangedCore reacts to a real change.
  virtual void OnChangedCore() = 0;
  virtual void UpdateStartPosition();
  virtual void UpdateEndPosition();

  // The change handlers: On… (the listener's) passes only the interval's own story to its
  // On…Core, the step a kind of interval changes; empty here.
  virtual void OnParagraphInsertedCore(const ParagraphInserted&) {}
  virtual void OnParagraphRemovedCore(const ParagraphRemoved&) {}
  virtual void OnParagraphMergedCore(const ParagraphMerged&) {}
  virtual void OnRunInsertedCore(const RunInserted&) {}
  virtual void OnRunRemovedCore(const RunRemoved&) {}
  virtual void OnRunSplitCore(const RunSplit&) {}
  virtual void OnRunJoinedCore(const RunJoined&) {}
  virtual void OnRunMergedCore(const RunMerged&) {}
  virtual void OnRunUnmergedCore(const RunUnmerged&) {}

  // Writing an end outside an edit tells the collection's end index.
  RunInfo& MutableInterval() {
    Sync();
    EndsMoved();
    return interval_;
  }
  NotificationIdList& NotChangedStartIds() { return not_changed_start_ids_; }
  NotificationIdList& NotChangedEndIds() { return not_changed_end_ids_; }
  RememberedPositionList& RememberedStarts() { return remembered_starts_; }
  RememberedPositionList& RememberedEnds() { return remembered_ends_; }

 private:
  friend class IntervalEndIndex;
  void ForgetStartHistory();
  void ForgetEndHistory();
  void Sync() const {
    if (end_index_ && synced_ != end_index_->Sequence()) end_index_->Sync(*this);
  }
  void EndsMoved() {
    if (end_index_) end_index_->EndsMoved(*this);
  }

  CustomPieceTable* piece_table_;
  // Ends of an interval in a collection may owe shifts of edits past them (IntervalEndIndex).
  mutable RunInfo interval_;
  IntervalEndIndex* end_index_ = nullptr;
  mutable uint64_t synced_ = 0;
  // The tree nodes of the two ends, and where the interval is: in the tree, loose (set by its
  // owner since the last edit; at loose_slot_ in the index's list) or out (being delivered).
  enum class EndPlace : uint8_t { Tree, Loose, Out };
  std::array<int32_t, 2> end_nodes_ = {-1, -1};
  EndPlace place_ = EndPlace::Tree;
  size_t loose_slot_ = 0;
  uint64_t touch_round_ = 0;
  NotificationIdList not_changed_start_ids_;
  NotificationIdList not_changed_end_ids_;
  // Positions an undo gives back to each end; an end set by its owner forgets them.
  RememberedPositionList remembered_starts_;
  RememberedPositionList remembered_ends_;
};

// Moves both ends with position anchors on every text notification.
class DocumentInterval : public CustomDocumentInterval {
 public:
  using CustomDocumentInterval::CustomDocumentInterval;

 protected:
  void OnParagraphInsertedCore(const ParagraphInserted& n) override;
  void OnParagraphRemovedCore(const ParagraphRemoved& n) override;
  void OnParagraphMergedCore(const ParagraphMerged& n) override;
  void OnRunInsertedCore(const RunInserted& n) override;
  void OnRunRemovedCore(const RunRemoved& n) override;
  void OnRunSplitCore(const RunSplit& n) override;
  void OnRunJoinedCore(const RunJoined& n) override;
  void OnRunMergedCore(const RunMerged& n) override;
  void OnRunUnmergedCore(const RunUnmerged& n) override;

 private:
  // Tells a start anchor and then an end anchor; `with_ids` gives them the ends' lists.
  template <typename N>
  void MoveEnds(bool with_ids, const N& notification);
};

// Orders by start, then by end; three-way, so extreme positions cannot overflow.
int CompareDocumentIntervals(const CustomDocumentInterval& a, const CustomDocumentInterval& b);

// The order a collection keeps its intervals in: by start, then by end, both ascending.
class DocumentIntervalComparer {
 public:
  virtual ~DocumentIntervalComparer() = default;
  // Negative when `a` goes before `b`, positive after it, zero for equal intervals.
  virtual int Compare(const CustomDocumentInterval& a, const CustomDocumentInterval& b) const {
    return CompareDocumentIntervals(a, b);
  }
};

class DocumentIntervalEventArgs : public EventArgs {
 public:
  explicit DocumentIntervalEventArgs(int32_t index) : index_(index) {}
  int32_t Index() const { return index_; }

 private:
  int32_t index_;
};

// Handlers take the collection as sender and the index of the interval that came or went.
class DocumentIntervalCollection;
using DocumentIntervalEvent =
    MulticastEvent<DocumentIntervalCollection* /*sender*/, const DocumentIntervalEventArgs&>;
// A collection's intervals in index order; the collection owns them. The gap at the last edit
// lets intervals removed or added one after another in story order move only the ones between.
using DocumentIntervalList = GapVector<std::unique_ptr<CustomDocumentInterval>>;

// Owns its intervals, sorted by start and then end; forwards its story's notifications to them.
class DocumentIntervalCollection : public TextNotificationForwarder {
 public:
  // Answers <0 when the wanted interval lies after the item, >0 before it, 0 at it.
  using Predicate = std::function<int(const CustomDocumentInterval&)>;
  using Action = std::function<void(CustomDocumentInterval&)>;

  explicit DocumentIntervalCollection(CustomPieceTable* piece_table)
      : piece_table_(piece_table), items_(CreateInnerList()) {}
  virtual ~DocumentIntervalCollection() = default;
  DocumentIntervalCollection(const DocumentIntervalCollection&) = delete;
  DocumentIntervalCollection& operator=(const DocumentIntervalCollection&) = delete;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  // Inner…: the list itself, for reading; the members below change it and raise the events.
  const DocumentIntervalList& InnerList() const { return items_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  CustomDocumentInterval* GetItem(int32_t index) const { return CheckedItem(items_, index).get(); }
  // Inserted after every interval that compares equal; returns the index.
  int32_t Add(std::unique_ptr<CustomDocumentInterval> value) { return AddCore(std::move(value)); }
  // Raises Inserted with the index.
  void Insert(int32_t index, std::unique_ptr<CustomDocumentInterval> value);
  // Hands the interval back unless `free`; raises Removed with the index.
  std::unique_ptr<CustomDocumentInterval> Delete(int32_t index, bool free = true);
  // -1 when the collection does not hold the item.
  int32_t IndexOf(const CustomDocumentInterval* item) const { return IndexOfCore(item); }
  // In index order.
  void ForEach(const Action& action) const { ForEachCore(action); }
  // The intervals with a start or end in the runs first_run..last_run, each once, ordered as the
  // collection orders them; costs a search and the number found, not a walk over every interval.
  std::vector<CustomDocumentInterval*> WithEndInRuns(int32_t first_run, int32_t last_run);
  // The found index, or the bitwise complement of the insertion index.
  int32_t BinarySearch(const Predicate& predicate) const { return BinarySearchCore(predicate); }

  DocumentIntervalEvent& Inserted() { return inserted_; }
  DocumentIntervalEvent& Removed() { return removed_; }

 protected:
  // The list starts empty and grows with the intervals added.
  static DocumentIntervalList CreateInnerList() { return {}; }
  // The public operations forward to these …Core steps, which a kind of collection changes.
  virtual int32_t AddCore(std::unique_ptr<CustomDocumentInterval> value);
  virtual std::unique_ptr<DocumentIntervalComparer> CreateComparer() const {
    return std::make_unique<DocumentIntervalComparer>();
  }
  virtual void InsertCore(int32_t index, std::unique_ptr<CustomDocumentInterval> value);
  // Nothing happens without a handler.
  virtual void RaiseInserted(int32_t index);
  virtual void RaiseRemoved(int32_t index);
  virtual std::unique_ptr<CustomDocumentInterval> DeleteCore(int32_t index, bool free);
  virtual void ForEachCore(const Action& action) const;
  virtual int32_t IndexOfCore(const CustomDocumentInterval* item) const;
  virtual int32_t BinarySearchCore(const Predicate& predicate) const;

  // The nine text notifications of its own story go to every interval in index order.
  void ForwardTextNotification(const TextNotification& notification) override;
  // Range permissions override these two.
  virtual void OnRunInsertedCore(const RunInserted& n);
  virtual void OnRunMergedCore(const RunMerged& n);
  // After an edit moved intervals by their own rules and every end past it took its shift. The
  // rules of plain intervals and bookmarks keep the collection in order; a kind of collection
  // whose rules may not (range permissions) puts it back in order here.
  virtual void OnIntervalsMoved() {}
  // Sorts the collection by start and then end again, equal intervals staying as they stand.
  void RestoreOrder();
  // To the intervals with an end at the edit; the others follow it lazily (IntervalEndIndex).
  template <typename N>
  void NotifyIntervals(const N& notification) {
    for (CustomDocumentInterval* item : end_index_.Touched()) Notify(*item, notification);
  }
  const std::vector<CustomDocumentInterval*>& TouchedIntervals() const {
    return end_index_.Touched();
  }

 private:
  template <typename N>
  void Deliver(const N& notification) {
    NotifyIntervals(notification);
  }
  void Deliver(const RunInserted& n) { OnRunInsertedCore(n); }
  void Deliver(const RunMerged& n) { OnRunMergedCore(n); }

  CustomPieceTable* piece_table_;
  // Before the items, so that it outlives them.
  IntervalEndIndex end_index_;
  DocumentIntervalList items_;
  DocumentIntervalEvent inserted_;
  DocumentIntervalEvent removed_;
};

}  // namespace qw
