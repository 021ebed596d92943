// The editing control's mouse: the controller that turns the window's pixel events into layout
// points, counts clicks itself, zooms and scrolls with the wheel and routes drag and drop, and
// the state machine it drives. Exactly one state is current; every event goes to it, and a state
// replaces itself through the controller. States are shared: a handler that may switch the
// controller away from its own state holds a reference to itself until it returns.
//
// Everything here is headless: the window, its timers, its cursor and the platform's metrics are
// reached through an IMouseControllerOwner, which the control implements and tests fake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "control/controllers/mouse_controller.h"
#include "control/input/auto_scroller.h"
#include "control/input/input_timer.h"
#include "model/core/geometry.h"
#include "model/core/size.h"

namespace qw {

class BoxHitTestResult;
class CustomDocumentModel;
class CustomKeyboardController;
class DocumentLayoutUnitConverter;
class DragAndDropDataObject;
class DocumentEvents;
class DocumentModel;
class DocumentSelections;
class Field;
class HotZone;
class IFeedbackControl;
class IRichEditControl;
class PieceTable;
class RichEditView;
class RichEditMouseController;

// The pointer shapes of the mouse states. The negative ones are the platform's standard shapes,
// the 44xx ones the program's own pictures.
enum class RichEditCursor : int16_t {
  Default = 0,
  Cross = -3,
  IBeam = -4,
  SizeNESW = -6,
  SizeNS = -7,
  SizeNWSE = -8,
  SizeWE = -9,
  WaitCursor = -11,
  Hand = -21,
  SizeAll = -22,
  BeginRotate = 4401,
  IBeamItalic = 4402,
  ResizeTableColumn = 4403,
  ResizeTableRow = 4404,
  SelectRow = 4405,
  Rotate = 4406,
  SelectTableColumn = 4407,
  SelectTableCell = 4408,
};

class IMouseControllerOwner {
 public:
  virtual ~IMouseControllerOwner() = default;
  // The control the commands run on; null while the control is being built.
  virtual IRichEditControl* Control() = 0;
  virtual RichEditView* ActiveView() const = 0;
  virtual DocumentModel* GetDocumentModel() const = 0;
  // The view's area in the window, layout units.
  virtual Rect ViewBounds() const = 0;
  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;
  virtual std::unique_ptr<IInputTimer> CreateTimer(int32_t interval_milliseconds,
                                                   std::function<void()> on_tick) = 0;
  // Pixels the pressed pointer may move before a drag starts.
  virtual Size DragSize() const = 0;
  virtual int32_t DoubleClickTime() const = 0;
  virtual int32_t WheelScrollLines() const = 0;
  // The modifier keys held now (Shift, Ctrl, Alt).
  virtual ShiftState KeyboardModifiers() const = 0;
  // Where the pointer is now, window pixels.
  virtual Point CursorPosition() const = 0;
  virtual Point ScreenToClient(Point screen) const = 0;
  virtual RichEditCursor Cursor() const = 0;
  virtual void SetCursor(RichEditCursor value) = 0;
  // Brings the caret up to date with the selection.
  virtual void UpdateCaret() = 0;
  virtual bool ReadOnly() const = 0;
  // Exactly the modifier keys the hyperlink options name are held.
  virtual bool IsHyperlinkModifierKeysPress() const = 0;
  // Raises the hyperlink-click event and follows the link as the options say; true when handled
  // or followed.
  virtual bool OnHyperlinkClick(const Field& field, bool require_modifier_keys) = 0;
  // Where the drag states draw their lines and shadows; null draws nothing.
  virtual IFeedbackControl* FeedbackControl() { return nullptr; }
  // Whether the selection is dragged with the platform's drag and drop (to other programs too);
  // else the mouse messages drive a drag inside the control.
  virtual bool UsesPlatformDragAndDrop() const { return false; }
  // Runs the platform's drag loop with the data until the drop or the cancellation; the drag
  // events of this control reach the controller meanwhile. The effect the target chose.
  virtual DragDropEffect DoDragDrop(std::shared_ptr<DragAndDropDataObject> /*data*/,
                                    DragDropEffects /*allowed*/) {
    return DragDropEffect::None;
  }
  // The dotted caret at a drag's drop position, in the active story.
  virtual void ShowDragCaret(int32_t /*log_position*/) {}
  virtual void HideDragCaret() {}
  // The control's keyboard, where a resize puts its own handler in front; null for none.
  virtual CustomKeyboardController* KeyboardController() { return nullptr; }
};

// Every event a mouse state receives. Positions are physical points: layout units from the
// view's top-left corner.
class ICustomMouseState {
 public:
  virtual ~ICustomMouseState() = default;
  virtual void Start() = 0;
  virtual void Finish() = 0;
  virtual bool AutoScrollEnabled() const = 0;
  virtual bool StopClickTimerOnStart() const = 0;
  virtual bool CanShowToolTip() const = 0;
  virtual bool SuppressDefaultMouseWheelProcessing() const = 0;
  virtual bool CanHandleMouseUp(const MouseEventArgs& args) = 0;
  virtual void HandleMouseDown(const MouseEventArgs& args) = 0;
  virtual void HandleMouseDoubleClick(const MouseEventArgs& args) = 0;
  virtual void HandleMouseTripleClick(const MouseEventArgs& args) = 0;
  virtual void HandleMouseMove(const MouseEventArgs& args) = 0;
  virtual void HandleMouseUp(const MouseEventArgs& args) = 0;
  virtual void HandleMouseWheel(const MouseEventArgs& args) = 0;
  virtual void HandleLongMouseDown() = 0;
  // True: the control shows its built-in context menu.
  virtual bool HandlePopupMenu(const MouseEventArgs& args) = 0;
  virtual void ContinueSelection(const MouseEventArgs& args) = 0;
  virtual void DoCancelMode() = 0;
  virtual void DoDragEnter(DragEventArgs& args) = 0;
  virtual void DoDragOver(DragEventArgs& args) = 0;
  virtual void DoDragDrop(DragEventArgs& args) = 0;
  virtual void DoDragLeave() = 0;
  virtual void GiveFeedback(GiveFeedbackEventArgs& args) = 0;
  virtual void QueryContinueDrag(QueryContinueDragEventArgs& args) = 0;
};

// The base of the control's states: every event does nothing, a move records the object under
// the pointer.
class RichEditMouseCustomState : public ICustomMouseState,
                                 public std::enable_shared_from_this<RichEditMouseCustomState> {
 public:
  explicit RichEditMouseCustomState(RichEditMouseController& controller)
      : controller_(controller) {}

  RichEditMouseController& Controller() const { return controller_; }
  IMouseControllerOwner& Owner() const;
  IRichEditControl* Control() const;
  DocumentModel* GetDocumentModel() const;
  // The same model at its lower tier (units, the update bracket), its selections and its
  // events; each null while the owner has no model.
  CustomDocumentModel* GetCustomDocumentModel() const;
  DocumentSelections* Selections() const;
  DocumentEvents* Events() const;
  RichEditView* ActiveView() const;
  PieceTable* ActivePieceTable() const;

  void Start() override;
  void Finish() override {}
  bool AutoScrollEnabled() const override { return true; }
  bool StopClickTimerOnStart() const override { return true; }
  bool CanShowToolTip() const override { return false; }
  bool SuppressDefaultMouseWheelProcessing() const override { return false; }
  // Only the left button alone.
  bool CanHandleMouseUp(const MouseEventArgs& args) override;
  void HandleMouseDown(const MouseEventArgs& /*args*/) override {}
  void HandleMouseDoubleClick(const MouseEventArgs& /*args*/) override {}
  void HandleMouseTripleClick(const MouseEventArgs& /*args*/) override {}
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& /*args*/) override {}
  void HandleMouseWheel(const MouseEventArgs& /*args*/) override {}
  void HandleLongMouseDown() override {}
  bool HandlePopupMenu(const MouseEventArgs& /*args*/) override { return false; }
  void ContinueSelection(const MouseEventArgs& /*args*/) override {}
  void DoCancelMode() override {}
  void DoDragEnter(DragEventArgs& /*args*/) override {}
  void DoDragOver(DragEventArgs& /*args*/) override {}
  void DoDragDrop(DragEventArgs& /*args*/) override {}
  void DoDragLeave() override {}
  void GiveFeedback(GiveFeedbackEventArgs& /*args*/) override {}
  void QueryContinueDrag(QueryContinueDragEventArgs& /*args*/) override {}

