// The table commands on large tables: inserting and deleting 100 rows and columns, merging and
// splitting, in a 2,000-row table of 10 columns (table_ops); one row or column inserted or
// deleted in tables of 100 to 2,000 rows (row_column); the UI state of the ten border
// toggles with a whole 500 x 10 table selected, which the ribbon asks at every idle turn
// (cell_borders_state); a column border dragged over a laid-out 500-row table whose automatic
// widths the drag first turns into real ones (table_drag).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/core/view_commands.h"
#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_commands.h"
#include "fake_control.h"
#include "layout/tables/table_view_infos.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/selection.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view_fixture.h"

namespace qw {
namespace {

// A control over one table of `rows` x `columns` cells, each holding a short text.
std::unique_ptr<testing::FakeControl> TableOf(int32_t rows, int32_t columns) {
  std::u16string text;
  for (int32_t i = 0; i < rows * columns; ++i) text += u"cell\r";
  text += u"after";
  auto control = std::make_unique<testing::FakeControl>(DocumentModel::Create());
  DocumentModel& model = control->GetDocumentModel();
  SetDocumentPlainText(model, text, DocumentModelChangeType::LoadNewDocument);
  ConvertParagraphsToTable(*model.MainPieceTable(), 0, rows, columns);
  model.History().Clear();
  return control;
}

Table& TheTable(testing::FakeControl& control) {
  return *TablesOf(*control.GetDocumentModel().MainPieceTable()).GetTable(0);
}

void SelectCells(testing::FakeControl& control, int32_t row1, int32_t cell1, int32_t row2,
                 int32_t cell2) {
  Table& table = TheTable(control);
  ManuallySetTableSelectionStructureAndChangeSelection(
      *control.GetDocumentModel().Selections().Full(), table.Rows().GetItem(row1)->GetCell(cell1),
      table.Rows().GetItem(row2)->GetCell(cell2));
}

// 100 rows below the middle row, then 100 columns right of the middle cell; each undone after.
void BM_TableOpsInsert(benchmark::State& state) {
  const auto control = TableOf(2000, 10);
  for (auto _ : state) {
    for (int32_t i = 0; i < 100; ++i) {
      SelectCells(*control, 1000, 5, 1000, 5);
      InsertTableRowBelowCommand(*control).Execute();
    }
    for (int32_t i = 0; i < 100; ++i) {
      SelectCells(*control, 1000, 5, 1000, 5);
      InsertTableColumnToTheRightCommand(*control).Execute();
    }
    state.PauseTiming();
    for (int32_t i = 0; i < 200; ++i) control->GetDocumentModel().History().Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableOpsInsert)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100 rows, then 100 columns, deleted one at a time.
void BM_TableOpsDelete(benchmark::State& state) {
  const auto control = TableOf(2000, 110);
  for (auto _ : state) {
    for (int32_t i = 0; i < 100; ++i) {
      SelectCells(*control, 1000, 0, 1000, 0);
      DeleteTableRowsCommand(*control).Execute();
    }
    for (int32_t i = 0; i < 100; ++i) {
      SelectCells(*control, 0, 5, 0, 5);
      DeleteTableColumnsCommand(*control).Execute();
    }
  }
}
BENCHMARK(BM_TableOpsDelete)->Unit(benchmark::kMillisecond)->Iterations(1);

// One row or column inserted or deleted in the middle of a table of `rows` x 10 cells, what a
// user waits for after one click; undone outside the timing, and the redo step dropped there
// too, so each one meets the same table and a history with nothing to cut off. The `Undo`
// variants time the undo of the edit instead, the edit itself made outside the timing.
enum class RowColumnEdit { InsertRow, DeleteRow, InsertColumn, DeleteColumn };

void ExecuteRowColumnEdit(testing::FakeControl& control, RowColumnEdit edit) {
  switch (edit) {
    case RowColumnEdit::InsertRow:
      InsertTableRowBelowCommand(control).Execute();
      break;
    case RowColumnEdit::DeleteRow:
      DeleteTableRowsCommand(control).Execute();
      break;
    case RowColumnEdit::InsertColumn:
      InsertTableColumnToTheRightCommand(control).Execute();
      break;
    case RowColumnEdit::DeleteColumn:
      DeleteTableColumnsCommand(control).Execute();
      break;
  }
}

void RunRowColumnEdit(benchmark::State& state, RowColumnEdit edit) {
  const auto rows = static_cast<int32_t>(state.range(0));
  const auto control = TableOf(rows, 10);
  for (auto _ : state) {
    SelectCells(*control, rows / 2, 5, rows / 2, 5);
    ExecuteRowColumnEdit(*control, edit);
    state.PauseTiming();
    control->GetDocumentModel().History().Undo();
    control->GetDocumentModel().History().Clear();
    state.ResumeTiming();
  }
}

void RunRowColumnEditUndo(benchmark::State& state, RowColumnEdit edit) {
  const auto rows = static_cast<int32_t>(state.range(0));
  const auto control = TableOf(rows, 10);
  for (auto _ : state) {
    state.PauseTiming();
    SelectCells(*control, rows / 2, 5, rows / 2, 5);
    ExecuteRowColumnEdit(*control, edit);
    state.ResumeTiming();
    control->GetDocumentModel().History().Undo();
    state.PauseTiming();
    control->GetDocumentModel().History().Clear();
    state.ResumeTiming();
  }
}

void BM_TableRowInsert(benchmark::State& state) {
  RunRowColumnEdit(state, RowColumnEdit::InsertRow);
}
void BM_TableRowDelete(benchmark::State& state) {
  RunRowColumnEdit(state, RowColumnEdit::DeleteRow);
}
void BM_TableColumnInsert(benchmark::State& state) {
  RunRowColumnEdit(state, RowColumnEdit::InsertColumn);
}
void BM_TableColumnDelete(benchmark::State& state) {
  RunRowColumnEdit(state, RowColumnEdit::DeleteColumn);
}
void BM_TableRowInsertUndo(benchmark::State& state) {
  RunRowColumnEditUndo(state, RowColumnEdit::InsertRow);
}
void BM_TableRowDeleteUndo(benchmark::State& state) {
  RunRowColumnEditUndo(state, RowColumnEdit::DeleteRow);
}
void BM_TableColumnInsertUndo(benchmark::State& state) {
  RunRowColumnEditUndo(state, RowColumnEdit::InsertColumn);
}
void BM_TableColumnDeleteUndo(benchmark::State& state) {
  RunRowColumnEditUndo(state, RowColumnEdit::DeleteColumn);
}
BENCHMARK(BM_TableRowInsert)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableRowDelete)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableColumnInsert)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableColumnDelete)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableRowInsertUndo)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableRowDeleteUndo)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableColumnInsertUndo)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);
BENCHMARK(BM_TableColumnDeleteUndo)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(2000);

