/*
 * Scores how alike two strings are with two dynamic-programming passes, one for a weighted edit
 * cost and one for the longest common subsequence. Both work on two local rows of second.size() +
 * 1 cells and keep no state between calls, so memory follows the second string and time the
 * product of both lengths.
 */
#include "spelling/text/similarity.h"

#include <algorithm>
#include <vector>

namespace qw {

int32_t StringSimilarityCalculator::GetDistance(std::u16string_view first,
                                                std::u16string_view second) const {
  if (first.empty() || second.empty()) return 0;
  // Two rows of the table are enough for the value.
  const size_t columns = second.size() + 1;
  std::vector<int32_t> previous(columns);
  std::vector<int32_t> current(columns);
  previous[0] = 0;
  for (size_t k = 1; k < columns; ++k) previous[k] = previous[k - 1] + InsertionCost(second[k - 1]);
  for (size_t j = 1; j <= first.size(); ++j) {
    current[0] = previous[0] + DeletionCost(first[j - 1]);
    for (size_t k = 1; k < columns; ++k) {
      current[k] = std::min({previous[k - 1] + ReplacementCost(first[j - 1], second[k - 1]),
                             previous[k] + DeletionCost(first[j - 1]),
                             current[k - 1] + InsertionCost(second[k - 1])});
    }
    // The finished row becomes previous, so the result is read from previous after the last pass.
    std::swap(previous, current);
  }
  int32_t distance = previous[second.size()];
  // Turning cat into bat costs 2 for one replacement, and the differing first letters raise it to
  // 3.
  if (distance > 0) {
    if (first.back() != second.back()) ++distance;
    if (first.front() != second.front()) ++distance;
  }
  return distance;
}

int32_t StringSimilarityCalculator::GetLongestCommonSubsequenceLength(
    std::u16string_view first, std::u16string_view second) const {
  if (first.empty() || second.empty()) return 0;
  // The length alone is the last cell of the usual table; two rows hold it.
  std::vector<int32_t> previous(second.size() + 1, 0);
  std::vector<int32_t> current(second.size() + 1, 0);
  for (size_t i = 1; i <= first.size(); ++i) {
    for (size_t j = 1; j <= second.size(); ++j) {
      current[j] = first[i - 1] == second[j - 1] ? previous[j - 1] + 1
                                                 : std::max(previous[j], current[j - 1]);
    }
    std::swap(previous, current);
  }
  return previous[second.size()];
}

}  // namespace qw
