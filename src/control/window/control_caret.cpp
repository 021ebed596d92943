#include "control/window/control_caret.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

#include "control/window/control_painting.h"
#include "control/window/control_timer.h"
#include "control/window/rich_edit_control_base.h"
#include "control/window/rich_edit_control_painter.h"
#include "view/core/caret.h"

namespace qw {

namespace {

constexpr int32_t kSteadyCheckInterval = 1000;

}  // namespace

ControlCaret::ControlCaret(RichEditControlBase& control)
    : control_(control), caret_(std::make_unique<Caret>()) {}

ControlCaret::~ControlCaret() = default;

void ControlCaret::StartBlinkTimer() {
  blink_timer_ = std::make_unique<ControlTimer>([this] { OnBlinkTimer(); });
}

void ControlCaret::StopBlinkTimer() { blink_timer_.reset(); }

bool ControlCaret::CanShow() const {
  return control_.isEnabled() && control_.hasFocus() &&
         (control_.ShowCaretInReadOnly() || !control_.IsReadOnly());
}

void ControlCaret::ShowNow() {
  if (control_.IsWindowUpdateLocked() || blink_timer_ == nullptr) return;
  blink_timer_->Stop();
  if (caret_->IsHidden()) {
    caret_->SetIsHidden(false);
    control_.Painting().DrawCaret();
  }
  blink_timer_->Start();
}

void ControlCaret::HideNow() {
  if (control_.IsWindowUpdateLocked() || blink_timer_ == nullptr) return;
  if (!caret_->IsHidden()) {
    caret_->SetIsHidden(true);
    control_.Painting().DrawCaret();
  }
  // A steady caret comes back at the next tick.
  if (CanShow() && !caret_->IsBlinking()) blink_timer_->SetInterval(1);
}

void ControlCaret::Activate() {
  if (blink_timer_ == nullptr) return;
  blink_timer_->Stop();
  // The flash time is a whole cycle: on for half of it, off for the other half. 0 means steady.
  const int32_t flash = QGuiApplication::styleHints()->cursorFlashTime();
  caret_->SetIsBlinking(flash > 0);
  blink_timer_->SetInterval(flash > 0 ? std::max(1, flash / 2) : 1);
  blink_timer_->Start();
  ShowNow();
}

void ControlCaret::Deactivate() {
  if (blink_timer_) blink_timer_->Stop();
  HideNow();
}

void ControlCaret::Update() {
  if (CanShow()) {
    Activate();
  } else {
    Deactivate();
  }
}

void ControlCaret::Show() {
  if (CanShow()) ShowNow();
}

void ControlCaret::Hide() {
  if (control_.hasFocus()) HideNow();
}

void ControlCaret::OnBlinkTimer() {
  if (control_.IsWindowUpdateLocked()) return;
  if (caret_->IsBlinking()) {
    caret_->SetIsHidden(!caret_->IsHidden());
    control_.Painting().DrawCaret();
    return;
  }
  blink_timer_->SetInterval(kSteadyCheckInterval);
  if (caret_->IsHidden()) {
    caret_->SetIsHidden(false);
    control_.Painting().DrawCaret();
  }
}

void ControlCaret::SetHiddenForTest(bool hidden) {
  if (blink_timer_) blink_timer_->Stop();
  caret_->SetIsHidden(hidden);
  control_.repaint();
}

void ControlCaret::ShowDrag(RichEditView& view, int32_t log_position) {
  if (drag_caret_ == nullptr) drag_caret_ = std::make_unique<DragCaret>(view);
  control_.Painting().Painter().DrawDragCaret();
  drag_caret_->SetLogPosition(log_position);
  drag_caret_->SetIsHidden(false);
  control_.update();
}

void ControlCaret::HideDrag() {
  if (drag_caret_ == nullptr) return;
  drag_caret_->SetIsHidden(true);
  control_.Painting().Painter().DrawDragCaret();
  drag_caret_.reset();
}

void ControlCaret::DropDrag() { drag_caret_.reset(); }

}  // namespace qw
