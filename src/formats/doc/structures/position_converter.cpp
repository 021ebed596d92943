/*
 * Maps character positions of the file to positions in the model while content is being read. The
 * positions of interest are gathered first, between BeginInit and EndInit. Each embedded range
 * then gets its own state on a stack, AdvanceNext fills that state's maps as text arrives, and the
 * lookups ask only the innermost open range, so they must come before its EndEmbeddedContent.
 */
#include "formats/doc/structures/position_converter.h"

#include <algorithm>

namespace qw::doc {

void PositionConverter::BeginInit() {
  edit_enabled_ = true;
  unique_positions_.clear();
}

void PositionConverter::AppendPositions(std::span<const int32_t> positions) {
  if (edit_enabled_)
    unique_positions_.insert(unique_positions_.end(), positions.begin(), positions.end());
}

// Sorting is what the binary search in BeginEmbeddedContent and the forward walk in AdvanceNext
// rely on.
void PositionConverter::EndInit() {
  edit_enabled_ = false;
  std::sort(unique_positions_.begin(), unique_positions_.end());
  unique_positions_.erase(std::unique(unique_positions_.begin(), unique_positions_.end()),
                          unique_positions_.end());
  original_positions_ = std::move(unique_positions_);
  unique_positions_.clear();
}

void PositionConverter::BeginEmbeddedContent(int32_t start, int32_t end) {
  auto state = std::make_unique<State>();
  state->start = start;
  state->end = end;
  // Starts at the first gathered position inside the range, ends included: of 5, 20 and 40, the
  // range 10 to 30 starts at 20, index 1.
  const auto found =
      std::lower_bound(original_positions_.begin(), original_positions_.end(), start);
  if (found != original_positions_.end() && *found <= end)
    state->current_position_index = static_cast<int32_t>(found - original_positions_.begin());
  // The stack only borrows the state; states_ owns it and keeps it after the range is closed.
  stack_.push_back(state.get());
  states_.push_back(std::move(state));
}

void PositionConverter::EndEmbeddedContent() {
  if (!stack_.empty()) stack_.pop_back();
}

// The index only moves forward, so runs must come in ascending original order. With positions 12,
// 20 and 25, a run of length 10 from 15 at log position 100 maps 12 to 100 as skipped and 20 to
// 105; 25 waits for the next run.
void PositionConverter::AdvanceNext(int32_t log_position, int32_t original_position,
                                    int32_t length) {
  if (stack_.empty()) return;
  State& state = *stack_.back();
  int32_t i = state.current_position_index;
  if (i < 0) return;
  const auto count = static_cast<int32_t>(original_positions_.size());
  const int64_t end = int64_t{original_position} + length;
  for (; i < count && original_positions_[static_cast<size_t>(i)] < original_position; ++i)
    state.skipped_positions_mapping[original_positions_[static_cast<size_t>(i)]] = log_position;
  for (; i < count && original_positions_[static_cast<size_t>(i)] < end; ++i) {
    const int32_t original = original_positions_[static_cast<size_t>(i)];
    state.positions_mapping[original] =
        static_cast<int32_t>(int64_t{log_position} + original - original_position);
  }
  state.current_position_index = i;
}

bool PositionConverter::ContainsPosition(int32_t position) const {
  return !stack_.empty() && stack_.back()->start <= position && position <= stack_.back()->end;
}

bool PositionConverter::CurrentRange(int32_t& start, int32_t& end) const {
  if (stack_.empty()) return false;
  start = stack_.back()->start;
  end = stack_.back()->end;
  return true;
}

// Finds only gathered positions that AdvanceNext has already passed. A position that fell between
// runs converts to the start of the next run, unless the caller asks to skip those. On failure
// log_position is left unchanged.
bool PositionConverter::TryConvert(int32_t position, bool skip_deleted_position,
                                   int32_t& log_position) const {
  if (stack_.empty()) return false;
  const State& state = *stack_.back();
  if (const auto found = state.positions_mapping.find(position);
      found != state.positions_mapping.end()) {
    log_position = found->second;
    return true;
  }
  if (skip_deleted_position) return false;
  const auto skipped = state.skipped_positions_mapping.find(position);
  if (skipped == state.skipped_positions_mapping.end()) return false;
  log_position = skipped->second;
  return true;
}

}  // namespace qw::doc
