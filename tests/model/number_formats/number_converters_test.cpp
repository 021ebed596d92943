/*
 * Checks how integers and dollar amounts become text: list and page number formats, English words,
 * ordinal suffixes and single characters. Mostly each test walks a table of inputs and expected
 * strings, so a new case is usually one more row. The first three tests go through the factory,
 * which picks a converter from a format and an optional language, and they also check which format
 * the converter reports. The later tests construct the English, dollar and single-character
 * converters directly, and one looks beneath the finished text at the list of typed digit infos
 * built for a number.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "model/number_formats/english_number_converters.h"
#include "model/number_formats/number_converters.h"

namespace qw {
namespace {

TEST(NumberConverters, ListFormatsTable) {
  using F = NumberingFormat;
  const struct {
    // Letter formats repeat one letter instead of counting in base 26: 28 gives (28 - 1) % 26 = 1,
    // the letter B, written 27 / 26 + 1 = 2 times. By the same sum 781 would need 31 copies, and
    // empty text is expected. The Russian rows wrap after 29 letters, so 29 is the last single
    // letter and 30 starts the doubled ones.
    F format;
    int64_t value;
    std::u16string text;
  } cases[] = {
      {F::UpperRoman, 1994, u"MCMXCIV"},
      {F::UpperRoman, 4, u"IV"},
      {F::UpperRoman, 3999, u"MMMCMXCIX"},
      {F::UpperRoman, 4000, u"MMMM"},
      {F::LowerRoman, 14, u"xiv"},
      {F::UpperRoman, 0, u""},
      {F::UpperRoman, INT64_MAX, u""},  // bounded: never billions of M
      {F::UpperLetter, 1, u"A"},
      {F::UpperLetter, 27, u"AA"},
      {F::UpperLetter, 28, u"BB"},
      {F::UpperLetter, 53, u"AAA"},
      {F::LowerLetter, 781, u""},
      {F::LowerLetter, 0, u""},
      {F::RussianUpper, 30, u"АА"},
      {F::RussianLower, 29, u"я"},
      {F::DecimalZero, 7, u"07"},
      {F::DecimalZero, 10, u"10"},
      {F::Decimal, -12, u"-12"},
      {F::DecimalEnclosedParentheses, 3, u"(3)"},
      {F::NumberInDash, 5, u"- 5 -"},
      {F::Bullet, 42, u"\u2022"},
      {F::Hebrew1, 9, u"9"},
      {F::OrdinalText, 2, u"2"},
  };
  for (const auto& c : cases) {
    auto converter = OrdinalBasedNumberConverter::CreateConverter(c.format);
    // The message prints the format as its integer value, which together with the number
    // identifies the failing row.
    EXPECT_EQ(converter->ConvertNumber(c.value), c.text)
        << static_cast<int>(c.format) << " " << c.value;
  }
  // The text "9" alone would not show which format the fallback reports; it has to name Decimal,
  // not the format that was asked for.
  EXPECT_EQ(OrdinalBasedNumberConverter::CreateConverter(F::Hebrew1)->NumberingFormat(),
            F::Decimal);
  // The size is pinned, so adding or dropping a supported format fails here until the count is
  // changed too.
  EXPECT_EQ(OrdinalBasedNumberConverter::GetSupportNumberingFormat().size(), 14u);
}

// Every format with a converter of its own names itself; the rest, the word formats included,
// fall back to decimal.
TEST(NumberConverters, EachConverterReportsItsFormat) {
  using F = NumberingFormat;
  for (const F format : {F::Bullet, F::DecimalEnclosedParentheses, F::DecimalZero, F::LowerLetter,
                         F::UpperLetter, F::LowerRoman, F::UpperRoman, F::NumberInDash,
                         F::RussianLower, F::RussianUpper, F::Decimal})
    EXPECT_EQ(OrdinalBasedNumberConverter::CreateConverter(format)->NumberingFormat(), format)
        << static_cast<int>(format);
  for (const F format : {F::CardinalText, F::Ordinal, F::OrdinalText, F::Chicago})
    EXPECT_EQ(OrdinalBasedNumberConverter::CreateConverter(format)->NumberingFormat(), F::Decimal);
  // 26 and 52 are the ends of the first and second rounds of the alphabet, where an off-by-one
  // would spill into "AA" or "aaa".
  EXPECT_EQ(OrdinalBasedNumberConverter::GetUpperLatinLetterNumberConverter()->ConvertNumber(26),
            u"Z");
  EXPECT_EQ(OrdinalBasedNumberConverter::GetLowerLatinLetterNumberConverter()->ConvertNumber(52),
            u"zz");
  EXPECT_EQ(OrdinalBasedNumberConverter::GetUpperRomanNumberConverterClassic()->ConvertNumber(9),
            u"IX");
  EXPECT_EQ(OrdinalBasedNumberConverter::GetLowerRomanNumberConverterClassic()->ConvertNumber(40),
            u"xl");
}

// The word and suffix formats follow the language: a list or page number in an English document
// reads "2nd" or "Third"; a language without words yet, or none given, stays decimal.
TEST(NumberConverters, WordAndSuffixFormatsFollowTheLanguage) {
  using F = NumberingFormat;
  // In Windows language identifiers the low ten bits hold the primary language: 1033, 2057 and
  // 3081 all leave 9, English, while 1036 leaves 12.
  constexpr int32_t kEnglishUs = 1033;
  constexpr int32_t kEnglishUk = 2057;
  constexpr int32_t kFrench = 1036;
  const struct {
    F format;
    int32_t language_id;
    int64_t value;
    std::u16string text;
    // The format the converter must report: the requested one where the language has words,
    // Decimal where the text falls back to digits.
    F reported;
  } cases[] = {
      {F::Ordinal, kEnglishUs, 2, u"2nd", F::Ordinal},
      {F::Ordinal, kEnglishUk, 11, u"11th", F::Ordinal},
      {F::CardinalText, kEnglishUs, 3, u"Three", F::CardinalText},
      {F::OrdinalText, kEnglishUk, 3, u"Third", F::OrdinalText},
      {F::Ordinal, kFrench, 1, u"1", F::Decimal},
      {F::CardinalText, kFrench, 3, u"3", F::Decimal},
      {F::Ordinal, 0, 1, u"1", F::Decimal},
      {F::Ordinal, 3081, 1, u"1st", F::Ordinal},  // English (Australia)
      {F::Ordinal, 1049, 1, u"1", F::Decimal},    // Russian
  };
  for (const auto& c : cases) {
    auto converter = OrdinalBasedNumberConverter::CreateConverter(c.format, c.language_id);
    EXPECT_EQ(converter->ConvertNumber(c.value), c.text)
        << static_cast<int>(c.format) << " " << c.language_id;
    EXPECT_EQ(converter->NumberingFormat(), c.reported) << c.language_id;
  }
}

TEST(NumberConverters, EnglishWordsTable) {
  // One instance of each converter serves every row, so anything left over from an earlier number
  // would show in a later one.
  DescriptiveCardinalEnglishNumberConverter cardinal;
  DescriptiveOrdinalEnglishNumberConverter ordinal;
  OrdinalEnglishNumberConverter suffixed;
  // Only the last word takes the ordinal form: 121000 ends in "thousandth" and keeps "twenty-one"
  // cardinal. Tens and units are joined by a hyphen, other words by a space, with no "and".
  const struct {
    int64_t value;
    std::u16string cardinal, ordinal;
  } cases[] = {
      {0, u"Zero", u"Zeroth"},
      {19, u"Nineteen", u"Nineteenth"},
      {21, u"Twenty-one", u"Twenty-first"},
      {40, u"Forty", u"Fortieth"},
      {101, u"One hundred one", u"One hundred first"},
      {115, u"One hundred fifteen", u"One hundred fifteenth"},
      {1000, u"One thousand", u"One thousandth"},
      {121000, u"One hundred twenty-one thousand", u"One hundred twenty-one thousandth"},
      {1000000, u"One million", u"One millionth"},
      {1000021, u"One million twenty-one", u"One million twenty-first"},
      {2000000000000000000, u"Two quintillion", u"Two quintillionth"},
      {INT64_MAX,
       u"Nine quintillion two hundred twenty-three quadrillion three hundred seventy-two trillion "
       u"thirty-six billion eight hundred fifty-four million seven hundred seventy-five thousand "
       u"eight hundred seven",
       u"Nine quintillion two hundred twenty-three quadrillion three hundred seventy-two trillion "
       u"thirty-six billion eight hundred fifty-four million seven hundred seventy-five thousand "
       u"eight hundred seventh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cardinal.ConvertNumber(c.value), c.cardinal);
    EXPECT_EQ(ordinal.ConvertNumber(c.value), c.ordinal);
  }
  // A negative number yields empty text here, whereas the decimal format writes the minus sign.
  EXPECT_EQ(cardinal.ConvertNumber(-1), u"");
  // The last two digits decide before the last one does: 11, 12, 13 and 111 take "th", yet 101
  // takes "st".
  const std::pair<int64_t, std::u16string> suffixes[] = {
      {1, u"1st"},     {2, u"2nd"},     {3, u"3rd"},    {4, u"4th"},   {11, u"11th"},
      {12, u"12th"},   {13, u"13th"},   {21, u"21st"},  {22, u"22nd"}, {23, u"23rd"},
      {100, u"100th"}, {101, u"101st"}, {111, u"111th"}};
  for (const auto& [value, text] : suffixes) EXPECT_EQ(suffixed.ConvertNumber(value), text);
}

// Each word is its own digit info, and a scale word's multiplier is spelled in full before it.
TEST(NumberConverters, WordsAreDigitInfosOfTheirKind) {
  using T = DigitType;
  const struct {
    int64_t value;
    // Kinds in spoken order, with the hyphen of "twenty-one" counted as a Separator too. A unit
    // right before "thousand" is a SingleNumeral, but the three of 3000000 stays a plain Single.
    std::vector<DigitType> types;
  } cases[] = {
      {0, {T::Zero}},
      {7, {T::Single}},
      {15, {T::Teen}},
      {5000, {T::SingleNumeral, T::Separator, T::Thousand}},
      {121000,
       {T::Hundred, T::Separator, T::Tenth, T::Separator, T::SingleNumeral, T::Separator,
        T::Thousand}},
      // The numeral flag of the thousands ends with its multiplier: the last unit is plain.
      {1001, {T::SingleNumeral, T::Separator, T::Thousand, T::Separator, T::Single}},
      {3000000, {T::Single, T::Separator, T::Million}},
  };
  const DescriptiveOrdinalEnglishNumberConverter ordinal;
  for (const auto& c : cases) {
    // A fresh list for each row, because the list carries the thousand flags as well as the items.
    DigitInfoList list;
    ordinal.GenerateDigitsInfo(list, c.value);
    std::vector<DigitType> types;
    for (const auto& digit : list.items) types.push_back(digit->Type());
    EXPECT_EQ(types, c.types) << c.value;
    // All six flags must be false again once the number is done.
    EXPECT_EQ(list.flag_thousand, (std::array<bool, 6>{})) << c.value;
  }
  const CardinalEnglishNumericsProvider cardinal_words;
  const OrdinalEnglishNumericsProvider ordinal_words;
  // Zero sits at index 9 of the singles, not at index 0, and nine hundred at index 8, so the
  // tables must not be indexed by the digit itself.
  EXPECT_EQ(cardinal_words.GetSingles()[9], u"zero");
  EXPECT_EQ(ordinal_words.GetHundreds()[8], u"nine hundredth");
  EXPECT_EQ(cardinal_words.GetSeparator(), (INumericsProvider::Words{u" ", u"-"}));
}

TEST(NumberConverters, DollarTextCarriesRoundedCents) {
  NumberToDollarTextConverter dollars;
  EXPECT_EQ(dollars.Convert(12.5), u"Twelve and 50/100");
  EXPECT_EQ(dollars.Convert(7), u"Seven and 00/100");
  // Cents below ten are not padded, giving "7/100", although zero cents are written "00/100".
  EXPECT_EQ(dollars.Convert(3.07), u"Three and 7/100");
  // 12.999 rounds to 13.00: the whole part carries instead of reading "Twelve and 00/100".
  EXPECT_EQ(dollars.Convert(12.999), u"Thirteen and 00/100");
  // Beyond the 32-bit whole part the cents still come from the amount's own fraction.
  EXPECT_EQ(dollars.Convert(5e12 + 0.25),
            u"Two billion one hundred forty-seven million four "
            u"hundred eighty-three thousand six hundred "
            u"forty-seven and 25/100");
}

TEST(NumberConverters, SingleCharacterTable) {
  // Numbers are one-based positions in this string: 1 gives "a", 3 gives "c", and 0 and 4 fall
  // just outside.
  NumberToSingleCharConverter converter(u"abc");
  const struct {
    // A number without a character gives nullopt, not empty text. The INT64_MIN row guards the
    // order of work: subtracting one before the range check would overflow.
    int64_t number;
    std::optional<std::u16string> result;
  } cases[] = {
      {0, std::nullopt},         {1, u"a"},          {3, u"c"},
      {4, std::nullopt},         {-1, std::nullopt}, {INT64_MIN, std::nullopt},
      {INT64_MAX, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(converter.TryConvert(c.number), c.result) << c.number;
}

}  // namespace
}  // namespace qw
