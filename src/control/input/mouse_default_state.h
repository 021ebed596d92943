// The idle state of the mouse, current whenever no press or drag is under way: it decides what a
// press, a double and a triple click, a right click mean at the point (a line, word, paragraph
// or character selection, extending with Shift, a new selection item with Ctrl, following a
// hyperlink, picking an inline picture), and keeps the pointer's shape up to date. With it the
// helper states between a press and a drag.
#pragma once

#include <cstdint>
#include <memory>

#include "control/input/rich_edit_mouse_controller.h"

namespace qw {

class BoxHitTestResult;
class EnhancedSelectionManager;
class FloatingObjectBox;
class HotZone;
class TableRowViewInfoBase;
class VirtualTableColumn;

// The press is on an inline picture itself, not only near it.
bool IsInlinePictureBoxHit(const BoxHitTestResult& result);

class RichEditMouseDefaultState : public RichEditMouseCustomState {
 public:
  using RichEditMouseCustomState::RichEditMouseCustomState;

  bool CanShowToolTip() const override { return true; }
  bool AutoScrollEnabled() const override { return false; }
  // A series of clicks goes on through the idle state.
  bool StopClickTimerOnStart() const override { return false; }
  void HandleMouseDown(const MouseEventArgs& args) override;
  void HandleMouseDoubleClick(const MouseEventArgs& args) override;
  void HandleMouseTripleClick(const MouseEventArgs& args) override;
  bool HandlePopupMenu(const MouseEventArgs& args) override;
  // Data dragged in from another program: the external drag state takes it when drops are
  // allowed and the data can be pasted or loaded.
  void DoDragEnter(DragEventArgs& args) override;

  void HandleMouseDown(const BoxHitTestResult& result, const MouseEventArgs& args);
  // Some selection item holds the position, both ends included.
  bool IsMouseDownInSelection(int32_t log_position) const;
  // The handle of the selected object under the hit, on the hit's page; null for none.
  const HotZone* CalculateHotZone(const BoxHitTestResult& result) const;
  // A floating object of the active story under the pointer (not an inline picture).
  bool ShouldSelectFloatingObject(const BoxHitTestResult& result) const;
  // The selection is exactly the object's anchor character.
  bool IsFloatingObjectSelected(const FloatingObjectBox& box) const;
  // The cursor for a hit: the row-selection arrow in a line's left margin, the I-beam over the
  // text, the default shape off the pages.
  RichEditCursor CalculateCursor(const BoxHitTestResult* result) const;
  // A press on a row's bottom border or a vertical cell border: the drag waits for the pointer to
  // leave the drag size.
  void BeginResizeTableRowState(const BoxHitTestResult& result, TableRowViewInfoBase& row);
  void BeginResizeTableCellsHorizontallyState(const BoxHitTestResult& result,
                                              std::unique_ptr<VirtualTableColumn> column);
  // A press on a column's, a row's or a cell's selection bar selects it whole, a move goes on
  // by columns, rows or cells; with Ctrl and a selection, as a new selection item.
  void BeginTableColumnsSelectionState(const BoxHitTestResult& result, const MouseEventArgs& args);
  void BeginTableRowsSelectionState(const BoxHitTestResult& result, const MouseEventArgs& args);
  void BeginTableCellsSelectionState(const BoxHitTestResult& result, const MouseEventArgs& args);

 protected:
  void HandleMouseMoveCore(const MouseEventArgs& args, Point point,
                           const BoxHitTestResult* result) override;

 private:
  void BeginCharacterSelection(const BoxHitTestResult& result);
  void BeginLineSelection(const BoxHitTestResult& result);
  void BeginWordSelection(const BoxHitTestResult& result, const MouseEventArgs& args);
  void BeginParagraphSelection(const BoxHitTestResult& result);
  // A press on a handle of the selected object starts resizing or turning it; false when there is
  // none, or the control is read-only.
  bool TryActivateHotZone(const BoxHitTestResult& result);
  // Selects the object's anchor character (a paragraph frame's paragraphs); with `allow_drag`
  // the press may go on to drag it, with `allow_text_box_activation` a press in a text box's
  // text edits it.
  void SelectFloatingObject(const BoxHitTestResult& result, bool allow_drag,
                            bool allow_text_box_activation);
  // The press is outside the text box being edited.
  bool ShouldLeaveTextBox(const BoxHitTestResult& result) const;
  // Ends editing the text box and handles the press in the story that holds it.
  void LeaveTextBox(const BoxHitTestResult& result, const MouseEventArgs& args);
  // Makes the story active for the hit's page.
  void ActivateStory(PieceTable& story, const BoxHitTestResult& result);
  void BeginNewItemWithCtrl(const MouseEventArgs& args);
  void BeginTableSelectionDrag(const BoxHitTestResult& result,
                               std::shared_ptr<ICustomMouseState> drag);
  void BeginBorderDrag(const BoxHitTestResult& result, std::shared_ptr<ICustomMouseState> drag);
  // A press on the selection: a click puts the caret there when `reset_selection_on_mouse_up`.
  void BeginContentDrag(const BoxHitTestResult& result, bool reset_selection_on_mouse_up);
  // Follows the hyperlink under the hit when the modifier keys allow it; true when followed or
  // a handler took the click.
  bool HandleHyperlinkClick(const BoxHitTestResult& result);
  // Selects [start, end) as the only selection item.
  void SelectRange(int32_t start, int32_t end);
  bool HitLiesInSelection(const BoxHitTestResult& result) const;
  bool IsInActiveStory(const BoxHitTestResult& result) const;
  void PlaceCaret(Point point);
};

// A begin-drag helper that passes the end of each model update on to its drag state.
class RichEditBeginMouseDragHelperState : public BeginMouseDragHelperState {
 public:
  using BeginMouseDragHelperState::BeginMouseDragHelperState;
  // The wheel starts the drag at the press point and moves it.
  void HandleMouseWheel(const MouseEventArgs& args) override;
};

// A press on the selection: a release in place puts the caret there (when asked), moving on
// starts the drag state.
class BeginContentDragHelperState final : public RichEditBeginMouseDragHelperState {
 public:
  using RichEditBeginMouseDragHelperState::RichEditBeginMouseDragHelperState;
  bool ResetSelectionOnMouseUp() const { return reset_selection_on_mouse_up_; }
  void SetResetSelectionOnMouseUp(bool value) { reset_selection_on_mouse_up_ = value; }
  void HandleMouseUp(const MouseEventArgs& args) override;

 private:
  bool reset_selection_on_mouse_up_ = true;
};

// A plain press: the release may be a click on a hyperlink, and a caret left just after a field
// code moves to a visible position.
class BeginMouseDragHyperlinkClickHandleHelperState final
    : public RichEditBeginMouseDragHelperState {
 public:
  using RichEditBeginMouseDragHelperState::RichEditBeginMouseDragHelperState;
  void HandleMouseUp(const MouseEventArgs& args) override;
};

// What a click on a hyperlink does at the release.
class HyperlinkMouseClickHandler {
 public:
  explicit HyperlinkMouseClickHandler(RichEditMouseController& controller)
      : controller_(controller) {}
  void HandleMouseUp(const MouseEventArgs& args);
  // The hyperlink field under the hit, followed (or taken by a handler) as the options say.
  bool TryProcessHyperlinkClick(const BoxHitTestResult& result);

 private:
  RichEditMouseController& controller_;
};

}  // namespace qw
