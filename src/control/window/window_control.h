// The window base of the editing control and the rulers, on a Qt widget: which keys it keeps
// from the focus chain (Tab, the arrows; Ctrl+Tab always moves the focus on), focus on a click
// (not on a double click), explicit or widget bounds, an optional border around the content,
// font listeners, a look and feel, its own scale factor, touch gestures and a set of empty hooks
// that the controls fill (focus, bounds, font and enabled changes, gestures, the size grip).
//
// Paint: the widget's paint event gives the content a canvas in device pixels clipped to the
// client bounds. Everything runs on the interface thread.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/geometry.h"
#include "view/painters/view_theme.h"

class QColor;
class QPainter;

namespace qw {

namespace painting {
class ICanvas;
}
namespace qt {
class RawFontCache;
}

enum class ControlActivateType : uint8_t { Other, ByMouse, ByMouseNonClientArea };
enum class ControlBorderStyle : uint8_t { None, Default };
// The outline of `bounds` in a 1-pixel pen of `color`, as QPainter::drawRect draws it for the
// rectangle one pixel narrower and lower (its last column and row are the outline's).
void DrawControlFrame(QPainter& painter, const Rect& bounds, const QColor& color);

// The keys a control takes from the focus chain.
enum class ControlKey : uint8_t { All = 1, Arrows = 2, Chars = 4, Tab = 8 };

// Told when the control's font changes.
class IFontListener {
 public:
  virtual void FontChanged(const QFont& font) = 0;

 protected:
  ~IFontListener() = default;
};

// Told when it loses the mouse capture.
class IMouseCaptureObject {
 public:
  virtual void MouseCaptureChanged() = 0;

 protected:
  ~IMouseCaptureObject() = default;
};

class ControlWidget : public QWidget {
 public:
  explicit ControlWidget(QWidget* parent = nullptr);
  ~ControlWidget() override;

  // The dialog codes of the wanted keys: All 4, Arrows 1, Chars 128, Tab 2 (not with Ctrl).
  int32_t WantedKeysDialogCode(bool control_held) const;
  void SetWantedKeys(uint32_t keys) { keys_ = keys; }
  uint32_t WantedKeys() const { return keys_; }

  // The explicit bounds, else the widget's rectangle (0, 0, width, height).
  Rect Bounds() const;
  void SetBounds(const Rect& value) { bounds_ = value; }
  Rect ClientBounds() const;
  // The part of the widget the paint under way draws (the paint event's rectangle); the whole
  // widget outside a paint event.
  Rect PaintBounds() const;
  ControlBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(ControlBorderStyle value);
  ControlActivateType ActivateType() const { return activate_type_; }
  Point MouseDownPos() const { return mouse_down_pos_; }
  bool IsFocused() const { return hasFocus(); }
  // 96 over the screen's vertical resolution (1 at 96 dpi).
  float InternalScaleFactor() const { return internal_scale_factor_; }
  // The control's own scale on top of the screen's (1 for 100 %); a change runs ChangeScale.
  float ControlScale() const { return control_scale_; }
  void SetControlScale(float value);
  // The window colour, the backdrop and the header and footer colours; assigning copies.
  const ViewTheme& LookAndFeel() const { return look_and_feel_; }
  void SetLookAndFeel(const ViewTheme& value);

  void* MouseCaptureObject() const { return mouse_capture_object_; }
  // The previous object is told that it lost the capture.
  void SetMouseCaptureObject(void* value, IMouseCaptureObject* notify = nullptr);
  void ReleaseMouseCapture();
  void AddFontListener(IFontListener& listener) { font_listeners_.push_back(&listener); }
  void RemoveFontListener(IFontListener& listener);
  // Whether the point is still within the drag distance around the last mouse-down.
  bool IsMouseInPressedArea(int32_t x, int32_t y) const;
  bool CanFocusEx() const;
  void InvalidateRect(const Rect& r);
  void InvalidateWithChildren() { update(); }
  void UpdateWithChildren() { repaint(); }
  virtual void TranslationChanged() {}

  // The theme of a palette: the window colour is the view's, the backdrop the dark shadow.
  static ViewTheme ThemeFromPalette(const QPalette& palette);

 protected:
  // Hooks; empty in the base.
  virtual void FocusReceived() {}
  virtual void FocusLost() {}
  virtual void FocusChanged() {}
  virtual void BoundsChanged() {}
  virtual void EnabledChanged() {}
  virtual void VisibleChanged() {}
  virtual void LookAndFeelChanged() {}
  virtual void ChangeScale() {}
  virtual void FontChanged();
  virtual void HandleCreated() {}
  // Pan by pixels; zoom by a delta (a pinch's scale change times 400), handled by default.
  virtual void GesturePan(int32_t /*delta_x*/, int32_t /*delta_y*/) {}
  virtual void GestureZoom(int32_t /*delta*/, bool& handled) { handled = true; }
  virtual bool IsDefaultGesture(int32_t gesture_id) const;
  virtual Rect GetSizeGripBounds() const { return {}; }
  virtual bool IsPointOverSizeGrip(Point /*point*/) const { return false; }
  virtual bool IsPointOverChildControls(Point point) const { return IsPointOverSizeGrip(point); }
  virtual bool IsChildControlCapturingMouse() const { return false; }
  bool IsPointInContent(Point point) const;
  virtual bool CanFocusOnClick() const;
  virtual bool CorrectMousePosAfterFocus() const { return true; }
  virtual int32_t BorderSize() const;
  virtual void DrawBorder(QPainter& painter);
  // The content inside the border, clipped to the client bounds.
  virtual void PaintContent(painting::ICanvas& canvas, QPainter& painter);
  void PaintWithBorder(QPainter& painter);
  // The popup menu shown for a context-menu request; the base has none.
  virtual void ShowContextMenu(const QPoint& /*global*/) {}
  virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x,
                         int32_t y, bool double_click);

  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ControlActivateType activate_type_ = ControlActivateType::Other;
  ControlBorderStyle border_style_ = ControlBorderStyle::None;
  bool focus_on_click_ = true;
  std::vector<IFontListener*> font_listeners_;
  bool is_popup_menu_shown_ = false;
  float internal_scale_factor_ = 1.0F;
  float control_scale_ = 1.0F;
  uint32_t keys_ = 0;
  ViewTheme look_and_feel_;
  bool mouse_button_pressed_ = false;
  void* mouse_capture_object_ = nullptr;
  IMouseCaptureObject* mouse_capture_notify_ = nullptr;
  Point mouse_down_pos_;
  Rect paint_bounds_;
  bool painting_ = false;
  Rect bounds_;
  bool handle_created_ = false;
  // The fonts of every paint's canvas: a paint after a key draws the same faces again.
  std::unique_ptr<qt::RawFontCache> raw_fonts_;
};

}  // namespace qw
