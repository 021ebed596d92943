// Border widths by line style, the winner where two borders meet, visual adjacency, and the
// borders a cell's widths count.
#include "model/tables/table_border_calculator.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/tables/table_widths_calculator.h"
#include "table_fixture.h"

namespace qw {
namespace {

using S = BorderLineStyle;

TEST(TableBorderCalculatorTest, ActualWidthsAndLinesFollowTheLineStyle) {
  struct Case {
    BorderLineStyle style;
    int32_t width, actual, lines;
  };
  // The actual width is the nominal width times a factor of the style: Double is two lines and a
  // gap of 10 each, 30, and Triple is three lines and two gaps of 5, 25. Nil, None and Disabled
  // measure 0 whatever width they carry.
  const Case cases[] = {
      {S::Single, 10, 10, 1},
      {S::Double, 10, 30, 2},
      {S::Triple, 5, 25, 3},
      {S::ThinThickSmallGap, 8, 10, 2},
      {S::ThinThickThinLargeGap, 8, 20, 3},
      {S::ThreeDEmboss, 8, 12, 2},  // five compound entries, two lines
      {S::Apples, 7, 7, 1},         // art borders measure as Single
      {S::Nil, 10, 0, 0},
      {S::None, 10, 0, 0},
      {S::Disabled, 10, 0, 0},
      // A width from a file: the product is 64-bit and the result clamped.
      {S::Double, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 2},
  };
  const TableBorderCalculator calculator;
  for (const Case& c : cases) {
    const BorderInfo border{c.style, 0, c.width};
    EXPECT_EQ(calculator.GetActualWidth(border), c.actual) << static_cast<int>(c.style);
    EXPECT_EQ(calculator.GetLineCount(border), c.lines) << static_cast<int>(c.style);
  }
  // Entries are the start and end of each line as fractions of the width: one line from 0 to 1/3,
  // the other from 2/3 to 1. Vector equality compares floats exactly, so the thirds have to be
  // written as divisions.
  EXPECT_EQ(calculator.GetDrawingCompoundArray(S::Double),
            (std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3, 1.0f}));
  EXPECT_EQ(calculator.GetDrawingCompoundArray(S::ThreeDEmboss).size(), 5u);
  EXPECT_TRUE(calculator.GetDrawingCompoundArray(S::None).empty());
}

TEST(TableBorderCalculatorTest, TheHeavierThenLaterThenDarkerBorderWins) {
  struct Case {
    const char* why;
    BorderInfo first, second;
    bool first_wins;
  };
  // Later rules are reached only on a tie in the earlier ones. Among colours, pure green loses to
  // pure blue, so green counts for more in the first sum. Red 2 and blue 2 tie there; the next
  // comparison leaves red out and finds 0 against 2, so the red border is the darker.
  const Case cases[] = {
      {"Nil against Single", {S::Nil, 0, 10}, {S::Single, 0, 1}, false},
      {"Disabled beats everything", {S::Triple, 0, 99}, {S::Disabled, 0, 0}, false},
      {"width does not weigh: Double 8 < Triple 27", {S::Double, 0, 99}, {S::Triple, 0, 1}, false},
      {"an art border weighs its own ordinal", {S::Apples, 0, 1}, {S::Triple, 0, 1}, true},
      {"equal weight, the later style", {S::Thick, 0, 1}, {S::Single, 0, 1}, true},
      {"same style, the darker colour",
       {S::Single, 0xFF00FF00, 1},
       {S::Single, 0xFF0000FF, 1},
       false},
      {"same sum, then blue and green",
       {S::Single, 0xFF000000 | 0x020000, 1},
       {S::Single, 0xFF000000 | 0x000002, 1},
       true},
      {"a complete tie keeps the first",
       {S::Single, 0xFF123456, 1},
       {S::Single, 0xFF123456, 1},
       true},
  };
  const TableBorderCalculator calculator;
  for (const Case& c : cases) {
    // The result points at one of the borders passed in and is no copy, so addresses are compared;
    // in a complete tie nothing else could tell which border was chosen.
    const BorderInfo* winner = calculator.GetVerticalBorderSource(nullptr, &c.first, &c.second);
    EXPECT_EQ(winner, c.first_wins ? &c.first : &c.second) << c.why;
  }
  const BorderInfo single{S::Single, 0, 1};
  // A missing border is passed as null and the one that exists wins without any comparison.
  EXPECT_EQ(calculator.GetVerticalBorderSource(nullptr, nullptr, &single), &single);
  EXPECT_EQ(calculator.GetVerticalBorderSource(nullptr, &single, nullptr), &single);
}

TEST(TableBorderCalculatorTest, AdjacentBordersMatchInWidthAndLines) {
  const TableBorderCalculator calculator;
  const BorderInfo double4{S::Double, 0, 4};
  const BorderInfo double_wave6{S::DoubleWave, 0, 6};  // both 12 wide with two lines
  const BorderInfo single12{S::Single, 0, 12};
  const BorderInfo none{S::None, 0, 12};
  EXPECT_TRUE(calculator.IsVisuallyAdjacentBorder(&double4, &double_wave6, false));
  // True as the last argument asks for more than equal width and line count: the pair accepted
  // above is refused, while two None borders still pass below.
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(&double4, &double_wave6, true));
  // Both are 12 wide, but two lines do not continue into one.
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(&double4, &single12, false));
  EXPECT_TRUE(calculator.IsVisuallyAdjacentBorder(&none, &none, true));
  // None measures 0 despite its nominal 12, so it does not match a Single that really is 12 wide.
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(&none, &single12, false));
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(&single12, nullptr, false));
}

