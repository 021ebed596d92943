// Numbers given to note references as the layout meets them, per named counter, so that a
// reference laid out again at the same place keeps its number and a restart of layout from a
// position forgets exactly the numbers given from there on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

struct CounterItem {
  int32_t log_position = 0;
  int32_t value = 0;
  friend bool operator==(const CounterItem&, const CounterItem&) = default;
};

// 1 when the item lies after the key, -1 before it, 0 at it.
struct CounterItemComparable {
  int32_t log_position;
  int32_t CompareTo(const CounterItem& item) const;
};

using CounterItemList = std::vector<CounterItem>;

// Items stay in ascending log-position order: layout numbers references in document order, and
// ResetFrom removes everything at and after a restart point before layout goes on.
class Counter {
 public:
  // The number the next new reference gets: 0 until the first Reset.
  int32_t LastValue() const { return last_value_; }
  void SetLastValue(int32_t value) { last_value_ = value; }
  // The last item, or an item of zeros when there is none.
  CounterItem LastItem() const { return items_.empty() ? CounterItem{} : items_.back(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  void Reset();
  // The number of the reference at the position: the one it already has, else the next one.
  int32_t Increment(int32_t log_position);
  // Forgets the numbers given at or after the position.
  void ResetFrom(int32_t log_position);
  // Whether a number was given at or after the position.
  bool HasItemsFrom(int32_t log_position) const;
  // The numbers given at or after the position, in order.
  CounterItemList ItemsFrom(int32_t log_position) const;
  // Puts numbers given after the last one back, in order; the next number follows the last.
  void Append(const CounterItemList& items);

 private:
  CounterItemList items_;
  int32_t last_value_ = 0;
};

class Counters {
 public:
  Counter& RegisterCounter(std::u16string_view id);
  // nullptr when nothing is registered under the id.
  Counter* GetCounter(std::u16string_view id) const;
  void UnregisterCounter(std::u16string_view id);
  void Reset();
  void ResetFrom(int32_t log_position);
  bool HasItemsFrom(int32_t log_position) const;
  // Per counter, the numbers given at or after the position; counters without any are left out.
  std::map<std::u16string, CounterItemList, std::less<>> ItemsFrom(int32_t log_position) const;
  void Clear() { items_.clear(); }

 private:
  // By id, owned. (Not base's NamedObjectDictionary: counters are found and removed by id.)
  std::map<std::u16string, std::unique_ptr<Counter>, std::less<>> items_;
};

inline constexpr std::u16string_view kFootNotesCounterId = u"_counter_footnotes";
inline constexpr std::u16string_view kEndNotesCounterId = u"_counter_endnotes";

}  // namespace qw
