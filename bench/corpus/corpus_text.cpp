/*
 * Cuts texts into NFC words and measures how many of them two texts have in common. TextSimilarity
 * sends both texts through WordsOf and hands the lists to MatchedWords. That trims the common
 * ends, searches for the shortest edit script between the middles, and falls back to SharedWords
 * when the edit budget runs out.
 */
#include "corpus/corpus_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace qw::corpus {

namespace {

std::u16string Normalized(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("no NFC normalizer");
  // Aliases the caller's characters instead of copying them, so text must outlive source; false
  // says that no terminating NUL is promised.
  const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
  const icu::UnicodeString result = nfc->normalize(source, status);
  if (U_FAILURE(status)) throw std::runtime_error("text cannot be normalized");
  return {result.getBuffer(), static_cast<size_t>(result.length())};
}

// Punctuation and spaces end a word, so "don't" gives the two words "don" and "t".
bool IsWordCharacter(UChar32 c) { return u_isalpha(c) || u_isdigit(c); }

// Words shared regardless of order: the bound used when the diff would cost too much.
size_t SharedWords(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
  // The keys view the strings of a, which must stay unchanged meanwhile. Counting down pairs
  // duplicates one to one: x x y against x x x shares 2.
  std::unordered_map<std::u16string_view, int64_t> counts;
  for (const auto& word : a) ++counts[word];
  size_t shared = 0;
  for (const auto& word : b) {
    auto it = counts.find(word);
    if (it != counts.end() && it->second > 0) {
      --it->second;
      ++shared;
    }
  }
  return shared;
}

}  // namespace

std::vector<std::u16string> WordsOf(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    // Dropped before normalizing, so a soft hyphen neither splits a word nor keeps a letter from
    // composing with an accent behind it.
    if (u_charType(c) == U_FORMAT_CHAR) continue;
    icu::UnicodeString one(c);
    kept.append(one.getBuffer(), static_cast<size_t>(one.length()));
  }
  const std::u16string normalized = Normalized(kept);
  std::vector<std::u16string> words;
  std::u16string word;
  for (size_t i = 0; i < normalized.size();) {
    const size_t start = i;
    UChar32 c;
    U16_NEXT(normalized.data(), i, normalized.size(), c);
    if (IsWordCharacter(c)) {
      word.append(normalized, start, i - start);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is emptied before the next word is
      // collected.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

size_t MatchedWords(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
                    size_t max_edits) {
  // The common ends match on their own and cost the search nothing.
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  // Subtracting head keeps a word from counting at both ends: x against x x gives head 1 and tail
  // 0.
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const auto n = static_cast<int64_t>(a.size() - head - tail);
  const auto m = static_cast<int64_t>(b.size() - head - tail);
  const size_t ends = head + tail;
  if (n == 0 || m == 0) return ends;
  const auto at_a = [&](int64_t i) -> const std::u16string& {
    return a[head + static_cast<size_t>(i)];
  };
  const auto at_b = [&](int64_t j) -> const std::u16string& {
    return b[head + static_cast<size_t>(j)];
  };
  // Myers' greedy search: v[k] is the furthest x reached on diagonal k = x - y with d edits.
  const int64_t limit = std::min<int64_t>(n + m, static_cast<int64_t>(max_edits));
  // Diagonals run from -limit to limit and each step reads a neighbour, hence two spare slots. The
  // zero on diagonal 1 starts the search at x = 0.
  std::vector<int64_t> v(static_cast<size_t>(2 * limit + 3), 0);
  const int64_t offset = limit + 1;
  for (int64_t d = 0; d <= limit; ++d) {
    // With d edits only diagonals of d's parity can be reached, so the neighbours k - 1 and k + 1
    // still hold the values for d - 1 and one array is enough.
    for (int64_t k = -d; k <= d; k += 2) {
      int64_t x = (k == -d || (k != d && v[static_cast<size_t>(offset + k - 1)] <
                                             v[static_cast<size_t>(offset + k + 1)]))
                      ? v[static_cast<size_t>(offset + k + 1)]
                      : v[static_cast<size_t>(offset + k - 1)] + 1;
      int64_t y = x - k;
      while (x < n && y < m && at_a(x) == at_b(y)) {
        ++x;
        ++y;
      }
      v[static_cast<size_t>(offset + k)] = x;
      // Each match uses a word from both lists and each edit a word from one. For a b c against b
      // c d, d is 2 and (3 + 3 - 2) / 2 gives 2 matches.
      if (x >= n && y >= m) return ends + static_cast<size_t>((n + m - d) / 2);
    }
  }
  return ends + SharedWords(std::vector<std::u16string>(a.begin() + static_cast<ptrdiff_t>(head),
                                                        a.end() - static_cast<ptrdiff_t>(tail)),
                            std::vector<std::u16string>(b.begin() + static_cast<ptrdiff_t>(head),
                                                        b.end() - static_cast<ptrdiff_t>(tail)));
}

double TextSimilarity(std::u16string_view ours, std::u16string_view reference) {
  const std::vector<std::u16string> a = WordsOf(ours);
  const std::vector<std::u16string> b = WordsOf(reference);
  // Avoids dividing zero by zero; when just one text has no words the formula gives 0.
  if (a.empty() && b.empty()) return 1.0;
  return 2.0 * static_cast<double>(MatchedWords(a, b)) / static_cast<double>(a.size() + b.size());
}

}  // namespace qw::corpus
