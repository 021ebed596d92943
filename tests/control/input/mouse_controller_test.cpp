// The mouse controller and its auto scroller on a fake owner without a document: pixels are
// layout units (96 dpi), the timers are ticked by hand, and a recording state logs what reaches
// it.
#include "control/input/rich_edit_mouse_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/input/auto_scroller.h"
#include "fake_input_timer.h"

namespace qw {
namespace {

using testing::FakeInputTimer;

// Supplies the controller with fixed system values and no control, view or document. The public
// fields are the test's handles: bounds, modifiers and cursor can be set between events, and the
// two timer pointers let a test tick the timers.
class FakeOwner final : public IMouseControllerOwner {
 public:
  IRichEditControl* Control() override { return nullptr; }
  RichEditView* ActiveView() const override { return nullptr; }
  DocumentModel* GetDocumentModel() const override { return nullptr; }
  Rect ViewBounds() const override { return view_bounds; }
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  // The caller owns the timer; the owner keeps a plain pointer that is good as long as the
  // controller holds the timer. The interval tells the two apart: the auto scroller's own interval
  // goes to scroll_timer, any other to click_timer.
  std::unique_ptr<IInputTimer> CreateTimer(int32_t interval, std::function<void()> tick) override {
    auto timer = std::make_unique<FakeInputTimer>(std::move(tick));
    (interval == AutoScroller::kIntervalMilliseconds ? scroll_timer : click_timer) = timer.get();
    return timer;
  }
  Size DragSize() const override { return {4, 4}; }
  int32_t DoubleClickTime() const override { return 400; }
  int32_t WheelScrollLines() const override { return 3; }
  ShiftState KeyboardModifiers() const override { return modifiers; }
  Point CursorPosition() const override { return cursor_position; }
  // The shift lets drag positions, which arrive in screen coordinates, be told from client ones.
  // Screen (1110, 620) becomes client (110, 120), and less the view's corner (10, 20) it is logged
  // as 100,100.
  Point ScreenToClient(Point screen) const override { return {screen.x - 1000, screen.y - 500}; }
  RichEditCursor Cursor() const override { return cursor; }
  void SetCursor(RichEditCursor value) override { cursor = value; }
  void UpdateCaret() override {}
  bool ReadOnly() const override { return false; }
  bool IsHyperlinkModifierKeysPress() const override { return false; }
  bool OnHyperlinkClick(const Field& /*field*/, bool /*require*/) override { return false; }

  // With the corner away from the origin, a position that was not made relative to the view shows
  // up in the log.
  Rect view_bounds{10, 20, 510, 420};
  ShiftState modifiers;
  Point cursor_position;
  RichEditCursor cursor = RichEditCursor::Default;
  FakeInputTimer* click_timer = nullptr;
  FakeInputTimer* scroll_timer = nullptr;
};

// Logs every event as a word, with its position for presses and moves.
class RecordingState final : public RichEditMouseCustomState {
 public:
  // The name prefixes the start and finish entries, so two states writing to one log can be told
  // apart. The log is held by reference and shared with the test.
  RecordingState(RichEditMouseController& controller, std::vector<std::string>& log,
                 std::string name, bool auto_scroll = true)
      : RichEditMouseCustomState(controller),
        log_(log),
        name_(std::move(name)),
        auto_scroll_(auto_scroll) {}
  void Start() override {
    RichEditMouseCustomState::Start();
    log_.push_back(name_ + ".start");
  }
  void Finish() override { log_.push_back(name_ + ".finish"); }
  bool AutoScrollEnabled() const override { return auto_scroll_; }
  bool StopClickTimerOnStart() const override { return false; }
  void HandleMouseDown(const MouseEventArgs& a) override { Log("down", a.mouse_pos); }
  void HandleMouseDoubleClick(const MouseEventArgs& a) override { Log("double", a.mouse_pos); }
  void HandleMouseTripleClick(const MouseEventArgs& a) override { Log("triple", a.mouse_pos); }
  // The entry is written before the hook runs, so "move" precedes whatever a state switch in the
  // hook logs. The hook is a member of this state, so the state has to stay alive until the call
  // returns.
  void HandleMouseMove(const MouseEventArgs& a) override {
    Log("move", a.mouse_pos);
    if (on_move) on_move();
  }
  void HandleMouseWheel(const MouseEventArgs& /*a*/) override { log_.push_back("wheel"); }
  void HandleLongMouseDown() override { log_.push_back("long"); }
  void ContinueSelection(const MouseEventArgs& a) override { Log("continue", a.mouse_pos); }
  // Copy is set so that a test can see whether an effect came from this state or was kept by the
  // controller.
  void DoDragOver(DragEventArgs& args) override {
    Log("dragover", args.GetLocation());
    args.effect = DragDropEffects{DragDropEffect::Copy};
  }

