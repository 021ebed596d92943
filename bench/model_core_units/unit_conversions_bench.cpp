// Cost of the unit conversions the layout runs for every box: model twips to layout pixels and
// back, and the float paths readers use.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/core/layout_unit_converters.h"
#include "model/core/unit_converters.h"

namespace {

// Times unit converters over one shared set of 4096 integers, which each benchmark fetches before
// its timed loop so that only conversions are measured. Every pass adds its results into a sum
// handed to DoNotOptimize, which keeps the compiler from dropping the work. The inputs are
// deterministic and distinct, spread over -100000 to 99999: index 0 gives -100000, index 1 gives
// -92081, and index 26 wraps round to -94106.
std::vector<int32_t> Values() {
  std::vector<int32_t> values(4096);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<int32_t>(i * 7919 % 200000) - 100000;
  return values;
}

void BM_ModelTwipsToLayoutPixels(benchmark::State& state) {
  const qw::DocumentModelUnitTwipsConverter model;
  const auto to_layout = model.CreateConverterToLayoutUnits(qw::DocumentLayoutUnit::Pixel, 96);
  const std::vector<int32_t> values = Values();
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t v : values) sum += to_layout->ToLayoutUnits(v);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ModelTwipsToLayoutPixels);

// The DPI passed to both calls, 120, differs from the 96 the converter is built with.
void BM_LayoutPixelsRoundTrip(benchmark::State& state) {
  const qw::DocumentLayoutUnitPixelsConverter pixels(96);
  const std::vector<int32_t> values = Values();
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t v : values)
      sum += pixels.PixelsToLayoutUnits(pixels.LayoutUnitsToPixels(v, 120), 120);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_LayoutPixelsRoundTrip);

void BM_LayoutTwipsRectToPixels(benchmark::State& state) {
  const qw::DocumentLayoutUnitTwipsConverter twips;
  const std::vector<int32_t> values = Values();
  for (auto _ : state) {
    int64_t sum = 0;
    // Four neighbouring values make one rectangle, so a pass converts 1024 of them, the last
    // starting at index 4092.
    for (size_t i = 0; i + 3 < values.size(); i += 4) {
      const qw::Rect r = twips.LayoutUnitsToPixels(
          qw::Rect{values[i], values[i + 1], values[i + 2], values[i + 3]}, 96, 96);
      sum += r.left + r.bottom;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Items here are rectangles, not single values.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size() / 4));
}
BENCHMARK(BM_LayoutTwipsRectToPixels);

void BM_ModelFloatConversions(benchmark::State& state) {
  const qw::DocumentModelUnitTwipsConverter model;
  const std::vector<int32_t> values = Values();
  for (auto _ : state) {
    float sum = 0;
    for (int32_t v : values)
      sum += model.MillimetersToModelUnitsF(static_cast<float>(v) / 100) +
             model.ModelUnitsToPointsFRound(static_cast<float>(v));
    benchmark::DoNotOptimize(sum);
  }
  // One item covers two conversions, millimetres to model units and model units to points.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ModelFloatConversions);

void BM_ModelUnitsToEmuSaturating(benchmark::State& state) {
  const qw::DocumentModelUnitTwipsConverter model;
  const std::vector<int32_t> values = Values();
  for (auto _ : state) {
    int64_t sum = 0;
    // The factor 40 stretches the inputs to between -4,000,000 and 3,999,960, which still fits
    // int32_t. At 635 EMU per twip the extremes reach about 2.54 billion, beyond the int32_t
    // range.
    for (int32_t v : values) sum += model.ModelUnitsToEmu(v * 40);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ModelUnitsToEmuSaturating);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
