// Table pieces, their rows and cells: geometry, borders along rows, trimming and completion.
#include "layout/tables/table_view_infos.h"

#include <gtest/gtest.h>

#include "layout/boxes/layout_visitors.h"
#include "layout/tables/table_border_view_infos.h"
#include "model/formatting/border_properties.h"
#include "table_fixture.h"

namespace qw {
namespace {

using testing::TableLayoutTest;

class TableViewInfoTest : public TableLayoutTest {};

TEST_F(TableViewInfoTest, ARowWithoutSpacingHasOneVerticalBorderPerCellEdge) {
  auto table = MakeTable({{1, 2, 1}});
  auto piece = MakePiece(*table, {0, 500});
  TableRowViewInfoBase& row = *piece->Rows().GetItem(0);
  ASSERT_EQ(row.VerticalBorders().size(), 4u);
  const int32_t expected_layout_index[] = {0, 1, 3, 4};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(row.VerticalBorders()[i]->LayoutBorderIndex(), expected_layout_index[i]);
  EXPECT_EQ(row.GetBounds(), (Rect{0, 0, 4000, 500}));
  auto spaced = MakePiece(*table, {0, 500}, 0, 40);
  EXPECT_TRUE(spaced->Rows().GetItem(0)->VerticalBorders().empty());
}

TEST_F(TableViewInfoTest, SpacingIsSharedHalfAndHalfBetweenRows) {
  auto table = MakeTable({{1}, {1}, {1}});
  auto piece = MakePiece(*table, {0, 100, 200, 300}, 0, 5);
  const Rect first = piece->Rows().GetItem(0)->GetBounds();
  const Rect middle = piece->Rows().GetItem(1)->GetBounds();
  const Rect last = piece->Rows().GetItem(2)->GetBounds();
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(first.bottom, 103);
  EXPECT_EQ(middle.top, 102);  // 2 below the anchor the row above reaches 3 below
  EXPECT_EQ(middle.bottom, 203);
  EXPECT_EQ(last.top, 202);
  EXPECT_EQ(last.bottom, 305);  // the last row keeps the full spacing
  EXPECT_EQ(first.left, -5);
  EXPECT_EQ(first.right, 1005);
}

TEST_F(TableViewInfoTest, CellBoundsRunFromTheTopAnchorsTextToTheBottomAnchor) {
  auto table = MakeTable({{1, 1}, {2}});
  auto piece = MakePiece(*table, {0, 100, 300});
  TableCellViewInfo& cell = *piece->Cells().GetItem(2);
  EXPECT_EQ(cell.GetBounds(), (Rect{0, 100, 2000, 300}));
  // A missing anchor gives the empty rectangle.
  cell.SetBottomAnchorIndex(7);
  EXPECT_EQ(cell.GetBounds(), Rect{});
}

TEST_F(TableViewInfoTest, GetTableRowIsClampedToThePiecesRows) {
  auto table = MakeTable({{1}, {1}, {1}, {1}});
  auto piece = MakePiece(*table, {0, 100, 200}, 1);  // rows 1 and 2
  auto above = MakePiece(*table, {0, 100}, 0);
  auto below = MakePiece(*table, {0, 100}, 3);
  TableCellViewInfo above_cell(*piece, *table->Rows().GetItem(0)->GetCell(0), {}, 0, 1, 0, 1);
  TableCellViewInfo below_cell(*piece, *table->Rows().GetItem(3)->GetCell(0), {}, 0, 1, 3, 1);
  EXPECT_EQ(above_cell.GetTableRow(), piece->Rows().GetItem(0));
  EXPECT_EQ(below_cell.GetTableRow(), piece->Rows().GetItem(1));
  above_cell.SetTopAnchorIndex(5);
  above_cell.SetTopAnchorIndexToLastAnchor();
  EXPECT_EQ(above_cell.TopAnchorIndex(), 0);
  above_cell.SetBottomAnchorIndexToLastAnchor();
  EXPECT_EQ(above_cell.BottomAnchorIndex(), 2);
}

// A page laid out again frees its pieces of a table while the next page, still kept, goes on
// from them; the final pass of that page asks its cells whether they began on the piece before.
TEST_F(TableViewInfoTest, APieceKeepsThePieceBeforeItAndEachForgetsTheOtherAsItGoes) {
  auto table = MakeTable({{1}, {1}, {1}});
  auto later = MakePiece(*table, {0, 100}, 2);
  {
    auto earlier = MakePiece(*table, {0, 100, 200}, 0);
    earlier->SetNextTableViewInfo(later.Get());
    later->SetPrevTableViewInfo(earlier.Get());
  }
  ASSERT_NE(later->PrevTableViewInfo(), nullptr);
  EXPECT_EQ(later->PrevTableViewInfo()->BottomRowIndex(), 1);
  EXPECT_FALSE(later->Cells().GetItem(0)->IsStartOnPreviousTableViewInfo());
  EXPECT_FALSE(later->SingleColumn());

  // Named again after another piece, the later one lets the first go.
  auto again = MakePiece(*table, {0, 100, 200}, 0);
  again->SetNextTableViewInfo(later.Get());
  later->SetPrevTableViewInfo(again.Get());
  EXPECT_EQ(later->PrevTableViewInfo(), again.Get());

  // The next piece going leaves the piece before it without a next one.
  {
    auto next = MakePiece(*table, {0, 100}, 2);
    again->SetNextTableViewInfo(next.Get());
    next->SetPrevTableViewInfo(again.Get());
  }
  EXPECT_EQ(again->NextTableViewInfo(), nullptr);
}

TEST_F(TableViewInfoTest, MaxRightOfNoTablesIsTheSmallestInteger) {
  TableViewInfoCollection tables;
  EXPECT_EQ(tables.GetMaxRight(), INT32_MIN);
  auto table = MakeTable({{1, 1}, {3}});
  auto piece = MakePiece(*table, {0, 100, 200});
  tables.Add(piece.Get());
  EXPECT_EQ(tables.GetMaxRight(), 3000);
}

TEST_F(TableViewInfoTest, APieceWhoseFirstRowIsEmptyLeavesItsParentCell) {
  auto outer = MakeTable({{1}});
  auto outer_piece = MakePiece(*outer, {0, 1000});
  TableCellViewInfo& parent = *outer_piece->Cells().GetItem(0);
  auto inner = MakeTable({{1}, {1}});
  std::vector<int32_t> positions{0, 1000};
  auto piece = MakeRef<TableViewInfo>(
      *inner, *column_, *column_, VerticalBorderPositions(positions, positions), 0, &parent, true);
  parent.AddInnerTable(*piece);
  for (int32_t i = 0; i < 3; ++i)
    piece->Anchors().SetItem(i,
                             std::make_unique<TableCellVerticalAnchor>(i * 100, 0, std::nullopt));
  for (int32_t r = 0; r < 2; ++r) {
    auto row = TableRowViewInfoNoCellSpacing::Create(*piece, r);
    piece->Rows().Add(row.Get());
    auto cell = MakeRef<TableCellViewInfo>(*piece, *inner->Rows().GetItem(r)->GetCell(0),
                                           TableCellViewInfo::Geometry{}, r, r + 1, r, 1);
    row->Cells().Add(cell.Get());
    piece->Cells().Add(cell.Get());
  }
  piece->Cells().GetItem(0)->SetEmptyCell(true);
  EXPECT_FALSE(parent.EmptyCell());
  piece->Complete();
  EXPECT_EQ(piece->Rows().Count(), 0);
  EXPECT_EQ(piece->Cells().Count(), 0);
  EXPECT_EQ(piece->Anchors().Count(), 0);
  EXPECT_TRUE(parent.EmptyCell());
  EXPECT_EQ(parent.InnerTables().Count(), 0);
}

TEST_F(TableViewInfoTest, TrimmingKeepsTheRowsAboveAndEndsTheirCellsAtTheLastAnchor) {
  auto table = MakeTable({{1, 1}, {1, 1}, {1, 1}});
  auto piece = MakePiece(*table, {0, 100, 200, 300});
  // The second cell of row 0 spans down to the last anchor.
  piece->Cells().GetItem(1)->SetBottomAnchorIndex(3);
  piece->RemoveRowsFromIndex(1);
  EXPECT_EQ(piece->Rows().Count(), 1);
  EXPECT_EQ(piece->Cells().Count(), 2);
  EXPECT_EQ(piece->Anchors().Count(), 2);
  EXPECT_EQ(piece->Cells().GetItem(1)->BottomAnchorIndex(), 1);
}

// Records what a painter would be handed.
class RecordingExporter : public IDocumentLayoutExporter {
 public:
  void ExportTableBorder(TableBorderViewInfoBase& border, const Rect& bounds) override {
    borders.push_back({border.BorderType().value, bounds});
  }
  void ExportTableBorderCorner(CornerViewInfoBase& /*corner*/, int32_t x, int32_t y) override {
    corners.push_back({x, y});
  }
  void ExportTableCell(TableCellViewInfo& /*cell*/) override { ++cells; }
  void ExportTableRow(TableRowViewInfoBase& /*row*/) override { ++rows; }
  struct Border {
    uint8_t type;
    Rect bounds;
  };
  std::vector<Border> borders;
  std::vector<std::pair<int32_t, int32_t>> corners;
  int32_t cells = 0;
  int32_t rows = 0;
};

TEST_F(TableViewInfoTest, ExportHandsOverBordersAndTheCornersOnEachSeparator) {
  auto table = MakeTable({{1, 1}, {2}});
  for (TableRow* row : {table->Rows().GetItem(0), table->Rows().GetItem(1)})
    for (int32_t c = 0; c < row->CellCount(); ++c)
      for (BorderBase* border : std::initializer_list<BorderBase*>{
               &row->GetCell(c)->Properties().Borders().LeftBorder(),
               &row->GetCell(c)->Properties().Borders().RightBorder(),
               &row->GetCell(c)->Properties().Borders().TopBorder(),
               &row->GetCell(c)->Properties().Borders().BottomBorder()}) {
        border->SetStyle(BorderLineStyle::Single);
        border->SetWidth(10);
      }
  auto piece = MakePiece(*table, {0, 100, 300});
  const TableCellHorizontalBorderCalculator calculator(*table);
  for (int32_t s = 0; s < 3; ++s)
    piece->Anchors().SetItem(
        s, std::make_unique<TableCellVerticalAnchor>(s == 2 ? 300 : s * 100, 0,
                                                     calculator.CalculateSeparatorBorders(s)));
  piece->Complete();
  RecordingExporter exporter;
  piece->ExportTo(exporter);
  // Three vertical borders in row 0, two in row 1; 2 + 2 + 1 pieces along the separators.
  int32_t vertical = 0;
  int32_t horizontal = 0;
  for (const auto& border : exporter.borders) (border.type == 3 ? vertical : horizontal)++;
  EXPECT_EQ(vertical, 5);
  EXPECT_EQ(horizontal, 5);
  // Corners: 3 on the top and middle separators, 2 at the bottom.
  EXPECT_EQ(exporter.corners.size(), 8u);
  EXPECT_EQ(exporter.corners[3], (std::pair<int32_t, int32_t>{0, 100}));
  EXPECT_EQ(exporter.corners[4], (std::pair<int32_t, int32_t>{1000, 100}));
  EXPECT_EQ(exporter.corners[5], (std::pair<int32_t, int32_t>{2000, 100}));
  piece->ExportBackground(exporter);
  EXPECT_EQ(exporter.rows, 2);
  EXPECT_EQ(exporter.cells, 3);
}

TEST_F(TableViewInfoTest, AFinderGoingOnAlongTheRowFindsTheBordersAFreshWalkFinds) {
  // Spanning cells, a grid before, a zero layout span (two edges at one column).
  auto table = MakeTable({{2, 1, 3, 1}, {1, 1, 1, 1, 1}}, {0, 2});
  table->Rows().GetItem(1)->GetCell(2)->SetLayoutColumnSpan(0);
  auto piece = MakePiece(*table, {0, 100, 200});
  // Ascending with repeats and columns between edges, then back to earlier columns.
  const std::vector<int32_t> columns{-1, 0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 2, 0, 6, 4, 7};
  for (int32_t r = 0; r < 2; ++r) {
    TableRowViewInfoBase* row = piece->Rows().GetItem(r);
    VerticalBorderFinder finder(row);
    int32_t found = 0;
    for (const int32_t column : columns) {
      TableCellVerticalBorderViewInfo* border = finder.Find(column);
      EXPECT_EQ(border, VerticalBorderFinder(row).Find(column))
          << "row " << r << " column " << column;
      if (border) ++found;
    }
    EXPECT_EQ(found, r == 0 ? 11 : 9) << "row " << r;
  }
  EXPECT_EQ(VerticalBorderFinder(nullptr).Find(0), nullptr);
}

}  // namespace
}  // namespace qw
