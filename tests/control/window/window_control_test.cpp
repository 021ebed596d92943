// The window base under the offscreen platform: the keys it keeps, focus on click, its bounds,
// and a subclass that makes the editing control's overrides: no context menu over a scroll bar,
// a zoom gesture within the zoom limits.
#include "control/window/window_control.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <vector>

#include "qt_application_environment.h"

namespace qw {
namespace {

// As the editing control: a vertical scroll bar at the right, the zoom of its behaviour
// options, and what reached it.
class EditingControlLike final : public ControlWidget {
 public:
  explicit EditingControlLike(QWidget* parent = nullptr) : ControlWidget(parent) {
    SetWantedKeys(static_cast<uint32_t>(ControlKey::Arrows) |
                  static_cast<uint32_t>(ControlKey::Tab));
    scroll_bar = new QScrollBar(Qt::Vertical, this);
  }
  std::vector<int> keys;
  float zoom = 1.0F;
  float min_zoom = 0.1F;
  float max_zoom = 5.0F;
  int menus = 0;
  QScrollBar* scroll_bar;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
  void resizeEvent(QResizeEvent* event) override {
    ControlWidget::resizeEvent(event);
    scroll_bar->setGeometry(width() - 16, 0, 16, height());
  }
  bool IsPointOverChildControls(Point point) const override {
    if (scroll_bar->isVisible() && scroll_bar->geometry().contains(point.x, point.y)) return true;
    return ControlWidget::IsPointOverChildControls(point);
  }
  void GestureZoom(int32_t delta, bool& handled) override {
    zoom = std::clamp(zoom + static_cast<float>(delta) / 400.0F, min_zoom, max_zoom);
    handled = true;
  }
  void ShowContextMenu(const QPoint&) override { ++menus; }
};

// Offscreen unless the caller chose a platform.
[[maybe_unused]] const int kOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0);
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

class WindowControlTest : public ::testing::Test {
 protected:
  WindowControlTest() {
    window_.resize(400, 300);
    control_ = new EditingControlLike(&window_);
    control_->setGeometry(0, 0, 300, 200);
    other_ = new QWidget(&window_);
    other_->setFocusPolicy(Qt::StrongFocus);
    other_->setGeometry(300, 0, 100, 100);
    window_.show();
    window_.activateWindow();
    QApplication::processEvents();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(control_, &press);
  }

  QWidget window_;
  EditingControlLike* control_;
  QWidget* other_;
};

TEST_F(WindowControlTest, TabAndArrowsReachTheControlAndCtrlTabMovesOn) {
  control_->setFocus();
  ASSERT_TRUE(control_->hasFocus());
  for (int key : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down}) Key(key);
  EXPECT_EQ(control_->keys, (std::vector<int>{Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down}));
  EXPECT_TRUE(control_->hasFocus());
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_FALSE(control_->hasFocus());
  EXPECT_TRUE(other_->hasFocus());
  // Arrows 1 + Tab 2, and without Tab while Ctrl is held.
  EXPECT_EQ(control_->WantedKeysDialogCode(false), 3);
  EXPECT_EQ(control_->WantedKeysDialogCode(true), 1);
}

