/*
 * Turns window pixel events into layout points and hands them to whichever mouse state is current,
 * with click counting, wheel zoom and scroll, and drag and drop conversion done on the way. A
 * press, move, release or wheel turn is packed into event arguments, converted, and passed to the
 * state held at that moment, which may make another state current before it returns.
 * SwitchStateCore is where the current state is replaced: it finishes the old one, stores the new
 * one and then starts it. The click timer, the click count and the last press point are shared
 * between presses, and a starting state may stop that timer and so end the series. Scrolling goes
 * the other way, from wheel lines to a signed offset that a command applies to the control.
 */
#include "control/input/rich_edit_mouse_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "commands/core/view_commands.h"
#include "control/input/mouse_default_state.h"
#include "control/input/object_mouse_states.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/core/custom_document_model.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// Compares whole sets, so left and right held together do not count as left.
bool IsLeftAlone(const MouseButtons& buttons) {
  MouseButtons left;
  left.Include(MouseButton::Left);
  return buttons == left;
}

// Only translates the buttons in the shift state. MouseDown and MouseUp add the button that
// changed themselves, because the shift state need not hold it.
MouseButtons ButtonsOf(ShiftState shift) {
  MouseButtons buttons;
  if (shift.Contains(ShiftStateItem::Left)) buttons.Include(MouseButton::Left);
  if (shift.Contains(ShiftStateItem::Right)) buttons.Include(MouseButton::Right);
  if (shift.Contains(ShiftStateItem::Middle)) buttons.Include(MouseButton::Middle);
  return buttons;
}

}  // namespace

// ---- RichEditMouseCustomState

IMouseControllerOwner& RichEditMouseCustomState::Owner() const { return controller_.Owner(); }
IRichEditControl* RichEditMouseCustomState::Control() const { return Owner().Control(); }
DocumentModel* RichEditMouseCustomState::GetDocumentModel() const {
  return Owner().GetDocumentModel();
}
// A plain conversion to the base class; a null model stays null.
CustomDocumentModel* RichEditMouseCustomState::GetCustomDocumentModel() const {
  return GetDocumentModel();
}
DocumentSelections* RichEditMouseCustomState::Selections() const {
  DocumentModel* model = GetDocumentModel();
  return model != nullptr ? &model->Selections() : nullptr;
}
DocumentEvents* RichEditMouseCustomState::Events() const {
  DocumentModel* model = GetDocumentModel();
  return model != nullptr ? &model->Events() : nullptr;
}
RichEditView* RichEditMouseCustomState::ActiveView() const { return Owner().ActiveView(); }

// The cast is unchecked: it relies on the model's active piece table being a PieceTable. With a
// null model the result is null, and callers here test for that.
PieceTable* RichEditMouseCustomState::ActivePieceTable() const {
  DocumentModel* model = GetDocumentModel();
  return model != nullptr ? static_cast<PieceTable*>(model->ActivePieceTable()) : nullptr;
}

// Stopping the timer ends the click series, since MouseDown counts a press as second or third only
// while the timer runs. BeginMouseDragHelperState answers false, so entering it after a press
// leaves the series open.
void RichEditMouseCustomState::Start() {
  if (StopClickTimerOnStart()) controller_.ClickTimer().Stop();
}

// MouseUp asks this before it delivers a release. Unless a state overrides it, a right release, or
// a left one with the right button still held, never reaches HandleMouseUp.
bool RichEditMouseCustomState::CanHandleMouseUp(const MouseEventArgs& args) {
  return IsLeftAlone(args.buttons);
}

// The hit test result lives only for this call, so an override of HandleMouseMoveCore must not
// keep the pointer.
void RichEditMouseCustomState::HandleMouseMove(const MouseEventArgs& args) {
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(args.mouse_pos);
  HandleMouseMoveCore(args, args.mouse_pos, result.get());
}

std::unique_ptr<BoxHitTestResult> RichEditMouseCustomState::CalculateHitTest(Point point) {
  RichEditView* view = ActiveView();
  PieceTable* story = ActivePieceTable();
  if (view == nullptr || story == nullptr) return nullptr;
  return view->CalculateNearestCharacterHitTest(point, story);
}

