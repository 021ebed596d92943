/*
 * Checks font metrics in two layers. The first feeds hand-built metrics and table bytes to the
 * free functions, so the expected numbers can be worked out by hand. The second builds real
 * FontInfo objects through a fixture set to pixels at 96 dpi and looks at the faces the system
 * catalog gives them. Vertical metrics run from raw tables through ReadFontTableMetrics to
 * CalculateFontVerticalParameters and then AdjustFontParameters, and the tests cover the steps
 * separately. The second layer depends on the installed fonts, as its expected values belong to
 * particular faces.
 */
#include "layout/fonts/font_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/run_tool.h"
#include "base/utf.h"
#include "model/core/layout_unit_converters.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw {
namespace {

// One row of inputs and the results expected after both the calculation and the adjustment. Size
// divided by scale gives the em in layout units: 12 / 0.75 = 16 pixels, 50 / 1 = 50 document
// units.
struct VerticalCase {
  const char* what;
  FontInfoMetrics metrics;
  double size_in_points;
  double font_size_scale;
  FontParameterOptions options;
  int32_t ascent, descent, line_spacing, free;
};

// The text metrics are fixed at 17, 5 and 1 whatever the arguments, so a result shows which source
// it came from: 1900 and 500 over 2048 at 16 pixels give 15 and 4, the text metrics 17 and 5. The
// sum is narrowed to 16 bits, so the three values together must stay below 65536.
FontInfoMetrics TableMetrics(int32_t em, uint16_t ascender, uint16_t descender, uint16_t gap) {
  FontInfoMetrics m;
  m.em_square = em;
  m.has_outline_metrics = true;
  m.has_table_metrics = true;
  m.ascender = ascender;
  m.descender = descender;
  m.line_gap = gap;
  m.line_spacing = static_cast<uint16_t>(ascender + descender + gap);
  m.text_ascent = 17;
  m.text_descent = 5;
  m.text_external_leading = 1;
  return m;
}

// Takes the metrics by value, like the two helpers below, so calls can be nested and the argument
// passed in stays as it was.
FontInfoMetrics WithSelection(FontInfoMetrics m, uint16_t selection) {
  m.selection = selection;
  return m;
}

FontInfoMetrics Cjk(FontInfoMetrics m) {
  m.is_cjk_font = true;
  return m;
}

// Without tables the remaining values are expected back unscaled: 20, 6 and 3 make a line of 29
// although the em is 2048.
FontInfoMetrics WithoutTables(FontInfoMetrics m) {
  m.has_table_metrics = false;
  return m;
}

TEST(FontInfoMetrics, VerticalParametersFollowTheFontTables) {
  // The default options have to count as an office font and allow the CJK correction, as the rows
  // using them expect table values without the selection bit and a grown CJK line.
  const FontParameterOptions office{};
  const FontParameterOptions plain{.allow_cjk_correction = true, .is_office_font = false};
  const FontInfoMetrics typo = WithSelection(TableMetrics(2048, 1900, 500, 0), 0x80);
  const VerticalCase cases[] = {
      {"12 pt at 96 dpi", typo, 12, 0.75, plain, 15, 4, 19, 0},
      {"office font without the flag", TableMetrics(2048, 1900, 500, 0), 12, 0.75, office, 15, 4,
       19, 0},
      // 12 pt in documents: 50 units; the line is one short of ascent + descent.
      {"documents", typo, 50, 1, plain, 47, 12, 59, 0},
      {"text metrics", TableMetrics(2048, 1900, 500, 0), 12, 0.75, plain, 17, 5, 23, 1},
      {"no tables", WithoutTables(TableMetrics(2048, 20, 6, 3)), 12, 0.75, office, 20, 6, 29, 3},
      // 9 + 1 grows to Ceil(13): the odd unit of the extra 3 goes to the descent.
      {"CJK", Cjk(TableMetrics(1000, 900, 100, 0)), 10, 1, office, 10, 3, 13, 0},
      {"CJK not allowed",
       Cjk(TableMetrics(1000, 900, 100, 0)),
       10,
       1,
       {.allow_cjk_correction = false, .is_office_font = true},
       9,
       1,
       10,
       0},
  };
  for (const VerticalCase& c : cases) {
    FontVerticalParameters p =
        CalculateFontVerticalParameters(c.metrics, c.size_in_points, c.font_size_scale, c.options);
    AdjustFontParameters(p);
    EXPECT_EQ(p.ascent, c.ascent) << c.what;
    EXPECT_EQ(p.descent, c.descent) << c.what;
    EXPECT_EQ(p.line_spacing, c.line_spacing) << c.what;
    EXPECT_EQ(p.free, c.free) << c.what;
  }
}

// Free is what the line leaves after ascent and descent: 25 - 15 - 4 = 6. When the line is too
// short the descent gives way first (18 leaves 3 of 4), and the ascent is cut only once the
// descent is gone (10 leaves 10 and 0).
TEST(FontInfoMetrics, FreeSpaceIsNeverNegative) {
  struct Case {
    int32_t line_spacing, ascent, descent;
    int32_t expected_ascent, expected_descent, expected_free;
  };
  const Case cases[] = {
      {25, 15, 4, 15, 4, 6},
      {19, 15, 4, 15, 4, 0},
      {18, 15, 4, 15, 3, 0},
      {10, 15, 4, 10, 0, 0},
  };
  for (const Case& c : cases) {
    FontVerticalParameters p{
        .ascent = c.ascent, .descent = c.descent, .line_spacing = c.line_spacing};
    AdjustFontParameters(p);
    EXPECT_EQ(p.ascent, c.expected_ascent) << c.line_spacing;
    EXPECT_EQ(p.descent, c.expected_descent) << c.line_spacing;
    EXPECT_EQ(p.free, c.expected_free) << c.line_spacing;
  }
}

// Writes the high byte first, the order font tables use. Negative values come out as 16-bit two's
// complement: -500 is stored as FE 0C. Both offset and offset + 1 must lie inside the table, as
// indexing is unchecked.
void PutWord(std::vector<uint8_t>& table, size_t offset, int32_t value) {
  table[offset] = static_cast<uint8_t>((value >> 8) & 0xFF);
  table[offset + 1] = static_cast<uint8_t>(value & 0xFF);
}

std::vector<uint8_t> Hhea(int32_t ascender, int32_t descender, int32_t gap) {
  std::vector<uint8_t> table(36);
  PutWord(table, 4, ascender);
  PutWord(table, 6, descender);
  PutWord(table, 8, gap);
  return table;
}

// The Windows values come first in the arguments but last in the bytes, so keep the two orders
// apart when adding a row. Bytes not written stay zero.
std::vector<uint8_t> Os2(int32_t win_ascent, int32_t win_descent, int32_t typo_ascender,
                         int32_t typo_descender, int32_t typo_gap) {
  std::vector<uint8_t> table(96);
  PutWord(table, 68, typo_ascender);
  PutWord(table, 70, typo_descender);
  PutWord(table, 72, typo_gap);
  PutWord(table, 74, win_ascent);
  PutWord(table, 76, win_descent);
  return table;
}

// A zero hhea descender is enough to drop hhea for the Windows values, and zero Windows values
// lead on to the typographic ones. In the "windows gap" row the gap is what remains of 300 once
// the taller Windows height is taken off: 300 - (2100 - 1900) = 100. Line spacing is the sum of
// the three, as in 1900 + 500 + 67 = 2467.
TEST(FontInfoMetrics, ReadsTheTablesWithWindowsAndTypographicFallbacks) {
  struct Case {
    const char* what;
    std::vector<uint8_t> hhea;
    std::vector<uint8_t> os2;
    uint16_t ascender, descender, line_gap, line_spacing;
  };
  const Case cases[] = {
      {"hhea", Hhea(1900, -500, 67), Os2(2000, 600, 1500, 400, 0), 1900, 500, 67, 2467},
      {"zero descender", Hhea(1900, 0, 67), Os2(2000, 600, 1500, 400, 100), 2000, 600, 0, 2600},
      {"windows gap", Hhea(0, 0, 0), Os2(2000, 100, 1500, 400, 300), 2000, 100, 100, 2200},
      {"typographic", Hhea(1900, 0, 0), Os2(0, 0, 1500, 400, 1000), 1500, 400, 200, 2100},
  };
  for (const Case& c : cases) {
    FontInfoMetrics m;
    m.has_outline_metrics = true;
    ASSERT_TRUE(ReadFontTableMetrics(c.hhea, c.os2, m)) << c.what;
    EXPECT_EQ(m.ascender, c.ascender) << c.what;
    EXPECT_EQ(m.descender, c.descender) << c.what;
    EXPECT_EQ(m.line_gap, c.line_gap) << c.what;
    EXPECT_EQ(m.line_spacing, c.line_spacing) << c.what;
    EXPECT_TRUE(m.has_table_metrics);
    EXPECT_FALSE(m.use_get_glyph_indices);
  }
  // Either table missing makes the read fail. Without OS/2 the glyph index flag must also be set,
  // which a successful read leaves false.
  FontInfoMetrics no_os2;
  no_os2.has_outline_metrics = true;
  EXPECT_FALSE(ReadFontTableMetrics(Hhea(1900, -500, 0), std::nullopt, no_os2));
  EXPECT_TRUE(no_os2.use_get_glyph_indices);
  FontInfoMetrics no_hhea;
  no_hhea.has_outline_metrics = true;
  EXPECT_FALSE(ReadFontTableMetrics(std::nullopt, Os2(1, 1, 1, 1, 1), no_hhea));
}

class FontInfoOnScreen : public ::testing::Test {
 protected:
  // Has to be declared before measurer_, whose initializer dereferences it: members are
  // initialized in declaration order.
  std::unique_ptr<DocumentLayoutUnitConverter> converter_ =
      DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 96);
  FontInfoMeasurer measurer_{*converter_, FontCatalog::System()};