  std::function<void()> on_move;
  // Written after the state has been switched away, to touch its memory while the handler is still
  // running.
  std::string seen;

 private:
  void Log(const std::string& what, Point p) {
    log_.push_back(what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string>& log_;
  std::string name_;
  bool auto_scroll_;
};

// Records the commands it would run instead of running them.
class TestController final : public RichEditMouseController {
 public:
  explicit TestController(FakeOwner& owner) : RichEditMouseController(owner) {}
  // Read from the field on each call, so a test can change the scrollable range between two moves.
  ViewScrollExtents ScrollExtents() const override { return extents; }
  void ScrollVerticallyByPhysicalOffset(int32_t offset) override {
    log.push_back("vscroll " + std::to_string(offset));
  }
  void ScrollHorizontallyByPhysicalOffset(int32_t offset) override {
    log.push_back("hscroll " + std::to_string(offset));
  }

  ViewScrollExtents extents;
  std::vector<std::string> log;

 protected:
  // std::to_string writes a float with six decimals, hence entries such as "zoom in 0.100000".
  void Zoom(bool zoom_in, float step) override {
    log.push_back(std::string(zoom_in ? "zoom in " : "zoom out ") + std::to_string(step));
  }
  // Wheel scrolling arrives here and is logged as "lines"; the auto scroller's steps arrive as
  // physical offsets and are logged as "vscroll" or "hscroll".
  void ScrollVerticallyByLogicalOffset(int32_t offset) override {
    log.push_back("lines " + std::to_string(offset));
  }
};

// The shift state of a move with the left button held, as while a selection is being dragged.
ShiftState Left() {
  ShiftState s;
  s.Include(ShiftStateItem::Left);
  return s;
}

// controller_ is built from owner_, so owner_ has to be declared before it.
class MouseControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(std::make_shared<RecordingState>(controller_, log_, "rec")); }
  // The switch itself logs the old state's finish and the new one's start, so the log is cleared
  // after it. The controller's own log is left alone.
  void Use(const std::shared_ptr<RecordingState>& state) {
    controller_.SwitchStateCore(state, {0, 0});
    log_.clear();
  }
  // Takes window coordinates; with the default bounds the state sees them less (10, 20). No
  // release is sent, so consecutive calls are presses in a row.
  void Press(int32_t x, int32_t y, MouseButton button = MouseButton::Left) {
    controller_.MouseDown(button, {}, x, y);
  }

