// Writes HTML at 1,000, 10,000 and 100,000 formatted paragraphs with the CSS in a style element,
// inline and in a linked sheet, N and 2N list paragraphs (nested every third item) as ol, ul and
// li, a table of N rows of ten cells, tables nested N levels deep, and a PNG of N megabytes
// embedded. Each paragraph cycles through fonts, colours and alignments, so that the class registry
// sees many declaration texts and many repeats. The linked sheet goes into
// /tmp/qw_html_export_bench/page_files/. The document is read from generated RTF first; only the
// write is timed. peak_rss_kb is the process's peak resident memory after the run.
//
// BM_ReadBackWithFontSubstitution reads our own page back as the window does, with the layout's
// font cache and font substitution on, so that every run holding characters its font lacks is
// split by character set: N and 2N paragraphs of mixed scripts with a note link every tenth
// paragraph (each link is a field). With QW_HTML_BENCH_PAGE set, that page is read instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/base64.h"
#include "base/code_page.h"
#include "base/stream.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_importer.h"
#include "formats/rtf/import/importer.h"
#include "layout/fonts/font_cache.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "platform/images/picture.h"

namespace {

std::string FormattedParagraphs(int64_t count) {
  std::string rtf = "{\\rtf1{\\fonttbl";
  for (int f = 0; f < 20; ++f)
    rtf += "{\\f" + std::to_string(f) + " Font " + std::to_string(f) + ";}";
  rtf += "}{\\colortbl;";
  for (int c = 0; c < 50; ++c) rtf += "\\red" + std::to_string(c * 5) + "\\green9\\blue7;";
  rtf += "}";
  static constexpr const char* kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
  for (int64_t i = 0; i < count; ++i) {
    rtf += "\\pard" + std::string(kAlign[i % 4]) + "\\sa" + std::to_string(i % 7 * 20) + "{\\f" +
           std::to_string(i % 20) + "\\cf" + std::to_string(1 + i % 50) +
           " text of a paragraph}{\\b  bold part}  and more\\par ";
  }
  rtf += "}";
  return rtf;
}

long PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Write(benchmark::State& state, qw::CssPropertiesExportType css) {
  qw::SetSystemAnsiCodePageOverride(1252);
  auto model = qw::DocumentModel::Create();
  {
    qw::MemoryStream stream(FormattedParagraphs(state.range(0)));
    qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
    importer.Import(&stream);
  }
  int64_t written = 0;
  for (auto _ : state) {
    auto options = std::make_shared<qw::HtmlDocumentExporterOptions>();
    options->SetCssPropertiesExportType(css);
    // A linked sheet needs a folder beside the page.
    if (css == qw::CssPropertiesExportType::Link)
      options->SetTargetUri(u"/tmp/qw_html_export_bench/page.html");
    qw::html::HtmlExporter exporter(*model, options);
    qw::MemoryStream out;
    exporter.Export(out);
    written = static_cast<int64_t>(out.TakeData().size());
  }
  state.SetBytesProcessed(state.iterations() * written);
  // Paragraphs per second: flat over the sizes when the write is linear.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["output_bytes"] = static_cast<double>(written);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
}

void BM_Style(benchmark::State& state) { Write(state, qw::CssPropertiesExportType::Style); }
BENCHMARK(BM_Style)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Inline(benchmark::State& state) { Write(state, qw::CssPropertiesExportType::Inline); }
BENCHMARK(BM_Inline)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Link(benchmark::State& state) { Write(state, qw::CssPropertiesExportType::Link); }
BENCHMARK(BM_Link)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The list items are read from HTML by our reader; only the write is timed.
void BM_Lists(benchmark::State& state) {
  std::string html = "<ol>";
  for (int64_t i = 0; i < state.range(0); ++i) {
    html += "<li>item " + std::to_string(i);
    if (i % 3 == 0) {
      html += "<ul><li>first inner<li>second inner</ul>";
      i += 2;
    }
  }
  html += "</ol>";
  auto model = qw::DocumentModel::Create();
  {
    qw::MemoryStream stream(html);
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    importer.Import(&stream);
  }
  int64_t written = 0;
  for (auto _ : state) {
    qw::html::HtmlExporter exporter(*model, std::make_shared<qw::HtmlDocumentExporterOptions>());
    qw::MemoryStream out;
    exporter.Export(out);
    written = static_cast<int64_t>(out.TakeData().size());
  }
  state.SetBytesProcessed(state.iterations() * written);
  state.counters["output_bytes"] = static_cast<double>(written);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
}
BENCHMARK(BM_Lists)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// Writes the document our reader makes of the page; only the write is timed.
void WritePage(benchmark::State& state, const std::string& html) {
  auto model = qw::DocumentModel::Create();
  {
    qw::MemoryStream stream(html);
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    importer.Import(&stream);
  }
  int64_t written = 0;
  for (auto _ : state) {
    qw::html::HtmlExporter exporter(*model, std::make_shared<qw::HtmlDocumentExporterOptions>());
    qw::MemoryStream out;
    exporter.Export(out);
    written = static_cast<int64_t>(out.TakeData().size());
  }
  state.SetBytesProcessed(state.iterations() * written);
  state.counters["output_bytes"] = static_cast<double>(written);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
}

// N rows of ten bordered cells.
void BM_TableRows(benchmark::State& state) {
  std::string html = "<table border=1>";
  for (int64_t r = 0; r < state.range(0); ++r) {
    html += "<tr>";
    for (int c = 0; c < 10; ++c) html += "<td>r" + std::to_string(r) + "c" + std::to_string(c);
  }
  html += "</table>";
  WritePage(state, html);
}
BENCHMARK(BM_TableRows)->Arg(1'000)->Arg(2'000)->Unit(benchmark::kMillisecond);

// Tables nested N levels deep, each cell with a word before the inner table.
void BM_NestedTables(benchmark::State& state) {
  std::string html;
  for (int64_t i = 0; i < state.range(0); ++i) html += "<table><tr><td>x";
  WritePage(state, html);
}
BENCHMARK(BM_NestedTables)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// A PNG of noise of about N megabytes, embedded in the page as a "data:" address.
void BM_DataPicture(benchmark::State& state) {
  const auto side = static_cast<int32_t>(std::sqrt(state.range(0) * 1024.0 * 1024.0 / 3));
  qw::Bitmap noise = qw::Bitmap::Create(side, side, qw::PixelFormat::Rgb24);
  uint32_t seed = 12345;
  for (uint8_t& byte : noise.pixels) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  std::string html =
      "<p><img src=\"data:image/png;base64," + qw::EncodeBase64(qw::EncodePng(noise)) + "\"></p>";
  noise = {};
  WritePage(state, html);
}
BENCHMARK(BM_DataPicture)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string MixedScriptPage(int64_t count) {
  std::string html = "<html><body>";
  for (int64_t i = 0; i < count; ++i) {
    html +=
        "<p><span style=\"font-family:'Times New Roman'\">Latin text \xce\xb1\xce\xb2\xce\xb3 "
        "\xe6\xbc\xa2\xe5\xad\x97 \xe2\x86\x92 \xf0\x9f\x98\x80 more \xe2\x9c\x94 end</span>";
    if (i % 10 == 0)
      html += "<a href=\"#_ftn" + std::to_string(i) + "\" name=\"_ftn_GoBack" + std::to_string(i) +
              "\">[" + std::to_string(i) + "]</a>";
    html += "</p>";
  }
  return html + "</body></html>";
}

void BM_ReadBackWithFontSubstitution(benchmark::State& state) {
  std::string html;
  if (const char* page = std::getenv("QW_HTML_BENCH_PAGE")) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    html = bytes.str();
  } else {
    html = MixedScriptPage(state.range(0));
  }
  int64_t runs = 0;
  int64_t fields = 0;
  for (auto _ : state) {
    auto model = qw::DocumentModel::Create();
    model->SetFontCache(&qw::FontCacheManager::GetFontCache(model->LayoutUnit(),
                                                            qw::CustomDocumentModel::DefaultDpi()));
    model->Options().BehaviorOptions().SetUseFontSubstitution(true);
    qw::MemoryStream stream(html);
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    importer.Import(&stream);
    runs = model->MainPieceTable()->Runs().Count();
    fields = model->MainPieceTable()->Fields().Count();
  }
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["fields"] = static_cast<double>(fields);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
}
BENCHMARK(BM_ReadBackWithFontSubstitution)
    ->Arg(2'000)
    ->Arg(4'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
