/*
 * Merges the selected cells of one table, splits cells into a grid, and works out what the split
 * dialog proposes. A merge changes the model first and keeps hold of the selected structure, from
 * which the selection step afterwards finds the merged cell. A split takes its counts from the
 * value-based state, optionally runs the merge's model step, splits into columns, then into rows,
 * and records the caret position that is asked for later. Both work from the selection's
 * normalized cell structure and depend on its first cell.
 */
#include "commands/tables/table_merge_commands.h"

#include <algorithm>

#include "commands/tables/table_command_helpers.h"
#include "commands/tables/table_selection_commands.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"

namespace qw {

// Merging ---------------------------------------------------------------------------------------

void MergeTableElementCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  // A normalized length is the last cell index minus the first, so a single cell gives 0. One row
  // with one cell is therefore refused, while two cells side by side or one cell in each of two
  // rows pass.
  const Selection& selection = GetSelection();
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(selection);
  const bool enabled =
      cells != nullptr && cells->IsSquare() &&
      (cells->NormalizedFirst()->NormalizedLength() > 0 || cells->RowsCount() > 1) &&
      AreAllItemsInSelectedCells(selection);
  TableCommandAccess::ApplyTablesCapabilityAndProtection(*this, state, enabled);
}

void MergeTableElementCommandBase::PerformModifyModel() {
  const Selection& selection = GetSelection();
  const std::shared_ptr<SelectedTableStructureBase>& structure = selection.SelectedCells();
  const auto* cells = dynamic_cast<const SelectedCellsCollection*>(structure.get());
  if (cells == nullptr || !cells->IsNotEmpty()) return;
  // This shared copy keeps the object behind cells alive if the merge gives the selection another
  // structure, since structure is only a reference to the selection's own pointer.
  selected_cells_ = structure;
  MergeCells(GetActivePieceTable(), *cells);
  // A structure the merge leaves in the selection is preferred; if that is null or empty, the one
  // from before the merge stays for ChangeSelectionInUpdate.
  if (selection.SelectedCells() != nullptr && selection.SelectedCells()->IsNotEmpty())
    selected_cells_ = selection.SelectedCells();
}

bool MergeTableElementCommandBase::ChangeSelectionInUpdate() {
  Selection& selection = GetSelection();
  const auto* cells = dynamic_cast<const SelectedCellsCollection*>(selected_cells_.get());
  TableCell* merged = cells != nullptr && cells->NormalizedFirst() != nullptr
                          ? cells->NormalizedFirst()->NormalizedStartCell()
                          : nullptr;
  selection.BeginUpdate();
  // With no first cell to select, the table selection is cleared instead, so no stale cell range
  // remains.
  if (merged != nullptr) {
    SelectTableCellCommand select(RichEditControl());
    select.SetCell(merged);
    select.ChangeSelection(selection);
  } else {
    selection.ClearSelectionInTable();
  }
  selection.EndUpdate();
  return true;
}

void MergeTableElementMenuCommand::UpdateUIStateCore(ICommandUIState& state) {
  // The base must run first, because visibility is copied from the enabled flag it sets.
  MergeTableElementCommandBase::UpdateUIStateCore(state);
  state.SetVisible(state.Enabled());
}

// Splitting -------------------------------------------------------------------------------------

std::unique_ptr<ICommandUIState> SplitTableCellsCommand::CreateDefaultCommandUIState() {
  return std::make_unique<CommandUIState>(cells_parameters_);
}

void SplitTableCellsCommand::ForceExecute(ICommandUIState& state) {
  auto* parameters = AsValueBasedState<SplitTableCellsParameters>(state);
  // A state without split parameters runs nothing, and the previously stored parameters stay as
  // they were.
  if (parameters == nullptr) return;
  cells_parameters_ = parameters->Value();
  TableStructureSelectionCommandBase::ForceExecute(state);
}

void SplitTableCellsCommand::UpdateUIStateCore(ICommandUIState& state) {
  const Selection& selection = GetSelection();
  TableCommandAccess::ApplyTablesCapabilityAndProtection(
      *this, state, IsWholeSelectionInOneTable(selection) && AreAllItemsInSelectedCells(selection));
}

