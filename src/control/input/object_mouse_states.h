// Pictures, shapes and text boxes under the mouse: resizing one by a handle, turning a floating
// object by its rotation handle, and dragging a selected floating object to another place. While
// the button is held each state shows feedback (a half-transparent copy of the object, or a
// frame) and changes nothing; the release writes the new size, angle or position in one undo
// step, and Escape leaves the document as it was. The resize states also take the keyboard while
// they are current: Shift inverts the aspect-ratio lock at once, other keys do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/ref_counted.h"
#include "control/input/object_hot_zones.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/input/table_resize_states.h"
#include "view/feedback/mouse_feedback.h"

namespace qw {

class BoxBase;
class BoxHitTestResult;
class FloatingObjectAnchorRun;
class FloatingObjectBox;
class HotZone;
class IRectangularObject;
class OfficeImage;
class Page;
class PageViewInfo;
class RichEditRectangularObjectResizeMouseHandlerState;

// In front of the control's keyboard handler while a resize runs. The state outlives it: the
// state removes it in Finish.
class RichEditRectangularObjectResizeKeyboardHandlerService final
    : public KeyboardHandlerServiceWrapper {
 public:
  RichEditRectangularObjectResizeKeyboardHandlerService(
      std::shared_ptr<IKeyboardHandlerService> service,
      RichEditRectangularObjectResizeMouseHandlerState& owner)
      : KeyboardHandlerServiceWrapper(std::move(service)), owner_(owner) {}
  bool ShiftPressed() const { return shift_pressed_; }
  // Escape cancels the resize; Shift updates the bounds. No key reaches the wrapped handler.
  bool HandleKeyDown(KeyEventArgs& args) override;
  bool HandleKeyUp(KeyEventArgs& args) override;
  bool HandleKeyPress(KeyPressEventArgs& /*args*/) override { return false; }

 private:
  RichEditRectangularObjectResizeMouseHandlerState& owner_;
  bool shift_pressed_ = false;
};

// A handle of a selected object held down. Bounds are the object's actual-size bounds in layout
// units on the page where the resize started, in the object's unrotated frame.
class RichEditRectangularObjectResizeMouseHandlerState : public RichEditMouseCustomState {
 public:
  RichEditRectangularObjectResizeMouseHandlerState(RichEditMouseController& controller,
                                                   const HotZone& hot_zone,
                                                   const BoxHitTestResult& initial);
  ~RichEditRectangularObjectResizeMouseHandlerState() override;

  const RectangularObjectHotZone& GetHotZone() const { return hot_zone_; }
  const Rect& ObjectActualBounds() const { return object_actual_bounds_; }
  const Rect& InitialActualSizeBounds() const { return initial_actual_size_bounds_; }
  PageViewInfo* GetPageViewInfo() const { return page_view_info_.Get(); }
  float RotationAngle() const { return rotation_angle_; }
  bool ShiftPressed() const { return shift_pressed_; }
  void SetShiftPressed(bool value) { shift_pressed_ = value; }
  // The bounds for the last pointer position again, shown (Shift changed).
  void Update();
  // The floating-object box transform of the feedback, or nothing for an upright object.
  [[nodiscard]] std::optional<FeedbackTransform> CreateVisualFeedbackTransform() const;
  // The box with its outline at the proposed bounds.
  Rect CalculateBoxBounds() const;

  bool SuppressDefaultMouseWheelProcessing() const override { return true; }
  void HandleMouseWheel(const MouseEventArgs& /*args*/) override {}
  void Start() override;
  void Finish() override;
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& args) override;
  bool HandleEscape() override;

 protected:
  virtual void SetResizeCursor();
  virtual void UpdateObjectBounds(Point logical);
  virtual void ApplyObjectSize(IRectangularObject& object);
  virtual void ApplyRotation(FloatingObjectAnchorRun& /*run*/) {}
  // The release would change the object.
  virtual bool HasChanges() const;
  void SetRotationAngle(float value) { rotation_angle_ = value; }

 private:
  class Feedback;

  void InstallKeyboardService();
  void RestoreKeyboardService();
  void UpdateLogicalPoint(Point physical);
  Rect KeepAspectRatio(const Rect& bounds) const;
  bool AspectRatioLocked() const;
  void ApplyChanges();
  void ApplyFloatingObjectChanges(FloatingObjectAnchorRun& run);
  void ApplyFloatingObjectSizeCore(FloatingObjectAnchorRun& run);
  void ApplyObjectSizeCore(IRectangularObject& object);

