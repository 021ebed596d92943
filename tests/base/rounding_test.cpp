/*
 * Checks double-to-integer conversions that saturate instead of overflowing, and a
 * multiply-then-divide with a wide intermediate product.
 */
#include "base/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qw {
namespace {

TEST(Rounding, HalfEvenAndTrunc) {
  struct Case {
    double v;
    int64_t round, trunc;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; NaN becomes 0.
  const Case cases[] = {{2.5, 2, 2},    {3.5, 4, 3},  {-2.5, -2, -2},
                        {-3.7, -4, -3}, {0.49, 0, 0}, {1e30, INT64_MAX, INT64_MAX},
                        {NAN, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.v), c.round) << c.v;
    EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
  }
  EXPECT_EQ(RoundHalfEvenToInt32(1e12), INT32_MAX);
  EXPECT_EQ(TruncToInt32(-1e12), INT32_MIN);
}

TEST(Rounding, MulDiv) {
  EXPECT_EQ(MulDiv(15, 96, 1440), 1);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);  // half away from zero
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(3, -1, -2), 2);
  // A zero divisor and a quotient beyond 32 bits both return -1, which is also an ordinary result.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, 1), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX);
}

}  // namespace
}  // namespace qw
