#include "model/fields/number_to_character_converters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/culture.h"
#include "base/exception.h"
#include "model/fields/general_field_formatter.h"
#include "outside_tool.h"

namespace qw {
namespace {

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.convert(1), std::u16string(1, c.first));
    EXPECT_EQ(c.convert(c.table_length), std::u16string(1, c.last));
    EXPECT_EQ(c.convert(0), std::nullopt);
    EXPECT_EQ(c.convert(c.table_length + 1), std::nullopt);
  }
}

// Python's Unicode database finds each character by its name ("CIRCLED NUMBER TWENTY"), an oracle
// independent of the tables' code points.
TEST(NumberToCharacterConverters, TablesHoldTheCharactersUnicodeNamesForThem) {
  const std::optional<std::string> output = testing_support::RunTool(
      std::string(testing_support::kPython) + " -c '" +
      "import unicodedata as u\n"
      "w = \"ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE THIRTEEN FOURTEEN "
      "FIFTEEN SIXTEEN SEVENTEEN EIGHTEEN NINETEEN TWENTY\".split()\n"
      "def line(names): print(\" \".join(\"%x\" % ord(u.lookup(n)) for n in names))\n"
      "kind = lambda n: \"DIGIT\" if n < 10 else \"NUMBER\"\n"
      "line(\"CIRCLED %s %s\" % (kind(n), w[n - 1]) for n in range(1, 21))\n"
      "line(\"%s %s FULL STOP\" % (kind(n), w[n - 1]) for n in range(1, 21))\n"
      "line(\"PARENTHESIZED %s %s\" % (kind(n), w[n - 1]) for n in range(1, 21))\n"
      "line(\"PARENTHESIZED IDEOGRAPH %s\" % w[n - 1] for n in range(1, 11))\n"
      "line([\"FULLWIDTH DIGIT ZERO\"] + [\"FULLWIDTH DIGIT \" + x for x in w[:9]] + "
      "[\"FULLWIDTH HYPHEN-MINUS\", \"FULLWIDTH FULL STOP\", \"FULLWIDTH PLUS SIGN\", "
      "\"FULLWIDTH LATIN CAPITAL LETTER E\"])\n"
      "line([\"IDEOGRAPHIC NUMBER ZERO\"])'");
  if (!output) GTEST_SKIP() << "python3 is not installed";
  const auto hex = [](std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "%s%x", out.empty() ? "" : " ", unsigned{c});
      out += buffer;
    }
    return out;
  };
  const auto table = [&](auto converter, int64_t length) {
    std::u16string text;
    for (int64_t n = 1; n <= length; ++n) text += converter.TryConvert(n).value_or(u"?");
    return hex(text);
  };
  const std::shared_ptr<const Culture> us = Culture::Create("en-US");
  const std::vector<std::string> expected = testing_support::Lines(*output);
  ASSERT_EQ(expected.size(), 6u);
  EXPECT_EQ(table(NumberToEnclosedCircleNumberConverter(), 20), expected[0]);
  EXPECT_EQ(table(NumberToNumberFollowedByPeriodConverter(), 20), expected[1]);
  EXPECT_EQ(table(NumberToEnclosedBracketsNumberConverter(), 20), expected[2]);
  EXPECT_EQ(table(NumberToIdeographsEnclosedBracketsConverter(), 10), expected[3]);
  // Every character the double-byte form knows: the digits, then "-", ".", "+" and "E".
  const NumberToDoubleByteNumberConverter double_byte;
  const std::u16string half = double_byte.Convert(-0.5, *us);      // "-0.5"
  const std::u16string exponent = double_byte.Convert(1e20, *us);  // "1E+20"
  EXPECT_EQ(
      hex(double_byte.Convert(0, *us) + double_byte.Convert(123456789, *us) + half.substr(0, 1) +
          half.substr(2, 1) + exponent.substr(2, 1) + exponent.substr(1, 1)),
      expected[4]);
  EXPECT_EQ(hex(NumberToDigitalIdeographsConverter().Convert(0, *us)), expected[5]);
}

TEST(NumberToCharacterConverters, SexagenaryPairsRepeatEverySixty) {
  const NumberToTraditionalZodiacIdeographsConverter converter;
  EXPECT_EQ(converter.Convert(1), u"\u7532\u5B50");
  EXPECT_EQ(converter.Convert(11), u"\u7532\u620D");
  EXPECT_EQ(converter.Convert(60), u"\u7678\u4EA5");
  EXPECT_EQ(converter.Convert(61), converter.Convert(1));
}

TEST(NumberToCharacterConverters, MultipleCharactersConvertEachCharacterOrRaise) {
  const std::shared_ptr<const Culture> us = Culture::Create("en-US");
  const std::shared_ptr<const Culture> cs = Culture::Create("cs-CZ");
  EXPECT_EQ(NumberToDoubleByteNumberConverter().Convert(12.5, *us), u"\uFF11\uFF12\uFF0E\uFF15");
  EXPECT_EQ(NumberToDoubleByteNumberConverter().Convert(-1e20, *us),
            u"\uFF0D\uFF11\uFF25\uFF0B\uFF12\uFF10");
  EXPECT_EQ(NumberToDoubleByteNumberConverter().Convert(0.5, *cs), u"\uFF10\uFF0C\uFF15");
  EXPECT_EQ(NumberToDigitalIdeographsConverter().Convert(2024, *us), u"\u4E8C\u3007\u4E8C\u56DB");
  try {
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
  EXPECT_EQ(number.Format(1994.0, u"Roman"), u"MCMXCIV");
  EXPECT_EQ(number.Format(1994.0, u"roman"), u"mcmxciv");
  EXPECT_EQ(text.Format(std::u16string_view(u"hELLO wORLD"), u"caps"), u"Hello World");
  // A keyword the table lacks gives nothing; deciding that it is an error is the caller's.
  EXPECT_EQ(number.Format(1.0, u"caps"), u"");
  EXPECT_EQ(GeneralNumberFormatter::CreateNumberFormatKeywordTable().Find(u"ROMAN") != nullptr,
            true);
  FormatKeywordTable table;
  table.Add(u"x", nullptr);
  EXPECT_THROW(table.Add(u"x", nullptr), Exception);
}

}  // namespace
}  // namespace qw
