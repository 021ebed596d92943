// CSS lengths as the HTML reader's handlers, attribute readers and table and image tags read
// them: the text is split into number and unit, absolute units become points and relative units
// (em, ex, rem, %) are kept as an amount with their unit, to be resolved once the font size or
// the page width is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/number_parser.h"

namespace qw {

class LengthValueParser {
 public:
  enum class Unit : uint8_t { None, EM, EX, PT, PC, PX, IN, CM, MM };

  // At the model's default screen resolution.
  explicit LengthValueParser(std::u16string_view text);
  LengthValueParser(std::u16string_view text, float dpi);

  // Whether the text could be read at all; "auto" can, with no valid number.
  bool Success() const { return success_; }
  // The number and the unit as written.
  float Value() const { return value_info_.value; }
  const std::u16string& UnitText() const { return value_info_.unit; }
  bool IsValidNumber() const { return value_info_.is_valid_number; }
  // Points for absolute units; for relative ones the amount in hundredths of the reference (em
  // and rem times 100, ex times 50, % as written).
  float PointsValue() const { return points_value_; }
  bool IsRelativeUnit() const { return is_relative_unit_; }
  // "em", "ex", "rem" or "%", else empty.
  const std::u16string& RelativeUnit() const { return relative_unit_; }

  static Unit GetUnitType(std::u16string_view unit_text);

 private:
  bool Parse();
  float ToPoints();

  float points_value_ = 0;
  bool is_relative_unit_ = false;
  ValueInfo value_info_;
  std::u16string relative_unit_;
  std::u16string length_value_;
  float dpi_ = 0;
  bool success_ = false;
};

}  // namespace qw
