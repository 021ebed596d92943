// Cells by grid column and the vertical borders cells share.
#include "layout/tables/table_cell_vertical_border_calculator.h"

#include <gtest/gtest.h>

#include "model/formatting/border_properties.h"
#include "model/tables/table_border_calculator.h"
#include "table_fixture.h"

namespace qw {
namespace {

class VerticalBorderCalculatorTest : public testing::TableLayoutTest {
 protected:
  static void SetLeft(TableCell& cell, BorderLineStyle style, int32_t width) {
    cell.Properties().Borders().LeftBorder().SetStyle(style);
    cell.Properties().Borders().LeftBorder().SetWidth(width);
  }
  static void SetRight(TableCell& cell, BorderLineStyle style, int32_t width) {
    cell.Properties().Borders().RightBorder().SetStyle(style);
    cell.Properties().Borders().RightBorder().SetWidth(width);
  }
};

TEST_F(VerticalBorderCalculatorTest, CellsOfAnIntervalGoOnAfterTheCellHoldingTheStart) {
  // Row starting at grid column 1: cells over 1-2, 3, 4-6.
  auto table = MakeTable({{2, 1, 3}}, {1});
  const TableRow& row = *table->Rows().GetItem(0);
  using Calculator = TableCellVerticalBorderCalculator;
  EXPECT_EQ(Calculator::GetCellsByIntervalColumnIndex(row, 2, 5),
            (std::vector<TableCell*>{row.GetCell(0), row.GetCell(1), row.GetCell(2)}));
  EXPECT_EQ(Calculator::GetCellsByIntervalColumnIndex(row, 3, 3),
            (std::vector<TableCell*>{row.GetCell(1)}));
  EXPECT_TRUE(Calculator::GetCellsByIntervalColumnIndex(row, 0, 9).empty());  // grid before
  EXPECT_EQ(Calculator::GetCellByEndColumnIndex(row, 2), row.GetCell(0));
  EXPECT_EQ(Calculator::GetCellByEndColumnIndex(row, 5), row.GetCell(1));  // 4-6 does not end there
  EXPECT_EQ(Calculator::GetCellByEndColumnIndex(row, 1), nullptr);
  EXPECT_EQ(Calculator::GetStartColumnIndex(*row.GetCell(2), false), 4);
}

TEST_F(VerticalBorderCalculatorTest, NeighboursShareTheHeavierBorderAndMergesTakeTheWidest) {
  auto table = MakeTable({{1, 1}, {1, 1}});
  TableCell& a = *table->Rows().GetItem(0)->GetCell(0);
  TableCell& b = *table->Rows().GetItem(0)->GetCell(1);
  TableCell& c = *table->Rows().GetItem(1)->GetCell(0);
  SetRight(a, BorderLineStyle::Single, 40);
  SetLeft(b, BorderLineStyle::Double, 5);  // weight 8 beats 1 whatever the widths
  SetLeft(a, BorderLineStyle::Single, 7);
  const TableBorderCalculator borders;
  const TableCellVerticalBorderCalculator calculator(*table);
  EXPECT_EQ(calculator.GetLeftBorder(borders, b).style, BorderLineStyle::Double);
  EXPECT_EQ(calculator.GetRightBorder(borders, a).style, BorderLineStyle::Double);
  EXPECT_EQ(calculator.GetLeftBorder(borders, a).width, 7);  // the row's edge keeps its own
  // A merge takes the widest left border of its cells.
  a.SetVerticalMerging(MergingState::Restart);
  c.SetVerticalMerging(MergingState::Continue);
  SetLeft(c, BorderLineStyle::Single, 30);
  EXPECT_EQ(calculator.GetVerticalSpanCells(a, false).size(), 2u);
  EXPECT_EQ(calculator.GetLeftBorderWidth(borders, a, false), 30);
  EXPECT_EQ(calculator.GetRightBorderWidth(borders, b), 0);
}

}  // namespace
}  // namespace qw
