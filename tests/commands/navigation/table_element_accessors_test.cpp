// Virtual table columns over laid-out table pieces whose grid edges lie every 1000 units (model
// and layout units are both twips): which elements join the column of a dragged border, and how
// far it may move.
#include "commands/navigation/table_element_accessors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/navigation/selection_command.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/document/piece_table.h"
#include "table_fixture.h"

namespace qw {
namespace {

// Lays out small tables through the base fixture, feeds hand-made hit results to the selection
// manager, and checks which column or row a drag there would resize. DragAt turns a row, a cell
// and a point into a virtual column, and Describe flattens that column's elements into strings
// that compare in one step. The hit result and the manager both use the fixture's model_, so a
// table and its piece must come from the same fixture. Row dragging and the accessors are tested
// directly, without DragAt.
class VirtualColumnTest : public testing::TableLayoutTest {
 protected:
  // A hit exactly inside the cell at (row, cell) of the piece, at the logical point.
  std::unique_ptr<VirtualTableColumn> DragAt(TableViewInfo& piece, int32_t row, int32_t cell,
                                             Point point) {
    // No hit test runs here: row, cell, accuracy and point are filled in by hand, so the caller
    // must pass a point that fits the cell it names.
    BoxHitTestResult result(nullptr, model_->MainPieceTable());
    TableRowViewInfoBase* row_view = piece.Rows().GetItem(row);
    result.SetTableRow(row_view);
    result.SetTableCell(row_view->Cells().GetItem(cell));
    result.SetAccuracy(kExactTableCell | kExactTableRow);
    result.SetLogicalPoint(point);
    // The manager is a temporary and the hit result a local; only the returned column outlives
    // this call.
    return EnhancedSelectionManager(*model_->MainPieceTable())
        .CalculateTableCellsToResizeHorizontally(result);
  }

