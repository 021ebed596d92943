// Text bricks reach the PDF as the glyphs the layout shaped: joined Arabic and Devanagari
// conjuncts print as HarfBuzz forms them (the glyph ids hb-shape gives for the same font file),
// each at the advance the layout measured, and pdftotext still gives the characters back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "base/utf.h"
#include "platform/fonts/device_context.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/report_render_canvas.h"
#include "printing/pdf/pdf_cid_font.h"
#include "printing/pdf/pdf_test_support.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf {
namespace {

using testing::RunTool;

// The layout's shaping of a text: the platform shaper over the installed family, advances in
// canvas units of a font whose em is `em`.
struct Measured {
  std::vector<uint16_t> glyphs;
  std::vector<int32_t> widths;
  std::vector<uint8_t> program;  // the face's font file, for hb-shape
};

Measured Measure(std::u16string_view family, std::u16string_view text, double em) {
  FontRequest request;
  request.height = -em;
  request.face_name = std::u16string(family);
  DeviceContext dc;
  dc.SelectFont(MakeFont(request, FontCatalog::System()));
  ShapedGlyphs shaped;
  EXPECT_TRUE(ShapeText(dc, text, kShapeWithLigatures | kShapeWithKerning, shaped));
  Measured m;
  const auto program = dc.Font()->Face()->FontProgram();
  m.program.assign(program.begin(), program.end());
  double x = 0;
  for (size_t i = 0; i < shaped.glyphs.size(); ++i) {
    m.glyphs.push_back(static_cast<uint16_t>(shaped.glyphs[i]));
    const double next = x + shaped.advances[i] * em / shaped.units_per_em;
    m.widths.push_back(static_cast<int32_t>(std::lround(next) - std::lround(x)));
    x = next;
  }
  return m;
}

// hb-shape's glyph ids for the text in the font file.
std::vector<uint16_t> HbShapeGlyphs(const std::string& font_file, std::u16string_view text) {
  const auto result = RunTool({"hb-shape", "--no-glyph-names", "--no-positions", "--no-clusters",
                               font_file, Utf16ToUtf8(text)});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::vector<uint16_t> glyphs;
  static const std::regex kId(R"(\d+)");
  for (auto it = std::sregex_iterator(result.output.begin(), result.output.end(), kId);
       it != std::sregex_iterator(); ++it) {
    glyphs.push_back(static_cast<uint16_t>(std::stoul(it->str())));
  }
  return glyphs;
}

// The glyph ids of every TJ hex string of an uncompressed content stream, in order.
std::vector<uint16_t> WrittenGlyphs(const std::string& ops) {
  std::vector<uint16_t> glyphs;
  static const std::regex kArray(R"(\[([^\]]*)\] TJ)");
  static const std::regex kHex(R"(<([0-9A-F]+)>)");
  for (auto a = std::sregex_iterator(ops.begin(), ops.end(), kArray); a != std::sregex_iterator();
       ++a) {
    const std::string inner = (*a)[1];
    for (auto h = std::sregex_iterator(inner.begin(), inner.end(), kHex);
         h != std::sregex_iterator(); ++h) {
      const std::string digits = (*h)[1];
      for (size_t i = 0; i + 4 <= digits.size(); i += 4)
        glyphs.push_back(static_cast<uint16_t>(std::stoul(digits.substr(i, 4), nullptr, 16)));
    }
  }
  return glyphs;
}

// The text without white space and without the embedding marks pdftotext puts around a
// right-to-left line (U+202B, U+202C).
std::string WithoutSpace(std::string s) {
  for (const char* mark : {"\u202B", "\u202C"}) {
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark)) s.erase(at, 3);
  }
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n' && c != '\f' && c != '\r') out += c;
  }
  return out;
}

