/*
 * Floating-point values are rounded first, then clamped to 64 bits, then saturated to 32 where
 * asked, so no conversion goes out of range.
 */
#include "base/rounding.h"

#include <cmath>
#include <limits>

namespace qw {
namespace {

// Doubles at or beyond ±2^63 do not convert to int64_t; clamp first.
int64_t ClampToInt64(double v) noexcept {
  // Tested first, since every ordered comparison with NaN is false and it would reach the cast.
  if (std::isnan(v)) return 0;
  // The literal is rounded to 2^63 as a double, hence >= and not >.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

}  // namespace

// Ties go to even under the default floating-point rounding mode, which nearbyint follows.
int64_t RoundHalfEven(double v) noexcept { return ClampToInt64(std::nearbyint(v)); }

int64_t Trunc(double v) noexcept { return ClampToInt64(std::trunc(v)); }

int32_t SaturateToInt32(int64_t v) noexcept {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t RoundHalfEvenToInt32(double v) noexcept { return SaturateToInt32(RoundHalfEven(v)); }

int32_t TruncToInt32(double v) noexcept { return SaturateToInt32(Trunc(v)); }

int32_t MulDiv(int32_t a, int32_t b, int32_t c) noexcept {
  if (c == 0) return -1;
  int64_t num = static_cast<int64_t>(a) * b;
  int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
  // Round half away from zero on the magnitude, then restore the sign.
  bool negative = (num < 0) != (c < 0);
  uint64_t mag = static_cast<uint64_t>(num < 0 ? -num : num);
  uint64_t den = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
  // For -5 * 1 / 2 the magnitude is (5 + 1) / 2 = 3, returned as -3.
  uint64_t q = (mag + static_cast<uint64_t>(half)) / den;
  if (q > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return -1;
  return negative ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

}  // namespace qw