void SplitTableCellsCommand::PerformModifyModel() {
  // Reset before the early returns, so that a run that splits nothing leaves the caret where it is
  // instead of reusing an older position.
  has_new_position_ = false;
  const SelectedCellsCollection* cells = SelectedCellsInOneTable(GetSelection());
  if (cells == nullptr) return;
  // Counts below 1 become 1, so 0 columns is handled like 1.
  const int32_t columns = std::max(cells_parameters_.columns_count, 1);
  const int32_t rows = std::max(cells_parameters_.rows_count, 1);
  const bool merge = cells_parameters_.merge_cells_before_split;
  // The structure the merge replaces is kept alive while it is read.
  const std::shared_ptr<SelectedTableStructureBase> keep = GetSelection().SelectedCells();
  // Length and start cell are read before the model changes. The start cell is used again after
  // the merge and the column split, so both must leave that cell object in place.
  const int32_t first_length = cells->NormalizedFirst()->NormalizedLength();
  TableCell* start = cells->NormalizedFirst()->NormalizedStartCell();
  if (start == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  IInnerRichEditDocumentServerOwner* server = DocumentServerOwner(*this);
  if (merge) {
    MergeTableCellsCommand merge_command(RichEditControl());
    merge_command.PerformModifyModel();
    SplitTableCellsHorizontally(story, *start, columns, ShouldHideHiddenText(), server);
  } else {
    // Cells are split right to left and bottom to top, so the indexes still to visit stay valid.
    for (int32_t r = cells->RowsCount() - 1; r >= 0; --r) {
      const SelectedCellsIntervalInRow& interval = cells->GetItem(r);
      TableRow& row = *interval.Row();
      for (int32_t c = interval.NormalizedEndCellIndex(); c >= interval.NormalizedStartCellIndex();
           --c) {
        // An interval can reach past the row's present cells; such indexes are skipped.
        if (c >= row.CellCount()) continue;
        TableCell& cell = *row.GetCell(c);
        // Cells continuing a vertical merge from above are not split on their own.
        if (cell.VerticalMerging() != MergingState::Continue)
          SplitTableCellsHorizontally(story, cell, columns, ShouldHideHiddenText(), server);
      }
    }
  }
  if (rows != 1) {
    // The row split must span all columns the first row's selection now has. Three selected cells
    // (length 2) split into 2 columns each give (2 + 1) * 2 = 6; after a merge there was one cell,
    // so just 2.
    const int32_t split_columns = merge ? columns : (first_length + 1) * columns;
    SplitTableCellsVertically(story, *start, rows, split_columns, ShouldHideHiddenText());
  }
  // Looked up only now, since the splits can shift paragraph indexes and positions. The caret goes
  // to the end of the start cell's last paragraph.
  new_position_ = story.Paragraphs()[start->EndParagraphIndex()]->EndLogPosition();
  has_new_position_ = true;
}

int32_t SplitTableCellsCommand::CalculateNewPosition(const DocumentModelPosition& current) {
  return has_new_position_ ? new_position_ : current.LogPosition();
}

// Proposals of the split-cells dialog
// --------------------------------------------------------------

namespace {

// Every cell of the row is selected or continues a vertical merge from above.
bool IsEntireRowSelected(const SelectedCellsIntervalInRow& interval) {
  // In a row of three cells with 0 and 1 selected, the row still counts as entire if cell 2
  // continues a vertical merge.
  const TableRow& row = *interval.Row();
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    const bool selected =
        i >= interval.NormalizedStartCellIndex() && i <= interval.NormalizedEndCellIndex();
    if (!selected && row.GetCell(i)->VerticalMerging() != MergingState::Continue) return false;
  }
  return true;
}

// Counts the rows that are only partly selected, with a minimum of 1: three rows of which one is
// entirely selected give 2, and three entire rows give 1.
int32_t CalculateRowCountAfterMerge(const SelectedCellsCollection& cells) {
  int32_t partial = 0;
  for (int32_t i = 0; i < cells.RowsCount(); ++i) {
    if (!IsEntireRowSelected(cells.GetItem(i))) ++partial;
  }
  return std::max(partial, 1);
}

// Its caller gets here with a square selection only when that is a single cell; other selections
// that are not square yield 0.
int32_t CalculateRowCountWithoutMerge(const SelectedCellsCollection& cells) {
  if (!cells.IsSquare()) return 0;
  const TableCell* first = cells.NormalizedFirst()->NormalizedStartCell();
  return first != nullptr ? cells.GetSelectedRowsCount(first->GetStartColumnIndexConsiderRowGrid())
                          : 0;
}

}  // namespace

// Without a first interval the default record is returned. Otherwise the proposal doubles the
// first row's selected cells: one cell gives 2 columns and 1 row without merging, while a square
// of 2 rows by 3 cells gives 6 columns and 2 rows with merging on.
SplitTableCellsParameters CreateSplitTableCellsParameters(const SelectedCellsCollection& cells) {
  SplitTableCellsParameters result;
  if (cells.NormalizedFirst() == nullptr) return result;
  const int32_t length = cells.NormalizedFirst()->NormalizedLength();
  result.is_selected_cells_square = cells.IsSquare();
  result.merge_cells_before_split =
      result.is_selected_cells_square && (cells.RowsCount() > 1 || length > 0);
  result.row_count_after_merge = result.merge_cells_before_split
                                     ? CalculateRowCountAfterMerge(cells)
                                     : CalculateRowCountWithoutMerge(cells);
  result.columns_count = (length + 1) * 2;
  result.rows_count = cells.RowsCount();
  return result;
}

}  // namespace qw
