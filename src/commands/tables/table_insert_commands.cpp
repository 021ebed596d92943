/*
 * Inserts tables, rows, columns and cells at the selection, and splits a table in two. The row and
 * column commands that the user runs turn the selection into a row or cell and hand it to an inner
 * core command, which edits the model and then selects what was added. Table creation goes through
 * a chain of child commands, which get their size from the command state just before they run. The
 * cell commands share a dispatcher that picks one operation from the stored parameters. A target
 * is looked up before the structure changes, and without one the model stays as it is.
 */
#include "commands/tables/table_insert_commands.h"

#include <algorithm>

#include "base/finally.h"
#include "commands/core/view_commands.h"
#include "commands/tables/table_command_helpers.h"
#include "commands/tables/table_selection_commands.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/history.h"
#include "model/core/selection_ranges.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_selection.h"
#include "model/tables/table_styles.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/dialog_requests.h"

namespace qw {

// Creating a table ------------------------------------------------------------------------------

void InsertTableInnerCommand::ExecuteCore() {
  // When editing is not allowed, the first cell position keeps its earlier value, by which the
  // caller can tell that no table was made.
  if (!IsControlEditable()) return;
  PieceTable& story = GetActivePieceTable();
  InsertTableOptions options;
  options.auto_fit_behavior = TableAutoFitBehaviorType::FixedColumnWidth;
  options.outer_column_width = column_width_;
  options.force_visible = ShouldHideHiddenText();
  if (RichEditView* view = GetActiveView())
    options.match_horizontal_table_indents_to_text_edge =
        view->MatchHorizontalTableIndentsToTextEdge();
  Table* table = InsertTable(story, start_position_, row_count_, column_count_, options);
  // The position is read and the style set while the new table still stands alone; joining it with
  // a table in front comes last.
  first_cell_position_ =
      story.Paragraphs()[table->FirstRow()->FirstCell()->StartParagraphIndex()]->LogPosition();
  const int32_t simple_style = TableStylesOf(GetDocumentModel()).GetTableSimpleStyle();
  // A negative index means there is no such style, and the table keeps the one it was created
  // with.
  if (simple_style >= 0) table->SetStyleIndex(simple_style);
  JoinTableWithPrevious(story, *table);
}

void InsertTableInnerCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
}

void InsertTableCoreCommand::ModifyModelAtCaret() {
  // Cleared on each run, so that CalculateNewPosition cannot send the caret to the table of an
  // earlier run when nothing is inserted now.
  first_cell_position_ = -1;
  // A size without rows or columns inserts nothing, and the caret stays at the current position.
  if (row_count_ <= 0 || column_count_ <= 0) return;
  InsertTableInnerCommand inner(RichEditControl(), GetSelection().End(), row_count_, column_count_,
                                CalculateColumnWidth());
  inner.Execute();
  first_cell_position_ = inner.FirstCellPosition();
}

// The selection followed the inserted paragraphs past the table; the caret goes into its first
// cell instead.
int32_t InsertTableCoreCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  return first_cell_position_ >= 0 ? first_cell_position_ : current.LogPosition();
}

void InsertTableCoreCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Beyond the capability, the caret must be at a position where changes are allowed.
  ApplyDocumentCapabilityToUIState(state, Capability(DocumentCapabilityOption::Tables),
                                   CanChangePosition(CalculateCurrentPosition(GetSelection())));
}

// Measures the room at the caret for the new table: the text width of the surrounding cell, or
// else the width of the text column. The cell is asked first, because a nested table has to fit
// into it. The result is in model units; 0 means that no width could be found, as without a view
// or a caret layout.
int32_t InsertTableCoreCommand::CalculateColumnWidth() {
  RichEditView* view = GetActiveView();
  if (view == nullptr) return 0;
  // The caret's layout position is only usable once the layout has reached the selection.
  view->EnsureFormattingCompleteForSelection();
  if (!UpdateCaretPosition(DocumentLayoutDetailsLevel::TableCell)) return 0;
  const DocumentLayoutPosition& position = GetCaretPosition()->LayoutPosition();
  int32_t width = 0;
  if (const TableCellViewInfo* cell = position.TableCell())
    width = cell->TextWidth();
  else if (const Column* column = position.GetColumn())
    width = column->Bounds().Width();
  else
    return 0;
  // One layout unit less when indents match the text edge, but never below 1, since 0 would read
  // as an unknown width.
  if (view->MatchHorizontalTableIndentsToTextEdge()) width = std::max(width - 1, 1);
  return GetSimpleDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(width);
}

