/*
 * Chooses among three effects for the Tab key: moving to a neighbouring table cell, changing the
 * paragraph indent, or inserting a tab. The table case is tested first and ends the command, so
 * indents and tab characters matter only when the selection is not held by one table. Cell
 * movement works on the table's cells plus the caret's table anchor, a row index that tells which
 * row of a vertically merged cell the caret stands in. Shift+Tab reuses the same walk with its own
 * neighbour, row-end test and anchor step, so changes to the shared steps affect both directions.
 * Rows on screen come from the layout, with paragraph-based answers when there is none.
 */
#include "commands/tables/tab_key_commands.h"

#include <algorithm>

#include "commands/editing/editing_helpers.h"
#include "commands/editing/insert_commands.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/tables/table_insert_commands.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/position/document_layout_position.h"
#include "model/core/custom_document_model.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/input_position.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

// Tab ------------------------------------------------------------------------------------------

namespace {

// The laid-out row that holds the character at the position; null without a view or a layout
// down to the character.
struct RowAt {
  // Kept beside the row because callers also read the character from it. It is null without a view
  // but set after a failed update, so test the row before using it.
  std::unique_ptr<DocumentLayoutPosition> position;
  const Row* row = nullptr;
};

RowAt FindRow(RichEditView* view, int32_t log_position) {
  RowAt result;
  if (view == nullptr) return result;
  result.position = view->CaretPosition().CreateCaretDocumentLayoutPosition();
  result.position->SetLogPosition(log_position);
  if (!result.position->Update(view->DocumentLayout().Pages(),
                               DocumentLayoutDetailsLevel::Character))
    return result;
  result.row = result.position->GetRow();
  return result;
}

}  // namespace

Selection& TabKeyCommand::GetSelection() const { return *GetSelections().Full(); }

void TabKeyCommand::ExecuteCore() {
  Selection& selection = GetSelection();
  // The move comes first: the normalized start is read again afterwards, so the start cell is
  // taken from the new selection rather than the old one. This cleanup also runs when the move
  // found no neighbour and left the selection as it was.
  if (TableCell* cell = WholeSelectionCell()) {
    MoveToNeighbourCell(*cell);
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    selection.ClearMultiSelection();
    SetStartCell(selection, selection.NormalizedStart());
    return;
  }
  // Absent options count as permission to format paragraphs.
  const DocumentCapabilitiesOptions* capabilities = Options().DocumentCapabilities();
  const bool formatting_allowed =
      capabilities == nullptr || capabilities->ParagraphFormattingAllowed();
  // All four conditions must hold for an indent; if one fails, the key falls through to inserting
  // a tab. Forbidden paragraph formatting therefore still leaves Tab usable as a character.
  if (IsSelectionStartFromBeginRow() && ShouldChangeIndent() && !ParagraphHasOwnTabs() &&
      formatting_allowed) {
    ChangeIndent();
    return;
  }
  std::unique_ptr<Command> insert_tab = CreateInsertTabCommand();
  insert_tab->SetCommandSourceType(CommandSourceType());
  const std::unique_ptr<ICommandUIState> state = CreateDefaultCommandUIState();
  insert_tab->ForceExecute(*state);
}

// Returns the cell the move starts from, or null when the selection is not inside one table. For a
// selection over several cells this is the top left or first one, so Tab steps on from there and
// not from the selection's end.
TableCell* TabKeyCommand::WholeSelectionCell() const {
  const Selection& selection = GetSelection();
  if (IsWholeSelectionInOneTable(selection)) {
    const std::unique_ptr<SelectedCellsCollection> cells = GetSelectedCells();
    if (cells != nullptr && cells->TopLeftCell() != nullptr) return cells->TopLeftCell();
  }
  // A caret or a selection inside one table's cells, before any cell selection was made.
  PieceTable& story = GetActivePieceTable();
  const int32_t start = selection.NormalizedStart();
  // The selection's end is exclusive, so its last character is one before it: 10 to 15 gives 14.
  // For a caret at 10 the subtraction gives 9, and the maximum brings it back to 10.
  const int32_t end =
      std::max(start, std::min(selection.NormalizedEnd() - 1, story.DocumentEndLogPosition()));
  auto* first =
      AsTableCell(const_cast<CustomTableCell*>(story.FindParagraph(start)->GetCellCore()));
  const auto* last = AsTableCell(story.FindParagraph(end)->GetCellCore());
  if (first == nullptr || last == nullptr || first->Table() != last->Table()) return nullptr;
  return first;
}

