#include "printing/pdf/pdf_text_output.h"

#include <gtest/gtest.h>

#include "printing/pdf/pdf_font_test_support.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {
namespace {

using testing::FontTestFile;

size_t Count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

struct TextFixture {
  FontTestFile file{true, true};
  PageContent& content = file.file.AddPage().Content();

  explicit TextFixture(FontStyles style = {}) {
    content.SetFont(file.Font(u"Arial", style));
    content.SetFontSize(16);
  }
  // The operators written from now on.
  std::string Since(size_t mark) const { return content.Operators().substr(mark); }
};

TEST(PDFTextOutput, NeedsASelectedFont) {
  FontTestFile f(true, true);
  PageContent& content = f.file.AddPage().Content();
  try {
    TextOut(content, u"x", 0, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Font not selected");
  }
  EXPECT_TRUE(content.Operators().empty());
}

TEST(PDFTextOutput, CharacterSpacingIsWrittenOnceAndWidens) {
  TextFixture t;
  const double plain = TextWidth(t.content, u"abc");
  const size_t mark = t.content.Operators().size();
  PageContentTextOutHelper helper(t.content, 1, 0);
  helper.SetText(u"abc");
  EXPECT_DOUBLE_EQ(helper.Output(), plain + 2);
  EXPECT_EQ(Count(t.Since(mark), "1.0000 Tc"), 1u);
  EXPECT_EQ(Count(t.Since(mark), " Tj"), 1u);
}

TEST(PDFTextOutput, WordSpacingMovesEachSegment) {
  TextFixture t;
  const double space = TextWidth(t.content, u" ");
  const size_t mark = t.content.Operators().size();
  PageContentTextOutHelper helper(t.content, 0, 2);
  helper.SetText(u"ab cd");
  helper.Output();
  const std::string ops = t.Since(mark);
  EXPECT_EQ(Count(ops, " Tj"), 3u);
  EXPECT_EQ(Count(ops, " Td"), 3u);
  EXPECT_NE(ops.find(PDFFloatToStr(space + 2) + " 0.0000 Td"), std::string::npos) << ops;
}

TEST(PDFTextOutput, SegmentsForWordSpacing) {
  struct Case {
    std::u16string text;
    int32_t code_page;
    std::vector<std::u16string> segments;
  };
  const Case cases[] = {
      {u"ab  cd", 1252, {u"ab", u" ", u" ", u"cd"}},
      {u"a\tb", 1252, {u"a", u"\t", u"b"}},
      {u"a\r\nb", 1252, {u"a", u"\r", u"\n", u"b"}},
      {u"x\u65E5\u672C\u3002y", 1252, {u"x", u"\u65E5", u"\u672C\u3002", u"y"}},
      // The fullwidth A is two bytes in Shift-JIS, one word in a Western code page.
      {u"ab\uFF21cd", 932, {u"ab", u"\uFF21", u"cd"}},
      {u"ab\uFF21cd", 1252, {u"ab\uFF21cd"}},
      {u"", 1252, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageContentTextOutHelper::Segments(c.text, c.code_page), c.segments);
  }
}

TEST(PDFTextOutput, FallbackSwitchesFontsOnlyForMissingCharacters) {
  TextFixture t;
  t.content.SelectFont(*t.content.Font());
  size_t mark = t.content.Operators().size();
  PageContentTextOutHelper plain(t.content, 0, 0);
  plain.SetText(u"Plain text");
  plain.Output();
  EXPECT_EQ(Count(t.Since(mark), " Tf"), 0u);

  mark = t.content.Operators().size();
  CustomFont* own = t.content.Font();
  PageContentTextOutHelper mixed(t.content, 0, 0);
  mixed.SetText(u"A\u2654B");
  const double width = mixed.Output();
  const std::string ops = t.Since(mark);
  EXPECT_EQ(Count(ops, " Tf"), 2u) << ops;  // to the fallback font and back
  EXPECT_EQ(t.content.Font(), own);
  EXPECT_EQ(Count(ops, " Tj"), 3u);
  EXPECT_DOUBLE_EQ(width, TextWidth(t.content, u"A\u2654B"));
  EXPECT_GT(TextWidth(t.content, u"\u2654"), 0);
}

// The text's baseline lies the face's cell ascent below its top, where the layout puts it; the
// lines keep their places from it. Font size 16: lines 1 point wide, 0.08 em below the baseline
// and 0.42 em above it, plus a point (a face of ascent 0.92 puts them 17.5 and 9.5 points below
// the top).
TEST(PDFTextOutput, TheBaselineAndTheLinesSitTheFacesCellAscentBelowTheTop) {
  struct Case {
    FontStyles style;
    double below_baseline;
  };
  const Case cases[] = {{{FontStyle::Underline}, 0.08 * 16}, {{FontStyle::Strikeout}, -0.42 * 16}};
  for (const Case& c : cases) {
    TextFixture t(c.style);
    TextOut(t.content, u"Lined", 50, 100);
    const double baseline = CellAscent(*t.content.Font()) * 16;
    ASSERT_NE(baseline, 0.92 * 16) << "a face whose cell ascent shows the baseline moved";
    const std::string ops = t.content.Operators();
    EXPECT_NE(ops.find("50.0000 " + PDFFloatToStr(792 - 100 - baseline) + " Td"), std::string::npos)
        << ops;
    const std::string line_y = PDFFloatToStr(792 - (100 + baseline + c.below_baseline + 1.5));
    EXPECT_NE(ops.find("1.0000 w"), std::string::npos) << ops;
    EXPECT_NE(ops.find("50.0000 " + line_y + " m"), std::string::npos) << ops;
    EXPECT_EQ(Count(ops, "\r\ns\r\n"), 1u) << ops;
    EXPECT_EQ(ops.substr(0, 3), "q\r\n");
    EXPECT_EQ(ops.substr(ops.size() - 3), "Q\r\n");
  }
}

TEST(PDFTextOutput, AdjustFontSizeFitsTheWidth) {
  TextFixture t;
  AdjustFontSize(t.content, u"", 100);
  EXPECT_EQ(t.content.FontSize(), 16);
  AdjustFontSize(t.content, u"Fit me", 100);
  EXPECT_NEAR(TextWidth(t.content, u"Fit me"), 100, 1e-9);
}

TEST(PDFTextOutput, RotatedTextTransformsBeforeWriting) {
  TextFixture t;
  DrawText(t.content, u"Up", {100, 200}, 90);
  const std::string ops = t.content.Operators();
  EXPECT_NE(ops.find("1.0000 0.0000 0.0000 1.0000 100.0000 592.0000 cm"), std::string::npos) << ops;
  EXPECT_NE(ops.find("0.0000 1.0000 -1.0000 0.0000 0.0000 0.0000 cm"), std::string::npos) << ops;
  EXPECT_NE(ops.find(" Tj"), std::string::npos);
}

TEST(PDFBiDiHelper, ReversesRightToLeftRuns) {
  struct Case {
    std::u16string in;
    std::u16string out;
  };
  const Case cases[] = {
      // A three-letter Hebrew word with the comma and space after it.
      {u"a \u05E9\u05DC\u05DD, b", u"a  ,\u05DD\u05DC\u05E9b"},
      {u"x\u05D0y", u"x\u05D0y"},  // one letter alone stays
      {u"plain", u"plain"},
  };
  for (const Case& c : cases) {
    std::u16string s = c.in;
    PDFBiDiHelper::CheckString(s);
    EXPECT_EQ(s, c.out);
  }
  EXPECT_TRUE(PDFBiDiHelper::IsBiDiCharacter(u'\u0627'));
  EXPECT_FALSE(PDFBiDiHelper::IsBiDiCharacter(u'A'));
}

}  // namespace
}  // namespace qw::pdf

namespace qw::pdf {
namespace {

// Characters no installed font has print as the missing glyph; their text still reaches
// pdftotext, each as itself, through the span's actual text.
TEST(PDFTextOutput, CharactersWithoutAGlyphKeepTheirText) {
  FontTestFile f(true, true);
  // Private-use characters: no installed family has them.
  f.Lines(f.Font(u"Arial"), {u"A\uE101\uE102B"});
  const auto path = f.Save();
  EXPECT_EQ(testing::RunTool({"qpdf", "--check", path.string()}).exit_code, 0);
  const std::string text = testing::RunTool({"pdftotext", path.string(), "-"}).output;
  EXPECT_NE(text.find("A\xEE\x84\x81\xEE\x84\x82"
                      "B"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace qw::pdf
