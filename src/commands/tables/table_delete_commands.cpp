/*
 * Deletes the selected rows, columns, cells or whole table, and decides when the row, column and
 * table commands are offered. A run reads what it needs from the selection first, because the
 * deletion can destroy the rows, cells and even the table that the selection names. It then hands
 * the deletion to the model's table operations. The row and horizontal-shift paths normalize what
 * is left only after checking that the table survived. The row menu command and the dispatcher
 * build a plain command on the same control and run its core directly.
 */
#include "commands/tables/table_delete_commands.h"

#include <algorithm>
#include <climits>

#include "commands/tables/table_command_helpers.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/table_editing/table_command_operations.h"
#include "model/table_editing/table_delete_commands.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_commands.h"
#include "model/tables/table_selection.h"

namespace qw {

// Rows ------------------------------------------------------------------------------------------

bool DeleteTableRowsCommand::UpdateEnabledForRows() const {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return false;
  const Table& table = *cells->NormalizedFirst()->Table();
  // Both row indexes are inclusive, hence the + 1: rows 1 to 2 of a four-row table give 2 < 4 and
  // enable the command, while rows 0 to 3 give 4 < 4 and disable it. Selecting every row is thus
  // not a row deletion.
  const int32_t selected =
      cells->GetNormalizedBottomRowIndex() - cells->GetNormalizedTopRowIndex() + 1;
  return cells->RowsCount() > 0 && selected < table.Rows().Count();
}

void DeleteTableRowsCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Outside a single table the command stays visible but greyed, and the capability and protection
  // rules are not consulted.
  if (!IsWholeSelectionInOneTable(GetSelection())) {
    state.SetEnabled(false);
    state.SetVisible(true);
    return;
  }
  TableCommandAccess::ApplyTablesCapabilityAndProtection(*this, state, UpdateEnabledForRows());
}

void DeleteTableRowsCommand::PerformModifyModel() {
  DeleteRows(GetSelectedTableRows(GetSelection()));
}

void DeleteTableRowsCommand::DeleteRows(const std::vector<TableRow*>& rows) {
  if (rows.empty()) return;
  Table* table = rows.front()->Table();
  PieceTable& story = GetActivePieceTable();
  // Taken while the table surely exists. After the loop the pointer may dangle, so it is only
  // compared with the entry at this index, and used again only if they match; the count test
  // before that keeps the index in range.
  const int32_t table_index = table->Index();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteTableRowWithContent(story, **it);
  // The last row's deletion takes the table with it.
  if (table_index < TablesOf(story).Count() && TablesOf(story).GetTable(table_index) == table)
    table->NormalizeCellColumnSpans();
}

void DeleteTableRowsMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  DeleteTableRowsCommand rows(RichEditControl());
  rows.UpdateUIState(state);
  // The menu item disappears where the plain command would be greyed. The test below can therefore
  // only narrow the state, never enable what the plain rule refused.
  if (!state.Enabled()) {
    state.SetVisible(false);
    return;
  }
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(*GetSelections().Full());
  state.SetEnabled(cells != nullptr && cells->IsSelectedEntireTableRows());
  state.SetVisible(state.Enabled());
}

void DeleteTableRowsMenuCommand::ExecuteCore() {
  DeleteTableRowsCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

// Columns ---------------------------------------------------------------------------------------

bool DeleteTableColumnsCommand::HasSelectedCells() const {
  return SelectedCellsInOneTable(GetSelection()) != nullptr;
}

void DeleteTableColumnsCommand::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(*this, state, HasSelectedCells());
}

void DeleteTableColumnsMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Starts from the plain column rule, then also asks for entire columns; failing either hides the
  // item.
  DeleteTableColumnsCommand::UpdateUIStateCore(state);
  if (!state.Enabled()) {
    state.SetVisible(false);
    return;
  }
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  state.SetEnabled(cells != nullptr && cells->IsSelectedEntireTableColumns());
  state.SetVisible(state.Enabled());
}

