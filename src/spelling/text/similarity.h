// Weighted edit distance and longest common subsequence, used to rank and filter suggestions.
#pragma once

#include <cstdint>
#include <string_view>

namespace qw {

class StringSimilarityCalculator {
 public:
  // Edit distance with cost 2 per deletion, insertion or replacement, plus 1 when the first
  // characters differ and 1 when the last ones do (only when the distance is not 0 already).
  // 0 when either string is empty.
  int32_t GetDistance(std::u16string_view first, std::u16string_view second) const;
  // Exact (case-sensitive) longest common subsequence length; 0 when either string is empty.
  int32_t GetLongestCommonSubsequenceLength(std::u16string_view first,
                                            std::u16string_view second) const;

  static constexpr int32_t DeletionCost(char16_t) { return 2; }
  static constexpr int32_t InsertionCost(char16_t) { return 2; }
  static constexpr int32_t ReplacementCost(char16_t a, char16_t b) { return a == b ? 0 : 2; }
};

}  // namespace qw