InsertTableCommand::InsertTableCommand(IRichEditControl& control) : CommandWithTexts(control) {
  // Called in this class's own constructor, where a virtual call already reaches
  // CreateInsertChildCommand below; from a base constructor it would not.
  CreateCommands();
}

std::unique_ptr<Command> InsertTableCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertTableCoreCommand>(RichEditControl());
}

std::unique_ptr<ICommandUIState> InsertTableCommand::CreateDefaultCommandUIState() {
  // Two rows and five columns, the same size the dialog opens with.
  return std::make_unique<ValueBasedCommandUIState<CreateTableParameters>>(
      CreateTableParameters{2, 5});
}

void InsertTableCommand::UpdateUIState(ICommandUIState& state) {
  TransactedInsertObjectCommand::UpdateUIState(state);
  // The state's current value is passed in as a further condition, so the capability check narrows
  // the base's answer and does not replace it.
  TableCommandAccess::ApplyCapabilityRestrictionAnd(
      *this, state, Capability(DocumentCapabilityOption::Tables), state.Enabled());
  if (!CanEditSelection()) state.SetEnabled(false);
  // Comes last, because hiding depends on the final enabled value.
  if (HideDisabled() && !state.Enabled()) state.SetVisible(false);
}

void InsertTableCommand::ForceExecute(ICommandUIState& state) {
  auto* sized = AsValueBasedState<CreateTableParameters>(state);
  if (sized == nullptr) return;
  IRichEditControl& control = RichEditControl();
  DialogRequestHandlers* dialogs = control.SupportsDialogs() ? control.DialogRequests() : nullptr;
  // Without dialogs, the size already in the state is inserted straight away.
  if (dialogs == nullptr) {
    InsertTableOfState(state);
    return;
  }
  // The dialog always opens on 2 x 5. The answer gets a state of its own: a dialog's handler
  // may answer after this call's state is gone.
  sized->SetValue(CreateTableParameters{2, 5});
  // The handler uses `this`, so the command must live for as long as the dialog can still answer.
  dialogs->Send(InsertTableRequest{sized->Value(), [this](const CreateTableParameters& accepted) {
                                     ValueBasedCommandUIState<CreateTableParameters> answer(
                                         accepted);
                                     InsertTableOfState(answer);
                                   }});
}

void InsertTableCommand::InsertTableOfState(ICommandUIState& state) {
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  // Declared after `end_update`, so the transaction closes before the control is released from its
  // update. The child commands' changes make up one undo step.
  HistoryTransaction transaction(&GetSimpleDocumentModel().History());
  TransactedInsertObjectCommand::ForceExecute(state);
}

void InsertTableCommand::InsertTableOfSize(int32_t row_count, int32_t column_count) {
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  HistoryTransaction transaction(&GetSimpleDocumentModel().History());
  // Goes directly to the child commands with a state of its own and so bypasses ForceExecute,
  // which could open the dialog.
  ValueBasedCommandUIState<CreateTableParameters> state({row_count, column_count});
  ExecuteAvailableCommands(state);
}

void InsertTableCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  auto* sized = AsValueBasedState<CreateTableParameters>(state);
  if (sized != nullptr && Commands().size() > 1) {
    // The child made by CreateInsertChildCommand is expected in second place; the cast leaves the
    // size unset if something else is there. The size has to be set before the base runs the
    // children, since a table command with no rows or columns does nothing.
    if (auto* core = dynamic_cast<InsertTableCoreCommand*>(Commands()[1].get())) {
      core->SetRowCount(sized->Value().row_count);
      core->SetColumnCount(sized->Value().column_count);
    }
  }
  TransactedInsertObjectCommand::ExecuteAvailableCommands(state);
}

