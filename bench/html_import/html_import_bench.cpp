// Reads HTML lists of N and 2N items: every third item opens a nested list of two items, so the
// reader opens, nests and closes list levels all the way through. The page is made once; only
// the read is timed. peak_rss_kb is the process's peak resident memory after the run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/stream.h"
#include "formats/html/import/html_importer.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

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

}  // namespace

BENCHMARK_MAIN();
