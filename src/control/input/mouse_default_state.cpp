/*
 * Turns mouse presses, clicks, moves and incoming drags into selection changes, caret moves and
 * new mouse states. A press is hit-tested and offered to an ordered chain of cases, from object
 * handles down to plain text, and the first case that fits takes it. Many cases change the
 * selection at once and switch the controller to a helper state, which holds the state to run if
 * the press becomes a drag. The helpers at the end finish the press on release: they reset the
 * selection, move the caret or follow a hyperlink. The active story and its selection are shared
 * by all of this, so a story must be activated before a range in it is selected.
 */
#include "control/input/mouse_default_state.h"

#include <utility>

#include "commands/navigation/place_caret_commands.h"
#include "commands/navigation/select_commands.h"
#include "commands/navigation/selection_command.h"
#include "commands/navigation/selection_validators.h"
#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_selection_commands.h"
#include "control/input/continue_selection_states.h"
#include "control/input/drag_content_states.h"
#include "control/input/object_hot_zones.h"
#include "control/input/object_mouse_states.h"
#include "control/input/table_resize_states.h"
#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/selection_layout_items.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_model_position.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/frame_properties.h"
#include "model/story/field.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/inner_control.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/selection/selection_layout.h"

namespace qw {

namespace {

// Compares the whole button set, so left together with right does not count as a left press.
bool IsLeftAlone(const MouseButtons& buttons) {
  MouseButtons left;
  left.Include(MouseButton::Left);
  return buttons == left;
}

// Gives the log position that a hit stands for, or -1 when the hit has no story or no box. Callers
// that use the position as an index into the story must rule out -1 first.
int32_t FirstPositionOfHit(const BoxHitTestResult& result) {
  auto* story = result.PieceTable();
  // A floating object stands for its anchor character.
  if (FloatingObjectBox* floating = result.GetFloatingObjectBox();
      floating != nullptr && story != nullptr && !IsInlinePictureBoxHit(result)) {
    if (RunBase* run = floating->GetRun(*story)) return story->GetRunLogPosition(run);
  }
  // An inline picture is taken from its box even when a character was hit as well. In ordinary
  // text the character box comes first because it is finer: a hit on the fourth character of a box
  // gives that character's position, not the start of the box.
  const Box* box = result.GetBox() != nullptr && result.GetBox()->IsInlinePicture()
                       ? result.GetBox()
                   : result.Character() != nullptr ? static_cast<const Box*>(result.Character())
                                                   : result.GetBox();
  if (story == nullptr || box == nullptr) return -1;
  return box->GetFirstPosition(*story).LogPosition();
}

// The range the iterator's element around the position spans.
std::pair<int32_t, int32_t> ElementAround(PieceTableIterator& iterator, PieceTable& story,
                                          int32_t log_position) {
  const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(&story, log_position);
  // A position that already starts an element is kept, since MoveBack from there would step into
  // the element before it. With elements starting at 0, 6 and 11, position 8 gives 6 to 11, and so
  // does position 6.
  const DocumentModelPosition start = iterator.IsNewElement(at) ? at : iterator.MoveBack(at);
  const DocumentModelPosition end = iterator.MoveForward(at);
  return {start.LogPosition(), end.LogPosition()};
}

}  // namespace

// Asks for an exact hit on the box or on its character. A picture that is merely the nearest box
// to the point does not count, so a press beside it is handled as a press in text.
bool IsInlinePictureBoxHit(const BoxHitTestResult& result) {
  return result.IsValid(DocumentLayoutDetailsLevel::Box) &&
         (result.Accuracy() & (kExactBox | kExactCharacter)) != 0 && result.GetBox() != nullptr &&
         result.GetBox()->IsInlinePicture();
}

// ---- Presses

void RichEditMouseDefaultState::HandleMouseDown(const MouseEventArgs& args) {
  if (!IsLeftAlone(args.buttons)) return;
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(args.mouse_pos);
  if (result != nullptr) {
    HandleMouseDown(*result, args);
    return;
  }
  // Off the text but on a page: a handle or an object there.
  RichEditView* view = ActiveView();
  if (view == nullptr || ActivePieceTable() == nullptr || Control() == nullptr) return;
  std::unique_ptr<BoxHitTestResult> page = view->CalculateNearestPageHitTest(args.mouse_pos, false);
  // Handles are tried before objects. The other way round, a press on a selected object's handle
  // could be taken as a press on the object and start a move instead of a resize or rotation.
  if (page == nullptr || TryActivateHotZone(*page)) return;
  if (ShouldSelectFloatingObject(*page)) {
    SelectFloatingObject(*page, true, true);
  } else if (ShouldLeaveTextBox(*page)) {
    LeaveTextBox(*page, args);
  }
}

// Finds the handle under the hit among those of the last selection layout, or returns null. The
// result is borrowed from that layout's list of hot zones, so use it at once and do not store it.
const HotZone* RichEditMouseDefaultState::CalculateHotZone(const BoxHitTestResult& result) const {
  RichEditView* view = ActiveView();
  auto* layout =
      view != nullptr ? dynamic_cast<SelectionLayout*>(&view->SelectionLayout()) : nullptr;
  const Page* page = result.GetPageValue();
  if (layout == nullptr || page == nullptr || !result.IsValid(DocumentLayoutDetailsLevel::Page))
    return nullptr;
  // The layout is updated before its last part is fetched, so the pointer and the zones read below
  // come from after the update.
  layout->Update();
  DocumentSelectionLayout* last = layout->LastDocumentSelectionLayout();
  if (last == nullptr) return nullptr;
  // The handles belong to an object on the page of the press.
  const SelectionLayoutItemList* items = last->PageItems(page->PageIndex());
  // Boxes are matched by address, not by bounds. A page without selection items gives a null list,
  // and then no zone is accepted.
  auto on_page = [items](const BoxBase* box) {
    if (items == nullptr || box == nullptr) return false;
    for (int32_t i = 0; i < items->Count(); ++i) {
      const auto* object =
          dynamic_cast<const RectangularObjectSelectionLayoutBase*>(&items->GetItem(i));
      if (object != nullptr && &object->Box() == box) return true;
    }
    return false;
  };
  for (const auto& zone : last->HotZones()) {
    if (!on_page(zone->Box())) continue;
    // The cast to float comes before the division, so fractions survive: a transform of 5400000
    // becomes 90.0 and one of 30000 becomes 0.5.
    const RectangularObjectHotZone handle(*zone, zone->Box()->ActualSizeBounds(),
                                          static_cast<float>(zone->HitTestTransform()) / 60000.0F);
    if (handle.HitTest(result.LogicalPoint(), Owner().DpiX(), view->ScaleFactor()))
      return zone.get();
  }
  return nullptr;
}

bool RichEditMouseDefaultState::TryActivateHotZone(const BoxHitTestResult& result) {
  // A read-only control ignores the handles: the press goes on as any other.
  IRichEditControl* control = Control();
  if (control == nullptr || !control->InnerControl()->IsEditable()) return false;
  const HotZone* zone = CalculateHotZone(result);
  if (zone == nullptr) return false;
  // The switch below can drop the controller's reference to this state. The local pointer keeps
  // the object alive until the method returns; the other methods that switch states hold one for
  // the same reason.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  // Rotation is the one kind with a state of its own; a zone of another kind resizes. Both states
  // are built before the switch, while the zone is still at hand.
  std::shared_ptr<RichEditMouseCustomState> state =
      HotZoneKindOf(*zone) == RectangularObjectHotZoneKind::Rotation
          ? Controller().CreateRectangularObjectRotateState(*zone, result)
          : Controller().CreateRectangularObjectResizeState(*zone, result);
  Controller().SwitchStateCore(std::move(state), {0, 0});
  return true;
}

// Decides without changing anything. Press, right click and cursor all ask this method, so the
// cursor shown over an object agrees with what a press there does. Inline pictures are refused
// because they are selected as characters of the text.
bool RichEditMouseDefaultState::ShouldSelectFloatingObject(const BoxHitTestResult& result) const {
  FloatingObjectBox* box = result.GetFloatingObjectBox();
  PieceTable* story = ActivePieceTable();
  if (!result.IsValid(DocumentLayoutDetailsLevel::Page) || box == nullptr || story == nullptr ||
      IsInlinePictureBoxHit(result))
    return false;
  // An object of another story only outside its text.
  return box->PieceTable() == story ||
         EnhancedSelectionManager(*story).ShouldSelectFloatingObject(*box, result.LogicalPoint());
}

// True when the selection is exactly the anchor character: for an anchor at 12 it must run from 12
// to 13, in either direction. A wider selection that merely contains the anchor does not count.
bool RichEditMouseDefaultState::IsFloatingObjectSelected(const FloatingObjectBox& box) const {
  PieceTable* story = ActivePieceTable();
  RunBase* run = story != nullptr ? box.GetRun(*story) : nullptr;
  if (run == nullptr) return false;
  const Selection& selection = *Selections()->Full();
  const int32_t position = story->GetRunLogPosition(run);
  return selection.PieceTable() == story && selection.NormalizedStart() == position &&
         selection.NormalizedEnd() == position + 1;
}

// Selects the object under the hit, then may go on to edit its text or prepare a drag. The hit
// must carry a floating object box, which is used unchecked here; callers make sure of it first.
// The two flags let a caller rule out the drag or the step into a text box.
void RichEditMouseDefaultState::SelectFloatingObject(const BoxHitTestResult& result,
                                                     bool allow_drag,
                                                     bool allow_text_box_activation) {
  FloatingObjectBox* box = result.GetFloatingObjectBox();
  auto* story = static_cast<PieceTable*>(box->PieceTable());
  auto* run = story != nullptr ? RunAs<FloatingObjectAnchorRun>(box->GetRun(*story)) : nullptr;
  if (run == nullptr) return;
  // The object's story has to be active first, because SelectRange works on the active story and
  // the positions below belong to this one.
  if (story != ActivePieceTable()) ActivateStory(*story, result);
  const int32_t position = story->GetRunLogPosition(run);
  int32_t start = position;
  int32_t end = position + 1;
  // A paragraph frame: its paragraph and the following ones that join its frame.
  const auto& paragraphs = story->Paragraphs();
  const int32_t first = DocumentModelPosition::FromLogPosition(story, position).ParagraphIndex();
  std::unique_ptr<MergedFrameProperties> frame = paragraphs[first]->GetMergedFrameProperties();
  // A frame inside a table cell is left out, so there the selection stays the single anchor
  // character.
  const bool paragraph_frame =
      frame != nullptr && frame->IsParagraphFrame() && !paragraphs[first]->IsInCell();
  if (paragraph_frame) {
    int32_t last = first;
    // Each following paragraph is compared with the first one's frame, not with its neighbour's.
    // If paragraphs 4 and 5 can merge and 6 cannot, the loop ends with last at 5.
    while (last + 1 < paragraphs.Count()) {
      std::unique_ptr<MergedFrameProperties> next =
          paragraphs[last + 1]->GetMergedFrameProperties();
      if (next == nullptr || !frame->CanMerge(*next)) break;
      ++last;
    }
    start = paragraphs[first]->LogPosition();
    // The range end is exclusive, so one is added to take in the last position of the last
    // paragraph: an end position of 34 gives a range that stops at 35.
    end = paragraphs[last]->EndLogPosition() + 1;
  }
  SelectRange(start, end);
  // A press in a text box's text edits it.
  auto* text_box = dynamic_cast<TextBoxFloatingObjectContent*>(&run->Content());
  if (allow_text_box_activation && text_box != nullptr && text_box->TextBox() != nullptr &&
      box->GetDocumentLayout() != nullptr) {
    // The point is mapped back through the box's transform, so a rotated box can be tested against
    // its unrotated content bounds. The right and bottom edges are outside: with left 100 and
    // right 200, x of 100 hits and x of 200 does not.
    const Point at = box->TransformPointBackward(result.LogicalPoint());
    const Rect& content = box->ContentBounds();
    if (content.left <= at.x && at.x < content.right && content.top <= at.y &&
        at.y < content.bottom) {
      // Changing the story, clearing the old selection items and placing the caret are held in one
      // control update. The return below means that a press in a text box's text starts no drag of
      // the box.
      Control()->BeginUpdate();
      ActivateStory(text_box->TextBox()->PieceTable(), result);
      Selection& selection = *Selections()->Full();
      selection.BeginUpdate();
      selection.ClearMultiSelection();
      selection.EndUpdate();
      PlaceCaret(result.PhysicalPoint());
      Control()->EndUpdate();
      return;
    }
  }
  // The range was selected just above, so a press on an object normally passes this test and can
  // be dragged at once, without a first click to select it. Passing false keeps the object
  // selected when the button is released without a drag.
  if (!paragraph_frame && allow_drag && HitLiesInSelection(result)) BeginContentDrag(result, false);
}

// Makes the given story the active one. The page of the hit goes along with it, or -1 when the hit
// has no page; no section is named.
void RichEditMouseDefaultState::ActivateStory(PieceTable& story, const BoxHitTestResult& result) {
  const Page* page = result.GetPageValue();
  ChangeActivePieceTableCommand command(*Control(), &story, nullptr,
                                        page != nullptr ? page->PageIndex() : -1);
  command.Execute();
}

// True only while a text box is being edited and the hit is on a page. A hit on an object that
// belongs to the same text box stays inside it; a hit on no object, or on one of another story,
// leaves it.
bool RichEditMouseDefaultState::ShouldLeaveTextBox(const BoxHitTestResult& result) const {
  PieceTable* story = ActivePieceTable();
  if (story == nullptr || story->ContentType() == nullptr || !story->ContentType()->IsTextBox() ||
      !result.IsValid(DocumentLayoutDetailsLevel::Page))
    return false;
  const FloatingObjectBox* box = result.GetFloatingObjectBox();
  return box == nullptr || box->PieceTable() != story;
}

// Ends the editing of a text box. An object of another story under the press is selected directly,
// without a drag. Otherwise the story that holds the text box's anchor becomes active and the
// press is run again there.
void RichEditMouseDefaultState::LeaveTextBox(const BoxHitTestResult& result,
                                             const MouseEventArgs& args) {
  if (FloatingObjectBox* box = result.GetFloatingObjectBox();
      box != nullptr && box->PieceTable() != ActivePieceTable()) {
    SelectFloatingObject(result, false, true);
    return;
  }
  auto* text_box = dynamic_cast<TextBoxContentType*>(ActivePieceTable()->ContentType());
  FloatingObjectAnchorRun* anchor = text_box != nullptr ? text_box->AnchorRun() : nullptr;
  if (anchor == nullptr) return;
  // The point is copied out because the hit was calculated while the text box was active. After
  // the change of story just this point is used again, and the repeated press makes a new hit test
  // from it.
  const Point at = result.PhysicalPoint();
  {
    Control()->BeginUpdate();
    ActivateStory(*static_cast<PieceTable*>(anchor->PieceTable()), result);
    Selection& selection = *Selections()->Full();
    selection.BeginUpdate();
    selection.ClearMultiSelection();
    selection.EndUpdate();
    PlaceCaret(at);
    Control()->EndUpdate();
  }
  // The press once more, now in the story that holds the text box.
  if (ActivePieceTable() != nullptr &&
      dynamic_cast<TextBoxContentType*>(ActivePieceTable()->ContentType()) == nullptr) {
    // Reached only when the active story is no longer a text box. The repeated press therefore
    // fails ShouldLeaveTextBox and cannot come back here, which bounds the recursion.
    MouseEventArgs again = args;
    again.mouse_pos = at;
    HandleMouseDown(again);
  }
}

// Opens a further selection item when Ctrl is held and something is already selected. It must run
// before the command that selects the table part, so that the command works on the new item. With
// an empty selection there is nothing to keep and no item is added.
void RichEditMouseDefaultState::BeginNewItemWithCtrl(const MouseEventArgs& args) {
  Selection& selection = *Selections()->Full();
  if (args.shift.Contains(ShiftStateItem::Ctrl) && selection.Length() > 0)
    selection.BeginMultiSelection(ActivePieceTable());
}

// Selects the columns that the cell under the hit covers, then prepares a drag that extends the
// selection column by column.
void RichEditMouseDefaultState::BeginTableColumnsSelectionState(const BoxHitTestResult& result,
                                                                const MouseEventArgs& args) {
  const TableCellViewInfo* info = result.TableCell();
  if (info == nullptr || Control() == nullptr) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  TableCell& cell = info->Cell();
  BeginNewItemWithCtrl(args);
  // Columns are counted with the row's grid taken into account, not by the cell's place in its
  // row. The end index is worked out from this start index, so both must come from the same cell.
  const int32_t start_column = cell.GetStartColumnIndexConsiderRowGrid();
  SelectTableColumnsCommand command(*Control());
  command.SetRows(&cell.Table()->Rows());
  command.SetStartColumnIndex(start_column);
  command.SetEndColumnIndex(cell.GetEndColumnIndexConsiderRowGrid(start_column));
  command.SetCanCalculateExecutionParameters(false);
  command.Execute();
  // The drag state is given the start column and the table's nesting level, which together fix
  // where a later extension starts from.
  BeginTableSelectionDrag(
      result,
      std::make_shared<ContinueSelectionByTableColumnsMouseHandlerState>(
          Controller(), BoxAccessorKind::Box, result, start_column, cell.Table()->NestedLevel()));
}

// Selects one table row and prepares a drag by rows. It serves both a press in the row bar and a
// double click in a cell's selection bar.
void RichEditMouseDefaultState::BeginTableRowsSelectionState(const BoxHitTestResult& result,
                                                             const MouseEventArgs& args) {
  TableRowViewInfoBase* info = result.TableRow();
  if (info == nullptr || Control() == nullptr || info->Row().FirstCell() == nullptr) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  TableRow& row = info->Row();
  BeginNewItemWithCtrl(args);
  // A row that continues a vertical merge above is selected from the merge's first row.
  const TableCell* head = row.Table()->GetFirstCellInVerticalMergingGroup(row.FirstCell());
  // Command and drag both use this index. If the first cell of row 3 continues a merge that began
  // in row 1, the index is 1 and the selection starts there; without a merge group it is the row's
  // own index.
  const int32_t index = head != nullptr ? head->RowIndex() : row.IndexInTable();
  SelectTableRowCommand command(*Control());
  command.SetRows(&row.Table()->Rows());
  command.SetStartRowIndex(index);
  command.SetEndRowIndex(index);
  command.SetCanCalculateExecutionParameters(false);
  command.SetShouldEnsureCaretVisibleVerticallyAfterUpdate(false);
  command.Execute();
  BeginTableSelectionDrag(result,
                          std::make_shared<ContinueSelectionByStartTableRowsMouseHandlerState>(
                              Controller(), BoxAccessorKind::Row, result, index));
}

// Selects the cell under the hit and prepares a drag that extends the selection cell by cell.
void RichEditMouseDefaultState::BeginTableCellsSelectionState(const BoxHitTestResult& result,
                                                              const MouseEventArgs& args) {
  const TableCellViewInfo* info = result.TableCell();
  if (info == nullptr || Control() == nullptr) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  BeginNewItemWithCtrl(args);
  SelectTableCellCommand command(*Control());
  command.SetCell(&info->Cell());
  command.Execute();
  BeginTableSelectionDrag(result,
                          std::make_shared<ContinueSelectionByStartTableCellsMouseHandlerState>(
                              Controller(), BoxAccessorKind::Box, result));
}

// Wraps the drag in a helper that becomes the current state in its place, so a press released
// without movement leaves just the selection already made. Releasing the right button or opening a
// popup menu cancels the waiting drag. The callers keep this state alive across the switch.
void RichEditMouseDefaultState::BeginTableSelectionDrag(const BoxHitTestResult& result,
                                                        std::shared_ptr<ICustomMouseState> drag) {
  auto helper = std::make_shared<BeginMouseDragHelperState>(Controller(), std::move(drag),
                                                            result.PhysicalPoint());
  helper->SetCancelOnRightMouseUp(true);
  helper->SetCancelOnPopupMenu(true);
  Controller().SwitchStateCore(helper, result.PhysicalPoint());
}

bool RichEditMouseDefaultState::IsInActiveStory(const BoxHitTestResult& result) const {
  return result.PieceTable() != nullptr && result.PieceTable() == ActivePieceTable();
}

// Runs the chain of cases for a press that hit the layout. The order matters because the areas
// overlap: a table border also lies near cell and row bars, and a selected picture is also text. A
// new case has to go before each broader one that would otherwise take its press.
void RichEditMouseDefaultState::HandleMouseDown(const BoxHitTestResult& result,
                                                const MouseEventArgs& args) {
  PieceTable* story = ActivePieceTable();
  if (story == nullptr || Control() == nullptr) return;
  // Handles lie over the content, so they are asked before anything that looks at the text or
  // table beneath.
  if (TryActivateHotZone(result)) return;
  EnhancedSelectionManager manager(*story);
  Selection& selection = *Selections()->Full();
  if (TableRowViewInfoBase* row = manager.CalculateTableRowToResize(result);
      ShouldResizeTableRow(*Control(), result, row, *story)) {
    BeginResizeTableRowState(result, *row);
    return;
  }
  // The column is owned here and moved into the resize state only if the resize is accepted.
  // Otherwise it is dropped at the end of the statement and the chain goes on.
  if (std::unique_ptr<VirtualTableColumn> column =
          manager.CalculateTableCellsToResizeHorizontally(result);
      ShouldResizeTableCellsHorizontally(*Control(), result, column.get(), *story)) {
    BeginResizeTableCellsHorizontallyState(result, std::move(column));
    return;
  }
  // An object in front of a table takes the press before the table's selection bars.
  const bool over_object = ShouldSelectFloatingObject(result);
  if (!over_object && manager.ShouldSelectEntireTableColumn(result)) {
    BeginTableColumnsSelectionState(result, args);
    return;
  }
  if (!over_object && manager.ShouldSelectEntireTableRow(result)) {
    BeginTableRowsSelectionState(result, args);
    return;
  }
  if (!over_object && manager.ShouldSelectEntireTableCell(result)) {
    BeginTableCellsSelectionState(result, args);
    return;
  }
  if (over_object) {
    SelectFloatingObject(result, true, true);
    return;
  }
  if (manager.ShouldSelectEntireRow(result)) {
    BeginLineSelection(result);
    return;
  }
  // Ctrl adds to a selection that is not empty. With just a caret, Ctrl falls through and the
  // press is handled by the cases below. As this test comes before Shift, Ctrl and Shift together
  // also add a new item.
  if (args.shift.Contains(ShiftStateItem::Ctrl) && selection.Length() > 0) {
    if (!IsInActiveStory(result)) return;
    selection.BeginMultiSelection(story);
    BeginCharacterSelection(result);
    return;
  }
  // A hyperlink under the press is tried before the selection is extended. A hit in another story
  // is dropped, since one selection cannot run from the active story into another.
  if (args.shift.Contains(ShiftStateItem::Shift)) {
    if (HandleHyperlinkClick(result) || !IsInActiveStory(result)) return;
    ExtendSelectionToPhysicalPointCommand command(*Control());
    command.SetPhysicalPoint(result.PhysicalPoint());
    command.Execute();
    return;
  }
  const bool on_inline_picture = IsInActiveStory(result) && IsInlinePictureBoxHit(result);
  if (on_inline_picture) {
    if (HandleHyperlinkClick(result)) return;
    const int32_t position = FirstPositionOfHit(result);
    // This must be read before SelectRange, after which the picture is selected in any case. The
    // first press on a picture at position 7 selects 7 to 8 and stops; a second press finds it
    // selected and prepares a drag.
    const bool was_selected = HitLiesInSelection(result);
    SelectRange(position, position + 1);
    if (was_selected) BeginContentDrag(result, false);
    return;
  }
  // Past this point the hit has to be in the active story. A press in another one changes nothing
  // here, unless it leaves a text box.
  if (!IsInActiveStory(result)) {
    if (ShouldLeaveTextBox(result)) LeaveTextBox(result, args);
    return;
  }
  // The selection is kept for now, since the press may begin a drag of it. Passing true makes the
  // release without a drag drop the selection and put the caret at the mouse.
  if (HitLiesInSelection(result)) {
    BeginContentDrag(result, true);
    return;
  }
  // A plain press in text: earlier selection items go first, then the caret is placed and a drag
  // by characters prepared.
  selection.BeginUpdate();
  selection.ClearMultiSelection();
  selection.EndUpdate();
  BeginCharacterSelection(result);
}

// Tells whether a press would grab the selected content. The end of each item is exclusive: for an
// item from 5 to 9, a hit at 8 is inside and a hit at 9 is not.
bool RichEditMouseDefaultState::HitLiesInSelection(const BoxHitTestResult& result) const {
  const DocumentSelections* selections = Selections();
  if (selections == nullptr || !IsInActiveStory(result)) return false;
  const Selection& selection = *selections->Full();
  // A lone caret cannot be grabbed. With several items the length alone does not settle it, so the
  // items are still looked at one by one.
  if (selection.Length() == 0 && !selection.IsMultiSelection()) return false;
  const int32_t position = FirstPositionOfHit(result);
  if (position < 0) return false;
  // The position is inside an item, not at its end: a press just after the selection starts a
  // new one.
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    if (item.NormalizedStart() <= position && position < item.NormalizedEnd()) return true;
  }
  return false;
}

