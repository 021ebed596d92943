/*
 * Turns a point in the control into a change of the selection. ExecuteCore hit tests the point
 * down to a character, then runs ChangeSelectionAtPoint inside one document update; once that has
 * closed, it stores the point's X and table anchor on the caret. The base ChangeSelectionAtPoint
 * moves the selection's end first and its start second, and derived commands override either step
 * or the whole of it. Drags by words, paragraphs and lines compare the hit with the position of
 * the box they began at to decide which way the selection grows. Table drags look up cells by
 * nesting level and select rows, columns or a rectangle of cells.
 */
#include "commands/navigation/place_caret_commands.h"

#include <utility>

#include "commands/navigation/selection_validators.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/run_base.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {

// Does nothing when there is no view or the point does not resolve to a character, so the code
// below can use result->Character() without a check.
void PlaceCaretToPhysicalPointCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  RichEditView* view = GetActiveView();
  if (view == nullptr) return;
  BoxHitTestRequest request(&GetActivePieceTable());
  request.physical_point = physical_point_;
  request.details_level = DocumentLayoutDetailsLevel::Character;
  if (UseStrictPageHitTest())
    request.accuracy |= static_cast<uint32_t>(view->DefaultHitTestPageAccuracy());
  std::unique_ptr<BoxHitTestResult> result = view->HitTestCore(request, UseStrictPageHitTest());
  if (result == nullptr || !result->IsValid(DocumentLayoutDetailsLevel::Character)) return;
  // A log position in the story that was hit, read before the selection changes. Overrides receive
  // both this number and the full result, and some work out their own position from the result
  // instead.
  const int32_t log_position =
      result->Character()->GetFirstPosition(*result->PieceTable()).LogPosition();
  {
    DocumentModelUpdateScope update(GetSimpleDocumentModel());
    // A drag keeps the empty item it began with (a new item of a multiple selection) alive to
    // the end of the update.
    if (suppress_clear_outdated_items_ && GetDeferredChanges() != nullptr)
      GetDeferredChanges()->SetSuppressClearOutdatedSelectionItems(true);
    // The virtual step that derived commands replace. The preferred page is applied after it but
    // still within the same update.
    ChangeSelectionAtPoint(*GetSelections().Full(), log_position, *result);
    if (update_caret_x_) ApplyPreferredPageIndex(PageIndexOf(*result));
  }
  if (!update_caret_x_) return;
  // The caret is computed only after the block above has ended the update, so that it follows the
  // finished selection. The X and the table anchor are written after this call because they belong
  // to the caret position it brings up to date.
  UpdateCaretPosition(DocumentLayoutDetailsLevel::Character);
  CaretPosition* caret = GetCaretPosition();
  if (caret == nullptr || caret->GetPageViewInfo() == nullptr) return;
  // Keeps the X of the point itself, relative to the page's client bounds, not the X of the
  // character hit. A click far to the right of a short line therefore keeps its own distance.
  caret->SetX(
      view->CreateLogicalPoint(caret->GetPageViewInfo()->ClientBounds(), physical_point_).x);
  const TableCellViewInfo* cell = caret->LayoutPosition().TableCell();
  // Outside a table a default anchor is stored, which replaces one left from an earlier click in a
  // cell.
  caret->SetTableCellTopAnchorIndex(
      cell != nullptr ? TableCellTopAnchorIndex{cell->Cell().IndexInRow(), cell->TopAnchorIndex()}
                      : TableCellTopAnchorIndex{});
}

// The hit's own page counts only when the hit lies in the main story. For another story the same
// point is hit tested again against the main story, down to page level only, and 0 is returned if
// that finds no page.
int32_t PlaceCaretToPhysicalPointCommand::PageIndexOf(const BoxHitTestResult& result) {
  PieceTable& main_story = GetMainPieceTable();
  if (result.PieceTable() == &main_story && result.IsValid(DocumentLayoutDetailsLevel::Page))
    return result.GetPageValue()->PageIndex();
  RichEditView& view = *GetActiveView();
  BoxHitTestRequest request(&main_story);
  request.physical_point = physical_point_;
  request.details_level = DocumentLayoutDetailsLevel::Page;
  if (UseStrictPageHitTest())
    request.accuracy |= static_cast<uint32_t>(view.DefaultHitTestPageAccuracy());
  std::unique_ptr<BoxHitTestResult> main = view.HitTestCore(request, UseStrictPageHitTest());
  return main != nullptr && main->IsValid(DocumentLayoutDetailsLevel::Page)
             ? main->GetPageValue()->PageIndex()
             : 0;
}

void PlaceCaretToPhysicalPointCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

void PlaceCaretToPhysicalPointCommand::ChangeSelectionAtPoint(Selection& selection,
                                                              int32_t log_position,
                                                              const BoxHitTestResult& result) {
  // Counted before the end moves, because the start step compares against it to see whether moving
  // the end added selection items.
  const int32_t items_before = selection.Count();
  // The end has to move before the start: without extending, the start step copies the end, and in
  // the other order it would copy the old one.
  const bool use_previous_box_bounds = ChangeSelectionEndAtPoint(selection, log_position, result);
  ChangeSelectionStartAtPoint(selection, log_position, result, items_before);
  selection.SetUsePreviousBoxBounds(use_previous_box_bounds);
  if (ExtendsSelectionAtPoint()) ValidateSelection();
}

// A hit that counts as past the row's end is first tried as a move to the end of the row. When
// that reports false, the end goes to the hit character. The table selection follows here only
// when extending, since a plain click has its cell set by the start step.
bool PlaceCaretToPhysicalPointCommand::ChangeSelectionEndAtPoint(Selection& selection,
                                                                 int32_t log_position,
                                                                 const BoxHitTestResult& result) {
  bool changed = false;
  EnhancedSelectionManager manager(GetActivePieceTable());
  if (manager.ShouldSelectToTheEndOfRow(result) && result.GetRow() != nullptr)
    changed = SelectToTheEndOfRow(selection, *result.GetRow(), ExtendsSelectionAtPoint());
  if (!changed) {
    selection.SetEnd(log_position);
    if (ExtendsSelectionAtPoint()) UpdateTableSelectionEnd(selection, log_position, false);
  }
  return changed;
}

// When extending, the row's last character is included whatever it is. If that character is at 29,
// the selection ends at 30, while the table selection is given 29, a position still inside this
// row; 30 may already belong to the next paragraph or cell.
bool PlaceCaretToPhysicalPointCommand::SelectToTheEndOfRow(Selection& selection, const Row& row,
                                                           bool extend) {
  PieceTable& story = GetActivePieceTable();
  const DocumentModelPosition last = row.GetLastPosition(story);
  if (extend) {
    selection.SetEnd(last.LogPosition() + 1);
    UpdateTableSelectionEnd(selection, last.LogPosition(), false);
    return true;
  }
  // A plain click on a row that ends in a paragraph mark changes nothing here, so the caller
  // places the end at the hit character, not behind the mark, where the next paragraph starts.
  if (RunIs<ParagraphRun>(story.Runs()[last.RunIndex()])) return false;
  // Behind a line break the caret would stand on the next row, so the end stays at the break. The
  // false returned in that case also makes the base caller set the end from the hit and keeps the
  // previous box's bounds out of use.
  const bool line_break = story.GetPlainText(last.LogPosition(), 1) == u"\v";
  selection.SetEnd(line_break ? last.LogPosition() : last.LogPosition() + 1);
  UpdateTableSelectionEnd(selection, last.LogPosition(), false);
  return !line_break;
}

void PlaceCaretToPhysicalPointCommand::ChangeSelectionStartAtPoint(Selection& selection,
                                                                   int32_t log_position,
                                                                   const BoxHitTestResult&,
                                                                   int32_t items_before) {
  // When extending, the anchor stays under the manager's control: it may shift the start to take
  // in a paragraph mark, depending on where the pointer is now.
  if (ExtendsSelectionAtPoint()) {
    EnhancedSelectionManager manager(GetActivePieceTable());
    selection.SetStart(manager.ExtendSelectionStartToParagraphMark(selection, log_position));
    UpdateTableSelectionStart(selection, log_position);
    return;
  }
  // A plain click collapses the selection to the caret. If the end step added an item, for example
  // raising the count from 1 to 2, ClearMultiSelection is called with 0, the index of the last
  // item there was before.
  selection.SetStart(selection.End());
  if (selection.Count() > items_before) selection.ClearMultiSelection(items_before - 1);
  SetStartCell(selection, log_position);
}

