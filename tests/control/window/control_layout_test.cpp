// How the published control divides its window: the scroll bars as their options and the page
// width say, the size grip, overlay scroll bars, a minimized window, a new style's bar
// thickness, the middle-button scrolling, the periodic refresh of the vertical bar and its range
// once the worker has laid the document out.
// Offscreen, synthetic Qt events, the control's timers ticked by hand.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "base/stream.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/ruler_options.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"

namespace qw {
namespace {

using testing::Pump;
using testing::PumpUntil;

const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

// A style whose scroll bars are `extent` thick and, when `transient`, float over the content.
class BarStyle final : public QProxyStyle {
 public:
  BarStyle(int extent, bool transient) : extent_(extent), transient_(transient) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_ScrollBarExtent) return extent_;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ScrollBar_Transient) return transient_ ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  int extent_;
  bool transient_;
};

class ControlLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void Show(int width, int height, const std::u16string& text = {}) {
    control_.resize(width, height);
    if (text.empty())
      control_.DocumentServer().LoadDocument(Utf8ToUtf16(kTables.string()));
    else
      control_.DocumentServer().SetText(text);
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_, false));
    Pump();
  }
  RichEditControlCustomOptions& Options() { return *control_.Options(); }
  void Resize(int width, int height) {
    control_.resize(width, height);
    Pump();
  }
  // The horizontal bar shown and the size grip there, or both absent.
  void ExpectHorizontalBar(bool shown, const char* where) {
    EXPECT_EQ(control_.ScrollBars().HorizontalWidget().isVisible(), shown) << where;
    EXPECT_EQ(control_.SizeGripBounds().Width() > 0, shown) << where;
  }

  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
};

TEST_F(ControlLayoutTest, WithVerticalAutoTheBarShowsForOneLine) {
  Show(600, 400, u"One line");
  ASSERT_EQ(Options().VerticalScrollbar().Visibility(), RichEditScrollbarVisibility::Auto);
  EXPECT_TRUE(control_.ScrollBars().VerticalWidget().isVisible());
  Options().VerticalScrollbar().SetVisibility(RichEditScrollbarVisibility::Hidden);
  Pump();
  EXPECT_FALSE(control_.ScrollBars().VerticalWidget().isVisible());
}

// Horizontal Auto: no bar and no size grip while the page fits the view; both once the view is
// narrower than the page, the grip in the corner between the bars.
TEST_F(ControlLayoutTest, HorizontalAutoShowsTheBarAndTheGripOnlyForAPageWiderThanTheView) {
  Show(1200, 600);
  ExpectHorizontalBar(false, "a page narrower than the view");
  Resize(400, 600);
  ExpectHorizontalBar(true, "a page wider than the view");
  const Rect grip = control_.SizeGripBounds();
  const Rect client = control_.ClientBoundsValue();
  EXPECT_EQ(grip.left, client.right);
  EXPECT_EQ(grip.top, client.bottom);
  Options().HorizontalScrollbar().SetVisibility(RichEditScrollbarVisibility::Hidden);
  Pump();
  ExpectHorizontalBar(false, "hidden by the option");
}

// The widest page counts before it is laid out or shown: three portrait pages, then a landscape
// section below the window. The bar shows once that page, gaps included, is more than one unit
// wider than the viewport, and not at exactly one.
TEST_F(ControlLayoutTest, HorizontalAutoShowsTheBarForAWiderSectionPastTheThresholdOfOne) {
  MemoryStream rtf(
      "{\\rtf1\\ansi\\paperw12240\\paperh15840 one\\page two\\page three\\sect\\sectd"
      "\\lndscpsxn\\pgwsxn15840\\pghsxn12240 wide\\par}");
  control_.resize(1300, 400);
  control_.DocumentServer().LoadDocument(rtf, RichEditDocumentFormat::Rtf);
  control_.show();
  ASSERT_TRUE(PumpUntil([this] {
    RichEditView* view = control_.ViewHost().ActiveView();
    return view != nullptr && view->DocumentLayout().Pages().Count() == 4 &&
           view->PageViewInfos().Count() > 0;
  }));
  Pump();
  Options().HorizontalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  Options().VerticalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  Pump();
  RichEditView& view = *control_.ViewHost().ActiveView();
  ASSERT_EQ(view.PageViewInfos().Last()->GetPage()->PageIndex(), 0) << "only the first page shows";
  const PageViewInfoGenerator& generator = view.PageViewInfoGenerator();
  ASSERT_EQ(generator.ScaleFactor(), 1.0F);
  // 11 inches at 96 dpi and the 19 + 19 pixels between pages.
  const int64_t widest = 1056 + generator.HorizontalPageGap();
  ExpectHorizontalBar(false, "a window wider than the widest page");
  EXPECT_EQ(generator.MaxPageWidth(), widest);
  // Sizes the window so that the viewport is `width` wide.
  const auto viewport = [&](int64_t width) {
    for (int i = 0; i < 3 && generator.ViewPortBounds().Width() != width; ++i)
      Resize(control_.width() + static_cast<int>(width - generator.ViewPortBounds().Width()), 400);
    ASSERT_EQ(generator.ViewPortBounds().Width(), width);
  };
  viewport(widest - 1);
  ExpectHorizontalBar(false, "the widest page exactly one unit wider than the viewport");
  viewport(widest - 2);
  ExpectHorizontalBar(true, "the widest page two units wider than the viewport");
}

