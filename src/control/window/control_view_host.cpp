/*
 * Forwards the views' requests to the control, along two routes. Calls about the view, formatter,
 * measurers and events go through GetInnerControl(), which is asked again each time and may be
 * null; calls about rendering, scroll bars, rulers and the caret go straight to the control and do
 * not depend on it. The class keeps no state besides the control reference, so the control must
 * outlive it.
 */
#include "control/window/control_view_host.h"

#include "control/server/inner_rich_edit_control.h"
#include "control/window/control_caret.h"
#include "control/window/control_scroll_bars.h"
#include "control/window/rich_edit_control_base.h"
#include "view/core/rich_edit_view.h"

namespace qw {

// A null result covers both a missing inner control and one whose own active view is null, so
// callers have to test it.
RichEditView* ControlViewHost::ActiveView() const {
  const InnerRichEditControl* inner = control_.GetInnerControl();
  return inner != nullptr ? inner->ActiveView() : nullptr;
}

RichEditViewType ControlViewHost::ActiveViewType() const {
  const InnerRichEditControl* inner = control_.GetInnerControl();
  // The fallback gives callers a usable enumerator, so a print layout answer does not prove that a
  // view exists; ActiveView tells that.
  return inner != nullptr ? inner->ActiveViewType() : RichEditViewType::PrintLayout;
}

void ControlViewHost::SetActiveViewType(RichEditViewType value) {
  // Without an inner control the value is dropped, not remembered for later.
  if (InnerRichEditControl* inner = control_.GetInnerControl()) inner->SetActiveViewType(value);
}

BackgroundFormatter* ControlViewHost::Formatter() const {
  const InnerRichEditControl* inner = control_.GetInnerControl();
  return inner != nullptr ? inner->Formatter() : nullptr;
}

std::shared_ptr<IBoxMeasurerProvider> ControlViewHost::MeasurerProvider() const {
  const InnerRichEditControl* inner = control_.GetInnerControl();
  return inner != nullptr ? inner->MeasurerProvider() : nullptr;
}

// The begin and end calls are passed on one for one with no counting here, so keeping them paired
// is up to the caller.
void ControlViewHost::BeginDocumentRendering() { control_.BeginDocumentRendering(); }
void ControlViewHost::EndDocumentRendering() { control_.EndDocumentRendering(); }

void ControlViewHost::RaiseVisiblePagesChanged() {
  if (InnerRichEditControl* inner = control_.GetInnerControl()) inner->RaiseVisiblePagesChanged();
}

void ControlViewHost::RaiseUpdateUI() {
  if (InnerRichEditControl* inner = control_.GetInnerControl()) inner->RaiseUpdateUI();
}

IOfficeScrollbar* ControlViewHost::HorizontalScrollBar() const {
  return control_.ScrollBars().Horizontal();
}

IOfficeScrollbar* ControlViewHost::VerticalScrollBar() const {
  return control_.ScrollBars().Vertical();
}

int32_t ControlViewHost::VerticalRulerWidth() const { return control_.GetVerticalRulerWidth(); }
int32_t ControlViewHost::HorizontalRulerHeight() const {
  return control_.GetHorizontalRulerHeight();
}

void ControlViewHost::ShowCaret() { control_.Carets().Show(); }
void ControlViewHost::HideCaret() { control_.Carets().Hide(); }

}  // namespace qw
