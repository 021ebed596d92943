/*
 * Checks how a painter turns layout units into canvas calls, by reading back what a recording
 * canvas was told to draw. CanvasPainter is built from a canvas, a scale with an offset, and a
 * measurer, which may be null where no text is laid out. Text tests hand the same measurer to the
 * painter and to their own measuring, so that drawn runs can be held against measured glyphs.
 * Clips and rotations live on the canvas, and a rotation that was pushed has to be popped again.
 * The last test covers EmptyPainter, which accepts the same kinds of call without a canvas.
 */
#include "view/painting/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/fonts/font_cache.h"
#include "layout/fonts/text_measurer.h"
#include "model/images/office_image.h"
#include "platform/fonts/font_face.h"
#include "platform/images/picture.h"
#include "platform/painting/recording_canvas.h"

namespace qw {
namespace {

using painting::RecordingCanvas;

// Document layout units (1/300 inch) on a 96 dpi device: 3.125 units per pixel.
constexpr double kScale = 96.0 / 300.0;
// Multiplying by this turns a number of pixels into layout units, so the snapping tests can be
// written in pixels.
constexpr float kPixel = 300.0F / 96.0F;

// The reference points into a cache held by the manager, so no test owns its font.
const FontInfo& DocumentFont(std::u16string_view name, int32_t double_size = 24) {
  FontCache& cache = FontCacheManager::GetFontCache(DocumentLayoutUnit::Document, 96);
  return cache.GetItem(
      cache.CalcFontIndex(name, double_size, {}, CharacterFormattingScript::Normal));
}

// The pixels are left as created; the tests look at the picture's size, which the canvas writes
// into its log.
std::shared_ptr<OfficeImage> MakeImage(int32_t width, int32_t height) {
  return std::make_shared<OfficeImage>(
      Picture::FromBitmap(Bitmap::Create(width, height, PixelFormat::Rgba32)));
}

TEST(CanvasPainter, SnapWidthsAndHeightsLandOnWholePixelsAtLeastOne) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {kScale, kScale, 0, 0}, nullptr);
  // Zero stays zero, 0.3 pixel would round to nothing and is lifted to one, and 2.6 pixels round
  // up to 3.
  std::vector<float> widths = {0, 0.3F * kPixel, 2.6F * kPixel};
  painter.SnapWidths(widths);
  EXPECT_FLOAT_EQ(widths[0], 0);
  EXPECT_NEAR(widths[1], 1 * kPixel, 1e-3);
  EXPECT_NEAR(widths[2], 3 * kPixel, 1e-3);
  std::vector<float> heights = {0, 0.3F * kPixel, 2.6F * kPixel};
  painter.SnapHeights(heights);
  EXPECT_FLOAT_EQ(heights[0], 0);
  EXPECT_NEAR(heights[1], 1 * kPixel, 1e-3);
  EXPECT_NEAR(heights[2], 3 * kPixel, 1e-3);
  // A point snaps to the pixel it lies in.
  const PointF snapped = painter.GetSnappedPoint({2.5F * kPixel, 7.9F * kPixel});
  // Points are rounded down, unlike widths: 2.5 gives pixel 2 and 7.9 gives pixel 7.
  EXPECT_NEAR(snapped.x, 2 * kPixel, 1e-3);
  EXPECT_NEAR(snapped.y, 7 * kPixel, 1e-3);
}