  // The size is given in half points, so 24 is 12 points, or 16 pixels per em at 96 dpi.
  FontInfo Make(std::u16string name, FontStyles style = {}) {
    return FontInfo(measurer_, std::move(name), 24, style, {});
  }
};

// For an alias the font info keeps the requested family name while the face reports its own. MS
// Serif is different: its name is itself replaced by CAMBRIA, and that name then leads to Caladea.
TEST_F(FontInfoOnScreen, MetricAliasesCountAsTheFace) {
  struct Case {
    std::u16string requested;
    std::u16string family_name;
    std::u16string face_family;
  };
  const Case cases[] = {
      {u"Arial", u"Arial", u"Liberation Sans"},
      {u"Calibri", u"Calibri", u"Carlito"},
      {u"Cambria", u"Cambria", u"Caladea"},
      {u"MS Serif", u"CAMBRIA", u"Caladea"},
  };
  for (const Case& c : cases) {
    const FontInfo info = Make(c.requested);
    EXPECT_EQ(info.FamilyName(), c.family_name);
    ASSERT_NE(info.Face(), nullptr);
    EXPECT_EQ(info.Face()->FamilyName(), c.face_family);
  }
}

// A family that is not installed takes what fontconfig matches for it (its alias and family
// rules: Tahoma is a sans serif), under that face's name, as fc-match answers.
TEST_F(FontInfoOnScreen, MissingFamiliesTakeFontconfigsMatch) {
  const char* const names[] = {"Tahoma",           "Verdana",  "Segoe UI", "Franklin Gothic Book",
                               "Georgia",          "Consolas", "Garamond", "Comic Sans MS",
                               "No Such Family Qw"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Asking fc-match on the same machine keeps the expected family independent of which fonts are
    // installed. The format prints the first family name with no line break, so the output can be
    // compared as it is.
    const testing::ToolResult answer = testing::RunTool(
        {"fc-match", "--format=%{family[0]}", std::string(name) + ":outline=true"});
    ASSERT_EQ(answer.exit_code, 0) << answer.output;
    const FontInfo info = Make(Utf8ToUtf16(name));
    ASSERT_NE(info.Face(), nullptr);
    EXPECT_EQ(Utf16ToUtf8(info.Face()->FamilyName()), answer.output);
    EXPECT_EQ(Utf16ToUtf8(info.FamilyName()), answer.output);
  }
}

