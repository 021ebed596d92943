// What the n-gram suggestion search keeps about every entry of the word list, so that it can pass
// over most entries of a large list without scoring them, and without reading the entries
// themselves: one 64-bit key per entry, holding the set of characters of the entry's lower-case
// form, its length, whether it may be a root at all, whether it is scored by a phonetic field too,
// and whether lowering changes it.
//
// A character set has 55 bits: the 54 characters the list's lower-case forms hold most often have
// a bit each, and every other character shares the last one. From the sets alone, an upper bound
// of an entry's trigram score follows: a substring of the misspelling can occur in the entry only
// when each of its characters may.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qw::hunspell {

class WordStemManager;

class NgramRootFilter {
 public:
  // Longest entry length a key holds; longer entries read as this long.
  static constexpr uint32_t kMaxKeyLength = 63;
  // Longest word whose bounds are made.
  static constexpr size_t kMaxBoundedWordLength = 63;

  // Reads every entry of the list, with its options as the affix file left them; `language` is
  // the one its lower-case forms are made in.
  void Build(const WordStemManager& words, int32_t language);

  uint64_t Key(size_t index) const { return keys_[index]; }  // entry `index` of the stem list
  size_t EntryCount() const { return keys_.size(); }

  // What a key says of its entry.
  static uint64_t Characters(uint64_t key) { return key & kCharacterMask; }
  // The entry's length, kMaxKeyLength for longer ones.
  static uint32_t Length(uint64_t key) {
    return static_cast<uint32_t>((key >> kLengthShift) & kMaxKeyLength);
  }
  // Forbidden, no-suggest, upper-case-only and compound-only entries are never roots.
  static bool NeverRoot(uint64_t key) { return (key & kNeverRoot) != 0; }
  // The entry has a phonetic field ("ph:"), which scores it too: its own characters bound
  // nothing.
  static bool HasPhoneticField(uint64_t key) { return (key & kPhoneticField) != 0; }
  static bool LoweringChanges(uint64_t key) { return (key & kLoweringChanges) != 0; }

  // The set bit of one lower-case character.
  uint64_t CharacterBit(char16_t c) const;

  // The bound of one word's trigram score against any entry, looked up by the entry's
  // character set (no length penalty): the counts of the word's one-, two- and three-character
  // substrings whose characters all may occur in the entry, each size counted only while the one
  // before counted at least twice, as the score counts them. The bounds of every subset of the
  // word's characters are made once per word.
  class WordBounds {
   public:
    // Most distinct character bits a word may have.
    static constexpr int kMaxCharacters = 14;

    // False for a word longer than kMaxBoundedWordLength or with more distinct character bits
    // than kMaxCharacters: Bound must not be asked then.
    bool Prepare(const NgramRootFilter& filter, std::u16string_view word);
    int32_t Bound(uint64_t characters) const {
      uint32_t subset = 0;
      for (size_t b = 0; b < compress_.size(); ++b)
        subset |= compress_[b][static_cast<uint8_t>(characters >> (8 * b))];
      return bounds_[subset];
    }

   private:
    // By byte of a character set and its value: the subset bits of the word characters it holds.
    std::array<std::array<uint16_t, 256>, 7> compress_{};
    std::vector<uint8_t> bounds_;  // by subset
  };

 private:
  static constexpr int kOwnBits = 54;  // characters with a bit of their own; bit 54 is shared
  static constexpr uint64_t kCharacterMask = (uint64_t{1} << 55) - 1;
  static constexpr int kLengthShift = 55;  // six bits
  static constexpr uint64_t kPhoneticField = uint64_t{1} << 61;
  static constexpr uint64_t kNeverRoot = uint64_t{1} << 62;
  static constexpr uint64_t kLoweringChanges = uint64_t{1} << 63;

  std::vector<char16_t> own_characters_;  // the characters with a bit of their own, sorted
  std::vector<uint8_t> own_bits_;         // the bit of each of own_characters_
  std::vector<uint64_t> keys_;
};

}  // namespace qw::hunspell
