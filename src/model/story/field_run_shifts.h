// The run index shifts that the fields of a story still owe.
//
// Inserting or removing a run moves every field run index at or past it. Instead of walking the
// fields after the edit, the collection writes the shift down once, and each field takes what it
// owes when its indexes are next read. So an edit costs the same however many fields follow it.
//
// Each step moves the indexes at or past its run (taken after the steps before it) by a delta of
// either sign. What a run of consecutive steps does to an index is a map that adds a constant on
// each of a few intervals of indexes. The steps are kept as the leaves of a tree over their order
// in which every node holds the map of all its steps, built once the last of them is recorded
// (by joining the maps of its two children). An index read at step s takes the steps from s on by
// going through the O(log n) nodes that cover them, one binary search each; whatever order the
// edits come in (typing, deleting backwards, pasting fields that each reach back a run, undoing
// them), a read costs the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace qw {

class FieldRunShifts {
 public:
  // Counts the steps recorded; a field remembers the count it has taken its shifts up to.
  uint64_t Sequence() const { return sequence_; }
  // Enough steps wait that settling every one of `field_count` fields now costs no more per step
  // than a read does, or that the kept steps should be let go.
  bool ShouldSettleAll(size_t field_count) const;
  // Every index at or past `run_index` moves by `delta`.
  void Record(int32_t run_index, int32_t delta);
  // `value` as read at sequence `synced`, moved by the steps recorded since. A `bias` of 1 leaves
  // an index at the step's run where it is (the start of a result grows at its start).
  int32_t Settle(int32_t value, uint64_t synced, int32_t bias) const;
  // An index that took a step lies at or past this run (the largest index when there are no
  // steps), and one that took none keeps its value: fields that end before it owe nothing.
  int32_t LowestRun() const { return lowest_run_; }
  // Every field has taken its shifts.
  void Clear();

 private:
  // From `from` up to the next break, an index moves by `offset`; below the first break it stays.
  struct Break {
    int64_t from;
    int64_t offset;
  };
  // The nodes of one height, each over 2^height steps, in the order of their steps; node i holds
  // breaks[ends[i - 1]..ends[i]).
  struct Level {
    std::vector<Break> breaks;
    std::vector<size_t> ends;
  };

  size_t StepCount() const { return levels_.empty() ? 0 : levels_.front().ends.size(); }
  // Node `node` of `levels_[height]`: the map of its steps applied to `value`.
  int64_t Apply(size_t height, size_t node, int64_t value) const;
  // The node that has just got all its steps at `height`, from the two below it.
  void Join(size_t height);

  std::vector<Level> levels_;
  // The sequence of the first step kept: fields synced before it owed none of the steps let go.
  uint64_t first_ = 0;
  int32_t lowest_run_ = std::numeric_limits<int32_t>::max();
  uint64_t sequence_ = 0;
};

}  // namespace qw
