/*
 * Turns mouse and key input on a ruler into hot zone drags, on top of the editing control's state
 * switching. A press finds or makes a zone and installs a begin-drag state that carries a ready
 * drag state; once that one starts, each move snaps the pointer, moves the zone and redraws the
 * line. Release, Enter and Escape end in the same cleanup, which restores the default state and
 * resets the ruler. Since a second draw erases the line, the drag state records whether it is on
 * screen. Code that replaces its own state first holds a shared pointer to it, because the switch
 * can drop the last other reference.
 */
#include "control/ruler/ruler_mouse_controller.h"

#include <utility>

#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_control_base.h"
#include "control/ruler/ruler_hot_zones.h"
#include "control/ruler/ruler_orientation.h"
#include "control/ruler/ruler_view_info.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

namespace {

constexpr uint16_t kKeyReturn = 13;
constexpr uint16_t kKeyEscape = 27;

// The switch has no default label, so a compiler can warn when a RulerCursor value is added
// without a case; the return after it catches values outside the enum.
RichEditCursor ToRichEditCursor(RulerCursor cursor) {
  switch (cursor) {
    case RulerCursor::Default:
      return RichEditCursor::Default;
    case RulerCursor::ResizeTableColumn:
      return RichEditCursor::ResizeTableColumn;
    case RulerCursor::SizeWE:
      return RichEditCursor::SizeWE;
    case RulerCursor::SizeNS:
      return RichEditCursor::SizeNS;
    case RulerCursor::ResizeTableRow:
      return RichEditCursor::ResizeTableRow;
  }
  return RichEditCursor::Default;
}

// What the editing control's keyboard holds during a drag: the drag state while it lives, so that
// the keyboard never keeps a finished state (or its ruler) alive.
class DragKeyboardService final : public IKeyboardHandlerService {
 public:
  explicit DragKeyboardService(std::weak_ptr<IKeyboardHandlerService> target)
      : target_(std::move(target)) {}
  // In each of these forwards the locked pointer keeps the drag state alive until the call
  // returns. Once the state is gone the answer is false, so the key counts as not handled here.
  bool CanKeyDownModifyEdit(const KeyEventArgs& args) override {
    const auto target = target_.lock();
    return target && target->CanKeyDownModifyEdit(args);
  }
  // Escape and Enter end the drag from inside this call, so the strong reference held here matters
  // most: without it the state could be destroyed while its own handler runs.
  bool HandleKeyDown(KeyEventArgs& args) override {
    const auto target = target_.lock();
    return target && target->HandleKeyDown(args);
  }
  bool HandleKeyUp(KeyEventArgs& args) override {
    const auto target = target_.lock();
    return target && target->HandleKeyUp(args);
  }
  bool HandleKeyPress(KeyPressEventArgs& args) override {
    const auto target = target_.lock();
    return target && target->HandleKeyPress(args);
  }

 private:
  std::weak_ptr<IKeyboardHandlerService> target_;
};

}  // namespace

// ---- Line feedbacks

void RichEditHorizontalLineVisualFeedback::DrawReversibleLine() {
  // The position is asked for afresh at each draw and not remembered, so a second draw erases the
  // first only if the provider still gives the same value.
  const RulerLineFeedbackValue value = Provider().GetVisualFeedbackValue();
  if (value.page_view_info == nullptr) return;
  Control().DrawReversibleLine(false, value.position, *value.page_view_info);
}

void RichEditVerticalLineVisualFeedback::DrawReversibleLine() {
  const RulerLineFeedbackValue value = Provider().GetVisualFeedbackValue();
  if (value.page_view_info == nullptr) return;
  Control().DrawReversibleLine(true, value.position, *value.page_view_info);
}

// ---- RulerMouseOwner

IRichEditControl* RulerMouseOwner::Control() { return control_.GetRichEditControl(); }

DocumentModel* RulerMouseOwner::GetDocumentModel() const { return &control_.GetDocumentModel(); }

float RulerMouseOwner::DpiX() const { return control_.DpiX(); }

float RulerMouseOwner::DpiY() const { return control_.DpiY(); }

std::unique_ptr<IInputTimer> RulerMouseOwner::CreateTimer(int32_t interval_milliseconds,
                                                          std::function<void()> on_tick) {
  return control_.CreateMouseTimer(interval_milliseconds, std::move(on_tick));
}

