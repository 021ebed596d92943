// Line spacing rules: row heights, values from files, and the base line of a finished row.
#include "layout/final_pass/line_spacing_calculators.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"

namespace qw {
namespace {

// An exact copy of the single rule's metrics: every box stands on a base line from its ascent.
class FixedMetrics : public IRowBoxMetrics {
 public:
  // Ascent and descent add up to the box height: a box 25 high has an ascent of 20 and a descent
  // of 5.
  int32_t CalcBaseBoxAscentAndFree(Box& box) override { return box.Bounds().Height() - 5; }
  int32_t CalcBaseBoxDescent(Box&) override { return 5; }
  int32_t CalcBoxDescent(Box&) override { return 5; }
  int32_t CalcBoxAscentAndFree(Box& box) override { return box.Bounds().Height() - 5; }
  int32_t GetScriptOffset(Box&) override { return 0; }
};

TEST(LineSpacing, RulesGiveTheirRowHeights) {
  SesquialteralSpacingCalculator sesquialteral;
  // One and a half times 15 is 22.5, and the fraction is dropped; 16 gives exactly 24.
  EXPECT_EQ(sesquialteral.CalculateSpacingCore(15), 22);
  EXPECT_EQ(sesquialteral.CalculateSpacingCore(16), 24);
  MultipleSpacingCalculator multiple(1.15f);
  EXPECT_EQ(multiple.CalculateSpacingCore(20), 22);  // 1.15f is slightly below 1.15
  ExactlySpacingCalculator exactly(100);
  // The exact rule ignores its arguments, and even a row of 300 stays at 100. Its base line lies
  // at four fifths of the height, 80.
  EXPECT_EQ(exactly.CalculateSpacing(30, 20, 10, 0), 100);
  EXPECT_EQ(exactly.CalcRowHeight(5, 300), 100);
  EXPECT_EQ(exactly.BaseLineOffset(), 80);
  AtLeastSpacingCalculator at_least(50);
  // The value is a lower limit: a row of 30 is raised to 50, while one of 70 keeps its height.
  EXPECT_EQ(at_least.CalculateSpacing(30, 25, 5, 0), 50);
  EXPECT_EQ(at_least.CalculateSpacing(70, 60, 10, 0), 70);
  // A 100-high picture with text of ascent 15 and descent 5.
  SingleSpacingCalculator single;
  // The picture stands on the base line with the text's descent below it: 100 + 5 = 105. Without a
  // descent the picture alone decides.
  EXPECT_EQ(single.CalculateSpacing(105, 15, 5, 100), 105);
  EXPECT_EQ(single.CalculateSpacing(100, 15, 0, 100), 100);
  // Zero and negative values become 1, so that a row cannot lose its height. A negative multiplier
  // is refused with an exception instead.
  EXPECT_EQ(ExactlySpacingCalculator(0).Spacing(), 1);
  EXPECT_EQ(AtLeastSpacingCalculator(-7).Spacing(), 1);
  try {
    MultipleSpacingCalculator negative(-1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("is not a valid value for 'multiplier'"),
              std::string::npos);
  }
}

TEST(LineSpacing, ValuesFromFilesNeverOverflow) {
  for (const float m : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), 1e30f}) {
    // Sanitizing has to come before the constructor, which throws on a negative multiplier. The
    // height is limited as well, since converting a float beyond the int32_t range is undefined in
    // C++.
    const float sane = SanitizeLineSpacingMultiplier(m);
    MultipleSpacingCalculator calculator(sane);
    const int32_t height = calculator.CalculateSpacingCore(kMaxLayoutHeight);
    EXPECT_GE(height, 1) << m;
    EXPECT_LE(height, kMaxLayoutHeight) << m;
  }
  EXPECT_EQ(SanitizeLineSpacingMultiplier(-2.0f), 1.0f);
  // Twice the maximum height would exceed the limit, so the result is cut back to the maximum.
  EXPECT_EQ(DoubleSpacingCalculator().CalculateSpacingCore(kMaxLayoutHeight), kMaxLayoutHeight);
  EXPECT_EQ(SesquialteralSpacingCalculator().CalculateSpacingCore(kMaxLayoutHeight),
            kMaxLayoutHeight);
}

TEST(LineSpacing, ARowOfSpacesAndAMarkStandsOnTheMarksBaseLine) {
  FixedMetrics metrics;
  RowSpacingParametersCalculator parameters(metrics, 3);
  auto space = MakeRef<SpaceBoxa>();
  space->SetBounds({0, 0, 10, 40});
  auto mark = MakeRef<ParagraphMarkBox>();
  mark->SetBounds({10, 0, 20, 25});
  parameters.ProcessBox(*space, 0);
  parameters.ProcessBox(*mark, 1);
  // The space has the larger ascent, 40 - 5 = 35, but the mark's 25 - 5 = 20 decides.
  EXPECT_EQ(parameters.GetMaxParameterValue(), 20);
  auto text = MakeRef<TextBox>();
  text->SetBounds({20, 0, 30, 15});
  parameters.ProcessBox(*text, 2);
  // As soon as text is in the row, neither the space nor the mark counts any longer: the result
  // falls from 20 to the text's 15 - 5 = 10.
  EXPECT_EQ(parameters.GetMaxParameterValue(), 10);
}

}  // namespace
}  // namespace qw
