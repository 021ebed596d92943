// Tables: border resolution over every cell (own borders and through a chain of three styles), the
// column grid of small and wide tables (with and without the layout cache) and of a nested table,
// each at N and 2N. The time per cell should stay flat from N to 2N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_styles.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {
namespace {

std::unique_ptr<Table> MakeTable(PieceTable* story, TableCell* parent, int32_t rows,
                                 int32_t columns) {
  auto table = std::make_unique<Table>(story, parent, rows, columns);
  int32_t paragraph = 0;
  table->ForEachCell([&](TableCell& cell) {
    cell.SetStartParagraphIndex(paragraph);
    cell.SetEndParagraphIndex(paragraph++);
  });
  return table;
}

// The timed loop: the four actual borders of every cell.
void ResolveEveryCellsBorders(benchmark::State& state, const Table& table) {
  int64_t cells = 0;
  table.ForEachCell([&](TableCell&) { ++cells; });
  for (auto _ : state) {
    int64_t sum = 0;
    table.ForEachCell([&](TableCell& cell) {
      sum += cell.GetActualLeftCellBorder().Width() + cell.GetActualRightCellBorder().Width() +
             cell.GetActualTopCellBorder().Width() + cell.GetActualBottomCellBorder().Width();
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * cells);
}

void BM_ResolveCellBorders(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  auto model = DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  auto table = MakeTable(model->MainPieceTable(), nullptr, rows, 50);
  table->TableProperties().Borders().InsideVerticalBorder().SetWidth(5);
  ResolveEveryCellsBorders(state, *table);
}
BENCHMARK(BM_ResolveCellBorders)->Arg(50)->Arg(100);

// The same walk when the borders come from the third style up a chain of table styles: every
// side of every cell asks its own properties, then each style of the chain, region by region.
void BM_ResolveCellBordersThroughAStyleChain(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  auto model = DocumentModel::Create();
  std::u16string text;
  for (int32_t i = 0; i < rows * 50; ++i) text += u"x\r\n";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  model->SwitchToEmptyHistory(true);
  TableStyleCollection& styles = TableStylesOf(*model);
  TableStyle* parent = nullptr;
  int32_t index = -1;
  for (const char16_t* name : {u"Base", u"Middle", u"Used"}) {
    auto style = std::make_unique<TableStyle>(model.get(), parent, name);
    TableStyle* made = style.get();
    index = styles.AddNewStyle(std::move(style));
    if (!parent) made->TableProperties().Borders().InsideVerticalBorder().SetWidth(5);
    parent = made;
  }
  Table* table = TableCellsManagerOf(*model->MainPieceTable()).CreateTableCore(0, rows, 50);
  table->SetStyleIndex(index);
  ResolveEveryCellsBorders(state, *table);
}
BENCHMARK(BM_ResolveCellBordersThroughAStyleChain)->Arg(50)->Arg(100);

void RunGrid(benchmark::State& state, int32_t rows, int32_t columns, bool cached) {
  auto model = DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  auto table = MakeTable(model->MainPieceTable(), nullptr, rows, columns);
  TableWidthsCalculator layout(model->ToDocumentLayoutUnitConverter(), 10000);
  TableGridCalculator calculator(&layout, 20000, {});
  for (auto _ : state) {
    if (!cached) table->ResetCachedLayoutInfo();
    benchmark::DoNotOptimize(calculator.CalculateTableGrid(*table, 10000));
  }
  state.SetItemsProcessed(state.iterations() * rows * columns);
}

void BM_GridTenByTen(benchmark::State& state) {
  RunGrid(state, 10 * static_cast<int32_t>(state.range(0)), 10, state.range(1) != 0);
}
BENCHMARK(BM_GridTenByTen)->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1});

void BM_GridWide(benchmark::State& state) {
  RunGrid(state, static_cast<int32_t>(state.range(0)), 63, state.range(1) != 0);
}
BENCHMARK(BM_GridWide)->Args({500, 0})->Args({1000, 0})->Args({1000, 1})->Args({2000, 1});

// An outer table of `rows` x 4 cells, each holding a 2 x 2 table; `cached` keeps the grid the
// calculator stores between calls.
void RunNestedGrid(benchmark::State& state, bool layout, bool cached) {
  const auto rows = static_cast<int32_t>(state.range(0));
  auto model = DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  auto outer = MakeTable(model->MainPieceTable(), nullptr, rows, 4);
  std::vector<std::unique_ptr<Table>> nested;
  outer->ForEachCell(
      [&](TableCell& cell) { nested.push_back(MakeTable(model->MainPieceTable(), &cell, 2, 2)); });
  const DocumentModelUnitToLayoutUnitConverter& converter = model->ToDocumentLayoutUnitConverter();
  std::unique_ptr<TableWidthsCalculatorBase> widths;
  if (layout)
    widths = std::make_unique<TableWidthsCalculator>(converter, 10000);
  else
    widths = std::make_unique<RtfTableWidthsCalculator>(converter);
  TableGridCalculator calculator(widths.get(), 20000, {});
  for (auto _ : state) {
    if (!cached) outer->ResetCachedLayoutInfo();
    benchmark::DoNotOptimize(calculator.CalculateTableGrid(*outer, 10000));
  }
  state.SetItemsProcessed(state.iterations() * rows * 4);
}

// The writers' calculator, which never caches.
void BM_GridNested(benchmark::State& state) { RunNestedGrid(state, false, false); }
BENCHMARK(BM_GridNested)->Arg(50)->Arg(100);

// The layout's calculator over the same nested tables: the first call measures and caches, the
// later ones answer the cached grid; with 0 the cache is dropped before every call.
void BM_GridNestedLayout(benchmark::State& state) {
  RunNestedGrid(state, true, state.range(1) != 0);
}
BENCHMARK(BM_GridNestedLayout)->Args({50, 0})->Args({100, 0})->Args({50, 1})->Args({100, 1});

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
