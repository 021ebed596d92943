/*
 * Checks the records behind the column settings: page width, column count, widths and spacings,
 * and the presets that fill them in. The Columns helper builds a laid-out record, a test then
 * edits or recalculates it, and the Widths and Spacings helpers flatten the result so one
 * comparison covers the whole row. The expected numbers rest on one rule: widths plus spacings add
 * up to the page width, and the last column has no spacing after it. The distribution calculators
 * are also driven directly on a bare column list, without a page.
 */
#include "model/ui_values/ui_property_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

std::vector<int32_t> Widths(const ColumnsInfoUI& info) {
  std::vector<int32_t> result;
  for (const ColumnInfoUI& column : info.Columns()) result.push_back(column.width.Value());
  return result;
}

std::vector<int32_t> Spacings(const ColumnsInfoUI& info) {
  std::vector<int32_t> result;
  for (const ColumnInfoUI& column : info.Columns()) result.push_back(column.spacing.Value());
  return result;
}

// The page width goes in before the count, because the count is limited by the width and the new
// columns are sized from it. Setting the count last means the returned record is already laid out.
ColumnsInfoUI Columns(int32_t page_width, int32_t count, bool equal) {
  ColumnsInfoUI info;
  info.SetPageWidth(page_width);
  info.SetEqualColumnWidth(equal);
  info.ChangeColumnCount(count);
  return info;
}

TEST(ColumnsInfoUITest, EqualColumnsBySpacingShareTheWidthWithTheRestOnTheFirst) {
  ColumnsInfoUI info = Columns(9000, 3, true);
  // Two gaps of 720 leave 9000 - 1440 = 7560, which is 2520 for each of the three columns.
  info.CalculateUniformColumnsByColumnSpacing(720);
  EXPECT_EQ(Widths(info), (std::vector<int32_t>{2520, 2520, 2520}));
  EXPECT_EQ(Spacings(info), (std::vector<int32_t>{720, 720, 0}));

  // Nothing set yet: the default spacing of 720 applies, and the odd unit goes to the first.
  ColumnsInfoUI fresh;
  // Three columns leave 10000 - 1440 = 8560, and 8560 / 3 is 2853 with one unit over, so the
  // widths and gaps still add up to 10000.
  fresh.SetPageWidth(10000);
  fresh.ChangeColumnCount(3);
  EXPECT_EQ(fresh.ColumnCount(), Nullable<int32_t>(3));
  EXPECT_EQ(Widths(fresh), (std::vector<int32_t>{2854, 2853, 2853}));
  EXPECT_EQ(Spacings(fresh), (std::vector<int32_t>{720, 720, 0}));
  // Column numbers count from 1, while the list index counts from 0.
  EXPECT_EQ(fresh.Columns()[2].number, 3);
}

TEST(ColumnsInfoUITest, ColumnCountIsLimitedByThePageWidth) {
  ColumnsInfoUI info = Columns(2000, 5, true);
  // Two columns at the minimum width of 720 need 1440 and fit into 2000; a third would need 2160.
  // The request for five is lowered to two without an error.
  EXPECT_EQ(info.MaxColumnCount(), 2);
  EXPECT_EQ(info.ColumnCount(), Nullable<int32_t>(2));
  EXPECT_EQ(info.Columns().size(), 2u);
}

TEST(ColumnsInfoUITest, UniformWidthTooWideForThePageIsCutToFit) {
  ColumnsInfoUI info = Columns(9000, 2, true);
  // Two columns of 5000 would need 10000. They are cut to 9000 / 2 = 4500, which leaves nothing
  // for the gap, so the spacing drops to 0.
  info.CalculateUniformColumnsByColumnWidth(5000);
  EXPECT_EQ(Widths(info), (std::vector<int32_t>{4500, 4500}));
  EXPECT_EQ(Spacings(info), (std::vector<int32_t>{0, 0}));
}

