/*
 * Checks the sizes a measurer gives to text, spaces and marks, first through a plain subclass of
 * the base measurer and then through two measurers that borrow device contexts from Graphics
 * surfaces. All of it uses one font, so the widths of "office" (26 after the o, 67 after the
 * ligature, 113 in full) hold across the tests. The surface tests also count lent contexts: what a
 * measurer borrows must be back when a measurement ends, except the one context the reserving
 * measurer holds on to.
 */
#include "layout/boxes/box_measurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"

namespace qw {
namespace {

// Measures every run in Carlito 12 pt, in documents.
class CarlitoMeasurer : public BoxMeasurer {
 public:
  CarlitoMeasurer() : BoxMeasurer(nullptr) {}
  // The position is ignored, so measuring by position and measuring with Font() passed in use the
  // same font.
  const FontInfo& GetFontInfo(const FormatterPosition& /*pos*/) const override { return Font(); }
  // Asks the cache with the same key at every call, which lets a test compare this font's handle
  // with the one selected on a context.
  static const FontInfo& Font() {
    FontCache& cache = FontCacheManager::GetFontCache(DocumentLayoutUnit::Document, 96);
    return cache.GetItem(
        cache.CalcFontIndex(u"Carlito", 24, {}, CharacterFormattingScript::Normal));
  }
};

// Both ends are inclusive and lie in run 0: InfoFor(0, 5) covers the six characters of "office".
BoxInfo InfoFor(int32_t start, int32_t end) {
  BoxInfo info;
  info.start_pos = FormatterPosition(0, start, 0);
  info.end_pos = FormatterPosition(0, end, 0);
  return info;
}

TEST(BoxMeasurer, MarksSpacesAndBreaksTakeTheFontsWidthsAndLineSpacing) {
  CarlitoMeasurer measurer;
  const FontInfo& font = CarlitoMeasurer::Font();
  const int32_t line = font.LineSpacing();
  // With a zero width, 4 * 0 would equal 0 and the rows below could pass without proving anything.
  ASSERT_GT(font.SpaceWidth(), 0);
  ASSERT_GT(font.PilcrowSignWidth(), 0);
  // 6 - 3 + 1 = 4 characters; only MeasureSpaces multiplies by that count, the other calls give
  // one width whatever the range.
  const BoxInfo four = InfoFor(3, 6);
  const struct {
    const char* what;
    Size size, expected;
  } cases[] = {
      {"single space", measurer.MeasureSingleSpace(four), {font.SpaceWidth(), line}},
      {"four spaces", measurer.MeasureSpaces(four), {4 * font.SpaceWidth(), line}},
      {"tab", measurer.MeasureTab(four), {0, line}},
      {"paragraph mark", measurer.MeasureParagraphMark(four), {font.PilcrowSignWidth(), line}},
      {"section mark", measurer.MeasureSectionMark(four), {font.PilcrowSignWidth(), line}},
      {"line break", measurer.MeasureLineBreakMark(four), {font.PilcrowSignWidth(), line}},
      {"page break", measurer.MeasurePageBreakMark(four), {1, line}},
      {"column break", measurer.MeasureColumnBreakMark(four), {1, line}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.size, c.expected) << c.what;
}

TEST(BoxMeasurer, TextSizeGoesIntoTheBoxInfoAndTheHyphenStaysOutOfTheCache) {
  CarlitoMeasurer measurer;
  BoxInfo info = InfoFor(0, 5);
  measurer.MeasureText(info, u"office", CarlitoMeasurer::Font());
  EXPECT_EQ(info.size.cx, 113);
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 1);
  EXPECT_GT(measurer.MeasureHyphen(FormatterPosition(0, 5, 0)).cx, 0);
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 1);
}

TEST(BoxMeasurer, AdjustingTheEndKeepsWhatFits) {
  CarlitoMeasurer measurer;
  // "office" from offset 2 of its run: o ends at 26, the ffi ligature at 67.
  const struct {
    // At 10 not even the o fits, so there is no result. At 26 the o fits exactly and the end is
    // its own offset, 2. At 67 the three characters of the ligature come along: 2 + 3 = 5. At 1000
    // the whole text fits and the end stays 7.
    int32_t max_width;
    bool adjusted;
    int32_t end_offset;
  } cases[] = {{10, false, 7}, {26, true, 2}, {67, true, 5}, {1000, true, 7}};
  for (const auto& c : cases) {
    const BoxInfo info = InfoFor(2, 7);
    const std::optional<FormatterPosition> end =
        measurer.TryAdjustEndPositionToFit(info, u"office", CarlitoMeasurer::Font(), c.max_width);
    EXPECT_EQ(end.has_value(), c.adjusted) << c.max_width;
    // Without a result the old end, 7, stands in, which is what the first row expects.
    EXPECT_EQ(end.value_or(info.end_pos).offset, c.end_offset) << c.max_width;
    EXPECT_EQ(end.value_or(info.end_pos).run_index, 0) << c.max_width;
  }
}

TEST(SurfaceBoxMeasurer, MeasuresOnTheSurfacesContextAndGivesItBack) {
  Graphics graphics;
  SurfaceBoxMeasurer measurer(nullptr, graphics);
  const FontInfo& font = CarlitoMeasurer::Font();
  EXPECT_EQ(measurer.GetTextViewInfo(u"office", font).GetSize().cx, 113);
  const BoxInfo info = InfoFor(2, 7);
  const std::optional<FormatterPosition> fitted =
      measurer.TryAdjustEndPositionToFit(info, u"office", font, 26);
  ASSERT_TRUE(fitted.has_value());
  EXPECT_EQ(fitted->offset, 2);
  EXPECT_EQ(measurer.TryAdjustEndPositionToFit(info, u"office", font, 10), std::nullopt);
  // One rectangle comes back per character, also for letters that a font may join.
  EXPECT_EQ(measurer.MeasureCharactersBounds(u"fi", font, {0, 0, 26, 10}).size(), 2u);
  EXPECT_EQ(graphics.LentContextCount(), 0);
  // The measured font stays selected on the surface's context.
  DeviceContext& dc = graphics.LendContext();
  EXPECT_EQ(dc.Font(), font.MeasuringFontHandle().get());
  graphics.TakeBackContext(dc);
}

TEST(ReservedContextBoxMeasurer, KeepsOneContextOfItsReservedSurfaceWhileItLives) {
  Graphics view;
  Graphics reserved;
  const FontInfo& font = CarlitoMeasurer::Font();
  {
    ReservedContextBoxMeasurer measurer(nullptr, view, reserved);
    EXPECT_EQ(reserved.LentContextCount(), 1);
    EXPECT_EQ(measurer.GetTextViewInfo(u"office", font).GetSize().cx, 113);
    EXPECT_EQ(view.LentContextCount(), 0);
    EXPECT_EQ(reserved.LentContextCount(), 1);
    // Around a change of the reserved surface's unit the measurer goes through the view.
    measurer.ReleaseReservedContext();
    // The second release finds nothing held and must not give a context back twice.
    measurer.ReleaseReservedContext();
    EXPECT_EQ(reserved.LentContextCount(), 0);
    // A text not measured before, so a kept result for "office" cannot answer in place of the
    // view's context.
    measurer.GetTextViewInfo(u"fit", font);
    EXPECT_EQ(view.LentContextCount(), 0);
    measurer.ReserveContext();
    EXPECT_EQ(reserved.LentContextCount(), 1);
  }
  EXPECT_EQ(reserved.LentContextCount(), 0);
  DeviceContext& reserved_dc = reserved.LendContext();
  DeviceContext& view_dc = view.LendContext();
  EXPECT_EQ(reserved_dc.Font(), font.MeasuringFontHandle().get());
  // The view's context has the font selected too, because "fit" was measured there while nothing
  // was reserved.
  EXPECT_EQ(view_dc.Font(), font.MeasuringFontHandle().get());
  view.TakeBackContext(view_dc);
  reserved.TakeBackContext(reserved_dc);
}

}  // namespace
}  // namespace qw