// Counts both ends of an item as inside, unlike HitLiesInSelection: for an item from 5 to 9,
// position 9 still matches. A right click at the edge of a selection thus keeps it. An empty item
// matches its own position.
bool RichEditMouseDefaultState::IsMouseDownInSelection(int32_t log_position) const {
  const DocumentSelections* selections = Selections();
  if (selections == nullptr) return false;
  const Selection& selection = *selections->Full();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    if (item.NormalizedStart() <= log_position && log_position <= item.NormalizedEnd()) return true;
  }
  return false;
}

// Replaces the whole selection, further items included, by one range of the active story. Both the
// active story and its selection must exist, since neither is checked here.
void RichEditMouseDefaultState::SelectRange(int32_t start, int32_t end) {
  PieceTable& story = *ActivePieceTable();
  DocumentModelUpdateScope update(*GetCustomDocumentModel());
  Selection& selection = *Selections()->Full();
  selection.BeginUpdate();
  selection.ClearMultiSelection();
  selection.SetStart(start);
  selection.SetEnd(end);
  FieldIsSelectValidator validator(story);
  // The validator gets the new range while the update is still open and can change it before the
  // update closes. Callers should read the selection again rather than rely on the start and end
  // they passed in.
  validator.ValidateSelection(selection);
  selection.EndUpdate();
}