// A window draws its view through a translation to the view's corner (beside the rulers): the
// clips of table cells must be moved with it, or the text of the cells is cut away.
TEST(CanvasPainter, ClipsFollowTheCanvasTransformTheDrawingTakes) {
  RecordingCanvas canvas;
  painting::Matrix origin;
  origin.Translate(26, 30);
  canvas.SetTransform(origin);
  // Scale 1 and offset 0 leave the painter nothing to add, so a shift in the clip can come from
  // the canvas's transform alone.
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  painter.SetClipBounds(RectF{100, 120, 160, 26});
  ASSERT_TRUE(canvas.ClipRect().has_value());
  // 100 + 26 is 126 and 120 + 30 is 150; a translation leaves the size as it is.
  EXPECT_EQ(*canvas.ClipRect(), (painting::RectF{126, 150, 160, 26}));
  // What the painter reads back is in its own units again.
  EXPECT_EQ(painter.RectangularClipBounds(), (RectF{100, 120, 160, 26}));
  // A second painter has no memory of the first one's clip. It must read it from the canvas and
  // take the translation off again.
  CanvasPainter again(canvas, {1, 1, 0, 0}, nullptr);
  EXPECT_EQ(again.RectangularClipBounds(), (RectF{100, 120, 160, 26}));
}

TEST(CanvasPainter, PictureNearItsOwnSizeIsDrawnPixelForPixelOtherwiseStretched) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  const auto image = MakeImage(10, 10);
  // The target is 15 - 2 = 13 pixels wide for a picture of 10, so it keeps its size at the same
  // corner. At 18 - 2 = 16 it is stretched. The test leaves open where between 3 and 6 pixels the
  // change comes.
  painter.DrawImage(*image, Rect{2, 3, 15, 16}, ImageSizeMode::StretchImage);  // 3 px larger
  painter.DrawImage(*image, Rect{2, 3, 18, 19}, ImageSizeMode::StretchImage);  // 6 px larger
  EXPECT_EQ(canvas.Drawn(), (std::vector<std::string>{"DrawPicture 10x10 into 2 3 10 10",
                                                      "DrawPicture 10x10 into 2 3 16 16"}));
}

TEST(CanvasPainter, PicturesWithoutPixelsOrBoundsDrawNothingAndHugeBoundsAreClamped) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  const auto empty = std::make_shared<OfficeImage>(Picture::FromBitmap(Bitmap{}));
  painter.DrawImage(*empty, Rect{0, 0, 10, 10}, ImageSizeMode::StretchImage);
  // Left and right are both 5, so the bounds have height but no width.
  painter.DrawImage(*MakeImage(4, 4), Rect{5, 5, 5, 9}, ImageSizeMode::StretchImage);
  EXPECT_TRUE(canvas.Drawn().empty());
  // The width of these bounds does not fit in 32 bits. Edges are held to ten million either way,
  // which gives a width of 20000000.
  painter.DrawImage(*MakeImage(4, 4), Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                    ImageSizeMode::StretchImage);
  ASSERT_EQ(canvas.Drawn().size(), 1U);
  EXPECT_EQ(canvas.Drawn()[0], "DrawPicture 4x4 into -10000000 -10000000 20000000 20000000");
}

TEST(CanvasPainter, RotationOfWholeTurnsPushesNothingAndHasTransformFollowsThePushes) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  for (float angle : {0.0F, 360.0F, 720.0F, -360.0F}) {
    // False means that nothing was pushed, so the caller must not pop. Negative whole turns count
    // as well.
    EXPECT_FALSE(painter.TryPushRotationTransform({5, 5}, angle)) << angle;
    EXPECT_FALSE(painter.HasTransform());
  }
  EXPECT_EQ(canvas.SaveDepth(), 0);
  ASSERT_TRUE(painter.TryPushRotationTransform({10, 10}, 90));
  EXPECT_TRUE(painter.HasTransform());
  // The centre stays where it is.
  PointF centre[1] = {{10, 10}};
  // Works in place on the array. A quarter turn about the origin would have moved this point, so
  // its staying put shows that the given centre is used.
  painter.TransformToPixels(centre);
  EXPECT_NEAR(centre[0].x, 10, 1e-4);
  EXPECT_NEAR(centre[0].y, 10, 1e-4);
  painter.PopTransform();
  EXPECT_FALSE(painter.HasTransform());
  // Depth and matrix are both checked: the pop has to undo the save and leave the transform as it
  // was before the push.
  EXPECT_EQ(canvas.SaveDepth(), 0);
  EXPECT_EQ(canvas.Transform(), painting::Matrix{});
}

