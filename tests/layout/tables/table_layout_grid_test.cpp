// The horizontal geometry of a table: one aligned position per distinct cell edge, rows and cells
// indexing it, row spans of vertical merges and the shift of aligned rows.
#include "layout/tables/table_layout_grid.h"

#include <gtest/gtest.h>

#include <optional>

#include "model/formatting/border_properties.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"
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

// The grid tells whether rows still hold what it was made from: each kind of change is seen in
// the rows asked about, a cell added or taken in any row is seen whatever rows are asked about,
// and a change in another row is not.
TEST_F(TableLayoutGridTest, RowsUnchangedSeesEachChangeOfTheRowsAskedAbout) {
  struct Case {
    const char* name;
    void (*change)(Table& table);
    bool seen_in_row_1;
    bool seen_in_row_0;
  };
  const Case cases[] = {
      {"nothing", [](Table&) {}, false, false},
      {"a span", [](Table& table) { table.Rows().GetItem(1)->GetCell(0)->SetColumnSpan(2); }, true,
       false},
      {"a merge",
       [](Table& table) {
         table.Rows().GetItem(1)->GetCell(1)->SetVerticalMerging(MergingState::Restart);
       },
       true, false},
      {"grid before", [](Table& table) { table.Rows().GetItem(1)->SetGridBefore(1); }, true, false},
      {"alignment",
       [](Table& table) {
         table.Rows().GetItem(1)->Properties().SetTableRowAlignment(
             RichEditTableRowAlignment::Center);
       },
       true, false},
      {"a cell added to row 1",
       [](Table& table) {
         TableRow& row = *table.Rows().GetItem(1);
         row.AddCell(std::make_unique<TableCell>(&row));
       },
       true, true},
      {"a cell taken from row 2",
       [](Table& table) {
         TableRow& row = *table.Rows().GetItem(2);
         row.DeleteCell(row.LastCell());
       },
       true, true},
      {"a row added",
       [](Table& table) { table.Rows().AddInternal(std::make_unique<TableRow>(&table, 0)); }, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = MakeTable({{1, 1}, {1, 1}, {1, 1}});
    const TableLayoutGrid grid(*table);
    EXPECT_EQ(grid.RowCount(), 3);
    c.change(*table);
    EXPECT_EQ(grid.RowsUnchanged(1, 1), !c.seen_in_row_1);
    EXPECT_EQ(grid.RowsUnchanged(0, 0), !c.seen_in_row_0);
    // Rows outside the table are not asked about.
    EXPECT_EQ(grid.RowsUnchanged(-1, 0), !c.seen_in_row_0);
  }
}

// What the grid keeps of its cells' formatting (insets, own borders) and its separators' is read
// again after ForgetFormattingOfRows for the rows asked about, the row above and below them and
// the separators between those; the other rows keep what they had, unless a vertical merge joins
// rows: then everything is read again.
TEST_F(TableLayoutGridTest, KeptFormattingIsForgottenAroundTheRowsAskedAbout) {
  constexpr int32_t kRows = 6;
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "with a merge" : "without merges");
    auto table = MakeTable(std::vector<std::vector<int32_t>>(kRows, {1, 1}));
    if (merged) {
      table->Rows().GetItem(4)->GetCell(1)->SetVerticalMerging(MergingState::Restart);
      table->Rows().GetItem(5)->GetCell(1)->SetVerticalMerging(MergingState::Continue);
    }
    const auto& converter = model_->ToDocumentLayoutUnitConverter();
    TableLayoutGrid grid(*table);
    grid.CreateVerticalBorderPositions({1000, 1000}, {});
    const auto top_margin = [&](int32_t row) {
      return grid.Insets(*table->Rows().GetItem(row)->GetCell(0)).top.margin;
    };
    const auto indent = [&](int32_t separator) {
      return grid.Separator(converter, separator).bottom_text_indent;
    };
    const auto left_border = [&](int32_t row) {
      return grid.OwnLeftBorder(*table->Rows().GetItem(row)->GetCell(1)).width;
    };
    std::vector<int64_t> margins_before;
    std::vector<int32_t> borders_before;
    std::vector<int32_t> indents_before;
    for (int32_t r = 0; r < kRows; ++r) margins_before.push_back(top_margin(r));
    for (int32_t r = 0; r < kRows; ++r) borders_before.push_back(left_border(r));
    for (int32_t s = 0; s <= kRows; ++s) indents_before.push_back(indent(s));
    for (int32_t r = 0; r < kRows; ++r)
      for (int32_t c = 0; c < 2; ++c) {
        TableCell& cell = *table->Rows().GetItem(r)->GetCell(c);
        cell.Properties().CellMargins().Top().SetType(WidthUnitType::ModelUnits);
        cell.Properties().CellMargins().Top().SetValue(70);
        cell.Properties().Borders().BottomBorder().SetStyle(BorderLineStyle::Single);
        cell.Properties().Borders().BottomBorder().SetWidth(30);
        cell.Properties().Borders().LeftBorder().SetStyle(BorderLineStyle::Single);
        cell.Properties().Borders().LeftBorder().SetWidth(45);
      }
    // Kept until forgotten.
    for (int32_t r = 0; r < kRows; ++r) {
      EXPECT_EQ(top_margin(r), margins_before[r]);
      EXPECT_EQ(left_border(r), borders_before[r]);
    }
    grid.ForgetFormattingOfRows(2, 2);
    TableLayoutGrid fresh(*table);
    fresh.CreateVerticalBorderPositions({1000, 1000}, {});
    for (int32_t r = 0; r < kRows; ++r) {
      SCOPED_TRACE(::testing::Message() << "row " << r);
      const bool again = merged || (r >= 1 && r <= 3);
      const int64_t want = again ? fresh.Insets(*table->Rows().GetItem(r)->GetCell(0)).top.margin
                                 : margins_before[r];
      EXPECT_EQ(top_margin(r), want);
      EXPECT_EQ(left_border(r),
                again ? fresh.OwnLeftBorder(*table->Rows().GetItem(r)->GetCell(1)).width
                      : borders_before[r]);
    }
    for (int32_t s = 0; s <= kRows; ++s) {
      SCOPED_TRACE(::testing::Message() << "separator " << s);
      const bool again = merged || (s >= 1 && s <= 4);
      EXPECT_EQ(indent(s), again ? fresh.Separator(converter, s).bottom_text_indent
                                 : indents_before[static_cast<size_t>(s)]);
    }
    EXPECT_NE(fresh.Insets(*table->Rows().GetItem(0)->GetCell(0)).top.margin, margins_before[0]);
    EXPECT_NE(fresh.Separator(converter, 0).bottom_text_indent, indents_before[0]);
    EXPECT_NE(fresh.OwnLeftBorder(*table->Rows().GetItem(0)->GetCell(1)).width, borders_before[0]);
  }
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

