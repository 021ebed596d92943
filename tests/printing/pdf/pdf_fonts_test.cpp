// The font classes of PDF files, checked through the files they write: qpdf for the structure,
// pdffonts for what is embedded and subset, pdftotext for the text that comes back out.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unicode/normalizer2.h>

#include "base/utf.h"
#include "platform/fonts/font_catalog.h"
#include "printing/pdf/fonts/test_font.h"
#include "printing/pdf/pdf_cid_font.h"
#include "printing/pdf/pdf_fallback_fonts.h"
#include "printing/pdf/pdf_font_test_support.h"

namespace qw::pdf {
namespace {

using testing::FontTestFile;
using testing::RunTool;

constexpr std::u16string_view kLatin = u"The quick brown fox (jumps) over the lazy dog.";
constexpr std::u16string_view kCzech =
    u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl "
    u"\u010F\u00E1belsk\u00E9 \u00F3dy";
constexpr std::u16string_view kCyrillic =
    u"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
    u"\u0411\u0443\u043B\u043E\u043A";
constexpr std::u16string_view kGreek =
    u"\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD "
    u"\u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1";
// Neither character is in Liberation Sans: the chess king is in DejaVu Sans, the mathematical
// italic capital A (beyond the BMP) in the DejaVu math and serif faces.
constexpr std::u16string_view kFallback = u"King \u2654 and \U0001D434";

void ExpectValidPdf(const std::filesystem::path& path) {
  const auto check = RunTool({"qpdf", "--check", path.string()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
      << check.output;
}

std::string TextOf(const std::filesystem::path& path) {
  const auto text = RunTool({"pdftotext", path.string(), "-"});
  EXPECT_EQ(text.exit_code, 0) << text.output;
  return text.output;
}

// pdffonts rows: name, type, encoding, emb, sub, uni.
struct FontRow {
  std::string name, type, emb, sub, uni;
};

std::vector<FontRow> FontsOf(const std::filesystem::path& path) {
  const auto fonts = RunTool({"pdffonts", path.string()});
  EXPECT_EQ(fonts.exit_code, 0) << fonts.output;
  std::vector<FontRow> rows;
  static const std::regex kRow(
      R"(^(\S+(?: \S+)*?)\s+(CID TrueType|TrueType|Type 1|Type 3|CID Type 0C|Type 1C)\s+(\S+(?: \S+)?)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
  std::istringstream in(fonts.output);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kRow)) rows.push_back({m[1], m[2], m[4], m[5], m[6]});
  }
  return rows;
}

std::string Utf8(std::u16string_view s) { return Utf16ToUtf8(s); }

std::u16string Nfc(std::u16string_view s) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString out;
  nfc->normalize(icu::UnicodeString(s.data(), static_cast<int32_t>(s.size())), out, status);
  return std::u16string(out.getBuffer(), static_cast<size_t>(out.length()));
}

// Poppler, Ghostscript and MuPDF render the file without a word.
void ExpectReadersQuiet(const std::filesystem::path& path, const testing::TempDir& dir) {
  EXPECT_EQ(testing::RenderWithReaders(path, dir), "");
}

// The fonts of Debian's fonts-urw-base35 have CFF outlines only. Without them the tests of
// OpenType fonts fail: they must not pass unchecked on a machine that lacks the package.
void ExpectUrwFonts() {
  ASSERT_TRUE(std::filesystem::is_directory(testing::kUrwFonts))
      << testing::kUrwFonts << " is missing: scripts/install-deps.sh installs fonts-urw-base35";
}

TEST(PDFFonts, CidFontsEmbedSubsetsNamedAfterTheirFacesAndGiveTheTextBack) {
  for (bool compress : {false, true}) {
    FontTestFile f(/*use_cid_fonts=*/true, /*embed_fonts=*/false, compress);
    f.Lines(f.Font(u"Arial"), {kLatin, kCzech, kCyrillic, kGreek, kFallback});
    f.Lines(f.Font(u"Times New Roman", {FontStyle::Bold, FontStyle::Italic}), {kCzech});
    const auto path = f.Save();
    ExpectValidPdf(path);
    const std::string text = TextOf(path);
    for (auto line : {kLatin, kCzech, kCyrillic, kGreek, kFallback}) {
      EXPECT_NE(text.find(Utf8(line)), std::string::npos) << Utf8(line) << "\n" << text;
    }
    const auto fonts = FontsOf(path);
    std::set<std::string> families;
    for (const FontRow& row : fonts) {
      EXPECT_EQ(row.type, "CID TrueType") << row.name;
      EXPECT_EQ(row.emb, "yes") << row.name;
      EXPECT_EQ(row.sub, "yes") << row.name;
      EXPECT_EQ(row.uni, "yes") << row.name;
      ASSERT_GT(row.name.size(), 7u);
      EXPECT_EQ(row.name[6], '+') << row.name;
      families.insert(row.name.substr(7));
    }
    // Each is named after the face embedded for it: Arial and Times New Roman are Liberation's.
    EXPECT_TRUE(families.count("Liberation Sans")) << fonts.size();
    EXPECT_TRUE(families.count("Liberation Serif,BoldItalic"));
    EXPECT_FALSE(families.count("Arial"));
    EXPECT_TRUE(families.count("DejaVu Sans")) << "the fallback font for the chess king";
    EXPECT_GE(fonts.size(), 4u);
  }
}

TEST(PDFFonts, SimpleFontsDeclareTheEncodingOfTheirBytes) {
  FontTestFile f(/*use_cid_fonts=*/false, /*embed_fonts=*/true);
  f.Lines(f.Font(u"Arial", {}, 0), {kLatin});
  f.Lines(f.Font(u"Arial", {}, 238), {kCzech});
  f.Lines(f.Font(u"Arial", {}, 204), {kCyrillic});
  f.Lines(f.Font(u"Arial", {}, 161), {kGreek});
  const auto path = f.Save();
  ExpectValidPdf(path);
  const std::string text = TextOf(path);
  for (auto line : {kLatin, kCzech, kCyrillic, kGreek}) {
    EXPECT_NE(text.find(Utf8(line)), std::string::npos) << Utf8(line) << "\n" << text;
  }
  for (const FontRow& row : FontsOf(path)) {
    EXPECT_EQ(row.type, "TrueType") << row.name;
    EXPECT_EQ(row.emb, "yes") << row.name;
    EXPECT_EQ(row.sub, "no") << row.name;
  }
  const std::string pdf = testing::ReadFileBytes(path);
  // Code 193 is the capital Be in code page 1251; 192 (capital A) comes just before it.
  EXPECT_NE(pdf.find("/afii10017/afii10018"), std::string::npos);
  EXPECT_NE(pdf.find("/ccaron"), std::string::npos);  // 0xE8 is e grave in WinAnsi
  const auto face = FontCatalog::System().OpenFamily(u"Arial");
  ASSERT_TRUE(face);
  EXPECT_NE(pdf.find("/Length1 " + std::to_string(face->FontProgram().size())), std::string::npos)
      << "the whole program is embedded";
}

TEST(PDFFonts, SimpleFontsEncodeBytesOfTheirCodePage) {
  struct Case {
    int32_t charset;
    std::u16string text;
    std::string operand;
  };
  const Case cases[] = {
      {0, u"a(b)\\c\t\u0007", std::string("(a\\(b\\)\\\\c\\t\x07)")},
      {0, std::u16string(1, u'\0'), std::string("(\0)", 3)},
      {0, u"\b\n\f\r", "(\\b\\n\\f\\r)"},
      {238, u"\u010D", "(\xE8)"},
      {204, u"\u0411", "(\xC1)"},
      {163, u"\u1EBF\u00EA", "(\xEA\xEC\xEA)"},  // a precomposed letter as base and mark
      {2, u"\uF041\u0142", "(AB)"},              // symbol: the low byte of each unit
  };
  for (const Case& c : cases) {
    FontTestFile f(false, false);
    CustomFont* font = f.Font(u"Arial", {}, c.charset);
    EXPECT_EQ(font->EncodeText(c.text), c.operand) << c.charset;
  }
}

TEST(PDFFonts, SymbolFontsAreNeverEmbedded) {
  FontTestFile f(true, true);
  CustomFont* font = f.Font(u"Arial", {}, kSymbolCharset);
  ASSERT_NE(dynamic_cast<TrueTypeFont*>(font), nullptr);
  f.Lines(font, {u"abc"});
  const auto path = f.Save();
  ExpectValidPdf(path);
  const std::string pdf = testing::ReadFileBytes(path);
  EXPECT_NE(pdf.find("/BaseEncoding/MacRomanEncoding"), std::string::npos);
  EXPECT_EQ(pdf.find("/Differences"), std::string::npos);
  EXPECT_EQ(pdf.find("/FontFile"), std::string::npos);
}

TEST(PDFFonts, DescriptorsCarryTheRealMetrics) {
  struct Case {
    std::u16string family;
    FontStyles style;
    uint32_t flags;
    double italic_angle;
    int32_t cap_height;
    int32_t stem_v;
  };
  const Case cases[] = {
      {u"Arial", {}, 32, 0, 688, 88},
      {u"Arial", {FontStyle::Italic}, 32, -12, 688, 88},
      {u"Arial", {FontStyle::Bold}, 32, 0, 688, 166},
      {u"Times New Roman", {}, 34, 0, 655, 88},
      {u"Courier New", {}, 35, 0, 0, 88},  // monospaced serif; cap height checked below
  };
  for (const Case& c : cases) {
    const auto face = FontCatalog::System().OpenFamily(
        c.family,
        {.bold = c.style.Contains(FontStyle::Bold), .italic = c.style.Contains(FontStyle::Italic)});
    ASSERT_TRUE(face);
    const FontMetrics m = MetricsOf(face.get());
    EXPECT_EQ(m.font_flags, c.flags) << Utf8(c.family);
    EXPECT_EQ(m.italic_angle, c.italic_angle) << Utf8(c.family);
    if (c.cap_height != 0) {
      EXPECT_EQ(m.cap_height, c.cap_height) << Utf8(c.family);
    }
    // The height of capitals, not of the whole cell.
    EXPECT_GT(m.cap_height, 500) << Utf8(c.family);
    EXPECT_LT(m.cap_height, 800) << Utf8(c.family);
    EXPECT_EQ(m.stem_vertical, c.stem_v) << Utf8(c.family);
  }
  FontTestFile f(true, true);
  f.Lines(f.Font(u"Arial", {FontStyle::Italic}), {u"Slanted"});
  const std::string pdf = testing::ReadFileBytes(f.Save());
  EXPECT_NE(pdf.find("/ItalicAngle -12\r\n"), std::string::npos);
  EXPECT_NE(pdf.find("/CapHeight 688\r\n"), std::string::npos);
}

// A program our TrueType reader refuses is read through the face: still a CID font when the face
// has a Unicode map, a simple font otherwise; either way its text comes back.
TEST(PDFFonts, ProgramsTheReaderRefusesStillShowTheirText) {
  using testing::CompositeGlyph;
  testing::TestFont mac_only = testing::SmallFont();
  mac_only.cmaps = {{1, 0, testing::Format4({{'A', 1}, {'B', 2}})}};
  // A Windows Unicode map in format 6 (a trimmed table: 'A' and 'B' to glyphs 1 and 2).
  testing::TestFont trimmed = testing::SmallFont();
  trimmed.cmaps = {{3, 1, {0, 6, 0, 14, 0, 0, 0, 'A', 0, 2, 0, 1, 0, 2}}};
  testing::TestFont cycle = testing::SmallFont();
  cycle.glyphs[1] = CompositeGlyph({2});
  cycle.glyphs[2] = CompositeGlyph({1});
  struct Case {
    const testing::TestFont* font;
    bool cid;
  };
  for (const Case& c : {Case{&mac_only, false}, Case{&trimmed, true}, Case{&cycle, true}}) {
    const auto face = FontFace::FromBytes(c.font->Build(), 0);
    FontTestFile f(true, true);
    f.file.SetFontFactory([&](FontList& owner, const FontSpec& spec, FontCreationOptions options) {
      return CreatePDFFont(owner, spec, options, face);
    });
    CustomFont* font = f.Font(u"Broken");
    auto* cid = dynamic_cast<CIDFont*>(font);
    ASSERT_EQ(cid != nullptr, c.cid);
    if (cid != nullptr) {
      EXPECT_EQ(cid->TTFFile(), nullptr) << "read through the face";
    }
    EXPECT_TRUE(font->CanEncodeText(U'A'));
    f.Lines(font, {u"AB"});
    const auto path = f.Save();
    ExpectValidPdf(path);
    EXPECT_NE(TextOf(path).find("AB"), std::string::npos);
  }
}

TEST(PDFFonts, OpenTypeFontsAreCidKeyedCffSubsets) {
  ExpectUrwFonts();
  if (HasFatalFailure()) return;
  const testing::PrivateFonts fonts({testing::kUrwFonts});
  for (const std::u16string& family : fonts.catalog->Families()) {
    const auto face = fonts.catalog->OpenFamily(family);
    ASSERT_TRUE(face && face->HasPostScriptOutlines()) << Utf8(family) << ": only URW fonts";
  }
  for (bool compress : {false, true}) {
    FontTestFile f(/*use_cid_fonts=*/true, /*embed_fonts=*/false, compress);
    fonts.Use(f.file);
    f.Lines(f.Font(u"Nimbus Sans"), {kLatin, kCzech, kCyrillic, kGreek});
    f.Lines(f.Font(u"Nimbus Roman", {FontStyle::Bold}), {kCzech});
    const auto path = f.Save();
    ExpectValidPdf(path);
    const std::string text = TextOf(path);
    for (auto line : {kLatin, kCzech, kCyrillic, kGreek}) {
      EXPECT_NE(text.find(Utf8(line)), std::string::npos) << Utf8(line) << "\n" << text;
    }
    const auto rows = FontsOf(path);
    ASSERT_EQ(rows.size(), 2u);
    for (const FontRow& row : rows) {
      EXPECT_EQ(row.type, "CID Type 0C") << row.name;
      EXPECT_EQ(row.emb, "yes") << row.name;
      EXPECT_EQ(row.sub, "yes") << row.name;
      EXPECT_EQ(row.uni, "yes") << row.name;
    }
    if (!compress) {
      // Two subsets of fonts whose programs alone are 80 kB and more.
      EXPECT_LT(std::filesystem::file_size(path), 60'000u);
    }
    ExpectReadersQuiet(path, f.dir);
  }
}

// Whatever kind of program fontconfig hands out for a family a document names (a Type 1 program
// for "Arial Narrow", OpenType with CFF outlines, TrueType), its text prints and reads back as
// written, from a program of the kind the file says it is: a subset in a CID font; the program
// itself, or its bare CFF table, in a simple font.
TEST(PDFFonts, EveryKindOfFaceFontconfigGivesPrintsItsText) {
  ExpectUrwFonts();
  if (HasFatalFailure()) return;
  struct Case {
    std::u16string family;
    bool sfnt;
    std::string cid_type, simple_type;
  };
  const Case cases[] = {
      {u"Arial Narrow", false, "CID Type 0C", "Type 1"},
      {u"Nimbus Roman", true, "CID Type 0C", "Type 1C"},
      {u"Arial", true, "CID TrueType", "TrueType"},
  };
  constexpr std::u16string_view kBold = u"Bold (ends) here.";
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.family));
    const auto face = ResolveFontFace({c.family, kDefaultCharset, {}});
    const auto bold = ResolveFontFace({c.family, kDefaultCharset, {FontStyle::Bold}});
    ASSERT_TRUE(face && bold);
    ASSERT_EQ(face->HasSfntProgram(), c.sfnt) << "fontconfig gives another kind of program";
    for (bool cid : {true, false}) {
      SCOPED_TRACE(cid ? "CID font" : "simple font");
      FontTestFile f(/*use_cid_fonts=*/cid, /*embed_fonts=*/true);
      // A simple font's bytes are its code page's: the Czech text is the CID font's.
      const std::u16string_view second = cid ? kCzech : kLatin;
      f.Lines(f.Font(c.family), {kLatin, second});
      f.Lines(f.Font(c.family, {FontStyle::Bold}), {kBold});
      const auto path = f.Save();
      ExpectValidPdf(path);
      EXPECT_EQ(TextOf(path),
                Utf8(kLatin) + "\n" + Utf8(second) + "\n\n\f" + Utf8(kBold) + "\n\n\f");
      const auto rows = FontsOf(path);
      ASSERT_EQ(rows.size(), 2u);
      for (const FontRow& row : rows) {
        EXPECT_EQ(row.type, cid ? c.cid_type : c.simple_type) << row.name;
        EXPECT_EQ(row.emb, "yes") << row.name;
        if (cid) {
          EXPECT_EQ(row.sub, "yes") << row.name;
          EXPECT_EQ(row.uni, "yes") << row.name;
        }
      }
      // A few dozen glyphs: far less than the two programs.
      if (cid) {
        EXPECT_LT(std::filesystem::file_size(path),
                  (face->FontProgram().size() + bold->FontProgram().size()) / 2);
      }
      ExpectReadersQuiet(path, f.dir);
    }
  }
}

