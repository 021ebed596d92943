// Layout positions and hit tests on N and 2N laid-out pages: 10,000 model positions resolved to
// the character and 10,000 points hit-tested to the character. Each level is a binary search, so
// the time per position or point grows with the logarithm of the pages only.
#include <benchmark/benchmark.h>

#include <string>

#include "laid_out_pages.h"
#include "laid_out_text.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/position/document_layout_position.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

constexpr Rect kColumn = kBenchColumn;
constexpr int32_t kQueries = 10'000;

std::u16string Pages(int64_t pages) { return LaidOutPagesText(pages); }

void BM_PositionUpdate(benchmark::State& state) {
  testing::LaidOutPages pages(Pages(state.range(0)), kColumn);
  PieceTable& story = pages.Story();
  const int32_t end = story.DocumentEndLogPosition();
  int64_t resolved = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kQueries; ++i) {
      DocumentLayoutPosition position(&pages.Layout(), &story,
                                      static_cast<int32_t>(int64_t{end} * i / kQueries));
      resolved += position.Update(pages.Pages(), DocumentLayoutDetailsLevel::Character) ? 1 : 0;
    }
  }
  state.SetItemsProcessed(resolved);
  state.counters["pages"] = pages.Pages().Count();
}
BENCHMARK(BM_PositionUpdate)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
  testing::LaidOutPages pages(Pages(state.range(0)), kColumn);
  const int32_t count = pages.Pages().Count();
  int64_t found = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kQueries; ++i) {
      BoxHitTestRequest request(&pages.Story());
      request.details_level = DocumentLayoutDetailsLevel::Character;
      request.logical_point = {(i * 37) % kColumn.right, (i * 101) % kColumn.bottom};
      BoxHitTestResult result(&pages.Layout(), &pages.Story());
      BoxHitTestCalculator calculator(request, result);
      calculator.HitTest(*pages.Pages().GetItem(i % count));
      found += result.IsValid(DocumentLayoutDetailsLevel::Character) ? 1 : 0;
    }
  }
  state.SetItemsProcessed(found);
  state.counters["pages"] = count;
}
BENCHMARK(BM_HitTest)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
