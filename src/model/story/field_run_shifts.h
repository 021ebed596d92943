// The run index shifts that the fields of a story still owe.
//
// Inserting or removing a run moves every field run index at or past it. Instead of walking the
// fields after the edit, the collection writes the shift down once, and each field takes what it
// owes when its indexes are next read. So an edit costs the same however many fields follow it.
//
// Shifts are kept in entries of steps. Step k moves the indexes at or past runs[k] (taken after
// the steps before it) by a delta of either sign; totals[k] is the sum of the deltas of steps
// 0..k. An entry is a row of groups of steps, each group forward: its next step never lies
// before the last one, nor before where the last one moved its own run, so an index that misses
// a step misses every later one of the group and takes a prefix of it.
//
// A step that takes back the last one at the same run (a run split off and then removed, as a
// delete does) continues a group too: an index takes both or neither. It breaks the order the
// forward search relies on, so the search reads each step's key, which for such a step is the
// key of the step it takes back.
//
// An index stays where the last step it took moved it, and it took that step only at or past
// the step's run; so after a group every index that took a step of it lies at or past the
// group's floor (plus its bias): the lowest of the group's first run and of where each step moved
// its own run. A group may follow another when each of its steps lies at or before the floor of
// the group before plus the deltas of the steps before it in its own group: such an index then
// takes every step of the group, and so every step of each later group. An index therefore takes
// a prefix of the first group it takes a step of and all of the groups after. The first runs of
// the groups never rise, so one binary search finds that group and one more the prefix.
//
// Edits walking forward (typing, updating fields one after another) make one group; edits
// walking back (deleting backwards) a group of one step each; fields made one after another from
// the end back, each walking forward through its own runs, a group each. All stay one entry.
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
    uint64_t first = 0;
    std::vector<int32_t> runs;
    std::vector<int32_t> totals;
    // runs[k] less the total of the steps before k, never falling within a group: a forward
    // index takes step k while its value, less the totals it has taken, reaches keys[k].
    std::vector<int64_t> keys;
    // The first step of each group.
    std::vector<size_t> groups;
    // The floor of the last group, and of the one before it once there are two.
    int64_t floor = 0;
    int64_t previous_floor = 0;
  };

  static int64_t Total(const Entry& entry, size_t steps);
  // The step before which an index reading `value` from step `from` of a group ending at `end`
  // stops taking its steps: `from` when it takes none.
  static size_t PrefixEnd(const Entry& entry, size_t from, size_t end, int32_t value, int32_t bias);
  // What `value` owes of the entry's steps from `done` on.
  static int32_t Owed(const Entry& entry, size_t done, int32_t value, int32_t bias);

  std::vector<Entry> entries_;
  size_t pending_count_ = 0;
  int32_t lowest_run_ = std::numeric_limits<int32_t>::max();
  uint64_t sequence_ = 0;
};

}  // namespace qw
