// Rectangles of selected cells: direction, short rows, vertical merges, and the empty selection.
#include "model/tables/selected_table_cells.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "model/document/text_manipulator_helper.h"
#include "table_fixture.h"

namespace qw {
namespace {

// MakeTable takes one inner list per row, with the column span of each cell as its numbers.
class SelectedCellsTest : public testing::TableTest {
 protected:
  // Cells are addressed by their place in the row, not by grid column, so after a spanned cell the
  // two differ.
  static TableCell* Cell(const Table& table, int32_t r, int32_t c) {
    return table.Rows().GetItem(r)->GetCell(c);
  }
  // (row index, start, end) of every item, in selection order.
  static std::vector<std::tuple<int32_t, int32_t, int32_t>> Items(
      const SelectedCellsCollection& cells) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> result;
    for (int32_t i = 0; i < cells.RowsCount(); ++i) {
      const SelectedCellsIntervalInRow& item = cells.GetItem(i);
      // Start and end are reported as the selection made them, so an item of a backward selection
      // has a start greater than its end.
      result.emplace_back(item.Row()->IndexInTable(), item.StartCellIndex(), item.EndCellIndex());
    }
    return result;
  }
};

TEST_F(SelectedCellsTest, AnUpwardSelectionStartsAtItsFirstRow) {
  auto table = MakeTable({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  SelectedTableCellsCalculator calculator(Story());
  auto cells = calculator.CalculateSelectedCells(Cell(*table, 2, 2), Cell(*table, 0, 1), false);
  using Item = std::tuple<int32_t, int32_t, int32_t>;
  EXPECT_EQ(Items(*cells), (std::vector<Item>{{2, 2, 1}, {1, 2, 1}, {0, 2, 1}}));
  // Items run from the row where the selection began, here row 2, so the topmost row is the last
  // item. The normalized and top-left answers go by position in the table, while FirstSelectedCell
  // keeps the cell the user started from.
  EXPECT_EQ(cells->NormalizedFirst(), &cells->GetItem(2));
  EXPECT_EQ(cells->TopLeftCell(), Cell(*table, 0, 1));
  EXPECT_EQ(cells->FirstSelectedCell(), Cell(*table, 2, 2));
  EXPECT_TRUE(cells->IsSquare());
  // Every item covers cells 1 to 2, which makes it square, but cell 0 is left out of each row.
  EXPECT_FALSE(cells->IsSelectedEntireTableRows());
}

TEST_F(SelectedCellsTest, AColumnSelectionStopsAtTheFirstRowTooShort) {
  auto table = MakeTable({{1, 1}, {1, 1}, {1}, {1, 1}});
  SelectedTableCellsCalculator calculator(Story());
  // With the last argument true, one cell in row 0 extends down its column. Rows 0 and 1 have a
  // cell 1 and row 2 does not, so the walk ends there and row 3 is not reached although it is long
  // enough.
  auto cells = calculator.CalculateSelectedCells(Cell(*table, 0, 1), Cell(*table, 0, 1), true);
  EXPECT_EQ(cells->RowsCount(), 2);
  EXPECT_FALSE(cells->IsSelectedEntireTableColumns());
}

TEST_F(SelectedCellsTest, AVerticalMergeCountsOnceAtItsFirstRow) {
  auto table = MakeTable({{1, 1}, {1, 1}, {1, 1}});
  Cell(*table, 0, 0)->SetVerticalMerging(MergingState::Restart);
  Cell(*table, 1, 0)->SetVerticalMerging(MergingState::Continue);
  SelectedTableCellsCalculator calculator(Story());
  auto cells = calculator.CalculateSelectedCells(Cell(*table, 0, 0), Cell(*table, 2, 1), false);
  EXPECT_EQ(cells->GetSelectedRowsCount(0), 3);  // 2 for the group, 1 for row 2
  // Column 1 has no merge and counts one for each row; matching the 3 of column 0 is what makes
  // the selection square.
  EXPECT_EQ(cells->GetSelectedRowsCount(1), 3);
  EXPECT_TRUE(cells->IsSquare());
  EXPECT_TRUE(cells->IsSelectedEntireTable());
  // Starting the rectangle below the group's first row loses it.
  auto lower = calculator.CalculateSelectedCells(Cell(*table, 1, 0), Cell(*table, 2, 1), false);
  // The Continue cell in row 1 adds nothing by itself, so column 0 counts row 2 only, while column
  // 1 still counts both rows.
  EXPECT_EQ(lower->GetSelectedRowsCount(0), 1);
  EXPECT_FALSE(lower->IsSquare());
}

TEST_F(SelectedCellsTest, ColumnSpansAndEmptySelections) {
  auto table = MakeTable({{2, 3, 1}});
  // The interval runs backwards from cell 1 to cell 0; the span is summed over both, 2 + 3 = 5,
  // and containment ignores the direction too.
  SelectedCellsIntervalInRow interval(table->FirstRow(), 1, 0);
  EXPECT_EQ(interval.GetNormalizedColumnSpan(), 5);
  EXPECT_TRUE(interval.ContainsCell(Cell(*table, 0, 0)));
  EXPECT_FALSE(interval.ContainsCell(Cell(*table, 0, 2)));
  // A collection without rows answers its pointer queries with null, so callers have to check
  // before using a result.
  SelectedCellsCollection empty;
  EXPECT_EQ(empty.NormalizedLast(), nullptr);
  EXPECT_EQ(empty.NormalizedFirst(), nullptr);
  EXPECT_EQ(empty.TopLeftCell(), nullptr);
  EXPECT_FALSE(empty.IsNotEmpty());
  EXPECT_FALSE(empty.IsSquare());
  EXPECT_FALSE(empty.IsSelectedEntireTable());
}

TEST_F(SelectedCellsTest, CellsOfTwoTablesAreRefused) {
  auto a = MakeTable({{1}});
  auto b = MakeTable({{1}});
  SelectedTableCellsCalculator calculator(Story());
  // Both cells sit at row 0, cell 0 of tables with the same shape, so only the table they belong
  // to can tell them apart.
  EXPECT_THROW(calculator.CalculateSelectedCells(Cell(*a, 0, 0), Cell(*b, 0, 0), false),
               InternalException);
}

TEST_F(SelectedCellsTest, StructuresCarryTheStartPositionOver) {
  auto table = MakeTable({{1, 1}});
  StartSelectedCellInTable start(Cell(*table, 0, 1), 42);
  SelectedCellsCollection cells(start);
  EXPECT_EQ(cells.OriginalStartLogPosition(), 42);
  EXPECT_EQ(cells.FirstSelectedCell(), Cell(*table, 0, 1));
  EXPECT_TRUE(cells.SelectedOnlyOneCell());
  StartSelectedCellInTable back(cells);
  EXPECT_EQ(back.FirstSelectedCell(), Cell(*table, 0, 1));
  // A null cell yields an empty structure instead of one row that holds a null.
  EXPECT_EQ(StartSelectedCellInTable(nullptr, 0).RowsCount(), 0);
}

TEST_F(SelectedCellsTest, AWholeCellIsSelectedExactlyOrAsPartOfTheRectangle) {
  SetDocumentPlainText(*model_, u"a\r\nbb\r\nc\r\nd", DocumentModelChangeType::LoadNewDocument);
  auto table = MakeTable({{1, 1}, {1, 1}});
  SelectedTableCellsCalculator calculator(Story());
  auto one = calculator.CalculateSelectedCells(Cell(*table, 0, 1), Cell(*table, 0, 1), false);
  struct Case {
    int32_t start, length;
    bool whole;
  };
  // Paragraph 1 ("bb" and its mark) runs from 2 to 4.
  for (const Case c : {Case{2, 3, true}, Case{2, 2, false}, Case{1, 4, false}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(one->IsWholeCellSelected(*Cell(*table, 0, 1), *Story(), c.start, c.length), c.whole);
  }
  // The range fits "bb", but the cell asked about is not in the selection.
  EXPECT_FALSE(one->IsWholeCellSelected(*Cell(*table, 0, 0), *Story(), 2, 3));
  auto row = calculator.CalculateSelectedCells(Cell(*table, 0, 0), Cell(*table, 0, 1), false);
  // The rectangle now holds both cells of row 0, whose paragraphs fill positions 0 to 4. A range
  // wider than the cell is accepted because it covers the rectangle.
  EXPECT_TRUE(row->IsWholeCellSelected(*Cell(*table, 0, 1), *Story(), 0, 5));
  EXPECT_FALSE(row->IsWholeCellSelected(*Cell(*table, 1, 0), *Story(), 0, 5));
}

}  // namespace
}  // namespace qw
