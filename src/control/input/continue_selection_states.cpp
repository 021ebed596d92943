/*
 * Each move or wheel turn of a drag goes to the current state's ContinueSelection, which finds the
 * table cell under the pointer and then either runs a newly built extend-selection command or
 * passes the same event to another state. A successor gets the press's hit and accessor, so the
 * starting point survives each switch, and it works out its start cell from that hit unless
 * SetStartCell replaces it before the switch. Document updates only mark the hit as outdated; it
 * is tested again when next asked for through RefreshedInitialHitTestResult. Two states must not
 * both pass on the same point, since a handover continues the selection at once.
 */
#include "control/input/continue_selection_states.h"

#include <utility>

#include "commands/formatting/character_commands.h"
#include "commands/navigation/place_caret_commands.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/document_model_position.h"
#include "model/document/document_events.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// A state outlives the call that creates it, and on a handover the source is a member of the state
// being replaced, so each state keeps a copy of its own.
std::unique_ptr<BoxHitTestResult> CloneResult(const BoxHitTestResult& source) {
  auto clone = std::make_unique<BoxHitTestResult>(source.GetDocumentLayout(), source.PieceTable());
  clone->CopyFrom(source);
  return clone;
}

// Goes from position to paragraph and from paragraph to cell, so positions in one paragraph share
// a cell. A story without tables gives null.
TableCell* CellOfPosition(PieceTable& story, int32_t log_position) {
  StoryTables* tables = FindStoryTables(story);
  if (tables == nullptr) return nullptr;
  const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(&story, log_position);
  return tables->TableCellsManager().GetCell(at.ParagraphIndex());
}

// Lets cells of different depth be compared: asked for a lower level than the paragraph's own, it
// gives the cell of the outer table that encloses the paragraph.
TableCell* CellOfParagraphAtLevel(PieceTable& story, int32_t paragraph_index, int32_t level) {
  StoryTables* tables = FindStoryTables(story);
  if (tables == nullptr) return nullptr;
  return tables->TableCellsManager().GetCellByNestingLevel(paragraph_index, level);
}

// Null gives 0, the same as a cell of a table at level 0. Where the difference matters, callers
// test the pointer first.
int32_t NestedLevelOf(const TableCell* cell) {
  return cell != nullptr && cell->Table() != nullptr ? cell->Table()->NestedLevel() : 0;
}

}  // namespace

// ---- Ranges

ContinueSelectionByRangesMouseHandlerState::ContinueSelectionByRangesMouseHandlerState(
    RichEditMouseController& controller, BoxAccessorKind initial_box_accessor,
    const BoxHitTestResult& initial_hit_test_result)
    : RichEditMouseCustomState(controller),
      initial_hit_test_result_(CloneResult(initial_hit_test_result)),
      initial_box_accessor_(initial_box_accessor) {
  // The start cell is the one around the first position of the pressed box. It stays null for a
  // press outside tables, and the table tests below read that as "started in plain text".
  const Box* box = InitialBox();
  PieceTable* story = ActivePieceTable();
  if (box != nullptr && story != nullptr)
    start_cell_ = CellOfPosition(*story, box->GetFirstPosition(*story).LogPosition());
  // A press makes the drag state before the pointer has moved far enough for it to start: an edit
  // in between (typed text the flush timer inserts) invalidates the press's hit as well.
  SubscribeEndDocumentUpdate();
}

// A state that was created but never started gets no Finish, and the handler holds a raw pointer
// to it, so the subscription has to go here. After Finish the token is already cleared and nothing
// is left to remove.
ContinueSelectionByRangesMouseHandlerState::~ContinueSelectionByRangesMouseHandlerState() {
  DocumentEvents* events = Events();
  if (events != nullptr && end_update_token_ != kNoEventToken)
    events->EndDocumentUpdate().Remove(end_update_token_);
}

