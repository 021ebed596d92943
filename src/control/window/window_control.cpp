/*
 * Bridges Qt widget events to the hooks a derived control overrides: focus, resize, change and
 * show events reach the QWidget handler first and the hook after it. Painting records the area to
 * draw, draws the border and then hands the content a canvas clipped to the client bounds, which
 * are the bounds less the border. A mouse press stores its position before it may take the focus,
 * so focus hooks can read it. The wanted keys decide, both in event and in focusNextPrevChild,
 * whether Tab stays with the control.
 */
#include "control/window/window_control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "platform/qt/qt_canvas.h"

namespace qw {

namespace {

// A gesture's zoom arrives as a change of scale; the control's zoom takes delta / 400.
constexpr double kZoomDeltaPerScale = 400.0;

uint32_t ToArgb(const QColor& color) { return static_cast<uint32_t>(color.rgba()); }

}  // namespace

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not erase the background of an opaque widget, so the paint has to cover the whole area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double dpi = screen->logicalDotsPerInchY();
    // At 120 dpi the factor is 96 / 120 = 0.8. Without a screen or a positive resolution it stays
    // 1.
    if (dpi > 0) internal_scale_factor_ = static_cast<float>(96.0 / dpi);
  }
  look_and_feel_ = ThemeFromPalette(palette());
  setAttribute(Qt::WA_AcceptTouchEvents);
}

// Defined here because deleting the font cache needs its full type, which the header only
// declares.
ControlWidget::~ControlWidget() = default;

ViewTheme ControlWidget::ThemeFromPalette(const QPalette& palette) {
  ViewTheme theme;
  theme.backdrop_color = ToArgb(palette.color(QPalette::Shadow)) | 0xFF000000;
  return theme;
}

// The sum works as a bit mask, as each key group adds a different power of two. Arrows and Tab
// together (2 | 8) give 1 + 2 = 3, and with Ctrl held only 1.
int32_t ControlWidget::WantedKeysDialogCode(bool control_held) const {
  int32_t code = 0;
  if ((keys_ & static_cast<uint32_t>(ControlKey::All)) != 0) code += 4;
  if ((keys_ & static_cast<uint32_t>(ControlKey::Arrows)) != 0) code += 1;
  if ((keys_ & static_cast<uint32_t>(ControlKey::Chars)) != 0) code += 128;
  if ((keys_ & static_cast<uint32_t>(ControlKey::Tab)) != 0 && !control_held) code += 2;
  return code;
}

// One positive side is enough for the explicit bounds to count; setting a rectangle of size 0 by 0
// returns to the widget's own size.
Rect ControlWidget::Bounds() const {
  if (bounds_.Width() > 0 || bounds_.Height() > 0) return bounds_;
  return {0, 0, width(), height()};
}

Rect ControlWidget::ClientBounds() const {
  const Rect b = Bounds();
  const int32_t border = BorderSize();
  return {b.left + border, b.top + border, b.right - border, b.bottom - border};
}

void ControlWidget::SetBorderStyle(ControlBorderStyle value) {
  if (border_style_ == value) return;
  border_style_ = value;
  // The border width feeds ClientBounds, so a new style moves the content area even though the
  // widget keeps its size.
  BoundsChanged();
}

int32_t ControlWidget::BorderSize() const {
  return border_style_ == ControlBorderStyle::Default ? 1 : 0;
}

void ControlWidget::SetControlScale(float value) {
  // The negated comparison refuses NaN along with zero and negative values.
  if (!(value > 0) || value == control_scale_) return;
  control_scale_ = value;
  ChangeScale();
}

void ControlWidget::SetLookAndFeel(const ViewTheme& value) {
  look_and_feel_ = value;
  LookAndFeelChanged();
}

// Setting the object already stored changes nothing, not even its notify pointer. Otherwise the
// old holder is told before the new one is stored, so during that call MouseCaptureObject still
// returns the old object.
void ControlWidget::SetMouseCaptureObject(void* value, IMouseCaptureObject* notify) {
  if (value == mouse_capture_object_) return;
  if (mouse_capture_notify_ != nullptr) mouse_capture_notify_->MouseCaptureChanged();
  mouse_capture_object_ = value;
  mouse_capture_notify_ = value != nullptr ? notify : nullptr;
}