void RichEditMouseDefaultState::PlaceCaret(Point point) {
  PlaceCaretToPhysicalPointCommand2 command(*Control());
  command.SetPhysicalPoint(point);
  command.SetSuppressClearOutdatedSelectionItems(true);
  command.Execute();
}

// Switches to the waiting state first and places the caret second. The caret is placed through
// this object after it has stopped being the current state, so the pointer to itself is essential
// here.
void RichEditMouseDefaultState::BeginCharacterSelection(const BoxHitTestResult& result) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  auto drag = std::make_shared<ContinueSelectionByCharactersMouseHandlerState>(
      Controller(), BoxAccessorKind::Character, result);
  Controller().SwitchStateCore(std::make_shared<BeginMouseDragHyperlinkClickHandleHelperState>(
                                   Controller(), drag, result.PhysicalPoint()),
                               result.PhysicalPoint());
  PlaceCaret(result.PhysicalPoint());
}

// Selects the line at the press immediately and prepares a drag that continues line by line.
void RichEditMouseDefaultState::BeginLineSelection(const BoxHitTestResult& result) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  SelectLineCommand command(*Control());
  command.SetPhysicalPoint(result.PhysicalPoint());
  command.Execute();
  Selection& selection = *Selections()->Full();
  selection.BeginUpdate();
  selection.ClearMultiSelection();
  selection.EndUpdate();
  auto drag = std::make_shared<ContinueSelectionByLinesMouseHandlerState>(
      Controller(), BoxAccessorKind::Row, result);
  auto helper =
      std::make_shared<BeginMouseDragHelperState>(Controller(), drag, result.PhysicalPoint());
  helper->SetCancelOnRightMouseUp(true);
  helper->SetCancelOnPopupMenu(true);
  Controller().SwitchStateCore(helper, result.PhysicalPoint());
}

