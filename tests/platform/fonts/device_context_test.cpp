#include "platform/fonts/device_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw {
namespace {

// The fonts come from install-deps.sh (Liberation, Carlito, Caladea, DejaVu).
DeviceContext Selected(std::u16string face_name, double height = -50) {
  FontRequest request;
  request.face_name = std::move(face_name);
  request.height = height;
  DeviceContext dc;
  dc.SelectFont(MakeFont(request, FontCatalog::System()));
  return dc;
}

TEST(DeviceContext, FontsReportTheFaceTheyWereAskedForWhenItOrItsAliasIsInstalled) {
  const struct {
    std::u16string requested;
    std::u16string face_name;
    std::u16string family;
  } cases[] = {
      {u"Arial", u"Arial", u"Liberation Sans"},
      {u"Calibri", u"Calibri", u"Carlito"},
      {u"Carlito", u"Carlito", u"Carlito"},
  };
  for (const auto& c : cases) {
    const DeviceContext dc = Selected(c.requested);
    ASSERT_NE(dc.Font(), nullptr);
    EXPECT_EQ(GetFaceName(dc), c.face_name);
    EXPECT_EQ(dc.Font()->Face()->FamilyName(), c.family);
  }
  // A family fontconfig cannot place reports the one it chose instead.
  const DeviceContext missing = Selected(u"No Such Family Qw");
  ASSERT_NE(missing.Font(), nullptr);
  EXPECT_NE(GetFaceName(missing), u"No Such Family Qw");
  EXPECT_EQ(GetFaceName(DeviceContext()), u"");
}

TEST(DeviceContext, FaceNamesAreCutToThirtyOneCharacters) {
  const DeviceContext dc = Selected(std::u16string(40, u'Q'));
  ASSERT_NE(dc.Font(), nullptr);
  EXPECT_EQ(dc.Font()->Request().face_name, std::u16string(31, u'Q'));
}

TEST(DeviceContext, SelectingAFontAnswersThePreviousOne) {
  FontRequest request;
  request.face_name = u"Carlito";
  const FontHandle first = MakeFont(request, FontCatalog::System());
  request.face_name = u"Caladea";
  const FontHandle second = MakeFont(request, FontCatalog::System());
  DeviceContext dc;
  EXPECT_EQ(dc.SelectFont(first), nullptr);
  EXPECT_EQ(dc.SelectFont(second), first);
  EXPECT_EQ(dc.Font(), second.get());
}

TEST(DeviceContext, HeightsAskForTheEmOrTheCell) {
  // Carlito: 2048 units per em, cell 1950 + 550 = 2500.
  EXPECT_DOUBLE_EQ(Selected(u"Carlito", -50).Font()->EmHeight(), 50);
  EXPECT_DOUBLE_EQ(Selected(u"Carlito", 2500).Font()->EmHeight(), 2048);
  const auto metrics = GetCellMetrics(Selected(u"Carlito", 2500));
  ASSERT_TRUE(metrics.has_value());
  EXPECT_EQ(metrics->ascent + metrics->descent, 2500);
  EXPECT_FALSE(GetCellMetrics(DeviceContext()).has_value());
}

TEST(DeviceContext, TablesCharsetsAndWidthsOfTheSelectedFont) {
  const DeviceContext dc = Selected(u"Liberation Sans", -2048);
  ASSERT_TRUE(GetFontTable(dc, "hhea").has_value());
  EXPECT_FALSE(GetFontTable(dc, "ZZZZ").has_value());
  EXPECT_FALSE(GetFontTable(DeviceContext(), "hhea").has_value());
  FontSignature signature;
  EXPECT_EQ(GetFontCharsetAndSignature(dc, &signature), kAnsiCharset);
  EXPECT_NE(signature.unicode_subset_bits[0] & 1u, 0u);  // Basic Latin
  EXPECT_EQ(GetFontCharset(DeviceContext()), kDefaultCharset);
  // Digits share one advance (1139 design units) at an em of 2048.
  const auto digits = GetCharacterWidths(dc, u'0', u'9');
  ASSERT_TRUE(digits.has_value());
  ASSERT_EQ(digits->size(), 10u);
  for (const CharacterWidth& width : *digits)
    EXPECT_FLOAT_EQ(width.before + width.ink + width.after, 1139);
  EXPECT_FALSE(GetCharacterWidths(dc, u'9', u'0').has_value());
  EXPECT_FALSE(GetCharacterWidths(dc, u'\uE000', u'\uE000').has_value());
  EXPECT_DOUBLE_EQ(MeasureTextExtent(dc, u"00").width, 2 * 1139);
}

int64_t ShapedWidth(const DeviceContext& dc, std::u16string_view text) {
  ShapedGlyphs shaped;
  EXPECT_TRUE(ShapeText(dc, text, kShapeWithLigatures | kShapeWithKerning, shaped));
  int64_t width = 0;
  for (int32_t advance : shaped.advances) width += advance;
  return width;
}

// A text of several scripts without a space between them is shaped run by run, each run in its
// own script and direction: its width is what its parts measure apart (as hb-shape gives them),
// and right-to-left letters join as they do alone.
TEST(DeviceContext, MixedScriptsAreShapedRunByRun) {
  const DeviceContext dc = Selected(u"DejaVu Sans", -2048);
  const struct {
    const char* name;
    std::u16string latin;
    std::u16string other;
  } cases[] = {
      {"Latin and Arabic", u"A", u"\u0645\u0631\u062D\u0628\u0627"},
      {"Latin and Hebrew", u"Ab", u"\u05E9\u05DC\u05D5\u05DD"},
      {"Latin and Devanagari", u"A", u"\u0928\u092E\u0938\u094D\u0924\u0947"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShapedWidth(dc, c.latin + c.other),
              ShapedWidth(dc, c.latin) + ShapedWidth(dc, c.other))
        << c.name;
    EXPECT_EQ(ShapedWidth(dc, c.other + c.latin),
              ShapedWidth(dc, c.latin) + ShapedWidth(dc, c.other))
        << c.name;
  }
  // The Arabic word's glyphs come after the Latin letter, right to left: its first letter (meem,
  // cluster 1) is the last glyph.
  ShapedGlyphs shaped;
  ASSERT_TRUE(ShapeText(dc, u"A\u0645\u0631\u062D\u0628\u0627", kShapeWithLigatures, shaped));
  ASSERT_FALSE(shaped.clusters.empty());
  EXPECT_EQ(shaped.clusters.front(), 0);
  EXPECT_EQ(shaped.clusters.back(), 1);
}

// A byte kept from a damaged UTF-8 file is a lone surrogate in the text: it shows (and measures)
// as the replacement character.
TEST(DeviceContext, ALoneSurrogateShowsAsTheReplacementCharacter) {
  const DeviceContext dc = Selected(u"DejaVu Sans", -2048);
  ShapedGlyphs kept;
  ShapedGlyphs replacement;
  ASSERT_TRUE(ShapeText(dc, u"a\xDCFF", kShapeWithLigatures, kept));
  ASSERT_TRUE(ShapeText(dc, u"a\uFFFD", kShapeWithLigatures, replacement));
  EXPECT_EQ(kept.glyphs, replacement.glyphs);
  EXPECT_NE(kept.glyphs.back(), 0u);
}

TEST(DeviceContext, EnumeratesFamiliesAndTheFacesOfOne) {
  std::vector<std::u16string> faces;
  const auto collect = [&faces](const EnumeratedFace& font) {
    faces.push_back(font.full_name);
    EXPECT_TRUE(font.true_type);
    return true;
  };
  EXPECT_EQ(EnumerateFontFaces(FontCatalog::System(), u"Carlito", collect), 1);
  EXPECT_EQ(faces, (std::vector<std::u16string>{u"Carlito", u"Carlito Bold", u"Carlito Italic",
                                                u"Carlito Bold Italic"}));
  faces.clear();
  EXPECT_EQ(EnumerateFontFaces(FontCatalog::System(), u"No Such Family Qw", collect), 0);
  EXPECT_TRUE(faces.empty());
  // Every family once; a callback that says stop ends the walk.
  int calls = 0;
  EXPECT_EQ(EnumerateFontFaces(FontCatalog::System(), u"",
                               [&calls](const EnumeratedFace&) { return ++calls < 2; }),
            0);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace qw
