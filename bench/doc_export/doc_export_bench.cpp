// Saves a synthetic document as DOC and reads it back at N and 2N (linear): at N 100,000
// differently formatted runs in 20,000 paragraphs, 2,000 table rows, 500 notes and 2,000
// bookmarks (about 10 MB of DOC). Peak memory is reported as the output's multiple: the three
// streams and the compound file's copy, about twice the output. The document is read from
// generated RTF first; only the save and the read back are timed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/doc/export/styles_exporter.h"
#include "formats/doc/import/doc_format.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"
#include "peak_rss.h"

// Heap bytes in use and their peak, counted by the allocation operators below: the peak of a save
// alone, which the process's peak resident size cannot tell apart from the model's.
std::atomic<int64_t> g_heap_in_use{0};
std::atomic<int64_t> g_heap_peak{0};

namespace {

constexpr size_t kSizeHeader = alignof(std::max_align_t);

void* CountedAllocate(size_t size) {
  void* block = std::malloc(size + kSizeHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  const int64_t now = g_heap_in_use += static_cast<int64_t>(size);
  int64_t peak = g_heap_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_heap_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kSizeHeader;
}

void CountedFree(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kSizeHeader;
  g_heap_in_use -= static_cast<int64_t>(*static_cast<size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return CountedAllocate(size); }
void* operator new[](size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, size_t) noexcept { CountedFree(pointer); }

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

using qw::bench::PeakRssKb;

// The save alone at N and 2N, with the heap it needs beyond the model as the output's multiple.
void BM_Save(benchmark::State& state) {
  const auto model = Read(SyntheticDocument(state.range(0)));
  int64_t bytes = 0;
  int64_t extra = 0;
  for (auto _ : state) {
    const int64_t base = g_heap_in_use.load();
    g_heap_peak = base;
    qw::MemoryStream stream;
    qw::doc::Exporter(*model, std::make_shared<qw::DocDocumentExporterOptions>()).Export(stream);
    // The output stream itself is part of the peak; what is beyond it is the writer's.
    extra = g_heap_peak.load() - base;
    bytes = stream.Size();
    benchmark::DoNotOptimize(stream.Size());
  }
  state.SetComplexityN(state.range(0));
  state.counters["output_mb"] = static_cast<double>(bytes) / 1e6;
  state.counters["heap_peak_over_output"] =
      static_cast<double>(extra) / static_cast<double>(std::max<int64_t>(bytes, 1));
}
BENCHMARK(BM_Save)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SaveAndReadBack(benchmark::State& state) {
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
  const auto model = Read(SyntheticDocument(1));
  for (auto _ : state) {
    qw::MemoryStream stream;
    qw::doc::Exporter(*model, std::make_shared<qw::DocDocumentExporterOptions>()).Export(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
}
BENCHMARK(BM_SaveFormattedRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

// The font index: N distinct names, each asked for again in other cases. Linear in N when the
// index is a hash of the folded name (a search of the list would be quadratic).
void BM_FontIndex(benchmark::State& state) {
  const int64_t count = state.range(0);
  std::vector<std::u16string> names;
  for (int64_t i = 0; i < count; ++i) {
    std::u16string name = u"Font Family ";
    for (const char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
    names.push_back(name);
  }
  for (auto _ : state) {
    qw::doc::FontsExportHelper fonts;
    int64_t sum = 0;
    for (const std::u16string& name : names) sum += fonts.GetFontIndexByName(name);
    for (std::u16string name : names) {
      for (char16_t& c : name) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
      sum += fonts.GetFontIndexByName(name);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_FontIndex)->Arg(20000)->Arg(40000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