TEST(CanvasPainter, ClipIsKeptInLayoutUnitsAndAppliedAnswersThePreviousOne) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {0.5, 0.5, 100, 0}, nullptr);
  EXPECT_TRUE(IsInfiniteClipBounds(painter.RectangularClipBounds()));
  // Applying a clip answers the one it replaces, which the caller keeps and gives to
  // RestoreClipBounds later.
  const RectF previous = painter.ApplyClipBounds({10, 20, 40, 60});
  EXPECT_TRUE(IsInfiniteClipBounds(previous));
  EXPECT_EQ(painter.ClipBounds(), (RectF{10, 20, 40, 60}));
  ASSERT_TRUE(canvas.ClipRect().has_value());
  // Scale 0.5 with an offset of 100 across: 10 * 0.5 + 100 is 105 and 20 * 0.5 is 10. The size is
  // scaled without the offset, to 20 by 30.
  EXPECT_EQ(*canvas.ClipRect(), (painting::RectF{105, 10, 20, 30}));
  painter.RestoreClipBounds(previous);
  // Going back to the infinite clip takes the clip off the canvas instead of setting a very large
  // rectangle.
  EXPECT_FALSE(canvas.ClipRect().has_value());
}

TEST(CanvasPainter, SpacesAreSpreadEvenlyTheFirstRemainderOneUnitWider) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  const FontInfo& font = DocumentFont(u"Carlito");
  painter.DrawSpacesString(u"   ", font, 0xFF000000, Rect{0, 0, 11, 40});
  ASSERT_EQ(canvas.Runs().size(), 1U);
  // 11 over three spaces is 3 with 2 left over, so the first two get 4 and the last 3. The sum is
  // 11 again, and no gap is left at the end of the bounds.
  EXPECT_EQ(canvas.Runs()[0].advances, (std::vector<float>{4, 4, 3}));
  // The same spread while a rotation is pushed: along the rotated base line.
  ASSERT_TRUE(painter.TryPushRotationTransform({0, 0}, 90));
  painter.DrawSpacesString(u"  ", font, 0xFF000000, Rect{0, 0, 9, 40});
  painter.PopTransform();
  ASSERT_EQ(canvas.Runs().size(), 2U);
  // 9 over two spaces is 4 with 1 left over, which goes to the first.
  EXPECT_EQ(canvas.Runs()[1].advances, (std::vector<float>{5, 4}));
}

TEST(CanvasPainter, TextIsTheMeasuredGlyphsOnTheBaseLine) {
  RecordingCanvas canvas;
  CustomBoxMeasurer measurer;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, &measurer);
  const FontInfo& font = DocumentFont(u"Carlito");
  const TextViewInfo& info = measurer.GetTextViewInfo(u"office", font);
  painter.DrawString(u"office", font, 0xFF102030, Rect{100, 200, 300, 260});
  ASSERT_EQ(canvas.Runs().size(), 1U);
  const RecordingCanvas::RecordedRun& run = canvas.Runs()[0];
  // Six letters come out as four glyphs, so drawing has to go by glyphs and not by characters. The
  // numbers belong to this font's face and would differ in another one.
  EXPECT_EQ(run.glyphs, (std::vector<uint32_t>{111, 76, 49, 59}));
  EXPECT_EQ(run.glyphs, info.Glyphs());
  ASSERT_EQ(run.advances.size(), info.CharacterWidths().size());
  for (size_t i = 0; i < run.advances.size(); ++i) {
    EXPECT_FLOAT_EQ(run.advances[i], static_cast<float>(info.CharacterWidths()[i]));
  }
  EXPECT_FLOAT_EQ(run.origin.x, 100);
  // The top of the bounds is not the base line: the font's AscentAndFree is added to 200. The
  // bottom, 260, does not enter into it.
  EXPECT_FLOAT_EQ(run.origin.y, static_cast<float>(200 + font.AscentAndFree()));
  EXPECT_EQ(run.color, 0xFF102030U);
}

