// Structure edits of a large table, at N and 2N rows: a column inserted into a table of 50
// columns and deleted again, 100 times (500 cells at N), and 1,000 horizontal merges of
// neighbouring cells. The time per row should stay the same from N to 2N.
//
// Then single edits of a table of 10 columns at 1,000, 2,000 and 4,000 rows: building it over
// its paragraphs, a row inserted in the middle, a column inserted and deleted, and the undo of
// each. Each touches every cell (or every row) once, so each doubling should about double the
// time.
//
// Last, a cell of a one-row table of 32 and 64 columns split into 60 rows: the other cells each
// merge down over the new rows, so the time should double with the columns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"
#include "model/table_editing/table_delete_commands.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_commands.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_merge_commands.h"

namespace qw {
namespace {

// A table of `rows` x `columns` cells, one short paragraph each, and a paragraph after it.
std::unique_ptr<DocumentModel> DocumentWithTable(int32_t rows, int32_t columns) {
  auto model = DocumentModel::Create();
  std::u16string text;
  for (int64_t i = 0; i < int64_t{rows} * columns; ++i) text += u"cell\r\n";
  text += u"end";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  model->BeginUpdate();
  model->AddHistoryItem(std::make_unique<CreateTableHistoryItem>(&story, 0, rows, columns))
      ->Execute();
  model->EndUpdate();
  model->History().Clear();
  return model;
}

void BM_InsertAndDeleteColumns(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  constexpr int32_t kColumns = 50;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentWithTable(rows, kColumns);
    PieceTable& story = *model->MainPieceTable();
    Table& table = *TablesOf(story).GetTable(0);
    state.ResumeTiming();
    for (int32_t i = 0; i < 100; ++i) {
      PieceTableInsertColumnToTheLeft(story, *table.FirstRow()->GetCell(kColumns / 2), false)
          .Execute();
      SelectedCellsCollection column;
      for (int32_t r = 0; r < table.Rows().Count(); ++r)
        column.AddSelectedCells(table.Rows().GetItem(r), kColumns / 2, kColumns / 2);
      PieceTableDeleteTableColumnsCommand(story, column, nullptr).Execute();
    }
    benchmark::DoNotOptimize(table.FirstRow()->CellCount());
  }
  state.SetItemsProcessed(state.iterations() * 200 * int64_t{rows});
}
BENCHMARK(BM_InsertAndDeleteColumns)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ThousandMerges(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentWithTable(rows, 2);
    PieceTable& story = *model->MainPieceTable();
    Table& table = *TablesOf(story).GetTable(0);
    state.ResumeTiming();
    for (int32_t r = 0; r < 1000 && r < rows; ++r)
      PieceTableMergeTableCellsHorizontallyCommand(story, *table.Rows().GetItem(r)->FirstCell(), 2)
          .Execute();
    benchmark::DoNotOptimize(table.FirstRow()->CellCount());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandMerges)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

constexpr int32_t kTenColumns = 10;

void TenColumnArgs(benchmark::internal::Benchmark* bench) {
  bench->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

void BM_BuildTable(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentModel::Create();
    std::u16string text;
    for (int64_t i = 0; i < int64_t{rows} * kTenColumns; ++i) text += u"cell\r\n";
    text += u"end";
    SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
    PieceTable& story = *model->MainPieceTable();
    state.ResumeTiming();
    model->BeginUpdate();
    model->AddHistoryItem(std::make_unique<CreateTableHistoryItem>(&story, 0, rows, kTenColumns))
        ->Execute();
    model->EndUpdate();
    benchmark::DoNotOptimize(TablesOf(story).Count());
  }
}
BENCHMARK(BM_BuildTable)->Apply(TenColumnArgs);

// `edit` and then its undo, timed apart.
template <typename Edit>
void TimeEditAndUndo(benchmark::State& state, const char* name, Edit&& edit) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentWithTable(rows, kTenColumns);
    PieceTable& story = *model->MainPieceTable();
    Table& table = *TablesOf(story).GetTable(0);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    edit(story, table);
    const auto edited = std::chrono::steady_clock::now();
    model->Undo();
    const auto undone = std::chrono::steady_clock::now();
    state.counters[std::string(name) + "_ms"] =
        std::chrono::duration<double, std::milli>(edited - start).count();
    state.counters["undo_ms"] = std::chrono::duration<double, std::milli>(undone - edited).count();
    benchmark::DoNotOptimize(table.FirstRow()->CellCount());
  }
}

void BM_InsertRowInTheMiddle(benchmark::State& state) {
  TimeEditAndUndo(state, "insert", [](PieceTable& story, Table& table) {
    PieceTableInsertTableRowBelowCommand(story, *table.Rows().GetItem(table.Rows().Count() / 2),
                                         false)
        .Execute();
  });
}
BENCHMARK(BM_InsertRowInTheMiddle)->Apply(TenColumnArgs);

void BM_InsertColumn(benchmark::State& state) {
  TimeEditAndUndo(state, "insert", [](PieceTable& story, Table& table) {
    PieceTableInsertColumnToTheLeft(story, *table.FirstRow()->GetCell(kTenColumns / 2), false)
        .Execute();
  });
}
BENCHMARK(BM_InsertColumn)->Apply(TenColumnArgs);

void BM_DeleteColumn(benchmark::State& state) {
  TimeEditAndUndo(state, "delete", [](PieceTable& story, Table& table) {
    SelectedCellsCollection column;
    for (int32_t r = 0; r < table.Rows().Count(); ++r)
      column.AddSelectedCells(table.Rows().GetItem(r), kTenColumns / 2, kTenColumns / 2);
    PieceTableDeleteTableColumnsCommand(story, column, nullptr).Execute();
  });
}
BENCHMARK(BM_DeleteColumn)->Apply(TenColumnArgs);

void BM_SplitCellIntoRows(benchmark::State& state) {
  const auto columns = static_cast<int32_t>(state.range(0));
  constexpr int32_t kParts = 60;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentWithTable(1, columns);
    PieceTable& story = *model->MainPieceTable();
    Table& table = *TablesOf(story).GetTable(0);
    state.ResumeTiming();
    PieceTableSplitTableCellsVertically(story, *table.FirstRow()->GetCell(columns / 2), kParts, 1,
                                        false)
        .Execute();
    benchmark::DoNotOptimize(table.Rows().Count());
  }
  state.SetItemsProcessed(state.iterations() * kParts * int64_t{columns});
}
BENCHMARK(BM_SplitCellIntoRows)->Arg(32)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
