/*
 * Checks set algebra, ranges and iteration on a set of enum values whose capacity is a template
 * argument.
 */
#include "base/enum_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

// Far has ordinal 70, beyond what a single 64-bit word can hold, so the operations must also work
// on the bits past the first 64.
enum class Color : uint8_t { Red, Green, Blue, Far = 70 };

TEST(EnumSet, SetOperations) {
  using Set = EnumSet<Color, 80>;
  Set a{Color::Red, Color::Far};
  Set b{Color::Green, Color::Far};
  EXPECT_TRUE(a.Contains(Color::Far));
  EXPECT_FALSE(a.Contains(Color::Green));
  EXPECT_EQ((a | b).Count(), 3u);
  EXPECT_EQ(a & b, Set{Color::Far});
  EXPECT_EQ(a - b, Set{Color::Red});
  EXPECT_TRUE(Set{}.Empty());
  EXPECT_TRUE((a | b).ContainsAll(a));
  EXPECT_TRUE(a.ContainsAny(b));
  // Both ends belong to the range: ordinals 0, 1 and 2 give three members.
  EXPECT_EQ(Set::Range(Color::Red, Color::Blue).Count(), 3u);
}

TEST(EnumSet, ForEachVisitsInOrdinalOrder) {
  EnumSet<Color, 80> s{Color::Far, Color::Blue, Color::Red};
  std::vector<Color> seen;
  s.ForEach([&](Color c) { seen.push_back(c); });
  EXPECT_EQ(seen, (std::vector<Color>{Color::Red, Color::Blue, Color::Far}));
}

}  // namespace
}  // namespace qw
