#include "model/fields/general_field_formatter.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/culture.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/rounding.h"
#include "model/fields/field_formatter.h"
#include "model/fields/mathematical_calculator.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/formatting/number_converters.h"

namespace qw {
namespace {

using CulturePtr = std::shared_ptr<const Culture>;
using NumberHandler = std::function<std::u16string(double, const CulturePtr&)>;
using StringHandler = std::function<std::u16string(std::u16string_view, const Culture&)>;

std::u16string AsciiCase(std::u16string_view text, bool upper) {
  std::u16string result(text);
  for (char16_t& c : result) {
    if (upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (!upper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return result;
}

// The value rounded half to even; the keywords that write whole numbers work in 32 bits.
int32_t RoundToInteger(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX))
    FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  return static_cast<int32_t>(RoundHalfEven(value));
}

std::u16string Decimal(int64_t n) {
  std::u16string text;
  for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

int32_t InRange(double value, int32_t min, int32_t max) {
  const int32_t n = RoundToInteger(value);
  if (n < min || n > max) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  return n;
}

std::u16string Range(char16_t first, int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(first + i));
  return text;
}

constexpr std::u16string_view kHeavenlyStems =
    u"\u7532\u4E59\u4E19\u4E01\u620A\u5DF1\u5E9A\u8F9B\u58EC\u7678";
constexpr std::u16string_view kEarthlyBranches =
    u"\u5B50\u4E11\u5BC5\u536F\u8FB0\u5DF3\u5348\u672A\u7533\u9149\u620D\u4EA5";
constexpr std::u16string_view kIdeographDigits =
    u"\u3007\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D";

// One character of a table for 1 up to its length, else the decimal digits.
NumberHandler SingleChar(std::u16string table) {
  return [table = std::move(table)](double value, const CulturePtr&) {
    if (value < 0) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
    const int32_t n = RoundToInteger(value);
    return NumberToSingleCharConverter(table).TryConvert(n).value_or(Decimal(n));
  };
}

std::u16string Zodiac3(double value) {
  if (std::fabs(value) < 1e-12) return u"0";
  if (value < 0) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  const int32_t n = RoundToInteger(value);
  if (n == 0) return u"0";
  const auto stem = static_cast<size_t>((n - 1) % 10);
  const auto branch = static_cast<size_t>((n - 1) % 12);
  return {kHeavenlyStems[stem], kEarthlyBranches[branch]};
}

std::u16string DoubleByte(double value, const CulturePtr& culture) {
  std::u16string text = NumericFieldFormatter(culture).FormatByDefault(value);
  for (char16_t& c : text) {
    if (c == u'e') c = u'E';
    if (c + 0xFEE0 >= 0x10000) ThrowArgumentException(u"numeric character", std::u16string(1, c));
    c = static_cast<char16_t>(c + 0xFEE0);
  }
  return text;
}

std::u16string Ideographs(double value) {
  std::u16string text = Decimal(RoundToInteger(value));
  for (char16_t& c : text) {
    if (c < u'0' || c > u'9') ThrowArgumentException(u"digit", std::u16string(1, c));
    c = kIdeographDigits[static_cast<size_t>(c - u'0')];
  }
  return text;
}

std::u16string Hex(double value) {
  auto n = static_cast<uint32_t>(RoundToInteger(value));
  std::u16string text;
  do {
    text.insert(0, 1, u"0123456789ABCDEF"[n % 16]);
    n /= 16;
  } while (n != 0);
  return text;
}

std::u16string Converted(const OrdinalBasedNumberConverter& converter, int32_t n) {
  return converter.ConvertNumber(n);
}

const std::unordered_map<std::u16string, NumberHandler>& NumberKeywordTable() {
  static const std::unordered_map<std::u16string, NumberHandler> kTable{
      {u"ALPHABETIC",
       [](double v, const CulturePtr&) {
         return Converted(*OrdinalBasedNumberConverter::GetUpperLatinLetterNumberConverter(),
                          InRange(v, 0, 780));
       }},
      {u"alphabetic",
       [](double v, const CulturePtr&) {
         return Converted(*OrdinalBasedNumberConverter::GetLowerLatinLetterNumberConverter(),
                          InRange(v, 0, 780));
       }},
      {u"arabic", [](double v, const CulturePtr&) { return Decimal(RoundToInteger(v)); }},
      {u"arabicdash",
       [](double v, const CulturePtr&) { return Format(u"- %s -", Decimal(RoundToInteger(v))); }},
      {u"cardtext",
       [](double v, const CulturePtr& c) {
         return c->ToLower(
             Converted(DescriptiveEnglishNumberConverter(false), InRange(v, 0, 999999)));
       }},
      {u"circlenum", SingleChar(Range(u'\u2460', 20))},
      {u"dbchar", DoubleByte},
      {u"dbnum1", [](double v, const CulturePtr&) { return Ideographs(v); }},
      {u"kanjinum1", [](double v, const CulturePtr&) { return Ideographs(v); }},
      {u"dollartext",
       [](double v, const CulturePtr& c) {
         if (!(v >= 0 && v < 1000000)) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
         return c->ToLower(NumberToDollarTextConverter().Convert(v));
       }},
      {u"gb1", SingleChar(Range(u'\u2488', 20))},
      {u"gb2", SingleChar(Range(u'\u2474', 20))},
      {u"gb3",
       [](double v, const CulturePtr& c) {
         if (v >= 0 && RoundToInteger(v) > 10) return Decimal(RoundToInteger(v));
         return SingleChar(Range(u'\u2460', 20))(v, c);
       }},
      {u"gb4", SingleChar(Range(u'\u3220', 10))},
      {u"hex", [](double v, const CulturePtr&) { return Hex(v); }},
      {u"ordinal",
       [](double v, const CulturePtr&) {
         return Converted(OrdinalEnglishNumberConverter(), RoundToInteger(v));
       }},
      {u"ordtext",
       [](double v, const CulturePtr& c) {
         return c->ToLower(
             Converted(DescriptiveEnglishNumberConverter(true), InRange(v, 0, 999999)));
       }},
      {u"ROMAN",
       [](double v, const CulturePtr&) {
         return Converted(*OrdinalBasedNumberConverter::GetUpperRomanNumberConverterClassic(),
                          RoundToInteger(v));
       }},
      {u"roman",
       [](double v, const CulturePtr&) {
         return Converted(*OrdinalBasedNumberConverter::GetLowerRomanNumberConverterClassic(),
                          RoundToInteger(v));
       }},
      {u"sbchar",
       [](double v, const CulturePtr& c) {
         return NumericFieldFormatter(c).Format(v, u"0.##############", true);
       }},
      {u"zodiac1", SingleChar(std::u16string(kHeavenlyStems))},
      {u"zodiac2", SingleChar(std::u16string(kEarthlyBranches))},
      {u"zodiac3", [](double v, const CulturePtr&) { return Zodiac3(v); }},
  };
  return kTable;
}

// A word starts at a letter or digit; the text is lower-cased first.
std::u16string CapitalizesFirstLetterOfEachWord(std::u16string_view text, const Culture& culture) {
  std::u16string result = culture.ToLower(text);
  size_t i = 0;
  while (i < result.size()) {
    result[i] = static_cast<char16_t>(u_toupper(result[i]));
    while (i < result.size() && u_isalnum(result[i])) ++i;
    while (i < result.size() && !u_isalnum(result[i])) ++i;
  }
  return result;
}

const std::unordered_map<std::u16string, StringHandler>& StringKeywordTable() {
  static const std::unordered_map<std::u16string, StringHandler> kTable{
      {u"caps", CapitalizesFirstLetterOfEachWord},
      {u"firstcap",
       [](std::u16string_view t, const Culture&) {
         std::u16string result(t);
         if (!result.empty()) result[0] = static_cast<char16_t>(u_toupper(result[0]));
         return result;
       }},
      {u"lower", [](std::u16string_view t, const Culture& c) { return c.ToLower(t); }},
      {u"upper", [](std::u16string_view t, const Culture& c) { return c.ToUpper(t); }},
  };
  return kTable;
}

// The keyword as the tables hold it: upper-cased when it starts with a capital, else lower-cased;
// then the lower-cased form.
template <typename Table>
const typename Table::mapped_type* Find(const Table& table, std::u16string_view keyword) {
  const bool upper = !keyword.empty() && u_isupper(keyword[0]);
  if (auto it = table.find(AsciiCase(keyword, upper)); it != table.end()) return &it->second;
  if (auto it = table.find(AsciiCase(keyword, false)); it != table.end()) return &it->second;
  return nullptr;
}

}  // namespace

GeneralFieldFormatter::GeneralFieldFormatter(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

bool GeneralFieldFormatter::IsNumberKeyword(std::u16string_view keyword) {
  return Find(NumberKeywordTable(), keyword) != nullptr;
}

bool GeneralFieldFormatter::IsStringKeyword(std::u16string_view keyword) {
  return Find(StringKeywordTable(), keyword) != nullptr;
}

std::u16string GeneralFieldFormatter::Format(const Value& value,
                                             std::u16string_view formatted_value,
                                             std::u16string_view keyword) const {
  if (IsNumberKeyword(keyword)) return FormatNumber(value, formatted_value, keyword);
  if (IsStringKeyword(keyword)) return FormatText(formatted_value, keyword);
  FieldFormatter::ThrowUnknownSwitchArgumentError();
}

std::u16string GeneralFieldFormatter::FormatNumber(const Value& value,
                                                   std::u16string_view formatted_value,
                                                   std::u16string_view keyword) const {
  const NumberHandler& handler = *Find(NumberKeywordTable(), keyword);
  try {
    return handler(ValueToDouble(value, *culture_), culture_);
  } catch (const Exception&) {
  }
  const std::optional<double> calculated = TryCalculate(formatted_value);
  if (!calculated) return std::u16string(formatted_value);
  return handler(*calculated, culture_);
}

std::optional<double> GeneralFieldFormatter::TryCalculate(std::u16string_view text) const {
  if (text.empty()) return std::nullopt;
  try {
    return MathematicalCalculator().Calculate(text, culture_);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

std::u16string GeneralFieldFormatter::FormatText(std::u16string_view formatted_value,
                                                 std::u16string_view keyword) const {
  if (formatted_value.empty()) return {};
  return (*Find(StringKeywordTable(), keyword))(formatted_value, *culture_);
}

}  // namespace qw
