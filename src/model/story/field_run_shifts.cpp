#include "model/story/field_run_shifts.h"

#include <algorithm>

namespace qw {

namespace {

// Past this many entries, or this many steps (or one per field when there are more fields),
// every field takes its shifts at once: rare enough to cost nothing per edit, and it keeps a
// read cheap.
constexpr size_t kMaxEntries = 16;
constexpr size_t kMinPendingSteps = 4096;

int32_t LastDelta(const std::vector<int32_t>& totals) {
  const size_t steps = totals.size();
  return totals.back() - (steps > 1 ? totals[steps - 2] : 0);
}

}  // namespace

bool FieldRunShifts::ShouldSettleAll(size_t field_count) const {
  return entries_.size() >= kMaxEntries ||
         pending_count_ >= std::max(kMinPendingSteps, field_count);
}

int64_t FieldRunShifts::Total(const Entry& entry, size_t steps) {
  return steps > 0 ? int64_t{entry.totals[steps - 1]} : 0;
}

void FieldRunShifts::Record(int32_t run_index, int32_t delta) {
  if (delta == 0) return;
  // An index that takes the step lies at or past the run, so past run + delta after it.
  lowest_run_ = std::min(lowest_run_, run_index + std::min(delta, 0));
  ++pending_count_;
  const uint64_t step = sequence_++;
  const int64_t run = run_index;
  const int64_t moved_run = run + delta;
  if (!entries_.empty()) {
    Entry& last = entries_.back();
    const int64_t last_run = last.runs.back();
    const int32_t last_delta = LastDelta(last.totals);
    const int64_t before = last.totals.back();
    const bool takes_back = run == last_run && last_delta > 0 && delta == -last_delta;
    const bool forward = run >= std::max(last_run, last_run + last_delta);
    // The step stays in the last group, or starts the next one.
    const bool in_group = (takes_back || forward) &&
                          (last.groups.size() == 1 ||
                           run <= last.previous_floor + before - Total(last, last.groups.back()));
    const bool new_group = !in_group && run <= last.floor;
    if (in_group || new_group) {
      if (new_group) {
        last.groups.push_back(last.runs.size());
        last.previous_floor = last.floor;
        last.floor = run;
      }
      last.keys.push_back(takes_back && in_group ? last.keys.back() : run - before);
      last.runs.push_back(run_index);
      last.totals.push_back(static_cast<int32_t>(before + delta));
      last.floor = std::min(last.floor, moved_run);
      return;
    }
  }
  entries_.push_back({.first = step,
                      .runs = {run_index},
                      .totals = {delta},
                      .keys = {run},
                      .groups = {0},
                      .floor = std::min(run, moved_run)});
}

size_t FieldRunShifts::PrefixEnd(const Entry& entry, size_t from, size_t end, int32_t value,
                                 int32_t bias) {
  // The first step is weighed by its own run: an index read between a step and the one taking
  // it back may take the second alone. Step k is taken while
  // value + total(k) - total(from) >= runs[k] + bias.
  if (int64_t{value} < int64_t{entry.runs[from]} + bias) return from;
  const int64_t key = int64_t{value} - Total(entry, from) - bias;
  const auto keys = entry.keys.begin();
  return static_cast<size_t>(
      std::partition_point(keys + static_cast<ptrdiff_t>(from) + 1,
                           keys + static_cast<ptrdiff_t>(end),
                           [key](int64_t step_key) { return step_key <= key; }) -
      keys);
}

int32_t FieldRunShifts::Owed(const Entry& entry, size_t done, int32_t value, int32_t bias) {
  const std::vector<size_t>& groups = entry.groups;
  // Most indexes lie before every step: no run lies before the first run of the last group.
  if (int64_t{value} < int64_t{entry.runs[groups.back()]} + bias) return 0;
  const size_t count = entry.totals.size();
  auto group = std::upper_bound(groups.begin(), groups.end(), done) - 1;
  auto group_end = [&] { return group + 1 == groups.end() ? count : *(group + 1); };
  size_t from = done;
  size_t to = PrefixEnd(entry, from, group_end(), value, bias);
  if (to == from) {
    // Taking nothing more of its group, the index keeps its value up to the first later group
    // whose first run it reaches.
    group = std::partition_point(group + 1, groups.end(), [&](size_t first) {
      return int64_t{entry.runs[first]} + bias > value;
    });
    if (group == groups.end()) return 0;
    from = *group;
    to = PrefixEnd(entry, from, group_end(), value, bias);
  }
  return static_cast<int32_t>(Total(entry, to) - Total(entry, from) + Total(entry, count) -
                              Total(entry, group_end()));
}

int32_t FieldRunShifts::Settle(int32_t value, uint64_t synced, int32_t bias) const {
  for (const Entry& entry : entries_) {
    if (synced >= entry.first + entry.totals.size()) continue;
    const size_t done = synced > entry.first ? static_cast<size_t>(synced - entry.first) : 0;
    value += Owed(entry, done, value, bias);
  }
  return value;
}

void FieldRunShifts::Clear() {
  entries_.clear();
  pending_count_ = 0;
  lowest_run_ = std::numeric_limits<int32_t>::max();
}

}  // namespace qw