// The box is reached through the current hit, so ask again after RefreshedInitialHitTestResult,
// which may have replaced that hit.
const Box* ContinueSelectionByRangesMouseHandlerState::InitialBox() const {
  switch (initial_box_accessor_) {
    case BoxAccessorKind::Row:
      return initial_hit_test_result_->GetRow();
    case BoxAccessorKind::Character:
      return initial_hit_test_result_->Character();
    case BoxAccessorKind::Box:
      break;
  }
  return initial_hit_test_result_->GetBox();
}

// Usually finds the constructor's subscription in place and adds nothing. It subscribes when the
// events were not available at construction or when Finish has run before.
void ContinueSelectionByRangesMouseHandlerState::Start() {
  RichEditMouseCustomState::Start();
  SubscribeEndDocumentUpdate();
}

void ContinueSelectionByRangesMouseHandlerState::SubscribeEndDocumentUpdate() {
  DocumentEvents* events = Events();
  // The token doubles as the subscribed flag. A second Add would overwrite it and leave the first
  // handler with no way to be removed.
  if (events == nullptr || end_update_token_ != kNoEventToken) return;
  end_update_token_ = events->EndDocumentUpdate().Add(
      [this](DocumentModel*, const DocumentUpdateCompleteEventArgs& args) {
        OnEndDocumentUpdate(args);
      });
}

void ContinueSelectionByRangesMouseHandlerState::Finish() {
  RichEditMouseCustomState::Finish();
  DocumentEvents* events = Events();
  if (events != nullptr && end_update_token_ != kNoEventToken)
    events->EndDocumentUpdate().Remove(end_update_token_);
  // Cleared so that the destructor does not remove the handler a second time and a later Start can
  // subscribe again.
  end_update_token_ = kNoEventToken;
  // The highlighter mode paints the selection just made.
  if (Control() != nullptr && ChangeFontBackColorByMouseCommand::IsChangeByMouse()) {
    // Comes after the unsubscribing, so the document update that this formatting causes is not
    // reported back to a state that is ending.
    ChangeFontBackColorByMouseCommand command(*Control());
    command.Execute();
  }
}

// Only records that the hit is outdated. The new hit test waits until the hit is needed, so
// several updates between two moves cost one test, and none runs inside the notification.
void ContinueSelectionByRangesMouseHandlerState::OnEndDocumentUpdate(
    const DocumentUpdateCompleteEventArgs& args) {
  // Gives null both for absent changes and for changes of another type; such updates leave the hit
  // as it is.
  const auto* changes = dynamic_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
  if (changes == nullptr) return;
  const DocumentModelChangeActions actions = changes->ChangeActions();
  if (actions.Contains(DocumentModelChangeAction::ResetPrimaryLayout) ||
      actions.Contains(DocumentModelChangeAction::ResetAllPrimaryLayout))
    is_invalid_initial_hit_test_result_ = true;
}

// The reference points into this state and holds only until the next refresh replaces the hit; the
// constructors that receive it make their copy at once.
const BoxHitTestResult&
ContinueSelectionByRangesMouseHandlerState::RefreshedInitialHitTestResult() {
  if (!is_invalid_initial_hit_test_result_) return *initial_hit_test_result_;
  RichEditView* view = ActiveView();
  PieceTable* story = ActivePieceTable();
  if (view != nullptr && story != nullptr) {
    // The layout was just reset, so it has to be formatted before the hit test can find rows and
    // boxes at the point.
    view->EnsureFormattingCompleteForSelection();
    BoxHitTestRequest request(story);
    // The point stays the press's own, not the pointer's present one: the drag is anchored to
    // whatever text lies at that spot after the edit.
    request.physical_point = initial_hit_test_result_->PhysicalPoint();
    // Character is the level the Character accessor needs.
    request.details_level = DocumentLayoutDetailsLevel::Character;
    std::unique_ptr<BoxHitTestResult> fresh = view->HitTestCore(request, false);
    // A null answer keeps the old hit, so the member is never null and can be dereferenced without
    // a check.
    if (fresh != nullptr) initial_hit_test_result_ = std::move(fresh);
  }
  is_invalid_initial_hit_test_result_ = false;
  return *initial_hit_test_result_;
}