  // The nearest character of the active story at the point; null off every page.
  virtual std::unique_ptr<BoxHitTestResult> CalculateHitTest(Point point);
  // The field of the active story under an exact box hit, else null.
  virtual Field* CalculateActiveObject(const BoxHitTestResult* result);
  void SetMouseCursor(RichEditCursor cursor);
  // Escape while the state is current: true when it cancelled what the mouse was doing.
  virtual bool HandleEscape() { return false; }

 protected:
  virtual void HandleMouseMoveCore(const MouseEventArgs& args, Point point,
                                   const BoxHitTestResult* result);

 private:
  RichEditMouseController& controller_;
};

// Between a press and either a click (release in place) or a drag (the pointer leaves the press
// area, and the drag state takes over with the same move).
class BeginMouseDragHelperState : public RichEditMouseCustomState {
 public:
  BeginMouseDragHelperState(RichEditMouseController& controller,
                            std::shared_ptr<ICustomMouseState> drag_state, Point initial_point);

  const std::shared_ptr<ICustomMouseState>& DragState() const { return drag_state_; }
  Point InitialPoint() const { return initial_point_; }
  bool CancelOnRightMouseUp() const { return cancel_on_right_mouse_up_; }
  void SetCancelOnRightMouseUp(bool value) { cancel_on_right_mouse_up_ = value; }
  bool CancelOnPopupMenu() const { return cancel_on_popup_menu_; }
  void SetCancelOnPopupMenu(bool value) { cancel_on_popup_menu_ = value; }

