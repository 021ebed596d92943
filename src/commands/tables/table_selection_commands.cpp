#include "commands/tables/table_selection_commands.h"

#include <algorithm>
#include <memory>

#include "commands/navigation/selection_validators.h"
#include "commands/tables/table_command_helpers.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"

namespace qw {

void SelectTableElementCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(true);
  state.SetVisible(true);
  state.SetChecked(false);
}

bool SelectTableElementCommandBase::ChangeSelectionInUpdate() {
  CalculateExecutionParameters();
  return RichEditSelectionCommand::ChangeSelectionInUpdate();
}

// Rows ------------------------------------------------------------------------------------------

void SelectTableRowCommand::CalculateExecutionParameters() {
  if (!can_calculate_) return;
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return;
  const TableRow* first = cells->NormalizedFirst()->Row();
  rows_ = &first->Table()->Rows();
  start_row_index_ = first->IndexInTable();
  end_row_index_ = cells->NormalizedLast()->Row()->IndexInTable();
}

void SelectTableRowCommand::ChangeSelection(Selection& selection) {
  // Run by identifier outside one table there is nothing to select.
  if (rows_ == nullptr) return;
  SelectTableRows(selection, *rows_, start_row_index_, end_row_index_);
  FieldIsSelectValidator(GetActivePieceTable()).ValidateSelection(selection);
}

// Columns ---------------------------------------------------------------------------------------

void SelectTableColumnsCommand::CalculateExecutionParameters() {
  if (!can_calculate_) return;
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return;
  const SelectedCellsIntervalInRow& first = *cells->NormalizedFirst();
  const TableCell* first_start = first.NormalizedStartCell();
  const TableCell* first_end = first.NormalizedEndCell();
  if (first_start == nullptr || first_end == nullptr) return;
  rows_ = &first.Row()->Table()->Rows();
  start_column_index_ = first_start->GetStartColumnIndexConsiderRowGrid();
  end_column_index_ = first_end->GetEndColumnIndexConsiderRowGrid();
  for (int32_t i = 0; i < cells->RowsCount(); ++i) {
    const SelectedCellsIntervalInRow& interval = cells->GetItem(i);
    const TableCell* start = interval.NormalizedStartCell();
    const TableCell* end = interval.NormalizedEndCell();
    if (start == nullptr || end == nullptr) continue;
    start_column_index_ =
        std::min(start_column_index_, start->GetStartColumnIndexConsiderRowGrid());
    end_column_index_ = std::max(end_column_index_, end->GetEndColumnIndexConsiderRowGrid());
  }
}

TableCell* SelectTableColumnsCommand::FindStartCell() const {
  if (rows_ == nullptr) return nullptr;
  for (int32_t i = 0; i < rows_->Count(); ++i) {
    if (TableCell* cell = Table::GetCellByColumnIndex(*rows_->GetItem(i), start_column_index_))
      return cell;
  }
  return nullptr;
}

TableCell* SelectTableColumnsCommand::FindEndCell() const {
  if (rows_ == nullptr || rows_->Count() == 0) return nullptr;
  const TableRow& first_row = *rows_->GetItem(0);
  if (first_row.CellCount() == 0) return nullptr;
  if (TableCell* cell = Table::GetCellByColumnIndex(first_row, end_column_index_))
    return first_row.Table()->GetFirstCellInVerticalMergingGroup(cell);
  // No row above the first to look in: the row's own nearest cell.
  if (end_column_index_ < first_row.FirstCell()->GetStartColumnIndexConsiderRowGrid())
    return first_row.FirstCell();
  return first_row.Table()->GetFirstCellInVerticalMergingGroup(first_row.LastCell());
}

void SelectTableColumnsCommand::ChangeSelection(Selection& selection) {
  TableCell* start = FindStartCell();
  TableCell* end = FindEndCell();
  if (start == nullptr || end == nullptr) return;
  selection.ClearSelectionInTable();
  ManuallySetTableSelectionStructureAndChangeSelection(selection, start, end, true);
  FieldIsSelectValidator(GetActivePieceTable()).ValidateSelection(selection);
}

// Cell ------------------------------------------------------------------------------------------

void SelectTableCellCommand::CalculateExecutionParameters() {
  if (cell_ != nullptr) return;
  const Selection& selection = GetSelection();
  if (!IsWholeSelectionInOneTable(selection)) return;
  const SelectedTableStructureBase* structure = selection.SelectedCells().get();
  if (structure == nullptr || !structure->IsNotEmpty() || structure->RowsCount() > 1) return;
  if (const auto* cells = dynamic_cast<const SelectedCellsCollection*>(structure)) {
    if (cells->NormalizedFirst()->NormalizedLength() > 0 && cells->IsSquare()) return;
    cell_ = cells->TopLeftCell();
    return;
  }
  cell_ = structure->FirstSelectedCell();
}

void SelectTableCellCommand::ChangeSelection(Selection& selection) {
  if (cell_ == nullptr) return;
  const PieceTable& story = GetActivePieceTable();
  selection.ClearSelectionInTable();
  const Paragraph& first = *story.Paragraphs()[cell_->StartParagraphIndex()];
  const Paragraph& last = *story.Paragraphs()[cell_->EndParagraphIndex()];
  SelectionItem& item = *selection.ActiveSelection();
  item.SetStart(first.LogPosition());
  item.SetEnd(last.EndLogPosition() + 1);
  selection.TryMergeByActiveSelection();
  SetStartCell(selection, selection.Start());
  FieldIsSelectValidator(GetActivePieceTable()).ValidateSelection(selection);
}

}  // namespace qw