TEST_F(WindowControlTest, AClickFocusesTheControlButADoubleClickDoesNot) {
  other_->setFocus();
  const QPointF at(20, 20);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, at, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(control_, &twice);
  EXPECT_TRUE(other_->hasFocus());
  EXPECT_EQ(control_->MouseDownPos(), (Point{20, 20}));
  QMouseEvent once(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(control_, &once);
  EXPECT_TRUE(control_->hasFocus());
  EXPECT_EQ(control_->ActivateType(), ControlActivateType::ByMouse);
  EXPECT_TRUE(control_->IsMouseInPressedArea(21, 21));
  EXPECT_FALSE(control_->IsMouseInPressedArea(200, 21));
}

TEST_F(WindowControlTest, WithoutBoundsTheBoundsAreTheWidgetsRectangle) {
  ControlWidget plain;
  plain.resize(321, 123);
  EXPECT_EQ(plain.Bounds(), (Rect{0, 0, 321, 123}));
  plain.SetBorderStyle(ControlBorderStyle::Default);
  EXPECT_EQ(plain.ClientBounds(), (Rect{1, 1, 320, 122}));
  plain.SetBounds({10, 10, 50, 60});
  EXPECT_EQ(plain.Bounds(), (Rect{10, 10, 50, 60}));
  EXPECT_FLOAT_EQ(plain.InternalScaleFactor(), 1.0F) << "96 dpi under the offscreen platform";
}

TEST_F(WindowControlTest, NoContextMenuOverAVisibleScrollBar) {
  const QPoint over_bar(295, 50);
  QContextMenuEvent on_bar(QContextMenuEvent::Mouse, over_bar, control_->mapToGlobal(over_bar));
  QApplication::sendEvent(control_, &on_bar);
  EXPECT_EQ(control_->menus, 0);
  EXPECT_TRUE(on_bar.isAccepted());
  const QPoint in_text(50, 50);
  QContextMenuEvent on_text(QContextMenuEvent::Mouse, in_text, control_->mapToGlobal(in_text));
  QApplication::sendEvent(control_, &on_text);
  EXPECT_EQ(control_->menus, 1);
}

TEST_F(WindowControlTest, AZoomGestureAddsDeltaOver400WithinTheLimits) {
  struct Case {
    double scale_change;
    float zoom;
  };
  // A device of the test's own: the shared default one would outlive the application.
  const QPointingDevice touch_pad(u"pad"_qs, 1, QInputDevice::DeviceType::TouchPad,
                                  QPointingDevice::PointerType::Finger,
                                  QInputDevice::Capability::Position, 2, 0);
  // 0.25 of scale is a delta of 100: a quarter more.
  for (const Case& c : {Case{0.25, 1.25F}, Case{-0.5, 0.75F}, Case{10, 5.0F}, Case{-10, 0.1F}}) {
    QNativeGestureEvent gesture(Qt::ZoomNativeGesture, &touch_pad, 2, QPointF(10, 10),
                                QPointF(10, 10), QPointF(10, 10), c.scale_change, QPointF());
    QApplication::sendEvent(control_, &gesture);
    EXPECT_FLOAT_EQ(control_->zoom, c.zoom) << c.scale_change;
  }
}

// The frame is drawn pixel for pixel as the stroked rectangle it stands for: on whole pixels
// (filled spans), and scaled, translucent or smoothed (stroked), at sizes down to 2 x 2 and on
// an image wider than the frame.
TEST(ControlFrame, DrawsThePixelsOfTheStrokedRectangle) {
  struct Case {
    Rect bounds;
    QColor color;
    double scale;
    bool smooth;
  };
  const QColor mid(160, 160, 164);
  const Case cases[] = {
      {{0, 0, 40, 30}, mid, 1, false},
      {{3, 5, 5, 7}, mid, 1, false},
      {{1, 1, 2, 9}, mid, 1, false},
      {{7, 2, 33, 3}, mid, 1, false},
      {{0, 0, 40, 30}, mid, 1.5, false},
      {{2, 3, 19, 17}, mid, 2, false},
      {{0, 0, 40, 30}, QColor(0, 0, 255, 100), 1, false},
      {{4, 4, 30, 20}, mid, 1, true},
      {{5, 5, 6, 30}, mid, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.bounds.left << "," << c.bounds.top << " " << c.bounds.right << ","
                 << c.bounds.bottom << " scale " << c.scale);
    QImage drawn(48, 40, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    QImage stroked = drawn;
    {
      QPainter painter(&drawn);
      painter.scale(c.scale, c.scale);
      painter.setRenderHint(QPainter::Antialiasing, c.smooth);
      DrawControlFrame(painter, c.bounds, c.color);
      // The same pen and brush are left for what is painted next.
      EXPECT_EQ(painter.pen().color(), c.color);
      EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    }
    {
      QPainter painter(&stroked);
      painter.scale(c.scale, c.scale);
      painter.setRenderHint(QPainter::Antialiasing, c.smooth);
      painter.setPen(c.color);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(c.bounds.left, c.bounds.top, c.bounds.Width() - 1, c.bounds.Height() - 1);
    }
    EXPECT_EQ(drawn, stroked);
  }
}

}  // namespace
}  // namespace qw