  bool StopClickTimerOnStart() const override { return false; }
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& args) override;
  void HandleMouseWheel(const MouseEventArgs& args) override;
  bool HandlePopupMenu(const MouseEventArgs& args) override;

 private:
  std::shared_ptr<ICustomMouseState> drag_state_;
  Point initial_point_;
  bool cancel_on_right_mouse_up_ = false;
  bool cancel_on_popup_menu_ = false;
};

class RichEditMouseController : public CustomMouseController {
 public:
  // Builds the click timer and the auto scroller and makes the default state current without
  // touching the selection.
  explicit RichEditMouseController(IMouseControllerOwner& owner);
  ~RichEditMouseController() override;
  RichEditMouseController(const RichEditMouseController&) = delete;
  RichEditMouseController& operator=(const RichEditMouseController&) = delete;

  IMouseControllerOwner& Owner() const { return owner_; }
  RichEditMouseCustomState* State() const { return state_.get(); }
  const std::shared_ptr<RichEditMouseCustomState>& StatePointer() const { return state_; }
  AutoScroller& GetAutoScroller() const { return *auto_scroller_; }
  IInputTimer& ClickTimer() const { return *timer_; }
  using ClickTimerFactory = std::function<std::unique_ptr<IInputTimer>(
      int32_t interval_milliseconds, std::function<void()> on_tick)>;
  // Makes the click timer anew with `factory` in place of the owner's and ends the series of
  // clicks: with a timer that only ticks when told, a double or triple click is one however long
  // the events between its presses take.
  void ReplaceClickTimer(const ClickTimerFactory& factory);
  int32_t ClickCount() const { return click_count_; }
  Size DragSize() const { return drag_size_; }
  Field* ActiveObject() const override { return active_object_; }
  void SetActiveObject(Field* value) { active_object_ = value; }
  RichEditView* ActiveView() const { return owner_.ActiveView(); }

