// The loaded content of a Hunspell dictionary: the words of the .dic file, the rules of the .aff
// file, and the word check that runs the case variants of a word through the affix and compound
// checks. The content is read-only once loaded; a check keeps all its scratch state on its own
// stack, so checks and suggestion searches may run on several threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "spelling/hunspell/affix_manager.h"
#include "spelling/hunspell/hunspell_words.h"
#include "spelling/hunspell/ngram_root_filter.h"

namespace qw::hunspell {

// Bits of the info byte one check carries between its steps.
struct CheckInfo {
  enum : uint8_t {
    Compound = 1,        // accepted as a compound
    Forbidden = 2,       // a forbidden entry was met
    InitialCapital = 4,  // the initial-capital form is being checked: hidden forms do not count
  };
};

class HunspellContent {
 public:
  explicit HunspellContent(int32_t language);
  HunspellContent(const HunspellContent&) = delete;
  HunspellContent& operator=(const HunspellContent&) = delete;

  // Reads the affix file, then the word file in the code page the affix file names. Fails with
  // the error of the first file that is damaged.
  ReadResult Load(std::span<const uint8_t> affix_file, std::span<const uint8_t> dictionary_file);

  // Whether the word is spelt correctly.
  bool HasWord(std::u16string_view word) const {
    uint8_t info = 0;
    return CheckWord(word, info);
  }
  // The full word check, updating `info`.
  bool CheckWord(std::u16string_view word, uint8_t& info) const;
  // One spelling of a word: the entry found, or none.
  const WordStem* CheckEntry(std::u16string_view word, uint8_t& info) const;

  const AffixManager& Affixes() const { return affixes_; }
  const WordStemManager& Words() const { return words_; }
  // What the n-gram suggestion search keeps about each entry of Words().
  const NgramRootFilter& RootFilter() const { return root_filter_; }

  // Cleans a word as the check does: blanks trimmed, trailing dots counted and removed.
  static std::u16string_view CleanWord(std::u16string_view word, int32_t& dot_count);
  // Digits with single ",", "." or "-" between them.
  static bool IsNumber(std::u16string_view word);

 private:
  bool CheckWordAtDepth(std::u16string_view word, uint8_t& info, int32_t depth,
                        int32_t& budget) const;
  bool BreakCheck(std::u16string_view word, int32_t depth, int32_t& budget) const;
  bool CheckSharpS(std::u16string& buffer, size_t from, int32_t replaced, int32_t depth,
                   uint8_t& info) const;

  WordStemManager words_;
  AffixManager affixes_;
  NgramRootFilter root_filter_;
};

}  // namespace qw::hunspell