TEST(ShapedPdfText, ArabicAndDevanagariPrintTheGlyphsTheLayoutShaped) {
  const struct {
    const char* name;
    std::u16string family;
    std::u16string word;
    // The family whose face has the glyphs, when the run's family lacks them.
    std::u16string fallback;
  } cases[] = {
      // Five letters joined: initial, medial and final forms, none of them the letters' own glyph.
      {"Arabic", u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627", u""},
      // Namaste: the half form of sa joins ta (one conjunct glyph), the vowel sign e sits on it.
      {"Devanagari", u"Lohit Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947", u""},
      // A run's font without Arabic: the fallback font's face shapes the letters, joined too.
      {"Arabic in a Latin font", u"Liberation Serif", u"\u0645\u0631\u062D\u0628\u0627",
       u"DejaVu Sans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    File file;
    file.SetFontFactory(PDFFontFactory());
    file.SetUseCIDFonts(true);
    file.SetCompressStreams(false);
    PageContent& content = file.AddPage().Content();
    ReportRenderCanvas canvas(file, content);
    const Measured m = Measure(c.fallback.empty() ? c.family : c.fallback, c.word, 20);
    ASSERT_FALSE(m.glyphs.empty());
    // The layout's glyphs are HarfBuzz's for that font file.
    const auto font_file = dir.File("font.ttf");
    std::ofstream(font_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(m.program.data()),
               static_cast<std::streamsize>(m.program.size()));
    EXPECT_EQ(m.glyphs, HbShapeGlyphs(font_file.string(), c.word));
    int32_t width = 0;
    for (int32_t w : m.widths) width += w;
    painting::CanvasFont font;
    font.family = c.family;
    font.em_height = 20;
    canvas.DrawMeasuredText({40, 40, 40 + width, 64}, font, c.word, m.glyphs, m.widths);
    EXPECT_EQ(WrittenGlyphs(content.Operators()), m.glyphs) << content.Operators();

    const auto path = dir.File("shaped.pdf");
    file.SaveToFile(path);
    const auto check = RunTool({"qpdf", "--check", path.string()});
    EXPECT_EQ(check.exit_code, 0) << check.output;
    const auto fonts = RunTool({"pdffonts", path.string()});
    EXPECT_NE(fonts.output.find("CID TrueType"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find("yes yes yes"), std::string::npos) << fonts.output;
    const auto text = RunTool({"pdftotext", path.string(), "-"});
    EXPECT_EQ(WithoutSpace(text.output), Utf16ToUtf8(c.word)) << text.output;
  }
}

// A ligature is one glyph for two characters: its ToUnicode entry gives both back. Each glyph is
// placed where the layout put it, even where the font's own advance differs.
TEST(ShapedPdfText, LigaturesGiveTheirCharactersAndGlyphsSitAtTheLayoutsAdvances) {
  testing::TempDir dir;
  File file;
  file.SetFontFactory(PDFFontFactory());
  file.SetUseCIDFonts(true);
  file.SetCompressStreams(false);
  PageContent& content = file.AddPage().Content();
  ReportRenderCanvas canvas(file, content);
  const std::u16string word = u"office";
  const Measured m = Measure(u"DejaVu Sans", word, 20);
  ASSERT_LT(m.glyphs.size(), word.size()) << "DejaVu Sans joins f and i";
  painting::CanvasFont font;
  font.family = u"DejaVu Sans";
  font.em_height = 20;
  // The same word twice, the second time with 3 units more after its first glyph.
  Measured wider = m;
  wider.widths[0] += 3;
  int32_t width = 0;
  for (int32_t w : m.widths) width += w;
  canvas.DrawMeasuredText({40, 40, 40 + width, 64}, font, word, m.glyphs, m.widths);
  canvas.DrawMeasuredText({40, 80, 43 + width, 104}, font, word, wider.glyphs, wider.widths);
  // Where each glyph of each TJ lands, by the font's widths and the array's adjustments.
  auto* cid = dynamic_cast<CIDFont*>(content.Font());
  ASSERT_NE(cid, nullptr);
  const std::string& ops = content.Operators();
  std::vector<std::vector<double>> placed;
  static const std::regex kArray(R"(\[([^\]]*)\] TJ)");
  static const std::regex kToken(R"(<([0-9A-F]+)>|(-?[0-9]+))");
  for (auto a = std::sregex_iterator(ops.begin(), ops.end(), kArray); a != std::sregex_iterator();
       ++a) {
    const std::string inner = (*a)[1];
    std::vector<double>& x = placed.emplace_back();
    double at = 0;
    for (auto t = std::sregex_iterator(inner.begin(), inner.end(), kToken);
         t != std::sregex_iterator(); ++t) {
      if ((*t)[2].matched) {
        at -= std::stod((*t)[2]) * 20 / 1000;
        continue;
      }
      const std::string digits = (*t)[1];
      for (size_t i = 0; i + 4 <= digits.size(); i += 4) {
        x.push_back(at);
        const auto glyph = static_cast<uint16_t>(std::stoul(digits.substr(i, 4), nullptr, 16));
        at += cid->Program().GetCharWidthByGlyphIndex(glyph) * 20.0 / 1000;
      }
    }
  }
  ASSERT_EQ(placed.size(), 2u) << ops;
  // Each glyph lies within 3 thousandths of the em of where the layout put it.
  for (size_t run = 0; run < 2; ++run) {
    const std::vector<int32_t>& widths = run == 0 ? m.widths : wider.widths;
    ASSERT_EQ(placed[run].size(), widths.size());
    double x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      EXPECT_NEAR(placed[run][i], x, 3 * 20 / 1000.0 + 1e-9) << "run " << run << " glyph " << i;
      x += widths[i];
    }
  }
  EXPECT_EQ(ops.find("ActualText"), std::string::npos) << ops;
  const auto path = dir.File("ligature.pdf");
  file.SaveToFile(path);
  const auto text = RunTool({"pdftotext", path.string(), "-"});
  EXPECT_EQ(WithoutSpace(text.output), "officeoffice") << text.output;
}

// A glyph run lies inside the canvas's clip, window origin and transform like any other text: the
// operators up to its own origin are those of the same text written by characters.
TEST(ShapedPdfText, GlyphRunsTakeTheCanvasOriginTransformAndClip) {
  auto prologue = [](bool with_glyphs) {
    File file;
    file.SetFontFactory(PDFFontFactory());
    file.SetUseCIDFonts(true);
    PageContent& content = file.AddPage().Content();
    ReportRenderCanvas canvas(file, content);
    canvas.SetWindowOrg({-300, -200});
    painting::Matrix rotation;
    rotation.Rotate(30);
    canvas.SetWorldTransform(rotation);
    canvas.IntersectClipRgn({0, 0, 400, 300});
    const Measured m = Measure(u"DejaVu Sans", u"Word", 20);
    painting::CanvasFont font;
    font.family = u"DejaVu Sans";
    font.em_height = 20;
    if (with_glyphs) {
      canvas.DrawMeasuredText({40, 40, 140, 64}, font, u"Word", m.glyphs, m.widths);
    } else {
      canvas.DrawMeasuredText({40, 40, 140, 64}, font, u"Word", {}, {});
    }
    // Up to the move to the text's top-left corner.
    const std::string& ops = content.Operators();
    const std::string corner = "1.0000 0.0000 0.0000 1.0000 40.0000 -40.0000 cm";
    const size_t at = ops.find(corner);
    return at == std::string::npos ? ops : ops.substr(0, at + corner.size());
  };
  const std::string shaped = prologue(true);
  EXPECT_NE(shaped.find(" cm"), std::string::npos) << shaped;
  EXPECT_NE(shaped.find("W"), std::string::npos) << shaped;
  EXPECT_EQ(shaped, prologue(false));
}

// Text the layout measured in another face, or with characters the font lacks, still prints:
// shaped in the PDF font's face and fitted to the bounds, or through the fallback fonts.
TEST(ShapedPdfText, GlyphsOfAnotherFaceAndMissingCharactersKeepTheirText) {
  testing::TempDir dir;
  File file;
  file.SetFontFactory(PDFFontFactory());
  file.SetUseCIDFonts(true);
  file.SetCompressStreams(false);
  PageContent& content = file.AddPage().Content();
  ReportRenderCanvas canvas(file, content);
  painting::CanvasFont font;
  font.family = u"Liberation Serif";
  font.em_height = 20;
  const Measured other = Measure(u"DejaVu Sans", u"Word", 20);
  canvas.DrawMeasuredText({40, 40, 140, 64}, font, u"Word", other.glyphs, other.widths);
  // The chess king is not in Liberation Serif: the character path takes a fallback font.
  const std::u16string king = u"K\u2654";
  const Measured serif = Measure(u"Liberation Serif", king, 20);
  canvas.DrawMeasuredText({40, 80, 140, 104}, font, king, serif.glyphs, serif.widths);
  const auto path = dir.File("other.pdf");
  file.SaveToFile(path);
  const auto check = RunTool({"qpdf", "--check", path.string()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  const auto text = RunTool({"pdftotext", path.string(), "-"});
  EXPECT_NE(text.output.find("Word"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find(Utf16ToUtf8(king)), std::string::npos) << text.output;
}

// Seeded random texts of mixed scripts, marks, controls, lone surrogates and characters beyond
// the BMP, with glyphs and widths that may or may not be the layout's: every run is written and
// the file stays valid.
TEST(ShapedPdfText, RandomRunsKeepTheFileValid) {
  constexpr char32_t kPool[] = {U'a',      U'f',      U'i',      U' ',          U'\t',
                                U'\u0301', U'\u0645', U'\u0644', U'\u0627',     U'\u05D0',
                                U'\u0928', U'\u094D', U'\u0938', U'\u2654',     U'\u4E00',
                                U'\uF0FC', U'\u200D', U'\uFFFD', U'\U0001D434', U'\U0001F600',
                                U'0',      U'\u00A0'};
  std::mt19937 random(47);
  testing::TempDir dir;
  File file;
  file.SetFontFactory(PDFFontFactory());
  file.SetUseCIDFonts(true);
  PageContent& content = file.AddPage().Content();
  ReportRenderCanvas canvas(file, content);
  const std::u16string families[] = {u"Liberation Serif", u"DejaVu Sans", u"Lohit Devanagari",
                                     u"Wingdings"};
  for (int run = 0; run < 300; ++run) {
    std::u16string text;
    const int length = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      if (random() % 40 == 0) {
        text += static_cast<char16_t>(0xD800 + random() % 0x800);  // a lone surrogate
        continue;
      }
      AppendCodePoint(text, kPool[random() % std::size(kPool)]);
    }
    painting::CanvasFont font;
    font.family = families[random() % std::size(families)];
    font.em_height = 4 + random() % 40;
    font.orientation = random() % 4 == 0 ? static_cast<int32_t>(random() % 3600) : 0;
    std::vector<uint16_t> glyphs;
    std::vector<int32_t> widths;
    const int glyph_count = static_cast<int>(random() % 14);
    for (int i = 0; i < glyph_count; ++i) {
      glyphs.push_back(static_cast<uint16_t>(random() % 3000));
      widths.push_back(static_cast<int32_t>(random() % 40) - 5);
    }
    const int32_t x = static_cast<int32_t>(random() % 400),
                  y = static_cast<int32_t>(random() % 700);
    canvas.DrawMeasuredText({x, y, x + static_cast<int32_t>(random() % 300), y + 30}, font, text,
                            glyphs, widths);
  }
  const auto path = dir.File("random.pdf");
  file.SaveToFile(path);
  const auto check = RunTool({"qpdf", "--check", path.string()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  EXPECT_EQ(RunTool({"pdftotext", path.string(), "-"}).exit_code, 0);
  EXPECT_EQ(testing::RenderWithReaders(path, dir), "");
}

}  // namespace
}  // namespace qw::pdf
