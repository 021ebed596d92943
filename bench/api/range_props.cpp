// One character-properties Apply through the document object over a story of N runs of
// alternating formatting (N = 5,000 and 50,000): the time of the begin-set-end bracket and the
// history items it leaves (reported as a counter).
#include <benchmark/benchmark.h>

#include <string>

#include "api/character_properties.h"
#include "api_test_support.h"

namespace {

std::u16string Rtf(int32_t runs) {
  std::u16string rtf = u"{\\rtf1\\ansi ";
  for (int32_t i = 0; i < runs; ++i) rtf += i % 2 == 0 ? u"{\\b ab}" : u"{\\i cd}";
  return rtf + u"}";
}

void BM_ApplyOverRuns(benchmark::State& state) {
  const auto runs = static_cast<int32_t>(state.range(0));
  qw::testing::ApiDocument doc;
  qw::IRichEditDocument& api = doc.Api();
  api.SetRtfText(Rtf(runs));
  bool bold = true;
  for (auto _ : state) {
    auto props = api.BeginUpdateCharacters(api.Range());
    props->SetBold(bold = !bold);
    props->SetFontSize(bold ? 12.0f : 13.0f);
    api.EndUpdateCharacters(props);
  }
  state.counters["history_items"] = static_cast<double>(doc.Model().History().Count());
}

BENCHMARK(BM_ApplyOverRuns)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