Size RulerMouseOwner::DragSize() const {
  // The states compare ruler coordinates, which are layout units.
  const Size pixels = control_.MouseDragSize();
  return {control_.PixelsToLayoutUnitsX(pixels.cx), control_.PixelsToLayoutUnitsY(pixels.cy)};
}

int32_t RulerMouseOwner::DoubleClickTime() const { return control_.DoubleClickTime(); }

ShiftState RulerMouseOwner::KeyboardModifiers() const { return control_.KeyboardModifiers(); }

// The value is stored as well as passed on, because Cursor() answers from the stored copy and does
// not ask the control.
void RulerMouseOwner::SetCursor(RichEditCursor value) {
  cursor_ = value;
  control_.SetMouseCursor(value);
}

bool RulerMouseOwner::ReadOnly() const { return !control_.IsEditable(); }

// ---- RulerMouseController

RulerMouseController::RulerMouseController(RulerControlBase& control, IMouseControllerOwner& owner)
    : RichEditMouseController(owner), control_(control) {
  // The base made its own default state while it was being built.
  SwitchToDefaultState();
}

const Orientation& RulerMouseController::Orientation() const { return control_.GetOrientation(); }

int32_t RulerMouseController::GetPrimaryCoordinate(Point p) const {
  return Orientation().GetPrimaryCoordinate(p);
}

int32_t RulerMouseController::GetSecondaryCoordinate(Point p) const {
  return Orientation().GetSecondaryCoordinate(p);
}

Point RulerMouseController::CreatePoint(int32_t primary, int32_t secondary) const {
  return Orientation().CreatePoint(primary, secondary);
}

// The constructor reaches this through SwitchToDefaultState. Virtual calls made there stop at this
// class, so an override in a derived handler would not be used for the first state.
std::shared_ptr<RichEditMouseCustomState> RulerMouseController::CreateDefaultState() {
  return std::make_shared<DefaultRulerMouseHandlerState>(*this);
}

void RulerMouseController::SwitchToDefaultState() {
  // Unlike the editing control's, the ruler's default state leaves the selection alone.
  SwitchStateCore(CreateDefaultState(), {0, 0});
}

// Only the position changes; buttons and the other fields are copied as they came.
MouseEventArgs RulerMouseController::ConvertMouseEventArgs(const MouseEventArgs& args) const {
  MouseEventArgs converted = args;
  converted.mouse_pos = control_.ToRulerPoint(args.mouse_pos);
  return converted;
}

RulerHotZone* RulerMouseController::GetHotZoneAtPoint(Point point) const {
  const RulerViewInfoBase* view_info = control_.ViewInfo();
  return view_info ? view_info->GetHotZoneAtPoint(point) : nullptr;
}

// Only a horizontal view info can make zones, so the cast gives null for a vertical ruler. The
// active area is tested with the raw point and the zone is then made at the snapped one, so the
// pointer itself decides whether the click counts.
RulerHotZone* RulerMouseController::CreateHotZoneAtPoint(Point point) const {
  auto* view_info = dynamic_cast<HorizontalRulerViewInfo*>(control_.ViewInfo());
  if (view_info == nullptr || view_info->GetActiveAreaStartAtPoint(point) < 0) return nullptr;
  const Point snapped =
      CreatePoint(GetSnappedPosition(GetPrimaryCoordinate(point)), GetSecondaryCoordinate(point));
  return view_info->CreateHotZoneAtPoint(snapped, false);
}

// Alt is read at each call, so pressing or releasing it during a drag takes effect with the next
// move. Without a view info there are no ticks to snap to and the position comes back unchanged.
int32_t RulerMouseController::GetSnappedPosition(int32_t position) const {
  if (control_.KeyboardModifiers().Contains(ShiftStateItem::Alt)) return position;
  const RulerViewInfoBase* view_info = control_.ViewInfo();
  return view_info ? view_info->GetSnappedPositionCore(position) : position;
}

void RulerMouseController::SetMouseCursor(RichEditCursor cursor) { Owner().SetCursor(cursor); }