void ContinueSelectionByRangesMouseHandlerState::HandleMouseMove(const MouseEventArgs& args) {
  // A handover inside ContinueSelection makes the controller drop this state, yet the cursor is
  // still worked out on it afterwards. The state must therefore be owned by a shared_ptr.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  ContinueSelection(args);
  SetMouseCursor(CalculateMouseCursor(args));
}

// The release point is not used: the selection stays as the last move or wheel turn left it.
void ContinueSelectionByRangesMouseHandlerState::HandleMouseUp(const MouseEventArgs& /*args*/) {
  Controller().SwitchToDefaultState();
}

// Takes the same step as a move, at the event's point, but leaves the cursor alone. It needs no
// reference of its own to this state, because HandOver holds one.
void ContinueSelectionByRangesMouseHandlerState::HandleMouseWheel(const MouseEventArgs& args) {
  ContinueSelection(args);
}

RichEditCursor ContinueSelectionByRangesMouseHandlerState::CalculateMouseCursor(
    const MouseEventArgs& args) {
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(args.mouse_pos);
  // A hit that reaches a row shows the text cursor; no hit, or one that stops above row level,
  // shows the default one.
  return result != nullptr && result->IsValid(DocumentLayoutDetailsLevel::Row)
             ? RichEditCursor::IBeam
             : RichEditCursor::Default;
}

void ContinueSelectionByRangesMouseHandlerState::ContinueSelection(const MouseEventArgs& args) {
  ExtendSelection(args);
}

void ContinueSelectionByRangesMouseHandlerState::ExtendSelection(const MouseEventArgs& args) {
  // The CreateExtendSelectionCommand overrides dereference the control without a check and rely on
  // this one.
  if (Control() == nullptr) return;
  // An edit since the press (typed text the flush timer inserts while the button is held) left
  // the press's row out of the layout, naming runs by their indexes before the edit: the
  // selection extends from the press's point hit afresh.
  (void)RefreshedInitialHitTestResult();
  // Must follow the refresh: the table rows override already reads InitialBox while it builds the
  // command, and a box fetched earlier could belong to the replaced hit.
  std::unique_ptr<ExtendSelectionByRangesCommandBase> command = CreateExtendSelectionCommand();
  command->SetSuppressClearOutdatedSelectionItems(true);
  command->SetInitialBox(InitialBox());
  command->SetPhysicalPoint(args.mouse_pos);
  command->Execute();
}

void ContinueSelectionByRangesMouseHandlerState::HandOver(
    const std::shared_ptr<RichEditMouseCustomState>& next, const MouseEventArgs& args,
    bool continue_selection) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  // The switch comes first, so that the next state is current when it extends the selection, or
  // hands over again, below.
  Controller().SwitchStateCore(next, args.mouse_pos);
  // Handles the same event in the new state, so the selection does not lag a move behind. This
  // nests: if the next state rejected the point back to a state like this one, the calls would
  // never end.
  if (continue_selection) next->ContinueSelection(args);
}

TableCell* ContinueSelectionByRangesMouseHandlerState::CellAtPoint(Point point) {
  std::unique_ptr<BoxHitTestResult> result = TableHitTest(point);
  auto* story = result != nullptr ? static_cast<PieceTable*>(result->PieceTable()) : nullptr;
  // A null result also leaves the story null, so this one test covers both. The position is then
  // looked up in the story that was hit.
  if (story == nullptr || !result->IsValid(DocumentLayoutDetailsLevel::Character)) return nullptr;
  return CellOfPosition(*story, result->Character()->GetFirstPosition(*story).LogPosition());
}