// The row is handed to the resize state by reference and stays owned by the layout.
void RichEditMouseDefaultState::BeginResizeTableRowState(const BoxHitTestResult& result,
                                                         TableRowViewInfoBase& row) {
  BeginBorderDrag(result,
                  std::make_shared<ResizeTableRowMouseHandlerState>(Controller(), result, row));
}

// Unlike the row above, the column was calculated for this press alone, so its ownership passes to
// the resize state.
void RichEditMouseDefaultState::BeginResizeTableCellsHorizontallyState(
    const BoxHitTestResult& result, std::unique_ptr<VirtualTableColumn> column) {
  BeginBorderDrag(result, std::make_shared<ResizeTableVirtualColumnMouseHandlerState>(
                              Controller(), result, std::move(column)));
}

// Leaves both the table and the selection untouched; the resize itself belongs to the wrapped
// state. As with table selections, a right release or a popup menu cancels it while it waits.
void RichEditMouseDefaultState::BeginBorderDrag(const BoxHitTestResult& result,
                                                std::shared_ptr<ICustomMouseState> drag) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  auto helper = std::make_shared<RichEditBeginMouseDragHelperState>(Controller(), std::move(drag),
                                                                    result.PhysicalPoint());
  helper->SetCancelOnRightMouseUp(true);
  helper->SetCancelOnPopupMenu(true);
  Controller().SwitchStateCore(helper, result.PhysicalPoint());
}