  // Each element as "row:kind" (kind: the cell's index, "before" or "after").
  static std::vector<std::string> Describe(const VirtualTableColumn& column) {
    std::vector<std::string> result;
    for (const auto& element : column.Elements()) {
      std::string kind;
      // The casts are tried in turn and "after" is the fallback, so an accessor of a further kind
      // would also be reported as "after".
      if (const auto* cell = dynamic_cast<const TableCellAccessor*>(element.get()))
        kind = std::to_string(cell->Cell().IndexInRow());
      else if (dynamic_cast<const TableRowBeforeAccessor*>(element.get()) != nullptr)
        kind = "before";
      else
        kind = "after";
      result.push_back(std::to_string(element->Row().IndexInTable()) + ":" + kind);
    }
    return result;
  }
};

TEST_F(VirtualColumnTest, ABorderBandNarrowerThanFourPixelsWidensKeepingItsRightEdge) {
  auto table = MakeTable({{1, 1}});
  Ref<TableViewInfo> piece = MakePiece(*table, {0, 500}, 0, 20);
  TableRowViewInfoBase& row = *piece->Rows().GetItem(0);
  EnhancedSelectionManager manager(*model_->MainPieceTable());
  ASSERT_EQ(manager.MinBorderWidthToHitTest(), 60);  // 4 pixels at 96 dpi, in twips
  // The band is 20 wide, under the minimum of 60, so its left edge becomes 1010 - 60 = 950.
  EXPECT_EQ(manager.CalculateBorderHitTestBounds({990, 0, 1010, 500}, row, row),
            (Rect{950, 0, 1010, 500}));
  // At 110 wide the band already exceeds the minimum and comes back unchanged.
  EXPECT_EQ(manager.CalculateBorderHitTestBounds({900, 0, 1010, 500}, row, row),
            (Rect{900, 0, 1010, 500}));
}

TEST_F(VirtualColumnTest, RowsJoinWhileAnElementEndsExactlyAtTheBorder) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> spans;
    std::vector<int32_t> grid_before;
    int32_t row;
    int32_t cell;
    int32_t x;
    std::vector<std::string> elements;
    int32_t max_left;
    int32_t max_right;
  };
  // Limits stay 14 units short of the neighbouring edges: a border at 1000 between edges 0 and
  // 2000 may move from 14 to 1986. In "a shared border further right" the first row alone would
  // allow 14 on the left, but the second row's cell starts at 1000 and raises that to 1014.
  // Towards a space outside the row the limit is 1014 short of the int32_t extreme, as in
  // -2147483648 + 1014 = -2147482634.
  const Case cases[] = {
      {"two equal rows", {{1, 1, 1}, {1, 1, 1}}, {}, 0, 0, 1000, {"0:0", "1:0"}, 14, 1986},
      {"from the first row past a row of another grid",
       {{1, 1, 1}, {2, 1}, {1, 1, 1}},
       {},
       0,
       0,
       1000,
       {"0:0", "2:0"},
       14,
       1986},
      {"from a later row the walk stops there",
       {{1, 1, 1}, {2, 1}, {1, 1, 1}},
       {},
       2,
       0,
       1000,
       {"2:0"},
       14,
       1986},
      // Alone, the first row's border could go to 2986.
      {"the range is the intersection of the rows' ranges",
       {{1, 2}, {1, 1, 1}},
       {},
       0,
       0,
       1000,
       {"0:0", "1:0"},
       14,
       1986},
      {"a shared border further right",
       {{2, 1}, {1, 1, 1}},
       {},
       0,
       0,
       2000,
       {"0:0", "1:1"},
       1014,
       2986},
      {"the left border of a first cell moves the space before the row",
       {{1, 1}, {1, 1}},
       {},
       0,
       0,
       0,
       {"0:before", "1:before"},
       -2147482634,
       986},
      {"the last cell's right border moves against the space after",
       {{1, 1}, {1, 1}},
       {},
       0,
       1,
       2000,
       {"0:1", "1:1"},
       1014,
       2147482633},
      {"grid before shifts the rows",
       {{1, 1}, {1}},
       {0, 1},
       0,
       0,
       1000,
       {"0:0", "1:before"},
       14,
       1986},
  };
  for (const Case& c : cases) {
    auto table = MakeTable(c.spans, c.grid_before);
    std::vector<int32_t> anchors;
    // Row i lies between anchors i and i + 1, so there is one more anchor than rows: two rows give
    // 0, 500, 1000.
    for (size_t i = 0; i <= c.spans.size(); ++i) anchors.push_back(static_cast<int32_t>(i) * 500);
    Ref<TableViewInfo> piece = MakePiece(*table, anchors, 0, 20);
    // The point is halfway down the row, 250 units from its top and bottom edges, so only x
    // decides the result.
    std::unique_ptr<VirtualTableColumn> column =
        DragAt(*piece, c.row, c.cell, {c.x, c.row * 500 + 250});
    // An assertion, not an expectation, because the lines below dereference the column; a failure
    // ends the whole test and skips the remaining cases.
    ASSERT_NE(column, nullptr) << c.name;
    EXPECT_EQ(Describe(*column), c.elements) << c.name;
    EXPECT_EQ(column->Position(), c.x) << c.name;
    EXPECT_EQ(column->MaxLeftBorder(), c.max_left) << c.name;
    EXPECT_EQ(column->MaxRightBorder(), c.max_right) << c.name;
    EXPECT_EQ(column->GetTableViewInfo(), piece.Get()) << c.name;
  }
}

TEST_F(VirtualColumnTest, APointOnNeitherBorderOfTheCellGivesNoColumn) {
  auto table = MakeTable({{1, 1}});
  Ref<TableViewInfo> piece = MakePiece(*table, {0, 500}, 0, 20);
  // The middle of the cell, 500 units from both of its borders.
  EXPECT_EQ(DragAt(*piece, 0, 0, {500, 250}), nullptr);
  // Just outside the widened band left of the border.
  EXPECT_EQ(DragAt(*piece, 0, 0, {1010 - 61, 250}), nullptr);
  // 951 falls inside the band from 950 to 1010, while 949 above falls outside it.
  EXPECT_NE(DragAt(*piece, 0, 0, {1010 - 59, 250}), nullptr);
}

