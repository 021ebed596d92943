// The typed list in which the document API hands out paragraphs, sections, fields, bookmarks and
// the like; items are shared references, so a caller may keep one after the list is gone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace qw {

template <typename T>
class IUnknownList {
 public:
  size_t Count() const { return items_.size(); }
  const std::shared_ptr<T>& Items(size_t index) const { return items_[index]; }
  const std::shared_ptr<T>& operator[](size_t index) const { return items_[index]; }
  void SetItems(size_t index, std::shared_ptr<T> item) { items_[index] = std::move(item); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  size_t Add(std::shared_ptr<T> item) {
    items_.push_back(std::move(item));
    return items_.size() - 1;
  }
  void Insert(size_t index, std::shared_ptr<T> item) {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  }
  void Delete(size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
  // Removes the first occurrence; answers its former index, or -1 when absent.
  std::ptrdiff_t Remove(const std::shared_ptr<T>& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return -1;
    std::ptrdiff_t index = it - items_.begin();
    items_.erase(it);
    return index;
  }
  // Removes the first occurrence and hands it back (empty when absent).
  std::shared_ptr<T> Extract(const std::shared_ptr<T>& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return nullptr;
    std::shared_ptr<T> result = std::move(*it);
    items_.erase(it);
    return result;
  }

 private:
  std::vector<std::shared_ptr<T>> items_;
};

}  // namespace qw