// A 10 x 10 block merged, then the merged cell split back into 10 x 10.
void BM_TableOpsMergeSplit(benchmark::State& state) {
  const auto control = TableOf(2000, 10);
  for (auto _ : state) {
    SelectCells(*control, 1000, 0, 1009, 9);
    MergeTableCellsCommand(*control).Execute();
    SelectCells(*control, 1000, 0, 1000, 0);
    SplitTableCellsCommand split(*control);
    SplitTableCellsCommand::CommandUIState parameters({false, 10, 10, false, 0});
    split.ForceExecute(parameters);
  }
}
BENCHMARK(BM_TableOpsMergeSplit)->Unit(benchmark::kMillisecond)->Iterations(1);

template <class T>
std::unique_ptr<Command> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}

void BM_CellBordersState(benchmark::State& state) {
  const auto control = TableOf(500, 10);
  SelectCells(*control, 0, 0, 499, 9);
  std::vector<std::unique_ptr<Command>> commands;
  for (auto make :
       {Make<ToggleTableCellsAllBordersCommand>, Make<ResetTableCellsBordersCommand>,
        Make<ToggleTableCellsOutsideBorderCommand>, Make<ToggleTableCellsInsideBorderCommand>,
        Make<ToggleTableCellsLeftBorderCommand>, Make<ToggleTableCellsRightBorderCommand>,
        Make<ToggleTableCellsTopBorderCommand>, Make<ToggleTableCellsBottomBorderCommand>,
        Make<ToggleTableCellsInsideHorizontalBorderCommand>,
        Make<ToggleTableCellsInsideVerticalBorderCommand>})
    commands.push_back(make(*control));
  for (auto _ : state) {
    for (const auto& command : commands) {
      const std::unique_ptr<ICommandUIState> ui = command->CreateDefaultCommandUIState();
      command->UpdateUIState(*ui);
      benchmark::DoNotOptimize(ui->Checked());
    }
  }
}
BENCHMARK(BM_CellBordersState)->Unit(benchmark::kMillisecond);

// The right border of every row's second cell dragged halfway into the third column of a
// laid-out 500 x 5 table with automatic widths; undone and laid out again outside the timing.
void BM_TableDrag(benchmark::State& state) {
  std::u16string text;
  for (int32_t i = 0; i < 500 * 5; ++i) text += u"cell\r";
  text += u"after";
  testing::ViewFixture fixture(text);
  ConvertParagraphsToTable(fixture.Story(), 0, 500, 5);
  fixture.Model().History().Clear();
  for (auto _ : state) {
    state.PauseTiming();
    fixture.SetViewType(RichEditViewType::PrintLayout);
    Table& table = *TablesOf(fixture.Story()).GetTable(0);
    TableCell* first = table.FirstRow()->GetCell(0);
    ManuallySetTableSelectionStructureAndChangeSelection(*fixture.Model().Selections().Full(),
                                                         first, first);
    CaretPosition& caret = fixture.View().CaretPosition();
    caret.Invalidate();
    if (!caret.Update(DocumentLayoutDetailsLevel::TableCell) ||
        caret.LayoutPosition().TableCell() == nullptr) {
      state.SkipWithError("the table is not laid out");
      break;
    }
    TableViewInfo& layout = caret.LayoutPosition().TableCell()->GetTableViewInfo();
    VirtualTableColumn column;
    column.SetTableViewInfo(&layout);
    table.ForEachRow([&column](TableRow& row) {
      column.Elements().push_back(std::make_unique<TableCellAccessor>(*row.GetCell(1)));
    });
    const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
    const int32_t target = layout.GetColumn().Bounds().left + (positions[2] + positions[3]) / 2;
    state.ResumeTiming();
    ChangeTableVirtualColumnRightCommand(fixture.Control(), column, target).Execute();
    state.PauseTiming();
    fixture.Model().History().Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableDrag)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
