/*
 * Checks how numbers are written to and read from file text. Both directions must use a decimal
 * point whatever the current culture, so the tests run under a Czech culture with its decimal
 * comma. Parsing reports failure as an empty optional.
 */
#include "base/float_text.h"

#include <gtest/gtest.h>

#include "base/culture.h"
#include "base/utf.h"

namespace qw {
namespace {

TEST(FloatText, WritesFifteenSignificantDigitsWithAPoint) {
  struct Case {
    double value;
    const char16_t* text;
  };
  // Fifteen digits are enough to show that 0.1f widened to double is not 0.1, while trailing zeros
  // are dropped, as in "100".
  const Case cases[] = {{2.5, u"2.5"},
                        {-0.125, u"-0.125"},
                        {100, u"100"},
                        {1e20, u"1e+20"},
                        {static_cast<double>(0.1f), u"0.100000001490116"},
                        {1.0 / 3.0, u"0.333333333333333"}};
  // A culture with a decimal comma must not leak into file numbers.
  ScopedCulture czech("cs-CZ");
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

TEST(FloatText, ParsesWholeTextsOnly) {
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  };
  // The whole text must be a finite decimal number: blanks at either end, a second sign, hex
  // digits and an overflow such as 1e999 are refused.
  const Case cases[] = {{u"12", true, 12},   {u"-0.5", true, -0.5}, {u"+3.5e2", true, 350},
                        {u".5", true, 0.5},  {u"12,5", false, 0},   {u" 1", false, 0},
                        {u"1 ", false, 0},   {u"", false, 0},       {u"inf", false, 0},
                        {u"nan", false, 0},  {u"1e999", false, 0},  {u"+-1", false, 0},
                        {u"0x10", false, 0}, {u"1\u00A0", false, 0}};
  ScopedCulture czech("cs-CZ");
  for (const Case& c : cases) {
    const std::optional<double> value = TryParseFloat(std::u16string_view(c.text));
    EXPECT_EQ(value.has_value(), c.ok) << Utf16ToUtf8(c.text);
    // -7 occurs in no case, so a failed parse cannot pass for a parsed 0.
    EXPECT_EQ(value.value_or(-7), c.ok ? c.value : -7);
  }
}

TEST(FloatText, SingleParseRefusesValuesBeyondFloat) {
  const std::optional<float> f = TryParseSingleFloat(u"2.54");
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(*f, 2.54f);
  // 1e39 fits a double but exceeds the largest float, about 3.4e38.
  EXPECT_FALSE(TryParseSingleFloat(u"1e39").has_value());
}

}  // namespace
}  // namespace qw
