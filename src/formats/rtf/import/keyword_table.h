// The tables through which RTF destinations recognise control words and control symbols. Each
// destination class has its own tables, built once on first use and only read afterwards, and
// the reader's default tables apply after them.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qw::rtf {

class Importer;

// A control word's handler: the importer, the parameter (0 when absent) and whether one was given.
using TranslateKeywordEvent = void (*)(Importer& importer, int32_t parameter_value,
                                       bool has_parameter);
// A control symbol's handler: the importer and the symbol.
using TranslateControlCharEvent = void (*)(Importer& importer, char16_t ch);

// Control words by name: whole words compared case-sensitively, in an open-addressed table of
// at most half-used slots, each holding its word's hash so that most probes compare no letters.
class KeywordTranslatorTable {
 public:
  KeywordTranslatorTable() = default;
  using Group = void (*)(KeywordTranslatorTable& table);
  using Words = std::initializer_list<std::pair<std::string_view, TranslateKeywordEvent>>;
  // The words each group adds, in order, then the words given.
  explicit KeywordTranslatorTable(std::initializer_list<Group> groups, Words words = {}) {
    for (const Group group : groups) group(*this);
    for (const auto& [keyword, handler] : words) Add(keyword, handler);
  }
  explicit KeywordTranslatorTable(Words words) : KeywordTranslatorTable({}, words) {}
  // Refuses a word already present with "Duplicates not allowed".
  void Add(std::string_view keyword, TranslateKeywordEvent handler);
  void AddOrSetValue(std::string_view keyword, TranslateKeywordEvent handler);
  bool ContainsKey(std::string_view keyword) const { return Find(keyword, HashOf(keyword)); }
  // Null when the word is not in the table.
  TranslateKeywordEvent TryGetValue(std::string_view keyword) const {
    const Slot* slot = Find(keyword, HashOf(keyword));
    return slot ? slot->handler : nullptr;
  }
  int32_t Count() const { return count_; }
  std::vector<std::string> Keys() const;
  void Clear();

 private:
  struct Slot {
    uint32_t hash = 0;
    bool used = false;
    std::string keyword;
    TranslateKeywordEvent handler = nullptr;
  };
  // FNV-1a over the word's bytes.
  static uint32_t HashOf(std::string_view keyword) {
    uint32_t hash = 2166136261u;
    for (const char c : keyword) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
  }
  size_t FirstSlotOf(uint32_t hash) const { return (hash * 2654435769u) >> shift_; }
  const Slot* Find(std::string_view keyword, uint32_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = FirstSlotOf(hash);; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.hash == hash && slot.keyword == keyword) return &slot;
    }
  }
  // A new word, known to be absent.
  void Insert(std::string_view keyword, uint32_t hash, TranslateKeywordEvent handler);
  void Grow();

  std::vector<Slot> slots_;
  // 32 less the bits of a slot index.
  int shift_ = 32;
  int32_t count_ = 0;
};

// Control symbols: the one character after the backslash.
class ControlCharTranslatorTable {
 public:
  ControlCharTranslatorTable() = default;
  explicit ControlCharTranslatorTable(
      std::initializer_list<std::pair<char16_t, TranslateControlCharEvent>> symbols) {
    for (const auto& [ch, handler] : symbols) Add(ch, handler);
  }
  void Add(char16_t ch, TranslateControlCharEvent handler);
  // Null when the symbol is not in the table.
  TranslateControlCharEvent TryGetValue(char16_t ch) const {
    return ch < handlers_.size() ? handlers_[ch] : nullptr;
  }
  int32_t Count() const;

 private:
  // Control symbols are single bytes of the stream.
  std::array<TranslateControlCharEvent, 256> handlers_{};
};

}  // namespace qw::rtf
