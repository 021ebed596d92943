// Shapes of a group give their place in the group's own coordinate space; the group maps that
// space onto its own place in the space around it (the page, or the group around it).
#pragma once
#include <algorithm>
#include <cstdint>

namespace qw {

// `value` of the span [from, from_end] mapped linearly onto [to, to_end]; `to` when the span is
// empty. Computed in 64 bits and held to the 32-bit range.
[[nodiscard]] constexpr int32_t MapIntoGroupSpace(int64_t value, int64_t from, int64_t from_end,
                                                  int64_t to, int64_t to_end) {
  const int64_t extent = from_end - from;
  const int64_t mapped = extent == 0 ? to : to + (value - from) * (to_end - to) / extent;
  return static_cast<int32_t>(std::clamp<int64_t>(mapped, INT32_MIN, INT32_MAX));
}

}  // namespace qw