TEST_F(VirtualColumnTest, AccessorsReadAndResizeTheirElements) {
  // One grid column is skipped before the row, so the cells cover columns 1 to 2 and 2 to 4, and
  // the space after starts at 4.
  auto table = MakeTable({{1, 2}}, {1});
  TableRow& row = *table->Rows().GetItem(0);
  TableCellAccessor first(*row.Cells().GetItem(0));
  EXPECT_EQ(first.GetStartColumnIndex(), 1);
  EXPECT_EQ(first.GetEndColumnIndex(), 2);
  std::unique_ptr<TableElementAccessorBase> second = first.GetNextElement();
  EXPECT_EQ(second->GetStartColumnIndex(), 2);
  std::unique_ptr<TableElementAccessorBase> after = second->GetNextElement();
  // Equals is given a separately built accessor, so it has to match on the row and kind of
  // element, not on object identity.
  EXPECT_TRUE(after->Equals(TableRowAfterAccessor(row)));
  EXPECT_EQ(after->GetStartColumnIndex(), 4);
  // The space after the row ends the chain, so a walk over the elements stops on null.
  EXPECT_EQ(after->GetNextElement(), nullptr);
  EXPECT_EQ(TableRowBeforeAccessor(row).ModelColumnSpan(), 1);

  // A zero percentage does not read back as zero: the width comes out as one model unit.
  first.SetPreferredWidth({WidthUnitType::FiftiethsOfPercent, 0});
  EXPECT_EQ(first.PreferredWidth(), (WidthUnitInfo{WidthUnitType::ModelUnits, 1}));
  TableRowAfterAccessor space_after(row);
  space_after.SetPreferredWidth({WidthUnitType::ModelUnits, 300});
  // A space that spans no column has no width.
  EXPECT_EQ(space_after.PreferredWidth(), (WidthUnitInfo{WidthUnitType::Nil, 0}));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST_F(VirtualColumnTest, OnlyABorderBetweenRowsOrAtTheTablesEndResizesARow) {
  auto table = MakeTable({{1, 1}, {1, 1}});
  Ref<TableViewInfo> piece = MakePiece(*table, {0, 500, 1000}, 0, 20);
  EnhancedSelectionManager manager(*model_->MainPieceTable());
  auto row_to_resize = [&](int32_t row, int32_t y) {
    BoxHitTestResult result(nullptr, model_->MainPieceTable());
    TableRowViewInfoBase* row_view = piece->Rows().GetItem(row);
    result.SetTableRow(row_view);
    result.SetTableCell(row_view->Cells().GetItem(0));
    result.SetAccuracy(kExactTableCell);
    // x = 300 is well away from the cell's side borders at 0 and 1000, which leaves y to decide.
    result.SetLogicalPoint({300, y});
    return manager.CalculateTableRowToResize(result);
  };
  EXPECT_EQ(row_to_resize(0, 10), nullptr);  // the table's top border
  // The hit cell is in the second row, yet the border at 500 resizes the row above it.
  EXPECT_EQ(row_to_resize(1, 510), piece->Rows().GetItem(0));
  EXPECT_EQ(row_to_resize(1, 1010), piece->Rows().GetItem(1));  // the table's bottom border
  // 800 is 300 units below one border and 200 above the next, so it touches neither.
  EXPECT_EQ(row_to_resize(1, 800), nullptr);
  // A table that goes on in the next column has no bottom border here.
  Ref<TableViewInfo> next = MakePiece(*table, {0, 500}, 1, 20);
  // `next` is declared after `piece` and so is released first; the link is therefore cleared again
  // before the test ends.
  piece->SetNextTableViewInfo(next.Get());
  // The same point gave the second row before the link was set.
  EXPECT_EQ(row_to_resize(1, 1010), nullptr);
  piece->SetNextTableViewInfo(nullptr);
}

}  // namespace
}  // namespace qw
