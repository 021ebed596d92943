// The tables of a Hunspell affix file that are not affix entries: replacements, input and output
// conversions, maps, break patterns, phonetic rules, compound patterns and compound rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/hunspell/hunspell_words.h"

namespace qw::hunspell {

struct ReplaceEntry {
  std::u16string text;
  std::u16string replacement;
};

// ICONV and OCONV: entries kept sorted by text (ordinal UTF-16, equal texts in file order).
class ConvertTable {
 public:
  void Add(ReplaceEntry entry);
  void Clear() { entries_.clear(); }
  const std::vector<ReplaceEntry>& Entries() const { return entries_; }
  // Replaces, walking the word from its start, the longest entry that begins the rest of the
  // word. False (and `out` untouched) when nothing was replaced.
  bool Convert(std::u16string_view word, std::u16string& out) const;

 private:
  std::vector<ReplaceEntry> entries_;
};

struct CompoundPattern {
  std::u16string pattern;   // end of the first part
  std::u16string pattern2;  // beginning of the second part
  std::u16string pattern3;  // replacement text, optional
  Flag condition = 0;
  Flag condition2 = 0;
};

// The characters "*" and "?" of a compound rule.
inline constexpr Flag kRuleStar = 42;
inline constexpr Flag kRuleQuestion = 63;

struct CompoundRule {
  std::vector<Flag> pattern;
};

class PhoneTable {
 public:
  // Longest word coded; longer words give an empty code.
  static constexpr size_t kMaxWordLength = 256;

  void Add(std::u16string rule, std::u16string replacement);
  void Clear();
  // Builds the first-character index; call after the last Add.
  void Finish();
  bool Empty() const { return rules_.empty(); }
  size_t Count() const { return rules_.size(); }
  // The phonetic code of the word; -1 length measures the word. Returns the code's length (0 and
  // `out` untouched for a word longer than kMaxWordLength).
  int32_t Phonetic(std::u16string_view word, std::u16string& out) const;

 private:
  int32_t FirstRule(char16_t c) const;
  std::vector<std::pair<std::u16string, std::u16string>> rules_;
  std::vector<std::pair<char16_t, int32_t>> first_rule_;  // sorted by character
};

}  // namespace qw::hunspell
