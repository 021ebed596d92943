// The ruler's mouse: the editing control's controller (click counting, drag threshold, state
// switching) driving three ruler states. The default state finds the hot zone under the pointer
// (or makes a new tab on an empty spot), shows its cursor and starts its drag; the begin-drag
// state waits for the pointer to leave the press area; the drag state moves the zone to the
// snapped position, keeps a reversible line across the document where the value would go, and
// drops on release or Enter and cancels on Escape. A ruler drag never scrolls the document.
//
// States and hot zones work in ruler coordinates: the ruler control converts the window's pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/ref_counted.h"
#include "control/controllers/keyboard_controller.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "model/core/geometry.h"

namespace qw {

class Orientation;
class PageViewInfo;
class RulerControlBase;
class RulerHotZone;

// The line drawn across the document while a zone is dragged: where it stands, in the page's
// layout coordinates, and on which page; no page draws nothing.
struct RulerLineFeedbackValue {
  int32_t position = 0;
  const PageViewInfo* page_view_info = nullptr;
};

class IRulerLineValueProvider {
 public:
  virtual RulerLineFeedbackValue GetVisualFeedbackValue() const = 0;

 protected:
  ~IRulerLineValueProvider() = default;
};

// A reversible line: Begin, Show and Hide each draw it once (drawing it again erases it), End
// draws nothing.
class RulerLineVisualFeedback {
 public:
  RulerLineVisualFeedback(RulerControlBase& control, const IRulerLineValueProvider& provider)
      : control_(control), provider_(provider) {}
  virtual ~RulerLineVisualFeedback() = default;
  RulerLineVisualFeedback(const RulerLineVisualFeedback&) = delete;
  RulerLineVisualFeedback& operator=(const RulerLineVisualFeedback&) = delete;

  void Begin() { DrawReversibleLine(); }
  void Show() { DrawReversibleLine(); }
  void Hide() { DrawReversibleLine(); }
  void End() {}

 protected:
  virtual void DrawReversibleLine() = 0;
  RulerControlBase& Control() const { return control_; }
  const IRulerLineValueProvider& Provider() const { return provider_; }

 private:
  RulerControlBase& control_;
  const IRulerLineValueProvider& provider_;
};

// A horizontal line at the value's y (the vertical ruler's drags).
class RichEditHorizontalLineVisualFeedback final : public RulerLineVisualFeedback {
 public:
  using RulerLineVisualFeedback::RulerLineVisualFeedback;

 protected:
  void DrawReversibleLine() override;
};

// A vertical line at the value's x (the horizontal ruler's drags).
class RichEditVerticalLineVisualFeedback final : public RulerLineVisualFeedback {
 public:
  using RulerLineVisualFeedback::RulerLineVisualFeedback;

 protected:
  void DrawReversibleLine() override;
};

// What the ruler's controller needs of the window around it; the ruler control implements it over
// the editing control, tests over a fixed page.
class RulerMouseOwner final : public IMouseControllerOwner {
 public:
  explicit RulerMouseOwner(RulerControlBase& control) : control_(control) {}
  IRichEditControl* Control() override;
  RichEditView* ActiveView() const override { return nullptr; }
  DocumentModel* GetDocumentModel() const override;
  Rect ViewBounds() const override { return {}; }
  float DpiX() const override;
  float DpiY() const override;
  std::unique_ptr<IInputTimer> CreateTimer(int32_t interval_milliseconds,
                                           std::function<void()> on_tick) override;
  Size DragSize() const override;
  int32_t DoubleClickTime() const override;
  int32_t WheelScrollLines() const override { return 0; }
  ShiftState KeyboardModifiers() const override;
  Point CursorPosition() const override { return {}; }
  Point ScreenToClient(Point screen) const override { return screen; }
  RichEditCursor Cursor() const override { return cursor_; }
  void SetCursor(RichEditCursor value) override;
  void UpdateCaret() override {}
  bool ReadOnly() const override;
  bool IsHyperlinkModifierKeysPress() const override { return false; }
  bool OnHyperlinkClick(const Field& /*field*/, bool /*require_modifier_keys*/) override {
    return false;
  }

 private:
  RulerControlBase& control_;
  RichEditCursor cursor_ = RichEditCursor::Default;
};

class RulerMouseController : public RichEditMouseController {
 public:
  // The owner outlives the controller (the ruler control holds both).
  RulerMouseController(RulerControlBase& control, IMouseControllerOwner& owner);

  RulerControlBase& Control() const { return control_; }
  const qw::Orientation& Orientation() const;

  // ---- The orientation's coordinates
  int32_t GetPrimaryCoordinate(Point p) const;
  int32_t GetSecondaryCoordinate(Point p) const;
  Point CreatePoint(int32_t primary, int32_t secondary) const;

  // ---- RichEditMouseController
  // The wheel over a ruler does nothing.
  bool MouseWheel(ShiftState /*shift*/, int32_t /*wheel_delta*/, Point /*mouse_pos*/) override {
    return true;
  }
  void SwitchToDefaultState() override;
  // Window pixels to ruler coordinates.
  MouseEventArgs ConvertMouseEventArgs(const MouseEventArgs& args) const override;