  Ref<BoxBase> box_;
  CustomPieceTable* piece_table_;  // the story of the object's selection, not owned
  RectangularObjectHotZone hot_zone_;
  Point initial_logical_point_;
  Ref<Page> initial_page_;
  std::unique_ptr<Feedback> feedback_;
  std::unique_ptr<RichEditRectangularObjectResizeMouseHandlerStateStrategy> strategy_;
  Rect object_actual_bounds_;
  Ref<PageViewInfo> page_view_info_;
  Point initial_offset_;
  std::shared_ptr<IKeyboardHandlerService> kept_service_;
  std::shared_ptr<IKeyboardHandlerService> service_;
  Point last_logical_point_;
  Rect initial_bounds_;
  Rect initial_actual_size_bounds_;
  float rotation_angle_ = 0;
  int32_t min_affected_run_index_ = 0;
  bool shift_pressed_ = false;
};

// The rotation handle held down: the pointer's direction from the object's centre is the angle,
// snapped to right angles (to every 15 degrees with Shift).
class RichEditRectangularObjectRotateMouseHandlerState final
    : public RichEditRectangularObjectResizeMouseHandlerState {
 public:
  RichEditRectangularObjectRotateMouseHandlerState(RichEditMouseController& controller,
                                                   const HotZone& hot_zone,
                                                   const BoxHitTestResult& initial);

 protected:
  void SetResizeCursor() override;
  void UpdateObjectBounds(Point logical) override;
  void ApplyObjectSize(IRectangularObject& /*object*/) override {}
  void ApplyRotation(FloatingObjectAnchorRun& run) override;
  bool HasChanges() const override;

 private:
  float initial_rotation_angle_;
};

// A selected floating object dragged by the mouse messages. The object keeps the pointer's offset
// from its top-left corner; the drop moves it (and its anchor when the place needs it).
class DragFloatingObjectManuallyMouseHandlerState final
    : public CancellableDragMouseHandlerStateBase {
 public:
  // `initial`: the press, with the floating object's box.
  DragFloatingObjectManuallyMouseHandlerState(RichEditMouseController& controller,
                                              const BoxHitTestResult& initial);
  ~DragFloatingObjectManuallyMouseHandlerState() override;

  void Start() override;
  // Where the corner would go now, page logical units; nothing before the first hit.
  [[nodiscard]] std::optional<Point> CurrentTopLeftCorner() const;
  Point ClickPointLogicalOffset() const { return click_point_logical_offset_; }
  FloatingObjectAnchorRun* Run() const { return run_; }
  // The rotation the feedback is drawn with; nothing without a place to show it.
  [[nodiscard]] std::optional<FeedbackTransform> CreateVisualFeedbackTransform() const;

 protected:
  DocumentLayoutDetailsLevel GetHitTestDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::None;
  }
  void BeginVisualFeedback() override;
  void EndVisualFeedback() override;
  void ShowVisualFeedback() override;
  void HideVisualFeedback() override;
  RichEditCursor CalculateDragCursor(ShiftState /*shift*/) const override {
    return RichEditCursor::Default;
  }
  bool CommitDrop(Point point, ShiftState shift) override;
  DragDropEffects ContinueDrag(Point point, DragDropEffects allowed, ShiftState shift) override;

 private:
  class Feedback;

  bool UpdateCurrentHit(Point point);
  Rect FeedbackBounds() const;
  bool CanShowFeedback() const;

  Ref<FloatingObjectBox> box_;
  Point initial_logical_click_point_;
  std::shared_ptr<const OfficeImage> feedback_image_;
  Point click_point_logical_offset_;
  std::unique_ptr<BoxHitTestResult> current_hit_;
  FloatingObjectAnchorRun* run_ = nullptr;  // not owned; null when the selection holds no anchor
  int32_t floating_object_anchor_run_index_ = -1;
  Point old_top_left_corner_;
  std::optional<Point> current_top_left_corner_;
  Rect initial_shape_bounds_;
  Rect initial_content_bounds_;
  int32_t min_affected_run_index_ = 0;
  std::unique_ptr<Feedback> feedback_;
  std::unique_ptr<DragFloatingObjectManuallyMouseHandlerStateStrategy> strategy_;
  float rotation_angle_ = 0;
};

}  // namespace qw