TEST(ColumnsInfoUITest, WideningOneColumnTakesTheWidthFromTheNextAndKeepsThePageFilled) {
  ColumnsInfoUI info = Columns(9000, 3, false);  // 2520 2520 2520, spacings 720 720 0
  info.Columns()[0].width = 3520;
  // The caller writes the new width first and then passes the index of the edited column. The
  // extra 1000 is taken evenly from the two other columns, 500 each, and the spacings stay as they
  // were.
  info.RecalculateColumnsByWidthAfterIndex(0);
  EXPECT_EQ(Widths(info), (std::vector<int32_t>{3520, 2020, 2020}));
  EXPECT_EQ(Spacings(info), (std::vector<int32_t>{720, 720, 0}));

  // More than the others can give: they go to the minimum, then the spacings, then the edit.
  info.Columns()[1].width = 9000;
  // The row now asks for 3520 + 9000 + 2020 + 1440 = 15980, which is 6980 too much. The other
  // columns give 2800 and 1300, the spacings give 1440, and the last 1440 comes off the edit: 9000
  // - 1440 = 7560. The column before the edited one shrinks too.
  info.RecalculateColumnsByWidthAfterIndex(1);
  EXPECT_EQ(Widths(info), (std::vector<int32_t>{720, 7560, 720}));
  EXPECT_EQ(Spacings(info), (std::vector<int32_t>{0, 0, 0}));
}

TEST(ColumnsInfoUITest, ChangingTheCountOfUnequalColumnsScalesThemToThePage) {
  ColumnsInfoUI info = Columns(9000, 2, false);
  // Checks the rules of the result, not exact widths: the page is filled, the last spacing is 0
  // and no column falls below 720.
  info.ChangeColumnCount(3);
  int64_t used = 0;
  for (const ColumnInfoUI& column : info.Columns())
    used += column.width.Value() + column.spacing.Value();
  EXPECT_EQ(used, 9000);
  EXPECT_EQ(info.Columns().back().spacing, Nullable<int32_t>(0));
  for (const ColumnInfoUI& column : info.Columns()) EXPECT_GE(column.width.Value(), 720);
}

TEST(ColumnsInfoUITest, EmptyValuesStopTheRecalculation) {
  ColumnsInfoUI info = Columns(9000, 2, false);
  // One empty spacing is enough to stop the recalculation. The second column therefore keeps (9000
  // - 720) / 2 = 4140, although the first was widened to 5000.
  info.Columns()[1].spacing.Reset();
  EXPECT_TRUE(info.HasColumnsNull());
  info.Columns()[0].width = 5000;
  info.RecalculateColumnsByWidthAfterIndex(0);
  EXPECT_EQ(info.Columns()[1].width, Nullable<int32_t>(4140));
}

TEST(ColumnsDistributionCalculatorTest, UnitsThatNoColumnCanGiveEndTheDistribution) {
  // Both values lie one unit above the minimum: the single unit of rest cannot be taken
  // anywhere. The distribution must end and report it instead of passing over them for ever.
  ColumnInfoUIList columns{{.number = 1, .width = 721}, {.number = 2, .width = 721}};
  // The calculator changes the list it was given, so the checks below read the results from
  // columns.
  ColumnsDistributionWidthPriorityCalculator widths(columns);
  EXPECT_EQ(widths.Distribute(0, 1, 1), 1);
  EXPECT_EQ(columns[0].width, Nullable<int32_t>(721));
  EXPECT_EQ(columns[1].width, Nullable<int32_t>(721));
}

