// The rulers of the published control under the offscreen platform: their thickness from the
// tick-mark font, the marker images and their cache, the tick images, and when a caret move
// rebuilds the horizontal ruler.
#include "control/window/ruler_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <typeindex>

#include "base/utf.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_hot_zones.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_painters.h"
#include "formats/startup/document_engine_startup.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

bool PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void Pump() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

class RulerControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void SetUp() override {
    control_.resize(900, 700);
    control_.LoadDocument(Utf8ToUtf16(
        (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "python-docx-tab-stops.docx").string()));
    control_.show();
    control_.activateWindow();
    control_.setFocus();
    ASSERT_TRUE(PumpUntil([this] {
      const RulerViewInfoBase* info = Horizontal().ViewInfo();
      return info != nullptr && info->IsReady() && Vertical().ViewInfo() != nullptr &&
             Vertical().ViewInfo()->IsReady();
    }));
    Pump();
  }

  HorizontalRulerControl& Horizontal() { return *control_.GetHorizontalRuler(); }
  VerticalRulerControl& Vertical() { return *control_.GetVerticalRuler(); }
  HorizontalRulerViewInfo& HorizontalInfo() {
    return static_cast<HorizontalRulerViewInfo&>(*Horizontal().ViewInfo());
  }

  RichEditControl control_;
};

TEST_F(RulerControlsTest, BothRulersAreAsThickAsTheNumbersWithFourteenPixelsAround) {
  const QFontMetricsF metrics(Horizontal().TickMarkFont());
  EXPECT_EQ(Horizontal().TickMarkFont().pointSizeF(), 7.0);
  const int expected = static_cast<int>(std::ceil(metrics.height())) + 14;
  EXPECT_EQ(Horizontal().GetRulerSizeInPixels(), expected);
  EXPECT_EQ(Vertical().GetRulerSizeInPixels(), expected);
  EXPECT_EQ(Horizontal().height(), expected);
  EXPECT_EQ(Vertical().width(), expected);
}

TEST_F(RulerControlsTest, TheRulersTakeNoFocus) {
  EXPECT_EQ(Horizontal().focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Vertical().focusPolicy(), Qt::NoFocus);
  QTest::mouseClick(&Horizontal(), Qt::LeftButton, {}, QPoint(300, 8));
  QTest::mouseClick(&Vertical(), Qt::RightButton, {}, QPoint(8, 300));
  Pump();
  EXPECT_FALSE(Horizontal().hasFocus());
  EXPECT_FALSE(Vertical().hasFocus());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(RulerControlsTest, DisabledMarkersAreLightenedChannelByChannel) {
  struct Case {
    QColor in;
    QColor out;
  };
  // Trunc(255 - 0.33 * (255 - c)) for each of red, green and blue.
  static const Case kRows[] = {
      {QColor(0, 0, 0), QColor(170, 170, 170)},
      {QColor(100, 200, 255), QColor(203, 236, 255)},
      {QColor(255, 255, 255), QColor(255, 255, 255)},
  };
  for (const Case& row : kRows) {
    EXPECT_EQ(ColorBasedRulerElementPainter::DisabledColor(row.in), row.out)
        << row.in.name().toStdString();
  }
}

TEST_F(RulerControlsTest, EmptyTickBoundsStillGiveOnePixelImages) {
  const QImage image = RulerPainter::GenerateImage(Rect{}, Qt::black);
  EXPECT_EQ(image.size(), QSize(1, 1));
  EXPECT_FALSE(Horizontal().CurrentPainter().HalfTickImage().isNull());
  EXPECT_FALSE(Vertical().CurrentPainter().QuarterTickImage().isNull());
}

TEST_F(RulerControlsTest, EachMarkerImageIsMadeOncePerClassAndEnabledState) {
  ColorBasedRulerElementPainter painter(Horizontal(), Qt::black);
  std::set<std::type_index> with_image;
  int column_resizers = 0;
  for (const Ref<RulerHotZone>& zone : HorizontalInfo().HotZones()) {
    const QImage* first = painter.GetImage(*zone);
    EXPECT_EQ(first, painter.GetImage(*zone)) << "taken from the cache";
    if (dynamic_cast<const ColumnResizerHotZone*>(zone.Get()) != nullptr) {
      ++column_resizers;
      EXPECT_EQ(first, nullptr) << "column resizers have no image";
      EXPECT_EQ(
          Horizontal().CalculateHotZoneSize(*zone),
          (Size{Horizontal().PixelsToLayoutUnitsX(16), Horizontal().PixelsToLayoutUnitsY(16)}));
    }
    const RulerHotZone& kind = *zone;
    if (first != nullptr) with_image.insert(typeid(kind));
  }
  EXPECT_FALSE(with_image.empty()) << "the tab stops and indents of the paragraph";
  EXPECT_EQ(painter.CreatedImageCount(), static_cast<int>(with_image.size()));

  // A ghost (a disabled copy) takes the lighter image; a hidden zone draws nothing.
  RulerHotZone* marker = nullptr;
  for (const Ref<RulerHotZone>& zone : HorizontalInfo().HotZones())
    if (dynamic_cast<const IndentHotZone*>(zone.Get()) != nullptr) marker = zone.Get();
  ASSERT_NE(marker, nullptr);
  Ref<RulerHotZone> ghost = marker->CreateEmptyClone();
  ghost->SetEnabled(false);
  const QImage* enabled_image = painter.GetImage(*marker);
  const QImage* disabled_image = painter.GetImage(*ghost);
  ASSERT_NE(enabled_image, nullptr);
  ASSERT_NE(disabled_image, nullptr);
  EXPECT_NE(enabled_image, disabled_image);
  EXPECT_EQ(enabled_image->size(), disabled_image->size());
  auto darkest = [](const QImage& image) {
    int result = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0) result = std::min(result, qGray(image.pixel(x, y)));
    return result;
  };
  EXPECT_GT(darkest(*disabled_image), darkest(*enabled_image));
  ghost->SetVisible(false);
  EXPECT_EQ(painter.TryGetImage(*ghost), nullptr);
}

TEST_F(RulerControlsTest, OnlyACaretInAnotherParagraphRebuildsTheHorizontalRuler) {
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  const RulerViewInfoBase* at_start = Horizontal().ViewInfo();
  QTest::keyClick(&control_, Qt::Key_Right);
  Pump();
  EXPECT_EQ(Horizontal().ViewInfo(), at_start) << "the same paragraph, column and page";
  const int32_t paragraph = Horizontal().GetParagraphIndex();
  QTest::keyClick(&control_, Qt::Key_Down, Qt::ControlModifier);
  Pump();
  ASSERT_EQ(Horizontal().GetParagraphIndex(), paragraph + 1);
  EXPECT_NE(Horizontal().ViewInfo(), at_start) << "the next paragraph";
  EXPECT_NE(HorizontalInfo().GetParagraph(), nullptr);
}

}  // namespace
}  // namespace qw
