// Cells by grid column and the vertical borders cells share.
#include "layout/tables/table_cell_vertical_border_calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/formatting/border_properties.h"
#include "model/tables/table_border_calculator.h"
#include "table_fixture.h"

namespace qw {
namespace {

// Each helper sets one cell's side of an edge only, so two neighbours can be given different
// borders and the test can see which one wins.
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
  // Both ends lie inside cells: column 2 is the second column of the first cell and 5 the middle
  // of the last, and both cells are returned whole.
  EXPECT_EQ(Calculator::GetCellsByIntervalColumnIndex(row, 2, 5),
            (std::vector<TableCell*>{row.GetCell(0), row.GetCell(1), row.GetCell(2)}));
  // The end column is inclusive, so an interval of one column still gives its cell.
  EXPECT_EQ(Calculator::GetCellsByIntervalColumnIndex(row, 3, 3),
            (std::vector<TableCell*>{row.GetCell(1)}));
  // The start has to fall in a cell. Column 0 is before the first one, so the result is empty
  // although columns 1 to 6 lie in the interval.
  EXPECT_TRUE(Calculator::GetCellsByIntervalColumnIndex(row, 0, 9).empty());  // grid before
  EXPECT_EQ(Calculator::GetCellByEndColumnIndex(row, 2), row.GetCell(0));
  // The cell found is the last one that ends at or before the column: for 5 that is the cell
  // ending at 3.
  EXPECT_EQ(Calculator::GetCellByEndColumnIndex(row, 5), row.GetCell(1));  // 4-6 does not end there
  // The first cell ends at column 2, so none ends at or before 1.
  EXPECT_EQ(Calculator::GetCellByEndColumnIndex(row, 1), nullptr);
  // The grid before counts in the start: 1 + 2 + 1 = 4.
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
  // Asked from either side, the shared edge has one answer, so b's double border replaces a's own
  // although a's is set to 40.
  EXPECT_EQ(calculator.GetRightBorder(borders, a).style, BorderLineStyle::Double);
  EXPECT_EQ(calculator.GetLeftBorder(borders, a).width, 7);  // the row's edge keeps its own
  // A merge takes the widest left border of its cells.
  a.SetVerticalMerging(MergingState::Restart);
  c.SetVerticalMerging(MergingState::Continue);
  SetLeft(c, BorderLineStyle::Single, 30);
  EXPECT_EQ(calculator.GetVerticalSpanCells(a, false).size(), 2u);
  // The merge is a with 7 and c with 30, so the cell that starts the merge reports 30 and not its
  // own width.
  EXPECT_EQ(calculator.GetLeftBorderWidth(borders, a, false), 30);
  EXPECT_EQ(calculator.GetRightBorderWidth(borders, b), 0);
}

// What the walk along each row answers, for the index to be compared with.
std::vector<TableCell*> WalkedVerticalSpanCells(const Table& table, const TableCell& cell,
                                                bool layout_index) {
  using Calculator = TableCellVerticalBorderCalculator;
  // The const_cast only makes the list comparable with the calculator's result, which holds
  // non-const pointers.
  std::vector<TableCell*> result{const_cast<TableCell*>(&cell)};
  // Only the cell that starts a merge collects others; a continuing cell, like an unmerged one,
  // answers with itself alone.
  if (cell.VerticalMerging() != MergingState::Restart) return result;
  // The column of the first cell is used for all rows below, even where the continuing cell found
  // starts further right.
  const int32_t column = Calculator::GetStartColumnIndex(cell, layout_index);
  for (int32_t r = cell.RowIndex() + 1; r < table.Rows().Count(); ++r) {
    TableCell* below =
        Calculator::GetCellByStartColumnIndex(*table.Rows().GetItem(r), column, layout_index);
    // The first row without a continuing cell ends the merge, so a continuing cell further down
    // does not join it.
    if (!below || below->VerticalMerging() != MergingState::Continue) break;
    result.push_back(below);
  }
  return result;
}

// While one row is remembered, every cell answers as a calculator that remembers nothing: the
// cells of that row, asked in any order and for their neighbours, and those of the other rows.
// A border changed after the row was remembered shows once the row is remembered again.
TEST_F(VerticalBorderCalculatorTest, ARememberedRowAnswersAsTheModelAndAgainAfterAChange) {
  auto table = MakeTable({{1, 1, 1}, {1, 1, 1}});
  TableRow& first = *table->Rows().GetItem(0);
  TableRow& second = *table->Rows().GetItem(1);
  SetRight(*first.GetCell(0), BorderLineStyle::Single, 40);
  SetLeft(*first.GetCell(1), BorderLineStyle::Double, 5);
  SetLeft(*first.GetCell(2), BorderLineStyle::Single, 60);
  SetRight(*second.GetCell(1), BorderLineStyle::Single, 25);
  const TableBorderCalculator borders;
  const TableCellVerticalBorderCalculator remembering(*table);
  auto expect_as_fresh = [&] {
    // A new calculator on each call reads the borders as the model has them now, so it sets the
    // expected values after every change.
    const TableCellVerticalBorderCalculator fresh(*table);
    for (const TableRow* row : {&first, &second}) {
      // Cells are asked from right to left, and the right border before the left, so an answer
      // that relied on walking the row in order would show.
      for (int32_t i = row->CellCount() - 1; i >= 0; --i) {
        SCOPED_TRACE(::testing::Message() << row->IndexInTable() << ":" << i);
        const TableCell& cell = *row->GetCell(i);
        EXPECT_EQ(remembering.GetRightBorder(borders, cell), fresh.GetRightBorder(borders, cell));
        EXPECT_EQ(remembering.GetLeftBorder(borders, cell), fresh.GetLeftBorder(borders, cell));
        EXPECT_EQ(remembering.GetLeftBorderWidth(borders, cell, true),
                  fresh.GetLeftBorderWidth(borders, cell, true));
        EXPECT_EQ(remembering.GetRightBorderWidth(borders, cell),
                  fresh.GetRightBorderWidth(borders, cell));
      }
    }
  };
  remembering.RememberBordersOfRow(&first);
  expect_as_fresh();
  // The second pass asks for what was answered before, so values kept from the first pass are
  // checked too.
  expect_as_fresh();
  SetLeft(*first.GetCell(1), BorderLineStyle::Single, 90);
  // This row is not the remembered one, so its change has to show without being remembered.
  SetLeft(*second.GetCell(2), BorderLineStyle::Double, 10);
  // The same row is passed again on purpose: the call has to drop the old values even when the row
  // has not changed, or cell 1 would still answer with the double border.
  remembering.RememberBordersOfRow(&first);
  expect_as_fresh();
  remembering.RememberBordersOfRow(&second);
  expect_as_fresh();
  // With null no row is remembered, and the answers must still agree.
  remembering.RememberBordersOfRow(nullptr);
  expect_as_fresh();
}

TEST_F(VerticalBorderCalculatorTest, TheColumnIndexAnswersWhatTheWalkAlongEachRowAnswers) {
  // Spanning cells, a grid before, merges over two and three rows, layout spans that differ from
  // the model's, a zero span.
  auto table = MakeTable({{2, 1, 3, 1}, {2, 1, 1, 2, 1}, {1, 1, 1, 3, 1}, {3, 4}}, {0, 0, 1, 0});
  // By the model the rows' cells start at columns 0, 2, 3, 6; then 0, 2, 3, 4, 6; then 1, 2, 3, 4,
  // 7; then 0, 3. The merges below are found through these columns, not through cell indexes.
  auto cell = [&](int32_t r, int32_t c) { return table->Rows().GetItem(r)->GetCell(c); };
  cell(0, 0)->SetVerticalMerging(MergingState::Restart);
  cell(1, 0)->SetVerticalMerging(MergingState::Continue);
  cell(2, 0)->SetVerticalMerging(MergingState::Continue);  // starts at column 1
  cell(0, 2)->SetVerticalMerging(MergingState::Restart);
  cell(1, 2)->SetVerticalMerging(MergingState::Continue);
  cell(1, 3)->SetVerticalMerging(MergingState::Restart);
  cell(2, 2)->SetVerticalMerging(MergingState::Continue);
  cell(0, 3)->SetVerticalMerging(MergingState::Restart);
  cell(1, 4)->SetVerticalMerging(MergingState::Continue);
  cell(2, 4)->SetVerticalMerging(MergingState::Continue);
  cell(1, 1)->SetLayoutColumnSpan(2);
  // A layout span of 0 makes this cell and the next start at the same layout column, so a search
  // by column meets two candidates.
  cell(2, 3)->SetLayoutColumnSpan(0);
  table->Rows().GetItem(3)->LayoutProperties().grid_before = 2;
  const int32_t widths[] = {0, 5, 9, 20};
  for (int32_t i = 0; i < 4; ++i) SetLeft(*cell(0, i), BorderLineStyle::Single, widths[i]);
  for (int32_t i = 0; i < 5; ++i) SetLeft(*cell(1, i), BorderLineStyle::Single, 3 * i + 1);
  SetLeft(*cell(2, 4), BorderLineStyle::Single, 40);

  using Calculator = TableCellVerticalBorderCalculator;
  const Calculator calculator(*table);
  const TableBorderCalculator borders;
  // Both kinds of index are compared, since the changed layout spans and grid before can move a
  // cell to another column than the model gives it.
  for (const bool layout_index : {false, true}) {
    for (int32_t r = 0; r < table->Rows().Count(); ++r) {
      const TableRow& row = *table->Rows().GetItem(r);
      // The range runs past both ends of the rows, whose last model start is 7, so columns with no
      // cell at or after them are compared as well.
      for (int32_t column = -1; column <= 10; ++column)
        EXPECT_EQ(calculator.CellByStartColumnIndex(row, column, layout_index),
                  Calculator::GetCellByStartColumnIndex(row, column, layout_index))
            << "row " << r << " column " << column << " layout " << layout_index;
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCell& at = *row.GetCell(c);
        SCOPED_TRACE(::testing::Message()
                     << "cell " << r << "," << c << " layout " << layout_index);
        EXPECT_EQ(calculator.StartColumnIndex(at, layout_index),
                  Calculator::GetStartColumnIndex(at, layout_index));
        EXPECT_EQ(calculator.GetVerticalSpanCells(at, layout_index),
                  WalkedVerticalSpanCells(*table, at, layout_index));
        int32_t widest = 0;
        // The expected width takes the border each cell really shows after its left neighbour is
        // considered, then the widest of the merge.
        for (const TableCell* span : WalkedVerticalSpanCells(*table, at, layout_index))
          widest =
              std::max(widest, borders.GetActualWidth(calculator.GetLeftBorder(borders, *span)));
        EXPECT_EQ(calculator.GetLeftBorderWidth(borders, at, layout_index), widest);
      }
    }
  }
  // The merges found: below, the first cell that starts at or after the merge's column.
  EXPECT_EQ(calculator.GetVerticalSpanCells(*cell(0, 0), false).size(), 3u);
  // Column 6 finds the cell at 6 in row 1 and the one at 7 in row 2; row 3 has no cell starting at
  // 6 or later.
  EXPECT_EQ(calculator.GetVerticalSpanCells(*cell(0, 3), false).size(), 3u);
  // The three left borders are 20, 3 x 4 + 1 = 13 and 40, so the last row of the merge decides.
  EXPECT_EQ(calculator.GetLeftBorderWidth(borders, *cell(0, 3), false), 40);

  // Spans rewritten: the index answers the old ones until it is dropped.
  cell(0, 0)->SetColumnSpan(1);
  // The stale 2 is expected: the calculator does not notice a changed span, so whoever rewrites
  // spans has to call ForgetColumnIndex before asking again.
  EXPECT_EQ(calculator.StartColumnIndex(*cell(0, 1), false), 2);
  calculator.ForgetColumnIndex();
  EXPECT_EQ(calculator.StartColumnIndex(*cell(0, 1), false), 1);
  // The search by column is rebuilt along with the starts: column 1 now finds the second cell.
  EXPECT_EQ(calculator.CellByStartColumnIndex(*table->Rows().GetItem(0), 1, false), cell(0, 1));
}

}  // namespace
}  // namespace qw
