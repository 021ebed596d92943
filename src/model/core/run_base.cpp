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
  CheckIndex(index, Count());
  return runs_[static_cast<size_t>(index)].get();
}

RunBase* RunCollection::Add(std::unique_ptr<RunBase> run) {
  runs_.push_back(std::move(run));
  return runs_.back().get();
}

RunBase* RunCollection::Insert(int32_t index, std::unique_ptr<RunBase> run) {
  CheckIndex(index, Count() + 1);
  return runs_.insert(runs_.begin() + index, std::move(run))->get();
}

void RunCollection::Delete(int32_t index) {
  CheckIndex(index, Count());
  runs_.erase(runs_.begin() + index);
}

std::unique_ptr<RunBase> RunCollection::Extract(int32_t index) {
  CheckIndex(index, Count());
  std::unique_ptr<RunBase> run = std::move(runs_[static_cast<size_t>(index)]);
  runs_.erase(runs_.begin() + index);
  return run;
}

void RunCollection::SetItem(int32_t index, std::unique_ptr<RunBase> run) {
  CheckIndex(index, Count());
  auto& slot = runs_[static_cast<size_t>(index)];
  if (slot.get() == run.get()) {
    (void)run.release();  // the same object: the slot keeps owning it
    return;
  }
  slot = std::move(run);
}

void RunCollection::Clear() {
  runs_.clear();
  runs_.shrink_to_fit();
}

int32_t RunCollection::IndexOf(const RunBase* run) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (runs_[static_cast<size_t>(i)].get() == run) return i;
  return -1;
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