class CellBordersTest : public testing::TableTest {};

TEST_F(CellBordersTest, ACellCountsTheBordersThatWinAtItsEdgesAtTheirActualWidth) {
  auto table = MakeTable({{1, 1}});
  TableCell& left = *table->FirstRow()->GetCell(0);
  TableCell& right = *table->FirstRow()->GetCell(1);
  const auto set = [](BorderBase& border, BorderLineStyle style, int32_t width) {
    // Widths set here are nominal; what a cell counts is the width after the style's factor, such
    // as 3 x 100 for the Double.
    border.SetStyle(style);
    border.SetWidth(width);
  };
  set(left.Properties().Borders().LeftBorder(), S::Double, 100);   // 300 drawn
  set(left.Properties().Borders().RightBorder(), S::Single, 100);  // loses to the Triple
  set(right.Properties().Borders().LeftBorder(), S::Triple, 20);   // 100 drawn
  const DocumentModelUnitToLayoutUnitConverter& converter = model_->ToDocumentLayoutUnitConverter();
  RtfTableWidthsCalculator writer(converter);
  JoinTableWidthsCalculator content_only(converter, 10000);
  // Both calculators get the same cell and arguments, so the width of the content cancels out in
  // the subtraction and only margins and borders remain.
  auto extra = [&](TableCell& cell) {
    return writer.CalculateCellWidths(cell, 10000, false).min_width -
           content_only.CalculateCellWidths(cell, 10000, false).min_width;
  };
  const auto margins = [&](const TableCell& cell) {
    // The first operand is widened so that the addition is done in 64 bits.
    return int64_t{cell.GetActualMargin(CellMarginSide::Left).Value()} +
           cell.GetActualMargin(CellMarginSide::Right).Value();
  };
  // The left cell counts its own Double, 300, and the shared edge at the width of the winning
  // Triple, 5 x 20 = 100. The sum is converted once as a whole, since converting each part could
  // round differently.
  EXPECT_EQ(extra(left), writer.ToLayoutUnits(300 + 100 + margins(left)));
  // The shared edge counts in full for this cell as well, and its right border, which is not set,
  // adds nothing.
  EXPECT_EQ(extra(right), writer.ToLayoutUnits(100 + margins(right)));
}

}  // namespace
}  // namespace qw
