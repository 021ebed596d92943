// Tables laid out into pages with the plain controllers, at N and 2N rows of 8 cells: plain rows,
// rows with vertical merges, and a table nested three levels deep in every first cell.
#include <benchmark/benchmark.h>

#include <string>

#include "formatter_support.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "plain_controllers.h"

namespace qw {
namespace {

constexpr int32_t kCells = 8;

enum class Shape { Plain, Merged, Nested };

std::unique_ptr<DocumentModel> MakeTableDocument(int32_t rows, Shape shape) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < rows * kCells + 1; ++i) text += i ? u"\rcell text" : u"cell text";
  SetStoryText(*model, text);
  PieceTable& story = *model->MainPieceTable();
  Table& table = *ConvertParagraphsToTable(story, 0, rows, kCells);
  if (shape == Shape::Merged) {
    // Every second cell of a row merges with the row below it.
    for (int32_t r = 0; r + 1 < rows; r += 2)
      for (int32_t c = 1; c < kCells; c += 2) {
        table.Rows().GetItem(r)->GetCell(c)->SetVerticalMerging(MergingState::Restart);
        table.Rows().GetItem(r + 1)->GetCell(c)->SetVerticalMerging(MergingState::Continue);
      }
  }
  if (shape == Shape::Nested) {
    // Three levels of one-cell tables in the first cell of every tenth row, last row first so
    // that positions stay valid.
    for (int32_t r = rows - 1; r >= 0; r -= 10) {
      const int32_t position =
          story.Paragraphs()[table.Rows().GetItem(r)->FirstCell()->StartParagraphIndex()]
              ->LogPosition();
      for (int32_t level = 0; level < 3; ++level) InsertTable(story, position, 1, 1);
    }
  }
  return model;
}

void BM_TableLayout(benchmark::State& state, Shape shape) {
  const auto rows = static_cast<int32_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = MakeTableDocument(rows, shape);
  int64_t laid_out = 0;
  for (auto _ : state) {
    PlainLayout layout(*model);
    layout.FormatToEnd();
    laid_out += rows;
    benchmark::DoNotOptimize(layout.Pages().Count());
  }
  state.SetItemsProcessed(laid_out);
}

void BM_TableLayoutPlain(benchmark::State& state) { BM_TableLayout(state, Shape::Plain); }
void BM_TableLayoutMerged(benchmark::State& state) { BM_TableLayout(state, Shape::Merged); }
void BM_TableLayoutNested(benchmark::State& state) { BM_TableLayout(state, Shape::Nested); }
BENCHMARK(BM_TableLayoutPlain)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLayoutMerged)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLayoutNested)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