TEST(CanvasPainter, ArabicInAFontWithoutItIsDrawnInTheFaceItWasMeasuredIn) {
  RecordingCanvas canvas;
  CustomBoxMeasurer measurer;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, &measurer);
  const FontInfo& font = DocumentFont(u"Liberation Serif");
  // If the font had this letter, no second face would be needed and the test would prove nothing.
  ASSERT_FALSE(font.Face()->HasGlyph(U'\u0647'));
  // Latin letters stay in the font's face; the Arabic word after them in one that has it.
  const std::u16string text = u"abc \u0647\u0630\u0627";
  const TextViewInfo& info = measurer.GetTextViewInfo(text, font);
  // The right edge is taken from the measured width, so the bounds fit the text exactly.
  painter.DrawString(text, font, 0xFF000000, Rect{100, 200, 100 + info.GetSize().cx, 260});
  ASSERT_EQ(canvas.Runs().size(), 2U);
  const RecordingCanvas::RecordedRun& latin = canvas.Runs()[0];
  const RecordingCanvas::RecordedRun& arabic = canvas.Runs()[1];
  EXPECT_EQ(latin.face, font.Face());
  ASSERT_NE(arabic.face, nullptr);
  EXPECT_NE(arabic.face, font.Face());
  EXPECT_TRUE(arabic.face->HasGlyph(U'\u0647'));
  // Glyph 0 is what a font shows for a character it lacks, so none may be left in the Arabic run.
  EXPECT_EQ(std::count(arabic.glyphs.begin(), arabic.glyphs.end(), 0U), 0);
  // The two runs together hold as many glyphs as were measured, so none is lost or drawn twice at
  // the seam.
  EXPECT_EQ(latin.glyphs.size() + arabic.glyphs.size(), info.Glyphs().size());
  // The Arabic word starts where the Latin text before it ends.
  float latin_width = 0;
  for (float advance : latin.advances) latin_width += advance;
  EXPECT_FLOAT_EQ(arabic.origin.x, 100 + latin_width);
  EXPECT_FLOAT_EQ(arabic.origin.y, latin.origin.y);
}

