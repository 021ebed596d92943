// A document in the print layout view inside the window base, on a real X display (run under
// xvfb-run): scrolled and zoomed, the window's pixels outside the sheets and their frames are the
// backdrop's colour, and each sheet shows its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "../qt_application_environment.h"
#include "control/window/window_control.h"
#include "model/core/layout_unit_converters.h"
#include "screen_support.h"
#include "view/print_layout/print_layout_fixture.h"

namespace qw {
namespace {

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// The control's paint: the backdrop, then the view's pages and decorations.
class ViewWidget final : public ControlWidget {
 public:
  ViewWidget(RichEditView& view, RichEditViewPainter& painter,
             RichEditViewBackgroundPainter& background)
      : view_(view), painter_(painter), background_(background) {}

  // How many paints reached the widget.
  int Paints() const { return paints_; }

 protected:
  void PaintContent(painting::ICanvas& canvas, QPainter& /*painter*/) override {
    ++paints_;
    view_.BeginDocumentRendering();
    background_.Draw(canvas, ClientBounds());
    painter_.Draw(canvas, nullptr);
    painter_.DrawDecorators(canvas);
    view_.EndDocumentRendering();
  }

 private:
  RichEditView& view_;
  RichEditViewPainter& painter_;
  RichEditViewBackgroundPainter& background_;
  int paints_ = 0;
};

class OnScreenTest : public testing::PrintLayoutFixture {
 protected:
  OnScreenTest() : PrintLayoutFixture(400) {}
};

TEST_F(OnScreenTest, AroundTheSheetsIsTheBackdropAndEverySheetShowsText) {
  constexpr int kWidth = 900;
  constexpr int kHeight = 700;
  MakeView();
  const DocumentLayoutUnitConverter& converter = Model().LayoutUnitConverter();
  const float dpi = converter.ScreenDpi();
  ActivateAndLayOut({0, 0, converter.PixelsToLayoutUnits(kWidth, dpi),
                     converter.PixelsToLayoutUnits(kHeight, dpi)});
  // Zoomed out and scrolled into the second page, so that several sheets show, cut by the edges.
  view_->SetZoomFactor(0.4F);
  Render();
  view_->ResetPages(PageGenerationStrategyType::RunningHeight);
  view_->PageViewInfoGenerator().SetTopInvisibleHeight(4000);
  view_->GeneratePages();
  Render();
  ASSERT_GE(view_->PageViewInfos().Count(), 2);

  ViewWidget widget(*view_, *painter_, *background_);
  widget.resize(kWidth, kHeight);
  widget.show();
  ASSERT_TRUE(widget.windowHandle() != nullptr);
  // The screen holds the widget's pixels once the display has shown the window and a paint of
  // it has gone there; a grab before that reads the empty screen, black (as it did in an
  // optimised build, right after a test whose window stood where this one stands).
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  ASSERT_TRUE(testing::PumpUntilShown([&widget] { return widget.Paints() > 0; }));
  testing::Settle();
  const QImage shot = testing::Grab(widget);
  ASSERT_EQ(shot.width(), kWidth);
  ASSERT_EQ(shot.height(), kHeight);

  const QRgb backdrop = theme_.backdrop_color | 0xFF000000;
  std::vector<QRect> sheets;
  for (int32_t i = 0; i < view_->PageViewInfos().Count(); ++i) {
    const RectF r = painter_->PhysicalToPixels(view_->PageViewInfos().GetItem(i)->ClientBounds());
    // The frame lies on the sheet's edge, a pixel either way.
    sheets.push_back(QRectF(r.x, r.y, r.width, r.height).toAlignedRect().adjusted(-2, -2, 2, 2));
  }
  int64_t outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool on_sheet = false;
      for (const QRect& sheet : sheets) on_sheet = on_sheet || sheet.contains(x, y);
      if (on_sheet) continue;
      ++outside;
      ASSERT_EQ(shot.pixel(x, y) | 0xFF000000, backdrop) << x << "," << y;
    }
  }
  EXPECT_GT(outside, 0);
  if (const char* out = std::getenv("QW_SCREENSHOT")) shot.save(out);
  int32_t checked = 0;
  for (const QRect& sheet : sheets) {
    const QRect inside = sheet.adjusted(4, 4, -4, -4).intersected(shot.rect());
    // A sheet cut off after its top margin shows no text yet.
    if (inside.height() < sheet.height() / 4) continue;
    ++checked;
    int64_t ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (qGray(shot.pixel(x, y)) < 128) ++ink;
    EXPECT_GT(ink, 50) << "a sheet without text at " << sheet.x() << "," << sheet.y();
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
}  // namespace qw
