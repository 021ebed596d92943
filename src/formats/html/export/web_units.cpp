/*
 * Parses CSS lengths and font sizes from text and writes them back. Both directions share one
 * suffix table for lengths and one keyword table for font sizes, so a spelling is changed in a
 * single place. Parsed lengths pass through the checking constructor, and a font size that is no
 * keyword is handed on to the length parser.
 */
#include "formats/html/export/web_units.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/utf.h"
#include "formats/html/export/html_encoding.h"

namespace qw::html {

namespace {

struct Suffix {
  WebUnitKind kind;
  std::u16string_view text;
};

// Suffixes are in lower case because Parse compares them with lowered text. A kind without an
// entry would be written as a bare number.
constexpr Suffix kSuffixes[] = {
    {WebUnitKind::Pixel, u"px"},      {WebUnitKind::Point, u"pt"},
    {WebUnitKind::Pica, u"pc"},       {WebUnitKind::Inch, u"in"},
    {WebUnitKind::Millimeter, u"mm"}, {WebUnitKind::Centimeter, u"cm"},
    {WebUnitKind::Percentage, u"%"},  {WebUnitKind::Em, u"em"},
    {WebUnitKind::Ex, u"ex"},
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace

// The negated test also rejects NaN, for which both comparisons are false. The range is checked
// before pixels are truncated, so 32767.5 throws, while 12.9 pixels becomes 12 and -1.5 becomes
// -1.
WebUnit::WebUnit(double value, WebUnitKind kind) {
  if (!(value >= -32768 && value <= 32767)) throw ArgumentException(u"value");
  type_ = kind;
  value_ = kind == WebUnitKind::Pixel ? std::trunc(value) : value;
}

// Empty text gives an empty unit, but text of blanks alone has no digits and throws. For "12.5 PT"
// the scan stops after 4 characters, the trimmed rest "pt" selects points, and the value is 12.5.
WebUnit WebUnit::Parse(std::u16string_view text, WebUnitKind default_kind) {
  if (text.empty()) return WebUnit();
  std::u16string lower = Lower(Trim(text));
  size_t end = 0;
  while (end < lower.size() && ((lower[end] >= u'0' && lower[end] <= u'9') || lower[end] == u'-' ||
                                lower[end] == u'.' || lower[end] == u','))
    ++end;
  if (end == 0) throw ParserError(u"UnitParseNoDigits");
  WebUnitKind kind = default_kind;
  std::u16string_view rest = Trim(std::u16string_view(lower).substr(end));
  if (!rest.empty()) {
    bool found = false;
    for (const Suffix& s : kSuffixes) {
      if (s.text == rest) {
        kind = s.kind;
        found = true;
      }
    }
    if (!found) throw ArgumentException(u"value");
  }
  std::string number;
  for (size_t i = 0; i < end; ++i) number.push_back(static_cast<char>(lower[i]));
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // The scan above lets through commas and misplaced signs or dots. Demanding that the whole
  // number was consumed rejects them: "1,5px" stops after the 1 and throws.
  if (result.ec != std::errc() || result.ptr != number.data() + number.size())
    throw ParserError(u"UnitParseNumericPart");
  return WebUnit(value, kind);
}

std::u16string WebUnit::ToString() const {
  if (IsEmpty()) return {};
  std::u16string text =
      type_ == WebUnitKind::Pixel ? FormatCssNumber(std::trunc(value_)) : FormatCssNumber(value_);
  for (const Suffix& s : kSuffixes)
    if (s.kind == type_) text += s.text;
  return text;
}

// AsUnit without a length gets 10 points, so that the value is not an AsUnit size with an empty
// unit.
WebFontUnit::WebFontUnit(WebFontSize type) : type_(type) {
  if (type == WebFontSize::AsUnit) value_ = WebUnit::Point(10);
}

WebFontUnit::WebFontUnit(WebUnit unit) {
  // An empty length leaves the type NotSet, so the result equals a default font size and IsEmpty
  // holds.
  if (unit.IsEmpty()) return;
  type_ = WebFontSize::AsUnit;
  value_ = unit;
}

namespace {

struct Keyword {
  WebFontSize size;
  std::u16string_view text;
  std::u16string_view other;
};

constexpr Keyword kKeywords[] = {
    {WebFontSize::Smaller, u"smaller", u""},
    {WebFontSize::Larger, u"larger", u""},
    {WebFontSize::XXSmall, u"xx-small", u"xxsmall"},
    {WebFontSize::XSmall, u"x-small", u"xsmall"},
    {WebFontSize::Small, u"small", u""},
    {WebFontSize::Medium, u"medium", u""},
    {WebFontSize::Large, u"large", u""},
    {WebFontSize::XLarge, u"x-large", u"xlarge"},
    {WebFontSize::XXLarge, u"xx-large", u"xxlarge"},
};

}  // namespace

// Keywords are tried first, regardless of ASCII case and with or without the hyphen: "XXSmall" and
// "xx-small" give the same size. A bare "12" ends up as 12 points.
WebFontUnit WebFontUnit::Parse(std::u16string_view text) {
  if (text.empty()) return WebFontUnit();
  std::u16string lower = Lower(text);
  for (const Keyword& k : kKeywords)
    if (lower == k.text || (!k.other.empty() && lower == k.other)) return WebFontUnit(k.size);
  return WebFontUnit(WebUnit::Parse(text, WebUnitKind::Point));
}

std::u16string WebFontUnit::ToString() const {
  if (type_ == WebFontSize::AsUnit) return value_.ToString();
  for (const Keyword& k : kKeywords)
    if (k.size == type_) return std::u16string(k.text);
  return {};
}

}  // namespace qw::html
