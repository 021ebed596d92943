// Adding fields to a story, one after another and each around the one before, and formatting
// numbers with pictures. Adding must stay linear in the number of fields: where a field goes
// and which fields it takes in are found by binary search, not by walking the collection.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/culture.h"
#include "model/document/document_model.h"
#include "model/document/field.h"
#include "model/fields/numeric_field_formatter.h"

namespace {

std::unique_ptr<qw::DocumentModel> StoryWithText(int32_t length) {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  model->MainPieceTable()->InsertText(0, std::u16string(static_cast<size_t>(length), u'x'));
  return model;
}

// Fields side by side: each new one goes after the last.
void BM_AddFieldsInARow(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = StoryWithText(5 * count + 1);
    qw::PieceTable& story = *model->MainPieceTable();
    state.ResumeTiming();
    // Each field takes one character and adds three marks; one character stays between them.
    for (int32_t i = 0; i < count; ++i) story.CreateField(i * 5, 1);
    benchmark::DoNotOptimize(story.Fields().Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddFieldsInARow)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

// Fields side by side in the code of one big field: each finds its parent by search.
void BM_AddFieldsInsideOneField(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = StoryWithText(5 * count + 2);
    qw::PieceTable& story = *model->MainPieceTable();
    story.CreateField(0, 5 * count + 1);
    state.ResumeTiming();
    for (int32_t i = 0; i < count; ++i) story.CreateField(1 + i * 5, 1);
    benchmark::DoNotOptimize(story.Fields().Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddFieldsInsideOneField)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_NumericPictures(benchmark::State& state) {
  const qw::NumericFieldFormatter formatter(qw::Culture::Create("en-US"));
  double value = 1234.567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatter.Format(value, u"#,##0.00", true));
    value += 1.25;
  }
}
BENCHMARK(BM_NumericPictures)->Iterations(1000000);

}  // namespace

BENCHMARK_MAIN();
