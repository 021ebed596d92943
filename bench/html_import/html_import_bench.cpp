// Reads HTML lists of N and 2N items: every third item opens a nested list of two items, so the
// reader opens, nests and closes list levels all the way through; a table of N rows of ten
// cells; tables nested N levels deep (past the nesting cap); a picture embedded as a "data:"
// address of N megabytes, as filler and as a real picture of that size; the tokenizer alone over N
// megabytes of mixed markup; Word's HTML of N paragraphs (each with its o:p, spans and a wbr),
// plain and with 300 style rules; a cascade of 300 rules over 10,000 tags; and one paragraph of N
// formatted runs. The page is made once; only the read is timed. peak_rss_kb is the process's peak
// resident memory after the run (run one benchmark at a time to read it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "base/base64.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/import/html_importer.h"
#include "formats/html/import/html_parser.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "platform/images/picture.h"

namespace {

std::string ListItems(int64_t count) {
  std::string html = "<html><body><ol>";
  for (int64_t i = 0; i < count; ++i) {
    html += "<li>item " + std::to_string(i);
    if (i % 3 == 0) {
      html += "<ul><li>first inner<li>second inner</ul>";
      i += 2;
    }
    html += "</li>";
  }
  html += "</ol></body></html>";
  return html;
}

long PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Reads the page in every iteration and counts, in the story the last read made, what `count`
// counts.
template <typename Count>
void ReadPages(benchmark::State& state, const std::string& html, const char* counter, Count count) {
  double counted = 0;
  for (auto _ : state) {
    auto model = qw::DocumentModel::Create();
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    qw::MemoryStream stream(html);
    importer.Import(&stream);
    counted = static_cast<double>(count(*model->MainPieceTable()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
  state.counters[counter] = counted;
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
}

int32_t ParagraphCount(qw::PieceTable& story) { return story.Paragraphs().Count(); }

void BM_Lists(benchmark::State& state) {
  ReadPages(state, ListItems(state.range(0)), "paragraphs", ParagraphCount);
}
BENCHMARK(BM_Lists)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void ReadPage(benchmark::State& state, const std::string& html) {
  ReadPages(state, html, "tables",
            [](qw::PieceTable& story) { return qw::TablesOf(story).Count(); });
}

void BM_TableRows(benchmark::State& state) {
  std::string html = "<table border=1>";
  for (int64_t r = 0; r < state.range(0); ++r) {
    html += "<tr>";
    for (int c = 0; c < 10; ++c) html += "<td>r" + std::to_string(r) + "c" + std::to_string(c);
  }
  html += "</table>";
  ReadPage(state, html);
}
BENCHMARK(BM_TableRows)->Arg(1'000)->Arg(2'000)->Unit(benchmark::kMillisecond);

void BM_NestedTables(benchmark::State& state) {
  std::string html;
  for (int64_t i = 0; i < state.range(0); ++i) html += "<table><tr><td>x";
  ReadPage(state, html);
}
BENCHMARK(BM_NestedTables)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_DataPicture(benchmark::State& state) {
  // A PNG header and then filler: the address is decoded once whatever the bytes are.
  const std::string png =
      "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tL"
      "S0tL"
      "S0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";
  std::string html = "<p><img src=\"data:image/png;base64," + png;
  html.append(static_cast<size_t>(state.range(0)) * 1024 * 1024, 'A');
  html += "\"></p>";
  ReadPage(state, html);
}
BENCHMARK(BM_DataPicture)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// A real picture of about N megabytes (a PNG of noise, which does not compress), so that the
// reader decodes the address and then the picture; counted are the pictures read.
void BM_DataPictureDecoded(benchmark::State& state) {
  const auto side = static_cast<int32_t>(std::sqrt(state.range(0) * 1024.0 * 1024.0 / 3));
  qw::Bitmap noise = qw::Bitmap::Create(side, side, qw::PixelFormat::Rgb24);
  uint32_t seed = 12345;
  for (uint8_t& byte : noise.pixels) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  const std::string html =
      "<p><img src=\"data:image/png;base64," + qw::EncodeBase64(qw::EncodePng(noise)) + "\"></p>";
  noise = {};
  state.counters["address_bytes"] = static_cast<double>(html.size());
  ReadPages(state, html, "pictures", [](qw::PieceTable& story) {
    int32_t pictures = 0;
    for (int32_t i = 0; i < story.Runs().Count(); ++i)
      pictures += dynamic_cast<qw::InlinePictureRun*>(story.Runs()[i]) != nullptr ? 1 : 0;
    return pictures;
  });
}
BENCHMARK(BM_DataPictureDecoded)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// Markup as pages have it: tags with attributes, references, comments, ASCII and non-ASCII text.
void BM_Tokenizer(benchmark::State& state) {
  const std::string piece =
      "<p class=\"MsoNormal\" style='margin:0cm'><span lang=EN-US>Some text &amp; more "
      "text</span><!-- a comment --><a href=\"https://example.test/x?a=1&amp;b=2\">link</a> "
      "caf\xC3\xA9 na\xC3\xAFve<br/></p>\n";
  std::string html;
  const size_t size = static_cast<size_t>(state.range(0)) * 1024 * 1024;
  while (html.size() < size) html += piece;
  const std::u16string text = qw::Utf8ToUtf16(html);
  int64_t elements = 0;
  for (auto _ : state) {
    qw::html::HtmlParser parser;
    qw::html::HtmlCharReader reader(text);
    elements = 0;
    while (qw::html::HtmlElementPtr element = parser.ParseNext(reader)) ++elements;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_Tokenizer)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Rules of the kinds Word writes: tag names, classes, ids and tags with a class.
std::string StyleRules(int32_t count) {
  std::string css = "<style>";
  for (int32_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        css += "p.c" + n + " { margin-left: " + std::to_string(i % 7) + "pt }\n";
        break;
      case 1:
        css += ".c" + n + " { color: #" + std::to_string(100000 + i) + " }\n";
        break;
      case 2:
        css += "#i" + n + " { font-size: 1.2em }\n";
        break;
      default:
        css += "span.c" + n + " { font-weight: bold }\n";
        break;
    }
  }
  return css + "</style>";
}

std::string WordParagraphs(int64_t count, int32_t rules) {
  std::string html = "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head>" +
                     StyleRules(rules) + "</head><body>";
  for (int64_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i % (rules > 0 ? rules : 1));
    html += "<p class=c" + n + "><span class=c" + n + " style='font-size:11pt'>Paragraph " +
            std::to_string(i) + " of the text<wbr>with<o:p></o:p></span><o:p>&nbsp;</o:p></p>\n";
  }
  return html + "</body></html>";
}

void ReadParagraphs(benchmark::State& state, const std::string& html) {
  ReadPages(state, html, "paragraphs", ParagraphCount);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WordParagraphs(benchmark::State& state) {
  ReadParagraphs(state, WordParagraphs(state.range(0), 0));
}
BENCHMARK(BM_WordParagraphs)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_WordParagraphsWithRules(benchmark::State& state) {
  ReadParagraphs(state, WordParagraphs(state.range(0), 300));
}
BENCHMARK(BM_WordParagraphsWithRules)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// 300 rules (or none, to see the cost of the rest) and N inline tags in paragraphs of 100.
void BM_Cascade(benchmark::State& state) {
  std::string html =
      "<html><head>" + StyleRules(static_cast<int32_t>(state.range(1))) + "</head><body><p>";
  for (int64_t i = 0; i < state.range(0); ++i)
    html += "<span class=c" + std::to_string(i % 300) + " id=i" + std::to_string(i % 300) +
            ">w</span> " + (i % 100 == 99 ? "<p>" : "");
  html += "</p></body></html>";
  ReadPages(state, html, "runs", [](qw::PieceTable& story) { return story.Runs().Count(); });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Cascade)
    ->Args({1'000, 300})
    ->Args({10'000, 300})
    ->Args({100'000, 300})
    ->Args({10'000, 0})
    ->Unit(benchmark::kMillisecond);

// One paragraph of N runs, every other one bold: the cost of a run should not grow with the
// paragraph it lands in.
void BM_RunsInOneParagraph(benchmark::State& state) {
  std::string html = "<html><body><p>";
  for (int64_t i = 0; i < state.range(0); i += 2) html += "<b>bold</b> plain ";
  html += "</p></body></html>";
  ReadPages(state, html, "runs", [](qw::PieceTable& story) { return story.Runs().Count(); });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunsInOneParagraph)
    ->Arg(2'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