// A Type 1 program's three parts, from a PFB file's segments or a PFA file's text; a program cut
// short or of another kind has none.
TEST(PDFFonts, Type1ProgramsSplitIntoClearTextEncryptedPartAndTrailer) {
  auto segment = [](uint8_t type, std::string_view bytes) {
    std::string out{'\x80', static_cast<char>(type)};
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(bytes.size() >> shift);
    return out + std::string(bytes);
  };
  const std::string clear = "%!PS-AdobeFont-1.0: Test\ncurrentfile eexec\n";
  const std::string encrypted = std::string("\x01\x02\xFF\x00\x80", 5);
  const std::string trailer = std::string(64, '0') + "\ncleartomark\n";
  const std::string pfb =
      segment(1, clear) + segment(2, encrypted) + segment(1, trailer) + std::string{'\x80', '\x03'};
  const std::string pfa = clear + "d9d66f633b\n" + trailer;
  struct Case {
    const char* name;
    std::string program;
    bool split;
    size_t clear_text, encrypted;
  };
  const Case cases[] = {
      {"pfb", pfb, true, clear.size(), encrypted.size()},
      {"pfa", pfa, true, clear.size(), 10},
      {"pfb without its trailer", pfb.substr(0, pfb.size() - trailer.size() - 8), true,
       clear.size(), encrypted.size()},
      {"pfb segment longer than the file", pfb.substr(0, clear.size() + 3), false, 0, 0},
      {"pfb without its encrypted part", segment(1, clear), false, 0, 0},
      {"pfa without eexec", "%!PS-AdobeFont-1.0: Test\n" + trailer, false, 0, 0},
      {"sfnt", std::string("\x00\x01\x00\x00", 4), false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes =
        std::span(reinterpret_cast<const uint8_t*>(c.program.data()), c.program.size());
    const std::optional<Type1Program> parts = SplitType1Program(bytes);
    ASSERT_EQ(parts.has_value(), c.split);
    if (!parts) continue;
    EXPECT_EQ(parts->clear_text_size, c.clear_text);
    EXPECT_EQ(parts->encrypted_size, c.encrypted);
    const std::string data(parts->data.begin(), parts->data.end());
    EXPECT_EQ(data.substr(0, c.clear_text), clear);
    if (std::string_view(c.name).starts_with("pfb")) {
      EXPECT_EQ(data.substr(c.clear_text, c.encrypted), encrypted);
    }
  }
}

// Without CID fonts, a face with CFF outlines is a simple Type 1 font over its bare CFF program,
// whose encoding names the face's own glyphs.
TEST(PDFFonts, SimpleFontsWithCffOutlinesEmbedTheirCffProgram) {
  ExpectUrwFonts();
  if (HasFatalFailure()) return;
  const testing::PrivateFonts fonts({testing::kUrwFonts});
  FontTestFile f(/*use_cid_fonts=*/false, /*embed_fonts=*/true);
  fonts.Use(f.file);
  f.Lines(f.Font(u"Nimbus Sans", {}, 0), {kLatin});
  f.Lines(f.Font(u"Nimbus Roman", {FontStyle::Italic}, 204), {kCyrillic});
  f.Lines(f.Font(u"Nimbus Sans", {}, 161), {kGreek});
  const auto path = f.Save();
  ExpectValidPdf(path);
  const std::string text = TextOf(path);
  for (auto line : {kLatin, kCyrillic, kGreek}) {
    EXPECT_NE(text.find(Utf8(line)), std::string::npos) << Utf8(line) << "\n" << text;
  }
  const auto rows = FontsOf(path);
  EXPECT_EQ(rows.size(), 3u);
  for (const FontRow& row : rows) {
    EXPECT_EQ(row.type, "Type 1C") << row.name;
    EXPECT_EQ(row.emb, "yes") << row.name;
  }
  const std::string pdf = testing::ReadFileBytes(path);
  EXPECT_NE(pdf.find("/Subtype /Type1C"), std::string::npos);
  EXPECT_EQ(pdf.find("/OpenType"), std::string::npos);
  ExpectReadersQuiet(path, f.dir);
}

// Characters the run's TrueType font lacks are written in an OpenType fallback font.
TEST(PDFFonts, OpenTypeFallbackFontsShowWhatTheRunsFontLacks) {
  ExpectUrwFonts();
  if (HasFatalFailure()) return;
  const testing::PrivateFonts fonts({testing::kLiberationFonts, testing::kUrwFonts});
  // Only the URW fonts have the quantifiers and the arrow.
  constexpr std::u16string_view kSymbols = u"If \u2200x \u2203y then x \u21D2 y";
  const auto liberation = fonts.catalog->OpenFamily(u"Liberation Sans");
  ASSERT_TRUE(liberation);
  for (char32_t c : {U'\u2200', U'\u2203', U'\u21D2'}) {
    ASSERT_FALSE(liberation->HasGlyph(c)) << static_cast<uint32_t>(c);
  }
  for (bool use_cid_fonts : {true, false}) {
    FontTestFile f(use_cid_fonts, /*embed_fonts=*/true);
    fonts.Use(f.file);
    f.Lines(f.Font(u"Liberation Sans"), {kSymbols, kCzech});
    const auto path = f.Save();
    ExpectValidPdf(path);
    const std::string text = TextOf(path);
    for (auto line : {kSymbols, kCzech}) {
      EXPECT_NE(text.find(Utf8(line)), std::string::npos) << Utf8(line) << "\n" << text;
    }
    const auto rows = FontsOf(path);
    std::multiset<std::string> types;
    for (const FontRow& row : rows) {
      types.insert(row.type);
      EXPECT_EQ(row.emb, "yes") << row.name;
      if (row.type != "TrueType") {
        EXPECT_EQ(row.uni, "yes") << row.name;
      }
    }
    EXPECT_EQ(types.count(use_cid_fonts ? "CID TrueType" : "TrueType"), 1u);
    EXPECT_GE(types.count("CID Type 0C"), 1u);
    EXPECT_EQ(types.count("CID Type 0C") + 1, rows.size()) << "every fallback font is a URW font";
    ExpectReadersQuiet(path, f.dir);
  }
}

// A simple font shows what its code page and its face have, precomposed Vietnamese letters
// included; everything else goes to a fallback font instead of becoming "?".
TEST(PDFFonts, SimpleFontsShowEveryCharacterTheyCanAndFallBackForTheRest) {
  const testing::PrivateFonts fonts({testing::kLiberationFonts});
  struct Case {
    int32_t charset;
    std::u16string_view text;
  };
  constexpr std::u16string_view kVietnamese =
      u"Ti\u1EBFng Vi\u1EC7t c\u00F3 d\u1EA5u: \u0111\u01B0\u1EDDng ph\u1ED1";
  const Case cases[] = {
      {163, kVietnamese}, {0, kCzech}, {0, kCyrillic}, {238, kGreek}, {204, kVietnamese},
  };
  FontTestFile f(/*use_cid_fonts=*/false, /*embed_fonts=*/true);
  fonts.Use(f.file);
  for (const Case& c : cases) f.Lines(f.Font(u"Liberation Sans", {}, c.charset), {c.text});
  const auto path = f.Save();
  ExpectValidPdf(path);
  // A reader may give a letter back as its base and combining marks: compare canonical forms.
  const std::u16string text = Nfc(Utf8ToUtf16(TextOf(path)));
  for (const Case& c : cases) {
    EXPECT_NE(text.find(Nfc(c.text)), std::u16string::npos) << c.charset << ": " << Utf8(c.text);
  }
  EXPECT_EQ(text.find(u'?'), std::u16string::npos) << Utf8(text);
  ExpectReadersQuiet(path, f.dir);
}

// A font whose glyphs are known: 'a'..'j' map to glyphs 1..10, every advance 500 of 1000.
std::shared_ptr<const FontFace> LetterFont() {
  testing::TestFont font;
  std::map<uint16_t, uint16_t> map;
  for (uint16_t g = 0; g <= 10; ++g) {
    font.glyphs.push_back(testing::SimpleGlyph());
    font.advances.push_back(500);
    if (g > 0) map[static_cast<uint16_t>('a' + g - 1)] = g;
  }
  font.cmaps = {{3, 1, testing::Format4(map)}};
  return FontFace::FromBytes(font.Build(), 0);
}

TEST(PDFFonts, CidWidthsComeInRunsOfConsecutiveGlyphs) {
  struct Case {
    std::u16string text;
    std::string widths;
  };
  const Case cases[] = {
      {u"cdei", "/W [\r\n0 [500]\r\n3 [500 500 500]\r\n9 [500]\r\n]\r\n"},
      {u"ab", "/W [\r\n0 [500 500 500]\r\n]\r\n"},
      {u"", "/W [\r\n0 [500]\r\n]\r\n"},
  };
  const auto face = LetterFont();
  for (const Case& c : cases) {
    FontTestFile f(true, true);
    f.file.SetFontFactory([&](FontList& owner, const FontSpec& spec, FontCreationOptions options) {
      return CreatePDFFont(owner, spec, options, face);
    });
    auto* font = dynamic_cast<CIDFont*>(f.Font(u"Letters"));
    ASSERT_NE(font, nullptr);
    PageContent& content = f.file.AddPage().Content();
    content.SetFont(font);
    content.SelectFont(*font);
    if (!c.text.empty()) content.WriteText(c.text);
    const auto path = f.Save();
    ExpectValidPdf(path);
    const std::string pdf = testing::ReadFileBytes(path);
    EXPECT_NE(pdf.find(c.widths), std::string::npos) << Utf8(c.text);
    const std::string count = std::to_string(c.text.size()) + " beginbfchar";
    EXPECT_NE(pdf.find(count), std::string::npos) << Utf8(c.text);
  }
}

// A Symbol code its stand-in face does not map is drawn at the glyph the face has for it; the
// text (and ToUnicode) keeps the code. Other fonts give the code no glyph.
TEST(PDFFonts, SymbolCodesTakeTheStandInsGlyphAndKeepTheirText) {
  FontTestFile f(true, true);
  auto* symbol = dynamic_cast<CIDFont*>(f.Font(u"Symbol"));
  ASSERT_NE(symbol, nullptr);
  const uint16_t direct = symbol->Program().GetGlyphIndex(U'\uF0B7');
  if (direct != 0) GTEST_SKIP() << "the Symbol face maps its codes itself";
  EXPECT_TRUE(symbol->CanEncodeText(U'\uF0B7'));
  const std::string encoded = symbol->EncodeText(u"\uF0B7");
  EXPECT_NE(encoded, "<0000>");
  ASSERT_EQ(symbol->CharCache().Count(), 1);
  EXPECT_EQ(symbol->CharCache().GetCacheItem(0).CharCode(), U'\uF0B7');
  auto* plain = dynamic_cast<CIDFont*>(f.Font(u"DejaVu Sans"));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->CanEncodeText(U'\uF0B7'));
}

