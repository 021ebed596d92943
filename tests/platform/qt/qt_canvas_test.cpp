#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/images/picture.h"

namespace qw::qt {
namespace {

class QtCanvasTest : public ::testing::Test {
 protected:
  QtCanvasTest() { image_.fill(Qt::white); }

  int argc_ = 1;
  char name_[18] = "platform_qt_tests";
  char* argv_[2] = {name_, nullptr};
  QGuiApplication app_{argc_, argv_};
  QImage image_{40, 40, QImage::Format_ARGB32};
};

TEST_F(QtCanvasTest, FillsClipsAndExcludesInDevicePixels) {
  {
    QPainter painter(&image_);
    QtCanvas canvas(painter);
    canvas.SetClipRect(painting::RectF{0, 0, 20, 40});
    canvas.ExcludeClipRect(painting::RectF{0, 0, 10, 10});
    canvas.FillRect(painting::Brush{0xFFFF0000}, painting::RectF{0, 0, 40, 40});
    canvas.SetClipRect(std::nullopt);
    canvas.FillRect(painting::Brush{0xFF0000FF}, painting::RectF{30, 30, 5, 5});
  }
  EXPECT_EQ(image_.pixel(5, 5), 0xFFFFFFFFU);    // excluded
  EXPECT_EQ(image_.pixel(15, 5), 0xFFFF0000U);   // inside the clip
  EXPECT_EQ(image_.pixel(25, 20), 0xFFFFFFFFU);  // outside the clip
  EXPECT_EQ(image_.pixel(32, 32), 0xFF0000FFU);  // the clip removed
}

TEST_F(QtCanvasTest, FiftyPercentHatchPaintsHalfThePixelsAndLeavesTheRest) {
  {
    QPainter painter(&image_);
    QtCanvas canvas(painter);
    canvas.FillRect(painting::Brush{0xFF000000, painting::BrushStyle::Hatch50Percent},
                    painting::RectF{0, 0, 10, 10});
  }
  int black = 0;
  int white = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      (image_.pixel(x, y) == 0xFF000000U ? black : white) += 1;
    }
  }
  EXPECT_EQ(black, 50);
  EXPECT_EQ(white, 50);
}

TEST_F(QtCanvasTest, PicturesAreScaledIntoTheTargetAndStateIsPutBack) {
  Bitmap bitmap = Bitmap::Create(2, 1, PixelFormat::Rgb24);
  bitmap.pixels = {255, 0, 0, 0, 255, 0};
  const auto picture = Picture::FromBitmap(bitmap);
  QPainter painter(&image_);
  {
    QtCanvas canvas(painter);
    canvas.Save();
    canvas.SetSmoothing(true);
    canvas.SetClipRect(painting::RectF{0, 0, 1, 1});
    canvas.Restore();
    EXPECT_FALSE(canvas.ClipRect().has_value());
    EXPECT_FALSE(canvas.Smoothing());
    canvas.DrawPicture(*picture, painting::RectF{0, 0, 20, 10});
    // Far beyond the device: only the visible part is drawn.
    canvas.DrawPicture(*picture, painting::RectF{20, 20, 1.0e7F, 1.0e7F});
  }
  painter.end();
  EXPECT_EQ(image_.pixel(4, 5), 0xFFFF0000U);
  EXPECT_EQ(image_.pixel(15, 5), 0xFF00FF00U);
  EXPECT_EQ(image_.pixel(30, 30), 0xFFFF0000U);
}

}  // namespace
}  // namespace qw::qt
