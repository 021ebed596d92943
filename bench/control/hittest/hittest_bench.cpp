// Hit tests per second at each details level, from the page down to the character, on 30 and
// 300 laid-out pages: 10,000 points spread over the pages per iteration. The third argument,
// when not 0, keeps the points on that many first pages: on 300 pages visited like 30, the
// searches cost what they cost on 30 pages, and what is left of a difference is the memory the
// boxes of ten times more pages take.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "laid_out_pages.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/laid_out_text.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

constexpr Rect kColumn = kBenchColumn;
constexpr int32_t kQueries = 10'000;

void BM_HitTestAtLevel(benchmark::State& state) {
  const auto level = static_cast<DocumentLayoutDetailsLevel>(state.range(1));
  testing::LaidOutPages pages(LaidOutPagesText(state.range(0)), kColumn);
  const int32_t count =
      state.range(2) != 0
          ? std::min<int32_t>(static_cast<int32_t>(state.range(2)), pages.Pages().Count())
          : pages.Pages().Count();
  int64_t found = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kQueries; ++i) {
      BoxHitTestRequest request(&pages.Story());
      request.details_level = level;
      request.logical_point = {(i * 37) % kColumn.right, (i * 101) % kColumn.bottom};
      BoxHitTestResult result(&pages.Layout(), &pages.Story());
      BoxHitTestCalculator calculator(request, result);
      calculator.HitTest(*pages.Pages().GetItem(i % count));
      found += result.IsValid(level) ? 1 : 0;
    }
  }
  state.counters["hit_tests_per_s"] =
      benchmark::Counter(static_cast<double>(kQueries) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["found"] = static_cast<double>(found);
  state.counters["pages"] = pages.Pages().Count();
  state.counters["visited"] = count;
}

void Levels(benchmark::internal::Benchmark* bench) {
  for (const int64_t pages : {30, 300}) {
    for (const DocumentLayoutDetailsLevel level :
         {DocumentLayoutDetailsLevel::Page, DocumentLayoutDetailsLevel::PageArea,
          DocumentLayoutDetailsLevel::Column, DocumentLayoutDetailsLevel::Row,
          DocumentLayoutDetailsLevel::Box, DocumentLayoutDetailsLevel::Character}) {
      bench->Args({pages, static_cast<int64_t>(level), 0});
    }
  }
  // The 300 pages visited like the 30 above (42 pages), at the levels below the column.
  for (const DocumentLayoutDetailsLevel level :
       {DocumentLayoutDetailsLevel::Row, DocumentLayoutDetailsLevel::Box}) {
    bench->Args({300, static_cast<int64_t>(level), 42});
  }
}
BENCHMARK(BM_HitTestAtLevel)->Apply(Levels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
