/*
 * Writes a field value or its result text in the form a keyword asks for. The number and string
 * tables map keywords to handlers, are built on first use and are shared from then on, while the
 * culture comes from the formatter being called. GeneralFieldFormatter::Format looks in the number
 * table first and the string table second, and raises an error when neither knows the keyword.
 * Number keywords convert the value to a double and, if that fails, calculate the result text
 * instead. Rounding and range checks sit in the handlers, not in their callers.
 */
#include "model/fields/general_field_formatter.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/culture.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/rounding.h"
#include "model/fields/field_formatter.h"
#include "model/fields/mathematical_calculator.h"
#include "model/fields/number_to_character_converters.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/number_formats/english_number_converters.h"
#include "model/number_formats/number_converters.h"

namespace qw {
namespace {

using CulturePtr = std::shared_ptr<const Culture>;
using NumberFunction = std::function<std::u16string(double, const CulturePtr&)>;
using TextFunction = std::function<std::u16string(std::u16string_view, const Culture&)>;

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
  // The range is tested on the rounded value and before the cast, because casting a double that
  // does not fit int32_t is undefined. 2147483647.4 rounds to 2147483647 and passes, 2147483648
  // fails. The negated condition also turns away NaN, for which both comparisons are false.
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

// Rounding comes before the limits are checked. With limits 0 and 780, a value of -0.4 becomes 0
// and passes, while 780.6 becomes 781 and raises the error. Both limits are themselves allowed.
int32_t InRange(double value, int32_t min, int32_t max) {
  const int32_t n = RoundToInteger(value);
  if (n < min || n > max) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  return n;
}

// The handlers of each table take their own kind of value.
FormatKeywordHandler Number(NumberFunction function) {
  // The handler owns the function it was given. std::get throws std::bad_variant_access when the
  // variant holds something other than a double, so these handlers belong only in a table that is
  // called with numbers.
  return [function = std::move(function)](const FormatKeywordValue& value, const CulturePtr& c) {
    return function(std::get<double>(value), c);
  };
}

// The culture is dereferenced on each call, so text keywords need a formatter that was built with
// a non-null culture.
FormatKeywordHandler Text(TextFunction function) {
  return [function = std::move(function)](const FormatKeywordValue& value, const CulturePtr& c) {
    return function(std::get<std::u16string_view>(value), *c);
  };
}

// One character of the converter's table for 1 up to its length, else the decimal digits.
template <typename Converter>
NumberFunction SingleChar() {
  return [](double value, const CulturePtr&) {
    // The sign is tested before rounding: -0.3 raises the error although it would round to 0. Zero
    // passes, and is written as a digit if the converter has no character for it.
    if (value < 0) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
    const int32_t n = RoundToInteger(value);
    return Converter().TryConvert(n).value_or(Decimal(n));
  };
}

std::u16string Zodiac3(double value) {
  // The order of the tests matters. Noise around zero such as -1e-13 is written as 0 before the
  // sign test can refuse it, -0.3 is refused, and 0.4 passes but rounds to 0, which the third test
  // catches. Convert therefore gets 1 or more.
  if (std::fabs(value) < 1e-12) return u"0";
  if (value < 0) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
  const int32_t n = RoundToInteger(value);
  if (n == 0) return u"0";
  return NumberToTraditionalZodiacIdeographsConverter().Convert(n);
}

std::u16string Ideographs(double value, const CulturePtr& culture) {
  return NumberToDigitalIdeographsConverter().Convert(RoundToInteger(value), *culture);
}

std::u16string Hex(double value) {
  // A negative number takes its 32-bit two's complement form, so -1 is written FFFFFFFF. The
  // unsigned type also keeps n % 16 a valid index into the digits.
  auto n = static_cast<uint32_t>(RoundToInteger(value));
  std::u16string text;
  // Digits come out lowest first and go in at the front: 26 gives A, then 1, hence 1A. The body
  // runs at least once, so 0 is written as 0 and not as empty text.
  do {
    text.insert(0, 1, u"0123456789ABCDEF"[n % 16]);
    n /= 16;
  } while (n != 0);
  return text;
}

std::u16string Converted(const OrdinalBasedNumberConverter& converter, int32_t n) {
  return converter.ConvertNumber(n);
}

// A word starts at a letter or digit; the text is lower-cased first.
std::u16string CapitalizesFirstLetterOfEachWord(std::u16string_view text, const Culture& culture) {
  std::u16string result = culture.ToLower(text);
  size_t i = 0;
  // Each round starts at the first unit of a word or, in the first round, perhaps at leading
  // spaces or punctuation. Whatever the unit is, one of the two inner loops moves past it, so the
  // loop ends. An apostrophe separates words: "o'neil" becomes "O'Neil". "1st" stays as it is,
  // since its word begins with the digit.
  while (i < result.size()) {
    result[i] = static_cast<char16_t>(u_toupper(result[i]));
    while (i < result.size() && u_isalnum(result[i])) ++i;
    while (i < result.size() && !u_isalnum(result[i])) ++i;
  }
  return result;
}

}  // namespace

void FormatKeywordTable::Add(std::u16string keyword, FormatKeywordHandler handler) {
  // emplace keeps the existing handler and reports false when the keyword is already there.
  // Because the tables are filled on first use, a duplicate shows up at the first lookup.
  if (!handlers_.emplace(std::move(keyword), std::move(handler)).second) ThrowInternalException();
}

const FormatKeywordHandler* FormatKeywordTable::Find(std::u16string_view keyword) const {
  // The returned pointer leads into the map. It stays valid while the table lives, since adding
  // further keywords does not move existing entries.
  const auto it = handlers_.find(std::u16string(keyword));
  return it == handlers_.end() ? nullptr : &it->second;
}

const FormatKeywordHandler* GeneralFormatterBase::FindHandler(const FormatKeywordTable& table,
                                                              std::u16string_view keyword) {
  // Only the first letter decides: "Roman" is looked up as "ROMAN" and gives capital numerals,
  // "rOMAN" gives small ones. "Arabic" has no entry as "ARABIC" and is found by the second lookup
  // as "arabic". The empty test keeps keyword[0] from reading past an empty view.
  const bool upper = !keyword.empty() && u_isupper(keyword[0]);
  if (const FormatKeywordHandler* handler = table.Find(AsciiCase(keyword, upper))) return handler;
  return table.Find(AsciiCase(keyword, false));
}

std::u16string GeneralFormatterBase::Format(const FormatKeywordValue& value,
                                            std::u16string_view keyword) const {
  // The empty text for an unknown keyword looks the same as a real empty result, so callers that
  // need to know ask ContainsKeyword first.
  const FormatKeywordHandler* handler = FindHandler(GetKeywordTable(), keyword);
  return handler ? (*handler)(value, culture_) : std::u16string();
}

bool GeneralFormatterBase::ContainsKeyword(std::u16string_view keyword) const {
  return FindHandler(GetKeywordTable(), keyword) != nullptr;
}

const FormatKeywordTable& GeneralNumberFormatter::Table() {
  // A local static is initialized once even if several threads arrive together, and the table is
  // const from then on. If building it throws, the next call tries again.
  static const FormatKeywordTable kTable = CreateNumberFormatKeywordTable();
  return kTable;
}

// Keys must be wholly lower case or wholly upper case, because FindHandler looks for no other
// spelling. An upper-case key is needed only where capitals change the outcome, as with ALPHABETIC
// and ROMAN; the other keywords have one entry that serves both spellings.
FormatKeywordTable GeneralNumberFormatter::CreateNumberFormatKeywordTable() {
  FormatKeywordTable table;
  table.Add(u"ALPHABETIC", Number([](double v, const CulturePtr&) {
              return Converted(*OrdinalBasedNumberConverter::GetUpperLatinLetterNumberConverter(),
                               InRange(v, 0, 780));
            }));
  table.Add(u"alphabetic", Number([](double v, const CulturePtr&) {
              return Converted(*OrdinalBasedNumberConverter::GetLowerLatinLetterNumberConverter(),
                               InRange(v, 0, 780));
            }));
  table.Add(u"arabic",
            Number([](double v, const CulturePtr&) { return Decimal(RoundToInteger(v)); }));
  table.Add(u"arabicdash", Number([](double v, const CulturePtr&) {
              return qw::Format(u"- %s -", Decimal(RoundToInteger(v)));
            }));
  table.Add(u"cardtext", Number([](double v, const CulturePtr& c) {
              return c->ToLower(
                  Converted(DescriptiveCardinalEnglishNumberConverter(), InRange(v, 0, 999999)));
            }));
  table.Add(u"circlenum", Number(SingleChar<NumberToEnclosedCircleNumberConverter>()));
  table.Add(u"dbchar", Number([](double v, const CulturePtr& c) {
              return NumberToDoubleByteNumberConverter().Convert(v, *c);
            }));
  table.Add(u"dbnum1", Number(Ideographs));
  table.Add(u"kanjinum1", Number(Ideographs));
  table.Add(u"dollartext", Number([](double v, const CulturePtr& c) {
              // The range is tested on the unrounded amount because Convert is given the fraction
              // too: 999999.99 passes and 1000000 does not. NaN is refused as well.
              if (!(v >= 0 && v < 1000000)) FieldFormatter::ThrowIncorrectNumericFieldFormatError();
              return c->ToLower(NumberToEnglishDollarTextConverter().Convert(v));
            }));
  table.Add(u"gb1", Number(SingleChar<NumberToNumberFollowedByPeriodConverter>()));
  table.Add(u"gb2", Number(SingleChar<NumberToEnclosedBracketsNumberConverter>()));
  table.Add(u"gb3", Number([](double v, const CulturePtr& c) {
              // Numbers above 10 are written in plain digits, so 12 gives "12", while 10.4 rounds
              // to 10 and goes to the circle converter. A negative value or NaN skips this line
              // and gets its error from SingleChar.
              if (v >= 0 && RoundToInteger(v) > 10) return Decimal(RoundToInteger(v));
              return SingleChar<NumberToEnclosedCircleNumberConverter>()(v, c);
            }));
  table.Add(u"gb4", Number(SingleChar<NumberToIdeographsEnclosedBracketsConverter>()));
  table.Add(u"hex", Number([](double v, const CulturePtr&) { return Hex(v); }));
  table.Add(u"ordinal", Number([](double v, const CulturePtr&) {
              return Converted(OrdinalEnglishNumberConverter(), RoundToInteger(v));
            }));
  table.Add(u"ordtext", Number([](double v, const CulturePtr& c) {
              return c->ToLower(
                  Converted(DescriptiveOrdinalEnglishNumberConverter(), InRange(v, 0, 999999)));
            }));
  table.Add(u"ROMAN", Number([](double v, const CulturePtr&) {
              return Converted(*OrdinalBasedNumberConverter::GetUpperRomanNumberConverterClassic(),
                               RoundToInteger(v));
            }));
  table.Add(u"roman", Number([](double v, const CulturePtr&) {
              return Converted(*OrdinalBasedNumberConverter::GetLowerRomanNumberConverterClassic(),
                               RoundToInteger(v));
            }));
  // The value goes on unrounded, so 2.5 does not turn into 2 as it does for arabic.
  table.Add(u"sbchar", Number([](double v, const CulturePtr& c) {
              return NumericFieldFormatter(c).Format(v, u"0.##############", true);
            }));
  table.Add(u"zodiac1", Number(SingleChar<NumberToTraditionalIdeographsConverter>()));
  table.Add(u"zodiac2", Number(SingleChar<NumberToZodiacIdeographsConverter>()));
  table.Add(u"zodiac3", Number([](double v, const CulturePtr&) { return Zodiac3(v); }));
  return table;
}

const FormatKeywordTable& GeneralStringFormatter::Table() {
  static const FormatKeywordTable kTable = CreateStringFormatKeywordsTable();
  return kTable;
}

FormatKeywordTable GeneralStringFormatter::CreateStringFormatKeywordsTable() {
  FormatKeywordTable table;
  table.Add(u"caps", Text(CapitalizesFirstLetterOfEachWord));
  // Only the first unit changes and the rest keeps its case: "hELLO" becomes "HELLO", where caps
  // would give "Hello".
  table.Add(u"firstcap", Text([](std::u16string_view t, const Culture&) {
              std::u16string result(t);
              if (!result.empty()) result[0] = static_cast<char16_t>(u_toupper(result[0]));
              return result;
            }));
  table.Add(u"lower", Text([](std::u16string_view t, const Culture& c) { return c.ToLower(t); }));
  table.Add(u"upper", Text([](std::u16string_view t, const Culture& c) { return c.ToUpper(t); }));
  return table;
}

// The culture must not be null, because FormatNumber dereferences it.
GeneralFieldFormatter::GeneralFieldFormatter(std::shared_ptr<const Culture> culture)
    : culture_(std::move(culture)) {}

bool GeneralFieldFormatter::IsStringKeyword(std::u16string_view keyword) {
  return GeneralFormatterBase::FindHandler(GeneralStringFormatter::Table(), keyword) != nullptr;
}

bool GeneralFieldFormatter::IsGeneralDocumentModelStringFormatter(std::u16string_view keyword) {
  return GeneralFormatterBase::FindHandler(GeneralDocumentModelStringFormatter::Table(), keyword) !=
         nullptr;
}

GeneralFieldFormatter::KeywordFormatters GeneralFieldFormatter::CreateFormatters() const {
  // Each formatter holds just a shared pointer to the culture, so making them anew for a call does
  // not rebuild the tables.
  return {GeneralNumberFormatter(culture_), GeneralStringFormatter(culture_),
          GeneralDocumentModelStringFormatter(culture_)};
}

std::u16string GeneralFieldFormatter::Format(const Value& value,
                                             std::u16string_view formatted_value,
                                             std::u16string_view keyword) const {
  return FormatValue(CreateFormatters(), value, formatted_value, keyword);
}

std::u16string GeneralFieldFormatter::FormatValue(const KeywordFormatters& formatters,
                                                  const Value& value,
                                                  std::u16string_view formatted_value,
                                                  std::u16string_view keyword) const {
  // A keyword present in both tables would count as a number keyword. The document model formatter
  // takes no part here; FormatPieceTable uses it.
  if (formatters.number.ContainsKeyword(keyword))
    return FormatNumber(formatters.number, value, formatted_value, keyword);
  if (formatters.string.ContainsKeyword(keyword))
    return FormatText(formatters.string, formatted_value, keyword);
  FieldFormatter::ThrowUnknownSwitchArgumentError();
}

std::u16string GeneralFieldFormatter::FormatNumber(const GeneralNumberFormatter& formatter,
                                                   const Value& value,
                                                   std::u16string_view formatted_value,
                                                   std::u16string_view keyword) const {
  try {
    // An Exception from the conversion or from the handler is swallowed, so a number that the
    // keyword refuses also goes on to the text below.
    return formatter.Format(ValueToDouble(value, *culture_), keyword);
  } catch (const Exception&) {
  }
  const std::optional<double> calculated = TryCalculate(formatted_value);
  if (!calculated) return std::u16string(formatted_value);
  // This call stands outside the try, so the error for a calculated number that the keyword cannot
  // write reaches the caller.
  return formatter.Format(*calculated, keyword);
}

std::optional<double> GeneralFieldFormatter::TryCalculate(std::u16string_view text) const {
  if (text.empty()) return std::nullopt;
  try {
    return MathematicalCalculator().Calculate(text, culture_);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

std::u16string GeneralFieldFormatter::FormatText(const GeneralStringFormatter& formatter,
                                                 std::u16string_view formatted_value,
                                                 std::u16string_view keyword) const {
  if (formatted_value.empty()) return {};
  return formatter.Format(formatted_value, keyword);
}

void GeneralFieldFormatter::FormatPieceTable(SimplePieceTable& piece_table,
                                             std::u16string_view keyword) const {
  const KeywordFormatters formatters = CreateFormatters();
  // The handler changes the story through the pointer, and the text it returns is dropped.
  if (formatters.document_model_string.ContainsKeyword(keyword))
    formatters.document_model_string.Format(&piece_table, keyword);
}

}  // namespace qw
