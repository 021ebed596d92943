/*
 * Pins how lengths and font sizes are parsed, written back and refused, comparing the text or the
 * exception message for each input.
 */
#include "formats/html/export/web_units.h"

#include <gtest/gtest.h>

namespace qw::html {
namespace {

TEST(WebUnit, ParsesAndWritesLengths) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  // A number without a unit means pixels, and pixels lose their fraction towards zero: 12.9 gives
  // 12 and -3.7 gives -3. Points and ems keep theirs. Case and surrounding blanks do not matter.
  const Case cases[] = {
      {u"12", u"12px"},       {u"12.9", u"12px"},     {u"-3.7px", u"-3px"},
      {u" 1.5PT ", u"1.5pt"}, {u"50 %", u"50%"},      {u"2in", u"2in"},
      {u"0.5em", u"0.5em"},   {u"32767", u"32767px"}, {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebUnit::Parse(c.text).ToString(), c.expected);
  EXPECT_EQ(WebFontUnit::Parse(u"12").ToString(), u"12pt");
  EXPECT_EQ(WebFontUnit::Parse(u"XX-Small").Type(), WebFontSize::XXSmall);
  EXPECT_EQ(WebFontUnit::Parse(u"xxsmall").ToString(), u"xx-small");
  EXPECT_EQ(WebFontUnit(WebFontSize::AsUnit).Unit(), WebUnit::Point(10));
  EXPECT_TRUE(WebFontUnit(WebUnit()).IsEmpty());
  EXPECT_TRUE(WebUnit().IsEmpty());
  EXPECT_EQ(WebUnit().UnitKind(), WebUnitKind::Pixel);
}

TEST(WebUnit, RefusesTextsThatAreNoLength) {
  auto message = [](auto parse) -> std::u16string {
    try {
      parse();
    } catch (const Exception& e) {
      return e.Message();
    }
    // Reached only when nothing was thrown, and equal to none of the expected messages.
    return u"(none)";
  };
  EXPECT_EQ(message([] { WebUnit::Parse(u"px"); }), u"UnitParseNoDigits");
  EXPECT_EQ(message([] { WebUnit::Parse(u"1-2"); }), u"UnitParseNumericPart");
  EXPECT_EQ(message([] { WebUnit::Parse(u"1,5"); }), u"UnitParseNumericPart");
  EXPECT_EQ(message([] { WebUnit::Parse(u"3furlongs"); }), u"value");
  // One above the largest accepted value, 32767, as -32769 below is too small. The comma in "1,5"
  // fails because only a point separates decimals.
  EXPECT_EQ(message([] { WebUnit::Parse(u"32768"); }), u"value");
  EXPECT_EQ(message([] { WebUnit(-32769.0); }), u"value");
  EXPECT_EQ(message([] { WebFontUnit::Parse(u"big"); }), u"UnitParseNoDigits");
}

}  // namespace
}  // namespace qw::html