// Does nothing unless the drag state itself is current; a press still waiting in the begin-drag
// state is left alone.
void RulerMouseController::CancelDragAndDrop() {
  const std::shared_ptr<RichEditMouseCustomState> keep = StatePointer();
  if (auto* drag = dynamic_cast<DragAndDropMouseHandlerState*>(keep.get())) drag->Cancel();
}

void RulerMouseController::ActivateHotZone(RulerHotZone& hot_zone, Point mouse_position) {
  // The toggle's stand-in for "no kind" has nothing to drag.
  if (dynamic_cast<EmptyHorizontalRulerHotZone*>(&hot_zone) != nullptr) return;
  // The drag state is built at the press, before it is known whether a drag will follow, so the
  // caret's page is taken now. Its ghost, line and keyboard service wait for Start.
  auto drag = std::make_shared<DragAndDropMouseHandlerState>(*this, hot_zone, mouse_position);
  SwitchStateCore(
      std::make_shared<BeginDragHotZoneMouseDragHelperState>(*this, drag, mouse_position, hot_zone),
      mouse_position);
}

void HorizontalRulerMouseHandler::MouseDown(MouseButton button, ShiftState shift, int32_t x,
                                            int32_t y) {
  auto* view_info = dynamic_cast<HorizontalRulerViewInfo*>(Control().ViewInfo());
  TabTypeToggleHotZone* toggle = view_info ? view_info->TabTypeToggleHotZone() : nullptr;
  // DisplayBounds is in pixels, so it is compared with the raw window position, before any
  // conversion to ruler coordinates. Returning here skips the base handler, so no state sees the
  // press.
  if (toggle != nullptr && Contains(toggle->DisplayBounds(), Point{x, y})) {
    toggle->Commit({x, y});
    Control().Repaint();
    return;
  }
  RulerMouseController::MouseDown(button, shift, x, y);
}

std::unique_ptr<RulerLineVisualFeedback> HorizontalRulerMouseHandler::CreateLineVisualFeedback(
    const IRulerLineValueProvider& provider) {
  return std::make_unique<RichEditVerticalLineVisualFeedback>(Control(), provider);
}

std::unique_ptr<RulerLineVisualFeedback> VerticalRulerMouseHandler::CreateLineVisualFeedback(
    const IRulerLineValueProvider& provider) {
  return std::make_unique<RichEditHorizontalLineVisualFeedback>(Control(), provider);
}

// ---- Default state

RulerControlBase& RulerMouseStateBase::Ruler() const { return ruler_controller_.Control(); }

// An existing zone wins over a new one. Double clicks come through here too, so one on an empty
// spot acts on a zone made for it.
Ref<RulerHotZone> DefaultRulerMouseHandlerState::HotZoneAt(Point point) const {
  RulerMouseController& controller = RulerController();
  RulerHotZone* found = controller.GetHotZoneAtPoint(point);
  if (found == nullptr) found = controller.CreateHotZoneAtPoint(point);
  return Ref<RulerHotZone>(found);
}

void DefaultRulerMouseHandlerState::HandleMouseDown(const MouseEventArgs& args) {
  RulerControlBase& ruler = Ruler();
  if (!ruler.IsEditable()) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  const Ref<RulerHotZone> hot_zone = HotZoneAt(args.mouse_pos);
  // CanActivate takes the left button alone by default, so other buttons get past this test only
  // for zones that override it.
  if (!hot_zone || !hot_zone->Enabled() || !hot_zone->CanEdit() ||
      !hot_zone->CanActivate(args.buttons)) {
    return;
  }
  RulerMouseController& controller = RulerController();
  controller.ActivateHotZone(*hot_zone, args.mouse_pos);
  ruler.Repaint();
  if (args.buttons != MouseButtons{MouseButton::Left}) {
    // Another button drops the zone where it is (a right click on a tab).
    hot_zone->Commit(args.mouse_pos);
    // Replaces the begin-drag state that ActivateHotZone has just installed, so the release of
    // this button cannot drop the zone a second time.
    controller.SwitchToDefaultState();
  }
}

