// Where a cell's borders, margins, colours and a table's width come from.
#include <gtest/gtest.h>

#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "table_fixture.h"

namespace qw {
namespace {

using testing::FakeStyleProvider;
using testing::FakeTableStyle;

// Checks which source supplies a cell's borders, margins and background, a table's width and a
// row's cell spacing. The fixture puts a one-row, three-cell table in a collection whose fake
// provider serves one style. Style and defaults get different border widths, so the number a
// getter returns tells which source answered. Each test then sets values on a nearer source, such
// as the row exception or the cell itself, and reads again. Earlier settings stay in place, so a
// changed result shows precedence and not a missing rival.
class ResolutionTest : public testing::TableTest {
 protected:
  void SetUp() override {
    provider_.styles[0] = &style_;
    // A style with outer borders only: left 10, right 20, inside vertical 5 (not used).
    style_table_.Borders().LeftBorder().SetWidth(10);
    style_table_.Borders().RightBorder().SetWidth(20);
    style_table_.Borders().InsideVerticalBorder().SetWidth(5);
    // The 5 stays stored but must not count as set. No test expects it, so a 5 in a result would
    // mean that an unused value was read.
    style_table_.ResetUse(TablePropertiesOptions::kMaskUseInsideVerticalBorder);
    style_.table_properties = &style_table_;
    style_.table_properties_for_border_cells_only = true;
    table_ = collection_.Add(MakeTable({{1, 1, 1}}));
    model_->TableDefaults().DefaultTableProperties().Borders().InsideVerticalBorder().SetWidth(7);
  }
  TableCell& Cell(int32_t index) { return *table_->FirstRow()->GetCell(index); }

