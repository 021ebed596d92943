/*
 * Feeds small HTML pages through ReadHtml and checks what their CSS leaves in the document model.
 * Character formatting is looked up by a run's text with RunFormatting, while paragraph and page
 * settings are read from the model that ReadHtml returns beside the text. The tests go from the
 * cascade and rejected colours through font sizes and indents to body margins and the treatment of
 * spaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/html/import/html_read.h"
#include "model/core/web_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw::html {
namespace {

// Colours carry alpha in the top byte, so opaque red is 0xFFFF0000 and differs from 0, which the
// cases below expect where no rule sets a colour.
constexpr AlphaColor kRed = 0xFFFF0000;
constexpr AlphaColor kBlue = 0xFF0000FF;

// Which colour the run gets: the cascade's order decides.
TEST(HtmlCss, RulesAndStyleAttributesCascade) {
  struct Case {
    // The run is named by its whole text, so "a\vb" also requires that the line break, stored as
    // \v, shares one run with the letters around it.
    const char* html;
    const char16_t* run;
    AlphaColor color;
  };
  const std::vector<Case> cases = {
      {"<style>p{color:red}</style><p>x</p>", u"x", kRed},
      {"<style>.c{color:red}</style><p class='b c'>x</p><p>y</p>", u"x", kRed},
      {"<style>.c{color:red}</style><p class='b c'>x</p><p>y</p>", u"y", 0},
      {"<style>#top{color:red}</style><p id=Top>x</p>", u"x", kRed},
      {"<style>#a{color:red}</style><p id=a style='color:blue'>x</p>", u"x", kBlue},
      // Specificity wins over order; order decides between equals, across blocks too.
      {"<style>p.c{color:red} p{color:blue}</style><p class=c>x</p>", u"x", kRed},
      {"<style>p{color:red} p{color:blue}</style><p>x</p>", u"x", kBlue},
      {"<style>p{color:red} p{color:green}</style><style>p{color:blue}</style><p>x", u"x", kBlue},
      {"<style>div p{color:red}</style><div><p>x</p></div><p>y</p>", u"x", kRed},
      {"<style>div p{color:red}</style><div><p>x</p></div><p>y</p>", u"y", 0},
      {"<style>div > p{color:red}</style><div><b><p>x</p></b></div>", u"x", 0},
      {"<style>a:hover{color:red}</style><p><a name=n>x</a></p>", u"x", 0},
      {"<style>p[title]{color:red}</style><p title=t>x</p><p>y</p>", u"x", kRed},
      // An attribute rule still holds after an inner tag closes and the paragraph is styled
      // again.
      {"<style>p[title]{color:red}</style><p title=t>a<b>b</b>c</p>", u"c", kRed},
      {"<p><span style='color:red'>a</span>b</p>", u"a", kRed},
      {"<p><span style='color:red'>a</span>b</p>", u"b", 0},
      // A p rule styles a break inside the paragraph, and what the break's own style sets ends
      // with the break.
      {"<style>p{color:red}</style><p>a<br>b</p>", u"a\vb", kRed},
      {"<p>a<br style='color:red'>b</p>", u"b", 0},
      {"<p style='color:red' style='color:blue'>x</p>", u"x", kRed},
      {"<style>@media print { p{color:red} }</style><p>x</p>", u"x", 0},
  };
  for (const Case& c : cases) {
    // Each page gets a read of its own, so a style block in one case cannot colour the next.
    const HtmlRead read = ReadHtml(c.html);
    EXPECT_EQ(RunFormatting(read, c.run).fore_color, c.color) << c.html;
  }
}

// A value that parses as no colour leaves the colour around the text, not the empty colour that
// shows as black: the span's text joins the paragraph's run.
TEST(HtmlCss, ValuesThatAreNoColourKeepTheInheritedColour) {
  const std::vector<const char*> values = {
      "inherit",
      "rgb(10%, 0, 0)",
      "rgba(0,0,255,0.5)",
      "hsl(0, 100%, 50%)",
      "transparent",
      "currentColor",
      "#12",
  };
  for (const char* value : values) {
    // The same value goes into both properties, so one page shows that neither the red text nor
    // the blue background is replaced.
    const std::string span = std::string(
                                 "<p style='color:red;background-color:blue'>a<span "
                                 "style='color:") +
                             value + ";background-color:" + value + "'>b</span></p>";
    const std::string font =
        std::string("<p style='color:red'>a<font color='") + value + "'>b</font></p>";
    for (const std::string& html : {span, font}) {
      const HtmlRead read = ReadHtml(html);
      // Asking for "ab" as one run checks more than the colour: a different format on "b" would
      // split the text in two.
      EXPECT_EQ(RunFormatting(read, u"ab").fore_color, kRed) << html;
      // The list holds copies, so this compares contents. The font page sets no background, which
      // leaves nothing to check there.
      if (html == span) {
        EXPECT_EQ(RunFormatting(read, u"ab").back_color, kBlue) << html;
      }
    }
  }
}

TEST(HtmlCss, FontSizesResolveAgainstParentAndRoot) {
  struct Case {
    const char* html;
    int32_t double_font_size;
  };
  // Sizes are in half points, and text with no size of its own is 12 points, or 24. So 2em gives
  // 48, and 150% of 20 points is 30 points, or 60. The rem case takes the root's 20 points, not
  // the div's 10, for 40 points, or 80. A negative size is ignored and leaves 24.
  const std::vector<Case> cases = {
      {"<p style='font-size:18pt'>x</p>", 36},
      {"<style>p{font-size:2em}</style><p>x</p>", 48},
      {"<div style='font-size:20pt'><p style='font-size:150%'>x</p></div>", 60},
      {"<html style='font-size:20pt'><body><div style='font-size:10pt'>"
       "<p style='font-size:2rem'>x</p></div>",
       80},
      {"<h1 style='font-size:10pt'>x</h1>", 20},
      {"<style>.big{font-size:larger}</style><p class=big>x</p>", 27},
      {"<p style='font-size:-3pt'>x</p>", 24},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    EXPECT_EQ(RunFormatting(read, u"x").double_font_size, c.double_font_size) << c.html;
  }
}

TEST(HtmlCss, ParagraphPropertiesReachTheirParagraphOnly) {
  const HtmlRead read = ReadHtml(
      "<style>p.wide{margin-left:1in}</style>"
      "<p style='text-align:center'>a</p><p class=wide>b</p><p>c</p>"
      "<p style='margin-left:2em;font-size:20pt'>d</p>");
  const PieceTable& piece_table = *read.model->MainPieceTable();
  // The paragraph indexes used below rely on this split; the bars stand for paragraph ends.
  ASSERT_EQ(read.text, u"a|b|c|d");
  const auto paragraph = [&](int32_t i) -> const ParagraphProperties& {
    return piece_table.Paragraphs()[i]->ParagraphProperties();
  };
  EXPECT_EQ(paragraph(0).Alignment(), ParagraphAlignment::Center);
  EXPECT_EQ(paragraph(1).Alignment(), ParagraphAlignment::Left);
  // Indents count twentieths of a point, so one inch is 72 * 20 = 1440.
  EXPECT_EQ(paragraph(1).LeftIndent(), 1440);
  EXPECT_EQ(paragraph(2).LeftIndent(), 0);
  // 2em of the paragraph's own 20 points, from the second pass.
  EXPECT_EQ(paragraph(3).LeftIndent(), 800);
}

TEST(HtmlCss, BodyMarginsGoToTheWebSettings) {
  const HtmlRead read = ReadHtml("<body style='margin-left:2cm;margin-top:10pt'><p>x</p></body>");
  // 2 cm is 2 / 2.54 * 1440 = 1133.86, rounded to 1134; 10 points are 200.
  EXPECT_EQ(read.model->WebSettings().LeftMargin(), 1134);
  EXPECT_EQ(read.model->WebSettings().TopMargin(), 200);
  // The margin must not be applied a second time as an indent of the paragraph.
  EXPECT_EQ(read.model->MainPieceTable()->Paragraphs()[0]->ParagraphProperties().LeftIndent(), 0);
}

TEST(HtmlCss, SpaceRunSpansKeepTheirSpaces) {
  // With mso-spacerun:yes the no-break spaces come out as plain ones, and here even the upper-case
  // &NBSP; is decoded. With "no" the plain space before x becomes U+00A0 instead. Without the
  // property the no-break spaces stay as they are.
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"a<span style='mso-spacerun:yes'>&nbsp;&NBSP;</span>b", u"a  b"},
      {"a<span style='mso-spacerun:no'>&amp; x</span>b", u"a&\u00A0xb"},
      {"a<span>&nbsp;&nbsp;</span>b", u"a\u00A0\u00A0b"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(ReadHtml(input).text, expected) << input;
}

}  // namespace
}  // namespace qw::html