// A symbol font's low byte is the same symbol as its private-range code: the PDF draws what the
// layout measured (a Wingdings check mark, a Symbol bullet), not the stand-in's Latin letter.
TEST(PDFFonts, SymbolFontLowBytesDrawTheirSymbols) {
  FontTestFile f(true, true);
  const std::pair<const char16_t*, char16_t> cases[] = {{u"Wingdings", u'\u00FC'},
                                                        {u"Symbol", u'\u00B7'}};
  for (const auto& [family, low] : cases) {
    SCOPED_TRACE(Utf8(family));
    auto* font = dynamic_cast<CIDFont*>(f.Font(family));
    ASSERT_NE(font, nullptr);
    const std::u16string private_code(1, static_cast<char16_t>(0xF000 + low));
    EXPECT_EQ(font->ShownCharacter(low), font->ShownCharacter(private_code[0]));
    EXPECT_EQ(font->EncodeText(std::u16string(1, low)), font->EncodeText(private_code));
  }
}

// A Wingdings check mark whose character the stand-in face lacks is written in the first family
// that has it, and its text stays the code.
TEST(PDFFonts, SymbolCodesTheStandInLacksGoToAFontWithTheirCharacter) {
  const testing::PrivateFonts fonts(
      {testing::kLiberationFonts, "/usr/share/fonts/truetype/dejavu"});
  FontTestFile f(true, true);
  fonts.Use(f.file);
  auto* wingdings = dynamic_cast<CIDFont*>(f.Font(u"Wingdings"));
  ASSERT_NE(wingdings, nullptr);
  ASSERT_EQ(wingdings->Program().GetGlyphIndex(U'\u2714'), 0) << "the stand-in has the check mark";
  EXPECT_EQ(wingdings->ShownCharacter(U'\uF0FC'), U'\u2714');
  PageContent& content = f.Lines(wingdings, {u"\uF0FC"});
  // The check mark, not the missing glyph, is written, in a font of its own.
  EXPECT_NE(content.Operators().find("ActualText <FEFFF0FC>"), std::string::npos)
      << content.Operators();
  EXPECT_EQ(content.Operators().find("<0000>"), std::string::npos) << content.Operators();
  const auto path = f.Save();
  ExpectValidPdf(path);
  EXPECT_NE(TextOf(path).find(Utf8(u"\uF0FC")), std::string::npos);
  std::set<std::string> families;
  for (const FontRow& row : FontsOf(path)) {
    EXPECT_EQ(row.emb, "yes") << row.name;
    families.insert(row.name.substr(7));
  }
  EXPECT_TRUE(families.count("DejaVu Sans")) << families.size();
}

