// The engine's integer arithmetic: rounding, truncation and MulDiv with stated behaviour at the
// edges (NaN gives 0; results saturate to the target range instead of overflowing).
#pragma once

#include <cstdint>

namespace qw {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t RoundHalfEven(double v) noexcept;
// Toward zero.
int64_t Trunc(double v) noexcept;

int32_t SaturateToInt32(int64_t v) noexcept;
int32_t RoundHalfEvenToInt32(double v) noexcept;
int32_t TruncToInt32(double v) noexcept;

// a * b / c computed in 64 bits and rounded half away from zero; -1 when c is 0 or the result does
// not fit in 32 bits (the platform's MulDiv contract).
int32_t MulDiv(int32_t a, int32_t b, int32_t c) noexcept;

}  // namespace qw
