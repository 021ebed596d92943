/*
 * Turns lengths into the text a unit field shows and typed text back into lengths, using twips as
 * the common measure. Typed text first loses its unit suffix, then goes through one culture-aware
 * number pattern, and is finally cut and padded to the unit's precision. Going out, twips are
 * scaled by a per-unit table, rounded and printed with the culture's decimal separator. The sign
 * travels apart from the digits, and percentages skip the scaling in both directions. Parsing,
 * validating and trimming each ask for the current culture's separator, so the culture must stay
 * the same between making a number text and reading it.
 */
#include "model/ui_values/ui_length.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "base/culture.h"
#include "base/float_text.h"
#include "base/messages.h"
#include "base/regex.h"
#include "base/rounding.h"
#include "model/core/measurement_units.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

float F(double v) { return static_cast<float>(v); }

// A unit a length field shows: twips to the unit are twips * multiplier / divisor. Null for
// documents and for values out of the enumeration's range.
struct LengthUnit {
  // Twenty twips make a point, so 240 twips are 240 * 1 / 20 = 12 points; the way back swaps the
  // two factors.
  double multiplier;
  double divisor;
  StringId abbreviation;
};
// The table is indexed by the enumeration's numeric value, so its rows must stay in the
// enumeration's order. Row 0 is never handed out, which also keeps its zero factors out of any
// division.
const LengthUnit* LengthUnitOf(RichEditDocumentUnit unit) {
  static constexpr LengthUnit kUnits[] = {
      {0, 0, StringId::RichEditUnitsInches},  // documents: not shown
      {1, 1440.0, StringId::RichEditUnitsInches},
      {kMillimetersPerInchF, 1440.0, StringId::RichEditUnitsMillimeters},
      {kCentimetersPerInchF, 1440.0, StringId::RichEditUnitsCentimeters},
      {1, 20.0, StringId::RichEditUnitsPoints}};
  const auto index = static_cast<size_t>(unit);
  return index > 0 && index < std::size(kUnits) ? &kUnits[index] : nullptr;
}

char16_t DecimalSeparator() { return CurrentCulture()->DecimalSeparator(); }

