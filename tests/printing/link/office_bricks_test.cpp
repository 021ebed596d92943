/*
 * Draws line, rectangle and text bricks into a recording canvas and compares the logged calls with
 * exact strings. Most tests give a brick its bounds first, since the expected coordinates follow
 * from them, then send it through Draw with one render pass. Logged fills read left, top, right,
 * bottom, colour. Underlines are checked in the first pass, rectangles and text in the second, and
 * the last test nests bricks to check order and clipping.
 */
#include "printing/link/office_bricks.h"

#include <gtest/gtest.h>

#include "support/recording_canvas.h"

namespace qw {
namespace {

using painting::Point;
using painting::Rect;
using testing::RecordingCanvas;

const RenderPasses kFirst{RenderPass::First};
const RenderPasses kSecond{RenderPass::Second};

// Each call starts with a fresh canvas, so the returned log holds the output of this one draw
// only.
std::vector<std::string> Draw(const ReportItem& item, RenderPasses passes,
                              int32_t units_per_inch = 600) {
  RecordingCanvas canvas;
  item.DrawContent(BrickDrawContext{canvas, passes, units_per_inch, 2});
  return canvas.log;
}

TEST(OfficeBricks, UnderlineKinds) {
  struct Case {
    int32_t kind;
    int32_t pattern_size;  // 0 for a brick that draws nothing
  };
  // None, the 17 kinds in the model's order, and one past the list.
  const Case cases[] = {{0, 0},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 3},
                        {7, 3},  {8, 1},  {9, 3},  {10, 2}, {11, 2}, {12, 2}, {13, 2},
                        {14, 2}, {15, 5}, {16, 3}, {17, 1}, {18, 0}, {-1, 0}};
  for (const Case& c : cases) {
    OfficeBrick parent;
    LineBrick& line = LineBrick::CreateUnderlineBrick(parent, c.kind, true);
    line.SetBoundsRect({0, 0, 600, 9});
    EXPECT_EQ(line.PatternSize(), c.pattern_size) << c.kind;
    const auto log = Draw(line, kFirst);
    EXPECT_EQ(log.empty(), c.pattern_size == 0) << c.kind;
    // This holds even for kinds that draw nothing, so their empty log does not come from being
    // left out of the pass.
    EXPECT_TRUE(line.IsDrawnInPass(kFirst));
  }
}

TEST(OfficeBricks, SolidLines) {
  OfficeBrick parent;
  // Kind 6 has pattern size 3: line, gap, line. A height of 9 gives 3 units to each, hence fills
  // at 0 to 3 and 6 to 9.
  LineBrick& dbl = LineBrick::CreateUnderlineBrick(parent, 6, true);
  dbl.SetBoundsRect({0, 0, 100, 9});
  EXPECT_EQ(Draw(dbl, kFirst),
            (std::vector<std::string>{"FillRect 0,0,100,3 0", "FillRect 0,6,100,9 0"}));
  // A thick single line is one band over the whole height, not two thin lines.
  LineBrick& thick = LineBrick::CreateUnderlineBrick(parent, 9, true);
  thick.SetBoundsRect({0, 0, 100, 9});
  // Kind 9 shares pattern size 3 with kind 6, so the size alone does not tell which bands are
  // filled.
  EXPECT_EQ(Draw(thick, kFirst), (std::vector<std::string>{"FillRect 0,0,100,9 0"}));
  LineBrick& strike = LineBrick::CreateStrikeoutBrick(parent, 2);
  strike.SetBoundsRect({0, 0, 100, 3});
  EXPECT_EQ(Draw(strike, kSecond).size(), 2u);
  EXPECT_TRUE(Draw(LineBrick::CreateStrikeoutBrick(parent, 0), kFirst).empty());
}

TEST(OfficeBricks, PatternsAreCutAtTheEndAndAlwaysAdvance) {
  // Dashed at 96 units per inch: dash 8, gap 4; the last dash is cut at x = 30.
  PatternLineBrick dashed({8, 4}, 1, true);
  dashed.SetBoundsRect({0, 0, 30, 2});
  // Lengths scale by units per inch over 96, so here they stay as given. Dashes start 12 apart,
  // and the third would otherwise reach 32.
  EXPECT_EQ(Draw(dashed, kFirst, 96),
            (std::vector<std::string>{"FillRect 0,0,8,2 0", "FillRect 12,0,20,2 0",
                                      "FillRect 24,0,30,2 0"}));
  PatternLineBrick vertical({8, 4}, 1, false);
  vertical.SetBoundsRect({0, 0, 2, 10});
  // The walk now runs along y. A second dash would start at 12, past the bottom at 10.
  EXPECT_EQ(Draw(vertical, kFirst, 96), (std::vector<std::string>{"FillRect 0,0,2,8 0"}));
  // At 10 units per inch the dots round to nothing; the walk still ends.
  PatternLineBrick dotted({2, 2}, 1, true);
  // Each length becomes 2 * 10 / 96, about 0.2, and a step of zero would never reach x = 1000.
  dotted.SetBoundsRect({0, 0, 1000, 2});
  EXPECT_TRUE(Draw(dotted, kFirst, 10).empty());
}

TEST(OfficeBricks, WavyLines) {
  // The step equals the band's height, 10, and y alternates between top and bottom. The point at x
  // = 35 is left out because it lies on the right edge.
  EXPECT_EQ(WavyLineBrick::ZigzagPoints({5, 0, 35, 10}, true),
            (std::vector<Point>{{5, 0}, {15, 10}, {25, 0}}));
  // Vertically the axes swap roles: the width, 10, is the step along y.
  EXPECT_EQ(WavyLineBrick::ZigzagPoints({0, 5, 10, 35}, false),
            (std::vector<Point>{{0, 5}, {10, 15}, {0, 25}}));
  // A flat band draws a straight line instead of dividing by its height.
  EXPECT_EQ(WavyLineBrick::ZigzagPoints({0, 4, 30, 4}, true),
            (std::vector<Point>{{0, 4}, {30, 4}}));

  WavyLineBrick heavy(2, true);
  heavy.SetBoundsRect({0, 0, 30, 10});
  EXPECT_EQ(Draw(heavy, kFirst), (std::vector<std::string>{"Polyline 3 0 4"}));
  DoubleWavyLineBrick twice(1, true);
  twice.SetBoundsRect({0, 0, 30, 10});
  // Draw returns only the log, and this check needs the recorded points, so the canvas is kept
  // here.
  RecordingCanvas canvas;
  twice.DrawContent({canvas, kFirst, 600, 2});
  ASSERT_EQ(canvas.polylines.size(), 2u);
  EXPECT_EQ(canvas.polylines[0].front(), (Point{0, 0}));
  EXPECT_EQ(canvas.polylines[1].front(), (Point{0, 4}));
  // Six points before x = 30 mean steps of 5, half those of the single wave in the same bounds.
  EXPECT_EQ(canvas.log[0], "Polyline 6 0 2");
}

TEST(OfficeBricks, RectanglesTextAndPicturesPaintInTheSecondPass) {
  OfficeRectBrick rect;
  rect.SetBoundsRect({0, 0, 10, 10});
  rect.SetColor(0xFF);
  EXPECT_TRUE(Draw(rect, kFirst).empty());
  EXPECT_EQ(Draw(rect, kSecond), (std::vector<std::string>{"FillRect 0,0,10,10 255"}));

  OfficeTextBrick text;
  text.SetBoundsRect({0, 0, 100, 20});
  painting::CanvasFont font;
  font.em_height = 10.5;
  text.SetFont(font);
  text.SetText(u"ab", {3, 4}, {40, 60});
  EXPECT_TRUE(Draw(text, kFirst).empty());
  EXPECT_EQ(Draw(text, kSecond).size(), 1u);
  // The factor is 1/2 and reaches bounds, glyph widths and font height alike: 10.5 becomes 5.25,
  // and the widths still add up to the bounds' width, 20 + 30 = 50.
  text.ScaleCoordinates(1, 2);
  EXPECT_EQ(text.GlyphWidths(), (std::vector<int32_t>{20, 30}));
  EXPECT_EQ(text.BoundsRect(), (Rect{0, 0, 50, 10}));
  EXPECT_EQ(Draw(text, kSecond)[0], "DrawMeasuredText 0,0,50,10 ab 2 5.250000");

  OfficeTextBrick empty;
  empty.SetBoundsRect({0, 0, 100, 20});
  empty.SetText(u"", {3}, {40});
  EXPECT_TRUE(Draw(empty, kSecond).empty());
  OfficeTextBrick no_glyphs;
  no_glyphs.SetText(u"ab");
  // Characters without glyphs do not count as text.
  EXPECT_FALSE(no_glyphs.HasText());

  OfficeBrick page;
  page.Add<OfficeRectBrick>().SetBoundsRect({0, 0, 5, 5});
  page.Add<SolidLineBrick>(1).SetBoundsRect({0, 5, 5, 6});
  OfficeBrick& cell = page.Add<OfficeBrick>();
  cell.SetBoundsRect({10, 10, 20, 20});
  cell.SetClipsItems(true);
  // Child bounds are in the page's coordinates, not relative to the cell. This one overruns the
  // cell, yet its fill is logged uncut: the clip region does the cutting.
  cell.Add<OfficeRectBrick>().SetBoundsRect({10, 10, 30, 30});
  RecordingCanvas canvas;
  // With both passes in one call, items draw in the order they were added, so the rectangle
  // precedes the line.
  page.DrawNestedDataItems({canvas, RenderPasses{RenderPass::First, RenderPass::Second}, 600, 1});
  EXPECT_EQ(canvas.log, (std::vector<std::string>{"FillRect 0,0,5,5 0", "FillRect 0,5,5,6 0",
                                                  "SaveClipRgn", "IntersectClipRgn 10,10,20,20",
                                                  "FillRect 10,10,30,30 0", "RestoreClipRgn"}));
}

}  // namespace
}  // namespace qw
