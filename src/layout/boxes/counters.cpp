/*
 * Hands out running numbers by log position and takes them back when layout restarts. A counter
 * keeps its items sorted by position, and lookups by position are binary searches that rely on
 * this order. Increment and Append add at the end without checking it, so callers must go forwards
 * through the document and call ResetFrom before going back to lay a part out anew.
 */
#include "layout/boxes/counters.h"

#include <algorithm>

#include "layout/boxes/box_lists.h"

namespace qw {

int32_t CounterItemComparable::CompareTo(const CounterItem& item) const {
  if (item.log_position > log_position) return 1;
  return item.log_position < log_position ? -1 : 0;
}

namespace {

// When nothing lies at the position, callers take the index as that of the first later item, or
// the count when there is none.
BinarySearchResult FindItem(const std::vector<CounterItem>& items, int32_t log_position) {
  const CounterItemComparable key{log_position};
  return BinarySearchIndex(static_cast<int32_t>(items.size()),
                           [&](int32_t i) { return key.CompareTo(items[i]); });
}

}  // namespace

void Counter::Reset() {
  items_.clear();
  last_value_ = 1;
}

int32_t Counter::Increment(int32_t log_position) {
  const BinarySearchResult found = FindItem(items_, log_position);
  if (found.found) return items_[found.index].value;
  items_.push_back({log_position, last_value_});
  ++last_value_;
  return items_.back().value;
}

// With positions 10, 25 and 40 numbered 1, 2 and 3, a reset from 20 drops the last two and the
// next number is 2. When no item lies that far on, last_value_ stays as it is, even if
// SetLastValue put it there.
void Counter::ResetFrom(int32_t log_position) {
  const BinarySearchResult found = FindItem(items_, log_position);
  if (found.index >= Count()) return;
  items_.erase(items_.begin() + found.index, items_.end());
  last_value_ = items_.empty() ? 1 : items_.back().value + 1;
}

bool Counter::HasItemsFrom(int32_t log_position) const {
  return FindItem(items_, log_position).index < Count();
}

CounterItemList Counter::ItemsFrom(int32_t log_position) const {
  const BinarySearchResult found = FindItem(items_, log_position);
  return {items_.begin() + std::min(found.index, Count()), items_.end()};
}

void Counter::Append(const CounterItemList& items) {
  if (items.empty()) return;
  items_.insert(items_.end(), items.begin(), items.end());
  last_value_ = items_.back().value + 1;
}

// Registering an id again destroys its old counter, so references and pointers to that one must
// not be used afterwards.
Counter& Counters::RegisterCounter(std::u16string_view id) {
  auto& counter = items_[std::u16string(id)];
  counter = std::make_unique<Counter>();
  return *counter;
}

Counter* Counters::GetCounter(std::u16string_view id) const {
  const auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.get();
}

void Counters::UnregisterCounter(std::u16string_view id) {
  if (const auto it = items_.find(id); it != items_.end()) items_.erase(it);
}

void Counters::Reset() {
  for (auto& [id, counter] : items_) counter->Reset();
}

void Counters::ResetFrom(int32_t log_position) {
  for (auto& [id, counter] : items_) counter->ResetFrom(log_position);
}

std::map<std::u16string, CounterItemList, std::less<>> Counters::ItemsFrom(
    int32_t log_position) const {
  std::map<std::u16string, CounterItemList, std::less<>> items;
  for (const auto& [id, counter] : items_) {
    CounterItemList from = counter->ItemsFrom(log_position);
    if (!from.empty()) items.emplace(id, std::move(from));
  }
  return items;
}

bool Counters::HasItemsFrom(int32_t log_position) const {
  for (const auto& [id, counter] : items_)
    if (counter->HasItemsFrom(log_position)) return true;
  return false;
}

}  // namespace qw
