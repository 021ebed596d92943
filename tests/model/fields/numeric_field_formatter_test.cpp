/*
 * Runs numbers through NumericFieldFormatter and compares the text, mostly under numeric pictures
 * such as #,##0.00. The bulk is a table of picture, value and expected text, run as one
 * parameterized test through the Picture helper. Separate tests cover long pictures, the largest
 * double, syntax errors, and separators taken from the culture or set by the caller. Custom
 * separators are state of the formatter, so they are set before Format is called.
 */
#include "model/fields/numeric_field_formatter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "base/culture.h"
#include "base/exception.h"
#include "base/utf.h"

namespace qw {
namespace {

// The final true tells Format that a picture switch is present, which matters even when the
// picture is empty.
std::u16string Picture(double value, std::u16string_view picture) {
  const NumericFieldFormatter formatter(Culture::Create("en-US"));
  return formatter.Format(value, picture, true);
}

struct PictureCase {
  std::u16string picture;
  double value;
  std::u16string expected;
};

class NumericPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NumericPictureTest, Formats) {
  EXPECT_EQ(Picture(GetParam().value, GetParam().picture), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericPictureTest,
    ::testing::Values(PictureCase{u"#,##0.00", 1234.567, u"1,234.57"},
                      PictureCase{u"#,##0.00", -1234.5, u"-1,234.50"},
                      PictureCase{u"#,##0.00", 5, u"   5.00"}, PictureCase{u"0.##", 3, u"3."},
                      PictureCase{u"0.##", 3.14159, u"3.14"}, PictureCase{u"00", 123, u"123"},
                      PictureCase{u"x#", 123, u"23"}, PictureCase{u".00", 12.5, u".50"},
                      PictureCase{u"#.00", 0.5, u" .50"}, PictureCase{u"0.00", 0.5, u"0.50"},
                      PictureCase{u"#,##0;(#,##0);'zero'", -1234, u"(1,234)"},
                      PictureCase{u"#,##0;(#,##0);'zero'", 0, u"zero"},
                      PictureCase{u"0 'pcs'", 7, u"7 pcs"}, PictureCase{u"+0;-0", 5, u"+5"},
                      PictureCase{u"+0;-0", -5, u"-5"}, PictureCase{u"-0", 5, u" 5"},
                      PictureCase{u"0", 2.5, u"2"}, PictureCase{u"0", -2.5, u"-2"},
                      PictureCase{u"0", 2.500001, u"3"}, PictureCase{u"\\\"0", 12, u"\"12"},
                      PictureCase{u"\\0", 12, u"12"}, PictureCase{u"#,##0", 1234567, u"1,234,567"},
                      // Large values keep plain digits; beyond 2^53 rounding leaves them alone.
                      PictureCase{u"0", 1e20, u"100000000000000000000"},
                      PictureCase{u"#,##0.00", 1e16, u"10,000,000,000,000,000.00"},
                      PictureCase{u"0.00", 0.000001, u"0.00"},
                      // A leading x cuts the digits to its left; past the digits it is a space.
                      PictureCase{u"x##", 12345, u"345"}, PictureCase{u"x##", 5, u"  5"},
                      // An x after the separator shows a digit, never a placeholder.
                      PictureCase{u"0.0x", 1.25, u"1.25"}, PictureCase{u"0.0x", 1.2, u"1.2"},
                      PictureCase{u"#,##0", -1234567, u"-1,234,567"}, PictureCase{u"+0", 0, u" 0"},
                      PictureCase{u"0;;'none'", 0, u"none"}, PictureCase{u"0.0", -0.25, u"-0.2"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(NumericFieldFormatter, LongPictureIsReadToItsSixtyFourthCharacter) {
  // 63 text characters, then the placeholder at position 64 and six more after it.
  const std::u16string picture = std::u16string(63, u'a') + u"0" + u"'bcde'";
  // 63 letters, one placeholder and six characters of quoted text, quotes included; the quoted
  // text must not reach the result.
  ASSERT_EQ(picture.size(), 70u);
  EXPECT_EQ(Picture(7, picture), std::u16string(63, u'a') + u"7");
}

TEST(NumericFieldFormatter, LargestValueKeepsPlainDigits) {
  // 15 significant digits and 294 zeros make the 309 digits of DBL_MAX, so digits past the
  // fifteenth are expected as zeros.
  const std::u16string digits = u"179769313486232" + std::u16string(294, u'0');
  EXPECT_EQ(Picture(DBL_MAX, u"0"), digits);
  EXPECT_EQ(Picture(-DBL_MAX, u"0"), u"-" + digits);
}

TEST(NumericFieldFormatter, BadPicturesRaiseTheirMessages) {
  // Turns both outcomes into text, so that accepted and rejected pictures compare alike; an
  // exception of another type still fails the test.
  const auto message = [](std::u16string_view picture) {
    try {
      Picture(1, picture);
    } catch (const ArgumentException& e) {
      return e.Message();
    }
    return std::u16string(u"(no error)");
  };
  EXPECT_EQ(message(u"0\"x"), u"Syntax Error, \".");
  EXPECT_EQ(message(u"\"0"), u"Syntax Error, \".");
  EXPECT_EQ(message(u"0 'abc"), u"Error: pattern string contains unmatched quotes.");
  // A lone quote as the last character is accepted, unlike one with text after it.
  EXPECT_EQ(message(u"0'"), u"(no error)");
}

TEST(NumericFieldFormatter, WithoutSwitchWritesGeneralNumber) {
  const NumericFieldFormatter formatter(Culture::Create("cs-CZ"));
  EXPECT_EQ(formatter.Format(1234.5, u"", false), u"1234,5");
  // An empty picture with the switch present gives empty text, not the general number.
  EXPECT_EQ(formatter.Format(1234.5, u"", true), u"");
  EXPECT_EQ(formatter.Format(1234.5, u"0.0", true), u"1234,5");
}

// The digits are taken from the number's text at the mask's separator, even where the mask's
// separator is one of the digits.
TEST(NumericFieldFormatter, MaskSeparatorSplitsTheDigits) {
  // With 7 as the mask separator, 17.75 holds that character twice, so searching the number's text
  // for it would split at the wrong place.
  for (const std::u16string mask : {u"", u";", u"7"}) {
    NumericFieldFormatter formatter(Culture::Create("en-US"));
    formatter.CustomSeparators().SetMaskDecimalSeparator(mask);
    EXPECT_EQ(formatter.Format(17.75, u"0.00", true), u"17.75") << Utf16ToUtf8(mask);
  }
}

TEST(NumericFieldFormatter, CustomSeparatorsReplaceTheCulturesInTheResult) {
  NumericFieldFormatter formatter(Culture::Create("en-US"));
  formatter.CustomSeparators().SetFieldResultDecimalSeparator(u";");
  formatter.CustomSeparators().SetFieldResultGroupSeparator(u"'");
  // The picture is still written with comma and period; just the output characters change.
  EXPECT_EQ(formatter.Format(1234.5, u"#,##0.00", true), u"1'234;50");
}

}  // namespace
}  // namespace qw
