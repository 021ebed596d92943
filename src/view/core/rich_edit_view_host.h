// What the views stand on: the active view and its type, the background formatter and the box
// measurers of the layout, the control's scroll bars and rulers, the caret, and the rendering
// and notification hooks the active view calls. The control implements it (its inner control
// holds the views); view tests stand in with a recording fake. The class that implements it
// also implements what the model's drop of a floating object asks (IFloatingObjectDropHost, with
// the model), both with one RichEditView* ActiveView(). See
// view/options/rich_edit_document_server.h for the control's other roles.
//
// Add here what the views and the mouse and keyboard handling ask of the control's view
// machinery (the mouse controller, the rulers' controls, the drag caret); what concerns the
// window itself belongs to IRichEditControl.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/control_options.h"

namespace qw {

class BackgroundFormatter;
class IBoxMeasurerProvider;
class IOfficeScrollbar;
class RichEditView;

class IRichEditViewHost {
 public:
  virtual ~IRichEditViewHost() = default;
  // Null while no view is active.
  virtual RichEditView* ActiveView() const = 0;
  virtual RichEditViewType ActiveViewType() const = 0;
  // Switches the control to that view.
  virtual void SetActiveViewType(RichEditViewType value) = 0;

  // The background formatter of the active view; null before the control made one.
  virtual BackgroundFormatter* Formatter() const = 0;
  // Measures the boxes of every view's layout; null lays out nothing.
  virtual std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const = 0;
  // The control's rendering bracket around the active view's (a paint without the painting).
  virtual void BeginDocumentRendering() = 0;
  virtual void EndDocumentRendering() = 0;
  virtual void RaiseVisiblePagesChanged() = 0;
  virtual void RaiseUpdateUI() = 0;

  // The control's window scroll bars, driven by the active view; null for a control without.
  virtual IOfficeScrollbar* HorizontalScrollBar() const = 0;
  virtual IOfficeScrollbar* VerticalScrollBar() const = 0;
  // The thickness of the rulers beside the view, pixels; 0 without a visible ruler.
  virtual int32_t VerticalRulerWidth() const = 0;
  virtual int32_t HorizontalRulerHeight() const = 0;
  // The caret is shown only in an enabled, focused control (read-only: when it shows one).
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
};

}  // namespace qw
