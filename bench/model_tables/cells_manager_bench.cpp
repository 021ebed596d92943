// The cell tree of a story with cells in three levels of nesting: finding the cell of every
// paragraph, and a paragraph inserted and removed at the start (every cell moves), at N and 2N
// cells. Lookups should cost the same per paragraph from N to 2N; a shift grows with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"

namespace qw {
namespace {

// One top table of `groups` cells over four paragraphs each; in each, a one-cell table over the
// first three, and in that one a one-cell table over the first two: 3 x `groups` cells.
std::unique_ptr<DocumentModel> NestedTables(int32_t groups) {
  auto model = DocumentModel::Create();
  std::u16string text;
  for (int32_t i = 0; i < groups * 4; ++i) text += u"x\r\n";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  model->SwitchToEmptyHistory(true);
  PieceTable& story = *model->MainPieceTable();
  TableCellsManager& manager = TableCellsManagerOf(story);
  auto top = std::make_unique<Table>(&story, nullptr, 1, groups);
  Table& outer = *top;
  manager.InsertTable(std::move(top));
  int32_t group = 0;
  outer.ForEachCell([&](TableCell& cell) {
    manager.InitializeTableCell(cell, group * 4, group * 4 + 3);
    ++group;
  });
  for (int32_t g = 0; g < groups; ++g) {
    TableCell* parent = outer.FirstRow()->GetCell(g);
    for (int32_t level = 1; level <= 2; ++level) {
      auto nested = std::make_unique<Table>(&story, parent, 1, 1);
      TableCell* cell = nested->FirstRow()->FirstCell();
      manager.InsertTable(std::move(nested));
      manager.InitializeTableCell(*cell, g * 4, g * 4 + 3 - level);
      parent = cell;
    }
  }
  return model;
}

void BM_CellOfEveryParagraph(benchmark::State& state) {
  const auto cells = static_cast<int32_t>(state.range(0));
  auto model = NestedTables(cells / 3);
  PieceTable& story = *model->MainPieceTable();
  const TableCellsManager& manager = TableCellsManagerOf(story);
  const int32_t paragraphs = story.Paragraphs().Count();
  for (auto _ : state) {
    int64_t found = 0;
    for (int32_t p = 0; p < paragraphs; ++p) found += manager.GetCell(p) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * paragraphs);
}
BENCHMARK(BM_CellOfEveryParagraph)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_ParagraphInsertedAndRemovedAtTheStart(benchmark::State& state) {
  const auto cells = static_cast<int32_t>(state.range(0));
  auto model = NestedTables(cells / 3);
  PieceTable& story = *model->MainPieceTable();
  TableCellsManager& manager = TableCellsManagerOf(story);
  for (auto _ : state) {
    manager.OnParagraphInserted({.piece_table = &story, .paragraph_index = 0});
    manager.OnParagraphRemoved({.piece_table = &story, .paragraph_index = 0});
  }
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_ParagraphInsertedAndRemovedAtTheStart)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