// Distribute returns the part it could not take. After the first call 1059 units are left above
// the minimum, so asking for 2000 returns 2000 - 1059 = 941.
TEST(ColumnsDistributionCalculatorTest, DistributeTakesEvenlyAndStopsAtTheMinimum) {
  ColumnInfoUIList columns{{.number = 1, .width = 2000}, {.number = 2, .width = 800}};
  ColumnsDistributionWidthPriorityCalculator widths(columns);
  EXPECT_EQ(widths.Distribute(0, 1, 301), 0);
  EXPECT_EQ(columns[0].width, Nullable<int32_t>(1779));  // 150, and 71 the second could not give
  EXPECT_EQ(columns[1].width, Nullable<int32_t>(720));
  // More than the range holds: everything goes to the minimum and the rest comes back.
  EXPECT_EQ(widths.Distribute(0, 1, 2000), 941);
  // Sets both widths to 1000 and hands out the 3 extra units from the front: two to the first
  // column and one to the second. Nothing is left over, hence 0.
  EXPECT_EQ(widths.SetAllValues(1000, 3), 0);
  EXPECT_EQ(columns[0].width, Nullable<int32_t>(1002));
  EXPECT_EQ(columns[1].width, Nullable<int32_t>(1001));
}

TEST(ColumnsInfoPresetTest, NarrowPresetsSplitTheRestByTheirRatio) {
  ColumnsInfoUI info = Columns(9000, 1, true);
  auto left = ColumnsInfoPreset::CreateLeftNarrowColumnsInfoPreset();
  // Applying the preset replaces the single column with two. The gap takes 1800, and the remaining
  // 7200 is split into 2102 and 5098.
  left->ApplyTo(info);
  EXPECT_EQ(Widths(info), (std::vector<int32_t>{2102, 5098}));
  EXPECT_EQ(Spacings(info), (std::vector<int32_t>{1800, 0}));
  EXPECT_TRUE(left->MatchTo(info));
  EXPECT_FALSE(ColumnsInfoPreset::CreateRightNarrowColumnsInfoPreset()->MatchTo(info));
  // One unit of difference is enough to break the match.
  info.Columns()[1].width = 5097;
  EXPECT_FALSE(left->MatchTo(info));
}

TEST(ColumnsInfoPresetTest, UniformPresetsMatchByCountAndEqualWidth) {
  ColumnsInfoUI info = Columns(9000, 1, false);
  auto three = ColumnsInfoPreset::CreateThreeUniformColumnsInfoPreset();
  three->ApplyTo(info);
  EXPECT_TRUE(three->MatchTo(info));
  EXPECT_FALSE(ColumnsInfoPreset::CreateTwoUniformColumnsInfoPreset()->MatchTo(info));
  // Two gaps of 1800 leave 9000 - 3600 = 5400, so each column is 1800 wide as well.
  EXPECT_EQ(Spacings(info), (std::vector<int32_t>{1800, 1800, 0}));
  EXPECT_EQ(Widths(info), (std::vector<int32_t>{1800, 1800, 1800}));
}

TEST(ColumnsInfoUITest, CloneCopiesEveryValue) {
  ColumnsInfoUI info = Columns(9000, 2, false);
  // Moves the first column away from the even 4140, so a clone that laid itself out afresh instead
  // of copying the values would differ.
  info.Columns()[0].width = 3000;
  info.RecalculateColumnsByWidthAfterIndex(0);
  info.SetApplyType(SectionPropertiesApplyType::ThisPointForward);
  auto clone = info.Clone();
  EXPECT_EQ(Widths(*clone), Widths(info));
  EXPECT_EQ(Spacings(*clone), Spacings(info));
  EXPECT_EQ(clone->ApplyType(), SectionPropertiesApplyType::ThisPointForward);
}

TEST(UiPropertyRecordsTest, SymbolFontNamesCompareWithLetterCase) {
  EXPECT_EQ(SymbolProperties{}.unicode_char, u' ');
  EXPECT_NE((SymbolProperties{u'a', u"Arial"}), (SymbolProperties{u'a', u"arial"}));
  PageSetupInfo setup;
  // A new page setup starts with an empty margin, not zero, and with a set of apply targets that
  // lacks ThisPointForward.
  EXPECT_TRUE(setup.top_margin.IsNull());
  EXPECT_TRUE(setup.available_apply_type.Contains(SectionPropertiesApplyType::SelectedSections));
  EXPECT_FALSE(setup.available_apply_type.Contains(SectionPropertiesApplyType::ThisPointForward));
}

}  // namespace
}  // namespace qw
