// Row separators: the anchor collection's searches and edits, and the border pieces found along a
// separator from the cells above and below it.
#include "layout/tables/table_cell_vertical_anchor.h"

#include <gtest/gtest.h>

#include "layout/tables/bottom_text_indent_calculators.h"
#include "layout/tables/table_cell_iterators.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_row_properties.h"
#include "table_fixture.h"

namespace qw {
namespace {

using testing::TableLayoutTest;

// Fills an empty collection at index 0, 1, 2 and so on, so each SetItem lands one past the last
// item and makes the collection grow.
TableCellVerticalAnchorCollection AnchorsAt(std::initializer_list<int32_t> positions) {
  TableCellVerticalAnchorCollection anchors;
  int32_t i = 0;
  for (int32_t position : positions)
    anchors.SetItem(i++, std::make_unique<TableCellVerticalAnchor>(position, 0, std::nullopt));
  return anchors;
}

TEST(TableCellVerticalAnchorCollection, GetAnchorIndexFindsTheAnchorAtOrAboveThePoint) {
  const TableCellVerticalAnchorCollection anchors = AnchorsAt({100, 200, 300});
  // The answer is the last anchor whose position is not greater than the point: 299 still belongs
  // to the anchor at 200 (index 1), 300 moves on to index 2. A point above the first anchor gives
  // -1, and one far below the last keeps the last index.
  const std::pair<int32_t, int32_t> cases[] = {{99, -1}, {100, 0}, {150, 0},  {200, 1},
                                               {299, 1}, {300, 2}, {10000, 2}};
  for (const auto& [point, expected] : cases) EXPECT_EQ(anchors.GetAnchorIndex(point), expected);
  EXPECT_EQ(TableCellVerticalAnchorCollection().GetAnchorIndex(5), -1);
}

TEST(TableCellVerticalAnchorCollection, EditsKeepIndexesAndFreeWhatLeaves) {
  TableCellVerticalAnchorCollection anchors = AnchorsAt({100, 200, 300});
  // Setting index 5 in a list of three leaves indexes 3 and 4 as null slots, so the count becomes
  // 6 and not 4.
  anchors.SetItem(5, std::make_unique<TableCellVerticalAnchor>(600, 0, std::nullopt));
  EXPECT_EQ(anchors.Count(), 6);
  EXPECT_EQ(anchors.GetItem(4), nullptr);
  // An index past the end reads as null too, so null does not tell an unset slot from an index out
  // of range.
  EXPECT_EQ(anchors.GetItem(99), nullptr);
  // Indexes 4 and 5 go, the null slot and the anchor at 600; index 3 stays as a null slot.
  anchors.RemoveAnchors(4, 100);  // past the end is skipped
  EXPECT_EQ(anchors.Count(), 4);
  // Opens two null slots at index 1: the anchor at 200 moves from index 1 to 3 and the one at 300
  // from 2 to 4.
  anchors.ShiftForward(1, 2);
  EXPECT_EQ(anchors.Count(), 6);
  EXPECT_EQ(anchors.GetItem(1), nullptr);
  EXPECT_EQ(anchors.GetItem(3)->VerticalPosition(), 200);
  // Null slots are among the items by now, so the move has to pass over them.
  anchors.MoveVertically(5);
  EXPECT_EQ(anchors.First()->VerticalPosition(), 105);
  auto clone = anchors.First()->CloneWithNewVerticalPosition(7);
  EXPECT_EQ(clone->VerticalPosition(), 7);
}

class CellIteratorTest : public TableLayoutTest {};

TEST_F(CellIteratorTest, ACellStaysCurrentUntilItsLastColumnIsPassed) {
  // With a grid before of 2 and these spans, the cells start at columns 2, 3 and 6.
  auto table = MakeTable({{1, 3, 1}}, {2});
  const TableRow& row = *table->Rows().GetItem(0);
  TableCellIterator cells(row);
  ASSERT_TRUE(cells.MoveNextCell());
  EXPECT_EQ(cells.CurrentStartColumnIndex(), 2);
  EXPECT_EQ(cells.CurrentCell(), row.GetCell(0));
  cells.SetStartColumnIndex(4);  // inside the wide cell
  EXPECT_EQ(cells.CurrentCell(), row.GetCell(1));
  // The start reported is the column asked for, 4, not the cell's own first column 3; the end
  // stays the cell's last column, 5.
  EXPECT_EQ(cells.CurrentStartColumnIndex(), 4);
  EXPECT_EQ(cells.CurrentEndColumnIndex(), 5);
  // The iterator only goes forward: column 3 is still in the current cell but lies before the
  // current start 4, so it is refused.
  EXPECT_THROW(cells.SetStartColumnIndex(3), Exception);
  // The last cell covers column 6 alone, so any start after it leaves no current cell.
  cells.SetStartColumnIndex(100);
  EXPECT_TRUE(cells.EndOfRow());
  EXPECT_FALSE(cells.MoveNextCell());
  TableCellEmptyIterator empty;
  EXPECT_TRUE(empty.EndOfRow());
  EXPECT_FALSE(empty.MoveNextCell());
  // There is no column to report here, so a caller has to ask EndOfRow before it reads an index.
  EXPECT_THROW(empty.CurrentStartColumnIndex(), Exception);
}

TEST_F(CellIteratorTest, SeparatorsOfDamagedGridsEnd) {
  // Spans of 0 and grid columns at the end of the integer range still give a bounded list.
  auto table = MakeTable({{1, 1, 1}, {1}});
  TableRow& above = *table->Rows().GetItem(0);
  // This start leaves room for just one more column before int32_t overflows, so column arithmetic
  // on this row runs at its limit.
  above.LayoutProperties().grid_before = INT32_MAX - 1;
  above.GetCell(0)->SetLayoutColumnSpan(0);
  above.GetCell(1)->SetLayoutColumnSpan(0);
  const HorizontalCellBordersInfoList borders =
      TableCellHorizontalBorderCalculator(*table).CalculateSeparatorBorders(1);
  // Only the bound counts here, not which borders come out: the walk must end, and must not give a
  // piece for every grid column up to the far start.
  EXPECT_LE(borders.size(), 6u);
}

class SeparatorBordersTest : public TableLayoutTest {
 protected:
  static void SetBottom(TableCell& cell, BorderLineStyle style, int32_t width) {
    cell.Properties().Borders().BottomBorder().SetStyle(style);
    cell.Properties().Borders().BottomBorder().SetWidth(width);
  }
  static void SetTop(TableCell& cell, BorderLineStyle style, int32_t width) {
    cell.Properties().Borders().TopBorder().SetStyle(style);
    cell.Properties().Borders().TopBorder().SetWidth(width);
  }
};

TEST_F(SeparatorBordersTest, RowsWithDifferentGridBeforeGiveOneSidedStretches) {
  // Row 0 starts at grid column 0, row 1 at column 1.
  auto table = MakeTable({{1, 2}, {1, 1}}, {0, 1});
  TableCell& above_first = *table->Rows().GetItem(0)->GetCell(0);
  SetBottom(above_first, BorderLineStyle::Double, 7);
  SetTop(*table->Rows().GetItem(1)->GetCell(0), BorderLineStyle::Single, 3);
  const HorizontalCellBordersInfoList borders =
      TableCellHorizontalBorderCalculator(*table).CalculateSeparatorBorders(1);
  // A new stretch begins wherever a cell on either side starts: above at columns 0 and 1, below at
  // 1 and 2, so the stretches are columns 0, 1 and 2.
  ASSERT_EQ(borders.size(), 3u);
  // Column 0 has only the cell above: its own border.
  EXPECT_EQ(borders[0].AboveCell(), &above_first);
  EXPECT_EQ(borders[0].BelowCell(), nullptr);
  EXPECT_EQ(borders[0].Border().style, BorderLineStyle::Double);
  EXPECT_EQ(borders[0].StartColumnIndex(), 0);
  EXPECT_EQ(borders[0].EndColumnIndex(), 0);
  // Columns 1 and 2 each have the wide cell above and one cell below.
  EXPECT_EQ(borders[1].StartColumnIndex(), 1);
  // The wide cell above has no bottom border set, so the top border of the cell below is the one
  // that shows.
  EXPECT_EQ(borders[1].Border().style, BorderLineStyle::Single);
  EXPECT_EQ(borders[2].StartColumnIndex(), 2);
  // One cell can stand in several pieces: the cell over columns 1 and 2 is cut where the second
  // cell below begins.
  EXPECT_EQ(borders[1].AboveCell(), borders[2].AboveCell());
  // The first separator has only cells below.
  const HorizontalCellBordersInfoList top =
      TableCellHorizontalBorderCalculator(*table).CalculateSeparatorBorders(0);
  // Nothing above cuts the stretches, so they follow the cells of row 0: column 0, then columns 1
  // to 2 as one piece.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].AboveCell(), nullptr);
  EXPECT_EQ(top[1].ColumnSpan(), 2);
}

TEST_F(SeparatorBordersTest, AVerticallyMergedCellGivesAStretchWithoutBorder) {
  auto table = MakeTable({{1, 1}, {1, 1}});
  TableCell& top_left = *table->Rows().GetItem(0)->GetCell(0);
  TableCell& below_left = *table->Rows().GetItem(1)->GetCell(0);
  top_left.SetVerticalMerging(MergingState::Restart);
  below_left.SetVerticalMerging(MergingState::Continue);
  // This border lies inside the merged cell, so its width must not turn the left piece into a
  // visible border.
  SetBottom(top_left, BorderLineStyle::Single, 20);
  const HorizontalCellBordersInfoList borders =
      TableCellHorizontalBorderCalculator(*table).CalculateSeparatorBorders(1);
  ASSERT_EQ(borders.size(), 2u);
  EXPECT_TRUE(IsMergedBorderPiece(borders[0]));
  EXPECT_FALSE(IsMergedBorderPiece(borders[1]));
  // Two rows have separators 0, 1 and 2; an index beyond them throws instead of giving an empty
  // list.
  EXPECT_THROW(TableCellHorizontalBorderCalculator(*table).CalculateSeparatorBorders(5), Exception);
}

TEST_F(SeparatorBordersTest, BottomTextIndentIsTheWidestBorderAndMarginBelowTheSeparator) {
  auto table = MakeTable({{1, 1}, {1, 1}});
  TableCell& top_left = *table->Rows().GetItem(0)->GetCell(0);
  TableCell& below_left = *table->Rows().GetItem(1)->GetCell(0);
  // The double style counts three times its set width, 10 x 3, so actual widths are compared and
  // not the stored ones.
  SetTop(*table->Rows().GetItem(0)->GetCell(1), BorderLineStyle::Double, 10);  // 30 wide
  SetBottom(top_left, BorderLineStyle::Single, 40);
  std::optional<HorizontalCellBordersInfoList> borders;
  const auto& converter = model_->ToDocumentLayoutUnitConverter();
  EXPECT_EQ(BottomTextIndentCalculatorBase::CreateCalculator(converter, *table, 0)
                ->CalculateBottomTextIndent(borders),
            30);
  // The calculator also hands back the border pieces of the separator, one for each column here.
  ASSERT_TRUE(borders);
  EXPECT_EQ(borders->size(), 2u);
  // Between two rows the bottom borders above count as well: 40 from the top left cell, with no
  // other border set along this separator.
  EXPECT_EQ(BottomTextIndentCalculatorBase::CreateCalculator(converter, *table, 1)
                ->CalculateBottomTextIndent(borders),
            40);
  // A merged stretch adds nothing: only the right-hand cell's border counts then.
  top_left.SetVerticalMerging(MergingState::Restart);
  below_left.SetVerticalMerging(MergingState::Continue);
  SetTop(*table->Rows().GetItem(1)->GetCell(1), BorderLineStyle::Single, 15);
  // The 40 is still set on the top left cell but now lies inside the merge, so 15 is the widest
  // that is left.
  EXPECT_EQ(BottomTextIndentCalculatorBase::CreateCalculator(converter, *table, 1)
                ->CalculateBottomTextIndent(borders),
            15);
  // Below the last row, the bottom borders of the last row's cells.
  SetBottom(*table->Rows().GetItem(1)->GetCell(1), BorderLineStyle::Single, 25);
  // The 40 on the merge's first cell does not count here either, as that cell is in row 0 and the
  // last row's own cells are read.
  EXPECT_EQ(BottomTextIndentCalculatorBase::CreateCalculator(converter, *table, 2)
                ->CalculateBottomTextIndent(borders),
            25);
}

TEST_F(SeparatorBordersTest, WithCellSpacingTheFirstSeparatorAddsOuterBorderTopIndentAndSpacing) {
  auto table = MakeTable({{1, 1}});
  TableRow& row = *table->Rows().GetItem(0);
  row.Properties().CellSpacing().SetType(WidthUnitType::ModelUnits);
  row.Properties().CellSpacing().SetValue(6);
  SetTop(*row.GetCell(0), BorderLineStyle::Single, 20);
  // The smaller border shows that the largest is taken and not the sum: 20 + 12 gives 32, where 28
  // + 12 would give 40.
  SetTop(*row.GetCell(1), BorderLineStyle::Single, 8);
  // Starts out holding a list, so the check at the end proves that the calculator clears it: with
  // cell spacing no border pieces are handed back.
  std::optional<HorizontalCellBordersInfoList> borders = HorizontalCellBordersInfoList{};
  const auto& converter = model_->ToDocumentLayoutUnitConverter();
  // No outer border (None or missing counts 0) + largest top border 20 + spacing 2 x 6.
  EXPECT_EQ(BottomTextIndentCalculatorBase::CreateCalculator(converter, *table, 0)
                ->CalculateBottomTextIndent(borders),
            32);
  EXPECT_FALSE(borders);
}

}  // namespace
}  // namespace qw
