// Text measurement as the formatter meets it: a word already measured (cache hit), a word seen
// for the first time (shaping), and the start-up cost of enumerating every installed font.
#include <benchmark/benchmark.h>

#include <string>

#include "layout/fonts/font_cache.h"
#include "layout/fonts/text_measurer.h"
#include "platform/fonts/font_catalog.h"

namespace {

const qw::FontInfo& Carlito() {
  qw::FontCache& cache = qw::FontCacheManager::GetFontCache(qw::DocumentLayoutUnit::Document, 96);
  return cache.GetItem(
      cache.CalcFontIndex(u"Carlito", 22, {}, qw::CharacterFormattingScript::Normal));
}

void BM_MeasureCacheHit(benchmark::State& state) {
  qw::CustomBoxMeasurer measurer;
  const qw::FontInfo& font = Carlito();
  measurer.MeasureText(u"officially", font);
  for (auto _ : state) benchmark::DoNotOptimize(measurer.MeasureText(u"officially", font));
}
BENCHMARK(BM_MeasureCacheHit);

void BM_MeasureCacheMiss(benchmark::State& state) {
  qw::CustomBoxMeasurer measurer;
  const qw::FontInfo& font = Carlito();
  std::u16string word = u"officially";
  for (auto _ : state) benchmark::DoNotOptimize(measurer.CreateTextViewInfo(word, font));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(word.size()));
}
BENCHMARK(BM_MeasureCacheMiss);

void BM_EnumerateInstalledFonts(benchmark::State& state) {
  for (auto _ : state) {
    qw::FontCatalog catalog;
    benchmark::DoNotOptimize(catalog.Families());
  }
}
BENCHMARK(BM_EnumerateInstalledFonts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
