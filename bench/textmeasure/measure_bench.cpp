// Text measurement as the formatter meets it: a word already measured (cache hit), a word seen
// for the first time (shaping), the start-up cost of enumerating every installed font, and the
// measure cache holding many long texts (its bytes and the heap stay within its budget, however
// many and however long the texts).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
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

// Texts of range(1) characters, range(0) of them, each measured and kept: the 1,000 of 1k,
// 1,000 of 20k and 3,000 of 20k took 29 MB, 390 MB and 1.05 GB before the byte budget.
void BM_MeasureCacheOfLongTexts(benchmark::State& state) {
  const qw::FontInfo& font = Carlito();
  const auto count = static_cast<int>(state.range(0));
  const auto length = static_cast<size_t>(state.range(1));
  qw::CustomBoxMeasurer measurer;
  const std::u16string base(length, u'w');
  const std::unique_ptr<qw::TextViewInfo> measured = measurer.CreateTextViewInfo(base, font);
  size_t heap = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    {
      qw::TextViewInfoCache cache;
      std::u16string text = base;
      for (int i = 0; i < count; ++i) {
        text[0] = static_cast<char16_t>(0x4E00 + i);
        cache.AddTextViewInfo(text, font, std::make_unique<qw::TextViewInfo>(*measured));
      }
      heap = mallinfo2().uordblks + mallinfo2().hblkhd - before;
      bytes = cache.Bytes();
    }
  }
  state.counters["cache_mb"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["heap_mb"] = static_cast<double>(heap) / (1 << 20);
}
BENCHMARK(BM_MeasureCacheOfLongTexts)
    ->Args({1000, 1000})
    ->Args({1000, 20000})
    ->Args({3000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