// Looks at the box only after the hit proves exact. The nearest character to a point in a margin
// is still a hit, but it must not make a field active that the pointer is not over.
Field* RichEditMouseCustomState::CalculateActiveObject(const BoxHitTestResult* result) {
  if (result == nullptr || !result->IsValid(DocumentLayoutDetailsLevel::Box) ||
      (result->Accuracy() & kExactBox) == 0)
    return nullptr;
  PieceTable* story = ActivePieceTable();
  // Run indexes count within one story, so a box from another story would look up an unrelated
  // field here.
  if (story == nullptr || result->PieceTable() != story) return nullptr;
  // The character box is preferred because its first position gives the run right under the
  // pointer; the whole box gives only the run it begins with.
  const Box* box = (result->Accuracy() & kExactCharacter) != 0 && result->Character() != nullptr
                       ? static_cast<const Box*>(result->Character())
                       : result->GetBox();
  if (box == nullptr) return nullptr;
  return story->FindFieldByRunIndex(box->GetFirstPosition(*story).RunIndex());
}

void RichEditMouseCustomState::SetMouseCursor(RichEditCursor cursor) { Owner().SetCursor(cursor); }

// A null result gives a null field, so moving off the text also clears the active object.
void RichEditMouseCustomState::HandleMouseMoveCore(const MouseEventArgs& /*args*/, Point /*point*/,
                                                   const BoxHitTestResult* result) {
  controller_.SetActiveObject(CalculateActiveObject(result));
}

// ---- BeginMouseDragHelperState

BeginMouseDragHelperState::BeginMouseDragHelperState(RichEditMouseController& controller,
                                                     std::shared_ptr<ICustomMouseState> drag_state,
                                                     Point initial_point)
    : RichEditMouseCustomState(controller),
      drag_state_(std::move(drag_state)),
      initial_point_(initial_point) {}

// Does not call the base handler, so the active object stays as it was while the press waits to
// become a drag.
void BeginMouseDragHelperState::HandleMouseMove(const MouseEventArgs& args) {
  // The drag size is in pixels and the points in layout units: compared as they are.
  const Size drag = Controller().DragSize();
  // Without a drag state the press can only end as a click, however far the pointer goes.
  if (drag_state_ == nullptr) return;
  // Leaving the area on one axis is enough, and the limit itself is still inside: with a drag
  // width of 4, a move of 4 waits and a move of 5 starts the drag.
  if (std::abs(initial_point_.x - args.mouse_pos.x) <= drag.cx &&
      std::abs(initial_point_.y - args.mouse_pos.y) <= drag.cy)
    return;
  // The switch drops the controller's reference to this state, perhaps the last one, while this
  // method is still running. shared_from_this needs the state to be owned by a shared_ptr already,
  // as the controller's states are.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  const std::shared_ptr<ICustomMouseState> drag_state = drag_state_;
  Controller().SwitchStateCore(drag_state, args.mouse_pos);
  // The same move is passed on, so the drag reacts at once and not only at the next move.
  drag_state->HandleMouseMove(args);
}

// A release inside the press area drops the waiting drag state without its Start or Finish having
// been called from here. The switch may release this object, so nothing may follow it that uses a
// member, unless the caller holds a reference as MouseUp does.
void BeginMouseDragHelperState::HandleMouseUp(const MouseEventArgs& args) {
  if (args.buttons.Contains(MouseButton::Left) ||
      (cancel_on_right_mouse_up_ && args.buttons.Contains(MouseButton::Right)))
    Controller().SwitchToDefaultState();
}

// A wheel turn starts the drag at once, with no distance needed. MouseWheel has already scrolled
// or zoomed by then, so the drag state sees the view in its new place.
void BeginMouseDragHelperState::HandleMouseWheel(const MouseEventArgs& args) {
  if (drag_state_ == nullptr) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  const std::shared_ptr<ICustomMouseState> drag_state = drag_state_;
  Controller().SwitchStateCore(drag_state, {0, 0});
  drag_state->HandleMouseWheel(args);
}

// When cancelling is on, the waiting drag is given up, and false keeps the built-in context menu
// from showing.
bool BeginMouseDragHelperState::HandlePopupMenu(const MouseEventArgs& args) {
  if (!cancel_on_popup_menu_) return RichEditMouseCustomState::HandlePopupMenu(args);
  Controller().SwitchToDefaultState();
  return false;
}

// ---- RichEditMouseController

RichEditMouseController::RichEditMouseController(IMouseControllerOwner& owner)
    : owner_(owner),
      auto_scroller_(std::make_unique<AutoScroller>(*this)),
      drag_size_(owner.DragSize()),
      timer_(owner.CreateTimer(owner.DoubleClickTime(), [this] { HandleClickTimeout(); })) {
  // The scroller and the timer must exist by now, because the switch deactivates the one and the
  // new state's Start may stop the other. A virtual call from a constructor does not reach a
  // derived class, so an override of CreateDefaultState has no effect on this first state.
  SwitchToDefaultState();
  // Until here SwitchToDefaultState leaves the caret and the selection alone, as the owner may
  // still be under construction.
  creating_ = false;
}

