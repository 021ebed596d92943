// CSS lengths, the attribute value readers and the named colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/html/css/attribute_values.h"
#include "formats/html/css/css_length.h"
#include "formats/html/css/css_parser.h"
#include "formats/html/css/css_property_table.h"
#include "formats/html/css/units_only_model.h"
#include "model/core/number_parser.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

// Cuts each UTF-16 unit down to a char, so the result is readable only for ASCII. That is enough
// here, where it labels failing rows of ASCII tables.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(CssLength, ParsesNumbersAndUnitsAsTable) {
  struct Case {
    const char16_t* text;
    float dpi;
    float points;
    const char16_t* relative_unit;
  };
  // Absolute units end up in points: 12px at 96 dpi is 12 * 72 / 96 = 9, 2.54cm is one inch or 72,
  // and 2pc is 24. A dpi of 0 makes a pixel length 0 instead of failing. Relative units other than
  // % are held times 100, so 1.5em reads as 150 while 50% stays 50. A missing or unknown unit (10,
  // 10q, 12pts, 3pica) leaves the number as points.
  const Case cases[] = {
      {u"12px", 96, 9, u""},      {u"12px", 0, 0, u""},   {u"1.5em", 96, 150, u"em"},
      {u"1.5EM", 96, 150, u"em"}, {u"50%", 96, 50, u"%"}, {u"2rem", 96, 200, u"rem"},
      {u"3ex", 96, 150, u"ex"},   {u"10", 96, 10, u""},   {u"10q", 96, 10, u""},
      {u"12pts", 96, 12, u""},    {u"3pica", 96, 3, u""}, {u"2.54cm", 96, 72, u""},
      {u"25.4mm", 96, 72, u""},   {u"1in", 96, 72, u""},  {u"2pc", 96, 24, u""},
  };
  for (const Case& c : cases) {
    const LengthValueParser parser(c.text, c.dpi);
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_TRUE(parser.Success());
    EXPECT_TRUE(parser.IsValidNumber());
    EXPECT_FLOAT_EQ(parser.PointsValue(), c.points);
    EXPECT_EQ(parser.RelativeUnit(), c.relative_unit);
    // The first character of an empty string is its terminator, so this expects a relative unit
    // just where the row names one.
    EXPECT_EQ(parser.IsRelativeUnit(), *c.relative_unit != 0);
  }
  // A keyword parses without being a number: Success is true, IsValidNumber is false and the value
  // reads 0. A caller that checks only Success would take auto for a zero length. Empty text is
  // the case that fails outright.
  const LengthValueParser automatic(u"auto");
  EXPECT_TRUE(automatic.Success());
  EXPECT_FALSE(automatic.IsValidNumber());
  EXPECT_EQ(automatic.PointsValue(), 0);
  EXPECT_FALSE(LengthValueParser(u"").Success());
}

TEST(CssLength, UnitConverterTruncatesAndTakesTheReference) {
  const auto model = UnitsOnlyModel::Create();
  const CssUnitConverter converter(model->UnitConverter());
  // Model units are twips, 20 to the point: 7.5 * 20 = 150, and 7.49 * 20 = 149.8 is cut to 149
  // where rounding would give 150.
  EXPECT_EQ(converter.ToModelUnitsDefault(Unit(7.5f, UnitType::Point)), 150);
  EXPECT_EQ(converter.ToModelUnitsDefault(Unit(7.49f, UnitType::Point)), 149);
  CssLengthContext context = CssLengthContext::CreateDefault();
  // The same field serves percentages and font-relative units: 50% of 200 is 100, then with 10 as
  // the font size 2em is 20. An ex counts as half an em, so 2ex is 10.
  context.reference_length = 200;
  EXPECT_FLOAT_EQ(CssUnitConverter::ToPoints(Unit(50, UnitType::Percent), context), 100);
  context.reference_length = 10;
  EXPECT_FLOAT_EQ(CssUnitConverter::ToPoints(Unit(2, UnitType::Em), context), 20);
  EXPECT_FLOAT_EQ(CssUnitConverter::ToPoints(Unit(2, UnitType::Ex), context), 10);
}

