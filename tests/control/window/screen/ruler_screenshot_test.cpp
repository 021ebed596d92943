// The published control with both rulers on a real X display (run under xvfb-run): the horizontal
// ruler stands along the top of the client area and the vertical one along its left, each drawn
// (band, tick marks, numbers) and the view beside them. The grab goes to the test's output folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <functional>
#include <set>

#include "base/utf.h"
#include "control/ruler/ruler_view_info.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_controls.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using testing::Grab;
using testing::OutputFolder;
using testing::PumpUntilShown;
using testing::Settle;

struct StripInk {
  int dark = 0;     // pixels of the numbers and tick marks
  int colours = 0;  // distinct colours: background, band, active area, ink
};

StripInk InkIn(const QImage& image, const QRect& strip) {
  StripInk ink;
  std::set<QRgb> colours;
  for (int y = strip.top(); y <= strip.bottom(); ++y) {
    for (int x = strip.left(); x <= strip.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      colours.insert(pixel);
      if (qGray(pixel) < 100) ++ink.dark;
    }
  }
  ink.colours = static_cast<int>(colours.size());
  return ink;
}

TEST(RulersOnScreen, BothRulersAreDrawnBesideTheView) {
  InitializeDocumentEngine();
  RichEditControl control;
  control.resize(900, 700);
  control.LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "python-docx-tab-stops.docx").string()));
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  ASSERT_TRUE(PumpUntilShown([&control] {
    RichEditView* view = control.ActiveView();
    return view != nullptr && view->PageViewInfos().Count() > 0;
  }));
  HorizontalRulerControl* horizontal = control.GetHorizontalRuler();
  VerticalRulerControl* vertical = control.GetVerticalRuler();
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  ASSERT_TRUE(PumpUntilShown([&] {
    return horizontal->ViewInfo() != nullptr && horizontal->ViewInfo()->IsReady() &&
           vertical->ViewInfo() != nullptr && vertical->ViewInfo()->IsReady();
  })) << "the rulers get a view info once the caret has a place";
  Settle();

  const QImage shot = Grab(control);
  shot.save(QString::fromStdString((OutputFolder() / "control_rulers.png").string()));
  ASSERT_TRUE(horizontal->isVisible());
  ASSERT_TRUE(vertical->isVisible());

  // The horizontal ruler spans the top, the vertical one the left, from the same corner.
  const QRect top = horizontal->geometry();
  const QRect left = vertical->geometry();
  EXPECT_EQ(top.topLeft(), left.topLeft());
  EXPECT_GT(top.width(), 800);
  EXPECT_GT(left.height(), 600);
  // Numbers in 7 pt with 14 pixels around them.
  EXPECT_GE(top.height(), 20);
  EXPECT_LE(top.height(), 40);
  EXPECT_EQ(left.width(), top.height());
  // The view lies below and right of the rulers.
  const Rect view = control.GetViewBoundsInLayoutUnits();
  const Rect view_pixels =
      control.GetDocumentModelOrNull()->LayoutUnitConverter().LayoutUnitsToPixels(
          view, control.DpiX(), control.DpiY());
  EXPECT_GE(view_pixels.top, top.bottom());
  EXPECT_GE(view_pixels.left, left.right());

  // Past the corner square, each strip shows the band, the active area and ink.
  const QRect top_strip(top.left() + top.height(), top.top(), top.width() - top.height(),
                        top.height());
  const QRect left_strip(left.left(), left.top() + top.height(), left.width(),
                         left.height() - top.height());
  const StripInk top_ink = InkIn(shot, top_strip);
  const StripInk left_ink = InkIn(shot, left_strip);
  EXPECT_GT(top_ink.dark, 100) << "numbers and ticks on the horizontal ruler";
  EXPECT_GE(top_ink.colours, 3);
  EXPECT_GT(left_ink.dark, 100) << "numbers and ticks on the vertical ruler";
  EXPECT_GE(left_ink.colours, 3);
}

TEST(RulersOnScreen, RightClickOpensNoMenuAndClickKeepsTheFocus) {
  InitializeDocumentEngine();
  RichEditControl control;
  control.resize(900, 700);
  control.show();
  control.activateWindow();
  control.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  Settle();
  HorizontalRulerControl* horizontal = control.GetHorizontalRuler();
  ASSERT_NE(horizontal, nullptr);
  ASSERT_TRUE(PumpUntilShown([&control] { return control.hasFocus(); }));
  QTest::mouseClick(horizontal, Qt::LeftButton, {}, QPoint(200, 10));
  QTest::mouseClick(horizontal, Qt::RightButton, {}, QPoint(200, 10));
  Settle();
  EXPECT_TRUE(control.hasFocus());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace qw
