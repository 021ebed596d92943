// A sequence kept in one array with a movable gap at the last edit. Inserting or erasing moves
// only the items between the gap and the edit, so edits that walk through the sequence (a writer
// splitting runs in story order, an undo taking them back in reverse, typing) cost as much as
// the distance walked rather than the items after the edit. The gap's slots hold moved-from
// items; indexing skips them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace qw {

template <typename T>
class GapVector {
 public:
  size_t size() const { return items_.size() - gap_size_; }
  bool empty() const { return size() == 0; }
  T& operator[](size_t index) { return items_[Slot(index)]; }
  const T& operator[](size_t index) const { return items_[Slot(index)]; }
  T& front() { return (*this)[0]; }
  T& back() { return (*this)[size() - 1]; }

  // Room for `capacity` items in all, so that a large load allocates once.
  void reserve(size_t capacity) {
    if (capacity > items_.size()) Grow(capacity);
  }
  T& insert(size_t index, T value) {
    if (gap_size_ == 0) Grow(std::max<size_t>(16, 2 * items_.size()));
    MoveGapTo(index);
    items_[gap_start_] = std::move(value);
    --gap_size_;
    return items_[gap_start_++];
  }
  T& push_back(T value) { return insert(size(), std::move(value)); }
  // Hands the item back and closes its slot.
  T Take(size_t index) {
    MoveGapTo(index + 1);
    --gap_start_;
    ++gap_size_;
    return std::move(items_[gap_start_]);
  }
  void clear() {
    std::vector<T>().swap(items_);
    gap_start_ = gap_size_ = 0;
  }

 private:
  size_t Slot(size_t index) const { return index < gap_start_ ? index : index + gap_size_; }
  void MoveGapTo(size_t index) {
    const auto begin = items_.begin();
    const auto gap = static_cast<ptrdiff_t>(gap_start_);
    const auto at = static_cast<ptrdiff_t>(index);
    const auto width = static_cast<ptrdiff_t>(gap_size_);
    if (index < gap_start_)
      std::move_backward(begin + at, begin + gap, begin + gap + width);
    else if (index > gap_start_)
      std::move(begin + gap + width, begin + at + width, begin + gap);
    gap_start_ = index;
  }
  void Grow(size_t capacity) {
    std::vector<T> grown(capacity);
    const size_t after = items_.size() - gap_start_ - gap_size_;
    std::move(items_.begin(), items_.begin() + static_cast<ptrdiff_t>(gap_start_), grown.begin());
    std::move(items_.end() - static_cast<ptrdiff_t>(after), items_.end(),
              grown.end() - static_cast<ptrdiff_t>(after));
    gap_size_ = capacity - gap_start_ - after;
    items_ = std::move(grown);
  }

  std::vector<T> items_;
  size_t gap_start_ = 0;
  size_t gap_size_ = 0;
};

}  // namespace qw