void ControlWidget::ReleaseMouseCapture() {
  mouse_button_pressed_ = false;
  SetMouseCaptureObject(nullptr);
}

// The list holds bare pointers, so a listener must be removed before it is destroyed. One call
// drops repeated entries too.
void ControlWidget::RemoveFontListener(IFontListener& listener) {
  font_listeners_.erase(std::remove(font_listeners_.begin(), font_listeners_.end(), &listener),
                        font_listeners_.end());
}

// The area is a square with its limit outside: at a drag distance of 10, an offset of 9 by 9 is
// inside and 10 by 0 is not.
bool ControlWidget::IsMouseInPressedArea(int32_t x, int32_t y) const {
  const int32_t distance = QGuiApplication::styleHints()->startDragDistance();
  return std::abs(x - mouse_down_pos_.x) < distance && std::abs(y - mouse_down_pos_.y) < distance;
}

bool ControlWidget::CanFocusEx() const {
  if (focusPolicy() == Qt::NoFocus || !isEnabled()) return false;
  const QWidget* top = window();
  return top == nullptr || (top->isEnabled() && top->isVisible());
}

void ControlWidget::InvalidateRect(const Rect& r) { update(r.left, r.top, r.Width(), r.Height()); }

bool ControlWidget::IsDefaultGesture(int32_t gesture_id) const {
  // Zoom, pan and press-and-tap.
  return gesture_id == 3 || gesture_id == 4 || gesture_id == 7;
}

bool ControlWidget::IsPointInContent(Point point) const {
  const Rect client = ClientBounds();
  return point.x >= client.left && point.x < client.right && point.y >= client.top &&
         point.y < client.bottom && !IsPointOverChildControls(point);
}

bool ControlWidget::CanFocusOnClick() const {
  return focus_on_click_ && focusPolicy() != Qt::NoFocus && isEnabled() && isVisible();
}

// An override has to call this to keep the listeners informed. A listener must not add or remove
// listeners during the call, as that would invalidate the loop.
void ControlWidget::FontChanged() {
  for (IFontListener* listener : font_listeners_) listener->FontChanged(font());
  update();
}

void DrawControlFrame(QPainter& painter, const Rect& bounds, const QColor& color) {
  const int32_t width = bounds.Width();
  const int32_t height = bounds.Height();
  // What follows paints with the pen and brush the rectangle leaves.
  painter.setPen(color);
  painter.setBrush(Qt::NoBrush);
  // Stroking the rectangle costs as much as a screenful of text. On whole device pixels, without
  // blending, its pixels are those of four filled spans; anything else is stroked.
  if (width < 2 || height < 2 || color.alpha() != 255 ||
      painter.deviceTransform().type() != QTransform::TxNone ||
      painter.testRenderHint(QPainter::Antialiasing) ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    painter.drawRect(bounds.left, bounds.top, width - 1, height - 1);
    return;
  }
  // The side spans skip the first and last row, which the horizontal spans already cover. For 10
  // by 6 at the origin these are rows 0 and 5, then columns 0 and 9 over rows 1 to 4.
  painter.fillRect(bounds.left, bounds.top, width, 1, color);
  painter.fillRect(bounds.left, bounds.bottom - 1, width, 1, color);
  painter.fillRect(bounds.left, bounds.top + 1, 1, height - 2, color);
  painter.fillRect(bounds.right - 1, bounds.top + 1, 1, height - 2, color);
}

void ControlWidget::DrawBorder(QPainter& painter) {
  DrawControlFrame(painter, Bounds(), palette().color(QPalette::Mid));
}

void ControlWidget::PaintContent(painting::ICanvas& /*canvas*/, QPainter& /*painter*/) {}

void ControlWidget::PaintWithBorder(QPainter& painter) {
  // Drawn before the clip is set, which would cut the border off.
  if (border_style_ == ControlBorderStyle::Default) DrawBorder(painter);
  const Rect client = ClientBounds();
  painter.setClipRect(client.left, client.top, client.Width(), client.Height());
  if (!raw_fonts_) raw_fonts_ = std::make_unique<qt::RawFontCache>();
  qt::QtCanvas canvas(painter, raw_fonts_.get());
  PaintContent(canvas, painter);
}

