/*
 * Decides which scroll bars show and which can move, lays them out, and scrolls line by line while
 * the middle button is held. The Qt bars last as long as the control, their parent, while the
 * faces over them are made by the Create calls and go with DropFaces. Options and active view are
 * looked up afresh through the inner control on each call, so the code has to cope with either
 * being null. One timer brings the vertical bar up to date with the view; the other reads the
 * anchor and pointer positions that the middle-button calls store.
 */
#include "control/window/control_scroll_bars.h"

#include <QGuiApplication>
#include <QStyle>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>

#include "base/finally.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/server/server_control_options.h"
#include "control/window/control_timer.h"
#include "control/window/rich_edit_control_base.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "model/core/custom_document_model.h"
#include "model/document/model_tiers.h"
#include "model/document/section_collection.h"
#include "platform/qt/office_scroll_bar.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"

namespace qw {

namespace {

// Both intervals are in milliseconds: a refresh every 3 seconds, and at most 50 scrolled lines a
// second (1000 / 20).
constexpr int32_t kUpdateInterval = 3000;
constexpr int32_t kMiddleButtonInterval = 20;

// The control's scroll-bar options; null without an inner control (while the control is made or
// destroyed).
const RichEditControlCustomOptions* ScrollOptions(const RichEditControlBase& control) {
  const InnerRichEditControl* inner = control.GetInnerControl();
  // Null as well when the options are of another type. Callers then use defaults: the vertical bar
  // shown, the horizontal one in Auto.
  return inner != nullptr ? dynamic_cast<const RichEditControlCustomOptions*>(&inner->Options())
                          : nullptr;
}

RichEditView* ActiveViewOf(const RichEditControlBase& control) {
  const InnerRichEditControl* inner = control.GetInnerControl();
  return inner != nullptr ? inner->ActiveView() : nullptr;
}

}  // namespace

ControlScrollBars::ControlScrollBars(RichEditControlBase& control)
    : control_(control),
      vertical_widget_(new QScrollBar(Qt::Vertical, &control)),
      horizontal_widget_(new QScrollBar(Qt::Horizontal, &control)) {
  // Without the explicit hide, Qt would show these children together with the control. NoFocus
  // keeps a click on a bar from taking the keyboard focus.
  for (QScrollBar* bar : {vertical_widget_.data(), horizontal_widget_.data()}) {
    bar->hide();
    bar->setFocusPolicy(Qt::NoFocus);
  }
}

ControlScrollBars::~ControlScrollBars() = default;

IOfficeScrollbar* ControlScrollBars::Vertical() const { return vertical_.get(); }
IOfficeScrollbar* ControlScrollBars::Horizontal() const { return horizontal_.get(); }

IOfficeScrollbar* ControlScrollBars::CreateVertical() {
  // Assigning destroys any earlier face, so a pointer from a previous call must not be used after
  // this.
  vertical_ = std::make_unique<qt::OfficeScrollbar>(*vertical_widget_);
  vertical_->SetEnabled(false);
  return vertical_.get();
}

IOfficeScrollbar* ControlScrollBars::CreateHorizontal() {
  horizontal_ = std::make_unique<qt::OfficeScrollbar>(*horizontal_widget_);
  horizontal_->SetEnabled(false);
  return horizontal_.get();
}

void ControlScrollBars::DropFaces() {
  vertical_.reset();
  horizontal_.reset();
}

int32_t ControlScrollBars::Extent() const {
  return control_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &control_);
}

// Auto counts as visible here: a vertical bar with nothing to scroll is disabled by
// UpdateVisibility, not hidden.
bool ControlScrollBars::IsVerticalVisible() const {
  const RichEditControlCustomOptions* options = ScrollOptions(control_);
  return options == nullptr ||
         options->VerticalScrollbar().Visibility() != RichEditScrollbarVisibility::Hidden;
}

bool ControlScrollBars::IsHorizontalVisible() const {
  const RichEditControlCustomOptions* options = ScrollOptions(control_);
  const RichEditScrollbarVisibility visibility = options != nullptr
                                                     ? options->HorizontalScrollbar().Visibility()
                                                     : RichEditScrollbarVisibility::Auto;
  if (visibility != RichEditScrollbarVisibility::Auto)
    return visibility == RichEditScrollbarVisibility::Visible;
  RichEditView* view = ActiveViewOf(control_);
  if (view == nullptr) return false;
  // A view that can already scroll sideways needs the bar, which also spares measuring the pages.
  if (view->HorizontalScrollController().IsScrollPossible()) return true;
  PageViewInfoGenerator& generator = view->PageViewInfoGenerator();
  {
    // The widest page of any section, laid out or not; the page bounds the worker's controller
    // gives are read with the worker held.
    view->SuspendFormatting();
    // Formatting resumes at the end of this block, also when the calculation throws; the
    // comparison below runs with the worker free again.
    Finally resume([view] { view->ResumeFormatting(); });
    const DocumentPageController& pages = view->FormattingController().PageController();
    generator.CalculateMaxPageWidth(
        AsSectionCollection(view->DocumentLayout().DocumentModel()->Sections()),
        [&pages](const Section& section) { return pages.CalculatePageBounds(section); });
  }
  const double page_width =
      static_cast<double>(generator.MaxPageWidth()) * static_cast<double>(generator.ScaleFactor());
  // An overhang of up to one unit is tolerated. A page 1000 wide at scale 1.5 takes 1500: a view
  // port of 1499 shows no bar, one of 1498 does.
  return page_width > static_cast<double>(generator.ViewPortBounds().Width()) + 1.0;
}