TEST(PDFFonts, CidTextIsGlyphIndexesAndEveryCharacterReachesToUnicode) {
  FontTestFile f(true, true);
  auto* font = dynamic_cast<CIDFont*>(f.Font(u"DejaVu Sans"));
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->TTFFile(), nullptr) << "read by our own TrueType reader";
  const uint16_t a = font->TTFFile()->GetGlyphIndex(U'A');
  const uint16_t tetragram = font->TTFFile()->GetGlyphIndex(U'\U0001D306');
  ASSERT_NE(tetragram, 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "<%04X%04X%04X>", a, a, tetragram);
  EXPECT_EQ(font->EncodeText(u"AA\U0001D306"), expected);
  EXPECT_EQ(font->CharCache().Count(), 2);
  EXPECT_EQ(font->TextWidth(u"\U0001D306"), font->TTFFile()->GetCharWidthByGlyphIndex(tetragram));
  EXPECT_EQ(font->EncodeText(u"\xD800"), "<0000>") << "a lone surrogate has no glyph";

  // 250 different characters: the map comes in blocks of at most 100 entries.
  std::u16string many;
  for (char16_t c = 0x0410; c < 0x0410 + 64; ++c) many += c;
  for (char16_t c = 0x0021; c < 0x0021 + 94; ++c) many += c;
  for (char16_t c = 0x00A1; c < 0x00A1 + 89; ++c) many += c;
  PageContent& content = f.Lines(font, {many, u"\U0001D306"});
  (void)content;
  const auto path = f.Save();
  ExpectValidPdf(path);
  const std::string pdf = testing::ReadFileBytes(path);
  EXPECT_NE(pdf.find("<D834DF06>"), std::string::npos) << "the character as its UTF-16 pair";
  static const std::regex kBlock(R"((\d+) beginbfchar)");
  int32_t total = 0;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), kBlock); it != std::sregex_iterator();
       ++it) {
    const int32_t count = std::stoi((*it)[1]);
    EXPECT_LE(count, 100);
    total += count;
  }
  EXPECT_EQ(total, font->CharCache().Count());
  EXPECT_NE(TextOf(path).find(Utf8(u"\U0001D306")), std::string::npos);
}