bool TabKeyCommand::IsSelectionStartFromBeginRow() {
  const Selection& selection = GetSelection();
  const int32_t start = selection.NormalizedStart();
  const RowAt found = FindRow(GetActiveView(), start);
  if (found.row == nullptr || found.position->Character() == nullptr) {
    // Without a layout, rows are taken as paragraphs.
    return GetActivePieceTable().FindParagraph(start)->LogPosition() == start;
  }
  const Row& row = *found.row;
  // A row without boxes has no first character to compare with, so the key does not indent there.
  if (row.Boxes().Count() == 0) return false;
  return found.position->Character()->StartPos() == row.Boxes().GetItem(0)->StartPos();
}

// Decides between indent and tab once the selection is known to start a row. With a caret, an
// empty paragraph outside a list gets a tab character; text or a list item gets the indent. A
// selection must reach the end of its row, so selecting just the first word of a line leads to a
// tab.
bool TabKeyCommand::ShouldChangeIndent() {
  const Selection& selection = GetSelection();
  PieceTable& story = GetActivePieceTable();
  const int32_t start = selection.NormalizedStart();
  const Paragraph& paragraph = *story.FindParagraph(start);
  if (selection.Length() == 0) return IsParagraphNotEmpty(paragraph) || paragraph.IsInList();
  const int32_t end = std::min(selection.NormalizedEnd(), story.DocumentEndLogPosition());
  const RowAt start_row = FindRow(GetActiveView(), start);
  const RowAt end_row = FindRow(GetActiveView(), end);
  if (start_row.row == nullptr || end_row.row == nullptr) {
    // Without a layout: a selection reaching its paragraph's end or beyond.
    return end >= paragraph.EndLogPosition();
  }
  // The selection ends on another row (it spans rows, or reaches exactly the row's end) or at the
  // mark that ends its row.
  return end_row.row != start_row.row || end == story.FindParagraph(end)->EndLogPosition();
}

// Tab stops defined on the paragraph itself make the key insert a tab that can use them. A
// selection over several paragraphs, or a list paragraph, answers false, so those can still be
// indented.
bool TabKeyCommand::ParagraphHasOwnTabs() const {
  const Selection& selection = GetSelection();
  PieceTable& story = GetActivePieceTable();
  const Paragraph* first = story.FindParagraph(selection.NormalizedStart());
  const int32_t end = std::min(std::max(selection.NormalizedStart(), selection.NormalizedEnd() - 1),
                               story.DocumentEndLogPosition());
  if (story.FindParagraph(end) != first) return false;
  return first->GetOwnTabs()->Count() > 0 && !first->IsInList();
}

void TabKeyCommand::ChangeIndent() {
  // Remembers the caret's input formatting across the indent command. The caret position must be
  // brought up to date before the formatting is copied back, since the copy goes to the input
  // position at the caret's new state. A real selection skips this.
  std::unique_ptr<InputPosition> kept;
  CaretPosition* caret = GetCaretPosition();
  if (GetSelection().Length() == 0 && caret != nullptr) {
    kept = std::make_unique<InputPosition>(&GetActivePieceTable());
    kept->CopyFrom(CaretInputPositionAt(*caret, GetSelection().End()));
  }
  if (std::unique_ptr<Command> indent = CreateIndentCommand()) {
    const std::unique_ptr<ICommandUIState> state = CreateDefaultCommandUIState();
    indent->ForceExecute(*state);
  }
  if (kept != nullptr) {
    UpdateCaretPosition(DocumentLayoutDetailsLevel::Character);
    if (CaretPosition* now = GetCaretPosition())
      CaretInputPositionAt(*now, GetSelection().End()).CopyFormattingFrom(*kept);
  }
}