// Rows ------------------------------------------------------------------------------------------

void InsertTableRowCoreCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, CanChangePosition(CalculateCurrentPosition(GetSelection())));
}

void InsertTableRowCoreCommandBase::ModifyModelAtCaret() {
  // The row comes from the outer command through SetRow; without one there is no pattern to insert
  // next to.
  if (row_ == nullptr) return;
  if (TableRow* added = InsertRow(*row_)) SelectRow(*added);
}

void InsertTableRowCoreCommandBase::SelectRow(TableRow& row) {
  PieceTable& story = GetActivePieceTable();
  const int32_t index = row.IndexInTable();
  // The selection is made by a history item, so it is recorded together with the insertion. The
  // same index as start and end selects just this row.
  auto item =
      std::make_unique<SelectTableRowHistoryItem>(&story, row.Table()->Index(), index, index);
  GetSimpleDocumentModel().AddHistoryItem(std::move(item))->Execute();
}

TableRow* InsertTableRowBelowCoreCommand::InsertRow(TableRow& pattern_row) {
  InsertTableRowBelow(GetActivePieceTable(), pattern_row, ShouldHideHiddenText());
  // The new row was put directly below the pattern, so it is now the pattern's successor.
  return pattern_row.Next();
}

int32_t InsertTableRowBelowCoreCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  // Runs after the insertion, when the row below the pattern is the new one. The caret goes to the
  // start of its first cell, or stays where it is if there is no such row or cell.
  const TableRow* next = Row() != nullptr ? Row()->Next() : nullptr;
  if (next == nullptr || next->FirstCell() == nullptr) return current.LogPosition();
  return GetActivePieceTable()
      .Paragraphs()[next->FirstCell()->StartParagraphIndex()]
      ->LogPosition();
}

TableRow* InsertTableRowAboveCoreCommand::InsertRow(TableRow& pattern_row) {
  InsertTableRowAbove(GetActivePieceTable(), pattern_row, ShouldHideHiddenText());
  // The counterpart for inserting above: the new row is now the pattern's predecessor.
  return pattern_row.Previous();
}

void InsertTableElementCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  // The whole selection must lie in one table; otherwise it would be unclear which table gets the
  // new row or column.
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(*GetSelections().Full()));
}

void InsertTableElementMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  InsertTableElementCommandBase::UpdateUIStateCore(state);
  // In a menu the command disappears when it cannot run. This needs the enabled value that the
  // base has just worked out.
  state.SetVisible(state.Enabled());
}

TableRow* InsertTableRowCommandBase::FindRow() const {
  const PieceTable& story = GetActivePieceTable();
  const int32_t index = FindParagraphIndexForRow();
  // Covers the -1 that the lookups return for an empty selection, as well as an index past the
  // last paragraph.
  if (index < 0 || index >= story.Paragraphs().Count()) return nullptr;
  TableCell* cell = CellAtPosition(story, story.Paragraphs()[index]->LogPosition());
  return cell != nullptr ? cell->Row() : nullptr;
}

void InsertTableRowCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  TableRow* row = FindRow();
  // Returns before the update begins, so a selection outside a table leaves both the control and
  // the document alone.
  if (row == nullptr) return;
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  // The row must be set first: the core command works on the stored row and does not look at the
  // selection itself.
  insert_row_command_->SetRow(row);
  insert_row_command_->PerformModifyModel();
}

