// Numbers, colours and lengths as readers of RTF, HTML/CSS and DOCX/VML find them in text.
//
// Everything here reads file text, so the decimal separator is always "." whatever the user's
// culture. The parsers never throw: they report failure by their result (nothing, or colour 0).
// Building a unit object from a value out of range or with an unknown unit throws
// RichEditException.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_set.h"

namespace qw {

using AlphaColor = uint32_t;  // alpha in the top byte, then red, green, blue; 0 is no colour

enum class NumberStyle : uint8_t {
  AllowLeadingWhite,
  AllowTrailingWhite,
  AllowLeadingSign,
  AllowTrailingSign,
  AllowParentheses,
  AllowDecimalPoint,
  AllowThousands,
  AllowExponent,
  AllowCurrencySymbol,
  AllowHexSpecifier,
};
// Only the white-space and hexadecimal styles change what the integer parsers do; the float
// parsers take no style into account.
using NumberStyles = EnumSet<NumberStyle>;

// Optional sign, then decimal digits, or "$" / "0x" and hexadecimal digits (whose bit pattern
// may fill the whole type, "$FFFFFFFF" is -1). Nothing else, not even blanks.
[[nodiscard]] std::optional<int32_t> TryParseInteger(std::u16string_view text);
[[nodiscard]] std::optional<int64_t> TryParseInt64(std::u16string_view text);
// As TryParseInteger after removing the white space (characters 9-13 and 32) the styles allow;
// with AllowHexSpecifier the rest must be hexadecimal digits only.
[[nodiscard]] std::optional<int32_t> TryParseIntegerWithStyles(std::u16string_view text,
                                                               NumberStyles styles);
[[nodiscard]] std::optional<int64_t> TryParseInt64WithStyles(std::u16string_view text,
                                                             NumberStyles styles);
// The whole text as a number with "." as the decimal separator.
[[nodiscard]] std::optional<double> TryParseDouble(std::u16string_view text, NumberStyles styles);
[[nodiscard]] std::optional<float> TryParseSingle(std::u16string_view text, NumberStyles styles);

// "#rgb", "#argb", "#rrggbb", "#aarrggbb", "rrggbb", "rgb(r, g, b)" or a web colour name (any
// case); 0 when the text is none of these.
AlphaColor ParseColorValue(std::u16string_view text);

// A length as written: its number and its unit text.
struct ValueInfo {
  ValueInfo() = default;
  ValueInfo(float value, std::u16string unit)
      : unit(std::move(unit)), value(value), is_valid_number(true) {}
  explicit ValueInfo(std::u16string unit) : unit(std::move(unit)) {}

  bool IsEmpty() const { return unit.empty() && value == 0 && !is_valid_number; }
  // Units compare ignoring case.
  friend bool operator==(const ValueInfo& a, const ValueInfo& b);

  std::u16string unit;
  float value = 0;
  bool is_valid_number = false;
};

class StringValueParser {
 public:
  struct SplitResult {
    std::u16string value;
    std::u16string unit;
  };
  // Splits after the last digit or full stop.
  static SplitResult SplitUnit(std::u16string_view text);
  // "12.5pt" -> 12.5 and "pt"; "auto" -> not a number, unit "auto"; "" -> the empty value.
  static ValueInfo ParseValueInfo(std::u16string_view text);
};

enum class UnitType : uint8_t {
  Pixel = 1,
  Point = 2,
  Pica = 3,
  Inch = 4,
  Millimeter = 5,
  Centimeter = 6,
  Percent = 7,
  Em = 8,
  Ex = 9,
  RotationDefault = 10,
  FixedPointDegrees = 11,
  VmlDefault = 12,
};

// A length value with a unit code. Pixel and VML-default values keep only their integer part.
class UnitBase {
 public:
  virtual ~UnitBase() = default;
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }
  UnitType Type() const { return type_; }

 protected:
  UnitBase(float value, UnitType type);
  // Throws RichEditException ("An internal error occurred") when value is outside [min, max].
  UnitBase(float value, UnitType type, float min_value, float max_value);

 private:
  float value_ = 0;
  UnitType type_ = UnitType::Pixel;
};

// CSS lengths: pixel (no unit), pt, pc, in, mm, cm, %, em, ex.
class Unit final : public UnitBase {
 public:
  Unit() : UnitBase(0, UnitType::Pixel) {}
  Unit(float value, UnitType type) : UnitBase(value, type) {}
  Unit(float value, UnitType type, float min_value, float max_value)
      : UnitBase(value, type, min_value, max_value) {}
  // Pixels in -32768..2047.
  explicit Unit(int32_t value);
  // Pixels in -32768..32767.
  explicit Unit(float value);
  // Throws for an unknown unit or a value outside -32768..32767.
  explicit Unit(std::u16string_view text);
};

// Rotation angles: no unit, or "fd" (16.16 fixed-point degrees).
class RotationUnit final : public UnitBase {
 public:
  RotationUnit() : UnitBase(0, UnitType::RotationDefault) {}
  RotationUnit(float value, UnitType type) : UnitBase(value, type) {}
  RotationUnit(float value, UnitType type, float min_value, float max_value)
      : UnitBase(value, type, min_value, max_value) {}
  explicit RotationUnit(std::u16string_view text);
};

// VML lengths: no unit, px, pt, pc, in, mm, cm.
class VmlUnit final : public UnitBase {
 public:
  VmlUnit() : UnitBase(0, UnitType::VmlDefault) {}
  // Throws when the value is outside the 32-bit range.
  VmlUnit(float value, UnitType type);
  VmlUnit(float value, UnitType type, float min_value, float max_value)
      : UnitBase(value, type, min_value, max_value) {}
  explicit VmlUnit(std::u16string_view text);

  // For files: "100", "2.5in" (never the culture's decimal separator).
  std::u16string ToString() const;
  std::u16string_view GetSuffix() const;
};

class StringUnitValueParser {
 public:
  // An unknown unit throws RichEditException "'<unit>' is not a valid value for 'UnitType'"; a
  // text that is no number gives 0 in the default unit.
  static std::unique_ptr<Unit> GetUnit(std::u16string_view text, float min_value = -32768,
                                       float max_value = 32767);
  static std::unique_ptr<RotationUnit> GetRotationUnitType(std::u16string_view text,
                                                           float min_value, float max_value);
  static std::unique_ptr<VmlUnit> GetVmlUnitType(std::u16string_view text, float min_value,
                                                 float max_value);
};

}  // namespace qw
