// Adding R disjoint one-character ranges to the selection collection in one request, R = 10 …
// 1,000, over a story of 2,000 short paragraphs (the validation compares every pair: O(R²)), and
// in a table of R rows where each range is one cell and every range is split and checked
// against the table rules.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "api/selections.h"
#include "api/tables.h"
#include "api_test_support.h"

namespace {

std::u16string Paragraphs(int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text += u"abcd\r";
  return text;
}

void BM_AddRangesToText(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  qw::testing::ApiDocument doc(Paragraphs(2000));
  std::vector<qw::DocumentRangePtr> ranges;
  for (int32_t i = 0; i < count; ++i) ranges.push_back(doc.Api().CreateRange(i * 10, 1));
  const auto selections = doc.Api().Selections();
  for (auto _ : state) {
    selections->Clear();
    selections->Add(ranges);
  }
  state.SetComplexityN(count);
}

void BM_AddCellsOfATable(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  qw::testing::ApiDocument doc;
  doc.Api().Tables()->Add(doc.Api().CreatePosition(0), count, 2);
  // Each cell is one paragraph mark: the first cell of row r starts at 2r.
  std::vector<qw::DocumentRangePtr> ranges;
  for (int32_t row = 0; row < count; ++row) ranges.push_back(doc.Api().CreateRange(row * 2, 1));
  const auto selections = doc.Api().Selections();
  for (auto _ : state) {
    selections->Clear();
    selections->Add(ranges);
  }
  state.SetComplexityN(count);
}

BENCHMARK(BM_AddRangesToText)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_AddCellsOfATable)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
