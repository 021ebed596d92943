// Pages read, written and read again: the formatting our page carries in class rules, style
// attributes and around hyperlinks comes back, and writing the read page again gives the same
// bytes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_read.h"
#include "model/document/document_model.h"

namespace qw::html {
namespace {

std::string Write(DocumentModel& model) {
  HtmlExporter exporter(model, std::make_shared<HtmlDocumentExporterOptions>());
  MemoryStream stream;
  exporter.Export(stream);
  const std::vector<uint8_t> data = stream.TakeData();
  return {data.begin(), data.end()};
}

struct RunCase {
  std::u16string_view text;
  std::u16string_view font;
  int32_t double_size;
  bool bold;
  std::optional<AlphaColor> color;  // a link's colour may come from its character style
};

void ExpectRuns(const HtmlRead& read, const std::vector<RunCase>& cases, const std::string& page) {
  for (const RunCase& c : cases) {
    const CharacterFormattingInfo& run = RunFormatting(read, c.text);
    EXPECT_EQ(Utf16ToUtf8(run.font_name), Utf16ToUtf8(c.font)) << Utf16ToUtf8(c.text) << page;
    EXPECT_EQ(run.double_font_size, c.double_size) << Utf16ToUtf8(c.text);
    EXPECT_EQ(run.font_bold, c.bold) << Utf16ToUtf8(c.text);
    if (c.color) {
      EXPECT_EQ(run.fore_color, *c.color) << Utf16ToUtf8(c.text);
    }
  }
}

// A colour beside a font, text after a font, and a hyperlink inside a formatted span once
// cleared the font name (and the size and weight) of what followed. Black is how our pages write
// the automatic colour, so it reads as that.
TEST(HtmlRoundTrip, FontsSurviveColoursTextAndHyperlinksAndBlackReadsAsAutomatic) {
  constexpr AlphaColor kRed = 0xFFFF0000;
  constexpr AlphaColor kAutomatic = 0;
  const std::string page =
      "<html><head><style>.c{color:#FF0000;font-family:Calibri;font-size:12pt}</style></head>"
      "<body><p><span class=c>red</span><span style='color:#000000;font-family:Arial;"
      "font-size:10pt'>one<b>two</b><a href='http://example.com/'>link</a></span></p></body>"
      "</html>";
  const std::vector<RunCase> runs = {
      {u"red", u"Calibri", 24, false, kRed},
      {u"one", u"Arial", 20, false, kAutomatic},
      {u"two", u"Arial", 20, true, kAutomatic},
      {u"link", u"Arial", 20, false, std::nullopt},
  };
  const HtmlRead first = ReadHtml(page);
  ExpectRuns(first, runs, page);
  const std::string written = Write(*first.model);
  const HtmlRead second = ReadHtml(written);
  EXPECT_EQ(second.text, first.text);
  ExpectRuns(second, runs, written);
  EXPECT_EQ(Write(*second.model), written);
}

}  // namespace
}  // namespace qw::html