int32_t InsertTableRowBelowCommand::FindParagraphIndexForRow() const {
  const PieceTable& story = GetActivePieceTable();
  const SelectionRangeCollection ranges = GetSelections().Full()->GetSortedSelectionCollection();
  const SelectionRange* last = ranges.Last();
  if (last == nullptr) return -1;
  // The selection may reach past the last position of the document, so its end is capped there.
  const auto end =
      static_cast<int32_t>(std::min<int64_t>(last->End(), story.DocumentEndLogPosition()));
  int32_t index = story.FindParagraphIndex(end);
  // A range that ends exactly where a paragraph starts does not include that paragraph. If 10 to
  // 20 is selected and a paragraph begins at 20, the row is that of the paragraph before it. A
  // bare caret at 20 has length 0 and stays in its own paragraph.
  if (last->length > 0 && index > 0 && story.Paragraphs()[index]->LogPosition() == end) --index;
  return index;
}

int32_t InsertTableRowAboveCommand::FindParagraphIndexForRow() const {
  const SelectionRangeCollection ranges = GetSelections().Full()->GetSortedSelectionCollection();
  const SelectionRange* first = ranges.First();
  // The start of the first range decides, so with several rows selected the new one goes above the
  // topmost.
  return first == nullptr ? -1 : GetActivePieceTable().FindParagraphIndex(first->Start());
}

// Columns ---------------------------------------------------------------------------------------

void InsertTableColumnCoreCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, CanChangePosition(CalculateCurrentPosition(GetSelection())));
}

void InsertTableColumnCoreCommandBase::ModifyModelAtCaret() {
  if (pattern_cell_ == nullptr) return;
  if (TableCell* added = InsertColumn(*pattern_cell_)) SelectColumn(*added);
}

void InsertTableColumnCoreCommandBase::SelectColumn(TableCell& cell) {
  // The item takes grid columns, not cell indexes. A cell that covers columns 2 and 3 selects
  // both, whatever number of cells lies before it in its row.
  auto item = std::make_unique<SelectTableColumnsHistoryItem>(
      &GetActivePieceTable(), cell.Table()->Index(), cell.GetStartColumnIndexConsiderRowGrid(),
      cell.GetEndColumnIndexConsiderRowGrid());
  GetSimpleDocumentModel().AddHistoryItem(std::move(item))->Execute();
}

TableCell* InsertTableColumnToTheLeftCoreCommand::InsertColumn(TableCell& pattern_cell) {
  InsertColumnToTheLeft(GetActivePieceTable(), pattern_cell, ShouldHideHiddenText());
  // The inserted cell now stands directly before the pattern cell in the same row, and
  // SelectColumn derives the column from it.
  return pattern_cell.Previous();
}

TableCell* InsertTableColumnToTheRightCoreCommand::InsertColumn(TableCell& pattern_cell) {
  InsertColumnToTheRight(GetActivePieceTable(), pattern_cell, ShouldHideHiddenText());
  return pattern_cell.Next();
}

void InsertTableColumnCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  // Opened before the lookup, so a missing cell merely closes it with no change inside. Here the
  // transaction outlives the update: EndUpdate runs first, then the transaction closes.
  HistoryTransaction transaction(&GetSimpleDocumentModel().History());
  TableCell* pattern = FindPatternCell();
  if (pattern == nullptr) return;
  IRichEditControl& control = RichEditControl();
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  insert_column_command_->SetPatternCell(pattern);
  insert_column_command_->PerformModifyModel();
}

TableCell* InsertTableColumnToTheLeftCommand::FindPatternCell() const {
  const Selection& selection = *GetSelections().Full();
  // Inserting to the left starts from the first range's start, while inserting to the right uses
  // the end of the whole selection, so the new column lands outside the selected cells.
  return CellAtPosition(GetActivePieceTable(), selection.First()->NormalizedStart());
}

TableCell* InsertTableColumnToTheRightCommand::FindPatternCell() const {
  const Selection& selection = *GetSelections().Full();
  return CellAtPosition(GetActivePieceTable(), selection.NormalizedVirtualEnd());
}

// Cells -----------------------------------------------------------------------------------------

