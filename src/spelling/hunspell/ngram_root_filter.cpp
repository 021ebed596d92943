#include "spelling/hunspell/ngram_root_filter.h"

#include <algorithm>
#include <bit>

#include "spelling/hunspell/hunspell_words.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {

void NgramRootFilter::Build(const WordStemManager& words, int32_t language) {
  const std::vector<WordStem>& stems = words.Stems();
  // The lower case of every character, and how often each lower-case character occurs, in
  // tables by character while building: far fewer case mappings than the list has characters.
  std::vector<char16_t> lower_of(size_t{1} << 16);
  for (size_t c = 0; c < lower_of.size(); ++c)
    lower_of[c] = ToLowerChar(static_cast<char16_t>(c), language);
  std::vector<uint32_t> frequency(size_t{1} << 16, 0);
  for (const WordStem& stem : stems) {
    for (char16_t c : words.Word(stem)) ++frequency[lower_of[c]];
  }
  std::vector<char16_t> by_frequency;
  for (size_t c = 0; c < frequency.size(); ++c) {
    if (frequency[c] != 0) by_frequency.push_back(static_cast<char16_t>(c));
  }
  std::stable_sort(by_frequency.begin(), by_frequency.end(),
                   [&](char16_t a, char16_t b) { return frequency[a] > frequency[b]; });
  if (by_frequency.size() > kOwnBits) by_frequency.resize(kOwnBits);
  std::vector<uint8_t> bit_of(size_t{1} << 16, kOwnBits);
  for (size_t k = 0; k < by_frequency.size(); ++k)
    bit_of[by_frequency[k]] = static_cast<uint8_t>(k);
  frequency = {};

  own_characters_ = by_frequency;
  std::sort(own_characters_.begin(), own_characters_.end());
  own_bits_.clear();
  for (char16_t c : own_characters_) own_bits_.push_back(bit_of[c]);

  keys_.assign(stems.size(), 0);
  for (size_t i = 0; i < stems.size(); ++i) {
    const WordStem& stem = stems[i];
    const std::u16string_view word = words.Word(stem);
    uint64_t key = uint64_t{std::min<size_t>(word.size(), kMaxKeyLength)} << kLengthShift;
    for (char16_t c : word) {
      const char16_t lower = lower_of[c];
      key |= uint64_t{1} << bit_of[lower];
      if (lower != c) key |= kLoweringChanges;
    }
    if (stem.Forbidden() || stem.NoSuggest() || stem.UpcaseOnly() || stem.InCompoundOnly())
      key |= kNeverRoot;
    if (stem.MorphologyPhone()) key |= kPhoneticField;
    keys_[i] = key;
  }
}

uint64_t NgramRootFilter::CharacterBit(char16_t c) const {
  auto at = std::lower_bound(own_characters_.begin(), own_characters_.end(), c);
  const int bit = at != own_characters_.end() && *at == c
                      ? own_bits_[static_cast<size_t>(at - own_characters_.begin())]
                      : kOwnBits;
  return uint64_t{1} << bit;
}

bool NgramRootFilter::WordBounds::Prepare(const NgramRootFilter& filter, std::u16string_view word) {
  if (word.size() > kMaxBoundedWordLength) return false;
  // The character bits of the word in the order met, and by each the positions holding it.
  std::vector<uint64_t> bits;
  std::vector<uint64_t> positions;
  for (size_t i = 0; i < word.size(); ++i) {
    const uint64_t bit = filter.CharacterBit(word[i]);
    auto at = std::find(bits.begin(), bits.end(), bit);
    if (at == bits.end()) {
      if (bits.size() == kMaxCharacters) return false;
      bits.push_back(bit);
      positions.push_back(0);
      at = bits.end() - 1;
    }
    positions[static_cast<size_t>(at - bits.begin())] |= uint64_t{1} << i;
  }
  for (auto& table : compress_) table.fill(0);
  for (size_t k = 0; k < bits.size(); ++k) {
    const int bit = std::countr_zero(bits[k]);
    const size_t byte = static_cast<size_t>(bit / 8);
    const uint32_t within = uint32_t{1} << (bit % 8);
    for (uint32_t value = 0; value < 256; ++value) {
      if ((value & within) != 0) compress_[byte][value] |= static_cast<uint16_t>(1u << k);
    }
  }
  bounds_.assign(size_t{1} << bits.size(), 0);
  for (size_t subset = 0; subset < bounds_.size(); ++subset) {
    // The positions whose characters the subset holds, and the substrings they allow.
    uint64_t hits = 0;
    for (size_t k = 0; k < bits.size(); ++k) {
      if ((subset >> k) & 1) hits |= positions[k];
    }
    const int32_t ones = std::popcount(hits);
    const uint64_t pairs = hits & (hits >> 1);
    const int32_t twos = std::popcount(pairs);
    const int32_t threes = std::popcount(pairs & (hits >> 2));
    const int32_t bound = ones < 2 ? ones : twos < 2 ? ones + twos : ones + twos + threes;
    bounds_[subset] = static_cast<uint8_t>(bound);
  }
  return true;
}

}  // namespace qw::hunspell