// Overlay scroll bars float over the view: the client keeps the whole window, no size grip.
TEST_F(ControlLayoutTest, OverlayScrollBarsKeepTheClientBoundsAndHaveNoSizeGrip) {
  BarStyle overlay(12, true);
  control_.setStyle(&overlay);
  Show(500, 400);
  Options().HorizontalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  Options().VerticalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  Options().HorizontalScrollbar().SetVisibility(RichEditScrollbarVisibility::Visible);
  Pump();
  ASSERT_TRUE(control_.ScrollBars().HorizontalWidget().isVisible());
  ASSERT_TRUE(control_.ScrollBars().VerticalWidget().isVisible());
  // The whole window less its one-pixel border.
  EXPECT_EQ(control_.ClientBoundsValue(), (Rect{1, 1, 499, 399}));
  EXPECT_EQ(control_.SizeGripBounds(), Rect{});
  control_.setStyle(nullptr);
}

// A new style with thicker bars lays the control out again with them.
TEST_F(ControlLayoutTest, AStyleWithAnotherBarThicknessRelaysTheControlOut) {
  BarStyle thin(10, false);
  control_.setStyle(&thin);
  Show(500, 400);
  EXPECT_EQ(control_.ScrollBars().VerticalWidget().width(), 10);
  const int32_t right = control_.ClientBoundsValue().right;
  BarStyle thick(30, false);
  control_.setStyle(&thick);
  Pump();
  EXPECT_EQ(control_.ScrollBars().VerticalWidget().width(), 30);
  EXPECT_EQ(control_.ClientBoundsValue().right, right - 20);
  control_.setStyle(nullptr);
}

// While the window is minimized the control keeps the layout of before.
TEST_F(ControlLayoutTest, WhileTheWindowIsMinimizedTheLastClientRectangleIsUsed) {
  QWidget window;
  control_.setParent(&window);
  window.resize(700, 500);
  control_.setGeometry(0, 0, 600, 400);
  window.show();
  Show(600, 400);
  const Rect before = control_.ClientBoundsValue();
  window.setWindowState(Qt::WindowMinimized);
  Pump();
  if (!window.isMinimized()) {
    control_.setParent(nullptr);
    GTEST_SKIP() << "the platform does not minimize";
  }
  Resize(300, 200);
  EXPECT_EQ(control_.ClientBoundsValue(), before);
  window.setWindowState(Qt::WindowNoState);
  Pump();
  control_.resize(301, 201);
  Pump();
  EXPECT_NE(control_.ClientBoundsValue(), before);
  control_.setParent(nullptr);
}

TEST_F(ControlLayoutTest, WithoutAutoSizeTheRequestedSizeStands) {
  Show(500, 400);
  ASSERT_EQ(control_.AutoSizeMode(), RichEditAutoSizeMode::None);
  control_.SetControlBounds(0, 0, 333, 222);
  EXPECT_EQ(control_.size(), QSize(333, 222));
}