// Prepares a move of the selected content or of a floating object. The flag decides what a release
// without a drag does: true clears the selection and places the caret, false leaves the selection
// alone.
void RichEditMouseDefaultState::BeginContentDrag(const BoxHitTestResult& result,
                                                 bool reset_selection_on_mouse_up) {
  IRichEditControl* control = Control();
  const RichEditBehaviorOptions* behavior =
      control != nullptr ? control->InnerControl()->Options().Behavior() : nullptr;
  // The platform's drag may end in another program: only dragging need be allowed; the drop
  // here checks its own option.
  const bool platform = Owner().UsesPlatformDragAndDrop();
  // Missing behaviour options count as permission. With dragging allowed and dropping forbidden,
  // the result is true for platform drags and false for drags handled inside the control.
  const bool allowed =
      behavior == nullptr || (behavior->DragAllowed() && (platform || behavior->DropAllowed()));
  // Without drag and drop the press waits for its release alone.
  std::shared_ptr<ICustomMouseState> drag;
  // A floating object uses its manual drag even where platform drag and drop is on, so this test
  // has to come before the platform one.
  if (allowed && result.GetFloatingObjectBox() != nullptr && !IsInlinePictureBoxHit(result)) {
    drag = std::make_shared<DragFloatingObjectManuallyMouseHandlerState>(Controller(), result);
  } else if (allowed && platform) {
    drag = std::make_shared<DragContentStandardMouseHandlerState>(Controller());
  } else if (allowed) {
    drag = std::make_shared<DragContentManuallyMouseHandlerState>(Controller());
  }
  // The helper is installed even with a null drag, because the reset of the selection on release
  // depends on it. Code that uses its drag state must therefore allow for null.
  auto helper = std::make_shared<BeginContentDragHelperState>(Controller(), std::move(drag),
                                                              result.PhysicalPoint());
  helper->SetResetSelectionOnMouseUp(reset_selection_on_mouse_up);
  Controller().SwitchStateCore(helper, result.PhysicalPoint());
}