// Nothing is cached: a character drag entering a table from plain text runs this three times for
// one move before it hands over. Null when there is no view or story, so callers check.
std::unique_ptr<BoxHitTestResult> ContinueSelectionByRangesMouseHandlerState::TableHitTest(
    Point point) {
  RichEditView* view = ActiveView();
  PieceTable* story = ActivePieceTable();
  if (view == nullptr || story == nullptr) return nullptr;
  BoxHitTestRequest request(story);
  request.physical_point = point;
  request.details_level = DocumentLayoutDetailsLevel::Character;
  return view->HitTestCore(request, false);
}

bool ContinueSelectionByRangesMouseHandlerState::IsInAnotherCellOfStartTable(Point point) {
  TableCell* cell = CellAtPoint(point);
  PieceTable* story = ActivePieceTable();
  if (start_cell_ == nullptr || cell == nullptr || story == nullptr) return false;
  // Say cells A and B share a level 0 table. From A to a level 1 table inside B, the pointer's
  // cell becomes B, and the answer is true. To a level 1 table inside A it becomes A, the start
  // cell itself, and the answer is false.
  const int32_t start_level = NestedLevelOf(start_cell_);
  const int32_t point_level = NestedLevelOf(cell);
  TableCell* compared = start_cell_;
  TableCell* at_point = cell;
  if (start_level != point_level) {
    // Compared at one level: the point's cell at the start's, or the start's at the point's.
    if (point_level > start_level) {
      at_point = CellOfParagraphAtLevel(*story, cell->StartParagraphIndex(), start_level);
    } else {
      // The reverse case: a start in a level 1 table inside A with the pointer in B at level 0
      // compares A with B, so the answer is true.
      compared = CellOfParagraphAtLevel(*story, start_cell_->StartParagraphIndex(), point_level);
    }
  }
  // Two tables nested at the same level pass the level test but differ here, so moving from one to
  // the other does not count.
  return at_point != nullptr && compared != nullptr && at_point != compared &&
         at_point->Table() == compared->Table();
}

// ---- Characters

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByCharactersMouseHandlerState::CreateExtendSelectionCommand() {
  return std::make_unique<ExtendSelectionByCharactersCommand>(*Control());
}

