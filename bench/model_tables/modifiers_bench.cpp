// Formatting applied to whole documents and read back for the interface. Both must grow with the
// number of runs alone: one pass over the range, and no value object made per run when the
// interface asks what a selection holds.
#include <benchmark/benchmark.h>

#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

// A story of `run_count` runs: short paragraphs, each one text run and its mark.
std::unique_ptr<DocumentModel> DocumentOfRuns(int64_t run_count) {
  std::u16string text;
  for (int64_t i = 0; i < run_count / 2; ++i) text += u"Some words\r\n";
  auto model = DocumentModel::Create();
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  model->History().Clear();
  return model;
}

void BM_BoldOverRuns(benchmark::State& state) {
  auto model = DocumentOfRuns(state.range(0));
  PieceTable& story = *model->MainPieceTable();
  bool bold = true;
  for (auto _ : state) {
    RunFontBoldModifier modifier(bold);
    story.Formatting().ApplyCharacterFormatting(0, story.DocumentEndLogPosition(), modifier);
    bold = !bold;
    state.PauseTiming();
    model->History().Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * story.Runs().Count());
}
BENCHMARK(BM_BoldOverRuns)->Arg(100000)->Arg(200000)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_ReadMergedCharacterPropertiesOfRuns(benchmark::State& state) {
  auto model = DocumentOfRuns(state.range(0));
  PieceTable& story = *model->MainPieceTable();
  FontPropertiesModifier modifier{MergedCharacterProperties{}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        modifier.ObtainMergedRunsPropertyValue(story, 0, story.DocumentEndLogPosition()));
  }
  state.SetItemsProcessed(state.iterations() * story.Runs().Count());
}
BENCHMARK(BM_ReadMergedCharacterPropertiesOfRuns)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