// The middle button held scrolls a line a step towards the pointer, up or down only.
TEST_F(ControlLayoutTest, AMiddleButtonDragScrollsOnlyVerticallyOneLineAStep) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"A line of text in a long document\r";
  Show(500, 400, text);
  // The whole document laid out first: while pages are still added the bar's range grows, and a
  // line would move the bar by another amount at each step.
  control_.ViewHost().ActiveView()->Formatter()->WaitForPrimaryLayoutComplete();
  Options().HorizontalScrollbar().SetVisibility(RichEditScrollbarVisibility::Visible);
  Pump();
  QScrollBar& vertical = control_.ScrollBars().VerticalWidget();
  QScrollBar& horizontal = control_.ScrollBars().HorizontalWidget();
  const QPointF anchor(200, 100);
  QMouseEvent press(QEvent::MouseButtonPress, anchor, control_.mapToGlobal(anchor),
                    Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(&control_, &press);
  ControlTimer* timer = control_.ScrollBars().MiddleButtonTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->IsActive());
  EXPECT_EQ(timer->Interval(), 20);
  const auto move_to = [this](QPointF p) {
    QMouseEvent move(QEvent::MouseMove, p, control_.mapToGlobal(p), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&control_, &move);
  };
  // The steps are ticked by hand, without running the event loop, where the live timer would
  // add steps of its own as often as 20 ms pass.
  const int h_before = horizontal.value();
  const int v_before = vertical.value();
  // Down and to the right: the document moves down a line a step, never sideways.
  move_to(anchor + QPointF(150, 120));
  std::vector<int> values{vertical.value()};
  for (int i = 0; i < 3; ++i) {
    timer->Tick();
    values.push_back(vertical.value());
  }
  const int line = values[1] - values[0];
  EXPECT_GT(line, 0);
  EXPECT_EQ(values[2] - values[1], line);
  EXPECT_EQ(values[3] - values[2], line);
  EXPECT_EQ(horizontal.value(), h_before);
  // Above the anchor it goes back up; beside it nothing moves.
  move_to(anchor + QPointF(0, -60));
  timer->Tick();
  EXPECT_EQ(vertical.value(), values[3] - line);
  move_to(anchor + QPointF(200, 0));
  timer->Tick();
  EXPECT_EQ(vertical.value(), values[3] - line);
  EXPECT_EQ(horizontal.value(), h_before);
  QMouseEvent release(QEvent::MouseButtonRelease, anchor, control_.mapToGlobal(anchor),
                      Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&control_, &release);
  EXPECT_FALSE(timer->IsActive());
  EXPECT_GT(vertical.value(), v_before);
}

// The worker's pages update the vertical bar as they come, one update serving all the pages
// finished before it runs. Once the worker has laid the document out to its end, after the load
// and again after a key at the start, the bar is as an update made then would set it, and its end
// shows the last page.
TEST_F(ControlLayoutTest, TheVerticalBarReachesTheLastPageOnceTheWorkerFinishes) {
  std::u16string text;
  for (int i = 0; i < 2000; ++i) text += u"A line of text in a long document\r";
  Show(500, 400, text);
  RichEditView& view = *control_.ViewHost().ActiveView();
  ASSERT_NE(view.Formatter(), nullptr);
  QScrollBar& bar = control_.ScrollBars().VerticalWidget();
  const auto laid_out = [&view] {
    BackgroundFormatter& formatter = *view.Formatter();
    formatter.SuspendWorkThread();
    const bool complete = formatter.PrimaryLayoutComplete();
    formatter.ResumeWorkThread();
    return complete;
  };
  const auto expect_whole_document = [&](const char* when) {
    SCOPED_TRACE(when);
    // A busy machine lays the pages out slowly.
    for (int i = 0; i < 10 && !laid_out(); ++i) PumpUntil(laid_out);
    ASSERT_TRUE(laid_out());
    Pump();
    const int maximum = bar.maximum();
    const int page_step = bar.pageStep();
    const int value = bar.value();
    ASSERT_GT(maximum, bar.minimum());
    view.SuspendFormatting();
    view.UpdateVerticalScrollBar();
    view.ResumeFormatting();
    EXPECT_EQ(bar.maximum(), maximum);
    EXPECT_EQ(bar.pageStep(), page_step);
    EXPECT_EQ(bar.value(), value);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    Pump();
    ASSERT_GT(view.PageViewInfos().Count(), 0);
    EXPECT_EQ(view.PageViewInfos().Last()->GetPage(), view.DocumentLayout().Pages().Last());
    bar.triggerAction(QAbstractSlider::SliderToMinimum);
    Pump();
  };
  expect_whole_document("after the load");
  ASSERT_GT(view.DocumentLayout().Pages().Count(), 20);
  // A new paragraph at the start: every page after it is laid out again.
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&control_, Qt::Key_Return);
  expect_whole_document("after a key at the start");
}

}  // namespace
}  // namespace qw
