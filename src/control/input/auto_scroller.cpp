/*
 * Scrolls the view by timer while the pointer is near or beyond an edge, and has the selection
 * follow. Activate builds the zones and fixes their bounds, HandleMouseMove picks the zone under
 * the pointer and starts or stops the timer, and each tick lets that zone scroll by a step that
 * depends on how deep the pointer is. Bounds stay as measured until the next Activate, and moves
 * are ignored after Deactivate.
 */
#include "control/input/auto_scroller.h"

#include <utility>

#include "control/input/rich_edit_mouse_controller.h"
#include "model/core/custom_document_model.h"

namespace qw {

namespace {

// The zones reach this far beyond the view: the captured pointer may be anywhere on screen.
constexpr int32_t kFarBefore = -536870912;
// At a quarter of the int32 range, this can be added to an edge of the view without overflow.
constexpr int32_t kFarAfter = 536870911;
constexpr int32_t kThicknessPixels = 16;
// Deeper than this many pixels into a zone, the big step.
constexpr int32_t kDeepPixels = 10;
constexpr int32_t kBigStepDocuments = 150;
constexpr int32_t kSmallStepDocuments = 50;

// depth is in layout units and exceeds the zone's thickness when the pointer is outside the view.
// A pointer 4 pixels in gets the small step, one 14 or 200 pixels in the big step; exactly 10 is
// still small.
int32_t Step(const RichEditMouseController& controller, int32_t depth, float dpi) {
  const bool deep = depth > controller.PixelsToLayoutUnits(kDeepPixels, dpi);
  return controller.DocumentsToLayoutUnits(deep ? kBigStepDocuments : kSmallStepDocuments);
}

}  // namespace

// The far side makes a zone huge along its own axis, so the test turns on the other one: a view
// with no width has no usable vertical zones.
bool AutoScrollerHotZone::Initialize(Point /*mouse_position*/) {
  bounds_ = CalculateHotZoneBounds();
  return bounds_.Width() >= 1 && bounds_.Height() >= 1;
}

Rect RichEditAutoScrollerHotZone::BaseRectangle() const {
  Rect r = controller_.Owner().ViewBounds();
  r.left = 0;
  r.top = 0;
  return r;
}

int32_t RichEditAutoScrollerHotZone::Thickness() const {
  return controller_.PixelsToLayoutUnits(kThicknessPixels, CustomDocumentModel::DefaultDpiY());
}

ViewScrollExtents RichEditAutoScrollerHotZone::Extents() const {
  return controller_.ScrollExtents();
}

// Scrolling comes first, so that the state continues the selection on the view as it is after the
// scroll. Without a state the view just scrolls.
void RichEditVerticalScrollHotZone::PerformAutoScroll() {
  const MouseEventArgs args = Controller().CreateFakeMouseMoveEventArgs();
  Controller().ScrollVerticallyByPhysicalOffset(CalculateScrollOffset(args));
  // The local shared_ptr keeps the state alive even if ContinueSelection makes the controller
  // switch to another one.
  const std::shared_ptr<RichEditMouseCustomState> keep = Controller().StatePointer();
  if (keep != nullptr) keep->ContinueSelection(args);
}

void RichEditHorizontalScrollHotZone::PerformAutoScroll() {
  const MouseEventArgs args = Controller().CreateFakeMouseMoveEventArgs();
  Controller().ScrollHorizontallyByPhysicalOffset(CalculateScrollOffset(args));
  const std::shared_ptr<RichEditMouseCustomState> keep = Controller().StatePointer();
  if (keep != nullptr) keep->ContinueSelection(args);
}

// Vertical zones keep the base's left and right, horizontal ones its top and bottom; each zone
// compares only its own axis with the pointer.

Rect RichEditVerticalScrollBackwardHotZone::CalculateHotZoneBounds() const {
  Rect r = BaseRectangle();
  r.top = kFarBefore;
  r.bottom = Thickness();
  return r;
}

bool RichEditVerticalScrollBackwardHotZone::CanActivate(Point mouse_position) const {
  return Extents().top_invisible_height > 0 && mouse_position.y <= Bounds().bottom;
}

int32_t RichEditVerticalScrollBackwardHotZone::CalculateScrollOffset(
    const MouseEventArgs& args) const {
  // Negative scrolls back. The depth grows as the pointer goes up: with the bottom at 16, a
  // pointer at -30 is 46 deep.
  return -Step(Controller(), Bounds().bottom - args.mouse_pos.y,
               CustomDocumentModel::DefaultDpiY());
}

Rect RichEditVerticalScrollForwardHotZone::CalculateHotZoneBounds() const {
  Rect r = BaseRectangle();
  r.top = r.bottom - Thickness();
  r.bottom = r.top + kFarAfter;
  return r;
}

bool RichEditVerticalScrollForwardHotZone::CanActivate(Point mouse_position) const {
  const ViewScrollExtents e = Extents();
  // With a total height of 1000 and 300 visible, the end is reached at 700 hidden above; from
  // there the zone does not activate.
  return e.top_invisible_height < e.total_height - e.visible_height &&
         mouse_position.y >= Bounds().top;
}

int32_t RichEditVerticalScrollForwardHotZone::CalculateScrollOffset(
    const MouseEventArgs& args) const {
  return Step(Controller(), args.mouse_pos.y - Bounds().top, CustomDocumentModel::DefaultDpiY());
}

Rect RichEditHorizontalScrollBackwardHotZone::CalculateHotZoneBounds() const {
  Rect r = BaseRectangle();
  r.left = kFarBefore;
  r.right = Thickness();
  return r;
}

bool RichEditHorizontalScrollBackwardHotZone::CanActivate(Point mouse_position) const {
  const ViewScrollExtents e = Extents();
  return e.visible_width < e.total_width && e.left_invisible_width > 0 &&
         mouse_position.x <= Bounds().right;
}

int32_t RichEditHorizontalScrollBackwardHotZone::CalculateScrollOffset(
    const MouseEventArgs& args) const {
  return -Step(Controller(), Bounds().right - args.mouse_pos.x, CustomDocumentModel::DefaultDpiX());
}

Rect RichEditHorizontalScrollForwardHotZone::CalculateHotZoneBounds() const {
  Rect r = BaseRectangle();
  r.left = r.right - Thickness();
  r.right = r.left + kFarAfter;
  return r;
}

bool RichEditHorizontalScrollForwardHotZone::CanActivate(Point mouse_position) const {
  const ViewScrollExtents e = Extents();
  return e.visible_width < e.total_width &&
         e.left_invisible_width < e.total_width - e.visible_width &&
         mouse_position.x >= Bounds().left;
}

int32_t RichEditHorizontalScrollForwardHotZone::CalculateScrollOffset(
    const MouseEventArgs& args) const {
  return Step(Controller(), args.mouse_pos.x - Bounds().left, CustomDocumentModel::DefaultDpiX());
}

// ---- AutoScroller

AutoScroller::AutoScroller(RichEditMouseController& controller)
    : controller_(controller),
      timer_(controller.Owner().CreateTimer(kIntervalMilliseconds, [this] { OnTimer(); })) {}

// The timer's callback holds this, so it must not fire once the scroller is gone.
AutoScroller::~AutoScroller() {
  if (timer_ != nullptr) timer_->Stop();
}

// The order is the priority: HandleMouseMove takes the first match, so in a corner a vertical zone
// that can scroll wins over a horizontal one.
void AutoScroller::PopulateHotZones() {
  hot_zones_.push_back(std::make_unique<RichEditVerticalScrollBackwardHotZone>(controller_));
  hot_zones_.push_back(std::make_unique<RichEditVerticalScrollForwardHotZone>(controller_));
  hot_zones_.push_back(std::make_unique<RichEditHorizontalScrollBackwardHotZone>(controller_));
  hot_zones_.push_back(std::make_unique<RichEditHorizontalScrollForwardHotZone>(controller_));
}

void AutoScroller::Activate(Point mouse_position) {
  is_active_ = false;
  active_hot_zone_ = nullptr;
  hot_zones_.clear();
  PopulateHotZones();
  // Every zone takes its bounds, also after one has counted.
  for (const std::unique_ptr<AutoScrollerHotZone>& zone : hot_zones_)
    if (zone->Initialize(mouse_position)) is_active_ = true;
}

void AutoScroller::Deactivate() {
  is_active_ = false;
  // active_hot_zone_ points into hot_zones_, so it is reset before the zones are destroyed.
  active_hot_zone_ = nullptr;
  hot_zones_.clear();
  StopTimer();
}

void AutoScroller::HandleMouseMove(Point mouse_position) {
  if (!is_active_) return;
  AutoScrollerHotZone* found = nullptr;
  for (const std::unique_ptr<AutoScrollerHotZone>& zone : hot_zones_) {
    if (zone->CanActivate(mouse_position)) {
      found = zone.get();
      break;
    }
  }
  // Moves within the same zone leave the timer running; restarting it on each one would put off
  // the next tick while the pointer keeps moving.
  if (found == active_hot_zone_) return;
  StopTimer();
  active_hot_zone_ = found;
  if (found != nullptr) StartTimer();
}

void AutoScroller::StartTimer() {
  StopTimer();
  if (timer_ != nullptr) timer_->Start();
}

void AutoScroller::StopTimer() {
  if (timer_ != nullptr) timer_->Stop();
}

// A tick uses the zone that the last move chose, and does nothing when there is none.
void AutoScroller::OnTimer() {
  if (active_hot_zone_ != nullptr) active_hot_zone_->PerformAutoScroll();
}

}  // namespace qw