void InsertTableCellsWithShiftToTheHorizontallyCommand::PerformModifyModel() {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  for (int32_t i = cells->GetBottomRowIndex(); i >= cells->GetTopRowIndex(); --i) {
    const SelectedCellsIntervalInRow& interval = cells->GetItem(i);
    // Fixed before the first insertion, as the row changes with each new cell. Every selected cell
    // yields one new cell: indexes 1 to 3 give 3.
    const int32_t count =
        interval.NormalizedEndCellIndex() - interval.NormalizedStartCellIndex() + 1;
    for (int32_t n = 0; n < count; ++n) {
      // Fetched again on each turn, because the previous insertion has moved the cells along.
      TableCell* start = interval.NormalizedStartCell();
      if (start == nullptr) break;
      InsertTableCellToTheLeft(story, *start, ShouldHideHiddenText(), DocumentServerOwner(*this));
    }
  }
}

namespace {

// The smallest number of rows the vertical merges starting at the interval's cells span.
int32_t RowsToInsertCount(const SelectedCellsIntervalInRow& interval) {
  // -1 marks that no cell has been counted yet, so that the first span is taken as it is and later
  // ones can only lower it.
  int32_t result = -1;
  const TableRow& row = *interval.Row();
  for (int32_t i = interval.NormalizedStartCellIndex(); i <= interval.NormalizedEndCellIndex();
       ++i) {
    // The selected indexes may lie outside the row's cells; such an index does not count.
    if (i < 0 || i >= row.CellCount()) continue;
    const auto span = static_cast<int32_t>(row.GetCell(i)->GetVerticalSpanCells().size());
    // A cell without a merge counts as one row. Spans of 3 and 2 give 2; spans of 3 and 1 give 1.
    result = result < 0 ? std::max(span, 1) : std::min(result, std::max(span, 1));
  }
  // If no index matched a cell the result is 0, and the caller inserts nothing for this row.
  return std::max(result, 0);
}

}  // namespace

void InsertTableCellsWithShiftToTheVerticallyCommand::PerformModifyModel() {
  const SelectedCellsCollection* found = SelectedCellsInOneTable(GetSelection());
  if (found == nullptr) return;
  // The structure changes with the rows appended: keep the selected rows and indexes first.
  struct Interval {
    TableRow* row;
    int32_t start, end, count;
  };
  std::vector<Interval> intervals;
  for (int32_t i = found->GetTopRowIndex(); i <= found->GetBottomRowIndex(); ++i) {
    const SelectedCellsIntervalInRow& interval = found->GetItem(i);
    intervals.push_back({interval.Row(), interval.NormalizedStartCellIndex(),
                         interval.NormalizedEndCellIndex(), RowsToInsertCount(interval)});
  }
  PieceTable& story = GetActivePieceTable();
  for (const Interval& interval : intervals) {
    TableRow* current = interval.row;
    bool completed = true;
    for (int32_t n = 0; n < interval.count; ++n) {
      // The model's shift appends the row at the table's end that takes the pushed content.
      for (int32_t i = interval.end; i >= interval.start; --i) {
        // A lower row can have fewer cells than the selected one, so indexes beyond its end are
        // skipped. The cells are taken from right to left.
        if (i < current->CellCount())
          InsertTableCellWithShiftToTheDown(story, *current->GetCell(i), ShouldHideHiddenText(),
                                            DocumentServerOwner(*this));
      }
      current = current->Next();
      if (current == nullptr) {
        // The table ended during the walk, so the clean-up for this interval is left out.
        completed = false;
        break;
      }
    }
    if (!completed) continue;
    // The cells pushed down into merged rows keep no text of their own.
    TableRow* row = interval.row->Next();
    // Visits as many rows below the selected row as shifts were made. The whole row is scanned,
    // not just the selected cells, and only cells that continue a merge from above are emptied.
    for (int32_t n = 0; n < interval.count && row != nullptr; ++n, row = row->Next()) {
      for (int32_t i = 0; i < row->CellCount(); ++i) {
        TableCell& cell = *row->GetCell(i);
        if (cell.VerticalMerging() == MergingState::Continue) ClearCellContent(story, cell);
      }
    }
  }
}

std::unique_ptr<ICommandUIState>
InsertDeleteTableCellsDispatcherCommandBase::CreateDefaultCommandUIState() {
  return std::make_unique<ValueBasedCommandUIState<TableCellsParameters>>();
}

