// A width and a height, in whatever unit the caller works in.
#pragma once

#include <cstdint>

namespace qw {

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;

  friend constexpr bool operator==(const Size&, const Size&) = default;
};

// A size before rounding to whole units.
struct SizeF {
  float cx = 0;
  float cy = 0;

  friend constexpr bool operator==(const SizeF&, const SizeF&) = default;
};

}  // namespace qw