TEST(CssAttributeValues, ColoursAsTable) {
  // Colours are alpha, red, green, blue from the high byte down, and 0 stands for text that gives
  // no colour. Each digit of a three-digit colour is doubled, so #F0A is FF00AA; four or five
  // digits give nothing. Six digits work without the number sign. A component above 255 keeps its
  // low eight bits: 300 - 256 = 44, which is 2C. A percentage component voids the whole value.
  const std::pair<const char16_t*, AlphaColor> cases[] = {
      {u"#F0A", 0xFFFF00AA},
      {u"#12345", 0},
      {u"ff0000", 0xFFFF0000},
      {u"RGB( 255 , 0 , 0 )", 0xFFFF0000},
      {u"rgb(300,0,0)", 0xFF2C0000},
      {u"rgb(100%,0,0)", 0},
      {u"Navy", 0xFF000080},
      {u"navy", 0xFF000080},
      {u"nocolor", 0},
      {u"#abcd", 0},
  };
  for (const auto& [text, color] : cases)
    EXPECT_EQ(html::GetColorValue(text), color) << Narrow(text);
}

// The keywords match in mixed and upper case, and a word the reader does not know gives nullopt,
// not a default. The same word can differ by reader: justify is Justify for a paragraph but
// Distribute for a table row, and baseline falls to Top.
TEST(CssAttributeValues, AlignmentsAsTable) {
  EXPECT_EQ(html::ReadVerticalAlignment(u"Middle"), VerticalAlignment::Center);
  EXPECT_EQ(html::ReadVerticalAlignment(u"baseline"), VerticalAlignment::Top);
  EXPECT_EQ(html::ReadVerticalAlignment(u"BOTTOM"), VerticalAlignment::Bottom);
  EXPECT_EQ(html::ReadParagraphAlignment(u"Justify"), ParagraphAlignment::Justify);
  EXPECT_EQ(html::ReadParagraphAlignment(u"top"), std::nullopt);
  EXPECT_EQ(html::ImportAlignment(u"justify"), RichEditTableRowAlignment::Distribute);
  EXPECT_EQ(html::ImportAlignment(u"middle"), std::nullopt);
}

