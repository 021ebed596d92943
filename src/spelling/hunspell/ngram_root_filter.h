// What the n-gram suggestion search keeps about every entry of the word list, so that it can pass
// over most entries of a large list without scoring them: the set of characters of the entry's
// lower-case form, and whether lowering changes the entry at all.
//
// A character set is 63 bits: the 62 characters the list's lower-case forms hold most often have a
// bit each, and every other character shares the last one. From the sets alone, an upper bound of
// an entry's trigram score follows: a substring of the misspelling can occur in the entry only
// when each of its characters may.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace qw::hunspell {

class WordStemManager;

class NgramRootFilter {
 public:
  // Reads every entry of the list; `language` is the one its lower-case forms are made in.
  void Build(const WordStemManager& words, int32_t language);

  // The set bit of one lower-case character.
  uint64_t CharacterBit(char16_t c) const;
  // The character set of the lower-case form of entry `index` (its place in the stem list).
  uint64_t Characters(size_t index) const { return entries_[index] & ~kLoweringChanges; }
  // Whether the lower-case form of entry `index` differs from the entry.
  bool LoweringChanges(size_t index) const { return (entries_[index] & kLoweringChanges) != 0; }
  size_t EntryCount() const { return entries_.size(); }

  // Positions of a word (at most 64 characters) that may match an entry, as bits by position,
  // from the character bits of each position and the entry's set.
  struct WordBits {
    // For each distinct character bit of the word: the bit and the positions that hold it.
    std::vector<std::pair<uint64_t, uint64_t>> positions_by_bit;
    uint64_t characters = 0;  // every character bit of the word
  };
  // Nothing is filled for a word longer than 64 characters: its bound is not computed.
  bool MakeWordBits(std::u16string_view word, WordBits& out) const;
  // At least the sum of the counts of one-, two- and three-character substrings of the word that
  // occur in an entry with this character set, counted as a trigram n-gram score counts them
  // (each size only while the one before matched at least twice).
  static int32_t TrigramBound(const WordBits& word, uint64_t characters);

 private:
  static constexpr uint64_t kLoweringChanges = uint64_t{1} << 63;
  static constexpr int kOwnBits = 62;  // characters with a bit of their own; bit 62 is shared

  std::vector<char16_t> own_characters_;  // the characters with a bit of their own, sorted
  std::vector<uint8_t> own_bits_;         // the bit of each of own_characters_
  std::vector<uint64_t> entries_;
};

}  // namespace qw::hunspell
