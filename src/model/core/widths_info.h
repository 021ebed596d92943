// Small values of table width calculation, and the integer comparison that the layout's sorted
// lists share.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qw {

enum class FastComparerType : uint8_t {
  Unknown,
  Shortint,
  Smallint,
  Integer,
  Int64,
  Single,
  Double,
  Extended,
  Currency
};

// -1, 0 or 1 as a is below, equal to or above b.
constexpr int32_t CompareIntegerValues(int32_t a, int32_t b) { return (a > b) - (a < b); }

// The narrowest and widest a piece of content can be laid out.
struct WidthsContentInfo {
  int32_t min_width = 0;
  int32_t max_width = 0;

  static constexpr WidthsContentInfo Empty() { return {}; }
  // Each field the larger of the two.
  static constexpr WidthsContentInfo Max(const WidthsContentInfo& a, const WidthsContentInfo& b) {
    return {std::max(a.min_width, b.min_width), std::max(a.max_width, b.max_width)};
  }
  friend constexpr bool operator==(const WidthsContentInfo&, const WidthsContentInfo&) = default;
};

struct WidthsInfo {
  int32_t min_width = 0;
  int32_t max_width = 0;
  int32_t total_horizontal_margins = 0;

  static constexpr WidthsInfo Empty() { return {}; }
  friend constexpr bool operator==(const WidthsInfo&, const WidthsInfo&) = default;
};

}  // namespace qw