  // ---- CustomMouseController
  void SwitchStateCore(std::shared_ptr<ICustomMouseState> new_state, Point mouse_position) override;
  MouseActivateResult MouseActivate(MouseButton /*button*/, ShiftState /*shift*/, int32_t /*x*/,
                                    int32_t /*y*/, int32_t /*hit_test*/) override {
    return MouseActivateResult::Default;
  }
  void MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(ShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
  bool MouseWheel(ShiftState shift, int32_t wheel_delta, Point mouse_pos) override;
  void DoCancelMode() override;
  bool DoContextPopup(const MouseEventArgs& args) override;
  void DoDragEnter(DragEventArgs& args) override;
  void DoDragOver(DragEventArgs& args) override;
  void DoDragDrop(DragEventArgs& args) override;
  void DoDragLeave() override;
  void GiveFeedback(GiveFeedbackEventArgs& args) override;
  void QueryContinueDrag(QueryContinueDragEventArgs& args) override;

  // Escape reaches the mouse first: true when the current state took it (a drag cancelled).
  bool HandleEscapeKey();
  // Brings the caret up to date, drops the selection's outdated items and makes a new default
  // state current.
  virtual void SwitchToDefaultState();
  // Window pixels to the physical point of the states.
  Point ConvertPoint(Point pixels) const;
  virtual MouseEventArgs ConvertMouseEventArgs(const MouseEventArgs& args) const;
  // The drag's screen position becomes a physical point.
  void ConvertDragEventArgs(DragEventArgs& args) const;
  // A move without buttons at the pointer's position, converted.
  MouseEventArgs CreateFakeMouseMoveEventArgs() const;
  // The view scrolled by lines of the wheel; negative up or left.
  void ScrollVerticallyByLines(float lines);
  void ScrollHorizontallyByLines(float lines);
  // The offset the wheel scrolls by, layout units, signed; at most one screen.
  int32_t CalculateLinesOffset(float lines, bool vertical) const;
  // What the auto scroller scrolls by, layout units.
  virtual void ScrollVerticallyByPhysicalOffset(int32_t offset);
  virtual void ScrollHorizontallyByPhysicalOffset(int32_t offset);
  // The active view's scroll extents; all zero without a view.
  virtual ViewScrollExtents ScrollExtents() const;
  // The document's layout units (pixels at 96 dpi without a document).
  int32_t PixelsToLayoutUnits(int32_t pixels, float dpi) const;
  int32_t DocumentsToLayoutUnits(int32_t documents) const;
  // 0.1 per notch, two decimals.
  static float ZoomStep(int32_t wheel_delta);
  // The states a press on a handle of the selected object starts.
  virtual std::shared_ptr<RichEditMouseCustomState> CreateRectangularObjectResizeState(
      const HotZone& hot_zone, const BoxHitTestResult& result);
  virtual std::shared_ptr<RichEditMouseCustomState> CreateRectangularObjectRotateState(
      const HotZone& hot_zone, const BoxHitTestResult& result);

 protected:
  virtual std::shared_ptr<RichEditMouseCustomState> CreateDefaultState();
  virtual void HandleClickTimeout();
  virtual void BeforeMouseEvent(const MouseEventArgs& /*args*/) {}
  virtual bool GetSupportsTripleClick() const { return true; }
  virtual void Zoom(bool zoom_in, float step);
  virtual void ScrollVerticallyByLogicalOffset(int32_t offset);
  virtual void PerformDefaultMouseWheel(const MouseEventArgs& args);

 private:
  IMouseControllerOwner& owner_;
  std::unique_ptr<AutoScroller> auto_scroller_;
  int32_t click_count_ = 0;
  Point click_screen_point_;
  bool creating_ = true;
  Size drag_size_;
  std::unique_ptr<IInputTimer> timer_;
  std::shared_ptr<RichEditMouseCustomState> state_;
  Point last_drag_point_;
  DragDropEffects last_drag_over_effect_;
  Field* active_object_ = nullptr;  // a field of the document, not owned
};

}  // namespace qw
