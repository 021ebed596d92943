#include "model/core/run_base.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/paragraph_base.h"

namespace qw {

void RunBase::SetParagraph(ParagraphBase* paragraph) {
  if (paragraph_ == paragraph) return;
  paragraph_ = paragraph;
  ResetCachedFormatting();
}

CustomPieceTable* RunBase::PieceTable() const {
  return paragraph_ ? paragraph_->PieceTable() : nullptr;
}

int32_t RunBase::FontCacheIndex() {
  if (font_cache_index_ < 0) font_cache_index_ = CalculateFontIndex();
  return font_cache_index_;
}

RunCollection::~RunCollection() = default;

void RunCollection::CheckIndex(int32_t index, int32_t count) const {
  if (index < 0 || index >= count) ThrowArgumentExceptionForIntegerValue(u"index", index);
}

RunBase* RunCollection::GetItem(int32_t index) const {
  // Asked several times for every box laid out: a comparison here, the throw out of line.
  const int32_t count = Count();
  if (index < 0 || index >= count) [[unlikely]]
    CheckIndex(index, count);
  return runs_[static_cast<size_t>(index)].get();
}

RunBase* RunCollection::Add(std::unique_ptr<RunBase> run) {
  ForgetStartsFrom(Count());
  RunBase* added = runs_.push_back(std::move(run)).get();
  MakeRoomForStarts();
  return added;
}

RunBase* RunCollection::Insert(int32_t index, std::unique_ptr<RunBase> run) {
  CheckIndex(index, Count() + 1);
  ForgetStartsFrom(index);
  RunBase* inserted = runs_.insert(static_cast<size_t>(index), std::move(run)).get();
  MakeRoomForStarts();
  return inserted;
}

void RunCollection::Delete(int32_t index) {
  CheckIndex(index, Count());
  ForgetStartsFrom(index);
  runs_.Take(static_cast<size_t>(index));
}

std::unique_ptr<RunBase> RunCollection::Extract(int32_t index) {
  CheckIndex(index, Count());
  ForgetStartsFrom(index);
  return runs_.Take(static_cast<size_t>(index));
}

void RunCollection::SetItem(int32_t index, std::unique_ptr<RunBase> run) {
  CheckIndex(index, Count());
  auto& slot = runs_[static_cast<size_t>(index)];
  if (slot.get() == run.get()) {
    (void)run.release();  // the same object: the slot keeps owning it
    return;
  }
  // The new run may differ in length.
  ForgetStartsFrom(index + 1);
  slot = std::move(run);
}

void RunCollection::Clear() {
  ForgetStartsFrom(0);
  runs_.clear();
}

int32_t RunCollection::IndexOf(const RunBase* run) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (runs_[static_cast<size_t>(i)].get() == run) return i;
  return -1;
}

int64_t RunCollection::LengthBefore(int32_t index) const {
  if (index >= valid_starts_.load(std::memory_order_acquire)) {
    const std::lock_guard lock(counting_);
    const int32_t valid = valid_starts_.load(std::memory_order_relaxed);
    for (int32_t i = valid; i <= index; ++i)
      starts_[static_cast<size_t>(i)] =
          starts_[static_cast<size_t>(i) - 1] + runs_[static_cast<size_t>(i) - 1]->Length();
    if (index >= valid) valid_starts_.store(index + 1, std::memory_order_release);
  }
  return starts_[static_cast<size_t>(index)];
}

int32_t RunCollection::LengthBetween(int32_t first, int32_t index) const {
  CheckIndex(first, Count() + 1);
  CheckIndex(index, Count() + 1);
  if (index <= first) return 0;
  // Where the sums kept stop short of `index` (an edit before it), counting them on from the edit
  // may cost far more than adding the few runs between: the end of a long story after an edit
  // near its start is one paragraph's runs away, but the whole story away in sums. At equal cost
  // the sums are counted on, so that they are kept: else text appended to a story's first
  // paragraph would add up all its runs again at every run.
  const int32_t valid = valid_starts_.load(std::memory_order_acquire);
  if (index >= valid && index - first < index - valid + 1) {
    int64_t sum = 0;
    for (int32_t i = first; i < index; ++i) sum += runs_[static_cast<size_t>(i)]->Length();
    return static_cast<int32_t>(sum);
  }
  const auto result = static_cast<int32_t>(LengthBefore(index) - LengthBefore(first));
#ifndef NDEBUG
  // Checked builds count the runs again, so that a length changed without telling the list
  // shows at once.
  int64_t counted = 0;
  for (int32_t i = first; i < index; ++i) counted += runs_[static_cast<size_t>(i)]->Length();
  if (counted != result) ThrowInternalException();
#endif
  return result;
}