void PlaceCaretToPhysicalPointCommand::ValidateSelection() {
  FieldIsSelectValidator(GetActivePieceTable()).ValidateSelection(*GetSelections().Full());
}

bool PlaceCaretToPhysicalPointCommand2::ChangeSelectionEndAtPoint(Selection& selection,
                                                                  int32_t log_position,
                                                                  const BoxHitTestResult& result) {
  auto* story = AsPieceTable(result.PieceTable());
  if (story != nullptr && result.GetRow() != nullptr &&
      EnhancedSelectionManager(*story).ShouldSelectEntireRow(result) &&
      SelectToTheEndOfRow(selection, *result.GetRow(), true))
    return true;
  return PlaceCaretToPhysicalPointCommand::ChangeSelectionEndAtPoint(selection, log_position,
                                                                     result);
}

// Drags by ranges ------------------------------------------------------------------------------

void ExtendSelectionByRangesCommandBase::SetInitialBox(const Box* value) {
  // The position is read once, against the story active at this moment, and later drag steps
  // compare with that number. A null box leaves the earlier position in place, 0 if none was set.
  initial_box_ = value;
  if (value != nullptr)
    initial_log_position_ = value->GetFirstPosition(GetActivePieceTable()).LogPosition();
}

int32_t ExtendSelectionByRangesCommand::HitPosition(const BoxHitTestResult& result) {
  return result.Character()->GetFirstPosition(*result.PieceTable()).LogPosition();
}

// The end goes to the far edge of the unit under the pointer, in the direction of the drag. With
// paragraphs at 0 to 9 and 10 to 19 and a drag begun at 10, a hit at 14 puts the end at 20 and a
// hit at 4 puts it at 0. The false returned means the caret is not drawn after the previous box.
bool ExtendSelectionByRangesCommand::ChangeSelectionEndAtPoint(Selection& selection,
                                                               int32_t /*log_position*/,
                                                               const BoxHitTestResult& result) {
  PieceTable& story = GetActivePieceTable();
  const int32_t hit = HitPosition(result);
  std::unique_ptr<PieceTableIterator> ranges = CreateRangeIterator();
  const DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&story, hit);
  selection.SetEnd(hit >= InitialLogPosition() ? ranges->MoveForward(position).LogPosition()
                                               : ranges->MoveBack(position).LogPosition());
  return false;
}

void ExtendSelectionByRangesCommand::ChangeSelectionStartAtPoint(Selection& selection,
                                                                 int32_t /*log_position*/,
                                                                 const BoxHitTestResult& result,
                                                                 int32_t /*items_before*/) {
  // Without an initial box there is no unit to anchor to, and the start stays as it is.
  if (InitialBox() == nullptr) return;
  PieceTable& story = GetActivePieceTable();
  std::unique_ptr<PieceTableIterator> ranges = CreateRangeIterator();
  const DocumentModelPosition initial = InitialBox()->GetFirstPosition(story);
  // On a backward drag the start moves to the far edge of the first unit, so that the unit stays
  // selected. In the example above, a hit at 4 gives a start of 20 and an end of 0, which covers
  // both paragraphs.
  if (HitPosition(result) < InitialLogPosition()) {
    selection.SetStart(ranges->MoveForward(initial).LogPosition());
    return;
  }
  // MoveBack from a position that already begins a unit would go to the unit before it, so such a
  // position is used as it stands. It is needed only when the initial box begins inside a unit,
  // such as a later row of a paragraph.
  selection.SetStart(ranges->IsNewElement(initial) ? initial.LogPosition()
                                                   : ranges->MoveBack(initial).LogPosition());
}

