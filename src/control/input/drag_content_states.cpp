/*
 * Handles three kinds of drag over the editing control: the selection moved by plain mouse events,
 * the selection moved through the platform's drag loop, and data brought in from elsewhere. Each
 * state turns the pointer into a log position with the shared CalculateDropPosition, shows it
 * through a DragCaretTracker and keeps it in caret_log_position_, where -1 means no place for
 * text. A drop works out the position afresh from its own event and runs a command there; a
 * document file is loaded without a position. Handlers that switch the controller back to its
 * default state first take a shared pointer to themselves.
 */
#include "control/input/drag_content_states.h"

#include <functional>
#include <string>

#include "base/utf.h"
#include "commands/clipboard/clipboard_commands.h"
#include "commands/clipboard/drag_drop_commands.h"
#include "layout/boxes/box.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/copy/copy_selection_manager.h"
#include "model/core/document_model_position.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "platform/input/drag_data_objects.h"
#include "platform/input/paste_source.h"
#include "view/core/rich_edit_control.h"
#include "view/options/inner_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

DragDropEffects DragContentManuallyMouseHandlerState::CalculateEffect(ShiftState shift) {
  return DragDropEffects{shift.Contains(ShiftStateItem::Ctrl) ? DragDropEffect::Copy
                                                              : DragDropEffect::Move};
}

int32_t CalculateDropPosition(RichEditMouseCustomState& state, Point point, bool avoid_selection) {
  std::unique_ptr<BoxHitTestResult> result = state.CalculateHitTest(point);
  PieceTable* story = state.ActivePieceTable();
  // A hit in another story is refused because its positions would mean nothing in the active one,
  // and the Character level must be valid before Character() is used below.
  if (result == nullptr || story == nullptr || result->PieceTable() != story ||
      !result->IsValid(DocumentLayoutDetailsLevel::Character))
    return -1;
  int32_t position = result->Character()->GetFirstPosition(*story).LogPosition();
  // The right half of a character drops after it.
  const Rect bounds = result->Character()->Bounds();
  // With a character at position 7, left edge 100 and width 10, x = 104 gives 7 and x = 105 gives
  // 8.
  if (result->LogicalPoint().x >= bounds.left + bounds.Width() / 2) ++position;
  if (!avoid_selection) return position;
  const Selection& selection = *state.Selections()->Full();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    // Both ends count as inside: a selected range from 5 to 9 refuses 5 through 9, while 4 and 10
    // pass. Text dropped on its own edge would not move.
    if (item.NormalizedStart() <= position && position <= item.NormalizedEnd()) return -1;
  }
  return position;
}

void DragCaretTracker::MoveTo(int32_t log_position) {
  // The tracker starts at -1, so hiding a caret that was never shown does not reach the owner, and
  // Hide may be called repeatedly.
  if (log_position == shown_) return;
  if (log_position < 0) {
    owner_.HideDragCaret();
  } else {
    owner_.ShowDragCaret(log_position);
  }
  shown_ = log_position;
}

int32_t DragContentManuallyMouseHandlerState::CalculateDropPosition(Point point) {
  // The qw:: is required: inside the class this member hides the free function of the same name.
  return qw::CalculateDropPosition(*this, point, true);
}

void DragContentManuallyMouseHandlerState::ContinueDrag(const MouseEventArgs& args) {
  caret_log_position_ = CalculateDropPosition(args.mouse_pos);
  caret_.MoveTo(caret_log_position_);
  SetMouseCursor(caret_log_position_ >= 0 ? RichEditCursor::Hand : RichEditCursor::Default);
}

void DragContentManuallyMouseHandlerState::HandleMouseMove(const MouseEventArgs& args) {
  ContinueDrag(args);
}

bool DragContentManuallyMouseHandlerState::CommitDrop(const MouseEventArgs& args) {
  IRichEditControl* control = Control();
  PieceTable* story = ActivePieceTable();
  // Taken from the release point and not from caret_log_position_, so the drop is right even if no
  // move came just before it. A missing story also ends up as -1 here.
  const int32_t position = CalculateDropPosition(args.mouse_pos);
  if (control == nullptr || story == nullptr || position < 0) return false;
  DocumentModelPosition target = DocumentModelPosition::FromLogPosition(story, position);
  // Ctrl counts as it stands at the release; pressing or letting go of it earlier in the drag has
  // no effect on the result.
  if (CalculateEffect(args.shift).Contains(DragDropEffect::Copy)) {
    DragCopyContentCommand command(*control, target);
    command.Execute();
  } else {
    DragMoveContentCommand command(*control, target);
    command.Execute();
  }
  return true;
}