// The timer stops first, so no tick can arrive for a controller being torn down. The state is
// released while the other members still exist, in case its destructor reaches them.
RichEditMouseController::~RichEditMouseController() {
  if (timer_ != nullptr) timer_->Stop();
  auto_scroller_->Deactivate();
  state_.reset();
}

void RichEditMouseController::SwitchStateCore(std::shared_ptr<ICustomMouseState> new_state,
                                              Point mouse_position) {
  // Scrolling begun for the old state must not run on into one that has not asked for it.
  auto_scroller_->Deactivate();
  std::shared_ptr<RichEditMouseCustomState> state =
      std::dynamic_pointer_cast<RichEditMouseCustomState>(std::move(new_state));
  // The old state is still the current one while it finishes, so code run by Finish sees it in
  // State().
  if (state_ != nullptr) state_->Finish();
  // The old state may still be running one of its handlers: it holds itself until it returns.
  state_ = state;
  // Null, or a state not derived from RichEditMouseCustomState, leaves no current state. The event
  // methods test for that and pass nothing on.
  if (state == nullptr) return;
  if (state->AutoScrollEnabled()) auto_scroller_->Activate(mouse_position);
  // Start comes last because it may switch again; by then the controller is consistent, and the
  // local reference keeps this state alive until Start returns.
  state->Start();
}

void RichEditMouseController::SwitchToDefaultState() {
  if (!creating_) {
    owner_.UpdateCaret();
    DocumentModel* model = owner_.GetDocumentModel();
    if (model != nullptr) {
      Selection& selection = *model->Selections().Full();
      // The update bracket makes the removal one change of the selection.
      selection.BeginUpdate();
      selection.ClearOutdatedItems();
      selection.EndUpdate();
    }
  }
  SwitchStateCore(CreateDefaultState(), {0, 0});
}

std::shared_ptr<RichEditMouseCustomState> RichEditMouseController::CreateDefaultState() {
  return std::make_shared<RichEditMouseDefaultState>(*this);
}

// The old timer is stopped before it is replaced, and the count goes back to 0 so that presses
// timed by different timers do not join into one series.
void RichEditMouseController::ReplaceClickTimer(const ClickTimerFactory& factory) {
  timer_->Stop();
  timer_ = factory(owner_.DoubleClickTime(), [this] { HandleClickTimeout(); });
  click_count_ = 0;
}

// Stopping the timer makes each timeout a single event. The state is told without a check that the
// button is still down, so it has to know that itself.
void RichEditMouseController::HandleClickTimeout() {
  click_count_ = 0;
  timer_->Stop();
  if (state_ != nullptr) {
    const std::shared_ptr<RichEditMouseCustomState> keep = state_;
    keep->HandleLongMouseDown();
  }
}

// Converts to layout units before subtracting, because the view bounds are in layout units too.
// Without a model pixels pass unchanged: x = 100 with a left bound of 20 gives 80. Points left of
// or above the view come out negative.
Point RichEditMouseController::ConvertPoint(Point pixels) const {
  const Rect bounds = owner_.ViewBounds();
  return {PixelsToLayoutUnits(pixels.x, owner_.DpiX()) - bounds.left,
          PixelsToLayoutUnits(pixels.y, owner_.DpiY()) - bounds.top};
}

MouseEventArgs RichEditMouseController::ConvertMouseEventArgs(const MouseEventArgs& args) const {
  MouseEventArgs converted = args;
  converted.mouse_pos = ConvertPoint(args.mouse_pos);
  return converted;
}

// Overwrites the location in place, so it must run just once per event; a second run would treat a
// view point as a screen point.
void RichEditMouseController::ConvertDragEventArgs(DragEventArgs& args) const {
  args.SetLocation(ConvertPoint(owner_.ScreenToClient(args.GetLocation())));
}

MouseEventArgs RichEditMouseController::CreateFakeMouseMoveEventArgs() const {
  MouseEventArgs args;
  args.mouse_pos = ConvertPoint(owner_.CursorPosition());
  return args;
}

