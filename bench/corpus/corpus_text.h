// How close our text of a document is to a reference text, word by word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qw::corpus {

// The words of a text: format characters (Unicode Cf, such as a soft hyphen) dropped, the rest in
// NFC, cut into maximal runs of letters and digits.
std::vector<std::u16string> WordsOf(std::u16string_view text);

// The number of words two lists share in order (the longest common subsequence), from the edit
// distance of a Myers diff. Past `max_edits` insertions and deletions the search stops and the
// count of words the two lists share regardless of order stands in for it, an upper bound.
size_t MatchedWords(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
                    size_t max_edits = 200000);

// 2·M / (|a| + |b|) over the words, 1 for two texts without words.
double TextSimilarity(std::u16string_view ours, std::u16string_view reference);

}  // namespace qw::corpus