  FakeOwner owner_;
  TestController controller_{owner_};
  std::vector<std::string> log_;
};

TEST_F(MouseControllerTest, PressesInPlaceCountUpToATripleClickAndStartOverAfterIt) {
  // Positions reach the state as layout units from the view's corner (10, 20).
  Press(110, 120);
  Press(110, 120);
  Press(110, 120);
  Press(110, 120);
  // The count runs 1, 2, 3, and the fourth press is a plain "down" with the count back at 1 rather
  // than 4.
  EXPECT_EQ(log_, (std::vector<std::string>{"down 100,100", "double 100,100", "triple 100,100",
                                            "down 100,100"}));
  EXPECT_EQ(controller_.ClickCount(), 1);
}

// The series needs the very same point: one pixel in x or in y starts a new one, although DragSize
// is 4 by 4.
TEST_F(MouseControllerTest, APressOnePixelAwayIsANewSingleClick) {
  Press(110, 120);
  Press(111, 120);
  Press(111, 121);
  EXPECT_EQ(log_, (std::vector<std::string>{"down 100,100", "down 101,100", "down 101,101"}));
}

TEST_F(MouseControllerTest, TheDoubleClickTimeEndsTheSeriesWithALongMouseDown) {
  Press(110, 120);
  // The tick stands for the double-click time running out while no second press has come. It
  // reports a long press, sets the count to 0 and stops the timer, so the next press at the same
  // point is "down" and not "double".
  owner_.click_timer->Tick();
  EXPECT_EQ(controller_.ClickCount(), 0);
  EXPECT_FALSE(owner_.click_timer->IsActive());
  Press(110, 120);
  EXPECT_EQ(log_, (std::vector<std::string>{"down 100,100", "long", "down 100,100"}));
}

TEST_F(MouseControllerTest, TheMiddleButtonChangesNeitherCountNorState) {
  Press(110, 120);
  // The middle press falls between two left presses at the same point. Had it counted or reset the
  // series, the last press would be logged as "triple" or "down" instead of "double".
  Press(110, 120, MouseButton::Middle);
  controller_.MouseUp(MouseButton::Middle, {}, 110, 120);
  EXPECT_EQ(controller_.ClickCount(), 1);
  Press(110, 120);
  EXPECT_EQ(log_, (std::vector<std::string>{"down 100,100", "double 100,100"}));
}

TEST_F(MouseControllerTest, CtrlAndTheWheelZoomByATenthANotchAndStillReachTheState) {
  ShiftState ctrl;
  ctrl.Include(ShiftStateItem::Ctrl);
  // A notch is a delta of 120. The sign picks the direction and the step stays positive: 120 zooms
  // in by 0.1, -240 is two notches and zooms out by 0.2.
  EXPECT_TRUE(controller_.MouseWheel(ctrl, 120, {0, 0}));
  EXPECT_TRUE(controller_.MouseWheel(ctrl, -240, {0, 0}));
  EXPECT_EQ(controller_.log, (std::vector<std::string>{"zoom in 0.100000", "zoom out 0.200000"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"wheel", "wheel"}));
  struct Row {
    int32_t delta;
    float step;
  };
  // Steps have two decimals: a delta of 40 is a third of a notch, 0.0333, and gives 0.03, while a
  // delta of 1 gives 0. The sign is dropped, so -360 gives 0.3.
  static const Row kRows[] = {{120, 0.1F}, {60, 0.05F}, {40, 0.03F}, {-360, 0.3F}, {1, 0.0F}};
  for (const Row& row : kRows)
    EXPECT_FLOAT_EQ(RichEditMouseController::ZoomStep(row.delta), row.step) << row.delta;
}

TEST_F(MouseControllerTest, TheWheelScrollsItsLinesAndAtMostOneScreen) {
  // One notch of three lines is one wheel step: 150 documents, 48 pixels.
  EXPECT_EQ(controller_.CalculateLinesOffset(1.0F, true), 48);
  EXPECT_EQ(controller_.CalculateLinesOffset(-2.0F, true), -96);
  // The signs are opposite: a delta of -120 moves down the document by 48, and 120 moves back up
  // by 48.
  controller_.MouseWheel({}, -120, {0, 0});
  controller_.MouseWheel({}, 120, {0, 0});
  EXPECT_EQ(controller_.log, (std::vector<std::string>{"lines 48", "lines -48"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"wheel", "wheel"}));
}

TEST_F(MouseControllerTest, ARepeatedDragOverAtOnePointKeepsTheEffectWithoutAskingTheState) {
  DragEventArgs args;
  args.SetLocation({1110, 620});
  controller_.DoDragEnter(args);
  for (int i = 0; i < 3; ++i) {
    // Each drag event has fresh arguments, so the effect checked below must be set during this
    // call. The state is asked just once in all, so the remaining calls get the effect the
    // controller has kept.
    DragEventArgs over;
    over.SetLocation({1110, 620});
    controller_.DoDragOver(over);
    EXPECT_TRUE(over.effect.Contains(DragDropEffect::Copy));
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"dragover 100,100"}));
}

TEST_F(MouseControllerTest, TheOldStateFinishesBeforeTheNewStartsAndOnlyAutoScrollingStatesScroll) {
  Use(std::make_shared<RecordingState>(controller_, log_, "a"));
  controller_.SwitchStateCore(std::make_shared<RecordingState>(controller_, log_, "b", false),
                              {0, 0});
  // Use has already cleared the start of "a", so the log holds the switch alone, with the old
  // state's finish first.
  EXPECT_EQ(log_, (std::vector<std::string>{"a.finish", "b.start"}));
  // "b" was made with auto scrolling off, and switching to it leaves the scroller inactive; "c"
  // turns it on again.
  EXPECT_FALSE(controller_.GetAutoScroller().IsActive());
  controller_.SwitchStateCore(std::make_shared<RecordingState>(controller_, log_, "c"), {0, 0});
  EXPECT_TRUE(controller_.GetAutoScroller().IsActive());
}

TEST_F(MouseControllerTest, AStateThatSwitchesAwayInItsOwnHandlerLivesToItsEnd) {
  auto state = std::make_shared<RecordingState>(controller_, log_, "self");
  std::weak_ptr<RecordingState> weak = state;
  // The hook holds the state weakly. A shared pointer stored in the state's own member would keep
  // it alive for good, and the final expiry check could not pass.
  state->on_move = [this, weak] {
    controller_.SwitchStateCore(std::make_shared<RecordingState>(controller_, log_, "next"),
                                {0, 0});
    // Still alive: the controller holds it for the handler's duration.
    ASSERT_FALSE(weak.expired());
    weak.lock()->seen = "after switch";
  };
  Use(state);
  // With the test's reference gone, only the controller keeps the state alive during the move, and
  // the expiry afterwards shows that it has let go.
  state.reset();
  controller_.MouseMove(Left(), 50, 50);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(log_, (std::vector<std::string>{"move 40,30", "self.finish", "next.start"}));
}

// ---- Auto scroller (view 500 x 400 layout units at the window's corner)