std::unique_ptr<PieceTableIterator> ExtendSelectionByWordsCommand::CreateRangeIterator() const {
  return std::make_unique<WordsDocumentModelIterator>(&GetActivePieceTable());
}

std::unique_ptr<PieceTableIterator> ExtendSelectionByParagraphsCommand::CreateRangeIterator()
    const {
  return std::make_unique<ParagraphsDocumentModelIterator>(&GetActivePieceTable());
}

// Drags by lines and table elements ---------------------------------------------------------

namespace {

// Null when the story has no tables or the position has no paragraph in range. The row, column and
// cell drags below test for it before they use the cell.
TableCell* CellByNestingLevel(const PieceTable& story, int32_t log_position, int32_t level) {
  const StoryTables* tables = FindStoryTables(story);
  if (tables == nullptr) return nullptr;
  const int32_t paragraph = story.FindParagraphIndex(log_position, true);
  if (paragraph < 0 || paragraph >= story.Paragraphs().Count()) return nullptr;
  return tables->TableCellsManager().GetCellByNestingLevel(paragraph, level);
}

int32_t HitCharacterPosition(const BoxHitTestResult& result) {
  if (result.Character() == nullptr) return 0;
  return result.Character()->GetFirstPosition(*result.PieceTable()).LogPosition();
}

}  // namespace

bool ExtendSelectionByLinesCommand::ChangeSelectionEndAtPoint(Selection& selection,
                                                              int32_t /*log_position*/,
                                                              const BoxHitTestResult& result) {
  const Row* row = result.GetRow();
  if (row == nullptr) return false;
  const int32_t hit = HitCharacterPosition(result);
  // This test must agree with the one in the start step, or the two ends would be set for opposite
  // directions. Downwards the end goes past the hit row's last character; upwards it goes to that
  // row's first position.
  if (hit >= InitialLogPosition()) return SelectToTheEndOfRow(selection, *row, true);
  selection.SetEnd(row->GetFirstPosition(GetActivePieceTable()).LogPosition());
  return false;
}

void ExtendSelectionByLinesCommand::ChangeSelectionStartAtPoint(Selection& selection,
                                                                int32_t /*log_position*/,
                                                                const BoxHitTestResult& result,
                                                                int32_t /*items_before*/) {
  if (HitCharacterPosition(result) >= InitialLogPosition() || InitialBox() == nullptr) {
    selection.SetStart(InitialLogPosition());
    return;
  }
  // Dragging upwards anchors the start behind the initial box, so the box stays selected. For a
  // box covering 10 to 19 the start is 20, where a downward drag uses 10.
  selection.SetStart(InitialBox()->GetLastPosition(GetActivePieceTable()).LogPosition() + 1);
}

// Replaces the whole base step, so it sets the previous-box flag and validates the selection
// itself. Both ends come from the row; the clicked position serves only to set the start cell.
// Passing true for extend includes a closing paragraph mark or line break, which a plain click
// would leave out.
void SelectLineCommand::ChangeSelectionAtPoint(Selection& selection, int32_t log_position,
                                               const BoxHitTestResult& result) {
  const Row* row = result.GetRow();
  if (row == nullptr) return;
  selection.ClearMultiSelection();
  const bool after_previous_box = SelectToTheEndOfRow(selection, *row, true);
  selection.ClearMultiSelection();
  SetStartCell(selection, log_position);
  selection.SetStart(row->GetFirstPosition(GetActivePieceTable()).LogPosition());
  selection.SetUsePreviousBoxBounds(after_previous_box);
  ValidateSelection();
}

TableCell* ExtendSelectionByTableRowsCommand::CellAt(int32_t log_position) const {
  return CellByNestingLevel(GetActivePieceTable(), log_position, nesting_level_);
}