void ContinueSelectionByCharactersMouseHandlerState::ContinueSelection(const MouseEventArgs& args) {
  PieceTable* story = ActivePieceTable();
  if (story == nullptr) return;
  if (IsInAnotherCellOfStartTable(args.mouse_pos)) {
    // Not null: the test above has just found a cell at this point.
    TableCell* cell = CellAtPoint(args.mouse_pos);
    auto next = std::make_shared<ContinueSelectionByTableCellsMouseHandlerState>(
        Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
    // Set before the handover, which runs the cell selection at once. From a level 1 table inside
    // A to B at level 0, the rectangle has to start at A, since the inner cell is not part of B's
    // table.
    next->SetStartCell(
        CellOfParagraphAtLevel(*story, StartCell()->StartParagraphIndex(), NestedLevelOf(cell)));
    HandOver(next, args, true);
    return;
  }
  TableCell* cell = CellAtPoint(args.mouse_pos);
  // Plain text under the pointer, or a start as deep as the pointer's cell or deeper, needs no
  // rows: the selection grows by characters.
  if (cell == nullptr ||
      (StartCell() != nullptr && NestedLevelOf(StartCell()) >= NestedLevelOf(cell))) {
    ExtendSelection(args);
    return;
  }
  // Into a table from outside (or into a deeper one): only once the pointer is over a row.
  std::unique_ptr<BoxHitTestResult> hit = TableHitTest(args.mouse_pos);
  // Otherwise the move is dropped, and the selection stays as the move before left it.
  if (hit == nullptr || (hit->Accuracy() & kExactTableRow) == 0 || hit->TableRow() == nullptr)
    return;
  // From plain text rows are taken at level 0 even when the pointer is over a nested table; from
  // inside a cell, at the level of the row that was hit.
  const int32_t level =
      StartCell() != nullptr ? hit->TableRow()->GetTableViewInfo().GetTable().NestedLevel() : 0;
  // The rows state keeps this point: there is a cell under it, and a cell deeper than the start
  // cell belongs to another table.
  HandOver(std::make_shared<ContinueSelectionByTableRowsAfterCharactersMouseHandlerState>(
               Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult(), level),
           args, true);
}

// ---- Words and paragraphs

void ContinueSelectionByWordsAndParagraphsMouseHandlerStateBase::ContinueSelection(
    const MouseEventArgs& args) {
  TableCell* cell = CellAtPoint(args.mouse_pos);
  // Unlike a character drag, this goes to rows on any difference in level, so also from a nested
  // table out to the one around it.
  if (cell != nullptr &&
      (StartCell() == nullptr || NestedLevelOf(StartCell()) != NestedLevelOf(cell))) {
    std::unique_ptr<BoxHitTestResult> hit = TableHitTest(args.mouse_pos);
    const int32_t level = hit != nullptr && hit->TableRow() != nullptr
                              ? hit->TableRow()->GetTableViewInfo().GetTable().NestedLevel()
                              : NestedLevelOf(cell);
    HandOver(CreateTableRowsState(level), args, true);
    return;
  }
  // The levels are equal from here on and the start cell is not null, so it can be passed on as it
  // is. The cells state keeps the point, which is neither shallower than the start cell nor inside
  // it.
  if (cell != nullptr && cell != StartCell()) {
    auto next = std::make_shared<ContinueSelectionByTableCellsMouseHandlerState>(
        Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
    next->SetStartCell(StartCell());
    HandOver(next, args, true);
    return;
  }
  // Reached with no cell under the pointer or with the pointer in the start cell.
  ExtendSelection(args);
}

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByWordsMouseHandlerState::CreateExtendSelectionCommand() {
  return std::make_unique<ExtendSelectionByWordsCommand>(*Control());
}

// The rows state made here builds a words state when it returns, so a double-click drag still goes
// by words after crossing a table.
std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByWordsMouseHandlerState::CreateTableRowsState(int32_t nesting_level) {
  return std::make_shared<ContinueSelectionByTableRowsAfterWordsMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult(), nesting_level);
}

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByParagraphsMouseHandlerState::CreateExtendSelectionCommand() {
  return std::make_unique<ExtendSelectionByParagraphsCommand>(*Control());
}

std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByParagraphsMouseHandlerState::CreateTableRowsState(int32_t nesting_level) {
  return std::make_shared<ContinueSelectionByTableRowsAfterParagraphsMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult(), nesting_level);
}

// ---- Lines

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByLinesMouseHandlerState::CreateExtendSelectionCommand() {
  return std::make_unique<ExtendSelectionByLinesCommand>(*Control());
}

void ContinueSelectionByLinesMouseHandlerState::ContinueSelection(const MouseEventArgs& args) {
  // Extends before a possible handover because the rows state reads its command's end from the
  // selection as it stands.
  if (StartCell() != nullptr) ExtendSelection(args);
  std::unique_ptr<BoxHitTestResult> hit = TableHitTest(args.mouse_pos);
  // Only where the rows state keeps the point: in the selection bar beside a row there is no
  // cell at the point, and in the start cell's own table the rows state returns here at once;
  // handing over there, the two states would hand the same move to each other without end.
  TableCell* cell = CellAtPoint(args.mouse_pos);
  const bool rows_keep_point =
      cell != nullptr && (StartCell() == nullptr || cell->Table() != StartCell()->Table());
  // The row is needed as well as the cell, because the rows state takes its nesting level from it.
  if (hit != nullptr && hit->TableRow() != nullptr && rows_keep_point) {
    HandOver(std::make_shared<ContinueSelectionByTableRowsAfterRowMouseHandlerState>(
                 Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult(),
                 hit->TableRow()->GetTableViewInfo().GetTable().NestedLevel()),
             args, true);
    return;
  }
  ExtendSelection(args);
}

