/*
 * Checks the widths, dash patterns and points that the horizontal and vertical pattern line
 * painters send to their drawing surface. A test sets up a unit converter and a recording surface,
 * builds a painter over both, draws into a small rectangle and reads the recorded pens and points
 * back. Painter and test share the one log, which keeps growing until its lines are cleared, so
 * counts and indexes hold only for what was drawn since then. Most expectations use a pixel
 * converter, which lets them be read directly as pixels.
 */
#include "view/painting/pattern_line_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/layout_unit_converters.h"

namespace qw {
namespace {

// Keeps every line the painter is asked for.
class LineLog : public IPatternLinePaintingSupport {
 public:
  // Holds copies of the pen and the points, because the span given to DrawLines need not outlive
  // the call and the tests read the data after drawing.
  struct Line {
    Pen pen;
    std::vector<PointF> points;
  };
  std::vector<Line> lines;
  // Goes up for each pen handed out and down for each one returned, so zero after drawing means
  // that every pen came back.
  int pens_out = 0;

  // Forwards to the overload below, so a pen asked for without a thickness is counted too and gets
  // width 1.
  Pen GetPen(uint32_t color) override { return GetPen(color, 1); }
  Pen GetPen(uint32_t color, float thickness) override {
    ++pens_out;
    Pen pen;
    pen.color = color;
    pen.width = thickness;
    return pen;
  }
  void ReleasePen(Pen& /*pen*/) override { --pens_out; }
  Brush GetBrush(uint32_t color) override { return Brush{color}; }
  void ReleaseBrush(Brush& /*brush*/) override {}
  // Stored in the same form as a polyline, so a test need not know which of the two calls the
  // painter chose.
  void DrawLine(const Pen& pen, float x1, float y1, float x2, float y2) override {
    lines.push_back({pen, {{x1, y1}, {x2, y2}}});
  }
  void DrawLines(const Pen& pen, std::span<const PointF> points) override {
    lines.push_back({pen, {points.begin(), points.end()}});
  }
};

// On a pixel converter at the screen's resolution one layout unit is one pixel.
std::unique_ptr<DocumentLayoutUnitConverter> PixelConverter() {
  return DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 96);
}

TEST(PatternLinePainter, DotsKeepTheirLengthWhateverTheThickness) {
  const auto converter = PixelConverter();
  LineLog log;
  RichEditHorizontalPatternLinePainter painter(log, *converter);
  const std::vector<float>& dots = painter.Parameters().DotPattern();
  ASSERT_EQ(dots, (std::vector<float>{2, 2}));
  // Dash lengths are stored relative to the pen's width: a 2-pixel dot is 1 on a pen 2 wide and
  // 0.25 on a pen 8 wide.
  for (float thickness : {2.0F, 8.0F}) {
    log.lines.clear();
    painter.DrawPatternLine(RectF{0, 10, 100, thickness}, 0xFF000000, dots);
    ASSERT_EQ(log.lines.size(), 1U);
    const LineLog::Line& line = log.lines[0];
    EXPECT_EQ(line.pen.width, thickness);
    ASSERT_EQ(line.pen.dash_pattern.size(), 2U);
    // Multiples of the width: back to pixels, 2 on and 2 off.
    EXPECT_FLOAT_EQ(line.pen.dash_pattern[0] * thickness, 2);
    EXPECT_FLOAT_EQ(line.pen.dash_pattern[1] * thickness, 2);
  }
  EXPECT_EQ(log.pens_out, 0);
}

TEST(PatternLinePainter, PatternsAreFifthsOfPixelsInLayoutUnits) {
  const auto converter = DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Document,
                                                                      96);
  LineLog log;
  RichEditHorizontalPatternLinePainter painter(log, *converter);
  const PatternLinePainterParameters& p = painter.Parameters();
  // The table below is written in pixels; this factor turns its values into the converter's layout
  // units.
  const float px = converter->PixelsToLayoutUnitsF(1, 96);
  const struct {
    const char* name;
    const std::vector<float>& pattern;
    std::vector<float> pixels;
  } cases[] = {
      {"dot", p.DotPattern(), {2, 2}},
      {"dash", p.DashPattern(), {8, 4}},
      {"small gap", p.DashSmallGapPattern(), {8, 2}},
      {"dash dot", p.DashDotPattern(), {8, 2.6F, 2.6F, 2.6F}},
      {"dash dot dot", p.DashDotDotPattern(), {6, 2, 2, 2, 2, 2}},
      {"long dash", p.LongDashPattern(), {16, 8}},
      {"column break", painter.ColumnBreakPattern(), {2, 4}},
  };
  for (const auto& c : cases) {
    // Must stop the test on a mismatch, since the loop below indexes the pattern by the expected
    // size.
    ASSERT_EQ(c.pattern.size(), c.pixels.size()) << c.name;
    for (size_t i = 0; i < c.pixels.size(); ++i) {
      EXPECT_NEAR(c.pattern[i], c.pixels[i] * px, 1e-3) << c.name << " " << i;
    }
  }
}

TEST(PatternLinePainter, LineWithoutThicknessDrawsNothingAndThinLinesAreOnePixel) {
  const auto converter = PixelConverter();
  LineLog log;
  RichEditHorizontalPatternLinePainter painter(log, *converter);
  painter.DrawPatternLine(RectF{0, 10, 100, 0}, 0xFF000000, painter.Parameters().DashPattern());
  EXPECT_TRUE(log.lines.empty());
  painter.DrawPatternLine(RectF{0, 10, 100, 0.25F}, 0xFF000000,
                          painter.Parameters().DashPattern());
  ASSERT_EQ(log.lines.size(), 1U);
  // The width is raised from 0.25 to 1 before the dashes are divided by it: 8 / 1 stays 8, whereas
  // dividing by 0.25 would have given 32.
  EXPECT_EQ(log.lines[0].pen.width, 1);
  EXPECT_FLOAT_EQ(log.lines[0].pen.dash_pattern[0], 8);
}

