// Reads HTML lists of N and 2N items: every third item opens a nested list of two items, so the
// reader opens, nests and closes list levels all the way through; a table of N rows of ten
// cells; tables nested N levels deep (past the nesting cap); and a picture embedded as a "data:"
// address of N megabytes. The page is made once; only the read is timed. peak_rss_kb is the
// process's peak resident memory after the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/stream.h"
#include "formats/html/import/html_importer.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/tables/story_tables.h"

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

void BM_Lists(benchmark::State& state) {
  const std::string html = ListItems(state.range(0));
  int64_t paragraphs = 0;
  for (auto _ : state) {
    auto model = qw::DocumentModel::Create();
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    qw::MemoryStream stream(html);
    importer.Import(&stream);
    paragraphs = model->MainPieceTable()->Paragraphs().Count();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
  state.counters["paragraphs"] = static_cast<double>(paragraphs);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
}
BENCHMARK(BM_Lists)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void ReadPage(benchmark::State& state, const std::string& html) {
  int64_t tables = 0;
  for (auto _ : state) {
    auto model = qw::DocumentModel::Create();
    qw::html::HtmlImporter importer(*model, std::make_shared<qw::HtmlDocumentImporterOptions>());
    qw::MemoryStream stream(html);
    importer.Import(&stream);
    tables = qw::TablesOf(*model->MainPieceTable()).Count();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
  state.counters["tables"] = static_cast<double>(tables);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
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
BENCHMARK(BM_TableRows)->Arg(1'000)->Unit(benchmark::kMillisecond);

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

}  // namespace

BENCHMARK_MAIN();
