#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <span>
#include <vector>

#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"
#include "platform/images/picture.h"

namespace qw::qt {
namespace {

class QtCanvasTest : public ::testing::Test {
 protected:
  QtCanvasTest() { image_.fill(Qt::white); }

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

// Exclusions add up one after another, also after a save; a restore takes back those made
// since, and a new clip forgets them all.
TEST_F(QtCanvasTest, ExclusionsAddUpAndARestoreTakesBackTheLaterOnes) {
  {
    QPainter painter(&image_);
    QtCanvas canvas(painter);
    canvas.SetClipRect(painting::RectF{0, 0, 40, 20});
    canvas.ExcludeClipRect(painting::RectF{0, 0, 10, 10});
    canvas.ExcludeClipRect(painting::RectF{10, 0, 10, 10});
    canvas.Save();
    canvas.ExcludeClipRect(painting::RectF{20, 0, 10, 10});
    canvas.FillRect(painting::Brush{0xFFFF0000}, painting::RectF{0, 0, 40, 40});
    canvas.Restore();
    canvas.FillRect(painting::Brush{0xFF00FF00}, painting::RectF{0, 10, 40, 5});
    canvas.FillRect(painting::Brush{0xFF0000FF}, painting::RectF{0, 0, 40, 5});
    canvas.SetClipRect(painting::RectF{0, 30, 40, 10});
    canvas.ExcludeClipRect(painting::RectF{30, 30, 10, 10});
    canvas.FillRect(painting::Brush{0xFF000000}, painting::RectF{0, 0, 40, 40});
  }
  struct Case {
    int x;
    int y;
    uint32_t expected;
  };
  for (const Case& c : {Case{5, 2, 0xFFFFFFFFU}, Case{15, 2, 0xFFFFFFFFU},  // excluded throughout
                        Case{25, 7, 0xFFFFFFFFU},  // excluded when red was painted
                        Case{25, 2, 0xFF0000FFU},  // excluded no more after the restore
                        Case{35, 7, 0xFFFF0000U}, Case{5, 17, 0xFFFF0000U},
                        Case{5, 12, 0xFF00FF00U}, Case{5, 25, 0xFFFFFFFFU},  // outside both clips
                        Case{5, 35, 0xFF000000U},  // the new clip, its exclusion alone
                        Case{35, 35, 0xFFFFFFFFU}})
    EXPECT_EQ(image_.pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// The same clip set again takes the exclusions made since away, and a canvas's first clip, even
// the same as none, replaces the clip its painter came with.
TEST_F(QtCanvasTest, AClipSetAgainDropsTheExclusionsAndTheFirstReplacesThePaintersOwn) {
  {
    QPainter painter(&image_);
    painter.setClipRect(0, 0, 10, 10);
    QtCanvas canvas(painter);
    canvas.SetClipRect(std::nullopt);
    canvas.FillRect(painting::Brush{0xFF0000FF}, painting::RectF{30, 30, 10, 10});
    canvas.SetClipRect(painting::RectF{0, 10, 20, 10});
    canvas.ExcludeClipRect(painting::RectF{0, 10, 10, 10});
    canvas.SetClipRect(painting::RectF{0, 10, 20, 10});
    canvas.FillRect(painting::Brush{0xFFFF0000}, painting::RectF{0, 0, 40, 40});
  }
  EXPECT_EQ(image_.pixel(35, 35), 0xFF0000FFU);  // outside the painter's own clip
  EXPECT_EQ(image_.pixel(5, 15), 0xFFFF0000U);   // excluded no more
  EXPECT_EQ(image_.pixel(15, 15), 0xFFFF0000U);
  EXPECT_EQ(image_.pixel(5, 5), 0xFFFFFFFFU);  // outside the last clip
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

// Text at two sizes, one after the other as a page mixes them, on a 200 x 40 image.
QImage DrawWords(const FontFace& face, RawFontCache* fonts) {
  QImage image(200, 40, QImage::Format_ARGB32);
  image.fill(Qt::white);
  std::vector<uint32_t> glyphs;
  for (const char32_t c : U"Keystroke") glyphs.push_back(face.GlyphIndex(c));
  glyphs.pop_back();  // the terminating zero
  const std::vector<float> advances(glyphs.size(), 9.0F);
  QPainter painter(&image);
  QtCanvas canvas(painter, fonts);
  for (int32_t i = 0; i < 4; ++i) {
    painting::GlyphRun run;
    run.face = &face;
    run.pixel_size = i % 2 == 0 ? 12.0F : 17.0F;
    run.glyphs = glyphs;
    run.advances = advances;
    run.origin = {static_cast<float>(2 + 48 * (i % 2)), static_cast<float>(16 + 20 * (i / 2))};
    canvas.DrawGlyphRun(run);
  }
  return image;
}

// A control keeps the fonts of its glyph runs from one paint to the next: the pixels are those
// of a canvas making its own, paint after paint, and a face keeps its font at each size.
TEST_F(QtCanvasTest, FontsKeptAcrossCanvasesDrawWhatFreshFontsDraw) {
  const std::shared_ptr<const FontFace> face = FontCatalog::System().OpenFamily(u"Carlito");
  ASSERT_NE(face, nullptr);
  const QImage fresh = DrawWords(*face, nullptr);
  RawFontCache fonts;
  for (int32_t paint = 0; paint < 3; ++paint) {
    SCOPED_TRACE(paint);
    EXPECT_EQ(DrawWords(*face, &fonts), fresh);
  }
  QRawFont* twelve = fonts.Find(*face, 12);
  ASSERT_NE(twelve, nullptr);
  EXPECT_EQ(twelve->pixelSize(), 12);
  EXPECT_EQ(fonts.Find(*face, 12), twelve);
  EXPECT_NE(fonts.Find(*face, 17), twelve);
}

// Faces made and freed in turn, two families, often at the address the one before was freed
// from: each draws with its own font, never with the font kept for the freed one.
TEST_F(QtCanvasTest, AFaceMadeAfterAFreedOneDrawsWithItsOwnFont) {
  const std::shared_ptr<const FontFace> carlito = FontCatalog::System().OpenFamily(u"Carlito");
  const std::shared_ptr<const FontFace> caladea = FontCatalog::System().OpenFamily(u"Caladea");
  ASSERT_NE(carlito, nullptr);
  ASSERT_NE(caladea, nullptr);
  const auto bytes = [](const FontFace& face) {
    const std::span<const uint8_t> program = face.FontProgram();
    return std::vector<uint8_t>(program.begin(), program.end());
  };
  const std::vector<uint8_t> programs[] = {bytes(*carlito), bytes(*caladea)};
  const QImage fresh[] = {DrawWords(*carlito, nullptr), DrawWords(*caladea, nullptr)};
  ASSERT_NE(fresh[0], fresh[1]);
  RawFontCache fonts;
  for (int32_t round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const std::shared_ptr<const FontFace> face = FontFace::FromBytes(programs[round % 2], 0);
    EXPECT_EQ(DrawWords(*face, &fonts), fresh[round % 2]);
  }
}

}  // namespace
}  // namespace qw::qt