void InsertDeleteTableCellsDispatcherCommandBase::ForceExecute(ICommandUIState& state) {
  auto* parameters = AsValueBasedState<TableCellsParameters>(state);
  if (parameters == nullptr) return;
  // Stored in a member because ExecuteCore takes no arguments, and set before the base call that
  // leads there.
  cells_parameters_ = parameters->Value();
  RichEditMenuItemSimpleCommand::ForceExecute(state);
}

void InsertDeleteTableCellsDispatcherCommandBase::ExecuteCore() {
  switch (cells_parameters_.cell_operation) {
    case TableCellOperation::ShiftToTheVertically:
      RunShiftVertically();
      break;
    case TableCellOperation::RowOperation:
      RunRowOperation();
      break;
    case TableCellOperation::ColumnOperation:
      RunColumnOperation();
      break;
    default:
      // The horizontal shift also serves any operation that has no case of its own.
      RunShiftHorizontally();
      break;
  }
}

void InsertDeleteTableCellsDispatcherCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  // Enabled whatever is selected; the operations look for their cells only when they run.
  state.SetEnabled(true);
  state.SetVisible(true);
  state.SetChecked(false);
}

void InsertTableCellsDispatcherCommand::RunShiftHorizontally() {
  InsertTableCellsWithShiftToTheHorizontallyCommand command(RichEditControl());
  // The command is built for this one run and takes the selection as it is now; without selected
  // cells in one table it changes nothing.
  TableCommandAccess::RunExecuteCore(command);
}

void InsertTableCellsDispatcherCommand::RunShiftVertically() {
  InsertTableCellsWithShiftToTheVerticallyCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

void InsertTableCellsDispatcherCommand::RunRowOperation() {
  // For inserting, a whole row goes above the selection and a whole column to its left.
  InsertTableRowAboveCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

void InsertTableCellsDispatcherCommand::RunColumnOperation() {
  InsertTableColumnToTheLeftCommand command(RichEditControl());
  TableCommandAccess::RunExecuteCore(command);
}

// Splitting the table ---------------------------------------------------------------------------

TableCell* SplitTableCommand::GetStartCell() const {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  // Normalized, so it is the first cell in table order even if the selection was dragged
  // backwards.
  return cells != nullptr ? cells->NormalizedFirst()->NormalizedStartCell() : nullptr;
}

TableCell* SplitTableCommand::GetEndCell() const {
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  return cells != nullptr ? cells->NormalizedLast()->NormalizedEndCell() : nullptr;
}

bool SplitTableCommand::CanSplit() const {
  const TableCell* start = GetStartCell();
  const TableCell* end = GetEndCell();
  // A selection that is not made of cells in one table yields null for both ends, and splitting is
  // then not offered.
  return start != nullptr && end != nullptr && start->Table() == end->Table();
}

void SplitTableCommand::UpdateUIStateCore(ICommandUIState& state) {
  TableCommandAccess::ApplyTablesCapabilityAndProtection(*this, state, CanSplit());
}

void SplitTableCommand::PerformModifyModel() { PerformTableSplitBySelectionStart(); }

void SplitTableCommand::PerformTableSplitBySelectionStart() {
  TableCell* cell = GetStartCell();
  if (cell == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  const TableRow& row = *cell->Row();
  // Read before the split, while the row and its paragraph index still belong to the undivided
  // table. The row of the first selected cell is where the table is cut, even if that cell is not
  // the first in its row.
  first_cell_log_position_ =
      story.Paragraphs()[row.FirstCell()->StartParagraphIndex()]->LogPosition();
  SplitTable(story, cell->Table()->Index(), row.IndexInTable(), ShouldHideHiddenText());
}

int32_t SplitTableCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  // A negative value means that no split has recorded a position, and the caret stays where it is.
  return first_cell_log_position_ >= 0 ? first_cell_log_position_ : current.LogPosition();
}

}  // namespace qw
