// Metafiles drawn into pixels by the Qt raster canvas: the drawing is stretched over the size
// asked for, the rest of the canvas stays white, and bytes that are no metafile draw nothing.
#include "platform/qt/printing/qt_metafile_rasterizer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "support/metafile_builder.h"

namespace qw::qt {
namespace {

class QtMetafileRasterizerTest : public ::testing::Test {
 protected:
  int argc_ = 1;
  char name_[32] = "platform_qt_printing_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_ =
      QGuiApplication::instance() ? nullptr : std::make_unique<QGuiApplication>(argc_, argv_);
};

// Red, green and blue of a pixel.
uint32_t Pixel(const Bitmap& bitmap, int32_t x, int32_t y) {
  std::span<const uint8_t> row = bitmap.Row(y);
  const auto i = static_cast<size_t>(x) * 3;
  return (uint32_t{row[i]} << 16) | (uint32_t{row[i + 1]} << 8) | row[i + 2];
}

// A 96 x 48 pixel picture whose left half is a black rectangle.
std::vector<uint8_t> HalfBlack() {
  constexpr int32_t kSelectObject = 37;
  constexpr int32_t kRectangle = 43;
  constexpr auto kBlackBrush = static_cast<int32_t>(0x80000004);
  constexpr auto kNullPen = static_cast<int32_t>(0x80000008);
  return testing::EmfBuilder(96, 48, 2540, 1270)
      .Record(kSelectObject, {kBlackBrush})
      .Record(kSelectObject, {kNullPen})
      .Record(kRectangle, {0, 0, 48, 48})
      .Bytes();
}

TEST_F(QtMetafileRasterizerTest, DrawsTheMetafileStretchedOnWhite) {
  QtMetafileRasterizer rasterizer;
  struct Case {
    painting::Size canvas;
    painting::Size drawing;
  };
  // The second canvas is a column narrower than the drawing, as the HTML writer asks.
  for (const Case c : {Case{{96, 48}, {96, 48}}, Case{{191, 96}, {192, 96}}}) {
    const std::optional<Bitmap> bitmap = rasterizer.Draw(HalfBlack(), c.canvas, c.drawing);
    ASSERT_TRUE(bitmap) << c.canvas.cx;
    EXPECT_EQ(bitmap->width, c.canvas.cx);
    EXPECT_EQ(bitmap->height, c.canvas.cy);
    EXPECT_EQ(Pixel(*bitmap, c.drawing.cx / 4, c.drawing.cy / 2), 0x000000u) << c.canvas.cx;
    EXPECT_EQ(Pixel(*bitmap, c.drawing.cx * 3 / 4, c.drawing.cy / 2), 0xFFFFFFu) << c.canvas.cx;
  }
  // A drawing smaller than the canvas leaves white around it.
  const std::optional<Bitmap> framed = rasterizer.Draw(HalfBlack(), {100, 100}, {48, 24});
  ASSERT_TRUE(framed);
  EXPECT_EQ(Pixel(*framed, 10, 12), 0x000000u);
  EXPECT_EQ(Pixel(*framed, 10, 60), 0xFFFFFFu);
}

TEST_F(QtMetafileRasterizerTest, RefusesWhatItCannotDraw) {
  QtMetafileRasterizer rasterizer;
  const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 't', 'a', 'f', 'i'};
  EXPECT_FALSE(rasterizer.Draw(text, {10, 10}, {10, 10}));
  EXPECT_FALSE(rasterizer.Draw(HalfBlack(), {0, 10}, {10, 10}));
  // Beyond the pixels a decoded picture may have: refused before anything is allocated.
  EXPECT_FALSE(rasterizer.Draw(HalfBlack(), {100'000, 100'000}, {100'000, 100'000}));
}

}  // namespace
}  // namespace qw::qt