int32_t RunCollection::FindRunAtOffset(int32_t first, int32_t last, int32_t offset) const {
  if (offset < 0 || last < first) return -1;
  CheckIndex(first, Count());
  CheckIndex(last, Count());
  const int64_t target = LengthBefore(first) + offset;
  // Counts on only as far as the run that holds the offset, then searches the sums kept.
  int32_t end = last + 1;
  if (const int32_t valid = valid_starts_.load(std::memory_order_acquire); valid <= end) {
    int32_t i = std::max(valid - 1, first);
    while (i < end && LengthBefore(i + 1) <= target) ++i;
    end = std::min(end, i + 1);
  }
  // The last run whose start is at or before the target: empty runs before it share its start.
  const auto begin_it = starts_.begin() + first;
  const auto it = std::upper_bound(begin_it, starts_.begin() + end, target);
  const auto found = static_cast<int32_t>(it - starts_.begin()) - 1;
  int32_t result = found >= first && found <= last && LengthBefore(found + 1) > target ? found : -1;
#ifndef NDEBUG
  int32_t scanned = -1;
  int64_t start = 0;
  for (int32_t i = first; i <= last; ++i) {
    const int32_t length = runs_[static_cast<size_t>(i)]->Length();
    if (offset >= start && offset < start + length) {
      scanned = i;
      break;
    }
    start += length;
  }
  if (scanned != result) ThrowInternalException();
#endif
  return result;
}

size_t SortedRunIndexCollection::Find(int32_t run_index, bool& found) const {
  auto it = std::lower_bound(indices_.begin(), indices_.end(), run_index);
  found = it != indices_.end() && *it == run_index;
  return static_cast<size_t>(it - indices_.begin());
}

void SortedRunIndexCollection::ShiftFrom(size_t position, int32_t delta) {
  for (size_t i = position; i < indices_.size(); ++i) indices_[i] += delta;
}

void SortedRunIndexCollection::Add(int32_t run_index) {
  bool found;
  size_t at = Find(run_index, found);
  if (!found) indices_.insert(indices_.begin() + static_cast<ptrdiff_t>(at), run_index);
}

void SortedRunIndexCollection::OnRunInserted(const RunInserted& n) {
  if (n.piece_table != piece_table_) return;
  bool found;
  ShiftFrom(Find(n.new_run_index, found), 1);
}

void SortedRunIndexCollection::OnRunRemoved(const RunRemoved& n) {
  if (n.piece_table != piece_table_) return;
  bool found;
  size_t at = Find(n.run_index, found);
  if (found) indices_.erase(indices_.begin() + static_cast<ptrdiff_t>(at));
  ShiftFrom(at, -1);
}

void SortedRunIndexCollection::OnRunSplit(const RunSplit& n) {
  if (n.piece_table != piece_table_) return;
  const int32_t run_index = n.run_index;
  bool found;
  size_t at = Find(run_index, found);
  if (found) {
    // Both halves still need splitting.
    indices_.insert(indices_.begin() + static_cast<ptrdiff_t>(at) + 1, run_index + 1);
    ShiftFrom(at + 2, 1);
  } else {
    ShiftFrom(at, 1);
  }
}

void SortedRunIndexCollection::OnRunJoined(const RunJoined& n) {
  if (n.piece_table != piece_table_) return;
  const int32_t joined_run_index = n.joined_run_index;
  bool found;
  size_t at = Find(joined_run_index, found);
  if (found) {
    if (at + 1 < indices_.size() && indices_[at + 1] == joined_run_index + 1)
      indices_.erase(indices_.begin() + static_cast<ptrdiff_t>(at) + 1);
    ShiftFrom(at + 1, -1);
  } else {
    ShiftFrom(at, -1);
  }
}

}  // namespace qw