void DefaultRulerMouseHandlerState::HandleMouseDoubleClick(const MouseEventArgs& args) {
  RulerControlBase& ruler = Ruler();
  if (!ruler.IsEditable()) return;
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  const Ref<RulerHotZone> hot_zone = HotZoneAt(args.mouse_pos);
  if (hot_zone && hot_zone->Enabled() && hot_zone->CanEdit()) {
    // The zone may change the document here; the Reset after it makes the ruler show the result.
    // The reference taken above keeps the zone alive through both.
    hot_zone->OnMouseDoubleClick();
    ruler.Reset();
  }
}

void DefaultRulerMouseHandlerState::HandleMouseMove(const MouseEventArgs& args) {
  RulerControlBase& ruler = Ruler();
  // Looks only for existing zones and does not go through HotZoneAt, otherwise merely hovering
  // over an empty spot would make a new tab.
  RulerHotZone* hot_zone =
      ruler.IsEditable() ? RulerController().GetHotZoneAtPoint(args.mouse_pos) : nullptr;
  if (hot_zone != nullptr && hot_zone->CanEdit()) {
    RulerController().SetMouseCursor(ToRichEditCursor(hot_zone->Cursor()));
  } else {
    RulerController().SetMouseCursor(RichEditCursor::Default);
  }
}

// ---- Begin-drag state

BeginDragHotZoneMouseDragHelperState::BeginDragHotZoneMouseDragHelperState(
    RulerMouseController& controller, std::shared_ptr<DragAndDropMouseHandlerState> drag_state,
    Point point, RulerHotZone& hot_zone)
    : BeginMouseDragHelperState(controller, drag_state, point),
      ruler_controller_(controller),
      ruler_drag_state_(std::move(drag_state)),
      hot_zone_(&hot_zone) {}

// For a new zone the release goes straight to a drag state whose Start never ran: it has no ghost,
// no keyboard service and no line, and its commit copes with that.
void BeginDragHotZoneMouseDragHelperState::HandleMouseUp(const MouseEventArgs& args) {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  RulerControlBase& ruler = ruler_controller_.Control();
  if (hot_zone_->IsNew()) {
    // The drag never started: the new zone drops where the click made it.
    ruler_drag_state_->HandleMouseUp(args);
  } else {
    BeginMouseDragHelperState::HandleMouseUp(args);
  }
  ruler.Reset();
  ruler.InvalidateRichEditControl();
}

// ---- Drag state

DragAndDropMouseHandlerState::DragAndDropMouseHandlerState(RulerMouseController& controller,
                                                           RulerHotZone& hot_zone,
                                                           Point start_mouse_position)
    : RulerMouseStateBase(controller), hot_zone_(&hot_zone), point_(start_mouse_position) {
  // The feedback receives this object while it is still being built. That works because it only
  // stores the reference and asks for a value first when it draws, in Start.
  visual_feedback_ = controller.CreateLineVisualFeedback(*this);
  RulerControlBase& ruler = controller.Control();
  // If the caret's position cannot be brought up to date the page stays null: the drag still runs,
  // but no line is drawn.
  if (ruler.UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) {
    page_view_info_ = Ref<PageViewInfo>(ruler.CaretPageViewInfo());
  }
}

DragAndDropMouseHandlerState::~DragAndDropMouseHandlerState() { RemoveKeyboardService(); }

void DragAndDropMouseHandlerState::RemoveKeyboardService() {
  if (keyboard_service_ == nullptr) return;
  // The member is emptied before the control is called, so a repeated call, such as the
  // destructor's after Finish, finds null and removes nothing twice.
  const std::shared_ptr<IKeyboardHandlerService> service = std::move(keyboard_service_);
  keyboard_service_.reset();
  Ruler().RemoveKeyboardService(service);
}

void DragAndDropMouseHandlerState::Start() {
  if (keyboard_service_ == nullptr) {
    // An aliasing pointer: it shares ownership of the state but points at its keyboard interface.
    // It lives only for this block; the service keeps just a weak pointer. shared_from_this needs
    // an owner, so this cannot move to the constructor.
    const std::shared_ptr<IKeyboardHandlerService> self(shared_from_this(), this);
    keyboard_service_ = std::make_shared<DragKeyboardService>(self);
    Ruler().AddKeyboardService(keyboard_service_);
  }
  // The ghost marks the old place, so it must be made before the first move. A new zone has no old
  // place.
  if (!hot_zone_->IsNew()) hot_zone_->AddFakeHotZone();
  // Snaps the press point first, so that the line drawn below already appears at a tick.
  MoveHotZone(point_);
  RulerMouseStateBase::Start();
  visual_feedback_->Begin();
  line_shown_ = true;
}