  FakeTableStyle style_;
  FakeStyleProvider provider_;
  // Takes the provider's address, so provider_ is declared first: members are destroyed in reverse
  // order, and the provider outlives the collection.
  TableCollection collection_{&provider_};
  TableProperties style_table_{Story()};
  Table* table_ = nullptr;
};

TEST_F(ResolutionTest, EdgeCellsTakeTheStyleBorderAndInnerCellsTheInsideBorder) {
  // Left edge: step 4b, the style's left border.
  EXPECT_EQ(Cell(0).GetActualLeftCellBorder().Width(), 10);
  EXPECT_EQ(Cell(2).GetActualRightCellBorder().Width(), 20);
  // Inner edges: step 5b, the inside border of the defaults (the style answers only edges).
  EXPECT_EQ(Cell(1).GetActualLeftCellBorder().Width(), 7);
  // Cell 0 is an edge cell on its left only. Its right side faces cell 1, so it gives 7 and not
  // the style's 20.
  EXPECT_EQ(Cell(0).GetActualRightCellBorder().Width(), 7);
  // The table's own reads go through the style for its outer edge.
  EXPECT_EQ(table_->GetActualLeftBorder().Width(), 10);
  EXPECT_EQ(table_->GetActualInsideVerticalBorder().Width(), 7);
  // The cell's own border wins (step 1).
  Cell(1).Properties().Borders().LeftBorder().SetWidth(3);
  EXPECT_EQ(Cell(1).GetActualLeftCellBorder().Width(), 3);
}

TEST_F(ResolutionTest, WithCellSpacingEvenEdgeCellsUseInsideBorders) {
  table_->TableProperties().CellSpacing().SetType(WidthUnitType::ModelUnits);
  table_->TableProperties().CellSpacing().SetValue(20);
  // Still the first cell, but once the spacing is 20 its left side no longer takes the style's
  // outer 10.
  EXPECT_EQ(Cell(0).GetActualLeftCellBorder().Width(), 7);
}

TEST_F(ResolutionTest, TheRowExceptionWinsOverTheTableBorder) {
  table_->FirstRow()->TablePropertiesException().Borders().LeftBorder().SetWidth(30);
  EXPECT_EQ(Cell(0).GetActualLeftCellBorder().Width(), 30);
  // The 30 set above serves only the outer edge. Cell 1 has inner edges, so the exception needs an
  // inside border to beat the default 7.
  table_->FirstRow()->TablePropertiesException().Borders().InsideVerticalBorder().SetWidth(40);
  EXPECT_EQ(Cell(1).GetActualLeftCellBorder().Width(), 40);
}

TEST_F(ResolutionTest, MarginsComeFromTheTableUnlessTheRowExceptionSetsThem) {
  table_->TableProperties().CellMargins().Left().SetType(WidthUnitType::ModelUnits);
  table_->TableProperties().CellMargins().Left().SetValue(115);
  EXPECT_EQ(Cell(1).GetActualMargin(CellMarginSide::Left).Value(), 115);
  table_->FirstRow()->TablePropertiesException().CellMargins().Left().SetValue(60);
  EXPECT_EQ(Cell(1).GetActualMargin(CellMarginSide::Left).Value(), 60);
  EXPECT_EQ(table_->FirstRow()->GetLeftCellMarginConsiderExceptions().Value(), 60);
  // The exception sets only the left margin, so the right one still comes from the defaults, read
  // live here instead of repeated as a number.
  EXPECT_EQ(table_->FirstRow()->GetRightCellMarginConsiderExceptions().Value(),
            model_->TableDefaults().DefaultTableProperties().CellMargins().Right().Value());
  Cell(1).Properties().CellMargins().Left().SetValue(9);
  EXPECT_EQ(Cell(1).GetActualMargin(CellMarginSide::Left).Value(), 9);
  // The 9 belongs to cell 1 alone; its neighbour keeps the row exception's 60.
  EXPECT_EQ(Cell(0).GetActualLeftMargin().Value(), 60);
}

TEST_F(ResolutionTest, SolidShadingWithoutForegroundShowsTheTableColour) {
  table_->TableProperties().SetBackgroundColor(0xFF0000FF);
  Cell(0).Properties().SetShading(ShadingPattern::Solid);
  Cell(0).Properties().SetBackgroundColor(0xFF00FF00);
  // The cell's own background 0xFF00FF00 is not the answer under a solid pattern: the table's
  // colour shows until a foreground is set, and then the foreground does.
  EXPECT_EQ(Cell(0).GetActualBackgroundColor(), 0xFF0000FFu);
  Cell(0).Properties().SetForegroundColor(0xFFFF0000);
  EXPECT_EQ(Cell(0).GetActualBackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(Cell(1).GetActualBackgroundColor(), 0xFF0000FFu);
}

TEST_F(ResolutionTest, AZeroAbsoluteWidthReadsAsNoWidth) {
  table_->TableProperties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
  table_->TableProperties().PreferredWidth().SetValue(0);
  EXPECT_EQ(table_->GetActualPreferredWidth(), (WidthUnitInfo{WidthUnitType::Nil, 0}));
  // The type is not set again, yet ModelUnits comes back with the 10: Nil was only the reading of
  // a zero, and the stored type was kept.
  table_->TableProperties().PreferredWidth().SetValue(10);
  EXPECT_EQ(table_->GetActualPreferredWidth(), (WidthUnitInfo{WidthUnitType::ModelUnits, 10}));
}

TEST_F(ResolutionTest, RowSpacingFallsBackOnTheStyleRowThenTheDefaults) {
  TableRowProperties style_row(Story());
  style_row.CellSpacing().SetType(WidthUnitType::ModelUnits);
  style_row.CellSpacing().SetValue(33);
  style_.row_properties = &style_row;
  EXPECT_EQ(table_->FirstRow()->CellSpacing().Value(), 33);
  // Removes the style row from the lookup so the defaults answer next. It also keeps style_, which
  // outlives this test body, from pointing at the local style_row.
  style_.row_properties = nullptr;
  model_->TableDefaults().DefaultTableRowProperties().CellSpacing().SetValue(44);
  EXPECT_EQ(table_->FirstRow()->CellSpacing().Value(), 44);
}

}  // namespace
}  // namespace qw