// Returns true when the click was used up by a hyperlink; the callers then stop without touching
// the selection.
bool RichEditMouseDefaultState::HandleHyperlinkClick(const BoxHitTestResult& result) {
  return HyperlinkMouseClickHandler(Controller()).TryProcessHyperlinkClick(result);
}

// ---- Double and triple clicks

void RichEditMouseDefaultState::HandleMouseDoubleClick(const MouseEventArgs& args) {
  // A double click is first tested against every story, to see whether it should open another one
  // for editing. If not, it selects in the active story: a table row from a cell's bar, a
  // paragraph from the margin, and a word elsewhere.
  RichEditView* view = ActiveView();
  PieceTable* story = ActivePieceTable();
  if (view == nullptr || story == nullptr || Control() == nullptr) return;
  // A double click into another story (a header or footer in the print layout) edits it.
  BoxHitTestRequest request(story);
  request.physical_point = args.mouse_pos;
  request.details_level = DocumentLayoutDetailsLevel::Character;
  request.accuracy = kExactPage | kExactPageArea;
  // Without this the request would be tied to the active story given above, and a header, footer
  // or text box of another story could not be found.
  request.search_any_piece_table = true;
  std::unique_ptr<BoxHitTestResult> any = view->HitTestCore(request, true);
  if (any != nullptr && any->IsValid(DocumentLayoutDetailsLevel::PageArea) &&
      any->GetPageAreaValue() != nullptr) {
    auto* area_story = static_cast<PieceTable*>(any->GetPageAreaValue()->PieceTable());
    // A double click on a text box of another story edits its text. The hit reports the page
    // area around the box, not the box's own, so the box's story is compared.
    FloatingObjectBox* floating = any->GetFloatingObjectBox();
    auto* floating_story =
        floating != nullptr ? static_cast<PieceTable*>(floating->PieceTable()) : nullptr;
    auto* anchor = floating_story != nullptr
                       ? RunAs<FloatingObjectAnchorRun>(floating->GetRun(*floating_story))
                       : nullptr;
    auto* text_box = anchor != nullptr
                         ? dynamic_cast<TextBoxFloatingObjectContent*>(&anchor->Content())
                         : nullptr;
    // Just the text box's inner story is compared with the active one. When that story is already
    // active, the double click goes on to select a word in it.
    if (text_box != nullptr && text_box->TextBox() != nullptr &&
        &text_box->TextBox()->PieceTable() != story) {
      ActivateStory(text_box->TextBox()->PieceTable(), *any);
      return;
    }
    // Objects are excluded, so a double click on a picture in a header does not open the header.
    if (area_story != nullptr && area_story != story && floating == nullptr &&
        view->Type() == RichEditViewType::PrintLayout) {
      // The section and page of the hit are passed along, because a header or footer story alone
      // does not tell on which page it was clicked.
      ChangeActivePieceTableCommand command(
          *Control(), area_story, static_cast<Section*>(any->GetPageAreaValue()->Section()),
          any->GetPageValue()->PageIndex());
      command.Execute();
      return;
    }
  }
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(args.mouse_pos);
  // The second hit test follows the normal rules. A hit still in another story is ignored, as the
  // selections below work on the active one.
  if (result == nullptr || !IsInActiveStory(*result)) return;
  EnhancedSelectionManager manager(*story);
  if (manager.ShouldSelectEntireTableCell(*result)) {
    BeginTableRowsSelectionState(*result, args);
  } else if (manager.ShouldSelectEntireRow(*result)) {
    BeginParagraphSelection(*result);
  } else {
    BeginWordSelection(*result, args);
  }
}