// End draws nothing, so the line must be gone already; Commit, Cancel and Abandon each hide it
// before they switch states.
void DragAndDropMouseHandlerState::Finish() {
  visual_feedback_->End();
  RemoveKeyboardService();
  RulerMouseStateBase::Finish();
}

void DragAndDropMouseHandlerState::HandleMouseMove(const MouseEventArgs& args) {
  // The line is erased by drawing it at its old position, so this comes before the point changes.
  // If the point went from 100 to 130 first, hiding would draw at 130, showing would erase that,
  // and the line at 100 would remain.
  HideLine();
  MoveHotZone(args.mouse_pos);
  if (!line_shown_) {
    visual_feedback_->Show();
    line_shown_ = true;
  }
}

void DragAndDropMouseHandlerState::HideLine() {
  // A new zone dropped by a click was never dragged and drew no line to take back.
  if (!line_shown_) return;
  visual_feedback_->Hide();
  line_shown_ = false;
}

// Only the coordinate along the ruler is snapped; the one across it reaches the zone as the mouse
// gave it.
void DragAndDropMouseHandlerState::MoveHotZone(Point point) {
  const RulerMouseController& controller = RulerController();
  point_ =
      controller.CreatePoint(controller.GetSnappedPosition(controller.GetPrimaryCoordinate(point)),
                             controller.GetSecondaryCoordinate(point));
  hot_zone_->OnMove(point_);
  Ruler().Repaint();
}

void DragAndDropMouseHandlerState::HandleMouseUp(const MouseEventArgs& args) {
  const RulerMouseController& controller = RulerController();
  point_ = controller.CreatePoint(
      controller.GetSnappedPosition(controller.GetPrimaryCoordinate(args.mouse_pos)),
      controller.GetSecondaryCoordinate(args.mouse_pos));
  Commit();
}

void DragAndDropMouseHandlerState::Commit() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  // The line goes before the document changes: if the page were redrawn in between, drawing again
  // would leave a line and not erase one.
  HideLine();
  hot_zone_->Commit(point_);
  // The ruler shows what the drop wrote.
  EndDrag();
}

void DragAndDropMouseHandlerState::Cancel() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  HideLine();
  EndDrag();
}

// Callers must hold a reference to this state, since the first switch may release it. The pinned
// view info is let go only here, after a drop has been committed, because a zone may still work on
// the view info it was made in.
void DragAndDropMouseHandlerState::EndDrag() {
  RulerControlBase& ruler = Ruler();
  RulerController().SwitchToDefaultState();
  ruler.PinViewInfo(nullptr);
  ruler.Reset();
  ruler.InvalidateRichEditControl();
}

void DragAndDropMouseHandlerState::Abandon() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  HideLine();
  // A null state leaves the controller with nothing to handle input, unlike EndDrag, which
  // installs the default state.
  RulerController().SwitchStateCore(nullptr, {0, 0});
}

// Enter is the one key that can write to the document here, because it commits the drop.
bool DragAndDropMouseHandlerState::CanKeyDownModifyEdit(const KeyEventArgs& args) {
  return args.key_data == kKeyReturn;
}

bool DragAndDropMouseHandlerState::HandleKeyDown(KeyEventArgs& args) {
  // Only while this drag is the current state: a key after the drop finds the default state.
  if (RulerController().State() != this) return false;
  if (args.key_data == kKeyEscape) {
    Cancel();
  } else if (args.key_data == kKeyReturn) {
    Commit();
  }
  // Other keys are reported as handled too, so typing does not reach the document during a drag.
  return true;
}

// Computed from the current point at each request. The page pointer is borrowed from the reference
// this state holds, and a null page tells the feedback to draw nothing.
RulerLineFeedbackValue DragAndDropMouseHandlerState::GetVisualFeedbackValue() const {
  const PageViewInfo* page = page_view_info_.Get();
  return {hot_zone_->GetVisualFeedbackValue(point_, page), page};
}

}  // namespace qw