TEST(CssAttributeValues, WidthsAsTable) {
  const auto model = UnitsOnlyModel::Create();
  const DocumentModelUnitConverter& units = model->UnitConverter();
  const struct {
    const char16_t* text;
    WidthUnitInfo width;
  } cases[] = {
      {u"100", {WidthUnitType::ModelUnits, 1500}},
      {u"50%", {WidthUnitType::FiftiethsOfPercent, 2500}},
      {u"2em", {WidthUnitType::FiftiethsOfPercent, 10000}},
      {u"-3pt", {WidthUnitType::ModelUnits, 0}},
      {u"auto", {WidthUnitType::Nil, 0}},
      {u"1e30pt", {WidthUnitType::ModelUnits, 2147483647}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html::ConvertPixelsValueToWidthUnitInfo(units, c.text), c.width) << Narrow(c.text);
  // A border keyword stands for a fixed width, here 30 twips or two pixels. Unlike the alignment
  // keywords it is matched with its case, so Thin is no width at all.
  EXPECT_EQ(html::ImportBorderWidthCore(units, u"thin"),
            (WidthUnitInfo{WidthUnitType::ModelUnits, 30}));
  EXPECT_EQ(html::ImportBorderWidthCore(units, u"Thin").type, WidthUnitType::Nil);
}

TEST(CssAttributeValues, FourSidedShorthands) {
  const auto model = UnitsOnlyModel::Create();
  {
    HtmlBordersProperties borders;
    // Two values go to top and bottom, then to right and left. The double space still counts as
    // one separator here.
    html::ImportBordersColors(u"red  blue", borders);
    EXPECT_EQ(borders.TopBorder().Color(), 0xFFFF0000);
    EXPECT_EQ(borders.BottomBorder().Color(), 0xFFFF0000);
    EXPECT_EQ(borders.RightBorder().Color(), 0xFF0000FF);
    EXPECT_EQ(borders.LeftBorder().Color(), 0xFF0000FF);
  }
  {
    // Three spaces: the middle part is empty and sets nothing.
    HtmlBordersProperties borders;
    // Three values mean top, both sides, bottom, which is why blue lands on the bottom border and
    // the sides keep their colour unset.
    html::ImportBordersColors(u"red   blue", borders);
    EXPECT_EQ(borders.TopBorder().Color(), 0xFFFF0000);
    EXPECT_EQ(borders.BottomBorder().Color(), 0xFF0000FF);
    EXPECT_FALSE(borders.LeftBorder().UseColor());
    EXPECT_FALSE(borders.RightBorder().UseColor());
  }
  {
    HtmlBordersProperties borders;
    // A style the reader does not take leaves its own sides unset and does not undo the others:
    // solid still reaches top and bottom.
    html::ImportBordersLineStyles(u"solid groove", borders);
    EXPECT_EQ(borders.TopBorder().LineStyle(), BorderLineStyle::Single);
    EXPECT_EQ(borders.BottomBorder().LineStyle(), BorderLineStyle::Single);
    EXPECT_FALSE(borders.RightBorder().UseLineStyle());
    EXPECT_FALSE(borders.LeftBorder().UseLineStyle());
  }
  {
    HtmlBordersProperties borders;
    // More than four values void the declaration as a whole; even the first four set nothing.
    html::ImportBordersWidths(model->UnitConverter(), u"1px 2px 3px 4px 5px", borders);
    EXPECT_TRUE(borders.IsDefaultProperties());
  }
}

TEST(CssAttributeValues, MediaLists) {
  EXPECT_EQ(html::ParseMediaAttribute(u"screen, print"),
            (std::vector<std::u16string>{u"screen", u"print"}));
  EXPECT_EQ(html::ParseMediaAttribute(u"all"), (std::vector<std::u16string>{u"all"}));
  // The blank part before the comma yields no entry, and the digit is not kept as part of a name,
  // so 3d comes out as d.
  EXPECT_EQ(html::ParseMediaAttribute(u" , 3d"), (std::vector<std::u16string>{u"d"}));
}

TEST(CssColors, NamedColoursAsTable) {
  const std::pair<const char16_t*, AlphaColor> cases[] = {
      {u"Red", 0xFFFF0000},
      {u"RED", 0xFFFF0000},
      {u"red", 0xFFFF0000},
      // This table's own value; CSS gives 8FBC8F.
      {u"DarkSeaGreen", 0xFF8FBC8B},
      {u"darkseagreen", 0xFF8FBC8B},
      {u"RebeccaPurple", 0xFF663399},
      {u"#F00", 0xFFFF0000},
      {u"rgb(0, 128, 0)", 0xFF008000},
      {u"transparent", 0},
      {u"DarkSlateGrey", 0xFF2F4F4F},
      {u" red", 0},
  };
  // Names match in any case, but the text is not trimmed: the leading space in the last row makes
  // red unknown. Spaces inside rgb() are accepted.
  for (const auto& [text, color] : cases)
    EXPECT_EQ(CssParser::GetCssColor(text), color) << Narrow(text);
  const auto table = CssParser::CreateCssColorTable();
  EXPECT_EQ(table.size(), 148u);
  // Full alpha is required of each entry, so transparent, which is 0, has to be handled outside
  // the table. The values are then compared with ParseColorValue, apart from the one name whose
  // value is the table's own. That exception relies on the table holding its names in lower case.
  for (const auto& [name, color] : table) {
    EXPECT_EQ(color >> 24, 0xFFu) << Narrow(name);
    if (name != u"darkseagreen") {
      EXPECT_EQ(color, ParseColorValue(name)) << Narrow(name);
    }
  }
}

}  // namespace
}  // namespace qw