int32_t RichEditMouseController::PixelsToLayoutUnits(int32_t pixels, float dpi) const {
  const DocumentModel* model = owner_.GetDocumentModel();
  if (model == nullptr) return pixels;
  return model->LayoutUnitConverter().PixelsToLayoutUnits(pixels, dpi);
}

int32_t RichEditMouseController::DocumentsToLayoutUnits(int32_t documents) const {
  const DocumentModel* model = owner_.GetDocumentModel();
  // 300 documents make an inch, so 150 of them give 150 * 96 / 300 = 48 pixels.
  if (model == nullptr) return static_cast<int32_t>(std::lround(documents * 96.0 / 300.0));
  return model->LayoutUnitConverter().DocumentsToLayoutUnits(documents);
}

ViewScrollExtents RichEditMouseController::ScrollExtents() const {
  RichEditView* view = ActiveView();
  if (view == nullptr) return {};
  const PageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  return {.top_invisible_height = generator.TopInvisibleHeight(),
          .total_height = generator.TotalHeight(),
          .visible_height = generator.VisibleHeight(),
          .left_invisible_width = generator.LeftInvisibleWidth(),
          .total_width = generator.TotalWidth(),
          .visible_width = generator.VisibleWidth()};
}

// ---- Buttons

void RichEditMouseController::MouseDown(MouseButton button, ShiftState shift, int32_t x,
                                        int32_t y) {
  // The middle button belongs to the control's own scrolling.
  if (button == MouseButton::Middle) return;
  // Counted before the tests below, so the number already includes this press.
  ++click_count_;
  MouseEventArgs args;
  args.buttons = ButtonsOf(shift);
  args.buttons.Include(button);
  args.shift = shift;
  args.mouse_pos = {x, y};
  BeforeMouseEvent(args);
  // No tolerance: a press one pixel away starts a new series.
  const bool in_place = timer_->IsActive() && args.buttons.Contains(MouseButton::Left) &&
                        args.mouse_pos == click_screen_point_;
  const MouseEventArgs converted = ConvertMouseEventArgs(args);
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  // Three quick presses on one spot run through the last branch, the second and then this one,
  // with counts 1, 2 and 3. The timer is stopped here, so a fourth press starts again at 1.
  if (in_place && GetSupportsTripleClick() && click_count_ == 3) {
    timer_->Stop();
    if (keep != nullptr) keep->HandleMouseTripleClick(converted);
  } else if (in_place && click_count_ == 2) {
    timer_->Stop();
    // Restarted so that the third press gets a full interval of its own. Without triple clicks the
    // timer stays stopped and the third press opens a new series.
    if (GetSupportsTripleClick()) timer_->Start();
    if (keep != nullptr) keep->HandleMouseDoubleClick(converted);
  } else {
    timer_->Stop();
    timer_->Start();
    // Set outright, since the count may be higher: a press at (10, 10) and then one at (11, 10)
    // has raised it to 2, yet the second is a first click. Timer, count and point are all set
    // before the state hears of the press, because its handler may switch to a state that stops
    // the timer.
    click_count_ = 1;
    click_screen_point_ = args.mouse_pos;
    if (keep != nullptr) keep->HandleMouseDown(converted);
  }
}

void RichEditMouseController::MouseMove(ShiftState shift, int32_t x, int32_t y) {
  MouseEventArgs args;
  args.buttons = ButtonsOf(shift);
  args.shift = shift;
  args.mouse_pos = {x, y};
  const MouseEventArgs converted = ConvertMouseEventArgs(args);
  BeforeMouseEvent(converted);
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->HandleMouseMove(converted);
  // Comes after the state's handler, so if the move switched states, the scroller gets the point
  // on behalf of the new one.
  auto_scroller_->HandleMouseMove(converted.mouse_pos);
}

void RichEditMouseController::MouseUp(MouseButton button, ShiftState shift, int32_t x, int32_t y) {
  if (button == MouseButton::Middle) return;
  MouseEventArgs args;
  args.buttons = ButtonsOf(shift);
  args.buttons.Include(button);
  args.shift = shift;
  args.mouse_pos = {x, y};
  const MouseEventArgs converted = ConvertMouseEventArgs(args);
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  // A release the state refuses is dropped whole: BeforeMouseEvent does not see it either.
  if (keep == nullptr || !keep->CanHandleMouseUp(converted)) return;
  BeforeMouseEvent(converted);
  keep->HandleMouseUp(converted);
}

// ---- Wheel

