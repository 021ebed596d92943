/*
 * Checks the font catalog and the faces it opens against the fonts installed on the machine, so
 * the expected names and numbers hold only for those font packages. Find turns a family name and a
 * style into a description with family, flags and path, and FindForCharacter does the same
 * starting from a code point. Open makes a face of such a description, and OpenFamily goes from a
 * name straight to a face. One test builds a catalog over a configuration of its own; the other
 * catalog tests share the one from System().
 */
#include "platform/fonts/font_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/utf.h"

namespace qw {
namespace {

// The fonts come from install-deps.sh (Liberation, Carlito, Caladea, DejaVu); a missing one fails.
std::shared_ptr<const FontFace> OpenOrFail(std::u16string_view family, FaceStyle style = {}) {
  auto face = FontCatalog::System().OpenFamily(family, style);
  // ADD_FAILURE records the failure and carries on, because the ASSERT macros work only in
  // functions that return void. The caller then receives null.
  if (!face) ADD_FAILURE() << "no font installed";
  return face;
}

TEST(FontCatalog, WindowsNamesResolveToMetricAliases) {
  struct Case {
    std::u16string requested;
    std::u16string expected;
  };
  // The last row asks in lower case and expects the font's own spelling back, so the lookup has to
  // ignore case and report the name of the font it found, not the name requested.
  const Case cases[] = {
      {u"Arial", u"Liberation Sans"},
      {u"Times New Roman", u"Liberation Serif"},
      {u"Courier New", u"Liberation Mono"},
      {u"Calibri", u"Carlito"},
      {u"Cambria", u"Caladea"},
      {u"dejavu sans", u"DejaVu Sans"},
  };
  for (const Case& c : cases) {
    const auto found = FontCatalog::System().Find(c.requested);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->family, c.expected);
    EXPECT_TRUE(FontCatalog::System().IsInstalled(c.requested));
  }
  // IsInstalled must tell an alias from a mere fallback: fontconfig offers some font for nearly
  // any name, but an unknown family does not count as installed.
  EXPECT_FALSE(FontCatalog::System().IsInstalled(u"No Such Family Qw"));
}

TEST(FontCatalog, FindsStyles) {
  const auto bold_italic = FontCatalog::System().Find(u"Arial", {.bold = true, .italic = true});
  ASSERT_TRUE(bold_italic.has_value());
  EXPECT_TRUE(bold_italic->bold);
  EXPECT_TRUE(bold_italic->italic);
  EXPECT_NE(bold_italic->path.find("LiberationSans-BoldItalic"), std::string::npos);
}

TEST(FontCatalog, EnumeratesFamiliesOnceInStableOrder) {
  const auto families = FontCatalog::System().Families();
  // A family has a file for each of its styles, yet its name may be listed only once.
  for (const char16_t* name : {u"Carlito", u"DejaVu Sans", u"Liberation Serif"}) {
    EXPECT_EQ(std::count(families.begin(), families.end(), name), 1) << Utf16ToUtf8(name);
  }
  EXPECT_EQ(families, FontCatalog::System().Families());
}

// A catalog over a fontconfig file of its own sees that file's folders and nothing else.
TEST(FontCatalog, PrivateConfigurationHoldsOnlyItsOwnFonts) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("qw_font_catalog_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto config = dir / "fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                           "<dir>/usr/share/fonts/truetype/liberation2</dir>\n<cachedir>"
                        << (dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
  {
    // The enclosing block destroys the catalog before its configuration and cache folder are
    // deleted at the end.
    const FontCatalog catalog(config);
    const auto families = catalog.Families();
    EXPECT_EQ(families, (std::vector<std::u16string>{u"Liberation Mono", u"Liberation Sans",
                                                     u"Liberation Serif"}));
    // No rules either: a family it lacks gets one of its own fonts, never a system font.
    const auto found = catalog.Find(u"DejaVu Sans");
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->path.find("/liberation2/"), std::string::npos) << found->path;
  }
  // A configuration path that does not exist has to raise FontError, not quietly give an empty
  // catalog or the system's fonts.
  EXPECT_THROW(FontCatalog(dir / "missing.conf"), FontError);
  std::filesystem::remove_all(dir);
}

TEST(FontCatalog, SubstitutesByCoverage) {
  // The white chess king is not in Liberation Sans; DejaVu Sans has it.
  const auto face = OpenOrFail(u"Arial");
  ASSERT_TRUE(face);
  // This is the premise of the search below: if the font standing in for Arial had the glyph, no
  // substitution would be tested.
  EXPECT_FALSE(face->HasGlyph(U'\u2654'));
  const auto found = FontCatalog::System().FindForCharacter(U'\u2654', u"Arial");
  ASSERT_TRUE(found.has_value());
  // Opening the result looks for the glyph in the font itself, beyond what the catalog says about
  // it.
  EXPECT_TRUE(FontCatalog::System().Open(*found)->HasGlyph(U'\u2654'));
  // Outside the Basic Multilingual Plane too (mathematical bold capital A).
  const auto math = FontCatalog::System().FindForCharacter(U'\U0001D400', u"Arial");
  ASSERT_TRUE(math.has_value());
  EXPECT_TRUE(FontCatalog::System().Open(*math)->HasGlyph(U'\U0001D400'));
}

// One family asked for several characters in turn (as a text of a script its font lacks asks):
// each answer is the face fontconfig prefers for that character, whatever was asked before, and
// the style of the request is kept.
TEST(FontCatalog, SubstitutesEachCharacterOfAFamilyByItsOwnCoverage) {
  const FontCatalog& catalog = FontCatalog::System();
  const struct {
    const char* name;
    char32_t code_point;
    FaceStyle style;
    // The family the face must be of; empty: any face that has the glyph.
    std::u16string family;
  } cases[] = {
      {"Devanagari", U'\u0928', {}, u"Lohit Devanagari"},
      {"a letter the font has", U'a', {}, u"Liberation Serif"},
      {"the chess king", U'\u2654', {}, u""},
      {"a letter the font has, bold", U'a', {.bold = true}, u"Liberation Serif"},
      {"Devanagari again", U'\u0915', {}, u"Lohit Devanagari"},
      {"a letter the font has again", U'z', {}, u"Liberation Serif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = catalog.FindForCharacter(c.code_point, u"Liberation Serif", c.style);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(catalog.Open(*found)->HasGlyph(c.code_point));
    if (!c.family.empty()) {
      EXPECT_EQ(found->family, c.family);
    }
    // One row alone asks for bold. The Devanagari row right after it must come back with bold
    // false, so a style left over from an earlier request would show here.
    EXPECT_EQ(found->bold, c.style.bold && found->family == u"Liberation Serif");
  }
}

TEST(FontFace, ReadsMetricsAndGlyphs) {
  const auto regular = OpenOrFail(u"Liberation Sans");
  const auto italic = OpenOrFail(u"Liberation Sans", {.italic = true});
  const auto bold = OpenOrFail(u"Liberation Sans", {.bold = true});
  ASSERT_TRUE(regular && italic && bold);
  const FontMetrics& m = regular->Metrics();
  // Lengths are in font units, here 2048 to the em. The advance of 1366 checked below is thus
  // about 0.667 em, or 8 points at a size of 12.
  EXPECT_EQ(m.units_per_em, 2048);
  EXPECT_EQ(m.cap_height, 1409);
  EXPECT_EQ(m.italic_angle, 0);
  EXPECT_EQ(m.weight, 400);
  EXPECT_FALSE(m.fixed_pitch);
  // Descent is signed: a depth below the baseline is negative.
  EXPECT_LT(m.descent, 0);
  EXPECT_EQ(italic->Metrics().italic_angle, -12);
  EXPECT_EQ(bold->Metrics().weight, 700);
  EXPECT_TRUE(OpenOrFail(u"Liberation Mono")->Metrics().fixed_pitch);

  const uint32_t a = regular->GlyphIndex(U'A');
  EXPECT_NE(a, 0u);
  EXPECT_EQ(regular->GlyphAdvance(a), 1366);
  // An index beyond the font's glyphs gives an advance of 0 instead of an error.
  EXPECT_EQ(regular->GlyphAdvance(0xFFFFFF), 0);
  // Glyph 0 is the font's "missing" glyph, so 0 means that the character is not mapped.
  EXPECT_EQ(regular->GlyphIndex(U'\u2654'), 0u);
}

TEST(FontFace, GivesTheFontProgramAndItsTables) {
  const auto face = OpenOrFail(u"Caladea");
  ASSERT_TRUE(face);
  const auto program = face->FontProgram();
  // More than the 12-byte header of the font file must be there before single bytes are indexed.
  ASSERT_GT(program.size(), 12u);
  EXPECT_EQ(program[0], 0x00);
  EXPECT_EQ(program[1], 0x01);
  EXPECT_FALSE(face->HasPostScriptOutlines());
  const auto head = face->Table("head");
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(head->size(), 54u);
  // Table tags have four characters, so the space belongs to the tag. The three-letter tag on the
  // next line must give no value, not an error.
  EXPECT_FALSE(face->Table("CFF ").has_value());
  EXPECT_FALSE(face->Table("bad").has_value());
}

TEST(FontFace, CoverageListsRangesOfMappedCharacters) {
  const auto face = OpenOrFail(u"DejaVu Serif");
  ASSERT_TRUE(face);
  const auto ranges = face->Coverage();
  // Both ends of a range belong to it.
  auto covers = [&](char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const auto& r) { return r.first <= c && c <= r.second; });
  };
  EXPECT_TRUE(covers(U'A'));
  EXPECT_TRUE(covers(U'\U0001D434'));  // mathematical italic capital A
  EXPECT_FALSE(covers(U'\u0001'));
  EXPECT_TRUE(std::is_sorted(ranges.begin(), ranges.end()));
}

TEST(FontFace, RefusesWhatIsNotAFont) {
  EXPECT_THROW(FontFace::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 0),
               FontError);
  EXPECT_THROW(FontFace::Load({"/nonexistent/font.ttf", 0, u"X", false, false}), FontError);
}

}  // namespace
}  // namespace qw