Rect ControlWidget::PaintBounds() const {
  return painting_ ? paint_bounds_ : Rect{0, 0, width(), height()};
}

void ControlWidget::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect();
  // QRect's right and bottom are the last pixels inside, while Rect's are one past them: x 10 with
  // width 20 gives right() 29, stored as 30.
  paint_bounds_ = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  painting_ = true;
  Finally done([this] { painting_ = false; });
  QPainter painter(this);
  PaintWithBorder(painter);
}

void ControlWidget::MouseDown(Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*modifiers*/,
                              int32_t x, int32_t y, bool double_click) {
  mouse_down_pos_ = {x, y};
  if (!double_click && CanFocusOnClick() && !hasFocus()) {
    // Set before setFocus, which can deliver focusInEvent at once, so the focus hooks see the
    // cause.
    activate_type_ = ControlActivateType::ByMouse;
    setFocus(Qt::MouseFocusReason);
  }
  mouse_button_pressed_ = true;
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), p.x(), p.y(), false);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseDown(event->button(), event->modifiers(), p.x(), p.y(), true);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* /*event*/) { mouse_button_pressed_ = false; }

void ControlWidget::contextMenuEvent(QContextMenuEvent* event) {
  const Point point{event->pos().x(), event->pos().y()};
  // Accepted before the check, so a request over a child part does not go on to the parent widget.
  event->accept();
  // Over a scroll bar or the size grip the child part answers, and no menu shows.
  if (IsChildControlCapturingMouse() || IsPointOverChildControls(point)) return;
  is_popup_menu_shown_ = true;
  ShowContextMenu(event->globalPos());
  is_popup_menu_shown_ = false;
}

bool ControlWidget::focusNextPrevChild(bool next) {
  // A control that wants Tab keeps it; Ctrl+Tab (handled in event) still moves on.
  if ((keys_ & static_cast<uint32_t>(ControlKey::Tab)) != 0 && hasFocus()) return false;
  return QWidget::focusNextPrevChild(next);
}

bool ControlWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool control_held = (key->modifiers() & Qt::ControlModifier) != 0;
    // A wanted Tab goes straight to keyPressEvent, because QWidget::event would try to move the
    // focus first. The move below names the QWidget version, since the override refuses while Tab
    // is a wanted key.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      if ((WantedKeysDialogCode(control_held) & 2) != 0) {
        keyPressEvent(key);
        return true;
      }
      // Ctrl+Tab leaves the control.
      if (QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab &&
                                      (key->modifiers() & Qt::ShiftModifier) == 0)) {
        return true;
      }
    }
  }
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (!isEnabled()) return QWidget::event(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      bool handled = false;
      // A scale change of 0.05 becomes 0.05 * 400 = 20. A zoom the hook leaves unhandled goes on
      // to QWidget.
      GestureZoom(static_cast<int32_t>(std::lround(gesture->value() * kZoomDeltaPerScale)),
                  handled);
      if (handled) {
        event->accept();
        return true;
      }
    } else if (gesture->gestureType() == Qt::PanNativeGesture) {
      GesturePan(static_cast<int32_t>(gesture->delta().x()),
                 static_cast<int32_t>(gesture->delta().y()));
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void ControlWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FocusReceived();
  FocusChanged();
}

void ControlWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  FocusLost();
  FocusChanged();
}

void ControlWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  BoundsChanged();
}

void ControlWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  switch (event->type()) {
    case QEvent::EnabledChange:
      EnabledChanged();
      break;
    case QEvent::FontChange:
      FontChanged();
      break;
    case QEvent::PaletteChange:
      // A palette change replaces a theme assigned earlier through SetLookAndFeel.
      look_and_feel_ = ThemeFromPalette(palette());
      LookAndFeelChanged();
      break;
    default:
      break;
  }
}

void ControlWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come each time the widget appears, but HandleCreated runs on the first alone,
  // ahead of VisibleChanged.
  if (!handle_created_) {
    handle_created_ = true;
    HandleCreated();
  }
  VisibleChanged();
}

}  // namespace qw
