// The run index shifts that the fields of a story still owe.
//
// Inserting or removing a run moves every field run index at or past it. Instead of walking the
// fields after the edit, the collection writes the shift down once, and each field takes what it
// owes when its indexes are next read. So an edit costs the same however many fields follow it.
//
// Shifts are kept in entries of steps. Step k moves the indexes at or past runs[k] (taken after
// the steps before it) by a delta of either sign; totals[k] is the sum of the deltas of steps
// 0..k. In a forward entry the next step never lies before the last one, nor before where the
// last one moved its own run to: an index that misses a step then misses every later one, so an
// index takes a prefix of the steps. In a backward entry the next step never lies after the last
// one, nor after where it moved its run: an index that takes a step takes every later one, a
// suffix. Either way one binary search finds what an index owes, and edits walking forward
// (typing, updating fields one after another) or back stay one entry.
//
// A step that takes back the last one at the same run (a run split off and then removed, as a
// delete does) continues either kind of entry: an index takes both or neither. It breaks the
// order the forward search relies on, so the search reads each step's key, which for such a step
// is the key of the step it takes back.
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
  // Enough steps wait that settling every one of `field_count` fields now costs no more than
  // the reads would.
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
  struct Entry {
    // Decided by the first step that does not take back the one before it; until then the
    // entry is forward.
    bool backward = false;
    bool decided = false;
    uint64_t first = 0;
    std::vector<int32_t> runs;
    std::vector<int32_t> totals;
    // runs[k] less the total of the steps before k, never falling: a forward index takes step k
    // while its value, less the totals it has taken, reaches keys[k].
    std::vector<int64_t> keys;
  };

  static bool Continues(const Entry& entry, int32_t run_index, bool backward);
  static bool TakesBack(const Entry& entry, int32_t run_index, int32_t delta);
  // What `value` owes of the entry's steps from `done` on.
  static int32_t Owed(const Entry& entry, size_t done, int32_t value, int32_t bias);

  std::vector<Entry> entries_;
  size_t pending_count_ = 0;
  int32_t lowest_run_ = std::numeric_limits<int32_t>::max();
  uint64_t sequence_ = 0;
};

}  // namespace qw