TEST(PatternLinePainter, DoubleLineInFourPixelsIsTwoOnePixelLinesAPixelApart) {
  const auto converter = PixelConverter();
  LineLog log;
  RichEditHorizontalPatternLinePainter painter(log, *converter);
  painter.DrawDoubleSolidLine(RectF{0, 10, 50, 4}, 0xFF000000);
  ASSERT_EQ(log.lines.size(), 2U);
  EXPECT_EQ(log.lines[0].pen.width, 1);
  EXPECT_EQ(log.lines[1].pen.width, 1);
  // Pens are centred on their line: the upper line covers 10..11, the lower one starts below
  // a gap of at least one pixel.
  const float upper_bottom = log.lines[0].points[0].y + 0.5F;
  // Half of the 1-pixel pen lies on either side of its centre. With the upper centre at 10.5 that
  // line ends at 11, so the lower centre must be at 12.5 or further down.
  const float lower_top = log.lines[1].points[0].y - 0.5F;
  EXPECT_GE(lower_top - upper_bottom, 1);
}

TEST(PatternLinePainter, WavesZigzagOverTheirStepsAndAreAtLeastTwoPixelsHigh) {
  const auto converter = PixelConverter();
  LineLog log;
  RichEditHorizontalPatternLinePainter painter(log, *converter);
  // A 2-pixel wave steps by 2 pixels: one step or less draws nothing, 3.5 steps 4 points.
  painter.DrawWave(RectF{0, 0, 2, 2}, 0xFF000000);
  EXPECT_TRUE(log.lines.empty());
  painter.DrawWave(RectF{0, 0, 7, 2}, 0xFF000000);
  ASSERT_EQ(log.lines.size(), 1U);
  // The x values advance by the step of 2 while y switches between the top and the bottom of the
  // wave. The next point would be at 8, past the right edge at 7, so the wave ends at 6.
  EXPECT_EQ(log.lines[0].points,
            (std::vector<PointF>{{0, 0}, {2, 2}, {4, 0}, {6, 2}}));
  EXPECT_EQ(log.lines[0].pen.width, 0);
  // One pixel high is drawn two pixels high.
  log.lines.clear();
  painter.DrawWave(RectF{0, 5, 10, 1}, 0xFF000000);
  ASSERT_EQ(log.lines.size(), 1U);
  // The second point is the first low one: top 5 plus the raised height of 2 gives 7, where the
  // height passed in would have given 6.
  EXPECT_EQ(log.lines[0].points[1].y, 7);
}

TEST(PatternLinePainter, VerticalPainterDrawsDownTheLeftEdge) {
  const auto converter = PixelConverter();
  LineLog log;
  RichEditVerticalPatternLinePainter painter(log, *converter);
  // For a vertical line the rectangle's width is the thickness and its height the length, so this
  // one is 2 thick and runs from 10 to 10 + 100. Its points lie on the left edge at 30, not on the
  // middle at 31.
  painter.DrawPatternLine(RectF{30, 10, 2, 100}, 0xFF000000, painter.Parameters().DotPattern());
  ASSERT_EQ(log.lines.size(), 1U);
  EXPECT_EQ(log.lines[0].points, (std::vector<PointF>{{30, 10}, {30, 110}}));
  EXPECT_EQ(log.lines[0].pen.width, 2);
  EXPECT_FLOAT_EQ(log.lines[0].pen.dash_pattern[0] * 2, 2);
}

TEST(PatternLinePainter, PaintersOfOneConverterClassShareTheirParameters) {
  const auto pixels_a = PixelConverter();
  const auto pixels_b = DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 96);
  const auto documents =
      DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Document, 96);
  LineLog log;
  RichEditHorizontalPatternLinePainter a(log, *pixels_a);
  RichEditHorizontalPatternLinePainter b(log, *pixels_b);
  RichEditHorizontalPatternLinePainter c(log, *documents);
  RichEditVerticalPatternLinePainter d(log, *pixels_a);
  // Compares addresses, not values: two separate pixel converters must lead to one and the same
  // parameters object.
  EXPECT_EQ(&a.Parameters(), &b.Parameters());
  EXPECT_NE(&a.Parameters(), &c.Parameters());
  // The vertical painter has parameters of its own even though it uses the very converter that the
  // horizontal one does.
  EXPECT_NE(&a.Parameters(), &d.Parameters());
}

TEST(PatternLinePainter, UnderlineKindsDispatchToTheirDrawing) {
  const auto converter = PixelConverter();
  LineLog log;
  RichEditHorizontalPatternLinePainter painter(log, *converter);
  UnderlineRepository underlines;
  const struct {
    UnderlineType type;
    size_t lines;
    // Looked up on the first recorded line alone, also for the kinds that draw two.
    bool dashed;
  } cases[] = {
      {UnderlineType::Single, 1, false},     {UnderlineType::ThickDotted, 1, true},
      {UnderlineType::DashSmallGap, 1, true}, {UnderlineType::Double, 2, false},
      {UnderlineType::DoubleWave, 2, false}, {UnderlineType::HeavyWave, 1, false},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    // The pattern line calls back into the painter, so the number of recorded lines and their
    // dashes show which drawing the kind led to.
    underlines.GetPatternLineByType(c.type).Draw(painter, LineRectF{0, 0, 40, 4}, 0xFF000000);
    ASSERT_EQ(log.lines.size(), c.lines) << static_cast<int>(c.type);
    EXPECT_EQ(!log.lines[0].pen.dash_pattern.empty(), c.dashed) << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace qw
