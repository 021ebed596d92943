// What the inner control needs of the visible editing control that owns it: the control itself
// (every command is made on it), its window-side work (redraw, resize, caret, painters), the
// scroll bars, rulers and view repository it creates, the font rules of its behaviour options,
// and the keyboard and mouse controllers, which the control may replace with its own.
//
// The control owns the scroll bars and rulers it hands out; the inner control owns the view
// repository and the controllers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "layout/boxes/document_layout.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/geometry.h"
#include "model/core/utils_types.h"
#include "model/document/document_server_owner.h"
#include "view/core/rich_edit_control.h"

namespace qw {

class CharacterProperties;
class CustomKeyboardController;
class CustomMouseController;
class InnerRichEditControl;
class IOfficeScrollbar;
class RichEditCustomViewRepository;
class RichEditView;

// The control's own font, as the document's character properties take it.
struct ControlFont {
  std::u16string name;
  int32_t double_size = 0;  // in half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

// Copies the font's name, size, weight, slant, underline and strikeout into `target`.
void ApplyControlFont(const ControlFont& font, CharacterProperties& target);

// A ruler beside the view, as the inner control holds it.
class IRulerControl {
 public:
  virtual ~IRulerControl() = default;
  virtual bool IsVisible() const = 0;
};

// What a repaint covers: the whole window, or the rows the last edit changed (the window when
// the control has no such edit noted).
enum class InvalidateRange : uint8_t { Window, EditedRows };

// A repaint the inner control asks of its owner. While the control is updating, every repaint
// waits for the last EndUpdate; with ensure_layout the layout goes on at once all the same. An
// immediate repaint paints before it returns, else it is posted to the UI thread (once however
// often it is asked).
struct InvalidateRequest {
  InvalidateRange range = InvalidateRange::Window;
  bool ensure_layout = false;
  bool immediate = true;
};

class IInnerRichEditControlOwner : public IInnerRichEditDocumentServerOwner {
 public:
  virtual bool GetEnabled() const = 0;
  virtual ControlFont GetFont() const = 0;
  // The control every command of the inner control is made on.
  virtual IRichEditControl& GetRichEditControl() = 0;
  // The comment area's padding, handed to each new background formatter; a control without a
  // comment area gives the all-zero record.
  virtual CommentPadding GetCommentPadding() const { return {}; }
  // Asked once each, at the end of the inner control's initialization; null for none.
  virtual IOfficeScrollbar* CreateVerticalScrollBar() = 0;
  virtual IOfficeScrollbar* CreateHorizontalScrollBar() = 0;
  virtual IRulerControl* CreateVerticalRuler() = 0;
  virtual IRulerControl* CreateHorizontalRuler() = 0;
  // The views; the inner control owns the repository.
  virtual std::unique_ptr<RichEditCustomViewRepository> CreateViewRepository() = 0;

  // The keyboard controller; the default one has no handlers and so does nothing. A controller
  // that registers its shortcut commands does so through the inner control it is given.
  virtual std::unique_ptr<CustomKeyboardController> CreateKeyboardController(
      InnerRichEditControl& inner_control);
  // The mouse controller; the default one does nothing.
  virtual std::unique_ptr<CustomMouseController> CreateMouseController(
      InnerRichEditControl& inner_control);

  // The control prepares its painters for a newly activated view.
  virtual void UpdateViewPainters(RichEditView& view) = 0;
  // Repaints as the request says (see InvalidateRequest).
  virtual void Invalidate(const InvalidateRequest& request) = 0;
  // Bounds and scroll bars again after a size-relevant change.
  virtual void RecalculateLayout() = 0;
  // The view bounds from the control's client area, in layout units.
  virtual Rect GetViewBoundsInLayoutUnits() = 0;
  // After options changed, and for resizes; deferred while updating.
  virtual void OnResize() = 0;
  virtual bool IsHandleCreated() const = 0;
  // The behaviour options' rules for the control's font and its colour.
  virtual bool IsForeColorFromControl() const = 0;
  virtual bool IsFontFromControl() const = 0;
  // The colour of the control's font.
  virtual AlphaColor FontColor() const = 0;
  // Puts `font` into the character properties as the behaviour options' font source says: Auto
  // applies `font`, Control the control's own font, Document nothing.
  virtual void ApplyFont(CharacterProperties& target, const ControlFont& font) = 0;
  virtual void UpdateRulers() = 0;
  virtual void UpdateHorizontalRuler() = 0;
  virtual void UpdateVerticalRuler() = 0;
  virtual void PerformResize() = 0;
  virtual void OnZoomChanging() = 0;
  // Recomputes the view bounds and resizes the active view.
  virtual void OnViewBoundsChanged(bool value) = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
  // The password of an encrypted document being opened: the application's handler answers first,
  // else the user is asked. True when a password was given.
  virtual bool QueryEncryptionPassword(std::u16string& password) = 0;

 protected:
  ~IInnerRichEditControlOwner() = default;
};

}  // namespace qw
