// What live API positions cost while typing: one character typed through the document object
// with N positions and ranges held (N = 0, 1,000 and 10,000), every one of them moved by the
// model's anchors.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "api_test_support.h"

namespace {

void BM_TypingWithLivePositions(benchmark::State& state) {
  const auto held = static_cast<int32_t>(state.range(0));
  std::u16string text;
  for (int32_t i = 0; i < 2000; ++i) text += u"abcdefghi ";
  qw::testing::ApiDocument doc(text);
  doc.Model().SwitchToEmptyHistory(true);
  qw::IRichEditDocument& api = doc.Api();
  std::vector<qw::DocumentPositionPtr> positions;
  std::vector<qw::DocumentRangePtr> ranges;
  for (int32_t i = 0; i < held / 2; ++i) {
    positions.push_back(api.CreatePosition(i * 7 % 20000));
    ranges.push_back(api.CreateRange(i * 11 % 20000, 3));
  }
  const qw::DocumentPositionPtr at = api.CreatePosition(10000);
  for (auto _ : state) api.InsertText(at, u"x");
  state.counters["held"] = static_cast<double>(held);
}

BENCHMARK(BM_TypingWithLivePositions)->Arg(0)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
