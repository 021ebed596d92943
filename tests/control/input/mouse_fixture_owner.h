// The mouse controller's owner in the headless tests: the view fixture's control and view, timers
// that tick only when a test says so, and a drag loop the test supplies.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "control/controllers/keyboard_controller.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "fake_input_timer.h"
#include "model/core/layout_unit_converters.h"
#include "view/feedback/mouse_feedback.h"
#include "view_fixture.h"

namespace qw::testing {

// `Fixture` offers the control, its view and model (ViewFixture, or a fixture like it).
// Window pixels are the view's physical points: the view lies at the window's origin, and the
// screen has the resolution of the layout unit.
template <class Fixture>
class FixtureOwnerOf final : public IMouseControllerOwner {
 public:
  explicit FixtureOwnerOf(Fixture& fixture) : fixture_(fixture) {}
  IRichEditControl* Control() override { return &fixture_.Control(); }
  RichEditView* ActiveView() const override { return &fixture_.View(); }
  DocumentModel* GetDocumentModel() const override { return &fixture_.Model(); }
  Rect ViewBounds() const override { return {0, 0, 800, 600}; }
  float DpiX() const override { return fixture_.Model().LayoutUnitConverter().Dpi(); }
  float DpiY() const override { return DpiX(); }
  std::unique_ptr<IInputTimer> CreateTimer(int32_t, std::function<void()>) override {
    return std::make_unique<FakeInputTimer>();
  }
  Size DragSize() const override { return {4, 4}; }
  int32_t DoubleClickTime() const override { return 400; }
  int32_t WheelScrollLines() const override { return 3; }
  ShiftState KeyboardModifiers() const override { return {}; }
  Point CursorPosition() const override { return {}; }
  Point ScreenToClient(Point screen) const override { return screen; }
  RichEditCursor Cursor() const override { return cursor; }
  void SetCursor(RichEditCursor value) override { cursor = value; }
  void UpdateCaret() override {}
  bool ReadOnly() const override { return false; }
  bool IsHyperlinkModifierKeysPress() const override { return false; }
  bool OnHyperlinkClick(const Field& /*field*/, bool /*require*/) override { return false; }
  IFeedbackControl* FeedbackControl() override { return feedback; }
  CustomKeyboardController* KeyboardController() override { return keyboard; }
  bool UsesPlatformDragAndDrop() const override { return platform_drag != nullptr; }
  DragDropEffect DoDragDrop(std::shared_ptr<DragAndDropDataObject> data,
                            DragDropEffects allowed) override {
    return platform_drag(std::move(data), allowed);
  }
  void ShowDragCaret(int32_t log_position) override { drag_carets.push_back(log_position); }

  RichEditCursor cursor = RichEditCursor::Default;
  // Where the drags draw, and the keyboard a resize takes over; none when null.
  IFeedbackControl* feedback = nullptr;
  CustomKeyboardController* keyboard = nullptr;
  // Where the drag caret was shown, in order.
  std::vector<int32_t> drag_carets;
  // The platform's drag loop, when set: it sends the drag events the test wants.
  std::function<DragDropEffect(std::shared_ptr<DragAndDropDataObject>, DragDropEffects)>
      platform_drag;

 private:
  Fixture& fixture_;
};

using FixtureOwner = FixtureOwnerOf<ViewFixture>;

}  // namespace qw::testing
