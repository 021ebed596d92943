// A small open-addressing table keyed by a one-byte format value, whose iteration order is the
// order of its slots. The open and save dialogs list the formats in exactly this order, so the
// hashing, the probing and the growth below are fixed: FNV-1a of the key's byte, plus 1, sign bit
// cleared, masked by the length; linear probing; length 4, doubled when an addition finds the
// table three quarters full.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qw {

template <typename Key, typename Value>
class FormatTable {
 public:
  FormatTable() : slots_(4) {}

  const Value* Find(Key key) const {
    const std::optional<size_t> slot = SlotOf(key);
    return slot ? &slots_[*slot]->second : nullptr;
  }

  // False, and the table unchanged, when the key is present already.
  bool Add(Key key, Value value) {
    if (SlotOf(key)) return false;
    if (count_ >= slots_.size() * 3 / 4) Grow();
    Place(slots_, key, std::move(value));
    ++count_;
    return true;
  }

  bool Remove(Key key) {
    const std::optional<size_t> slot = SlotOf(key);
    if (!slot) return false;
    slots_[*slot].reset();
    --count_;
    // Entries of the same probe run after the hole move back to where a lookup finds them.
    for (size_t i = Next(*slot); slots_[i]; i = Next(i)) {
      auto entry = std::move(*slots_[i]);
      slots_[i].reset();
      Place(slots_, entry.first, std::move(entry.second));
    }
    return true;
  }

  void Clear() {
    slots_.assign(4, std::nullopt);
    count_ = 0;
  }

  size_t Count() const { return count_; }

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& slot : slots_)
      if (slot) f(slot->first, slot->second);
  }

 private:
  using Slots = std::vector<std::optional<std::pair<Key, Value>>>;

  static uint32_t Hash(Key key) {
    uint32_t hash = 2166136261u;
    hash ^= static_cast<uint8_t>(key);
    hash *= 16777619u;
    return (hash + 1u) & 0x7FFFFFFFu;
  }

  size_t Next(size_t slot) const { return (slot + 1) % slots_.size(); }

  [[nodiscard]] std::optional<size_t> SlotOf(Key key) const {
    for (size_t i = Hash(key) & (slots_.size() - 1); slots_[i]; i = Next(i))
      if (slots_[i]->first == key) return i;
    return std::nullopt;
  }

  static void Place(Slots& slots, Key key, Value value) {
    size_t i = Hash(key) & (slots.size() - 1);
    while (slots[i]) i = (i + 1) % slots.size();
    slots[i].emplace(key, std::move(value));
  }

  void Grow() {
    Slots grown(slots_.size() * 2);
    for (auto& slot : slots_)
      if (slot) Place(grown, slot->first, std::move(slot->second));
    slots_ = std::move(grown);
  }

  Slots slots_;
  size_t count_ = 0;
};

}  // namespace qw
