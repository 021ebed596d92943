// The text outputs of pdfgen: text.pdf (a few pages in Latin, Czech, Cyrillic and Greek, with
// characters that only a fallback font has) and big.pdf (500 pages of running text), both with
// embedded subset CID fonts and compressed streams. text.txt beside them holds every sample's
// heading and text in UTF-8, one a line, for checking the text a reader gets back.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf.h"
#include "pdfgen.h"
#include "printing/pdf/document.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pdf_text_output.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf::pdfgen {
namespace {

constexpr double kMargin = 72;
constexpr double kFontSize = 11;
constexpr double kLineHeight = 14;

struct Sample {
  std::u16string_view font;
  std::u16string_view heading;
  std::u16string_view text;
};

// Sentences written for these samples; each script once.
constexpr Sample kSamples[] = {
    {u"Arial", u"Latin",
     u"The quick brown fox jumps over the lazy dog while five boxing wizards jump quickly. "
     u"A word processor lays text out in lines, lines in columns and columns in pages; the PDF "
     u"writer then shows each line with the glyphs of an embedded font."},
    {u"Times New Roman", u"\u010Ce\u0161tina",
     u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl "
     u"\u010F\u00E1belsk\u00E9 \u00F3dy. Textov\u00FD procesor rozd\u011Bl\u00ED text do "
     u"\u0159\u00E1dk\u016F a str\u00E1nek, a\u017E se ka\u017Ed\u00FD znak najde ve "
     u"spr\u00E1vn\u00E9m p\u00EDsmu."},
    {u"Calibri", u"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430",
     u"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
     u"\u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441"
     u"\u043A\u0438\u0445 \u0431\u0443\u043B\u043E\u043A \u0434\u0430 \u0432\u044B\u043F\u0435"
     u"\u0439 \u0447\u0430\u044E."},
    {u"Cambria", u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
     u"\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD "
     u"\u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 \u03B2\u03B4\u03B5\u03BB\u03C5"
     u"\u03B3\u03BC\u03AF\u03B1."},
    // Characters the run's font lacks: the URW fonts (OpenType with CFF outlines) have them all,
    // so that a set of fonts whose only fallbacks are those gives this text back whole.
    {u"Arial", u"Fallback",
     u"Logic: \u2200x \u2203y (x \u2208 A \u2227 y \u2209 B) \u21D2 x \u2282 y. Sets: A \u222A B, "
     u"A \u2297 B, A \u2295 B, \u22A5, \u2207f and \u2135\u2080."},
};

void Configure(File& file) {
  file.SetFontFactory(PDFFontFactory());
  file.SetUseCIDFonts(true);
  file.SetEmbedFonts(true);
  file.SetCompressStreams(true);
}

std::vector<std::u16string_view> Words(std::u16string_view text) {
  std::vector<std::u16string_view> words;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Writes the text wrapped to the page's text width from `y` on; returns the y after it.
double WriteParagraph(PageContent& content, std::u16string_view text, double y) {
  const double width = content.PageWidth() - 2 * kMargin;
  const double space = TextWidth(content, u" ");
  std::u16string line;
  double line_width = 0;
  auto flush = [&] {
    if (line.empty()) return;
    TextOut(content, line, kMargin, y);
    y += kLineHeight;
    line.clear();
    line_width = 0;
  };
  for (std::u16string_view word : Words(text)) {
    const double w = TextWidth(content, word);
    if (!line.empty() && line_width + space + w > width) flush();
    if (!line.empty()) {
      line += u' ';
      line_width += space;
    }
    line += word;
    line_width += w;
  }
  flush();
  return y + kLineHeight / 2;
}

PageContent& NewPage(File& file, std::u16string_view font) {
  PageContent& content = file.AddPage().Content();
  content.SetFont(file.AddFont({std::u16string(font), kDefaultCharset, {}}));
  content.SetFontSize(kFontSize);
  return content;
}

}  // namespace

void WriteTextPdf(const Context&, const std::filesystem::path& path) {
  File file;
  Configure(file);
  for (const Sample& sample : kSamples) {
    PageContent& content = NewPage(file, sample.font);
    CustomFont* body = content.Font();
    content.SetFont(file.AddFont(
        {std::u16string(sample.font), kDefaultCharset, {FontStyle::Bold, FontStyle::Underline}}));
    content.SetFontSize(18);
    TextOut(content, sample.heading, kMargin, kMargin);
    content.SetFont(body);
    content.SetFontSize(kFontSize);
    double y = kMargin + 36;
    for (int repeat = 0; repeat < 3; ++repeat) y = WriteParagraph(content, sample.text, y);
    // The same text once more with word spacing, and rotated along the left margin.
    TextOut(content, sample.text.substr(0, 40), kMargin, y, 0, 3);
    DrawText(content, sample.heading, {36, 700}, 90);
  }
  file.SaveToFile(path);
  std::ofstream text(std::filesystem::path(path).replace_extension(".txt"), std::ios::binary);
  for (const Sample& sample : kSamples) {
    text << Utf16ToUtf8(sample.heading) << '\n' << Utf16ToUtf8(sample.text) << '\n';
  }
}

void WriteBigPdf(const Context&, const std::filesystem::path& path) {
  File file;
  Configure(file);
  constexpr int kPages = 500;
  for (int page = 0; page < kPages; ++page) {
    const Sample& sample = kSamples[page % std::size(kSamples)];
    PageContent& content = NewPage(file, sample.font);
    double y = kMargin;
    while (y < content.PageHeight() - kMargin - 4 * kLineHeight) {
      y = WriteParagraph(content, sample.text, y);
    }
  }
  file.SaveToFile(path);
}

}  // namespace qw::pdf::pdfgen
