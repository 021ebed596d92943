// Reading an installed TrueType program and reducing it to the glyphs of a page of text: what
// every embedded font of a PDF export costs once.
#include <benchmark/benchmark.h>

#include "platform/fonts/font_catalog.h"
#include "printing/pdf/fonts/ttf_file.h"

namespace {

// Throws when the family cannot be opened, so a benchmark never runs without a font.
std::shared_ptr<const qw::FontFace> Face(const char16_t* family) {
  auto face = qw::FontCatalog::System().OpenFamily(family);
  if (!face) throw std::runtime_error("font missing");
  return face;
}

void BM_LoadProgram(benchmark::State& state) {
  const auto face = Face(u"DejaVu Sans");
  for (auto _ : state) {
    qw::pdf::TTFFile file;
    file.LoadFromFont(*face);
    benchmark::DoNotOptimize(file.NumGlyphs());
  }
  // Counts the whole font program for each load, so the reported rate is font bytes read per
  // second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(face->FontProgram().size()));
}
BENCHMARK(BM_LoadProgram)->Unit(benchmark::kMillisecond);

void BM_SubsetAndSave(benchmark::State& state) {
  const auto face = Face(u"DejaVu Sans");
  for (auto _ : state) {
    state.PauseTiming();
    qw::pdf::TTFFile file;
    file.LoadFromFont(*face);
    qw::pdf::TTFCharCacheList cache;
    // The characters run on from the space: 100 gives U+0020 to U+0083, 1000 gives U+0020 to
    // U+0407.
    for (char32_t c = 0x20; c < 0x20 + static_cast<char32_t>(state.range(0)); ++c) {
      cache.Add(c, file.GetGlyphIndex(c));
    }
    // Loading and filling the cache stay outside the timing. The file is loaded anew each time so
    // that Rebuild starts from the full program, not from one already reduced.
    state.ResumeTiming();
    file.Rebuild(cache);
    benchmark::DoNotOptimize(file.SaveToStream().size());
  }
}
BENCHMARK(BM_SubsetAndSave)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GlyphLookup(benchmark::State& state) {
  const auto face = Face(u"DejaVu Sans");
  qw::pdf::TTFFile file;
  file.LoadFromFont(*face);
  char32_t c = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(file.GetGlyphIndex(c));
    // The step is odd and the range a power of two, so all 131072 values come up before one
    // repeats. Neighbouring lookups lie far apart: 0, 7919, 15838 and so on.
    c = (c + 7919) % 0x20000;
  }
}
BENCHMARK(BM_GlyphLookup);

}  // namespace

BENCHMARK_MAIN();
