// The editing control as the views, the commands and the model's own operations see it: the
// control, its inner control (the document server that holds the model, the options and the
// active view), and the server's own interface through which the options reach the model. Only
// interfaces, declared with the model because a drop of a dragged object calls the control and
// its view from the model: the control implements them, and tests stand in with a recording fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/exception.h"
#include "model/core/control_options.h"
#include "model/core/document_format.h"

namespace qw {

class BackgroundFormatter;
class DocumentModel;
class Field;
class IFileDialogs;
class IAITextControl;
class IBoxMeasurerProvider;
class IClipboard;
class IOfficeScrollbar;
class IRichEditView;
class ISpellChecker3;
class IUiDispatcher;
class RichEditControlOptionsBase;
class RichEditView;
class SearchCompleteEventArgs;

// What a view asks the control to redraw for.
enum class RefreshAction : uint8_t { AllDocument, Zoom, Transforms, Selection };

class IRichEditDocumentServer {
 public:
  virtual ~IRichEditDocumentServer() = default;
  virtual DocumentModel& GetDocumentModel() const = 0;
};

class IInnerControl {
 public:
  virtual ~IInnerControl() = default;
  // Null while no view is active.
  virtual RichEditView* ActiveView() const = 0;
  virtual RichEditViewType ActiveViewType() const = 0;
  // Switches the control to that view.
  virtual void SetActiveViewType(RichEditViewType value) = 0;
  virtual DocumentModel& GetDocumentModel() const = 0;
  virtual RichEditControlOptionsBase& Options() const = 0;
  virtual bool ReadOnly() const = 0;
  // Neither read-only nor disabled.
  virtual bool IsEditable() const = 0;

  // The document's modified flag.
  virtual bool Modified() const = 0;
  virtual void SetModified(bool value) = 0;
  // Yes for an unmodified document; else the document-closing event's handler decides (yes
  // without one).
  virtual bool CanCloseExistingDocument() = 0;
  // The open dialog, owned by the control's window, then the chosen file in the chosen format;
  // a cancelled dialog changes nothing.
  virtual void LoadDocument() = 0;
  // To the current file in the current format when both are known, else as SaveDocumentAs.
  // False when the user cancelled.
  virtual bool SaveDocument() = 0;
  // The save dialog, then the chosen file in the chosen format; false when cancelled.
  virtual bool SaveDocumentAs() = 0;

  // What the views stand on. The background formatter of the active view; null before the
  // control made one.
  virtual BackgroundFormatter* Formatter() const { return nullptr; }
  // Measures the boxes of every view's layout; null lays out nothing.
  virtual std::shared_ptr<IBoxMeasurerProvider> MeasurerProvider() const { return nullptr; }
  // The control's rendering bracket around the active view's (a paint without the painting).
  virtual void BeginDocumentRendering() {}
  virtual void EndDocumentRendering() {}
  virtual void RaiseVisiblePagesChanged() {}
  virtual void RaiseUpdateUI() {}
  // The control's window scroll bars, driven by the active view; null for a control without.
  virtual IOfficeScrollbar* HorizontalScrollBar() const { return nullptr; }
  virtual IOfficeScrollbar* VerticalScrollBar() const { return nullptr; }

  // What the editing commands ask. Typing replaces the characters after the caret while set
  // (the Insert key switches it).
  virtual bool Overtype() const { return false; }
  virtual void SetOvertype(bool /*value*/) {}
  // An error box with an OK button; nothing without a user interface.
  virtual void ShowErrorMessage(std::u16string_view /*message*/) {}
  // A question with Yes and No; No without a user interface.
  virtual bool ShowQuestion(std::u16string_view /*question*/) { return false; }
  // The hyperlink click event for the field with the current modifier keys; true when a handler
  // marked it handled.
  virtual bool RaiseHyperlinkClick(const Field& /*field*/) { return false; }
  // Opens a link's target with the desktop's program for it; false when that failed or there is
  // no desktop. Callers decide first whether the target may be opened.
  virtual bool OpenExternalTarget(std::u16string_view /*target*/) { return false; }
  // The open and save dialogs, owned by the control's window; null without a user interface.
  virtual IFileDialogs* FileDialogs() const { return nullptr; }
  // Find and replace: calls the control's search-complete handler (the find dialog), if one is
  // set, between two search intervals; the handler may set the argument's Continue.
  virtual void RaiseSearchComplete(SearchCompleteEventArgs& /*args*/) {}

  // What the editing commands stand on. The clipboard copies and pastes go through; null for a
  // control without one (copy does nothing, paste finds nothing).
  virtual IClipboard* Clipboard() const { return nullptr; }
  // The process's spell checker as the control took it from the checker's registry; null while
  // spelling is not set up.
  virtual ISpellChecker3* SpellChecker() const { return nullptr; }
  // Loads the file in the format as the new document, as a dropped document does; a load that
  // fails raises. A control without a document server cannot load and says so.
  virtual void LoadDocumentFromFile(std::u16string_view /*file_name*/,
                                    RichEditDocumentFormat /*format*/) {
    ThrowNotImplementedException();
  }
};

class IRichEditControl {
 public:
  virtual ~IRichEditControl() = default;
  // Null for a control without one (being made or torn down).
  virtual IInnerControl* InnerControl() const = 0;
  // The active view as the model's operations use it (a view implements it); null without one.
  // A class that is also the inner control overrides both with one RichEditView* ActiveView().
  virtual IRichEditView* ActiveView() const = 0;
  // A nested update: repainting and layout work wait for the last EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Scrolls the active view to the caret; nothing without one.
  virtual void EnsureCaretVisible(bool check_caret_visibility) = 0;
  // The AI assistant's view of the control; null when the control offers none.
  virtual IAITextControl* AITextControl() { return nullptr; }

  // What the views stand on. Pixels per logical pixel of the screen (1 at 96 dpi).
  virtual float DpiScaleFactor() const { return 1.0F; }
  // The window background, opaque ARGB.
  virtual uint32_t SystemWindowColor() const { return 0xFFFFFFFF; }
  // Each of the two horizontal and the two vertical page gaps, pixels.
  virtual int32_t PageGapPixels() const { return 19; }
  virtual int32_t VerticalRulerWidth() const { return 0; }
  virtual int32_t HorizontalRulerHeight() const { return 0; }
  virtual void Refresh(RefreshAction /*action*/) {}
  // Recomputes the control's layout for its size and redraws.
  virtual void RequestResize() {}
  // In auto-size mode, fits the control to the document's content (nothing while it resizes).
  virtual void UpdateControlAutoSize() {}
  // The caret is shown only in an enabled, focused control (read-only: when it shows one).
  virtual void ShowCaret() {}
  virtual void HideCaret() {}
  virtual bool IsDestroying() const { return false; }
  // Runs work posted from the worker on the interface thread; null runs it at once.
  virtual IUiDispatcher* BackgroundThreadUIUpdater() const { return nullptr; }

  // A control without an inner control counts as read-only.
  bool ReadOnly() const {
    const IInnerControl* inner = InnerControl();
    return inner == nullptr || inner->ReadOnly();
  }
};

}  // namespace qw
