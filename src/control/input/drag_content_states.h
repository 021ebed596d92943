// Dragging the selection inside the control: each move finds the drop position under the
// pointer, the release moves the selected content there (a copy with Ctrl held) as one undoable
// step, and Escape or a release over the selection itself drops nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "control/input/rich_edit_mouse_controller.h"

namespace qw {

class DragAndDropDataObject;
class IDataObject;

// The drop position under the pointer in the active story: before the hit character, after it on
// its right half; -1 off the story, or (when `avoid_selection`) on the selection or its edges.
int32_t CalculateDropPosition(RichEditMouseCustomState& state, Point point, bool avoid_selection);

// The drag caret of a drag state: shown at the drop position, hidden without one; a position that
// did not change draws nothing.
class DragCaretTracker {
 public:
  explicit DragCaretTracker(IMouseControllerOwner& owner) : owner_(owner) {}
  void MoveTo(int32_t log_position);
  void Hide() { MoveTo(-1); }

 private:
  IMouseControllerOwner& owner_;
  int32_t shown_ = -1;
};

class DragContentManuallyMouseHandlerState final : public RichEditMouseCustomState {
 public:
  explicit DragContentManuallyMouseHandlerState(RichEditMouseController& controller)
      : RichEditMouseCustomState(controller), caret_(controller.Owner()) {}
  void Finish() override { caret_.Hide(); }

  bool AutoScrollEnabled() const override { return true; }
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& args) override;
  void HandleMouseWheel(const MouseEventArgs& args) override { ContinueDrag(args); }
  void ContinueSelection(const MouseEventArgs& args) override { ContinueDrag(args); }
  // Ends the drag without dropping; the pointer's shape follows what is under it again.
  bool HandleEscape() override;

  // The drop position under the pointer, -1 where nothing may be dropped (off the active story,
  // or on the dragged selection or its edges).
  int32_t CalculateDropPosition(Point point);
  // {Copy} with Ctrl held, else {Move}.
  static DragDropEffects CalculateEffect(ShiftState shift);
  // The last drop position the pointer found, -1 none.
  int32_t CaretLogPosition() const { return caret_log_position_; }

 private:
  void ContinueDrag(const MouseEventArgs& args);
  bool CommitDrop(const MouseEventArgs& args);

  int32_t caret_log_position_ = -1;
  DragCaretTracker caret_;
};

// The selection dragged with the platform's drag and drop. Over this control the drop position
// follows the pointer and the drop moves the selection there (a copy with Ctrl), one undo step;
// dropped in another program it offers rich and plain text and stays in the document. The state
// stays current while the platform's loop runs, also while the pointer is outside the control,
// so that coming back carries on the same drag rather than starting a second one.
class DragContentStandardMouseHandlerState final : public RichEditMouseCustomState {
 public:
  // The format that marks the data as this control's, holding the control's decimal hash.
  static constexpr std::u16string_view kSelectionFormat = u"qwRichEdit.DocumentModel.Selection";

  explicit DragContentStandardMouseHandlerState(RichEditMouseController& controller)
      : RichEditMouseCustomState(controller), caret_(controller.Owner()) {}

  bool AutoScrollEnabled() const override { return true; }
  bool StopClickTimerOnStart() const override { return false; }
  // Runs the platform's loop, then returns to the idle state.
  void Start() override;
  void Finish() override { caret_.Hide(); }
  void DoDragEnter(DragEventArgs& args) override;
  void DoDragOver(DragEventArgs& args) override;
  void DoDragDrop(DragEventArgs& args) override;
  void DoDragLeave() override;

  // The selection as rich text, plain text, the pictures' kept sizes and the marker; null for an
  // empty selection.
  std::shared_ptr<DragAndDropDataObject> CreateDataObject();
  bool DragToExternalTarget() const { return drag_to_external_target_; }
  int32_t CaretLogPosition() const { return caret_log_position_; }

 private:
  DragDropEffects ContinueDrag(Point point, DragDropEffects allowed, ShiftState shift);

  int32_t caret_log_position_ = -1;
  bool drag_to_external_target_ = true;
  bool running_ = false;
  DragCaretTracker caret_;
};

// Data another program drags over the control: text and rich text are copied in at the drop
// position and selected; a dropped document file is loaded instead. The drag-over looks at the
// offered formats only; nothing is read before the drop.
class DragExternalContentMouseHandlerState final : public RichEditMouseCustomState {
 public:
  explicit DragExternalContentMouseHandlerState(RichEditMouseController& controller)
      : RichEditMouseCustomState(controller), caret_(controller.Owner()) {}

  bool AutoScrollEnabled() const override { return true; }
  void Finish() override { caret_.Hide(); }
  bool StopClickTimerOnStart() const override { return false; }
  void DoDragOver(DragEventArgs& args) override;
  void DoDragDrop(DragEventArgs& args) override;
  void DoDragLeave() override;

  // The data can be pasted, or is a document file to load.
  bool CanDropData(const std::shared_ptr<IDataObject>& data);
  // {Copy} where the data may go, else nothing.
  DragDropEffects ContinueDrag(Point point, DragDropEffects allowed,
                               const std::shared_ptr<IDataObject>& data);
  // True when something was pasted or loaded.
  bool CommitDrop(Point point, const std::shared_ptr<IDataObject>& data);
  int32_t CaretLogPosition() const { return caret_log_position_; }

 private:
  bool CanPaste(const std::shared_ptr<IDataObject>& data);
  bool CanLoadFile(const std::shared_ptr<IDataObject>& data);

  int32_t caret_log_position_ = -1;
  DragCaretTracker caret_;
};

}  // namespace qw
