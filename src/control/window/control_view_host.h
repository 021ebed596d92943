// What the views stand on in the editing control (IRichEditViewHost), and the view a dragged
// floating object drops on (IFloatingObjectDropHost): the active view, its formatter and
// measurers and their events are the inner control's; the rendering bracket, the scroll bars,
// the rulers' room and the caret are the window's. Without an inner control (while the control
// is made or destroyed) there is no view, the type is the print layout and nothing switches.
// The control owns one and hands it out (`control.ViewHost()`).
#pragma once

#include "model/drawing/rich_edit_view_interface.h"
#include "view/core/rich_edit_view.h"
#include "view/core/rich_edit_view_host.h"

namespace qw {

class RichEditControlBase;

class ControlViewHost final : public IRichEditViewHost, public IFloatingObjectDropHost {
 public:
  explicit ControlViewHost(RichEditControlBase& control) : control_(control) {}

  RichEditView* ActiveView() const override;
  RichEditViewType ActiveViewType() const override;
  void SetActiveViewType(RichEditViewType value) override;
  BackgroundFormatter* Formatter() const override;
  std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const override;
  void BeginDocumentRendering() override;
  void EndDocumentRendering() override;
  void RaiseVisiblePagesChanged() override;
  void RaiseUpdateUI() override;
  IOfficeScrollbar* HorizontalScrollBar() const override;
  IOfficeScrollbar* VerticalScrollBar() const override;
  int32_t VerticalRulerWidth() const override;
  int32_t HorizontalRulerHeight() const override;
  void ShowCaret() override;
  void HideCaret() override;

 private:
  RichEditControlBase& control_;
};

}  // namespace qw
