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

  entries_.assign(stems.size(), 0);
  for (size_t i = 0; i < stems.size(); ++i) {
    uint64_t set = 0;
    for (char16_t c : words.Word(stems[i])) {
      const char16_t lower = lower_of[c];
      set |= uint64_t{1} << bit_of[lower];
      if (lower != c) set |= kLoweringChanges;
    }
    entries_[i] = set;
  }
}

uint64_t NgramRootFilter::CharacterBit(char16_t c) const {
  auto at = std::lower_bound(own_characters_.begin(), own_characters_.end(), c);
  const int bit = at != own_characters_.end() && *at == c
                      ? own_bits_[static_cast<size_t>(at - own_characters_.begin())]
                      : kOwnBits;
  return uint64_t{1} << bit;
}

bool NgramRootFilter::MakeWordBits(std::u16string_view word, WordBits& out) const {
  out.positions_by_bit.clear();
  out.characters = 0;
  if (word.size() > 64) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const uint64_t bit = CharacterBit(word[i]);
    const uint64_t position = uint64_t{1} << i;
    auto same = std::find_if(out.positions_by_bit.begin(), out.positions_by_bit.end(),
                             [bit](const auto& entry) { return entry.first == bit; });
    if (same != out.positions_by_bit.end()) {
      same->second |= position;
    } else {
      out.positions_by_bit.emplace_back(bit, position);
    }
    out.characters |= bit;
  }
  return true;
}

int32_t NgramRootFilter::TrigramBound(const WordBits& word, uint64_t characters) {
  uint64_t hits = 0;
  if ((word.characters & characters) != 0) {
    for (const auto& [bit, positions] : word.positions_by_bit) {
      if ((bit & characters) != 0) hits |= positions;
    }
  }
  const int32_t ones = std::popcount(hits);
  if (ones < 2) return ones;
  const uint64_t pairs = hits & (hits >> 1);
  const int32_t twos = std::popcount(pairs);
  if (twos < 2) return ones + twos;
  return ones + twos + std::popcount(pairs & (hits >> 2));
}

}  // namespace qw::hunspell
