/*
 * Checks the two measures of likeness between words: a weighted distance, where lower is closer,
 * and the length of the longest common subsequence.
 */
#include "spelling/text/similarity.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(StringSimilarity, DistanceWeighsEndsHigher) {
  struct Case {
    std::u16string_view a, b;
    int32_t distance;
  };
  // A changed middle letter costs 2 and a changed first or last letter 3, so "abc" to "xyz" is 3 +
  // 2 + 3 = 8. An empty side gives 0, so 0 alone does not prove equality.
  const Case cases[] = {
      {u"cat", u"cat", 0},   {u"cat", u"cut", 2}, {u"cat", u"bat", 3}, {u"cat", u"cats", 3},
      {u"abcd", u"acbd", 4}, {u"", u"cat", 0},    {u"cat", u"", 0},    {u"abc", u"xyz", 8},
  };
  StringSimilarityCalculator calculator;
  for (const Case& c : cases) {
    EXPECT_EQ(calculator.GetDistance(c.a, c.b), c.distance)
        << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
  }
}

TEST(StringSimilarity, LongestCommonSubsequenceIsCaseSensitive) {
  StringSimilarityCalculator calculator;
  EXPECT_EQ(calculator.GetLongestCommonSubsequenceLength(u"Paris", u"paris"), 4);
  EXPECT_EQ(calculator.GetLongestCommonSubsequenceLength(u"abcbdab", u"bdcaba"), 4);
  EXPECT_EQ(calculator.GetLongestCommonSubsequenceLength(u"", u"abc"), 0);
}

}  // namespace
}  // namespace qw