  // The hot zone whose bounds hold the point, the lightest first; null where there is none.
  RulerHotZone* GetHotZoneAtPoint(Point point) const;
  // A new zone of the toggle's kind at a click on an empty spot of the horizontal ruler's current
  // active area; null elsewhere.
  RulerHotZone* CreateHotZoneAtPoint(Point point) const;
  // The position snapped to the nearest tick mark's centre, unless Alt is held.
  int32_t GetSnappedPosition(int32_t position) const;
  virtual std::unique_ptr<RulerLineVisualFeedback> CreateLineVisualFeedback(
      const IRulerLineValueProvider& provider) = 0;
  void SetMouseCursor(RichEditCursor cursor);
  // A release the ruler does not pass on ends a running drag without a drop.
  void CancelDragAndDrop();
  // Starts the press-drag-drop of a hot zone at the point.
  void ActivateHotZone(RulerHotZone& hot_zone, Point mouse_position);

 protected:
  std::shared_ptr<RichEditMouseCustomState> CreateDefaultState() override;

 private:
  RulerControlBase& control_;
};

class HorizontalRulerMouseHandler final : public RulerMouseController {
 public:
  using RulerMouseController::RulerMouseController;
  // Any button on the tab type toggle advances it, without a drag.
  void MouseDown(MouseButton button, ShiftState shift, int32_t x, int32_t y) override;
  std::unique_ptr<RulerLineVisualFeedback> CreateLineVisualFeedback(
      const IRulerLineValueProvider& provider) override;
};

class VerticalRulerMouseHandler final : public RulerMouseController {
 public:
  using RulerMouseController::RulerMouseController;
  std::unique_ptr<RulerLineVisualFeedback> CreateLineVisualFeedback(
      const IRulerLineValueProvider& provider) override;
};

// The ruler's states: none of them scrolls the document.
class RulerMouseStateBase : public RichEditMouseCustomState {
 public:
  explicit RulerMouseStateBase(RulerMouseController& controller)
      : RichEditMouseCustomState(controller), ruler_controller_(controller) {}
  RulerMouseController& RulerController() const { return ruler_controller_; }
  RulerControlBase& Ruler() const;
  bool AutoScrollEnabled() const override { return false; }

 private:
  RulerMouseController& ruler_controller_;
};

class DefaultRulerMouseHandlerState final : public RulerMouseStateBase {
 public:
  using RulerMouseStateBase::RulerMouseStateBase;
  // The click timer keeps running, so that a second click counts as a double click.
  bool StopClickTimerOnStart() const override { return false; }
  void HandleMouseDown(const MouseEventArgs& args) override;
  void HandleMouseDoubleClick(const MouseEventArgs& args) override;
  void HandleMouseMove(const MouseEventArgs& args) override;

 private:
  // The zone at the point, or the one made there (a new tab); null where there is none. The
  // reference keeps the zone while it works, though the view info may be replaced meanwhile.
  Ref<RulerHotZone> HotZoneAt(Point point) const;
};

class DragAndDropMouseHandlerState final : public RulerMouseStateBase,
                                           public IKeyboardHandlerService,
                                           public IRulerLineValueProvider {
 public:
  DragAndDropMouseHandlerState(RulerMouseController& controller, RulerHotZone& hot_zone,
                               Point start_mouse_position);
  ~DragAndDropMouseHandlerState() override;

  RulerHotZone& HotZone() const { return *hot_zone_; }
  const PageViewInfo* GetPageViewInfo() const { return page_view_info_.Get(); }
  // The last snapped position, ruler coordinates.
  Point CurrentPoint() const { return point_; }

  void Start() override;
  void Finish() override;
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& args) override;
  void DoCancelMode() override { Cancel(); }
  // Drops the zone at the last snapped position.
  void Commit();
  // Ends the drag: the ruler shows the document again, which the drag did not change.
  void Cancel();
  // Ends the drag for a ruler that goes away: the line is taken back, nothing is rebuilt.
  void Abandon();

  // ---- IKeyboardHandlerService: Escape cancels, Enter drops, every key is taken.
  bool CanKeyDownModifyEdit(const KeyEventArgs& args) override;
  bool HandleKeyDown(KeyEventArgs& args) override;
  bool HandleKeyUp(KeyEventArgs& /*args*/) override { return false; }
  bool HandleKeyPress(KeyPressEventArgs& /*args*/) override { return false; }

  // ---- IRulerLineValueProvider
  RulerLineFeedbackValue GetVisualFeedbackValue() const override;

 private:
  void MoveHotZone(Point point);
  void HideLine();
  // Back to the default state; the ghost and the previews go and the ruler shows the document.
  void EndDrag();
  void RemoveKeyboardService();

  Ref<RulerHotZone> hot_zone_;
  Ref<PageViewInfo> page_view_info_;  // the caret's page when the drag began, or none
  std::unique_ptr<RulerLineVisualFeedback> visual_feedback_;
  // Whether the line is drawn now: drawn once more erases it.
  bool line_shown_ = false;
  Point point_;
  // What the editing control's keyboard holds: it forwards to this state while it lives.
  std::shared_ptr<IKeyboardHandlerService> keyboard_service_;
};

class BeginDragHotZoneMouseDragHelperState final : public BeginMouseDragHelperState {
 public:
  BeginDragHotZoneMouseDragHelperState(RulerMouseController& controller,
                                       std::shared_ptr<DragAndDropMouseHandlerState> drag_state,
                                       Point point, RulerHotZone& hot_zone);
  RulerHotZone& HotZone() const { return *hot_zone_; }
  bool AutoScrollEnabled() const override { return false; }
  // A new zone (a click on an empty spot) drops where it was made.
  void HandleMouseUp(const MouseEventArgs& args) override;

 private:
  RulerMouseController& ruler_controller_;
  std::shared_ptr<DragAndDropMouseHandlerState> ruler_drag_state_;
  Ref<RulerHotZone> hot_zone_;
};

}  // namespace qw
