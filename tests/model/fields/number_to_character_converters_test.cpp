/*
 * Checks the text that number converters and general field formatters give for chosen numbers. The
 * single-character converters are reached through TryConvert, which answers nullopt outside a
 * table, while the others are called through Convert, with a culture where the number's own text
 * is spelled out. The last test moves up a level, to the formatters that pick a conversion by
 * keyword. The tests share no state, since each builds its own converters and cultures.
 */
#include "model/fields/number_to_character_converters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "base/culture.h"
#include "base/exception.h"
#include "model/fields/general_field_formatter.h"

namespace qw {
namespace {

// Gives all the converters one plain function signature, so that different types fit in the same
// case table.
template <typename Converter>
std::optional<std::u16string> Single(int64_t n) {
  return Converter().TryConvert(n);
}

TEST(NumberToCharacterConverters, SingleCharacterTablesCoverTheirRangeOnly) {
  struct Case {
    const char* name;
    std::function<std::optional<std::u16string>(int64_t)> convert;
    int64_t table_length;
    char16_t first, last;
  };
  const Case cases[] = {
      {"enclosed circle", Single<NumberToEnclosedCircleNumberConverter>, 20, u'\u2460', u'\u2473'},
      {"followed by period", Single<NumberToNumberFollowedByPeriodConverter>, 20, u'\u2488',
       u'\u249B'},
      {"enclosed brackets", Single<NumberToEnclosedBracketsNumberConverter>, 20, u'\u2474',
       u'\u2487'},
      {"ideographs in brackets", Single<NumberToIdeographsEnclosedBracketsConverter>, 10, u'\u3220',
       u'\u3229'},
      {"heavenly stems", Single<NumberToTraditionalIdeographsConverter>, 10, u'\u7532', u'\u7678'},
      {"earthly branches", Single<NumberToZodiacIdeographsConverter>, 12, u'\u5B50', u'\u4EA5'},
  };
  // Both ends are tried from inside and outside: with 20 entries, 1 and 20 give the first and last
  // character, 0 and 21 nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.convert(1), std::u16string(1, c.first));
    EXPECT_EQ(c.convert(c.table_length), std::u16string(1, c.last));
    EXPECT_EQ(c.convert(0), std::nullopt);
    EXPECT_EQ(c.convert(c.table_length + 1), std::nullopt);
  }
}

TEST(NumberToCharacterConverters, SexagenaryPairsRepeatEverySixty) {
  const NumberToTraditionalZodiacIdeographsConverter converter;
  EXPECT_EQ(converter.Convert(1), u"\u7532\u5B50");
  // Both cycles advance together: for 11 the stem is (11 - 1) % 10 = 0, the first again, while the
  // branch is (11 - 1) % 12 = 10, the eleventh.
  EXPECT_EQ(converter.Convert(11), u"\u7532\u620D");
  EXPECT_EQ(converter.Convert(60), u"\u7678\u4EA5");
  EXPECT_EQ(converter.Convert(61), converter.Convert(1));
}

TEST(NumberToCharacterConverters, MultipleCharactersConvertEachCharacterOrRaise) {
  const std::shared_ptr<const Culture> us = Culture::Create("en-US");
  const std::shared_ptr<const Culture> cs = Culture::Create("cs-CZ");
  EXPECT_EQ(NumberToDoubleByteNumberConverter().Convert(12.5, *us), u"\uFF11\uFF12\uFF0E\uFF15");
  // The number is spelled first, here as -1E+20, then each character is widened, so the sign, the
  // E and the plus need wide forms too.
  EXPECT_EQ(NumberToDoubleByteNumberConverter().Convert(-1e20, *us),
            u"\uFF0D\uFF11\uFF25\uFF0B\uFF12\uFF10");
  EXPECT_EQ(NumberToDoubleByteNumberConverter().Convert(0.5, *cs), u"\uFF10\uFF0C\uFF15");
  EXPECT_EQ(NumberToDigitalIdeographsConverter().Convert(2024, *us), u"\u4E8C\u3007\u4E8C\u56DB");
  try {
    // Without the failure below, a conversion that throws nothing would pass unnoticed.
    NumberToDigitalIdeographsConverter().Convert(-3, *us);
    ADD_FAILURE() << "a sign has no ideograph";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"'-' is not a valid value for 'digit'");
  }
}

TEST(NumberToCharacterConverters, EnglishDollarTextJoinsWordsAndCents) {
  EXPECT_EQ(NumberToEnglishDollarTextConverter::GetConjunction(), u"and");
  EXPECT_EQ(NumberToEnglishDollarTextConverter::CreateWordConverter()->ConvertNumber(7), u"Seven");
  EXPECT_EQ(NumberToEnglishDollarTextConverter().Convert(7), u"Seven and 00/100");
  // Cents of 5 come out as one digit, although no cents at all are written as 00.
  EXPECT_EQ(NumberToEnglishDollarTextConverter().Convert(123.05),
            u"One hundred twenty-three and 5/100");
}

TEST(GeneralFormatterBase, KeywordTablesFindTheirOwnKeywordsOnly) {
  const std::shared_ptr<const Culture> culture = Culture::Create("en-US");
  const GeneralNumberFormatter number(culture);
  const GeneralStringFormatter text(culture);
  const GeneralDocumentModelStringFormatter story(culture);
  EXPECT_TRUE(number.ContainsKeyword(u"Roman"));
  EXPECT_FALSE(number.ContainsKeyword(u"caps"));
  EXPECT_TRUE(text.ContainsKeyword(u"CAPS"));
  EXPECT_TRUE(story.ContainsKeyword(u"FirstCap"));
  // Lookup ignores case, but the keyword's spelling still decides the case of the numeral.
  EXPECT_EQ(number.Format(1994.0, u"Roman"), u"MCMXCIV");
  EXPECT_EQ(number.Format(1994.0, u"roman"), u"mcmxciv");
  EXPECT_EQ(text.Format(std::u16string_view(u"hELLO wORLD"), u"caps"), u"Hello World");
  // A keyword the table lacks gives nothing; deciding that it is an error is the caller's.
  EXPECT_EQ(number.Format(1.0, u"caps"), u"");
  EXPECT_EQ(GeneralNumberFormatter::CreateNumberFormatKeywordTable().Find(u"ROMAN") != nullptr,
            true);
  FormatKeywordTable table;
  // The null value is accepted; it is the repeated key that throws.
  table.Add(u"x", nullptr);
  EXPECT_THROW(table.Add(u"x", nullptr), Exception);
}

}  // namespace
}  // namespace qw