void DragContentManuallyMouseHandlerState::HandleMouseUp(const MouseEventArgs& args) {
  // Keeps this object alive until the handler returns, even if the controller gives up its own
  // reference in the switch. The switch follows whether or not anything was dropped.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  CommitDrop(args);
  Controller().SwitchToDefaultState();
}

bool DragContentManuallyMouseHandlerState::HandleEscape() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  Controller().SwitchToDefaultState();
  // Read after the switch, so this is the state that took over. The made-up move lets it react to
  // a resting pointer; otherwise the drag's cursor could stay until the mouse really moves.
  const std::shared_ptr<RichEditMouseCustomState> idle = Controller().StatePointer();
  if (idle != nullptr) idle->HandleMouseMove(Controller().CreateFakeMouseMoveEventArgs());
  return true;
}

// ---- The platform's drag

std::shared_ptr<DragAndDropDataObject> DragContentStandardMouseHandlerState::CreateDataObject() {
  IRichEditControl* control = Control();
  PieceTable* story = ActivePieceTable();
  if (control == nullptr || story == nullptr) return nullptr;
  const SelectionRangeCollection ranges = Selections()->Full()->GetSortedSelectionCollection();
  if (ranges.Count() == 0 || ranges.First()->length <= 0) return nullptr;
  auto data = std::make_shared<DragAndDropDataObject>();
  // One bracket for all formats: a write outside one starts the data afresh.
  data->Open();
  CopySelectionManager manager;
  manager.CopyDocumentRange(*story, ranges, *data);
  // The hash is of the control's address and not of the selected text, so the same control writes
  // the same marker for every drag.
  const auto hash = std::hash<const void*>{}(static_cast<const void*>(control));
  data->SetData(kSelectionFormat, Utf8ToUtf16(std::to_string(hash)));
  data->Close();
  return data;
}

// DoDragDrop on the owner runs the platform's loop and returns when the drag is over; meanwhile
// the enter, over, leave and drop handlers below can be called on this same object. With nothing
// to drag, the state goes straight back to the default one.
void DragContentStandardMouseHandlerState::Start() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  RichEditMouseCustomState::Start();
  // A nested call while the loop runs must not begin a second one; the outer call does the switch
  // back.
  if (running_) return;
  std::shared_ptr<DragAndDropDataObject> data = CreateDataObject();
  if (data != nullptr) {
    running_ = true;
    // What the target did is not used: a drop elsewhere never deletes the text here.
    (void)Owner().DoDragDrop(std::move(data), {DragDropEffect::Copy, DragDropEffect::Move});
    running_ = false;
  }
  // Events handled during the loop may already have changed the state, and switching then would
  // throw out whichever state replaced this one.
  if (Controller().State() == this) Controller().SwitchToDefaultState();
}

DragDropEffects DragContentStandardMouseHandlerState::ContinueDrag(Point point,
                                                                   DragDropEffects allowed,
                                                                   ShiftState shift) {
  caret_log_position_ = CalculateDropPosition(*this, point, true);
  caret_.MoveTo(caret_log_position_);
  if (caret_log_position_ < 0) return {};
  const DragDropEffect effect =
      shift.Contains(ShiftStateItem::Ctrl) ? DragDropEffect::Copy : DragDropEffect::Move;
  // There is no fallback to the other effect: if the source allows Copy alone and Ctrl is up, the
  // wanted effect is Move and the answer is empty.
  return allowed.Contains(effect) ? DragDropEffects{effect} : DragDropEffects{};
}

void DragContentStandardMouseHandlerState::DoDragEnter(DragEventArgs& args) {
  drag_to_external_target_ = false;
  args.effect = ContinueDrag(args.GetLocation(), args.allowed_effect, args.key_state);
}

void DragContentStandardMouseHandlerState::DoDragOver(DragEventArgs& args) {
  args.effect = ContinueDrag(args.GetLocation(), args.allowed_effect, args.key_state);
}

// The state is not switched here, because Start is still waiting in the platform's loop and the
// pointer may come back.
void DragContentStandardMouseHandlerState::DoDragLeave() {
  drag_to_external_target_ = true;
  caret_log_position_ = -1;
  caret_.Hide();
}

