// The editing control on screen, as the commands, the views and the input handling hold it:
// every command and every view is made on one. It hands out the control's roles (its document
// server, its view host, its user prompts), brackets updates, and answers what concerns its
// window (resolution, colours, gaps, redraws, size, the interface thread). The control
// implements it; tests stand in with a recording fake. See
// view/options/rich_edit_document_server.h for the roles and the services.
//
// Add here what concerns the control's window and its input (the cursor, the view bounds, the
// look and feel, the keyboard services, the drag and drop of the platform); what the views stand
// on belongs to IRichEditViewHost, the document to IInnerControl, what asks the user to
// IUserPrompts, and an optional feature to a service in the document model's ServiceManager.
#pragma once

#include <cstdint>

#include "view/core/rich_edit_view_host.h"
#include "view/options/inner_control.h"
#include "view/options/user_prompts.h"

namespace qw {

class Field;
class DialogRequestHandlers;
class IUiDispatcher;

// What a view asks the control to redraw for.
enum class RefreshAction : uint8_t { AllDocument, Zoom, Transforms, Selection };

class IRichEditControl {
 public:
  virtual ~IRichEditControl() = default;
  // The control's document server; null for a control without one (being made or torn down).
  virtual IInnerControl* InnerControl() const = 0;
  // The host of the control's views; a control has one for all its life.
  virtual IRichEditViewHost& ViewHost() const = 0;
  // Null for a control without a user interface.
  virtual IUserPrompts* UserPrompts() const = 0;
  // The dialogs the commands ask for (view/options/dialog_requests.h); null for a control that
  // has none, whose commands then hide their dialog items.
  virtual DialogRequestHandlers* DialogRequests() const { return nullptr; }

  // A nested update: repainting and layout work wait for the last EndUpdate. The bracket and the
  // overtype mode are the document server's (IInnerControl); a control without one has neither.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  // Scrolls the active view to the caret; nothing without one.
  virtual void EnsureCaretVisible(bool check_caret_visibility) = 0;
  // Typing replaces the characters after the caret while set (the Insert key switches it).
  virtual bool Overtype() const;
  virtual void SetOvertype(bool value);
  // The hyperlink click event for the field with the current modifier keys; true when a handler
  // marked it handled.
  virtual bool RaiseHyperlinkClick(const Field& field) = 0;

  // Pixels per logical pixel of the screen (1 at 96 dpi).
  virtual float DpiScaleFactor() const = 0;
  // The window background, opaque ARGB.
  virtual uint32_t SystemWindowColor() const = 0;
  // Each of the two horizontal and the two vertical page gaps, pixels.
  virtual int32_t PageGapPixels() const { return 19; }
  // The four gaps apart, pixels: the horizontal gap between pages is left + right, the vertical
  // one top + bottom. All four are PageGapPixels unless a control says otherwise.
  struct PageGaps {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
  };
  virtual PageGaps PageGapsInPixels() const {
    const int32_t gap = PageGapPixels();
    return {gap, gap, gap, gap};
  }
  virtual void Refresh(RefreshAction action) = 0;
  // Recomputes the control's layout for its size and redraws.
  virtual void RequestResize() = 0;
  // In auto-size mode, fits the control to the document's content (nothing while it resizes).
  virtual void UpdateControlAutoSize() = 0;
  virtual bool IsDestroying() const = 0;
  // Runs work posted from the worker on the interface thread; null runs it at once.
  virtual IUiDispatcher* BackgroundThreadUIUpdater() const = 0;

  // Whether the commands' dialog items are shown.
  bool SupportsDialogs() const;

  // A control without an inner control counts as read-only.
  bool ReadOnly() const {
    const IInnerControl* inner = InnerControl();
    return inner == nullptr || inner->ReadOnly();
  }
};

}  // namespace qw
