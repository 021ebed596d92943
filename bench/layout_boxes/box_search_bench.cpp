// Finding a box by formatter position in a paragraph's boxes: what the formatter does whenever it
// resumes inside a paragraph, over paragraphs of a few to a few thousand boxes.
#include <benchmark/benchmark.h>

#include "layout/boxes/box_lists.h"

namespace {

void BM_BinarySearchBoxIndex(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  qw::BoxCollection boxes;
  for (int32_t i = 0; i < count; ++i) {
    auto box = qw::MakeRef<qw::TextBox>();
    box->SetStartPos(qw::FormatterPosition(i / 4, (i % 4) * 10, 0));
    box->SetEndPos(qw::FormatterPosition(i / 4, (i % 4) * 10 + 8, 0));
    boxes.Add(box.Get());
  }
  int32_t i = 0;
  for (auto _ : state) {
    const qw::FormatterPosition pos(i / 4, (i % 4) * 10 + 3, 0);
    benchmark::DoNotOptimize(boxes.BinarySearchBoxIndex(pos));
    i = (i + 7) % count;
  }
}
BENCHMARK(BM_BinarySearchBoxIndex)->RangeMultiplier(8)->Range(8, 4096);

}  // namespace

BENCHMARK_MAIN();
