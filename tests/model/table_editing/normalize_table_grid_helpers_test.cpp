// Keeping all rows on one column grid when cells of some rows are inserted, deleted or split:
// the edges of the changed row, the columns they split, the other rows' widened cells, the spans
// of the changed cells, released vertical merges and the widths after of short rows.
#include "model/table_editing/normalize_table_grid_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/tables/table_fixture.h"
#include "model/tables/table_invariants.h"

namespace qw {
namespace {

using M = MergingState;

// Picks both the helper that Run creates and the way Run alters the row. The three values match
// the three Create functions one to one.
enum class Change : uint8_t { InsertAfter, Delete, Split };

// Lets a test change one row by hand and then see what NormalizeGrid makes of the whole table. Run
// does the change, Shape and Widths turn the result into plain number lists that can be compared
// in one expectation.
class NormalizeTableGridHelpersTest : public testing::TableTest {
 protected:
  // Sets nothing but the width; the other fields of a column, if it has more, keep their defaults.
  static std::vector<TableGridColumn> Columns(const std::vector<int32_t>& widths) {
    std::vector<TableGridColumn> result;
    for (int32_t width : widths) result.push_back({.width = width});
    return result;
  }
  // The inverse of Columns for comparing: a failed expectation then prints numbers instead of
  // column objects.
  static std::vector<int32_t> Widths(const std::vector<TableGridColumn>& columns) {
    std::vector<int32_t> result;
    for (const TableGridColumn& column : columns) result.push_back(column.width);
    return result;
  }
  // Per row: grid before, the spans, then grid after.
  static std::vector<std::vector<int32_t>> Shape(const Table& table) {
    // A row with no grid before, spans 1, 1 and 2 and no grid after gives {0, 1, 1, 2, 0}. The
    // first and last numbers are present even when 0, so they can't be mistaken for spans.
    std::vector<std::vector<int32_t>> result;
    table.ForEachRow([&](TableRow& row) {
      result.push_back({row.GridBefore()});
      row.ForEachCell([&](TableCell& cell) { result.back().push_back(cell.ColumnSpan()); });
      result.back().push_back(row.GridAfter());
    });
    return result;
  }
  // Makes the helper for the pattern cells, applies the change to each (an inserted cell takes
  // the pattern's span; a split cell gets parts - 1 cells after it) and normalises.
  std::unique_ptr<NormalizeTableGridHelperBase> Run(Table& table, Change change,
                                                    const std::vector<TableCell*>& cells,
                                                    const std::vector<int32_t>& widths,
                                                    int32_t parts = 1, bool use_delta = true) {
    // The helper is created while the pattern cells still stand unchanged in their rows, and
    // NormalizeGrid is called once all rows are changed. Moving the creation below the loop would
    // hand Delete pointers to cells already taken out.
    std::unique_ptr<NormalizeTableGridHelperBase> helper;
    switch (change) {
      case Change::InsertAfter:
        helper = NormalizeTableGridAfterInsertCellHelper::Create(table, cells, Columns(widths),
                                                                 use_delta);
        break;
      case Change::Delete:
        helper = NormalizeTableGridAfterDeleteCellHelper::Create(table, cells, Columns(widths),
                                                                 use_delta);
        break;
      case Change::Split:
        helper = NormalizeTableGridAfterSplitCellHelper::Create(table, cells, Columns(widths),
                                                                parts, use_delta);
        break;
    }
    // From the last pattern cell to the first: with cells listed left to right, a change to the
    // row then falls to the right of the cells still to come.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      TableCell* cell = *it;
      TableRow* row = cell->Row();
      const int32_t index = cell->IndexInRow();
      if (change == Change::Delete) {
        // Row and index were read above, so Run does not need the cell once it has left its row.
        row->DeleteCell(cell);
        continue;
      }
      // A split into 3 adds 2 cells, as the pattern itself stays as the first part. Each added
      // cell starts with the pattern's full span, so the row is too wide until NormalizeGrid sets
      // the spans right.
      const int32_t added = change == Change::Split ? parts - 1 : 1;
      for (int32_t k = 0; k < added; ++k)
        row->InsertCell(index + 1, std::make_unique<TableCell>(row))
            ->SetColumnSpan(cell->ColumnSpan());
    }
    helper->NormalizeGrid();
    return helper;
  }
  // Row and cell are positions from 0, not grid columns: in a row with spans 2 and 1, cell 1
  // starts at grid column 2.
  TableCell* At(const Table& table, int32_t r, int32_t c) {
    return table.Rows().GetItem(r)->GetCell(c);
  }
};

// In the insert and split cases both rows must count the same number of columns afterwards: the
// second case gives 1+1+2 and 1+2+1, both 4. In the delete cases the changed row ends up shorter,
// 2 columns against 3, and NormalizeGrid alone gives it no grid after.
TEST_F(NormalizeTableGridHelpersTest, EdgesSplitColumnsAndWidenTheOtherRows) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> spans;
    std::vector<int32_t> widths;
    Change change;
    // The pattern cell's row and its index there; parts matters for Split alone and is 1
    // elsewhere.
    int32_t row, cell, parts;
    std::vector<int32_t> columns_after;
    std::vector<std::vector<int32_t>> shape_after;
  };
  // For the second case the cells of the changed row are 100, 100 and 150 wide, so their edges lie
  // at 100, 200 and 350. 200 falls inside the column from 100 to 250 and cuts it into 100 and 50;
  // 350 is past the grid and becomes the other row's grid after.
  const Case cases[] = {
      {"inserted cell: an edge past the grid gives the other row a grid after",
       {{1, 1}, {2}},
       {100, 100},
       Change::InsertAfter,
       0,
       0,
       1,
       {100, 100},
       {{0, 1, 1, 1, 0}, {0, 2, 1}}},
      {"inserted cell: an edge inside a column splits it, the cell above it widens",
       {{1, 1}, {1, 1}},
       {100, 150},
       Change::InsertAfter,
       0,
       0,
       1,
       {100, 100, 50},
       {{0, 1, 1, 2, 0}, {0, 1, 2, 1}}},
      {"deleted middle cell: the last cell moves left onto a boundary",
       {{1, 1, 1}, {3}},
       {100, 100, 100},
       Change::Delete,
       0,
       1,
       1,
       {100, 100, 100},
       {{0, 1, 1, 0}, {0, 3, 0}}},
      {"deleted last cell: no edges, nothing changes",
       {{1, 1}, {2}},
       {100, 100},
       Change::Delete,
       0,
       1,
       1,
       {100, 100},
       {{0, 1, 0}, {0, 2, 0}}},
      {"100 split in 3: edges at +33, +66, +100",
       {{1}, {1}},
       {100},
       Change::Split,
       0,
       0,
       3,
       {33, 33, 34},
       {{0, 1, 1, 1, 0}, {0, 3, 0}}},
      {"split in the second row: the cell above widens",
       {{1, 1}, {1, 1}},
       {100, 100},
       Change::Split,
       1,
       0,
       2,
       {50, 50, 100},
       {{0, 2, 1, 0}, {0, 1, 1, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Table> table = MakeTable(c.spans);
    auto helper = Run(*table, c.change, {At(*table, c.row, c.cell)}, c.widths, c.parts);
    // The new column widths come from the helper, the spans from the table; both must fit the same
    // change.
    EXPECT_EQ(Widths(helper->GridColumns()), c.columns_after);
    EXPECT_EQ(Shape(*table), c.shape_after);
  }
}

// In these cases the tolerance works in one direction: 104 still counts as the boundary at 100,
// 105 does not, and 96 stays inside column 0. The grid's end has none, so 201 is already outside
// and gives -1, and 3 does not count as a boundary at the start.
TEST_F(NormalizeTableGridHelpersTest, FindsColumnsWithTheTolerance) {
  std::unique_ptr<Table> table = MakeTable({{1, 1}});
  // No pattern cells are needed, since only the column lookup is used and the table stays as it
  // is.
  auto with_delta =
      NormalizeTableGridAfterInsertCellHelper::Create(*table, {}, Columns({100, 100}), true);
  auto exact =
      NormalizeTableGridAfterInsertCellHelper::Create(*table, {}, Columns({100, 100}), false);
  struct Case {
    int32_t distance;
    bool use_delta;
    int32_t column;
    bool on_boundary;
  };
  const Case cases[] = {
      {100, true, 0, true}, {104, true, 0, true}, {105, true, 1, false}, {104, false, 1, false},
      {3, true, 0, false},  {96, true, 0, false}, {200, true, 1, true},  {201, true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const GridColumnPosition found =
        (c.use_delta ? with_delta : exact)->FindColumnIndex(c.distance);
    EXPECT_EQ(found.column_index, c.column);
    EXPECT_EQ(found.on_boundary, c.on_boundary);
  }
}

// Two rows whose cell covers columns of 12 and 18 are split in 3: the first edge (10) is snapped
// onto the boundary at 12, and both rows must take the snapped edge, or their spans differ.
TEST_F(NormalizeTableGridHelpersTest, ASnappedSplitEdgeReachesEverySplitRow) {
  // The cell is 12 + 18 = 30 wide, so three parts have edges at 10, 20 and 30. With 10 moved to
  // 12, the edge at 20 cuts the second column into 8 and 10, which gives the widths 12, 8 and 10.
  std::unique_ptr<Table> table = MakeTable({{2}, {2}});
  auto helper =
      Run(*table, Change::Split, {At(*table, 0, 0), At(*table, 1, 0)}, {12, 18}, /*parts=*/3);
  EXPECT_EQ(Widths(helper->GridColumns()), (std::vector<int32_t>{12, 8, 10}));
  EXPECT_EQ(Shape(*table), (std::vector<std::vector<int32_t>>{{0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}}));
  EXPECT_EQ(CheckTableInvariants(*table), std::nullopt);
}

// The cell to the right of the pattern leaves its merge, and the rest falls into a part above and
// a part below. A part of one cell becomes None, as a merge needs two; a longer part below gets a
// new Restart at its top, and a longer part above keeps its own.
TEST_F(NormalizeTableGridHelpersTest, ReleasesTheVerticalMergesRightOfACell) {
  struct Case {
    const char* name;
    std::vector<M> column;  // the merge states down the second column
    int32_t row;            // the row whose first cell is the pattern
    std::vector<M> after;
  };
  const Case cases[] = {
      {"restart of three: the second restarts",
       {M::Restart, M::Continue, M::Continue},
       0,
       {M::None, M::Restart, M::Continue}},
      {"restart of two: both stop",
       {M::Restart, M::Continue, M::None},
       0,
       {M::None, M::None, M::None}},
      {"second of three: all stop",
       {M::Restart, M::Continue, M::Continue},
       1,
       {M::None, M::None, M::None}},
      {"second of four: the third restarts",
       {M::Restart, M::Continue, M::Continue, M::Continue},
       1,
       {M::None, M::None, M::Restart, M::Continue}},
      {"last of three: the first two stay merged",
       {M::Restart, M::Continue, M::Continue},
       2,
       {M::Restart, M::Continue, M::None}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One row of two single-span cells for each state in the case.
    std::unique_ptr<Table> table =
        MakeTable(std::vector<std::vector<int32_t>>(c.column.size(), {1, 1}));
    for (size_t r = 0; r < c.column.size(); ++r)
      At(*table, static_cast<int32_t>(r), 1)->SetVerticalMerging(c.column[r]);
    auto helper = NormalizeTableGridAfterDeleteCellHelper::Create(*table, {At(*table, c.row, 0)},
                                                                  Columns({100, 100}), true);
    // Called on its own, with no cell deleted, so that every row still has its second cell to read
    // back below.
    helper->ResetVerticalMergingAfterCell(*At(*table, c.row, 0));
    std::vector<M> after;
    for (int32_t r = 0; r < table->Rows().Count(); ++r)
      after.push_back(At(*table, r, 1)->VerticalMerging());
    EXPECT_EQ(after, c.after);
  }
}

// With model units the first row is 2 * 1440 = 2880 wide and the short row 1440, so the short row
// needs 1440 after it. Auto widths give no such difference, and the expected width after is then
// Nil.
TEST_F(NormalizeTableGridHelpersTest, ShortRowsGetAWidthAfterToTheWidestRow) {
  for (const WidthUnitType type : {WidthUnitType::ModelUnits, WidthUnitType::Auto}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::unique_ptr<Table> table = MakeTable({{1, 1}, {1}});
    table->ForEachCell([&](TableCell& cell) {
      cell.Properties().PreferredWidth().CopyFrom(WidthUnitInfo{type, 1440});
    });
    TableRow& first = *table->Rows().GetItem(0);
    TableRow& short_row = *table->Rows().GetItem(1);
    short_row.SetGridAfter(1);
    // A leftover width on the widest row, put there to show that it is cleared and not merely left
    // alone.
    first.Properties().WidthAfter().CopyFrom(WidthUnitInfo{WidthUnitType::ModelUnits, 77});
    auto helper =
        NormalizeTableGridAfterDeleteCellHelper::Create(*table, {}, Columns({100, 100}), true);
    helper->NormalizeWidthsAfter(*table);
    EXPECT_EQ(first.Properties().WidthAfter().Info(), (WidthUnitInfo{WidthUnitType::Nil, 0}));
    // Clearing must also switch off the use of the property, not just store Nil as its value.
    EXPECT_FALSE(first.Properties().UseWidthAfter());
    const WidthUnitInfo expected = type == WidthUnitType::Auto
                                       ? WidthUnitInfo{WidthUnitType::Nil, 0}
                                       : WidthUnitInfo{WidthUnitType::ModelUnits, 1440};
    EXPECT_EQ(short_row.Properties().WidthAfter().Info(), expected);
  }
}

}  // namespace
}  // namespace qw