std::unique_ptr<Command> TabKeyCommand::CreateIndentCommand() {
  return std::make_unique<IncrementIndentByTheTabCommand>(RichEditControl());
}

std::unique_ptr<Command> TabKeyCommand::CreateInsertTabCommand() {
  return std::make_unique<InsertTabCommand>(RichEditControl());
}

TableCell* TabKeyCommand::GetNeighbourCell(TableCell& cell) const { return cell.Next(); }

bool TabKeyCommand::IsRowEndCell(const TableCell& cell) const { return cell.IsLastCellInRow(); }

void TabKeyCommand::StepCaretTableAnchor() {
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr) return;
  // The index is changed in a local copy, so it has no effect on the caret until it is set back.
  TableCellTopAnchorIndex anchor = caret->TableCellTopAnchorIndex();
  ++anchor.row_index;
  caret->SetTableCellTopAnchorIndex(anchor);
}

bool TabKeyCommand::ShouldAppendTableRow(const TableCell& cell) const {
  return cell.IsLastCellInTable();
}

// Finds the cell covering the same column as the given one, but in the row the caret's anchor
// names. Without a caret the anchor is -1 and the cell's own row is used. Clamping limits the
// anchor to the last row: anchor 5 in a table of 3 rows gives row 2.
TableCell* TabKeyCommand::CellInCaretRow(TableCell& cell, bool clamp_to_rows) const {
  Table& table = *cell.Table();
  const int32_t row_count = table.Rows().Count();
  CaretPosition* caret = GetCaretPosition();
  const int32_t anchor = caret != nullptr ? caret->TableCellTopAnchorIndex().row_index : -1;
  const TableRow* row = cell.Row();
  if (anchor >= 0)
    row = table.Rows().GetItem(clamp_to_rows ? std::min(anchor, row_count - 1) : anchor);
  else if (clamp_to_rows && -anchor >= row_count)
    row = table.LastRow();
  if (row == nullptr || row->CellCount() == 0) return &cell;
  // Cells are matched by grid column, not by position in the row, because rows may hold different
  // numbers of cells. A shorter row gives its last cell: index 4 in a row of 3 cells becomes 2.
  const int32_t index =
      Table::GetAbsoluteCellIndexInRow(*row, cell.GetStartColumnIndexConsiderRowGrid(), false);
  return row->GetCell(std::min(index, row->CellCount() - 1));
}

void TabKeyCommand::MoveToNeighbourCell(TableCell& start_cell) {
  TableCell* cell = &start_cell;
  // A merged cell at the row's end belongs to several rows, so the caret's row must decide where
  // to go. With the last column merged over rows 0 and 1 and the anchor at 1, the walk continues
  // from row 1 and reaches the first cell of row 2; from row 0 it would return to row 1. The
  // append test below needs this cell too, as a merge reaching the last row ends the table only in
  // that row.
  if (IsRowEndCell(*cell) && cell->VerticalMerging() == MergingState::Restart)
    cell = CellInCaretRow(*cell, false);
  if (ShouldAppendTableRow(*cell)) {
    AppendTableRow(*cell->Table());
    return;
  }
  TableCell* next = GetNeighbourCell(*cell);
  if (next == nullptr) return;
  bool move_to_next_row = next->Row() != cell->Row();
  // Leaving a merged cell sideways must stay in the caret's row, not the row where the merge
  // begins, so the neighbour is looked up again from there. The row-change flag keeps its earlier
  // value.
  if (cell->VerticalMerging() == MergingState::Continue ||
      (cell->VerticalMerging() == MergingState::Restart &&
       next->VerticalMerging() == MergingState::None)) {
    TableCell* in_row = CellInCaretRow(*cell, true);
    next = GetNeighbourCell(*in_row);
    if (next == nullptr) return;
  }
  if (next->VerticalMerging() == MergingState::Continue) {
    next = next->Table()->GetFirstCellInVerticalMergingGroup(next);
    // The selection goes to the cell that heads the merge, which may lie in an earlier row, so the
    // anchor carries the real row. With the first column merged over rows 0 and 1, Tab from the
    // end of row 0 selects the cell in row 0 and steps the anchor from 0 to 1; while it holds 1,
    // the next Tab goes to the second cell of row 1. Clearing the flag prevents a second step
    // below.
    if (move_to_next_row && next->IsFirstCellInRow()) {
      StepCaretTableAnchor();
      move_to_next_row = false;
    }
  }
  // Going forward, this applies to rows of a single cell; going backward, the first cell is where
  // a row is left, so it covers the usual change of row.
  if (move_to_next_row && cell->IsFirstCellInRow()) {
    StepCaretTableAnchor();
    move_to_next_row = false;
  }
  SelectCell(*next, move_to_next_row);
}

