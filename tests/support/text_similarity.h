// How alike two texts of the same document are, as the corpus tests compare a reader's text with
// LibreOffice's: only the characters between spaces count, since the two lay out paragraphs and
// cells differently.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qw::testing_support {

// Spaces of every kind, breaks and the byte-order mark; pictures (U+FFFC) and the anchors of
// floating objects (below U+0020) are no text in either.
inline bool IsSimilaritySpace(char16_t ch) {
  return ch <= u' ' || ch == u'\u00A0' || ch == u'\uFEFF' || ch == u'\uFFFC' ||
         (ch >= 0x2000 && ch <= 0x200B);
}

// Twice the character pairs (bigrams, with repetitions) the texts share over the pairs of both,
// spaces left out; 1 for two texts without characters.
inline double TextSimilarity(std::u16string_view a, std::u16string_view b) {
  const auto bigrams = [](std::u16string_view text) {
    std::u16string kept;
    for (const char16_t ch : text)
      if (!IsSimilaritySpace(ch)) kept.push_back(ch);
    std::vector<std::u16string> result;
    if (kept.size() == 1) result.push_back(kept);
    for (size_t i = 0; i + 1 < kept.size(); ++i) result.push_back(kept.substr(i, 2));
    return result;
  };
  const std::vector<std::u16string> first = bigrams(a);
  const std::vector<std::u16string> second = bigrams(b);
  if (first.empty() && second.empty()) return 1.0;
  std::map<std::u16string, int> counts;
  for (const auto& pair : first) ++counts[pair];
  int shared = 0;
  for (const auto& pair : second) {
    auto found = counts.find(pair);
    if (found != counts.end() && found->second > 0) {
      --found->second;
      ++shared;
    }
  }
  return 2.0 * shared / static_cast<double>(first.size() + second.size());
}

}  // namespace qw::testing_support
