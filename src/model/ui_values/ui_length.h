// Lengths as the user types and reads them in dialogs: a number in the current culture's
// notation followed by a unit abbreviation (" cm", "\"", ...) or a percent sign.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/api_enums.h"

namespace qw {

// Digits shown after the decimal separator, per unit: a precision p shows p + 1 digits.
struct UnitPrecisions {
  UnitPrecisions() = default;
  explicit UnitPrecisions(const std::array<int32_t, kRichEditDocumentUnitCount>& precisions)
      : default_precisions(precisions) {}
  int32_t Of(RichEditDocumentUnit unit) const {
    return default_precisions[static_cast<size_t>(unit)];
  }
  // Document 0, Inch 1, Millimeter 0, Centimeter 1, Point 0.
  static UnitPrecisions Defaults();

  std::array<int32_t, kRichEditDocumentUnitCount> default_precisions{};
};

struct UIUnit {
  // An empty value: every field zero.
  UIUnit() = default;
  // From a value in `type` (Document becomes Inch), shown with the unit's precision.
  UIUnit(float value, RichEditDocumentUnit type,
         UnitPrecisions precisions = UnitPrecisions::Defaults());
  // From typed text. A trailing unit abbreviation picks the unit, else `default_type`; text
  // that is no number gives the value 0 shown as "0".
  static UIUnit Create(std::u16string_view text, RichEditDocumentUnit default_type,
                       UnitPrecisions precisions = UnitPrecisions::Defaults(),
                       bool is_value_in_percent = false);
  // Only checks the text: a number gives the unit, the sign, the digits as typed and the value 0.
  [[nodiscard]] static std::optional<UIUnit> TryParse(std::u16string_view text,
                                                      RichEditDocumentUnit default_type,
                                                      bool is_value_in_percent = false);

  // "-1.5 cm", "2\"", "50%".
  std::u16string ToString() const;

  // Cuts or pads the fraction to `max_digits` (no rounding); anything that is not digits with
  // at most one decimal separator becomes zero ("0.00").
  static std::u16string GetValidValueString(std::u16string_view value, int32_t max_digits);
  // "2.50" -> "2.5", "3.00" -> "3", "007" -> "7", "00.5" -> "0.5".
  static std::u16string TrimInsignificantZeros(std::u16string_view value);

  bool is_value_in_percent = false;
  RichEditDocumentUnit unit_type = RichEditDocumentUnit::Document;
  UnitPrecisions unit_precisions;
  float value = 0;
  std::u16string string_value;  // digits in the culture's notation, without sign or unit
  bool is_negative = false;
};

// The converter's operations on UI lengths, with its own precisions.
struct UIUnitConverter {
  explicit UIUnitConverter(UnitPrecisions precisions) : unit_precisions(precisions) {}

  UIUnit ToUIUnit(int32_t twips, RichEditDocumentUnit type, bool is_value_in_percent = false) const;
  UIUnit ToUIUnitF(float twips, RichEditDocumentUnit type, bool is_value_in_percent = false) const;
  static int32_t ToInt(double v);
  float ToTwipsUnitF(const UIUnit& value, bool is_value_in_percent = false) const;
  int32_t ToTwipsUnit(const UIUnit& value, bool is_value_in_percent = false) const;
  UIUnit CreateUIUnit(std::u16string_view text, RichEditDocumentUnit default_type,
                      bool is_value_in_percent = false) const;

  UnitPrecisions unit_precisions;
};

class UnitAbbreviationDictionary {
 public:
  // The current (translatable) abbreviation; empty for Document.
  static std::u16string GetUnitAbbreviation(RichEditDocumentUnit unit);
  static bool IsValidUnit(RichEditDocumentUnit unit) {
    return unit != RichEditDocumentUnit::Document;
  }
};

}  // namespace qw
