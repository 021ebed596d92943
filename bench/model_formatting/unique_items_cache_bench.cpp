// Finding a character format in the document's cache must not slow down as the document gathers
// formats: the cost per look-up stays flat from a hundred to ten thousand distinct records.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/formatting/character_properties.h"
#include "model/formatting/table_info_caches.h"

namespace qw {
namespace {

void MakeDistinctFormat(int32_t i, CharacterFormattingInfo& info) {
  info.font_name = i % 2 ? u"Calibri" : u"Times New Roman";
  info.SetDoubleFontSize(16 + i % 64);
  info.fore_color = 0xFF000000u | static_cast<uint32_t>(i);
  info.font_bold = i % 3 == 0;
}

// Fills a cache with `count` distinct formats, then measures finding existing ones (the common
// case while typing and loading).
void BM_LookupExistingFormat(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  CharacterFormattingInfoCache cache;
  std::vector<CharacterFormattingInfo> formats(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    MakeDistinctFormat(i, formats[static_cast<size_t>(i)]);
    cache.GetItemIndex(formats[static_cast<size_t>(i)]);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.GetItemIndex(formats[next]));
    next = (next + 7919) % formats.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cache_items"] = cache.Count();
}
BENCHMARK(BM_LookupExistingFormat)->RangeMultiplier(10)->Range(100, 10000);

// Applies `count` distinct formats one after another (each a miss, then an insertion), as a
// document with that many different formats does while it is built.
void BM_ApplyDistinctFormats(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  std::vector<CharacterFormattingInfo> formats(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) MakeDistinctFormat(i, formats[static_cast<size_t>(i)]);
  for (auto _ : state) {
    CharacterFormattingInfoCache cache;
    for (const CharacterFormattingInfo& format : formats)
      benchmark::DoNotOptimize(cache.GetItemIndex(format));
  }
  // Items per second stays flat when the cost per format does not grow with the count.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ApplyDistinctFormats)->RangeMultiplier(10)->Range(100, 10000);

// Cell formats in a document full of tables: the cost per look-up stays flat up to ten thousand
// distinct cell records.
void BM_LookupExistingCellFormat(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  TableCellGeneralSettingsInfoCache cache;
  std::vector<TableCellGeneralSettingsInfo> formats(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TableCellGeneralSettingsInfo& format = formats[static_cast<size_t>(i)];
    format.background_color = 0xFF000000u | static_cast<uint32_t>(i);
    format.column_span = 1 + i % 8;
    format.no_wrap = i % 3 == 0;
    cache.GetItemIndex(format);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.GetItemIndex(formats[next]));
    next = (next + 7919) % formats.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cache_items"] = cache.Count();
}
BENCHMARK(BM_LookupExistingCellFormat)->RangeMultiplier(10)->Range(100, 10000);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
