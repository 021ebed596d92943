#include "spelling/hunspell/ngram_root_filter.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "spelling/hunspell/hunspell_words.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {

void NgramRootFilter::Build(const WordStemManager& words, int32_t language) {
  const std::vector<WordStem>& stems = words.Stems();
  // How often each character occurs (counts stop at their largest value: they only rank the
  // characters), in a table by character while building, kept small since loading is at its
  // peak of memory here.
  std::vector<uint16_t> count(size_t{1} << 16, 0);
  for (const WordStem& stem : stems) {
    for (char16_t c : words.Word(stem)) {
      if (count[c] != UINT16_MAX) ++count[c];
    }
  }
  // The same by lower-case character: only the characters that occur are mapped.
  std::vector<std::pair<char16_t, uint32_t>> lower_frequency;
  for (size_t c = 0; c < count.size(); ++c) {
    if (count[c] == 0) continue;
    const char16_t lower = ToLowerChar(static_cast<char16_t>(c), language);
    auto at = std::find_if(lower_frequency.begin(), lower_frequency.end(),
                           [lower](const auto& entry) { return entry.first == lower; });
    if (at == lower_frequency.end()) {
      lower_frequency.emplace_back(lower, count[c]);
    } else {
      at->second += count[c];
    }
  }
  std::stable_sort(lower_frequency.begin(), lower_frequency.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (lower_frequency.size() > kOwnBits) lower_frequency.resize(kOwnBits);
  own_characters_.clear();
  for (const auto& entry : lower_frequency) own_characters_.push_back(entry.first);
  std::sort(own_characters_.begin(), own_characters_.end());
  own_bits_.assign(own_characters_.size(), 0);
  for (size_t k = 0; k < lower_frequency.size(); ++k) {
    auto at =
        std::lower_bound(own_characters_.begin(), own_characters_.end(), lower_frequency[k].first);
    own_bits_[static_cast<size_t>(at - own_characters_.begin())] = static_cast<uint8_t>(k);
  }

  // By character that occurs, reusing the table: its lower case's bit, and whether lowering
  // changes it.
  constexpr uint16_t kChanges = 0x100;
  for (size_t c = 0; c < count.size(); ++c) {
    if (count[c] == 0) continue;
    const char16_t lower = ToLowerChar(static_cast<char16_t>(c), language);
    count[c] =
        static_cast<uint16_t>(std::countr_zero(CharacterBit(lower)) | (lower != c ? kChanges : 0));
  }
  keys_.assign(stems.size(), 0);
  for (size_t i = 0; i < stems.size(); ++i) {
    const WordStem& stem = stems[i];
    const std::u16string_view word = words.Word(stem);
    uint64_t key = uint64_t{std::min<size_t>(word.size(), kMaxKeyLength)} << kLengthShift;
    for (char16_t c : word) {
      key |= uint64_t{1} << (count[c] & 0xFF);
      if ((count[c] & kChanges) != 0) key |= kLoweringChanges;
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