void TabKeyCommand::SelectCell(TableCell& cell, bool /*move_to_next_row*/) {
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  Selection& selection = GetSelection();
  // The same cell is passed as both ends, giving a selection of exactly one cell, and the change
  // is bracketed as one selection update.
  selection.BeginUpdate();
  ManuallySetTableSelectionStructureAndChangeSelection(selection, &cell, &cell);
  selection.EndUpdate();
}

void TabKeyCommand::AppendTableRow(Table& table) {
  InsertTableRowBelowCoreCommand command(RichEditControl());
  // The row must be set before the state is computed, and the command runs only if that state is
  // enabled and visible. Otherwise Tab in the last cell adds nothing.
  command.SetRow(table.LastRow());
  const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  if (state->Enabled() && state->Visible()) command.ForceExecute(*state);
}

void TabKeyCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Only editability counts here; the paragraph formatting permission is checked during execution,
  // where a tab can be inserted instead.
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
}

// Unlike the forward version, this does not save and restore the caret's input formatting around
// the command.
void ShiftTabKeyCommand::ChangeIndent() {
  if (std::unique_ptr<Command> outdent = CreateDecrementIndentCommand()) {
    const std::unique_ptr<ICommandUIState> state = CreateDefaultCommandUIState();
    outdent->ForceExecute(*state);
  }
}

std::unique_ptr<Command> ShiftTabKeyCommand::CreateIndentCommand() {
  return std::make_unique<DecrementIndentByTheTabCommand>(RichEditControl());
}

std::unique_ptr<Command> ShiftTabKeyCommand::CreateDecrementIndentCommand() {
  return CreateIndentCommand();
}

TableCell* ShiftTabKeyCommand::GetNeighbourCell(TableCell& cell) const { return cell.Previous(); }

bool ShiftTabKeyCommand::IsRowEndCell(const TableCell& cell) const {
  return cell.IsFirstCellInRow();
}

void ShiftTabKeyCommand::StepCaretTableAnchor() {
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr) return;
  TableCellTopAnchorIndex anchor = caret->TableCellTopAnchorIndex();
  --anchor.row_index;
  caret->SetTableCellTopAnchorIndex(anchor);
}

void ShiftTabKeyCommand::MoveToNeighbourCell(TableCell& cell) {
  CaretPosition* caret = GetCaretPosition();
  const int32_t anchor = caret != nullptr ? caret->TableCellTopAnchorIndex().row_index : 0;
  // In the table's first cell there is nothing before it, unless the cell is merged downward and
  // the caret stands in a lower row. With anchor 1 the walk goes on from row 1 to the last cell of
  // row 0, and the anchor steps back to 0. Without a caret the anchor counts as 0, so the key does
  // nothing there.
  if (cell.IsFirstCellInTable() && anchor <= 0) return;
  TabKeyCommand::MoveToNeighbourCell(cell);
}

}  // namespace qw