TEST_F(TableLayoutGridTest, ARowWithoutAlignmentTakesItsExceptionsThenItsTables) {
  // A table aligned as a whole (a DOCX table's jc) shifts its rows as their own alignment does.
  using A = RichEditTableRowAlignment;
  struct Case {
    std::optional<A> table;
    std::optional<A> exception;
    std::optional<A> row;
    int32_t offset;
  };
  const Case cases[] = {
      {A::Center, {}, {}, 250},          {A::Right, {}, {}, 500}, {A::Center, A::Right, {}, 500},
      {A::Center, A::Right, A::Left, 0}, {{}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    auto table = MakeTable({{1, 1}});
    TableRow& row = *table->Rows().GetItem(0);
    if (c.table) table->TableProperties().SetTableAlignment(*c.table);
    if (c.exception) row.TablePropertiesException().SetTableAlignment(*c.exception);
    if (c.row) row.Properties().SetTableRowAlignment(*c.row);
    TableLayoutGrid grid(*table);
    const TableLayoutGrid::Options options{.max_table_width = 1000};
    grid.CreateVerticalBorderPositions({200, 300}, options);
    EXPECT_EQ(grid.CalculateRowOffset(row, options), c.offset) << c.offset;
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

namespace qw {
namespace {

class CellBoundsTest : public testing::TableLayoutTest {
 protected:
  static void SetMargin(MarginUnitBase& margin, int32_t value) {
    margin.SetType(WidthUnitType::ModelUnits);
    margin.SetValue(value);
  }
};

TEST_F(CellBoundsTest, SpacingIsWholeAtTheRowsSidesAndHalvedBetweenCells) {
  auto table = MakeTable({{1, 1, 1}});
  TableRow& row = *table->Rows().GetItem(0);
  row.Properties().CellSpacing().SetType(WidthUnitType::ModelUnits);
  row.Properties().CellSpacing().SetValue(10);
  TableLayoutGrid grid(*table);
  grid.CreateVerticalBorderPositions({1000, 1000, 1000}, {});
  const auto& converter = model_->ToDocumentLayoutUnitConverter();
  auto bounds = [&](int c, int32_t top = 0) {
    TableCell& cell = *row.GetCell(c);
    return TableLayoutGrid::CalculateCellBounds(cell, *grid.Find(cell), top, converter);
  };
  EXPECT_EQ(bounds(0).left, 20);
  EXPECT_EQ(bounds(0).right, 990);
  EXPECT_EQ(bounds(1).left, 1010);
  EXPECT_EQ(bounds(1).right, 1990);
  EXPECT_EQ(bounds(2).left, 2010);
  EXPECT_EQ(bounds(2).right, 2980);
  // Too narrow for its spacing: 1 wide.
  TableLayoutGrid narrow(*table);
  narrow.CreateVerticalBorderPositions({10, 10, 10}, {});
  TableCell& first = *row.GetCell(0);
  EXPECT_EQ(TableLayoutGrid::CalculateCellBounds(first, *narrow.Find(first), 0, converter).Width(),
            1);
}

TEST_F(CellBoundsTest, TextSitsInsideMarginsAndTopBorder) {
  auto table = MakeTable({{1}});
  TableCell& cell = *table->Rows().GetItem(0)->GetCell(0);
  SetMargin(cell.Properties().CellMargins().Top(), 15);
  SetMargin(cell.Properties().CellMargins().Left(), 100);
  SetMargin(cell.Properties().CellMargins().Right(), 50);
  cell.Properties().Borders().TopBorder().SetStyle(BorderLineStyle::Single);
  cell.Properties().Borders().TopBorder().SetWidth(5);
  TableLayoutGrid grid(*table);
  grid.CreateVerticalBorderPositions({1000}, {.left_offset = 200});
  const auto& converter = model_->ToDocumentLayoutUnitConverter();
  const Rect bounds = TableLayoutGrid::CalculateCellBounds(cell, *grid.Find(cell), 500, converter);
  EXPECT_EQ(bounds.top, 480);  // up over the margin and the border
  EXPECT_EQ(bounds.left, 200);
  const Rect text = TableLayoutGrid::CalculateCellTextBounds(cell, bounds, converter);
  EXPECT_EQ(text.top, 500);
  EXPECT_EQ(text.left, 300);
  EXPECT_EQ(text.Width(), 850);
}

}  // namespace
}  // namespace qw