void ControlScrollBars::UpdateVisibility() {
  const bool vertical = IsVerticalVisible();
  const bool horizontal = IsHorizontalVisible();
  vertical_widget_->setVisible(vertical && control_.IsHandleCreated());
  horizontal_widget_->setVisible(horizontal && control_.IsHandleCreated());
  // Without an active view the faces keep the enabled state they had.
  if (RichEditView* view = ActiveViewOf(control_)) {
    if (vertical_)
      vertical_->SetEnabled(vertical && view->VerticalScrollController().IsScrollPossible());
    if (horizontal_)
      horizontal_->SetEnabled(horizontal && view->HorizontalScrollController().IsScrollPossible());
  }
}

void ControlScrollBars::UpdateVertical() {
  if (RichEditView* view = ActiveViewOf(control_))
    view->VerticalScrollController().UpdateScrollBar();
}

// With r from (0, 0) to (800, 600) and w = h = 17, the vertical bar is 17 x 583 at x = 783 and the
// horizontal one 783 x 17 at y = 583, leaving the corner free. With overlap the vertical bar takes
// all 600 and covers the corner. The extent recorded is the style's, even when w and h are 0.
void ControlScrollBars::Place(const Rect& r, int32_t w, int32_t h, bool overlap) {
  placed_extent_ = Extent();
  const int32_t below = overlap ? 0 : h;
  vertical_widget_->setGeometry(r.right - w, r.top, w, r.Height() - below);
  horizontal_widget_->setGeometry(r.left, r.bottom - h, r.Width() - w, h);
}

void ControlScrollBars::SetEnabled(bool value) {
  vertical_widget_->setEnabled(value);
  horizontal_widget_->setEnabled(value);
}

bool ControlScrollBars::IsPointOver(Point point) const {
  const auto over = [&point](const QScrollBar* bar) {
    // A hidden bar keeps its last geometry, so visibility is tested too. The point is in the
    // control's coordinates, as geometry() is relative to the parent.
    return bar != nullptr && bar->isVisible() && bar->geometry().contains(point.x, point.y);
  };
  return over(vertical_widget_) || over(horizontal_widget_);
}

void ControlScrollBars::StartUpdateTimer() {
  update_timer_ = std::make_unique<ControlTimer>([this] {
    // A tick during a locked update is skipped, not queued; the next one catches up.
    if (!control_.IsWindowUpdateLocked() && control_.GetInnerControl() != nullptr) UpdateVertical();
  });
  update_timer_->SetInterval(kUpdateInterval);
  update_timer_->Start();
}

void ControlScrollBars::StopTimers() {
  update_timer_.reset();
  middle_button_timer_.reset();
  middle_button_anchor_.reset();
}

void ControlScrollBars::StartMiddleButtonScrolling(Point at) {
  if (middle_button_timer_ == nullptr) {
    middle_button_timer_ = std::make_unique<ControlTimer>([this] { OnMiddleButtonStep(); });
    middle_button_timer_->SetInterval(kMiddleButtonInterval);
  }
  middle_button_anchor_ = at;
  // Pointer and anchor start equal, so nothing scrolls until MoveMiddleButtonPointer reports a
  // move.
  middle_button_pointer_ = at;
  middle_button_timer_->Start();
}

void ControlScrollBars::StopMiddleButtonScrolling() {
  // Clearing the anchor ends the scrolling state; the timer itself is kept for the next press.
  middle_button_anchor_.reset();
  if (middle_button_timer_ != nullptr) middle_button_timer_->Stop();
}

void ControlScrollBars::OnMiddleButtonStep() {
  RichEditView* view = ActiveViewOf(control_);
  if (view == nullptr || !middle_button_anchor_) return;
  // Only the vertical distance from where the button went down counts: one line a step, up or
  // down, outside a small dead zone.
  const int32_t dy = middle_button_pointer_.y - middle_button_anchor_->y;
  // At least 1, so that a distance of 0 is always inside the zone and cannot fall through to
  // ScrollLineUp. With a drag distance of 10, dy = 9 does nothing, 10 scrolls down and -10 up;
  // moving further away does not speed it up.
  const int32_t dead_zone = std::max(1, QGuiApplication::styleHints()->startDragDistance());
  if (std::abs(dy) < dead_zone) return;
  if (dy > 0)
    view->VerticalScrollController().ScrollLineDown();
  else
    view->VerticalScrollController().ScrollLineUp();
  view->OnVerticalScroll();
}

}  // namespace qw
