// The numbers of a story's list paragraphs asked forward and backward (painting upward asks
// backward), at N and 2N paragraphs: with checkpoints in the counter cache both directions grow
// linearly. Also the draw of a new template code beside many list level records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/value_caches.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"

namespace {

std::unique_ptr<qw::DocumentModel> BuildListDocument(int32_t paragraphs) {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  model->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<qw::AbstractNumberingList>(model->Numbering()));
  model->Numbering().AddNumberingListUsingHistory(
      std::make_unique<qw::NumberingList>(model->Numbering(), 0));
  qw::PieceTable& story = *model->MainPieceTable();
  model->BeginUpdate();
  story.InsertParagraphs(0, paragraphs);
  for (int32_t i = 0; i < paragraphs; ++i) {
    story.Paragraphs()[i]->SetNumberingListIndex(0);
    story.Paragraphs()[i]->SetListLevelIndex(i % 3);
  }
  model->EndUpdate();
  return model;
}

void AskAll(benchmark::State& state, bool backward) {
  const auto count = static_cast<int32_t>(state.range(0));
  std::unique_ptr<qw::DocumentModel> model = BuildListDocument(count);
  qw::PieceTable& story = *model->MainPieceTable();
  for (auto _ : state) {
    story.Numbering().ResetNumberingListCounters();
    for (int32_t k = 0; k < count; ++k) {
      const int32_t i = backward ? count - 1 - k : k;
      benchmark::DoNotOptimize(
          story.Numbering().NumberingListCalculatorCache().GetRangeListCounters(
              *story.Paragraphs()[i]));
    }
  }
  state.SetComplexityN(count);
}

void BM_CountersForward(benchmark::State& state) { AskAll(state, false); }
void BM_CountersBackward(benchmark::State& state) { AskAll(state, true); }
BENCHMARK(BM_CountersForward)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(BM_CountersBackward)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);

// Each new code is checked against the records added since the last check only.
void BM_NewTemplateCode(benchmark::State& state) {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  qw::ListLevelInfoCache& records = model->Cache().ListLevelInfoCache();
  for (int64_t i = 0; i < state.range(0); ++i) {
    qw::ListLevelInfo info;
    info.template_code = static_cast<int32_t>(i + 256);
    records.GetItemIndex(info);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(qw::NumberingListHelper::GenerateNewTemplateCode(model->Numbering()));
}
BENCHMARK(BM_NewTemplateCode)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