// Prepares a drag by words and then selects the word. With Ctrl and an existing selection the word
// becomes a further item; otherwise it replaces the selection.
void RichEditMouseDefaultState::BeginWordSelection(const BoxHitTestResult& result,
                                                   const MouseEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  PieceTable& story = *ActivePieceTable();
  Selection& selection = *Selections()->Full();
  auto drag = std::make_shared<ContinueSelectionByWordsMouseHandlerState>(
      Controller(), BoxAccessorKind::Character, result);
  Controller().SwitchStateCore(std::make_shared<RichEditBeginMouseDragHelperState>(
                                   Controller(), drag, result.PhysicalPoint()),
                               result.PhysicalPoint());
  WordsDocumentModelIterator words(&story);
  if (args.shift.Contains(ShiftStateItem::Ctrl) && selection.Length() > 0) {
    // With Ctrl the word comes from the hit itself, since the selection's end may belong to an
    // item made earlier.
    const auto [start, end] = ElementAround(words, story, FirstPositionOfHit(result));
    DocumentModelUpdateScope update(*GetCustomDocumentModel());
    selection.BeginUpdate();
    selection.BeginMultiSelection(&story);
    selection.SetStart(start);
    selection.SetEnd(end);
    selection.EndUpdate();
    return;
  }
  // Here the word is looked up at the end of the current selection, where the first press of the
  // double click has normally put the caret.
  const auto [start, end] = ElementAround(words, story, selection.End());
  SelectRange(start, end);
}

// Prepares a drag by paragraphs and selects the one under the hit. It serves a double click in the
// margin and a triple click in text.
void RichEditMouseDefaultState::BeginParagraphSelection(const BoxHitTestResult& result) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  PieceTable& story = *ActivePieceTable();
  auto drag = std::make_shared<ContinueSelectionByParagraphsMouseHandlerState>(
      Controller(), BoxAccessorKind::Character, result);
  Controller().SwitchStateCore(std::make_shared<RichEditBeginMouseDragHelperState>(
                                   Controller(), drag, result.PhysicalPoint()),
                               result.PhysicalPoint());
  ParagraphsDocumentModelIterator paragraphs(&story);
  // The paragraph of the hit: after a press in the margin the selection's end already stands at
  // the next paragraph.
  const auto [start, end] = ElementAround(paragraphs, story, FirstPositionOfHit(result));
  SelectRange(start, end);
}

// Completes the two series of clicks. In the margin they select a line, then a paragraph, then
// everything; in text they place the caret, then select a word, then a paragraph.
void RichEditMouseDefaultState::HandleMouseTripleClick(const MouseEventArgs& args) {
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(args.mouse_pos);
  if (result == nullptr || !IsInActiveStory(*result) || Control() == nullptr) return;
  EnhancedSelectionManager manager(*ActivePieceTable());
  if (manager.ShouldSelectEntireRow(*result)) {
    SelectAllCommand command(*Control());
    command.Execute();
    return;
  }
  BeginParagraphSelection(*result);
}

// ---- Right click and moves

bool RichEditMouseDefaultState::HandlePopupMenu(const MouseEventArgs& args) {
  // Prepares the selection that the menu will act on. The result is false for a press without the
  // right button and for a hit in another story that is not on a selectable object; a point off
  // the text still gives true.
  if (!args.buttons.Contains(MouseButton::Right)) return false;
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(args.mouse_pos);
  if (result == nullptr) return true;
  if (Control() != nullptr && ShouldSelectFloatingObject(*result)) {
    // An object that is already selected is left as it is. Otherwise it is selected without a
    // drag, since the button held is the right one.
    if (!IsFloatingObjectSelected(*result->GetFloatingObjectBox()))
      SelectFloatingObject(*result, false, true);
    return true;
  }
  if (!IsInActiveStory(*result) || Control() == nullptr) return false;
  const int32_t position = FirstPositionOfHit(*result);
  // A right click inside the selection keeps it, so the menu can act on it. Elsewhere the
  // selection is cleared and the caret moves to the click. A position of -1 matches no item and is
  // treated as outside.
  if (!IsMouseDownInSelection(position)) {
    Selection& selection = *Selections()->Full();
    selection.BeginUpdate();
    selection.ClearMultiSelection();
    selection.EndUpdate();
    PlaceCaret(result->PhysicalPoint());
  }
  return true;
}

// Follows the order of the press handling, so the cursor announces what a press would do; a change
// to one order needs the same change in the other. A null hit, or one that does not reach a row,
// gives the default cursor.
RichEditCursor RichEditMouseDefaultState::CalculateCursor(const BoxHitTestResult* result) const {
  if (result == nullptr || !result->IsValid(DocumentLayoutDetailsLevel::Row)) {
    return RichEditCursor::Default;
  }
  PieceTable* story = ActivePieceTable();
  if (story == nullptr) return RichEditCursor::IBeam;
  EnhancedSelectionManager manager(*story);
  if (result->PieceTable() == story && !Owner().ReadOnly()) {
    // Over a border that a press would drag.
    if (manager.CalculateTableRowToResize(*result) != nullptr)
      return RichEditCursor::ResizeTableRow;
    if (manager.CalculateTableCellsToResizeHorizontally(*result) != nullptr)
      return RichEditCursor::ResizeTableColumn;
  }
  if (result->PieceTable() == story && !ShouldSelectFloatingObject(*result)) {
    if (manager.ShouldSelectEntireTableColumn(*result)) return RichEditCursor::SelectTableColumn;
    if (manager.ShouldSelectEntireTableRow(*result)) return RichEditCursor::SelectRow;
    if (manager.ShouldSelectEntireTableCell(*result)) return RichEditCursor::SelectTableCell;
  }
  if (manager.ShouldSelectEntireRow(*result)) return RichEditCursor::SelectRow;
  return RichEditCursor::IBeam;
}

