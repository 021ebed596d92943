// Widths and heights of table parts as small typed values, and the value form of cell margins.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/hash.h"

namespace qw {

enum class WidthUnitType : uint8_t { Nil, Auto, FiftiethsOfPercent, ModelUnits };
enum class HeightUnitType : uint8_t { Minimum, Auto, Exact };

class WidthUnitInfo {
 public:
  WidthUnitInfo() = default;
  WidthUnitInfo(WidthUnitType type, int32_t value) : type_(type), value_(value) {}
  void CopyFrom(const WidthUnitInfo& source) { *this = source; }
  bool operator==(const WidthUnitInfo&) const = default;
  size_t Hash() const { return HashFields(type_, value_); }
  // A compact 32-bit code of the value that keeps its historic bit layout; the caches use Hash().
  uint32_t GetHashCode() const {
    return (static_cast<uint32_t>(type_) << 3) | static_cast<uint32_t>(value_);
  }
  WidthUnitType Type() const { return type_; }
  void SetType(WidthUnitType value) { type_ = value; }
  int32_t Value() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }

 private:
  WidthUnitType type_ = WidthUnitType::Nil;
  int32_t value_ = 0;
};

class HeightUnitInfo {
 public:
  HeightUnitInfo() = default;
  // Value first: the reverse of the width record's constructor.
  HeightUnitInfo(int32_t value, HeightUnitType type) : type_(type), value_(value) {}
  void CopyFrom(const HeightUnitInfo& source) { *this = source; }
  bool operator==(const HeightUnitInfo&) const = default;
  size_t Hash() const { return HashFields(type_, value_); }
  // A compact 32-bit code of the value that keeps its historic bit layout; the caches use Hash().
  uint32_t GetHashCode() const {
    return (static_cast<uint32_t>(type_) << 3) | static_cast<uint32_t>(value_);
  }
  HeightUnitType Type() const { return type_; }
  void SetType(HeightUnitType value) { type_ = value; }
  int32_t Value() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }

 private:
  HeightUnitType type_ = HeightUnitType::Minimum;
  int32_t value_ = 0;
};

// Four margins as values; the combined table and cell property records embed it.
class CombinedCellMarginsInfo {
 public:
  CombinedCellMarginsInfo() = default;
  void CopyFrom(const CombinedCellMarginsInfo& source) { *this = source; }
  bool operator==(const CombinedCellMarginsInfo&) const = default;
  size_t Hash() const { return HashFields(top_, left_, right_, bottom_); }

  WidthUnitInfo& Top() { return top_; }
  WidthUnitInfo& Left() { return left_; }
  WidthUnitInfo& Right() { return right_; }
  WidthUnitInfo& Bottom() { return bottom_; }
  const WidthUnitInfo& Top() const { return top_; }
  const WidthUnitInfo& Left() const { return left_; }
  const WidthUnitInfo& Right() const { return right_; }
  const WidthUnitInfo& Bottom() const { return bottom_; }

 private:
  WidthUnitInfo top_, left_, right_, bottom_;
};

}  // namespace qw