TEST_F(FontInfoOnScreen, MeasuresLiberationSansAtTwelvePoints) {
  const FontInfo info = Make(u"Arial");
  EXPECT_EQ(info.SizeInPoints(), 12);
  // hhea 1854 / 434 / 67 over 2048 units at 16 pixels per em.
  EXPECT_EQ(info.Ascent(), 15);
  // Vertical values round up: 1854 * 16 / 2048 = 14.5 gives 15, 434 gives 3.4 and so 4, and the
  // sum 2355 gives 18.4 and so 19. Nothing is left over for free.
  EXPECT_EQ(info.Descent(), 4);
  EXPECT_EQ(info.LineSpacing(), 19);
  EXPECT_EQ(info.Free(), 0);
  EXPECT_FALSE(info.UseGetGlyphIndices());
  // Space 569 units: 4.45 pixels rounds to 4; dot 569 units rounds up to 5.
  EXPECT_EQ(info.SpaceWidth(), 4);
  EXPECT_EQ(info.DotWidth(), 5);
  // Kept as a fraction, about 8.9 pixels, unlike the space and dot widths.
  EXPECT_FLOAT_EQ(info.MaxDigitWidth(), 1139 * 16.0f / 2048);
  EXPECT_GT(info.UnderlinePosition(), 0);
  EXPECT_GT(info.UnderlineThickness(), 0);
  EXPECT_GT(info.StrikeoutPosition(), 0);
  // Offsets count downwards, so a raised superscript is negative and a subscript positive.
  EXPECT_LT(info.SuperscriptOffset().y, 0);
  EXPECT_GT(info.SubscriptOffset().y, 0);
  EXPECT_EQ(info.Charset(), 0);
  EXPECT_EQ(info.BaseFontIndex(), -1);
}

