/*
 * Checks what the table border painters and the corner painter put on a canvas, by comparing the
 * text log of a recording canvas. A border or corner painter draws through the wrapper, which
 * leads to the canvas painter for filled bars and to a pattern line painter for patterned lines.
 * Both routes end in the same log, so its entries show the kind, place and size of what was drawn.
 * The log grows within a test, and one that draws repeatedly has to clear it between rounds.
 */
#include "view/painting/table_border_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/layout_unit_converters.h"
#include "platform/painting/recording_canvas.h"
#include "view/painting/pattern_line_painter.h"

namespace qw {
namespace {

// One layout unit per device pixel, so snapping keeps whole values as they are.
class BorderFixture : public ::testing::Test {
 protected:
  // The members are declared in order of dependence: each later one is built from those above it,
  // and C++ initialises members in declaration order, so moving one up would use an object before
  // it is constructed.
  painting::RecordingCanvas canvas_;
  CanvasPainter painter_{canvas_, {1, 1, 0, 0}, nullptr};
  std::unique_ptr<DocumentLayoutUnitConverter> converter_ =
      DocumentLayoutUnitConverter::CreateConverter(DocumentLayoutUnit::Pixel, 96);
  RichEditHorizontalPatternLinePainter horizontal_{painter_, *converter_};
  RichEditVerticalPatternLinePainter vertical_{painter_, *converter_};
  GraphicsPainterWrapper wrapper_{painter_, horizontal_, vertical_};
};

TEST_F(BorderFixture, SingleBorderOfNoWidthIsOneUnitBar) {
  SingleBorderPainter border(wrapper_, 0, nullptr);
  EXPECT_EQ(border.Width(), 1);
  // The rectangle is given by its edges, left, top, right and bottom: from 10 to 110 makes the bar
  // 100 long, and the width of 0 raised to 1 makes it 1 high.
  border.DrawBorder({4, nullptr, nullptr, 0xFF00FF00}, Rect{10, 20, 110, 60});
  EXPECT_EQ(canvas_.Drawn(), (std::vector<std::string>{"FillRect 10 20 100 1 #ff00ff00"}));
}

TEST_F(BorderFixture, DoubleBorderDrawsItsCompoundLinesWithTheGapBetween) {
  const float compound[] = {0, 0.3F, 0.7F, 1.0F};
  DoubleBorderPainter border(wrapper_, compound, 10);
  border.DrawBorder({1, nullptr, nullptr, 0}, Rect{10, 20, 110, 60});
  // Colour 0 is drawn black; lines 3 wide, a gap of 4.
  EXPECT_EQ(canvas_.Drawn(), (std::vector<std::string>{"FillRect 10 20 3 40 #ff000000",
                                                       "FillRect 17 20 3 40 #ff000000"}));
}

TEST_F(BorderFixture, PatternedSingleBorderIsItsLineCentredInTheBand) {
  UnderlineRepository lines;
  // With a pattern line the border is recorded as a dashed DrawLines; with null, as in the other
  // single border tests, it is a filled bar.
  SingleBorderPainter dotted(wrapper_, 4, &lines.GetPatternLineByType(UnderlineType::Dotted));
  dotted.DrawBorder({8, nullptr, nullptr, 0xFF0000FF}, Rect{0, 0, 50, 30});
  ASSERT_EQ(canvas_.Drawn().size(), 1U);
  EXPECT_TRUE(canvas_.Drawn()[0].starts_with("DrawLines")) << canvas_.Drawn()[0];
  EXPECT_NE(canvas_.Drawn()[0].find("dash"), std::string::npos);
}

TEST_F(BorderFixture, CornersFillTheirPatternInBlackWhenUncoloured) {
  BorderCorner corner;
  corner.corner_type = CornerViewInfoType::InnerTopLeft;
  corner.width_f = 4;
  corner.height_f = 4;
  // Cell edges as fractions of the corner's size: three edges bound two cells, here each half of
  // 4, so they start at 10 and 12.
  corner.widths = {0, 0.5F, 1};
  corner.heights = {0, 0.5F, 1};
  // Only cells set to true are filled, which leaves the two on the diagonal.
  corner.pattern = {{true, false}, {false, true}};
  TableCornerPainter corners;
  corners.DrawCorner(wrapper_, 10, 10, corner);
  EXPECT_EQ(canvas_.Drawn(), (std::vector<std::string>{"FillRect 10 10 2 2 #ff000000",
                                                       "FillRect 12 12 2 2 #ff000000"}));
  corner.corner_type = static_cast<CornerViewInfoType>(200);
  EXPECT_THROW(corners.DrawCorner(wrapper_, 0, 0, corner), RichEditException);
}

// Each kind moves the corner back from (10, 10) by none, half (rounded up) or all of its size.
TEST_F(BorderFixture, EachCornerKindShiftsItsOriginByItsOwnShareOfTheSize) {
  using K = CornerViewInfoType;
  const struct {
    K kind;
    int x;
    int y;
  } cases[] = {{K::Normal, 7, 10},
               {K::OuterHorizontalStart, 5, 10},
               {K::OuterVerticalStart, 7, 7},
               {K::OuterHorizontalEnd, 10, 10},
               {K::OuterVerticalEnd, 7, 10},
               {K::InnerTopLeft, 10, 10},
               {K::InnerTopMiddle, 7, 10},
               {K::InnerTopRight, 5, 10},
               {K::InnerLeftMiddle, 10, 8},
               {K::InnerRightMiddle, 5, 8},
               {K::InnerBottomLeft, 10, 7},
               {K::InnerBottomMiddle, 7, 7},
               {K::InnerBottomRight, 5, 7},
               {K::InnerNormal, 7, 8}};
  BorderCorner corner;
  // Odd sizes make the rounding visible. Half of 5 counts as 3 and half of 3 as 2, so x is 10, 7
  // or 5 and y is 10, 8 or 7.
  corner.width_f = 5;
  corner.height_f = 3;
  // One cell over the whole corner, so the single fill shows both the shifted origin and the full
  // size.
  corner.widths = {0, 1};
  corner.heights = {0, 1};
  corner.pattern = {{true}};
  TableCornerPainter corners;
  for (const auto& c : cases) {
    canvas_.ClearLog();
    corner.corner_type = c.kind;
    corners.DrawCorner(wrapper_, 10, 10, corner);
    EXPECT_EQ(canvas_.Drawn(), (std::vector<std::string>{"FillRect " + std::to_string(c.x) + " " +
                                                         std::to_string(c.y) + " 5 3 #ff000000"}))
        << static_cast<int>(c.kind);
  }
}

TEST_F(BorderFixture, VerticalBorderWithOuterStartCornerStartsHalfItsWidthLeftOfTheEdge) {
  BorderCorner corner;
  corner.corner_type = CornerViewInfoType::OuterVerticalStart;
  corner.width_f = 3;
  corner.height_f = 3;
  corner.widths = {1};
  corner.heights = {1};
  SingleBorderPainter border(wrapper_, 3, nullptr);
  // The start corner takes its 3 units off the top, 10 + 3 = 13, while the null end corner takes
  // nothing off the bottom, which leaves 50 - 13 = 37. The corner itself is not drawn here; it
  // only shifts and shortens the bar.
  border.DrawBorder({1, &corner, nullptr, 0xFF000000}, Rect{20, 10, 60, 50});
  // Half of 3 rounds up to 2: the bar starts at 18, below the corner's 3 units.
  EXPECT_EQ(canvas_.Drawn(), (std::vector<std::string>{"FillRect 18 13 3 37 #ff000000"}));
}

}  // namespace
}  // namespace qw