TEST(PDFFonts, SubsetTagsDifferBetweenSubsets) {
  FontTestFile f(true, true);
  // The same family in two character sets is two fonts with the same glyphs: a digest alone
  // would give them one tag.
  std::vector<CustomFont*> fonts = {f.Font(u"Arial", {}, 0), f.Font(u"Arial", {}, 238),
                                    f.Font(u"Times New Roman"), f.Font(u"Carlito")};
  for (CustomFont* font : fonts) f.Lines(font, {u"Same text"});
  const auto path = f.Save();
  ExpectValidPdf(path);
  std::set<std::string> tags;
  for (CustomFont* font : fonts) {
    auto* cid = dynamic_cast<CIDFont*>(font);
    ASSERT_NE(cid, nullptr);
    EXPECT_TRUE(std::regex_match(cid->SubsetFontTag(), std::regex("[A-Z]{6}\\+")));
    tags.insert(cid->SubsetFontTag());
  }
  EXPECT_EQ(tags.size(), fonts.size());
}

// A font that is not embedded keeps the document's name, written as a valid PDF name.
TEST(PDFFonts, NamesOfFontsNotEmbeddedAreValidPdfNames) {
  FontTestFile f(false, false);
  CustomFont* font = f.Font(u"Arial (Test)#1/\u00C9", {FontStyle::Bold});
  f.Lines(font, {u"Name"});
  const auto path = f.Save();
  ExpectValidPdf(path);
  const std::string pdf = testing::ReadFileBytes(path);
  EXPECT_NE(pdf.find("Arial#20#28Test#29#231#2F#C3#89,Bold"), std::string::npos);
}