std::shared_ptr<RichEditMouseCustomState>
RichEditMouseController::CreateRectangularObjectResizeState(const HotZone& hot_zone,
                                                            const BoxHitTestResult& result) {
  return std::make_shared<RichEditRectangularObjectResizeMouseHandlerState>(*this, hot_zone,
                                                                            result);
}

std::shared_ptr<RichEditMouseCustomState>
RichEditMouseController::CreateRectangularObjectRotateState(const HotZone& hot_zone,
                                                            const BoxHitTestResult& result) {
  return std::make_shared<RichEditRectangularObjectRotateMouseHandlerState>(*this, hot_zone,
                                                                            result);
}

// Gives the size only; the direction travels separately as zoom_in. A delta of 120 gives 0.1, 60
// gives 0.05, and 40 gives 0.033, rounded to 0.03. A very small delta such as 3 rounds to 0.
float RichEditMouseController::ZoomStep(int32_t wheel_delta) {
  const double step = std::abs(wheel_delta) / 120.0 * 0.1;
  return static_cast<float>(std::round(step * 100.0) / 100.0);
}

bool RichEditMouseController::MouseWheel(ShiftState shift, int32_t wheel_delta, Point mouse_pos) {
  MouseEventArgs args;
  args.buttons = ButtonsOf(shift);
  args.shift = shift;
  args.wheel_delta = wheel_delta;
  args.horizontal = shift.Contains(ShiftStateItem::Horizontal);
  args.mouse_pos = ConvertPoint(mouse_pos);
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep == nullptr) return true;
  // The default scroll or zoom runs before the state's own handler, so a state that works out
  // positions from the wheel event finds the view already moved. Suppressing it does not stop the
  // event from reaching the state.
  if (!keep->SuppressDefaultMouseWheelProcessing()) {
    // The wheel event carries the keys as they were when it came.
    if (shift.Contains(ShiftStateItem::Ctrl)) {
      Zoom(wheel_delta > 0, ZoomStep(wheel_delta));
    } else {
      PerformDefaultMouseWheel(args);
    }
  }
  keep->HandleMouseWheel(args);
  return true;
}

// The step is a size in both directions; the choice of command decides the sign.
void RichEditMouseController::Zoom(bool zoom_in, float step) {
  IRichEditControl* control = owner_.Control();
  if (control == nullptr) return;
  if (zoom_in) {
    ZoomInCommand command(*control);
    command.SetDelta(step);
    command.Execute();
  } else {
    ZoomOutCommand command(*control);
    command.SetDelta(step);
    command.Execute();
  }
}

// With 3 scroll lines set, a delta of 120 gives 120 * 3 / 360 = 1 line. A positive delta goes up
// or left, so it becomes -1.
void RichEditMouseController::PerformDefaultMouseWheel(const MouseEventArgs& args) {
  const float lines = static_cast<float>(std::abs(args.wheel_delta)) *
                      static_cast<float>(owner_.WheelScrollLines()) / 360.0F;
  const bool backward = args.wheel_delta > 0;
  if (args.horizontal) {
    ScrollHorizontallyByLines(backward ? -lines : lines);
  } else {
    ScrollVerticallyByLines(backward ? -lines : lines);
  }
}

namespace {

// The wheel's step: 150 documents a line in model units, at least one unit, then layout units,
// at most `screen`.
int32_t LinesOffset(const DocumentModel* model, float lines, int32_t screen) {
  int32_t layout = 0;
  if (model != nullptr) {
    const int32_t line = model->UnitConverter().DocumentsToModelUnits(150);
    // Works on the size of the step alone; truncation could turn a small fraction of a line into
    // 0, and the minimum of one unit keeps the wheel moving.
    const int32_t units =
        std::max(1, static_cast<int32_t>(static_cast<float>(line) * std::abs(lines)));
    layout = model->ToDocumentLayoutUnitConverter().ToLayoutUnits(units);
  } else {
    // 48 is the same 150 documents at 96 dpi. For -2 lines it gives 96, a screen of 80 cuts that
    // to 80, and the result is -80.
    layout = std::max(1, static_cast<int32_t>(48.0F * std::abs(lines)));
  }
  // A screen of 0 means that the size is not known, and then there is no limit.
  if (screen > 0) layout = std::min(layout, screen);
  // The sign returns last, because the limits above compare sizes.
  return lines < 0 ? -layout : layout;
}

}  // namespace