// Left-to-right letters the font lacks (Devanagari in Liberation Serif, as Japanese in a Latin
// font) are measured in a face that has them, at that face's advances, and drawn there; the
// letters the font has stay in its face, each piece starting where the one before ends.
TEST(CanvasPainter, LeftToRightLettersAFontLacksAreMeasuredAndDrawnInAFaceThatHasThem) {
  const std::u16string namaste = u"\u0928\u092E\u0938\u094D\u0924\u0947";
  const struct {
    const char* name;
    std::u16string text;
    // For each drawn piece: whether it is in the font's own face.
    std::vector<bool> own_face;
  } cases[] = {
      {"a word alone", namaste, {false}},
      {"after Latin letters", u"abc " + namaste, {true, false}},
      {"between Latin words", u"ab " + namaste + u" cd", {true, false, true}},
  };
  const FontInfo& font = DocumentFont(u"Liberation Serif");
  ASSERT_FALSE(font.Face()->HasGlyph(U'\u0928'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new canvas for each case, so that its runs are counted from 0.
    RecordingCanvas canvas;
    CustomBoxMeasurer measurer;
    CanvasPainter painter(canvas, {1, 1, 0, 0}, &measurer);
    const TextViewInfo& info = measurer.GetTextViewInfo(c.text, font);
    EXPECT_EQ(std::count(info.Glyphs().begin(), info.Glyphs().end(), 0U), 0);
    painter.DrawString(c.text, font, 0xFF000000, Rect{100, 200, 100 + info.GetSize().cx, 260});
    ASSERT_EQ(canvas.Runs().size(), c.own_face.size());
    // Where the next piece should start. It begins at the left edge of the bounds and moves on by
    // the advances of each run checked.
    float x = 100;
    size_t glyphs = 0;
    for (size_t i = 0; i < c.own_face.size(); ++i) {
      const RecordingCanvas::RecordedRun& run = canvas.Runs()[i];
      // Compared as true or false, so a piece in the wrong face fails both ways: Latin that left
      // its font, or Devanagari that stayed in it.
      EXPECT_EQ(run.face == font.Face(), c.own_face[i]) << "piece " << i;
      EXPECT_FLOAT_EQ(run.origin.x, x) << "piece " << i;
      for (float advance : run.advances) x += advance;
      glyphs += run.glyphs.size();
      // The checks below concern a borrowed face and do not apply to a piece in the font's own.
      if (c.own_face[i]) continue;
      ASSERT_NE(run.face, nullptr);
      EXPECT_TRUE(run.face->HasGlyph(U'\u0928'));
      // The word is as wide as that face's own glyphs make it, not the missing glyph's width.
      const FontInfo& other = DocumentFont(run.face->FamilyName());
      const TextViewInfo& alone = measurer.GetTextViewInfo(namaste, other);
      // Measured alone in the borrowed face, the word must give the same glyphs, so the letters
      // around it have not changed its shaping.
      EXPECT_EQ(run.glyphs, std::vector<uint32_t>(alone.Glyphs().begin(), alone.Glyphs().end()));
      float width = 0;
      for (float advance : run.advances) width += advance;
      // The tolerance is one unit for each glyph, which leaves room for rounding in the advances.
      EXPECT_NEAR(width, static_cast<float>(alone.GetSize().cx), run.glyphs.size());
    }
    EXPECT_EQ(glyphs, info.Glyphs().size());
  }
}

TEST(CanvasPainter, TextColourIsKeptWhileChangesAreNotAllowed) {
  RecordingCanvas canvas;
  CanvasPainter painter(canvas, {1, 1, 0, 0}, nullptr);
  painter.SetTextForeColor(0xFF0000FF);
  painter.SetAllowChangeTextForeColor(false);
  // The change is dropped without an error, and the colour set before the lock stays.
  painter.SetTextForeColor(0xFFFF0000);
  EXPECT_EQ(painter.TextForeColor(), 0xFF0000FFU);
}

TEST(EmptyPainter, ReportsNinetySixDpiAndNeverFails) {
  EmptyPainter painter;
  EXPECT_EQ(painter.DpiY(), 96);
  EXPECT_EQ(painter.RectangularClipBounds(), RectF{});
  Pen pen = painter.GetPen(0xFF00FF00, 3);
  // The pen keeps the width it was asked for, while the brush below comes back black although
  // green was requested.
  EXPECT_EQ(pen.width, 3);
  painter.ReleasePen(pen);
  Brush brush = painter.GetBrush(0xFF00FF00);
  EXPECT_EQ(brush.color, 0xFF000000U);
  painter.ReleaseBrush(brush);
  const FontInfo& font = DocumentFont(u"Carlito");
  // These drawing calls return nothing to compare; the test passes them by coming through without
  // an exception.
  painter.DrawString(u"text", font, 0xFF000000, Rect{0, 0, 10, 10});
  painter.DrawSpacesString(u"  ", font, 0xFF000000, Rect{0, 0, 10, 10});
  painter.DrawImage(*MakeImage(2, 2), Rect{0, 0, 10, 10}, Size{2, 2}, ImageSizeMode::StretchImage);
  PointF points[2] = {{0, 0}, {1, 1}};
  painter.DrawLines(pen, points);
  painter.FillPolygon(brush, points);
  EXPECT_EQ(painter.GetSnappedPoint({1.5F, 2.5F}), (PointF{1.5F, 2.5F}));
  // The answers match CanvasPainter's, false for a whole turn and true otherwise, so a caller
  // pairs its pops the same way with either painter.
  EXPECT_FALSE(painter.TryPushRotationTransform({0, 0}, 360));
  EXPECT_TRUE(painter.TryPushRotationTransform({0, 0}, 45));
  painter.PopTransform();
  EXPECT_EQ(painter.MeasureString(u"x", painting::Font{}), SizeF{});
}

}  // namespace
}  // namespace qw