// Everything up to U+0020 counts as blank, control characters included, but a no-break space does
// not. The result is a view into the argument and lives no longer than its text.
std::u16string_view TrimBlanks(std::u16string_view s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

// True for an empty text as well, which is what lets ".5" and "7." through GetValidValueString.
bool AllDigits(std::u16string_view s) {
  for (char16_t c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Lengths in documents are kept as inches: "5" read with the document unit as default becomes 5
// inches, or 7200 twips.
RichEditDocumentUnit StoredUnit(RichEditDocumentUnit unit) {
  return unit == RichEditDocumentUnit::Document ? RichEditDocumentUnit::Inch : unit;
}

// The number pattern with the culture's decimal separator. The separator is escaped: a "." put
// in as it is would match any character and take "12x5" for a length.
const Regex& NumberPattern(char16_t separator) {
  // One compiled pattern is kept per thread and rebuilt when the separator changes. The returned
  // reference therefore holds only until the same thread asks with another separator.
  thread_local char16_t cached_separator = 0;
  thread_local std::unique_ptr<Regex> cached;
  if (!cached || cached_separator != separator) {
    std::u16string pattern = u"^(?<sign>\\+|-)?(?<value>\\d*";
    // Only ASCII punctuation gets the backslash; before a letter or digit it could form a class or
    // a back-reference instead of a literal.
    if (separator < 0x80 &&
        !((separator >= u'0' && separator <= u'9') || (separator >= u'a' && separator <= u'z') ||
          (separator >= u'A' && separator <= u'Z')))
      pattern.push_back(u'\\');
    pattern.push_back(separator);
    pattern.append(u"?(\\d+)?)$");
    cached = std::make_unique<Regex>(pattern);
    cached_separator = separator;
  }
  return *cached;
}

// The number is a view into the text given to SplitUnitSuffix, so that text must outlive it.
struct SplitText {
  RichEditDocumentUnit unit;
  std::u16string_view number;
};

// Step 1 of reading typed text: a trailing abbreviation picks the unit.
SplitText SplitUnitSuffix(std::u16string_view text, RichEditDocumentUnit default_type,
                          bool is_value_in_percent) {
  using U = RichEditDocumentUnit;
  // For a percentage every pass looks for the same percent text, so a match always reports inches,
  // the first unit tried.
  const std::u16string percent = Str(StringId::RichEditUnitsPercent);
  for (U unit : {U::Inch, U::Millimeter, U::Centimeter, U::Point}) {
    const std::u16string abbreviation =
        is_value_in_percent ? percent : UnitAbbreviationDictionary::GetUnitAbbreviation(unit);
    // Blanks around the abbreviation are dropped for the comparison, so the user need not type
    // them.
    const std::u16string_view trimmed = TrimBlanks(abbreviation);
    // An empty abbreviation would be found at the end of any text and make everything inches.
    if (trimmed.empty()) continue;
    const size_t at = text.rfind(trimmed);
    // The last occurrence must also end the text; an abbreviation in the middle stays in the
    // number part, which the pattern then refuses.
    if (at != std::u16string_view::npos && at + trimmed.size() == text.size())
      return {unit, text.substr(0, at)};
  }
  return {default_type, text};
}

// The flag tells text that is no number from a match whose value is empty.
struct NumberParts {
  bool matched = false;
  bool negative = false;
  std::u16string value;
};

// Every part of the pattern is optional, so blank text, a lone sign and a lone separator all
// match; callers must expect a value without digits.
NumberParts MatchNumber(std::u16string_view text) {
  NumberParts parts;
  const RegexMatch match = NumberPattern(DecimalSeparator()).Match(TrimBlanks(text));
  if (!match.Success()) return parts;
  parts.matched = true;
  parts.negative = match.Group(u"sign").value == u"-";
  parts.value = match.Group(u"value").value;
  return parts;
}

// The culture's number text of a rounded value, without sign.
std::u16string CultureNumberText(double v) {
  std::u16string text = FloatToText(std::fabs(v));
  for (char16_t& c : text)
    if (c == u'.') c = DecimalSeparator();
  return text;
}

// The reverse of CultureNumberText: the parser is given a "." whatever the culture, and text it
// refuses counts as 0.
float CultureTextToFloat(std::u16string_view text) {
  std::u16string file_text(text);
  const char16_t separator = DecimalSeparator();
  for (char16_t& c : file_text)
    if (c == separator) c = u'.';
  return TryParseSingleFloat(file_text).value_or(0);
}

UIUnit ToUIUnitWith(float twips, RichEditDocumentUnit type, bool is_value_in_percent,
                    const UnitPrecisions& precisions) {
  // A percentage is stored as it comes, without scaling; the type only picks the precision.
  if (is_value_in_percent) {
    UIUnit unit(twips, type, precisions);
    unit.is_value_in_percent = true;
    return unit;
  }
  const LengthUnit* length_unit = LengthUnitOf(type);
  // Without a row there is nothing to scale by, so the result is a default UIUnit.
  if (!length_unit) return UIUnit();
  return UIUnit(F(double{twips} * length_unit->multiplier / length_unit->divisor), type,
                precisions);
}

}  // namespace

// Both the constructor and Create add one to these precisions: 0 keeps up to one decimal and 1 up
// to two.
UnitPrecisions UnitPrecisions::Defaults() { return UnitPrecisions({0, 1, 0, 1, 0}); }

// The text is rounded but the value is not: with precision 1 the scale is 100, so 1.256 is shown
// as 1.26 while value stays at 1.256.
UIUnit::UIUnit(float v, RichEditDocumentUnit type, UnitPrecisions precisions)
    : unit_type(StoredUnit(type)), unit_precisions(precisions), value(v), is_negative(v < 0) {
  const double scale = std::pow(10.0, unit_precisions.Of(unit_type) + 1);
  string_value = CultureNumberText(std::nearbyint(static_cast<double>(v) * scale) / scale);
}

// Never fails: text that is no number becomes 0 in the unit found. Extra decimals are cut, not
// rounded, so "12.345" with precision 1 gives 12.34, and value is read back from that cut text so
// that the two agree.
UIUnit UIUnit::Create(std::u16string_view text, RichEditDocumentUnit default_type,
                      UnitPrecisions precisions, bool is_value_in_percent) {
  const SplitText split = SplitUnitSuffix(text, default_type, is_value_in_percent);
  UIUnit unit;
  unit.unit_type = StoredUnit(split.unit);
  unit.unit_precisions = precisions;
  NumberParts parts = MatchNumber(split.number);
  if (parts.matched) {
    unit.is_negative = parts.negative;
    unit.string_value = std::u16string(TrimBlanks(parts.value));
    // A sign with no digits, as in "-" or "-.", means plain zero, so the minus is dropped.
    if (unit.string_value.empty() || unit.string_value == std::u16string(1, DecimalSeparator()))
      unit.is_negative = false;
  } else {
    unit.string_value = std::u16string(1, u'0');
  }
  unit.string_value = TrimInsignificantZeros(
      GetValidValueString(unit.string_value, precisions.Of(unit.unit_type) + 1));
  unit.value = CultureTextToFloat(unit.string_value);
  if (unit.is_negative) unit.value = -unit.value;
  unit.is_value_in_percent = is_value_in_percent;
  return unit;
}

// Stricter than Create: text that is no number gives nullopt instead of 0, and the digits are kept
// as typed, neither cut nor padded. Empty text still succeeds, with an empty string_value.
std::optional<UIUnit> UIUnit::TryParse(std::u16string_view text, RichEditDocumentUnit default_type,
                                       bool is_value_in_percent) {
  const SplitText split = SplitUnitSuffix(text, default_type, is_value_in_percent);
  NumberParts parts = MatchNumber(split.number);
  if (!parts.matched) return std::nullopt;
  UIUnit result;
  result.unit_type = StoredUnit(split.unit);
  result.unit_precisions = UnitPrecisions::Defaults();
  result.string_value = std::move(parts.value);
  result.is_negative = parts.negative;
  result.is_value_in_percent = is_value_in_percent;
  return result;
}

std::u16string UIUnit::ToString() const {
  std::u16string text = is_negative ? u"-" : u"";
  text += TrimInsignificantZeros(string_value);
  text += is_value_in_percent ? Str(StringId::RichEditUnitsPercent)
                              : UnitAbbreviationDictionary::GetUnitAbbreviation(unit_type);
  return text;
}

// Forces the text into digits, separator and exactly max_digits decimals: with 2, "7" becomes
// "7.00" and ".5" becomes "0.50". Empty or malformed text, such as one with a second separator,
// becomes zero in the same form. The text must carry no sign, since a minus is not a digit.
std::u16string UIUnit::GetValidValueString(std::u16string_view value, int32_t max_digits) {
  const char16_t separator = DecimalSeparator();
  auto zero = [&] {
    std::u16string text = u"0";
    if (max_digits > 0) {
      text.push_back(separator);
      text.append(static_cast<size_t>(max_digits), u'0');
    }
    return text;
  };
  if (value.empty()) return zero();
  const size_t at = value.find(separator);
  std::u16string_view integer = value.substr(0, at);
  std::u16string_view fraction =
      at == std::u16string_view::npos ? std::u16string_view() : value.substr(at + 1);
  if (fraction.find(separator) != std::u16string_view::npos) return zero();
  if (!AllDigits(integer) || !AllDigits(fraction)) return zero();
  std::u16string text = integer.empty() ? u"0" : std::u16string(integer);
  if (max_digits <= 0) return text;
  std::u16string digits(fraction.substr(0, static_cast<size_t>(max_digits)));
  // The fraction was cut to max_digits just before, so this difference cannot go below zero.
  digits.append(static_cast<size_t>(max_digits) - digits.size(), u'0');
  text.push_back(separator);
  text += digits;
  return text;
}

std::u16string UIUnit::TrimInsignificantZeros(std::u16string_view value) {
  const char16_t separator = DecimalSeparator();
  std::u16string_view text = value;
  // Trailing zeros go only when there is a separator, or "100" would shrink to "1". "0.00" loses
  // its zeros and then the separator, leaving "0".
  if (text.find(separator) != std::u16string_view::npos) {
    while (!text.empty() && text.back() == u'0') text.remove_suffix(1);
    if (!text.empty() && text.back() == separator) text.remove_suffix(1);
  }
  size_t zeros = 0;
  while (zeros < text.size() && text[zeros] == u'0') ++zeros;
  // Text made of zeros alone is left as it is, so zero does not become empty.
  if (zeros == 0 || zeros == text.size()) return std::u16string(text);
  const char16_t next = text[zeros];
  // "007.5" loses both zeros, while "00.5" gives one back and becomes "0.5".
  if (next < u'0' || next > u'9') --zeros;  // keep one zero before the separator
  return std::u16string(text.substr(zeros));
}

std::u16string UnitAbbreviationDictionary::GetUnitAbbreviation(RichEditDocumentUnit unit) {
  const LengthUnit* length_unit = LengthUnitOf(unit);
  return length_unit ? Str(length_unit->abbreviation) : std::u16string();
}

UIUnit UIUnitConverter::ToUIUnit(int32_t twips, RichEditDocumentUnit type,
                                 bool is_value_in_percent) const {
  // A float holds whole numbers exactly up to 16,777,216; larger twip counts may be rounded here.
  return ToUIUnitWith(static_cast<float>(twips), type, is_value_in_percent, unit_precisions);
}
UIUnit UIUnitConverter::ToUIUnitF(float twips, RichEditDocumentUnit type,
                                  bool is_value_in_percent) const {
  return ToUIUnitWith(twips, type, is_value_in_percent, unit_precisions);
}

int32_t UIUnitConverter::ToInt(double v) {
  // Out-of-range values are clamped before the truncation, so a huge typed length ends at the
  // int32_t limit.
  if (v > 2147483647.0) return INT32_MAX;
  if (v < -2147483648.0) return INT32_MIN;
  return TruncToInt32(v);
}

// The argument decides whether this is a percentage, not the unit's own is_value_in_percent, so
// callers must pass the flag that matches.
float UIUnitConverter::ToTwipsUnitF(const UIUnit& unit, bool is_value_in_percent) const {
  if (is_value_in_percent) return unit.value;
  // Back the other way: the divisor multiplies.
  const LengthUnit* length_unit = LengthUnitOf(unit.unit_type);
  return length_unit ? F(double{unit.value} * length_unit->divisor / length_unit->multiplier) : 0;
}

int32_t UIUnitConverter::ToTwipsUnit(const UIUnit& unit, bool is_value_in_percent) const {
  const double x = ToTwipsUnitF(unit, is_value_in_percent);
  // 0.33 points are 6.6 twips and become 7, and -0.33 points become -7, so a nonzero length never
  // collapses to 0. Percentages are rounded the same way.
  return ToInt(x < 0 ? std::floor(x) : std::ceil(x));  // away from zero
}

UIUnit UIUnitConverter::CreateUIUnit(std::u16string_view text, RichEditDocumentUnit default_type,
                                     bool is_value_in_percent) const {
  return UIUnit::Create(text, default_type, unit_precisions, is_value_in_percent);
}

// The model converter's forms use the default precisions.

int32_t DocumentModelUnitConverter::ToInt(double v) { return UIUnitConverter::ToInt(v); }

float DocumentModelUnitConverter::ToTwipsUnitF(const UIUnit& value,
                                               bool is_value_in_percent) const {
  // The precisions passed here do not affect the result, as the conversion to twips reads only the
  // unit's value and type.
  return UIUnitConverter(UnitPrecisions::Defaults()).ToTwipsUnitF(value, is_value_in_percent);
}

int32_t DocumentModelUnitConverter::ToTwipsUnit(const UIUnit& value,
                                                bool is_value_in_percent) const {
  return UIUnitConverter(UnitPrecisions::Defaults()).ToTwipsUnit(value, is_value_in_percent);
}

UIUnit DocumentModelUnitConverter::ToUIUnit(int32_t value, RichEditDocumentUnit type,
                                            bool is_value_in_percent) const {
  // Here the default precisions do matter: they set how many decimals the unit's text keeps.
  return UIUnitConverter(UnitPrecisions::Defaults()).ToUIUnit(value, type, is_value_in_percent);
}

UIUnit DocumentModelUnitConverter::ToUIUnitF(float value, RichEditDocumentUnit type,
                                             bool is_value_in_percent) const {
  return UIUnitConverter(UnitPrecisions::Defaults()).ToUIUnitF(value, type, is_value_in_percent);
}

}  // namespace qw