void DeleteTableColumnsCommand::PerformModifyModel() {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  // Set on every run before the early return, so that CalculateNewPosition never uses a position
  // left by an earlier run.
  is_not_empty_selected_cells_ = cells != nullptr;
  if (cells == nullptr) return;
  DeleteColumns(*cells);
}

void DeleteTableColumnsCommand::DeleteColumns(const SelectedCellsCollection& cells) {
  PieceTable& story = GetActivePieceTable();
  // Nothing before the table's start is deleted: the first cell left starts there, and its row
  // is the first row to look in once the columns are gone.
  const Table& table = *cells.NormalizedFirst()->Table();
  // Read before the deletion, since afterwards the table may be gone.
  const int32_t table_start = story.Paragraphs()[table.StartParagraphIndex()]->LogPosition();
  // The leftmost grid column where a selected row's interval starts: starts at 2, 1 and 2 give 1.
  // INT_MAX remains when no row has a start cell, and is tested for below.
  int32_t column = INT_MAX;
  for (int32_t i = 0; i < cells.RowsCount(); ++i) {
    if (const TableCell* start = cells.GetItem(i).StartCell())
      column = std::min(column, start->GetStartColumnIndexConsiderRowGrid());
  }
  DeleteTableColumns(story, cells, DocumentServerOwner(*this));
  // The old start can lie past the end of a shortened story: a start of 40 with an end of 39 gives
  // 39.
  new_log_position_ = std::min(table_start, story.DocumentEndLogPosition());
  const TableCell* first = CellAtPosition(story, new_log_position_);
  if (first == nullptr) return;  // the whole table went
  const TableCell* target =
      column == INT_MAX ? nullptr : first->Table()->GetCell(first->Row(), column);
  // Nothing may be left at that column, for instance when the rightmost columns were deleted; the
  // row's first cell is then the target.
  if (target == nullptr) target = first->Row()->FirstCell();
  new_log_position_ = story.Paragraphs()[target->StartParagraphIndex()]->LogPosition();
}

int32_t DeleteTableColumnsCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  return is_not_empty_selected_cells_ ? new_log_position_ : current.LogPosition();
}

// Cells -----------------------------------------------------------------------------------------

bool DeleteTableCellsWithShiftToTheHorizontallyCommand::IsWholeRowSelected(
    const SelectedCellsIntervalInRow& interval) {
  // Compares cell identity at both ends, so a one-cell row counts as whole when that cell is
  // selected.
  const TableRow& row = *interval.Row();
  return interval.NormalizedStartCell() == row.FirstCell() &&
         interval.NormalizedEndCell() == row.LastCell();
}

void DeleteTableCellsWithShiftToTheHorizontallyCommand::DeleteRow(TableRow& row) {
  Table& table = *row.Table();
  // Counted before the deletion: losing its only row ends the table, which must not be touched
  // after that.
  const bool last_row = table.Rows().Count() == 1;
  DeleteTableRowWithContent(GetActivePieceTable(), row);
  if (!last_row) table.NormalizeCellColumnSpans();
}

void DeleteTableCellsWithShiftToTheHorizontallyCommand::DeleteWholeTable() {
  // The new command finds the table from the selection itself, so this must run before anything is
  // deleted.
  DeleteTableCommand command(RichEditControl());
  command.PerformModifyModel();
}

