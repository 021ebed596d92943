// CSS lengths and font sizes of the writer's control styles, with their parsing and text forms
// (invariant number format: the writer's output does not depend on the user's locale).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/exception.h"

namespace qw::html {

// A text that is no length.
class ParserError : public Exception {
 public:
  using Exception::Exception;
};

enum class WebUnitKind : uint8_t {
  NotSet,
  Pixel,
  Point,
  Pica,
  Inch,
  Millimeter,
  Centimeter,
  Percentage,
  Em,
  Ex
};

// A length; a bare number is pixels. Values lie in -32768..32767, pixels are whole.
class WebUnit {
 public:
  constexpr WebUnit() = default;
  // Pixels, truncated toward zero. Throws ArgumentException "value" out of range.
  explicit WebUnit(double value) : WebUnit(value, WebUnitKind::Pixel) {}
  WebUnit(double value, WebUnitKind kind);
  // Throws ParserError "UnitParseNoDigits" / "UnitParseNumericPart", or ArgumentException
  // "value" for an unknown suffix or a value out of range.
  static WebUnit Parse(std::u16string_view text, WebUnitKind default_kind = WebUnitKind::Pixel);
  static WebUnit Percentage(double value) { return WebUnit(value, WebUnitKind::Percentage); }
  static WebUnit Pixel(int32_t value) { return WebUnit(value, WebUnitKind::Pixel); }
  static WebUnit Point(int32_t value) { return WebUnit(value, WebUnitKind::Point); }

  bool IsEmpty() const { return type_ == WebUnitKind::NotSet; }
  WebUnitKind UnitKind() const { return IsEmpty() ? WebUnitKind::Pixel : type_; }
  double Value() const { return value_; }
  std::u16string ToString() const;
  bool operator==(const WebUnit&) const = default;

 private:
  WebUnitKind type_ = WebUnitKind::NotSet;
  double value_ = 0;
};

enum class WebFontSize : uint8_t {
  NotSet,
  AsUnit,
  Smaller,
  Larger,
  XXSmall,
  XSmall,
  Small,
  Medium,
  Large,
  XLarge,
  XXLarge
};

// A font size: a keyword or a length; a bare number is points.
class WebFontUnit {
 public:
  constexpr WebFontUnit() = default;
  explicit WebFontUnit(WebFontSize type);
  explicit WebFontUnit(WebUnit unit);
  static WebFontUnit Point(int32_t value) {
    return WebFontUnit(WebUnit(value, WebUnitKind::Point));
  }
  static WebFontUnit Parse(std::u16string_view text);

  bool IsEmpty() const { return type_ == WebFontSize::NotSet; }
  WebFontSize Type() const { return type_; }
  const WebUnit& Unit() const { return value_; }
  std::u16string ToString() const;
  bool operator==(const WebFontUnit&) const = default;

 private:
  WebFontSize type_ = WebFontSize::NotSet;
  WebUnit value_;
};

}  // namespace qw::html