TEST_F(FontInfoOnScreen, DrawsByUnicodeSubrange) {
  const FontInfo info = Make(u"Arial");
  const UnicodeRangeInfo& ranges = UnicodeRangeInfo::Shared();
  EXPECT_TRUE(info.CanDrawCharacter(ranges, u'A'));
  EXPECT_TRUE(info.CanDrawCharacter(ranges, u'\u0416'));  // Cyrillic
  EXPECT_FALSE(info.CanDrawCharacter(ranges, u'\u4E00'));
  // Asked twice: the answer comes from the table the second time and must not change.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(info.CanDrawCharacter(ranges, u'\u0850'));
  EXPECT_FALSE(info.CanDrawCharacter(ranges, u'\u0E01'));  // Thai
}

TEST_F(FontInfoOnScreen, CutsFaceNamesToThirtyOneCharacters) {
  const std::u16string long_name(40, u'Q');
  EXPECT_EQ(FaceNameFor(long_name, true, FontCatalog::System()), std::u16string(31, u'Q'));
  EXPECT_EQ(FaceNameFor(u"Arial", true, FontCatalog::System()), u"Arial");
  // The replacement ignores case, and passing false turns it off, leaving the name as given.
  EXPECT_EQ(FaceNameFor(u"ms serif", true, FontCatalog::System()), u"CAMBRIA");
  EXPECT_EQ(FaceNameFor(u"ms serif", false, FontCatalog::System()), u"ms serif");
}

TEST_F(FontInfoOnScreen, CharacterRangesAddLatinOneAndTheSymbolArea) {
  const FontInfo info = Make(u"DejaVu Sans");
  const auto ranges = FontInfo::GetFontUnicodeRanges(info.Face());
  // Guards the lines below: with fewer than two ranges the unsigned size() - 2 would wrap round
  // and index far outside the vector.
  ASSERT_GE(ranges.size(), 2u);
  EXPECT_EQ(ranges[ranges.size() - 2].low, 0);
  EXPECT_EQ(ranges[ranges.size() - 2].hi, 255);
  EXPECT_EQ(ranges.back().low, 0xF000);
  EXPECT_EQ(ranges.back().hi, 0xF0FF);
  const FontCharacterSet set(ranges, info.GetPanose());
  EXPECT_TRUE(set.ContainsChar(0x2654));  // DejaVu Sans has the chess king
  EXPECT_LE(set.BitCount(), kBmpCharacterCount);
  // No face gives no ranges at all, not even the two that are otherwise added at the end.
  EXPECT_TRUE(FontInfo::GetFontUnicodeRanges(nullptr).empty());
}

}  // namespace
}  // namespace qw
