/*
 * Runs tables of texts through the number, colour and unit parsers and compares each result with a
 * worked-out value. The integer and floating-point parsers signal bad text with an empty optional,
 * the colour parser with 0, and the unit classes by throwing, which is why the unit test compares
 * exception messages. Two tests switch to a Czech culture first, because neither parsing nor
 * printing may pick up its decimal comma.
 */
#include "model/core/number_parser.h"

#include <gtest/gtest.h>

#include "base/culture.h"
#include "base/exception.h"
#include "base/utf.h"
#include "support/message_of.h"

namespace qw {
namespace {

// gtest messages are built from narrow characters, so the UTF-16 input is converted before a
// failing row prints it.
std::string Narrow(std::u16string_view s) { return Utf16ToUtf8(s); }

TEST(NumberParser, IntegersWithStyles) {
  using S = NumberStyle;
  const NumberStyles white_hex{S::AllowLeadingWhite, S::AllowTrailingWhite, S::AllowHexSpecifier};
  struct Case {
    const char16_t* text;
    NumberStyles styles;
    // When this is false the parser must return an empty optional and `value` is not looked at.
    bool ok;
    int32_t value;
  };
  // A leading $ switches to hexadecimal without the hex style: $1A is 1 * 16 + 10 = 26, while 1A
  // alone fails. Hex text is read as a 32-bit pattern, so FFFFFFFF is -1, a ninth digit overflows
  // and a minus sign is refused.
  const Case cases[] = {
      {u"   ", {S::AllowLeadingWhite}, false, 0},
      {u" 1A ", white_hex, true, 26},
      {u"1A", {}, false, 0},
      {u"$1A", {}, true, 26},
      {u"-12", {}, true, -12},
      {u" 12", {}, false, 0},
      {u"\t12\r\n", {S::AllowLeadingWhite, S::AllowTrailingWhite}, true, 12},
      {u"12 ", {S::AllowLeadingWhite}, false, 0},
      {u"2147483647", {}, true, INT32_MAX},
      {u"2147483648", {}, false, 0},
      {u"-2147483648", {}, true, INT32_MIN},
      {u"FFFFFFFF", {S::AllowHexSpecifier}, true, -1},
      {u"1FFFFFFFF", {S::AllowHexSpecifier}, false, 0},
      {u"-1", {S::AllowHexSpecifier}, false, 0},
      {u"", {}, false, 0},
  };
  for (const Case& c : cases) {
    const std::optional<int32_t> value = TryParseIntegerWithStyles(c.text, c.styles);
    EXPECT_EQ(value.has_value(), c.ok) << Narrow(c.text);
    if (c.ok) {
      EXPECT_EQ(value, c.value) << Narrow(c.text);
    }
  }
  // The largest 64-bit value still parses; one more must fail rather than wrap.
  const std::optional<int64_t> big = TryParseInt64WithStyles(u"9223372036854775807", {});
  EXPECT_TRUE(big.has_value());
  EXPECT_EQ(big, INT64_MAX);
  EXPECT_FALSE(TryParseInt64(u"9223372036854775808").has_value());
}

TEST(NumberParser, FloatsIgnoreTheCulture) {
  ScopedCulture czech("cs-CZ");
  const std::optional<double> d = TryParseDouble(u"3.5e2", {});
  EXPECT_TRUE(d.has_value());
  EXPECT_EQ(d, 350);
  EXPECT_FALSE(TryParseDouble(u"3,5", {}).has_value());
  // 12.25 has an exact binary form, so comparing without a tolerance is sound.
  const std::optional<float> f = TryParseSingle(u"12.25", {});
  EXPECT_TRUE(f.has_value());
  EXPECT_EQ(f, 12.25f);
  EXPECT_FALSE(TryParseSingle(u"12,25", {}).has_value());
}

TEST(NumberParser, Colors) {
  struct Case {
    const char16_t* text;
    AlphaColor color;
  };
  // Short forms double each digit, so #f80 becomes FF 88 00, and a fourth digit or pair in front
  // is the alpha. Without one the colour is opaque. In rgb() a component keeps its low byte: 300
  // is 0x12C, which leaves 2C. The failure result 0 differs from opaque black, 0xFF000000.
  const Case cases[] = {
      {u"#f80", 0xFFFF8800},
      {u"#8f80", 0x88FF8800},
      {u"#ff8000", 0xFFFF8000},
      {u"#80ff0000", 0x80FF0000},
      {u"rgb(300, 0, 0)", 0xFF2C0000},
      {u"RGB(1,2,3)", 0xFF010203},
      {u"rgb(1,2)", 0},
      {u"000000", 0xFF000000},
      {u"RED", 0xFFFF0000},
      {u"LightGoldenrodYellow", 0xFFFAFAD2},
      {u"nosuchcolour", 0},
      {u"#12345", 0},
      {u"#ggg", 0},
      {u"", 0},
      {u"0x1234", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorValue(c.text), c.color) << Narrow(c.text);
}

TEST(NumberParser, ValueInfos) {
  struct Case {
    const char16_t* text;
    ValueInfo expected;
  };
  // The exponent belongs to the number, so 3.5e2px is 350 with unit px. Text without a number
  // becomes a unit alone.
  const Case cases[] = {{u"12.5pt", ValueInfo(12.5f, u"pt")}, {u"auto", ValueInfo(u"auto")},
                        {u"3.5e2px", ValueInfo(350, u"px")},  {u"50%", ValueInfo(50, u"%")},
                        {u"-3", ValueInfo(-3, u"")},          {u"", ValueInfo()}};
  for (const Case& c : cases)
    EXPECT_EQ(StringValueParser::ParseValueInfo(c.text), c.expected) << Narrow(c.text);
  EXPECT_EQ(ValueInfo(1, u"PT"), ValueInfo(1, u"pt"));
  // Equal units are not enough: a value with a number differs from one without.
  EXPECT_FALSE(ValueInfo(1, u"pt") == ValueInfo(u"pt"));
  EXPECT_TRUE(ValueInfo().IsEmpty());
}

using testing_support::MessageOf;

TEST(NumberParser, UnitsFromText) {
  // A bare number counts as pixels, and pixels drop the fraction, so 10.7 gives 10; em below keeps
  // its 2.5.
  auto unit = StringUnitValueParser::GetUnit(u"10.7");
  EXPECT_EQ(unit->Type(), UnitType::Pixel);
  EXPECT_EQ(unit->Value(), 10);
  EXPECT_EQ(StringUnitValueParser::GetUnit(u"2.5EM")->Type(), UnitType::Em);
  EXPECT_EQ(StringUnitValueParser::GetUnit(u"2.5em")->Value(), 2.5f);
  EXPECT_EQ(StringUnitValueParser::GetUnit(u"auto")->Value(), 0);
  EXPECT_EQ(MessageOf([] { StringUnitValueParser::GetUnit(u"40000pt"); }),
            u"An internal error occurred");
  EXPECT_EQ(MessageOf([] { StringUnitValueParser::GetUnit(u"5vw"); }),
            u"'vw' is not a valid value for 'UnitType'");
  EXPECT_EQ(MessageOf([] { VmlUnit(u"5em"); }), u"'em' is not a valid value for 'UnitType'");
  // The braces pick the integer constructor, which refuses 3000; the float one on the next line
  // accepts it.
  EXPECT_EQ(MessageOf([] { Unit(int32_t{3000}); }), u"An internal error occurred");
  EXPECT_EQ(Unit(3000.0f).Value(), 3000);

  RotationUnit rotation(u"5898240fd");
  EXPECT_EQ(rotation.Type(), UnitType::FixedPointDegrees);
  EXPECT_EQ(RotationUnit(u"45").Type(), UnitType::RotationDefault);
  EXPECT_EQ(RotationUnit(u"45").Value(), 45);
}

TEST(NumberParser, VmlUnitsPrintForFiles) {
  // Files never take the culture's decimal comma.
  ScopedCulture czech("cs-CZ");
  struct Case {
    const char16_t* text;
    const char16_t* printed;
  };
  // The length is held as a float and printed with 15 digits, which turns 0.1 into
  // 0.100000001490116. Pixels lose their fraction here too, and units print in lower case.
  const Case cases[] = {{u"2.5in", u"2.5in"},
                        {u"100", u"100"},
                        {u"100.9px", u"100px"},
                        {u"0.1cm", u"0.100000001490116cm"},
                        {u"-12pt", u"-12pt"},
                        {u"3PC", u"3pc"},
                        {u"2000000000pt", u"2000000000pt"}};
  for (const Case& c : cases) EXPECT_EQ(VmlUnit(c.text).ToString(), c.printed) << Narrow(c.text);
  EXPECT_EQ(VmlUnit().ToString(), u"0");
}

}  // namespace
}  // namespace qw
