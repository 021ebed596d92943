#include "model/document/field_run_shifts.h"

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

bool FieldRunShifts::Continues(const Entry& entry, int32_t run_index, bool backward) {
  const int32_t last_run = entry.runs.back();
  // Where the last step moved the index at its own run.
  const int32_t moved_run = last_run + LastDelta(entry.totals);
  return backward ? run_index <= std::min(last_run, moved_run)
                  : run_index >= std::max(last_run, moved_run);
}

bool FieldRunShifts::TakesBack(const Entry& entry, int32_t run_index, int32_t delta) {
  const int32_t last_delta = LastDelta(entry.totals);
  return run_index == entry.runs.back() && last_delta > 0 && delta == -last_delta;
}

void FieldRunShifts::Record(int32_t run_index, int32_t delta) {
  if (delta == 0) return;
  // An index that takes the step lies at or past the run, so past run + delta after it.
  lowest_run_ = std::min(lowest_run_, run_index + std::min(delta, 0));
  ++pending_count_;
  if (!entries_.empty()) {
    Entry& last = entries_.back();
    const bool takes_back = TakesBack(last, run_index, delta);
    bool continues = takes_back;
    if (!continues && last.decided) {
      continues = Continues(last, run_index, last.backward);
    } else if (!continues) {
      for (bool backward : {false, true}) {
        if (!Continues(last, run_index, backward)) continue;
        last.backward = backward;
        last.decided = continues = true;
        break;
      }
    }
    if (continues) {
      const int32_t before = last.totals.back();
      last.keys.push_back(takes_back ? last.keys.back() : int64_t{run_index} - before);
      last.runs.push_back(run_index);
      last.totals.push_back(before + delta);
      ++sequence_;
      return;
    }
  }
  entries_.push_back(
      {.first = sequence_, .runs = {run_index}, .totals = {delta}, .keys = {run_index}});
  ++sequence_;
}

int32_t FieldRunShifts::Owed(const Entry& entry, size_t done, int32_t value, int32_t bias) {
  const size_t count = entry.totals.size();
  auto total = [&](size_t steps) { return steps > 0 ? int64_t{entry.totals[steps - 1]} : 0; };
  size_t from = done;
  size_t to = done;
  if (entry.backward) {
    // Most indexes lie before every step.
    if (int64_t{value} < int64_t{entry.runs.back()} + bias) return 0;
    // The first step at or before the index, and every step after it.
    const auto begin = entry.runs.begin() + static_cast<ptrdiff_t>(done);
    from = static_cast<size_t>(
        std::partition_point(begin, entry.runs.end(),
                             [&](int32_t run) { return int64_t{run} + bias > value; }) -
        entry.runs.begin());
    to = count;
  } else {
    // Step k is taken while value + total(k) - total(done) >= runs[k] + bias. The first step
    // is weighed by its own run: an index read between a step and the one taking it back may
    // take the second alone.
    const int64_t key = int64_t{value} - total(done) - bias;
    if (int64_t{entry.runs[done]} - total(done) > key) return 0;
    size_t lo = done + 1;
    size_t hi = count;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (entry.keys[mid] <= key)
        lo = mid + 1;
      else
        hi = mid;
    }
    to = lo;
  }
  if (from >= to) return 0;
  return static_cast<int32_t>(total(to) - total(from));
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
