// The horizontal geometry of a table: one aligned position per distinct cell edge, rows and cells
// indexing it, row spans of vertical merges and the shift of aligned rows.
#include "layout/tables/table_layout_grid.h"

#include <gtest/gtest.h>

#include "model/formatting/table_row_properties.h"
#include "table_fixture.h"

namespace qw {
namespace {

class TableLayoutGridTest : public testing::TableLayoutTest {};

TEST_F(TableLayoutGridTest, RowsOfDifferentGridBeforeShareOneAlignedGrid) {
  // Row 0: cells over columns 0 and 1-2; row 1 starts at column 1 with cells 1 and 2-3.
  auto table = MakeTable({{1, 2}, {1, 2}}, {0, 1});
  TableLayoutGrid grid(*table);
  const VerticalBorderPositions positions =
      grid.CreateVerticalBorderPositions({100, 200, 300, 400}, {.left_offset = 10});
  EXPECT_EQ(positions.AlignedPosition(), (std::vector<int32_t>{10, 110, 310, 610, 1010}));
  EXPECT_EQ(positions.InitialPositions(), positions.AlignedPosition());
  EXPECT_EQ(grid.TableRight(), 1010);
  const TableRow& first = *table->Rows().GetItem(0);
  const TableRow& second = *table->Rows().GetItem(1);
  EXPECT_EQ(first.LayoutProperties().grid_before, 0);
  EXPECT_EQ(first.LayoutProperties().grid_after, 1);
  EXPECT_EQ(second.LayoutProperties().grid_before, 1);
  EXPECT_EQ(second.LayoutProperties().grid_after, 0);
  EXPECT_EQ(first.GetCell(1)->LayoutProperties().column_span, 2);
  EXPECT_EQ(second.GetCell(1)->LayoutProperties().column_span, 2);
  EXPECT_EQ(grid.Find(*second.GetCell(1))->bounds, (Rect{310, 0, 1010, 0}));
  // A grid column narrower than 1 counts 1; columns past the grid count 1 each.
  TableLayoutGrid narrow(*table);
  narrow.CreateVerticalBorderPositions({0, 0}, {});
  EXPECT_EQ(narrow.TableRight(), 4);
}

TEST_F(TableLayoutGridTest, AlignedRowsShiftByTheFreeRoom) {
  struct Case {
    RichEditTableRowAlignment alignment;
    int32_t max_width;
    bool simple_view;
    int32_t offset;
  };
  const Case cases[] = {
      {RichEditTableRowAlignment::Center, 1000, false, 250},
      {RichEditTableRowAlignment::Center, 300, false, -100},  // too wide: shifts left
      {RichEditTableRowAlignment::Center, 300, true, 0},      // except in the simple view
      {RichEditTableRowAlignment::Right, 1000, false, 500},
      {RichEditTableRowAlignment::Right, 300, false, -200},
      {RichEditTableRowAlignment::Left, 1000, false, 0},
  };
  for (const Case& c : cases) {
    auto table = MakeTable({{1, 1}});
    TableRow& row = *table->Rows().GetItem(0);
    row.Properties().SetTableRowAlignment(c.alignment);
    TableLayoutGrid grid(*table);
    const TableLayoutGrid::Options options{.max_table_width = c.max_width,
                                           .simple_view = c.simple_view};
    const VerticalBorderPositions positions =
        grid.CreateVerticalBorderPositions({200, 300}, options);
    EXPECT_EQ(grid.CalculateRowOffset(row, options), c.offset);
    EXPECT_EQ(positions.AlignedPosition().front(), c.offset);
    EXPECT_EQ(positions.InitialPositions().front(), 0);
  }
}

TEST_F(TableLayoutGridTest, RowSpansFollowContinuingCellsOfTheSameColumns) {
  auto table = MakeTable({{1, 1}, {1, 1}, {1, 1}, {2}});
  auto cell = [&](int r, int c) { return table->Rows().GetItem(r)->GetCell(c); };
  cell(0, 1)->SetVerticalMerging(MergingState::Restart);
  cell(1, 1)->SetVerticalMerging(MergingState::Continue);
  cell(2, 1)->SetVerticalMerging(MergingState::Continue);
  cell(3, 0)->SetVerticalMerging(MergingState::Continue);  // other columns: not part of it
  TableLayoutGrid grid(*table);
  EXPECT_EQ(grid.Find(*cell(0, 1))->row_span, 3);
  EXPECT_EQ(grid.Find(*cell(1, 1))->row_span, 0);
  EXPECT_EQ(grid.Find(*cell(0, 0))->row_span, 1);
  EXPECT_EQ(grid.Find(*cell(1, 1))->column_index, 1);
  auto other = MakeTable({{1}});
  EXPECT_EQ(grid.Find(*other->Rows().GetItem(0)->GetCell(0)), nullptr);
}

}  // namespace
}  // namespace qw