// Sets only the end; the start is left to the base step for extending commands. Above the start
// position the end goes to the beginning of the row's first cell, otherwise to one past the end of
// its last cell. If that cell's last paragraph ends at 59, the selection ends at 60. Off the table
// the end does not move.
bool ExtendSelectionByTableRowsCommand::ChangeSelectionEndAtPoint(Selection& selection,
                                                                  int32_t log_position,
                                                                  const BoxHitTestResult& /*r*/) {
  const TableCell* cell = CellAt(log_position);
  if (cell == nullptr) return false;
  const TableRow& row = *cell->Row();
  const PieceTable& story = GetActivePieceTable();
  if (log_position < start_log_position_) {
    selection.SetEnd(story.Paragraphs()[row.FirstCell()->StartParagraphIndex()]->LogPosition());
  } else {
    const auto& last = *story.Paragraphs()[row.LastCell()->EndParagraphIndex()];
    selection.SetEnd(last.EndLogPosition() + 1);
  }
  return true;
}

void ExtendSelectionByStartTableRowsCommand::ChangeSelectionAtPoint(
    Selection& selection, int32_t log_position, const BoxHitTestResult& /*result*/) {
  const TableCell* cell = CellAt(log_position);
  // The start row index is -1 until it is set, and the command does nothing before then.
  if (cell == nullptr || start_row_index_ < 0) return;
  const Table& table = *cell->Table();
  // Only within the table the drag began in.
  if (start_table_ != nullptr && start_table_ != &table) return;
  // Guards the index against the table's present row count, since it was stored when the drag
  // began.
  if (start_row_index_ >= table.Rows().Count()) return;
  SelectTableRows(selection, table.Rows(), start_row_index_, cell->Row()->IndexInTable());
  // Keeps the drag's start position with the selected cells, provided the selection holds any
  // after the rows were selected.
  if (selection.SelectedCells())
    selection.SelectedCells()->SetOriginalStartLogPosition(StartLogPosition());
}

void ExtendSelectionByTableColumnsCommand::ChangeSelectionAtPoint(
    Selection& selection, int32_t log_position, const BoxHitTestResult& /*result*/) {
  const TableCell* cell = CellByNestingLevel(GetActivePieceTable(), log_position, nested_level_);
  if (cell == nullptr) return;
  int32_t start = start_column_index_;
  int32_t end = cell->GetEndColumnIndexConsiderRowGrid();
  // A drag to the left gives an end below the start. With a start column of 4 and a cell ending at
  // column 2, the range becomes 2 to 4.
  if (end < start) std::swap(start, end);
  SelectTableColumns(selection, cell->Table()->Rows(), start, end);
  // The base step that would validate an extended selection is overridden here, so validation has
  // to be called directly.
  FieldIsSelectValidator(GetActivePieceTable()).ValidateSelection(selection);
}

void ExtendSelectionByCellsCommand::ChangeSelectionAtPoint(Selection& selection,
                                                           int32_t log_position,
                                                           const BoxHitTestResult& /*result*/) {
  PieceTable& story = GetActivePieceTable();
  if (start_cell_ == nullptr) return;
  const int32_t level = start_cell_->Table()->NestedLevel();
  TableCell* end = CellByNestingLevel(story, log_position, level);
  TableCell* start = start_cell_;
  // The lookup can return a cell at another level than the one asked for. The start is then looked
  // up again at that level through its first paragraph: from a cell nested at level 1 to a pointer
  // at level 0, the start becomes the outer cell. The climb below moves both cells one level at a
  // time and can meet only if they begin at equal depth.
  if (end != nullptr && end->Table()->NestedLevel() != level) {
    const int32_t first = story.Paragraphs()[start->StartParagraphIndex()]->LogPosition();
    start = CellByNestingLevel(story, first, end->Table()->NestedLevel());
  }
  // Out to the parent cells until both lie in one table.
  for (int32_t depth = 0; start != nullptr && end != nullptr && depth < 64; ++depth) {
    // Two nested tables in different cells of one outer table differ on the first pass; their
    // parent cells then share the outer table, and the rectangle is selected there. If either
    // chain runs out of parents first, no cells are selected. The depth limit bounds the climb at
    // 64 steps.
    if (start->Table() == end->Table()) {
      ManuallySetTableSelectionStructureAndChangeSelection(selection, start, end);
      break;
    }
    start = start->Table()->ParentCell();
    end = end->Table()->ParentCell();
  }
  FieldIsSelectValidator(story).ValidateSelection(selection);
}

}  // namespace qw