void RichEditMouseDefaultState::HandleMouseMoveCore(const MouseEventArgs& args, Point point,
                                                    const BoxHitTestResult* result) {
  // The base handling runs first and the cursor is set after it, so the choice made here is the
  // one that stands.
  RichEditMouseCustomState::HandleMouseMoveCore(args, point, result);
  Field* field = Controller().ActiveObject();
  PieceTable* story = ActivePieceTable();
  // The hand needs both a hyperlink field as the active object and the modifier keys held down. It
  // then wins over the table and margin cursors.
  if (field != nullptr && story != nullptr && story->IsHyperlinkField(*field) &&
      Owner().IsHyperlinkModifierKeysPress()) {
    SetMouseCursor(RichEditCursor::Hand);
    return;
  }
  SetMouseCursor(CalculateCursor(result));
}

// ---- Drags from outside

void RichEditMouseDefaultState::DoDragEnter(DragEventArgs& args) {
  // Takes over a drag that enters from outside by switching to the state that handles it. Missing
  // behaviour options count as permission to drop.
  IRichEditControl* control = Control();
  if (control == nullptr) return;
  const RichEditBehaviorOptions* behavior = control->InnerControl()->Options().Behavior();
  if (behavior != nullptr && !behavior->DropAllowed()) return;
  auto drag = std::make_shared<DragExternalContentMouseHandlerState>(Controller());
  // The new state is asked about the data before it is installed. If it refuses, it is simply
  // discarded and the default state remains current.
  if (!drag->CanDropData(args.data)) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  Controller().SwitchStateCore(drag, args.GetLocation());
}

// ---- Helpers

void RichEditBeginMouseDragHelperState::HandleMouseWheel(const MouseEventArgs& args) {
  // Turning the wheel while a press is waiting starts the drag without waiting for a move. The
  // drag state becomes current from the point of the press and then gets the wheel event as a
  // mouse move, so it can catch up with the content now under the mouse.
  if (DragState() == nullptr) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  const std::shared_ptr<ICustomMouseState> drag_state = DragState();
  Controller().SwitchStateCore(drag_state, InitialPoint());
  drag_state->HandleMouseMove(args);
}

// Completes a press on selected content that was released before a drag began. The base handling
// comes first and may replace this state, yet members are read afterwards, so the object has to be
// kept alive.
void BeginContentDragHelperState::HandleMouseUp(const MouseEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  RichEditBeginMouseDragHelperState::HandleMouseUp(args);
  if (!reset_selection_on_mouse_up_ || Control() == nullptr) return;
  Selection& selection = *Selections()->Full();
  selection.BeginUpdate();
  selection.ClearMultiSelection();
  selection.EndUpdate();
  PlaceCaretToPhysicalPointCommand2 command(*Control());
  command.SetPhysicalPoint(args.mouse_pos);
  command.Execute();
}

// Completes a plain press in text: the base handling runs, the caret is moved off a hidden
// position if needed, and a hyperlink under the mouse gets its click last.
void BeginMouseDragHyperlinkClickHandleHelperState::HandleMouseUp(const MouseEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  RichEditBeginMouseDragHelperState::HandleMouseUp(args);
  DocumentSelections* selections = Selections();
  PieceTable* story = ActivePieceTable();
  if (selections == nullptr || story == nullptr || Control() == nullptr) return;
  // A caret put just after a field code would stand at a hidden position: it moves back to the
  // visible one before it.
  Selection& selection = *selections->Full();
  const int32_t start = selection.NormalizedStart();
  // Only a caret is corrected, not a range. At position 0 there is no run before it that could
  // hold a field code.
  if (selection.Length() == 0 && start > 0) {
    const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(story, start);
    const int32_t run = at.RunIndex();
    const auto* filter = dynamic_cast<const VisibleTextFilterBase*>(&story->GetVisibleTextFilter());
    if (filter != nullptr && at.GetRunOffset() == 0 && run > 0 &&
        dynamic_cast<const FieldCodeRunBase*>(story->Runs()[run - 1]) != nullptr) {
      // The search begins one position further on, so that the caret's own position can be the
      // answer. From a caret at 10 the call passes 11; an answer of 10 means it may stay, while an
      // answer of 6 moves it to 6.
      const int32_t visible = filter->GetPrevVisibleLogPosition(start + 1, true);
      if (visible >= 0 && visible != start) {
        Control()->BeginUpdate();
        selection.BeginUpdate();
        selection.SetStart(visible);
        selection.SetEnd(visible);
        selection.EndUpdate();
        Control()->EndUpdate();
      }
    }
  }
  HyperlinkMouseClickHandler(Controller()).HandleMouseUp(args);
}

// Makes its own hit test at the release point, so the link followed is the one under the mouse
// when the button comes up, not the one where it was pressed.
void HyperlinkMouseClickHandler::HandleMouseUp(const MouseEventArgs& args) {
  RichEditView* view = controller_.ActiveView();
  if (view == nullptr || !IsLeftAlone(args.buttons)) return;
  std::unique_ptr<BoxHitTestResult> result =
      view->CalculateHitTest(args.mouse_pos, DocumentLayoutDetailsLevel::Box);
  if (result == nullptr || !result->IsValid(DocumentLayoutDetailsLevel::Box)) return;
  TryProcessHyperlinkClick(*result);
}

// Looks up the hyperlink field by the run under the hit and passes it to the owner, whose answer
// is returned. It is false when the hit has no story or box, or when the run is in no hyperlink.
bool HyperlinkMouseClickHandler::TryProcessHyperlinkClick(const BoxHitTestResult& result) {
  auto* story = static_cast<PieceTable*>(result.PieceTable());
  const Box* box =
      result.Character() != nullptr ? static_cast<const Box*>(result.Character()) : result.GetBox();
  if (story == nullptr || box == nullptr) return false;
  const Field* field = story->GetHyperlinkField(box->GetFirstPosition(*story).RunIndex());
  // A field that currently shows its code is being viewed as text, so a click there is left to the
  // normal handling.
  if (field == nullptr || field->IsCodeView()) return false;
  return controller_.Owner().OnHyperlinkClick(*field, true);
}

}  // namespace qw
