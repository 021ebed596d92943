/*
 * Classifies a Value by the alternative it holds and reads it as a double. Numbers and dates
 * convert directly, while strings and single characters share one culture-aware parser, which
 * throws ConvertError on text it cannot read.
 */
#include "model/core/value.h"

#include "base/culture.h"
#include "base/float_text.h"

namespace qw {
namespace {

double ParseUserNumber(const std::u16string& text, const Culture& culture) {
  // The user's notation: the culture's decimal separator, and no other. A "." under a culture
  // that uses "," is refused rather than read as a decimal point.
  std::u16string normalized = text;
  const char16_t separator = culture.DecimalSeparator();
  bool valid = true;
  for (char16_t& c : normalized) {
    // The separator is tested first, so a culture that uses "." never reaches the refusal below.
    // With ",", the text "1,5" becomes "1.5" and is accepted, while "1.5" is refused.
    if (c == separator) {
      c = u'.';
    } else if (c == u'.') {
      valid = false;
    }
  }
  const std::optional<double> result =
      valid ? TryParseFloat(std::u16string_view(normalized)) : std::nullopt;
  // Quotes the text as the user typed it, not the normalized copy.
  if (!result) throw ConvertError(u"'" + text + u"' is not a valid floating point value");
  return *result;
}

}  // namespace

bool ValueIsFloat(const Value& value) {
  // Integers do not count as floats here, although ValueToDouble accepts them.
  return std::holds_alternative<double>(value) || std::holds_alternative<DateTimeValue>(value);
}

bool ValueIsDateTime(const Value& value) { return std::holds_alternative<DateTimeValue>(value); }

bool ValueIsInterface(const Value& value) { return std::holds_alternative<InterfaceValue>(value); }

bool ValueIsString(const Value& value) {
  return std::holds_alternative<char16_t>(value) || std::holds_alternative<std::u16string>(value);
}

double ValueToDouble(const Value& value, const Culture& culture) {
  if (auto* v = std::get_if<int32_t>(&value)) return *v;
  // Beyond 2^53 a double cannot hold every integer, so large values may be rounded.
  if (auto* v = std::get_if<int64_t>(&value)) return static_cast<double>(*v);
  if (auto* v = std::get_if<double>(&value)) return *v;
  if (auto* v = std::get_if<DateTimeValue>(&value)) return v->days;
  if (auto* v = std::get_if<std::u16string>(&value)) return ParseUserNumber(*v, culture);
  if (auto* v = std::get_if<char16_t>(&value))
    return ParseUserNumber(std::u16string(1, *v), culture);
  // Reached by an empty value, a bool or an interface; a bool is not read as 0 or 1.
  throw InvalidCast(u"Invalid class typecast");
}

}  // namespace qw
