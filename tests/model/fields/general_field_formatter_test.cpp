/*
 * Checks the texts GeneralFieldFormatter writes for a value and a format keyword. The tests go
 * through General, which builds a formatter for a culture, or through ErrorOf, which turns a
 * raised Exception into its message. Fixed tables cover single results, range limits and errors.
 * The last three tests compare whole ranges with the output of Python tools, matched line by line
 * with the numbers asked for, and are skipped when the tool gives no output.
 */
#include "model/fields/general_field_formatter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/culture.h"
#include "base/exception.h"
#include "base/utf.h"
#include "outside_tool.h"

namespace qw {
namespace {

// A string value is passed as its own result text. A number gets the text "x", so a result taken
// from the text instead of the number stands out.
std::u16string General(const Value& value, std::u16string_view keyword,
                       std::string_view culture = "en-US") {
  const GeneralFieldFormatter formatter(Culture::Create(culture));
  const std::u16string text =
      std::holds_alternative<std::u16string>(value) ? std::get<std::u16string>(value) : u"x";
  return formatter.Format(value, text, keyword);
}

// Gives the message of the Exception that formatting raises, or "(no error)" when it succeeds; the
// formatted text itself is dropped. Exceptions of other types pass through and fail the test.
std::u16string ErrorOf(const Value& value, std::u16string_view keyword) {
  try {
    General(value, keyword);
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(no error)";
}

struct KeywordCase {
  double value;
  std::u16string keyword;
  std::u16string expected;
};

class GeneralKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(GeneralKeywordTest, Formats) {
  EXPECT_EQ(General(GetParam().value, GetParam().keyword), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralKeywordTest,
    ::testing::Values(
        KeywordCase{1994, u"Roman", u"MCMXCIV"}, KeywordCase{1994, u"roman", u"mcmxciv"},
        KeywordCase{1994, u"ROMAN", u"MCMXCIV"},
        KeywordCase{780, u"ALPHABETIC", u"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
        KeywordCase{28, u"alphabetic", u"bb"}, KeywordCase{-2.5, u"arabic", u"-2"},
        KeywordCase{3.5, u"Arabic", u"4"}, KeywordCase{7, u"arabicdash", u"- 7 -"},
        KeywordCase{20, u"circlenum", u"\u2473"}, KeywordCase{21, u"circlenum", u"21"},
        KeywordCase{0, u"circlenum", u"0"}, KeywordCase{10, u"gb3", u"\u2469"},
        KeywordCase{11, u"gb3", u"11"}, KeywordCase{10, u"gb4", u"\u3229"},
        KeywordCase{11, u"gb4", u"11"}, KeywordCase{1, u"gb1", u"\u2488"},
        KeywordCase{2, u"gb2", u"\u2475"}, KeywordCase{1, u"zodiac3", u"\u7532\u5B50"},
        KeywordCase{60, u"zodiac3", u"\u7678\u4EA5"}, KeywordCase{61, u"zodiac3", u"\u7532\u5B50"},
        KeywordCase{0, u"zodiac3", u"0"}, KeywordCase{3, u"zodiac1", u"\u4E19"},
        KeywordCase{12, u"zodiac2", u"\u4EA5"},
        KeywordCase{12.5, u"dbchar", u"\uFF11\uFF12\uFF0E\uFF15"},
        KeywordCase{2024, u"dbnum1", u"\u4E8C\u3007\u4E8C\u56DB"},
        KeywordCase{2024, u"kanjinum1", u"\u4E8C\u3007\u4E8C\u56DB"},
        KeywordCase{255, u"hex", u"FF"}, KeywordCase{-1, u"hex", u"FFFFFFFF"},
        KeywordCase{123.45, u"dollartext", u"one hundred twenty-three and 45/100"},
        KeywordCase{7, u"dollartext", u"seven and 00/100"},
        KeywordCase{21, u"cardtext", u"twenty-one"}, KeywordCase{3, u"ordtext", u"third"},
        KeywordCase{2, u"ordinal", u"2nd"}, KeywordCase{2.5, u"sbchar", u"2.5"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The result text holds the number, as it does in a field: a value the keyword cannot write
// fails again when the text is read as a formula, and that error reaches the caller.
TEST(GeneralFieldFormatter, OutOfRangeNumbersRaiseTheFormatError) {
  const std::u16string kError = u"Error: number cannot be represented in the specified format.";
  // Several numbers stand just outside a limit: 781 follows 780, the last that ALPHABETIC takes,
  // and 1000000 follows 999999, which the word test below still writes. Zero and 21 come out of
  // circlenum as digits, but -1 raises.
  for (const auto& [text, keyword] :
       std::vector<std::pair<std::u16string, std::u16string>>{{u"781", u"ALPHABETIC"},
                                                              {u"-1", u"cardtext"},
                                                              {u"1000000", u"ordtext"},
                                                              {u"-1", u"circlenum"},
                                                              {u"1000000", u"dollartext"},
                                                              {u"-1", u"zodiac3"},
                                                              {u"1000000000000", u"arabic"}})
    EXPECT_EQ(ErrorOf(text, keyword), kError) << text.size();
  // dbnum1 writes digit by digit, so the minus sign itself is refused, with a message of its own.
  EXPECT_EQ(ErrorOf(std::u16string(u"-3"), u"dbnum1"), u"'-' is not a valid value for 'digit'");
  EXPECT_EQ(ErrorOf(std::u16string(u"780"), u"ALPHABETIC"), u"(no error)");
}

TEST(GeneralFieldFormatter, UnknownKeywordRaises) {
  EXPECT_EQ(ErrorOf(1.0, u"MyKeyword"), u"Error! Unknown switch argument.");
}

TEST(GeneralFieldFormatter, TextKeywordsAndFormulaFallback) {
  // caps also lowers the rest of each word, while firstcap below changes the first letter and
  // leaves the others alone.
  EXPECT_EQ(General(std::u16string(u"hELLO wORLD"), u"caps"), u"Hello World");
  // The apostrophe counts as a word break, so the "t" after it becomes a capital.
  EXPECT_EQ(General(std::u16string(u"don't"), u"Caps"), u"Don'T");
  EXPECT_EQ(General(std::u16string(u"hELLO"), u"firstcap"), u"HELLO");
  EXPECT_EQ(General(std::u16string(u"abc"), u"upper"), u"ABC");
  // A text that gives no number comes back unchanged under a number keyword, whereas "2+3" is
  // calculated first and then written as 5.
  EXPECT_EQ(General(std::u16string(u"abc"), u"roman"), u"abc");
  EXPECT_EQ(General(std::u16string(u"2+3"), u"arabic"), u"5");
  EXPECT_EQ(General(std::u16string(u""), u"lower"), u"");
}

// Keywords are program words, not text of the user's language: a Turkish culture, whose "i" and
// "I" are different letters from ASCII's, still finds every one.
TEST(GeneralFieldFormatter, TurkishCultureStillRecognisesKeywords) {
  EXPECT_EQ(General(3.0, u"Alphabetic", "tr-TR"), u"C");
  EXPECT_EQ(General(1994.0, u"ROMAN", "tr-TR"), u"MCMXCIV");
  EXPECT_EQ(General(std::u16string(u"x"), u"FIRSTCAP", "tr-TR"), u"X");
  // IsStringKeyword gets no culture at all, so it has to match capitals without one.
  EXPECT_TRUE(GeneralFieldFormatter::IsStringKeyword(u"LOWER"));
}

// Outside oracles: python3-roman writes the numerals, python3-num2words the English words,
// python3's unicodedata names the characters of the single-character keywords.
using testing_support::kPython;
using testing_support::Lines;
using testing_support::RunTool;

TEST(GeneralFieldFormatter, RomanNumeralsAgreeWithPythonRoman) {
  const auto output =
      RunTool(std::string(kPython) +
              " -c 'import roman; [print(roman.toRoman(n)) for n in range(1, 4000)]'");
  if (!output) GTEST_SKIP() << "python3-roman is not installed";
  const std::vector<std::string> numerals = Lines(*output);
  // Must hold before the loop, which takes the numeral for n from line n - 1.
  ASSERT_EQ(numerals.size(), 3999u);
  for (int n = 1; n <= 3999; ++n) {
    const std::u16string upper = AsciiToUtf16(numerals[static_cast<size_t>(n - 1)]);
    ASSERT_EQ(General(double{1.0 * n}, u"ROMAN"), upper) << n;
    std::u16string lower = upper;
    // Shifting by the distance between 'A' and 'a' is enough, since Roman numerals consist of
    // ASCII capitals.
    for (char16_t& c : lower) c = static_cast<char16_t>(c - u'A' + u'a');
    ASSERT_EQ(General(double{1.0 * n}, u"roman"), lower) << n;
  }
}

// The two writers differ only in hyphens, commas and "and" ("one hundred and twenty-one"): both
// texts lose them before they are compared.
std::string NormalisedWords(std::string text) {
  // Hyphens and commas turn into blanks rather than vanish, so "twenty-one" becomes two words and
  // not "twentyone".
  for (char& c : text) {
    if (c == '-' || c == ',') c = ' ';
  }
  std::string result;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    // The last word has no blank behind it; it ends with the text, and start then moves past the
    // end and stops the loop.
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // A comma followed by a blank leaves an empty word, which is dropped along with "and": "one
    // hundred and twenty-one" ends as "one hundred twenty one".
    if (!word.empty() && word != "and") result += (result.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return result;
}

TEST(GeneralFieldFormatter, CardinalAndOrdinalWordsAgreeWithNum2words) {
  // 1 to 130 takes in the irregular small numbers, the tens and the first step past a hundred; the
  // list below adds the changes around the thousands, up to the largest number before ordtext
  // raises.
  std::vector<int> numbers;
  for (int n = 1; n <= 130; ++n) numbers.push_back(n);
  for (int n : {200, 999, 1000, 1001, 1010, 1100, 2000, 12345, 20000, 99999, 100000, 100001, 500010,
                999999})
    numbers.push_back(n);
  std::string list;
  for (int n : numbers) list += (list.empty() ? "" : ",") + std::to_string(n);
  // One Python run answers for the whole list, printing a line "cardinal|ordinal" per number in
  // the order of the list.
  const auto output = RunTool(std::string(kPython) +
                              " -c 'from num2words import num2words as w; [print(w(n) + \"|\" + "
                              "w(n, to=\"ordinal\")) for n in [" +
                              list + "]]'");
  if (!output) GTEST_SKIP() << "python3-num2words is not installed";
  const std::vector<std::string> lines = Lines(*output);
  ASSERT_EQ(lines.size(), numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    const size_t bar = lines[i].find('|');
    ASSERT_NE(bar, std::string::npos);
    // As a double the number enters Value as a number, not as text.
    const double n = numbers[i];
    EXPECT_EQ(NormalisedWords(Utf16ToUtf8(General(n, u"cardtext"))),
              NormalisedWords(lines[i].substr(0, bar)))
        << numbers[i];
    EXPECT_EQ(NormalisedWords(Utf16ToUtf8(General(n, u"ordtext"))),
              NormalisedWords(lines[i].substr(bar + 1)))
        << numbers[i];
  }
}

TEST(GeneralFieldFormatter, CharacterKeywordsWriteTheCharactersNamedForTheNumber) {
  // Indexed by the number itself, hence ZERO at the front.
  static const char* const kWords[] = {
      "ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",     "SIX",
      "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",   "THIRTEEN",
      "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN", "TWENTY"};
  struct Keyword {
    std::u16string keyword;
    int first;
    int last;
    std::string name_part;  // what every character's name holds besides the number's word
  };
  // The ranges stop where a keyword stops writing a single character: gb3 turns to plain digits at
  // 11. dbnum1 is compared for 0 alone, because the Unicode names of the ideographs for the other
  // digits hold a code point instead of a number word.
  const std::vector<Keyword> keywords = {
      {u"circlenum", 1, 20, "CIRCLED"},           {u"gb1", 1, 20, "FULL STOP"},
      {u"gb2", 1, 20, "PARENTHESIZED"},           {u"gb3", 1, 10, "CIRCLED"},
      {u"gb4", 1, 10, "PARENTHESIZED IDEOGRAPH"}, {u"dbchar", 0, 9, "FULLWIDTH DIGIT"},
      {u"dbnum1", 0, 0, "IDEOGRAPHIC NUMBER"}};
  struct Written {
    std::u16string keyword;
    int number;
    std::string name_part;
  };
  // Grows in step with code_points, so entry i belongs to line i of Python's answer.
  std::vector<Written> written;
  std::string code_points;
  for (const Keyword& k : keywords) {
    for (int n = k.first; n <= k.last; ++n) {
      const std::u16string text = General(double{1.0 * n}, k.keyword);
      ASSERT_EQ(text.size(), 1u) << Utf16ToUtf8(k.keyword) << " " << n;
      written.push_back({k.keyword, n, k.name_part});
      // Code points travel as decimal numbers, which keeps the command line plain ASCII.
      code_points += " " + std::to_string(static_cast<int>(text[0]));
    }
  }
  // The "?" default makes Python print a line even for a character without a name, so the lines
  // stay aligned and the name checks report that character.
  const auto output = RunTool(std::string(kPython) +
                              " -c 'import sys, unicodedata; [print(unicodedata.name(chr(int(c)), "
                              "\"?\")) for c in sys.argv[1:]]'" +
                              code_points);
  if (!output) GTEST_SKIP() << "python3 is not installed";
  const std::vector<std::string> names = Lines(*output);
  ASSERT_EQ(names.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    // Blanks around the name and around the searched words force whole-word matches; otherwise SIX
    // would also be found in SIXTEEN.
    const std::string name = " " + names[i] + " ";
    EXPECT_NE(name.find(" " + written[i].name_part + " "), std::string::npos) << names[i];
    EXPECT_NE(name.find(std::string(" ") + kWords[written[i].number] + " "), std::string::npos)
        << Utf16ToUtf8(written[i].keyword) << " " << written[i].number << ": " << names[i];
  }
}

}  // namespace
}  // namespace qw
