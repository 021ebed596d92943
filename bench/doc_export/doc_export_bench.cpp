// Saves a synthetic document as DOC and reads it back at N and 2N (linear): at N 100,000
// differently formatted runs in 20,000 paragraphs, 2,000 table rows, 500 notes and 2,000
// bookmarks (about 10 MB of DOC). Peak memory is reported as the output's multiple: the three
// streams and the compound file's copy, about twice the output. The document is read from
// generated RTF first; only the save and the read back are timed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/doc/import/doc_format.h"
#include "formats/doc/structures/command_factory.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"

namespace {

// `scale` = 1 gives the sizes above.
std::string SyntheticDocument(int64_t scale) {
  std::string rtf = "{\\rtf1{\\fonttbl";
  for (int f = 0; f < 50; ++f)
    rtf += "{\\f" + std::to_string(f) + " Font" + std::to_string(f) + ";}";
  rtf += "}";
  const int64_t paragraphs = 20000 * scale;
  int64_t run = 0;
  for (int64_t p = 0; p < paragraphs; ++p) {
    if (p % 10 == 0) rtf += "{\\*\\bkmkstart b" + std::to_string(p) + "}";
    for (int r = 0; r < 5; ++r, ++run) {
      rtf += "{\\f" + std::to_string(run % 50) + "\\fs" + std::to_string(16 + run % 20) +
             (run % 3 == 0 ? "\\b" : "") + (run % 7 == 0 ? "\\i" : "") + " run text " +
             std::to_string(run) + " of a paragraph in the synthetic document}";
    }
    if (p % 40 == 0) rtf += "{\\super\\chftn{\\footnote\\chftn note " + std::to_string(p) + "}}";
    if (p % 10 == 0) rtf += "{\\*\\bkmkend b" + std::to_string(p) + "}";
    rtf += "\\par ";
    if (p % 10 == 5)
      rtf += "\\trowd\\cellx3000\\cellx6000\\intbl cell one\\cell cell two\\cell\\row\\pard ";
  }
  return rtf + "}";
}

std::unique_ptr<qw::DocumentModel> Read(const std::string& rtf) {
  qw::SetSystemAnsiCodePageOverride(1252);
  auto model = qw::DocumentModel::Create();
  qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
  qw::MemoryStream stream(rtf);
  importer.Import(&stream);
  return model;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_SaveAndReadBack(benchmark::State& state) {
  qw::doc::RegisterDocCommands();
  qw::RegisterDocImportFormat();
  const auto model = Read(SyntheticDocument(state.range(0)));
  const long before = PeakRssKb();
  int64_t bytes = 0;
  for (auto _ : state) {
    qw::MemoryStream stream;
    qw::doc::Exporter(*model, std::make_shared<qw::DocDocumentExporterOptions>()).Export(stream);
    bytes = stream.Size();
    auto again = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*again);
    qw::MemoryStream saved(stream.TakeData());
    qw::LoadDocument(*again, saved, qw::RichEditDocumentFormat::Doc, u"");
    benchmark::DoNotOptimize(again.get());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["output_mb"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_growth_over_output"] =
      static_cast<double>(PeakRssKb() - before) * 1024.0 / static_cast<double>(bytes);
}
BENCHMARK(BM_SaveAndReadBack)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The save alone of 100,000 differently formatted runs: modifier groups are made per run, not one
// object and stream each.
void BM_SaveFormattedRuns(benchmark::State& state) {
  qw::doc::RegisterDocCommands();
  const auto model = Read(SyntheticDocument(1));
  for (auto _ : state) {
    qw::MemoryStream stream;
    qw::doc::Exporter(*model, std::make_shared<qw::DocDocumentExporterOptions>()).Export(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
}
BENCHMARK(BM_SaveFormattedRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