TEST(PDFFontsManager, RemembersFamiliesAndEnumeratesOnce) {
  FontsManager manager(FontCatalog::System());
  const FontGlyphsInfo* king = manager.GetFontInfoForSymbol(U'\u2654');
  ASSERT_NE(king, nullptr);
  EXPECT_TRUE(king->HasGlyph(U'\u2654'));
  const int32_t examined = manager.CachedInfoCount();
  EXPECT_FALSE(manager.AllFontsProcessed());
  EXPECT_EQ(manager.GetFontInfoForSymbol(U'\u2655'), king) << "answered from memory";
  EXPECT_EQ(manager.CachedInfoCount(), examined);
  // A private-use character no installed font has: every family is examined once, then never again.
  EXPECT_EQ(manager.GetFontInfoForSymbol(U'\U0010FFFD'), nullptr);
  EXPECT_TRUE(manager.AllFontsProcessed());
  const int32_t all = manager.CachedInfoCount();
  EXPECT_EQ(all, static_cast<int32_t>(FontCatalog::System().Families().size()));
  EXPECT_EQ(manager.GetFontInfoForSymbol(U'\U0010FFFC'), nullptr);
  EXPECT_EQ(manager.CachedInfoCount(), all);
  EXPECT_TRUE(manager.Exists(u"dejavu sans"));
}

