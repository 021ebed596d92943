// Widths and heights of table parts as small typed values, and the value form of cell margins.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/hash.h"

namespace qw {

enum class WidthUnitType : uint8_t { Nil, Auto, FiftiethsOfPercent, ModelUnits };
enum class HeightUnitType : uint8_t { Minimum, Auto, Exact };

struct WidthUnitInfo {
  void CopyFrom(const WidthUnitInfo& source) { *this = source; }
  bool operator==(const WidthUnitInfo&) const = default;
  size_t Hash() const { return HashFields(type, value); }
  // A compact 32-bit code of the value that keeps its historic bit layout; the caches use Hash().
  uint32_t GetHashCode() const {
    return (static_cast<uint32_t>(type) << 3) | static_cast<uint32_t>(value);
  }

  WidthUnitType type = WidthUnitType::Nil;
  int32_t value = 0;
};

// The value comes first, the reverse of the width record: {value, type}.
struct HeightUnitInfo {
  void CopyFrom(const HeightUnitInfo& source) { *this = source; }
  bool operator==(const HeightUnitInfo&) const = default;
  size_t Hash() const { return HashFields(type, value); }
  // A compact 32-bit code of the value that keeps its historic bit layout; the caches use Hash().
  uint32_t GetHashCode() const {
    return (static_cast<uint32_t>(type) << 3) | static_cast<uint32_t>(value);
  }

  int32_t value = 0;
  HeightUnitType type = HeightUnitType::Minimum;
};

// Four margins as values; the combined table and cell property records embed it.
struct CombinedCellMarginsInfo {
  void CopyFrom(const CombinedCellMarginsInfo& source) { *this = source; }
  bool operator==(const CombinedCellMarginsInfo&) const = default;
  size_t Hash() const { return HashFields(top, left, right, bottom); }

  WidthUnitInfo top, left, right, bottom;
};

}  // namespace qw
