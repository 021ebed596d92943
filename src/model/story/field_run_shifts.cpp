#include "model/story/field_run_shifts.h"

#include <algorithm>

namespace qw {

namespace {

// Past this many steps, or one per field when there are more fields (up to the most kept),
// every field takes its shifts at once: rare enough to cost less per step than a read, and it
// bounds what the steps hold.
constexpr size_t kMinPendingSteps = 4096;
constexpr size_t kMaxPendingSteps = size_t{1} << 15;

}  // namespace

bool FieldRunShifts::ShouldSettleAll(size_t field_count) const {
  return StepCount() >= std::max(kMinPendingSteps, std::min(field_count, kMaxPendingSteps));
}

void FieldRunShifts::Record(int32_t run_index, int32_t delta) {
  if (delta == 0) return;
  // An index that takes the step lies at or past the run, so past run + delta after it.
  lowest_run_ = std::min(lowest_run_, run_index + std::min(delta, 0));
  if (StepCount() == 0) first_ = sequence_;
  ++sequence_;
  if (levels_.empty()) levels_.emplace_back();
  Level& leaves = levels_.front();
  leaves.breaks.push_back({.from = run_index, .offset = delta});
  leaves.ends.push_back(leaves.breaks.size());
  // A node gets its last step when the count of steps is a multiple of its size.
  const size_t count = leaves.ends.size();
  for (size_t height = 1; count % (size_t{1} << height) == 0; ++height) Join(height);
}

void FieldRunShifts::Join(size_t height) {
  if (levels_.size() <= height) levels_.emplace_back();
  const Level& below = levels_[height - 1];
  const size_t second = 2 * levels_[height].ends.size() + 1;
  const auto begin_of = [&below](size_t node) { return node == 0 ? 0 : below.ends[node - 1]; };
  const Break* breaks = below.breaks.data();
  const size_t first_begin = begin_of(second - 1);
  const size_t first_end = below.ends[second - 1];
  const Break* second_begin = breaks + first_end;
  const Break* second_end = breaks + below.ends[second];
  std::vector<Break>& out = levels_[height].breaks;
  const auto emit = [&out, start = out.size()](int64_t from, int64_t offset) {
    const int64_t last = out.size() > start ? out.back().offset : 0;
    if (offset != last) out.push_back({.from = from, .offset = offset});
  };
  const auto in_force = [second_begin, second_end](int64_t value) {
    return std::upper_bound(second_begin, second_end, value,
                            [](int64_t v, const Break& b) { return v < b.from; });
  };
  // Below the first map's first break nothing moves, so the second map's breaks there stand as
  // they are. Each interval of the first map after it goes, moved by its offset, over the breaks
  // of the second that fall inside it.
  const Break* next = second_begin;
  for (size_t piece = first_begin;; ++piece) {
    const bool last_piece = piece == first_end;
    const int64_t offset = piece == first_begin ? 0 : breaks[piece - 1].offset;
    if (piece > first_begin) {
      const int64_t from = breaks[piece - 1].from;
      next = in_force(from + offset);
      emit(from, offset + (next == second_begin ? 0 : (next - 1)->offset));
    }
    for (; next != second_end && (last_piece || next->from < breaks[piece].from + offset); ++next)
      emit(next->from - offset, offset + next->offset);
    if (last_piece) break;
  }
  levels_[height].ends.push_back(out.size());
}

int64_t FieldRunShifts::Apply(size_t height, size_t node, int64_t value) const {
  const Level& level = levels_[height];
  const auto begin =
      level.breaks.begin() + static_cast<ptrdiff_t>(node == 0 ? 0 : level.ends[node - 1]);
  const auto end = level.breaks.begin() + static_cast<ptrdiff_t>(level.ends[node]);
  const auto next =
      std::upper_bound(begin, end, value, [](int64_t v, const Break& b) { return v < b.from; });
  return next == begin ? value : value + (next - 1)->offset;
}

int32_t FieldRunShifts::Settle(int32_t value, uint64_t synced, int32_t bias) const {
  const size_t count = StepCount();
  if (count == 0 || synced >= first_ + count) return value;
  // An index with a bias of 1 takes a step where the index one before it would take it without.
  int64_t moved = int64_t{value} - bias;
  size_t step = synced > first_ ? static_cast<size_t>(synced - first_) : 0;
  while (step < count) {
    // The highest node that starts at this step and whose steps are all recorded.
    size_t height = 0;
    while (height + 1 < levels_.size() && step % (size_t{2} << height) == 0 &&
           step + (size_t{2} << height) <= count)
      ++height;
    moved = Apply(height, step >> height, moved);
    step += size_t{1} << height;
  }
  return static_cast<int32_t>(moved + bias);
}

void FieldRunShifts::Clear() {
  // The levels keep their memory for the steps to come.
  for (Level& level : levels_) {
    level.breaks.clear();
    level.ends.clear();
  }
  lowest_run_ = std::numeric_limits<int32_t>::max();
}

}  // namespace qw