void DeleteTableCellsWithShiftToTheHorizontallyCommand::PerformModifyModel() {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return;
  if (cells->IsSelectedEntireTable()) {
    DeleteWholeTable();
    return;
  }
  Table& table = *cells->FirstSelectedCell()->Table();
  PieceTable& story = GetActivePieceTable();
  IInnerRichEditDocumentServerOwner* server = DocumentServerOwner(*this);
  // Measured once on the intact table; each cell deletion below gets these same widths, not ones
  // altered by the deletions before it.
  const TableWidthsContainer widths =
      MeasureWidths(table, CreateTableColumnWidthCalculator(table, server)->GetTableGridColumns());
  // The structure's rows and cells are read before any of them goes.
  struct Interval {
    TableRow* row;
    bool whole_row;
    std::vector<TableCell*> cells;
  };
  std::vector<Interval> intervals;
  // Rows are listed from the bottom up and cells from right to left, so a deletion leaves the
  // indexes of those still waiting unchanged. Cells 1 to 2 of a row are stored as 2, 1.
  for (int32_t i = cells->GetBottomRowIndex(); i >= cells->GetTopRowIndex(); --i) {
    const SelectedCellsIntervalInRow& interval = cells->GetItem(i);
    Interval entry{interval.Row(), IsWholeRowSelected(interval), {}};
    for (int32_t c = interval.NormalizedEndCellIndex(); c >= interval.NormalizedStartCellIndex();
         --c) {
      // An interval may reach past the row's last cell, and such indexes are skipped. Cells that
      // continue a vertical merge are skipped too; in a wholly selected row they still go, because
      // there the row is deleted and this list is not used.
      TableCell* cell = c < interval.Row()->CellCount() ? interval.Row()->GetCell(c) : nullptr;
      if (cell != nullptr && cell->VerticalMerging() != MergingState::Continue)
        entry.cells.push_back(cell);
    }
    intervals.push_back(std::move(entry));
  }
  const int32_t table_index = table.Index();
  // Compares addresses without reading through the table, so it may be asked after the table has
  // been destroyed.
  auto table_alive = [&] {
    return table_index < TablesOf(story).Count() && TablesOf(story).GetTable(table_index) == &table;
  };
  for (Interval& interval : intervals) {
    if (!table_alive()) return;
    if (interval.whole_row) {
      DeleteRow(*interval.row);
      continue;
    }
    for (TableCell* cell : interval.cells) {
      PieceTableDeleteTableCellWithContentKnownWidthsCommand command(story, *cell, server, widths);
      // Vertical merging is not normalized after each cell, while listed cells still wait; the
      // table is normalized once after the loop.
      command.SetCanNormalizeCellVerticalMerging(false);
      command.SetUseDeltaBetweenColumnsUpdate(true);
      command.Execute();
    }
  }
  if (!table_alive()) return;
  table.Normalize(true);
  table.NormalizeRows();
}

void DeleteTableCellsWithShiftToTheVerticallyCommand::PerformModifyModel() {
  if (const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection()))
    DeleteTableCellsWithShiftToTheUp(GetActivePieceTable(), *cells);
}

// Tables ----------------------------------------------------------------------------------------

void DeleteTableCoreCommand::PerformModifyModel() {
  if (deleted_table_ != nullptr) DeleteTableWithContent(GetActivePieceTable(), *deleted_table_);
}

void DeleteTableCommand::PerformModifyModel() {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return;
  // The base command deletes whatever table is set here and does nothing for null, so this has to
  // come first.
  SetDeletedTable(cells->FirstSelectedCell()->Table());
  DeleteTableCoreCommand::PerformModifyModel();
}

void DeleteTableCommand::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(GetSelection()));
}

// Like the three methods below, runs a temporary command's core without its UI state check; that
// command reads the selection afresh and picks its own cells.
void DeleteTableCellsDispatcherCommand::RunShiftHorizontally() {
  DeleteTableCellsWithShiftToTheHorizontallyCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

void DeleteTableCellsDispatcherCommand::RunShiftVertically() {
  DeleteTableCellsWithShiftToTheVerticallyCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

void DeleteTableCellsDispatcherCommand::RunRowOperation() {
  DeleteTableRowsCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

void DeleteTableCellsDispatcherCommand::RunColumnOperation() {
  DeleteTableColumnsCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

}  // namespace qw