// ---- Table rows

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByTableRowsMouseHandlerStateBase::CreateExtendSelectionCommand() {
  // The level was fixed when the state was made; moving over a deeper table does not change it.
  auto command = std::make_unique<ExtendSelectionByTableRowsCommand>(*Control(), nesting_level_);
  const Selection& selection = *Selections()->Full();
  const SelectedTableStructureBase* cells = selection.SelectedCells().get();
  const Box* box = InitialBox();
  PieceTable* story = ActivePieceTable();
  // With a start cell and a cell selection at hand, the rows extend from where that selection
  // originally began; otherwise from the first position of the pressed box.
  if (StartCell() != nullptr && cells != nullptr) {
    command->SetStartLogPosition(cells->OriginalStartLogPosition());
  } else if (box != nullptr && story != nullptr) {
    command->SetStartLogPosition(box->GetFirstPosition(*story).LogPosition());
  }
  // Read while the command is being built, before Execute changes the selection.
  command->SetEndLogPosition(selection.NormalizedEnd());
  return command;
}

bool ContinueSelectionByTableRowsMouseHandlerStateBase::ShouldReturnToRangeSelection(Point point) {
  TableCell* cell = CellAtPoint(point);
  // With a drag from table T into a nested table U, rows stay while the pointer is in U and end
  // when it is back in T. A drag from plain text has no start cell, so only leaving the tables
  // ends them.
  return cell == nullptr || (StartCell() != nullptr && cell->Table() == StartCell()->Table());
}

void ContinueSelectionByTableRowsMouseHandlerStateBase::ContinueSelection(
    const MouseEventArgs& args) {
  if (ShouldReturnToRangeSelection(args.mouse_pos)) {
    HandOver(CreateRangeSelectionState(), args, true);
    return;
  }
  ExtendSelection(args);
}

std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByTableRowsAfterCharactersMouseHandlerState::CreateRangeSelectionState() {
  return std::make_shared<ContinueSelectionByCharactersMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
}

std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByTableRowsAfterWordsMouseHandlerState::CreateRangeSelectionState() {
  return std::make_shared<ContinueSelectionByWordsMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
}

std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByTableRowsAfterParagraphsMouseHandlerState::CreateRangeSelectionState() {
  return std::make_shared<ContinueSelectionByParagraphsMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
}

// The pair of the lines state, which is the one that hands over here, so the drag goes on by
// lines.
std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByTableRowsAfterRowMouseHandlerState::CreateRangeSelectionState() {
  return std::make_shared<ContinueSelectionByLinesMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
}

// ---- Rows from a row's selection bar

ContinueSelectionByStartTableRowsMouseHandlerState::
    ContinueSelectionByStartTableRowsMouseHandlerState(
        RichEditMouseController& controller, BoxAccessorKind initial_box_accessor,
        const BoxHitTestResult& initial_hit_test_result, int32_t start_row_index)
    : ContinueSelectionByTableRowsMouseHandlerStateBase(
          controller, initial_box_accessor, initial_hit_test_result,
          initial_hit_test_result.TableRow() != nullptr
              ? initial_hit_test_result.TableRow()->GetTableViewInfo().GetTable().NestedLevel()
              : 0),
      start_row_index_(start_row_index) {
  // Without a row in the hit the table stays null and the nesting level is 0. The table is taken
  // once and does not follow later refreshes of the hit.
  if (initial_hit_test_result.TableRow() != nullptr)
    start_table_ = &initial_hit_test_result.TableRow()->GetTableViewInfo().GetTable();
}

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByStartTableRowsMouseHandlerState::CreateExtendSelectionCommand() {
  // The start is given as a row index and a table, so unlike the base version nothing is read from
  // the current selection.
  auto command =
      std::make_unique<ExtendSelectionByStartTableRowsCommand>(*Control(), NestingLevel());
  command->SetStartRowIndex(start_row_index_);
  command->SetStartTable(start_table_);
  return command;
}

