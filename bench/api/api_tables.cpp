// Cell-by-cell work on a 100 × 10 table through the document API: a ForEachCell walk that reads
// each cell, one that writes each cell's background colour (one undo step per cell), and one
// that writes each cell's bottom border colour (the shown border copied in first, one undo step
// per cell).
#include <benchmark/benchmark.h>

#include "api/table_properties.h"
#include "api/tables.h"
#include "api_test_support.h"

namespace {

void BM_ForEachCellRead(benchmark::State& state) {
  qw::testing::ApiDocument doc;
  const qw::TablePtr table = doc.Api().Tables()->Add(doc.Api().CreatePosition(0), 100, 10);
  for (auto _ : state) {
    int32_t spans = 0;
    table->ForEachCell(
        [&](const qw::TableCellPtr& cell, int32_t, int32_t) { spans += cell->ColumnSpan(); });
    benchmark::DoNotOptimize(spans);
  }
}

void BM_ForEachCellWrite(benchmark::State& state) {
  qw::testing::ApiDocument doc;
  const qw::TablePtr table = doc.Api().Tables()->Add(doc.Api().CreatePosition(0), 100, 10);
  uint32_t colour = 0xFF000000;
  for (auto _ : state) {
    ++colour;
    table->ForEachCell(
        [&](const qw::TableCellPtr& cell, int32_t, int32_t) { cell->SetBackgroundColor(colour); });
  }
  state.counters["history_items"] = static_cast<double>(doc.Model().History().Count());
}

void BM_ForEachCellBorderWrite(benchmark::State& state) {
  qw::testing::ApiDocument doc;
  const qw::TablePtr table = doc.Api().Tables()->Add(doc.Api().CreatePosition(0), 100, 10);
  uint32_t colour = 0xFF000000;
  for (auto _ : state) {
    ++colour;
    table->ForEachCell([&](const qw::TableCellPtr& cell, int32_t, int32_t) {
      cell->Borders()->Bottom()->SetLineColor(colour);
    });
  }
  state.counters["history_items"] = static_cast<double>(doc.Model().History().Count());
}

BENCHMARK(BM_ForEachCellRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForEachCellWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForEachCellBorderWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