void DragContentStandardMouseHandlerState::DoDragDrop(DragEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  IRichEditControl* control = Control();
  PieceTable* story = ActivePieceTable();
  // Cleared first, so that every early return below reports that nothing was dropped. Returning to
  // the default state is left to Start, once the loop ends.
  args.effect = {};
  caret_.Hide();
  if (control == nullptr || story == nullptr) return;
  const RichEditBehaviorOptions* behavior = control->InnerControl()->Options().Behavior();
  // Missing behavior options count as permission to drop.
  if (behavior != nullptr && !behavior->DropAllowed()) return;
  const int32_t position = CalculateDropPosition(*this, args.GetLocation(), true);
  if (position < 0) return;
  DocumentModelPosition target = DocumentModelPosition::FromLogPosition(story, position);
  if (args.key_state.Contains(ShiftStateItem::Ctrl)) {
    DragCopyContentCommand command(*control, target);
    command.Execute();
    args.effect = {DragDropEffect::Copy};
  } else {
    DragMoveContentCommand command(*control, target);
    command.Execute();
    args.effect = {DragDropEffect::Move};
  }
}

// ---- Data from other programs

bool DragExternalContentMouseHandlerState::CanPaste(const std::shared_ptr<IDataObject>& data) {
  IRichEditControl* control = Control();
  if (control == nullptr || data == nullptr) return false;
  PasteDataObjectCoreCommand command(*control, data);
  return command.CanExecute();
}

bool DragExternalContentMouseHandlerState::CanLoadFile(const std::shared_ptr<IDataObject>& data) {
  IRichEditControl* control = Control();
  if (control == nullptr || data == nullptr) return false;
  PasteLoadDocumentFromFileCommand command(*control);
  // The source is set before CanExecute so that the question is put about the dragged data.
  command.SetPasteSource(std::make_shared<DataObjectPasteSource>(data));
  return command.CanExecute();
}

bool DragExternalContentMouseHandlerState::CanDropData(const std::shared_ptr<IDataObject>& data) {
  return CanPaste(data) || CanLoadFile(data);
}

DragDropEffects DragExternalContentMouseHandlerState::ContinueDrag(
    Point point, DragDropEffects allowed, const std::shared_ptr<IDataObject>& data) {
  DragDropEffects copy{DragDropEffect::Copy};
  if (!allowed.Contains(DragDropEffect::Copy)) return {};
  // Unlike the drags of the control's own selection, this one may land on selected text, since the
  // data does not come from there.
  caret_log_position_ = qw::CalculateDropPosition(*this, point, false);
  // Data that cannot be pasted gets no position even over text, which hides the caret; the file
  // check at the end can still accept it.
  if (caret_log_position_ < 0 || !CanPaste(data)) caret_log_position_ = -1;
  caret_.MoveTo(caret_log_position_);
  if (caret_log_position_ >= 0) return copy;
  // A document file goes anywhere: it replaces the document.
  return CanLoadFile(data) ? copy : DragDropEffects{};
}

void DragExternalContentMouseHandlerState::DoDragOver(DragEventArgs& args) {
  args.effect = ContinueDrag(args.GetLocation(), args.allowed_effect, args.data);
}

bool DragExternalContentMouseHandlerState::CommitDrop(Point point,
                                                      const std::shared_ptr<IDataObject>& data) {
  IRichEditControl* control = Control();
  PieceTable* story = ActivePieceTable();
  if (control == nullptr || story == nullptr || data == nullptr) return false;
  // A document file is loaded on its own, before any paste: the load replaces the model, which a
  // drop command still working on the old one must not see.
  if (CanLoadFile(data)) {
    PasteLoadDocumentFromFileCommand command(*control);
    command.SetPasteSource(std::make_shared<DataObjectPasteSource>(data));
    command.Execute();
    return true;
  }
  // Reached when the data is not a loadable file; from here a place in the active story is needed,
  // so a drop off the text returns false.
  const int32_t position = qw::CalculateDropPosition(*this, point, false);
  if (position < 0 || !CanPaste(data)) return false;
  DocumentModelPosition target = DocumentModelPosition::FromLogPosition(story, position);
  DragCopyExternalContentCommand command(*control, target, data);
  command.Execute();
  return true;
}

void DragExternalContentMouseHandlerState::DoDragDrop(DragEventArgs& args) {
  // Needed for more than the switch: CommitDrop runs on this object after the controller has moved
  // on to another state.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  IRichEditControl* control = Control();
  const RichEditBehaviorOptions* behavior =
      control != nullptr ? control->InnerControl()->Options().Behavior() : nullptr;
  // The load of a dropped document replaces the model: the idle state comes first.
  Controller().SwitchToDefaultState();
  if (behavior == nullptr || behavior->DropAllowed())
    args.effect = CommitDrop(args.GetLocation(), args.data) ? DragDropEffects{DragDropEffect::Copy}
                                                            : DragDropEffects{};
}

// Here leaving ends the state, in contrast to the platform drag of the own selection, where Start
// still has to finish.
void DragExternalContentMouseHandlerState::DoDragLeave() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  Controller().SwitchToDefaultState();
}

}  // namespace qw
