// Typing through the text inserter, and anchors and note references inserted and undone in a
// long story: each insertion must cost the same whatever the story's length (N against 2N).
#include <benchmark/benchmark.h>

#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "story_text.h"

namespace qw {
namespace {

// The typing hot path: 100,000 keystrokes, each its own update, growing one run.
void BM_TypeThroughTextInserter(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentModel::Create();
    PieceTable& main = *model->MainPieceTable();
    state.ResumeTiming();
    for (int32_t i = 0; i < state.range(0); ++i) main.InsertText(i, u"x");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TypeThroughTextInserter)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Inserts `count` objects spread over a story of `pages` pages, then undoes them all.
template <typename Insert>
void InsertAndUndo(benchmark::State& state, Insert&& insert) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  const std::u16string text = PagesOfText(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentModel::Create();
    SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
    PieceTable& main = *model->MainPieceTable();
    const int32_t step = main.DocumentEndLogPosition() / (count + 1);
    state.ResumeTiming();
    for (int32_t i = 0; i < count; ++i) insert(*model, main, (i + 1) * step + i);
    for (int32_t i = 0; i < count; ++i) model->Undo();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InsertAndUndoAnchors(benchmark::State& state) {
  InsertAndUndo(state, [](DocumentModel&, PieceTable& main, int32_t position) {
    InsertFloatingObjectAnchor(main, position);
  });
}
BENCHMARK(BM_InsertAndUndoAnchors)
    ->Args({5000, 500})
    ->Args({10000, 500})
    ->Unit(benchmark::kMillisecond);

void BM_InsertAndUndoNoteReferences(benchmark::State& state) {
  InsertAndUndo(state, [](DocumentModel& model, PieceTable& main, int32_t position) {
    InModelUpdate(
        model, [&] { InsertFootNoteRun(main, main.FindParagraphIndex(position), position, -1); });
  });
}
BENCHMARK(BM_InsertAndUndoNoteReferences)
    ->Args({5000, 500})
    ->Args({10000, 500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