class AutoScrollerTest : public MouseControllerTest {
 protected:
  // Bounds and extents are set before the base SetUp, because that switches to a state and so
  // activates the scroller, which looks at the zones at that moment. With 1000 units hidden above,
  // 3600 are left below (5000 - 1000 - 400); the full width is visible, so nothing scrolls
  // sideways.
  void SetUp() override {
    owner_.view_bounds = {0, 0, 500, 400};
    controller_.extents = {.top_invisible_height = 1000,
                           .total_height = 5000,
                           .visible_height = 400,
                           .left_invisible_width = 0,
                           .total_width = 500,
                           .visible_width = 500};
    MouseControllerTest::SetUp();
  }
  // Sets the cursor position along with the event, so the scroller gets the same point whether it
  // uses the last move or asks the owner.
  void MoveTo(int32_t x, int32_t y) {
    owner_.cursor_position = {x, y};
    controller_.MouseMove(Left(), x, y);
  }
  AutoScroller& Scroller() { return controller_.GetAutoScroller(); }
};

TEST_F(AutoScrollerTest, TheStepGrowsDeepInTheZoneAndTheSelectionFollowsEachStep) {
  struct Row {
    int32_t y;
    std::string step;
  };
  // The top zone is 16 units high: 4 deep is the small step, 14 deep and above the view the big.
  static const Row kRows[] = {{12, "vscroll -16"},
                              {2, "vscroll -48"},
                              {-300, "vscroll -48"},
                              {390, "vscroll 16"},
                              {399, "vscroll 48"}};
  for (const Row& row : kRows) {
    // Passing through the middle leaves the previous row's zone, so each row enters its zone anew.
    MoveTo(250, 200);
    MoveTo(250, row.y);
    // Both logs are emptied after the moves, so what is compared comes from the one tick: a scroll
    // step, then the selection continued at the last position, even one outside the view such as y
    // = -300.
    controller_.log.clear();
    log_.clear();
    owner_.scroll_timer->Tick();
    EXPECT_EQ(controller_.log, std::vector<std::string>{row.step}) << row.y;
    EXPECT_EQ(log_, std::vector<std::string>{"continue 250," + std::to_string(row.y)});
  }
}

TEST_F(AutoScrollerTest, NothingScrollsUpAtTheTopAndBackInTheMiddleScrollingStops) {
  controller_.extents.top_invisible_height = 0;
  MoveTo(250, 5);
  // y = 5 lies within the top zone, but with nothing hidden above, the zone does not become active
  // and the timer stays off.
  EXPECT_EQ(Scroller().ActiveHotZone(), nullptr);
  EXPECT_FALSE(owner_.scroll_timer->IsActive());
  controller_.extents.top_invisible_height = 100;
  MoveTo(250, 6);
  EXPECT_TRUE(owner_.scroll_timer->IsActive());
  MoveTo(250, 200);
  EXPECT_FALSE(owner_.scroll_timer->IsActive());
}

TEST_F(AutoScrollerTest, AnotherZoneRestartsTheTimerAndTheCornerScrollsUpFirst) {
  MoveTo(250, 395);
  // The bottom zone has already started the timer, so the count is taken here and compared as a
  // difference.
  const int32_t starts = owner_.scroll_timer->Starts();
  MoveTo(250, 5);
  // A fresh start: the first upward step comes one whole interval later.
  EXPECT_EQ(owner_.scroll_timer->Starts(), starts + 1);
  controller_.extents.left_invisible_width = 100;
  controller_.extents.total_width = 2000;
  // Once content is hidden on the left, (2, 2) lies in both the top and the left zone, and the
  // vertical one wins. When nothing is left above, the same corner goes to the horizontal zone.
  MoveTo(2, 2);
  EXPECT_NE(dynamic_cast<RichEditVerticalScrollBackwardHotZone*>(Scroller().ActiveHotZone()),
            nullptr);
  controller_.extents.top_invisible_height = 0;
  MoveTo(3, 3);
  EXPECT_NE(dynamic_cast<RichEditHorizontalScrollBackwardHotZone*>(Scroller().ActiveHotZone()),
            nullptr);
}

TEST_F(AutoScrollerTest, EmptyZonesDoNotCountAtActivation) {
  owner_.view_bounds = {0, 0, 0, 0};
  // SetUp activated the scroller with the full view, so a new state is needed to make it look at
  // the empty bounds.
  controller_.SwitchStateCore(std::make_shared<RecordingState>(controller_, log_, "r"), {0, 0});
  // A view without width or height leaves only zones without area: nothing to scroll into.
  EXPECT_FALSE(Scroller().IsActive());
  // In a view with area, a point above the top edge scrolls up, as y = -300 does in the step test;
  // here there is no zone to take it.
  MoveTo(0, -50);
  EXPECT_EQ(Scroller().ActiveHotZone(), nullptr);
}

}  // namespace
}  // namespace qw
