#include "control/input/drag_content_states.h"

#include "commands/clipboard/drag_drop_commands.h"
#include "layout/boxes/box.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/core/document_model_position.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

DragDropEffects DragContentManuallyMouseHandlerState::CalculateEffect(ShiftState shift) {
  return DragDropEffects{shift.Contains(ShiftStateItem::Ctrl) ? DragDropEffect::Copy
                                                              : DragDropEffect::Move};
}

int32_t DragContentManuallyMouseHandlerState::CalculateDropPosition(Point point) {
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(point);
  PieceTable* story = ActivePieceTable();
  if (result == nullptr || story == nullptr || result->PieceTable() != story ||
      !result->IsValid(DocumentLayoutDetailsLevel::Character))
    return -1;
  int32_t position = result->Character()->GetFirstPosition(*story).LogPosition();
  // The right half of a character drops after it.
  const Rect bounds = result->Character()->Bounds();
  if (result->LogicalPoint().x >= bounds.left + bounds.Width() / 2) ++position;
  const Selection& selection = *GetDocumentModel()->FullSelection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    if (item.NormalizedStart() <= position && position <= item.NormalizedEnd()) return -1;
  }
  return position;
}

void DragContentManuallyMouseHandlerState::ContinueDrag(const MouseEventArgs& args) {
  caret_log_position_ = CalculateDropPosition(args.mouse_pos);
  SetMouseCursor(caret_log_position_ >= 0 ? RichEditCursor::Hand : RichEditCursor::Default);
}

void DragContentManuallyMouseHandlerState::HandleMouseMove(const MouseEventArgs& args) {
  ContinueDrag(args);
}

bool DragContentManuallyMouseHandlerState::CommitDrop(const MouseEventArgs& args) {
  IRichEditControl* control = Control();
  PieceTable* story = ActivePieceTable();
  const int32_t position = CalculateDropPosition(args.mouse_pos);
  if (control == nullptr || story == nullptr || position < 0) return false;
  DocumentModelPosition target = DocumentModelPosition::FromLogPosition(story, position);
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
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  CommitDrop(args);
  Controller().SwitchToDefaultState();
}

bool DragContentManuallyMouseHandlerState::HandleEscape() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  Controller().SwitchToDefaultState();
  const std::shared_ptr<RichEditMouseCustomState> idle = Controller().StatePointer();
  if (idle != nullptr) idle->HandleMouseMove(Controller().CreateFakeMouseMoveEventArgs());
  return true;
}

}  // namespace qw
