/*
 * Checks how font sizes step up and down, in whole and in half points, and how sizes out of range
 * are brought back to 1 to 1638 points.
 */
#include "model/core/predefined_font_sizes.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(PredefinedFontSizes, StepsThroughTheLadder) {
  const PredefinedFontSizeCollection sizes;
  struct Case {
    int32_t size, next, previous;
  };
  // A size between two steps goes to the nearest step on either side, so 75 gives 80 and 72.
  const Case cases[] = {{11, 12, 10}, {12, 14, 11},  {13, 14, 12}, {28, 36, 26},
                        {72, 80, 48}, {75, 80, 72},  {80, 90, 72}, {81, 90, 80},
                        {85, 90, 80}, {90, 100, 80}, {5, 6, 4},    {8, 9, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(sizes.CalculateNextFontSize(c.size), c.next) << c.size;
    EXPECT_EQ(sizes.CalculatePreviousFontSize(c.size), c.previous) << c.size;
  }
}

TEST(PredefinedFontSizes, HalfPointsAreTruncatedAndClamped) {
  const PredefinedFontSizeCollection sizes;
  // 21 half points are 10.5 points, cut to 10; its neighbours 11 and 9 come back as 22 and 18.
  EXPECT_EQ(sizes.CalculateNextDoubleFontSize(21), 22);
  EXPECT_EQ(sizes.CalculatePreviousDoubleFontSize(21), 18);
  EXPECT_EQ(sizes.CalculateNextDoubleFontSize(3276), 3276);
  EXPECT_EQ(sizes.CalculatePreviousDoubleFontSize(2), 2);
  EXPECT_EQ(sizes.CalculateNextDoubleFontSize(INT32_MAX), 3276);
  EXPECT_EQ(sizes.CalculatePreviousDoubleFontSize(INT32_MIN), 2);
  EXPECT_EQ(PredefinedFontSizeCollection::ValidateDoubleFontSize(0), 2);
  EXPECT_EQ(PredefinedFontSizeCollection::ValidateFontSize(10.25f), 10.0f);  // 20.5 to even
  // 10.75 is 21.5 half points, whose even neighbour is 22, hence 11.
  EXPECT_EQ(PredefinedFontSizeCollection::ValidateFontSize(10.75f), 11.0f);
  EXPECT_EQ(PredefinedFontSizeCollection::ValidateFontSize(5000), 1638.0f);
}

}  // namespace
}  // namespace qw