int32_t RichEditMouseController::CalculateLinesOffset(float lines, bool vertical) const {
  const RichEditView* view = ActiveView();
  int32_t screen = 0;
  if (view != nullptr) {
    const PageViewInfoGenerator& generator = view->PageViewInfoGenerator();
    // The port is divided by the zoom to get the extent of document it shows: a height of 800 at a
    // scale of 2 is 400. A scale that is not positive counts as 1, which avoids dividing by zero.
    const float scale = generator.ScaleFactor() > 0 ? generator.ScaleFactor() : 1.0F;
    const Rect& port = generator.ViewPortBounds();
    screen = static_cast<int32_t>(
        std::lround(static_cast<float>(vertical ? port.Height() : port.Width()) / scale));
  }
  return LinesOffset(owner_.GetDocumentModel(), lines, screen);
}

void RichEditMouseController::ScrollVerticallyByLines(float lines) {
  ScrollVerticallyByLogicalOffset(CalculateLinesOffset(lines, true));
}

void RichEditMouseController::ScrollHorizontallyByLines(float lines) {
  ScrollHorizontallyByPhysicalOffset(CalculateLinesOffset(lines, false));
}

namespace {

// Runs a scroll command of the control by `offset`; nothing without a control or a view.
template <class C>
void RunScroll(IMouseControllerOwner& owner, void (C::*set_offset)(int32_t), int32_t offset) {
  IRichEditControl* control = owner.Control();
  if (control == nullptr || owner.ActiveView() == nullptr) return;
  // The command type is deduced from the setter pointer. A command added here has to declare its
  // setter itself: for an inherited one the pointer belongs to the base class, and the base
  // command would be built instead.
  C command(*control);
  (command.*set_offset)(offset);
  command.Execute();
}

}  // namespace

void RichEditMouseController::ScrollVerticallyByLogicalOffset(int32_t offset) {
  RunScroll(owner_, &ScrollVerticallyByLogicalOffsetCommand::SetLogicalOffset, offset);
}

void RichEditMouseController::ScrollVerticallyByPhysicalOffset(int32_t offset) {
  RunScroll(owner_, &ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand::SetPhysicalOffset,
            offset);
}

void RichEditMouseController::ScrollHorizontallyByPhysicalOffset(int32_t offset) {
  RunScroll(owner_, &ScrollHorizontallyByPhysicalOffsetCommand::SetPhysicalOffset, offset);
}

// ---- Cancel, popup, drag and drop

bool RichEditMouseController::HandleEscapeKey() {
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  return keep != nullptr && keep->HandleEscape();
}

void RichEditMouseController::DoCancelMode() {
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->DoCancelMode();
}

// False, also when there is no current state, means that the control shows no built-in menu.
bool RichEditMouseController::DoContextPopup(const MouseEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  return keep != nullptr && keep->HandlePopupMenu(ConvertMouseEventArgs(args));
}

// Forgets the point and effect of the previous drag, so its last answer is not carried into this
// one.
void RichEditMouseController::DoDragEnter(DragEventArgs& args) {
  last_drag_point_ = {0, 0};
  ConvertDragEventArgs(args);
  last_drag_over_effect_ = {};
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->DoDragEnter(args);
}

void RichEditMouseController::DoDragOver(DragEventArgs& args) {
  // Kept before the conversion, because repeats are recognised by screen position while the
  // arguments are overwritten with the view point.
  const Point screen = args.GetLocation();
  ConvertDragEventArgs(args);
  if (screen == last_drag_point_) {
    // A repeat at the same point gets the state's last answer without asking it or the scroller
    // again. The location has been converted by then, so the caller gets a view point on both
    // paths.
    args.effect = last_drag_over_effect_;
    return;
  }
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->DoDragOver(args);
  // Read after the state has run, since the state gives its answer by writing to the arguments.
  last_drag_over_effect_ = args.effect;
  auto_scroller_->DoMouseMove(args.GetLocation());
  last_drag_point_ = screen;
}

void RichEditMouseController::DoDragDrop(DragEventArgs& args) {
  ConvertDragEventArgs(args);
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->DoDragDrop(args);
}

// Leaves the remembered point and effect alone; DoDragEnter clears them when a drag comes in
// again.
void RichEditMouseController::DoDragLeave() {
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->DoDragLeave();
}

void RichEditMouseController::GiveFeedback(GiveFeedbackEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->GiveFeedback(args);
}

// The state answers through the arguments; with no current state they go back as they came.
void RichEditMouseController::QueryContinueDrag(QueryContinueDragEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = state_;
  if (keep != nullptr) keep->QueryContinueDrag(args);
}

}  // namespace qw