bool ContinueSelectionByStartTableRowsMouseHandlerState::ShouldReturnToRangeSelection(Point point) {
  TableCell* cell = CellAtPoint(point);
  // The opposite of the base test: this drag starts inside the table, so being in it keeps the
  // rows and leaving it ends them. A cell of a table nested in the start table counts as outside.
  return cell == nullptr || (StartCell() != nullptr && cell->Table() != StartCell()->Table());
}

// One way: the characters state never creates this one, so moving back over the table does not
// resume the start-row selection.
std::shared_ptr<RichEditMouseCustomState>
ContinueSelectionByStartTableRowsMouseHandlerState::CreateRangeSelectionState() {
  return std::make_shared<ContinueSelectionByCharactersMouseHandlerState>(
      Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult());
}

// ---- Table columns

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByTableColumnsMouseHandlerState::CreateExtendSelectionCommand() {
  return std::make_unique<ExtendSelectionByTableColumnsCommand>(*Control(), start_column_index_,
                                                                nested_level_);
}

void ContinueSelectionByTableColumnsMouseHandlerState::ContinueSelection(
    const MouseEventArgs& args) {
  // Any cell keeps the columns, whichever table it is in; the start column and level stay those of
  // the press.
  if (CellAtPoint(args.mouse_pos) != nullptr) {
    ExtendSelection(args);
    return;
  }
  HandOver(std::make_shared<ContinueSelectionByCharactersMouseHandlerState>(
               Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult()),
           args, true);
}

// ---- Table cells

std::unique_ptr<ExtendSelectionByRangesCommandBase>
ContinueSelectionByTableCellsMouseHandlerStateBase::CreateExtendSelectionCommand() {
  // The start cell may be the one given through SetStartCell rather than the cell of the pressed
  // box.
  return std::make_unique<ExtendSelectionByCellsCommand>(*Control(), StartCell());
}

bool ContinueSelectionByTableCellsMouseHandlerStateBase::ShouldLeaveCellSelection(Point point) {
  TableCell* cell = CellAtPoint(point);
  // Goes by depth, not by table: from a start at level 1, a pointer at level 1 or 2 stays and one
  // at level 0 leaves.
  return cell == nullptr || NestedLevelOf(cell) < NestedLevelOf(StartCell());
}

bool ContinueSelectionByTableCellsMouseHandlerState::ShouldLeaveCellSelection(Point point) {
  // Back in the start cell the user is selecting text again. The characters state keeps that
  // point, since it is not another cell of the table.
  return ContinueSelectionByTableCellsMouseHandlerStateBase::ShouldLeaveCellSelection(point) ||
         CellAtPoint(point) == StartCell();
}

void ContinueSelectionByTableCellsMouseHandlerState::ResetTableSelection() {
  Selection& selection = *Selections()->Full();
  const SelectedTableStructureBase* cells = selection.SelectedCells().get();
  // Read before the table selection is cleared. Position 0 is a valid start, so -1 stands for
  // none.
  const int32_t original = cells != nullptr ? cells->OriginalStartLogPosition() : -1;
  selection.BeginUpdate();
  selection.ClearSelectionInTable();
  // Puts the start back where the drag began, so that the characters state does not extend from an
  // edge of the cell rectangle.
  if (original >= 0) selection.SetStart(original);
  selection.EndUpdate();
}

void ContinueSelectionByTableCellsMouseHandlerStateBase::ContinueSelection(
    const MouseEventArgs& args) {
  if (!ShouldLeaveCellSelection(args.mouse_pos)) {
    ExtendSelection(args);
    return;
  }
  // Must come before the handover, which extends by characters at once and would otherwise work on
  // the cell selection.
  ResetTableSelection();
  HandOver(std::make_shared<ContinueSelectionByCharactersMouseHandlerState>(
               Controller(), InitialBoxAccessor(), RefreshedInitialHitTestResult()),
           args, true);
}

}  // namespace qw