// Asked again, in any order, for characters found early, late or nowhere, the manager answers the
// first remembered family that covers each.
TEST(PDFFontsManager, AnswersTheFirstRememberedFamilyThatCoversACharacter) {
  testing::PrivateFonts fonts({testing::kUrwFonts, testing::kLiberationFonts});
  FontsManager& manager = *fonts.manager;
  const char32_t asked[] = {U'A',      U'\u2701', U'A',          U'\u0416', U'\U0010FFFD',
                            U'\u2701', U'A',      U'\U0010FFFD', U'\u0416'};
  for (char32_t c : asked) {
    const FontGlyphsInfo* answer = manager.GetFontInfoForSymbol(c);
    const FontGlyphsInfo* first = nullptr;
    for (int32_t i = 0; i < manager.CachedInfoCount() && first == nullptr; ++i) {
      if (manager.GetCachedInfo(i).HasGlyph(c)) first = &manager.GetCachedInfo(i);
    }
    EXPECT_EQ(answer, first) << static_cast<uint32_t>(c);
    if (c == U'A' || c == U'\U0010FFFD') {
      EXPECT_EQ(answer == nullptr, c == U'\U0010FFFD');
    }
  }
  EXPECT_TRUE(manager.AllFontsProcessed());
}

TEST(PDFFontsManager, FallbackFontsAreRegularStyle) {
  FontTestFile f(true, true);
  CustomFont* bold = f.Font(u"Arial", {FontStyle::Bold});
  CustomFont* fallback = PDFFontsManager().GetFontForSymbol(U'\u2654', *bold);
  ASSERT_NE(fallback, bold);
  EXPECT_TRUE(fallback->Style().Empty());
  EXPECT_TRUE(fallback->CanEncodeText(U'\u2654'));
}

}  // namespace
}  // namespace qw::pdf
