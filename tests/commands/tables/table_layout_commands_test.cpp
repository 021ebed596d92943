// The table commands that take widths from the laid-out table: AutoFit Window and Fixed Column
// Width, and the border drags, over tables built in the test and laid out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_commands.h"
#include "layout/tables/table_view_infos.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_invariants.h"
#include "model/tables/table_selection.h"
#include "view/core/caret_position.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::ViewFixture;

class TableLayoutCommandsTest : public ::testing::Test {
 protected:
  // A table of `rows` x widths.size() cells over "x" paragraphs, each cell of the width given in
  // model units (fixed layout), laid out, the caret in its first cell.
  void Make(int32_t rows, const std::vector<int32_t>& widths) {
    std::u16string text;
    for (int32_t i = 0; i < rows * static_cast<int32_t>(widths.size()); ++i) text += u"x\r";
    text += u"after";
    fixture_ = std::make_unique<ViewFixture>(text);
    Table& table = *ConvertParagraphsToTable(Story(), 0, rows, static_cast<int32_t>(widths.size()));
    table.ForEachRow([&widths](TableRow& row) {
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        row.GetCell(c)->Properties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
        row.GetCell(c)->Properties().PreferredWidth().SetValue(widths[static_cast<size_t>(c)]);
      }
    });
    table.TableProperties().SetTableLayout(RichEditTableLayoutType::Fixed);
    fixture_->SetViewType(RichEditViewType::PrintLayout);
    fixture_->Model().History().Clear();
    CaretIn(0, 0);
  }
  PieceTable& Story() const { return fixture_->Story(); }
  Table& TheTable() const { return *TablesOf(Story()).GetTable(0); }
  TableCell& CellAt(int32_t row, int32_t cell) const {
    return *TheTable().Rows().GetItem(row)->GetCell(cell);
  }
  void CaretIn(int32_t row, int32_t cell) {
    TableCell* target = &CellAt(row, cell);
    Selection& selection = *fixture_->Model().FullSelection();
    ManuallySetTableSelectionStructureAndChangeSelection(selection, target, target);
    const int32_t start = Story().Paragraphs()[target->StartParagraphIndex()]->LogPosition();
    selection.SetStart(start);
    selection.SetEnd(start);
    fixture_->View().CaretPosition().Invalidate();
  }
  TableViewInfo& LayoutTable() {
    CaretPosition& caret = fixture_->View().CaretPosition();
    caret.Invalidate();
    EXPECT_TRUE(caret.Update(DocumentLayoutDetailsLevel::TableCell));
    return caret.LayoutPosition().TableCell()->GetTableViewInfo();
  }
  // Runs the command, checks the invariants and that one undo gives the table back.
  void RunChecked(Command& command) {
    const std::string before = Widths();
    const int32_t index = fixture_->Model().History().CurrentIndex();
    command.Execute();
    Story().CheckInvariants();
    const std::optional<std::string> fault = CheckTableInvariants(TheTable());
    EXPECT_FALSE(fault.has_value()) << *fault;
    EXPECT_EQ(fixture_->Model().History().CurrentIndex() - index, 1);
    const std::string after = Widths();
    fixture_->Model().History().Undo();
    EXPECT_EQ(Widths(), before) << "undo";
    fixture_->Model().History().Redo();
    EXPECT_EQ(Widths(), after) << "redo";
  }
  // Each row's cells as "span:type:value" and the table's preferred width and layout.
  std::string Widths() const {
    std::string out;
    const Table& table = TheTable();
    auto unit = [](const WidthUnitInfo& info) {
      static constexpr const char* kTypes[] = {"nil", "auto", "pct", "mu"};
      return std::string(kTypes[static_cast<int>(info.type)]) + ":" + std::to_string(info.value);
    };
    out += "table " + unit(table.TableProperties().PreferredWidth().Info()) +
           (table.TableProperties().TableLayout() == RichEditTableLayoutType::Fixed ? " fixed"
                                                                                    : " autofit");
    table.ForEachRow([&](TableRow& row) {
      out += " /";
      row.ForEachCell([&](TableCell& cell) {
        out += " " + std::to_string(cell.ColumnSpan()) + ":" +
               unit(cell.Properties().PreferredWidth().Info());
      });
    });
    return out;
  }

  std::unique_ptr<ViewFixture> fixture_;
};

TEST_F(TableLayoutCommandsTest, AutoFitWindowSharesTheFirstRowsTotal) {
  Make(1, {2000, 6000});
  ToggleTableAutoFitWindowCommand command(fixture_->Control());
  RunChecked(command);
  EXPECT_EQ(Widths(), "table pct:5000 autofit / 1:pct:1250 1:pct:3750");
}

TEST_F(TableLayoutCommandsTest, AutoFitWindowWithANegativeRowTotalKeepsTheRealWidths) {
  Make(1, {2000, 6000});
  // A width after read from a file, with no grid column after: the layout leaves it alone.
  TableRow& row = *TheTable().FirstRow();
  row.Properties().WidthAfter().SetType(WidthUnitType::ModelUnits);
  row.Properties().WidthAfter().SetValue(-8000);
  fixture_->SetViewType(RichEditViewType::PrintLayout);
  fixture_->Model().History().Clear();
  CaretIn(0, 0);
  ToggleTableAutoFitWindowCommand command(fixture_->Control());
  command.Execute();
  // Only the table's width changes; the cells keep model widths.
  EXPECT_EQ(TheTable().TableProperties().PreferredWidth().Info().type,
            WidthUnitType::FiftiethsOfPercent);
  EXPECT_EQ(CellAt(0, 0).Properties().PreferredWidth().Info().type, WidthUnitType::ModelUnits);
}

TEST_F(TableLayoutCommandsTest, FixedColumnWidthKeepsTheScreenWidthsAndClearsTheTableWidth) {
  Make(1, {2000, 6000});
  TheTable().TableProperties().PreferredWidth().SetType(WidthUnitType::FiftiethsOfPercent);
  TheTable().TableProperties().PreferredWidth().SetValue(5000);
  TheTable().TableProperties().SetTableLayout(RichEditTableLayoutType::Autofit);
  fixture_->SetViewType(RichEditViewType::PrintLayout);
  fixture_->Model().History().Clear();
  CaretIn(0, 0);
  ToggleTableFixedColumnWidthCommand command(fixture_->Control());
  RunChecked(command);
  EXPECT_EQ(TheTable().TableProperties().PreferredWidth().Type(), WidthUnitType::Nil);
  EXPECT_EQ(TheTable().TableProperties().TableLayout(), RichEditTableLayoutType::Fixed);
  EXPECT_EQ(CellAt(0, 0).Properties().PreferredWidth().Type(), WidthUnitType::ModelUnits);
  EXPECT_GT(CellAt(0, 0).Properties().PreferredWidth().Value(), 0);
}

// A virtual column of the right border of cell `cell` in every row.
std::unique_ptr<VirtualTableColumn> ColumnOf(TableViewInfo& layout, int32_t cell) {
  auto column = std::make_unique<VirtualTableColumn>();
  column->SetTableViewInfo(&layout);
  layout.GetTable().ForEachRow([&](TableRow& row) {
    column->Elements().push_back(std::make_unique<TableCellAccessor>(*row.GetCell(cell)));
  });
  return column;
}

TEST_F(TableLayoutCommandsTest, BorderDroppedBetweenGridLinesAddsAGridColumn) {
  Make(2, {2000, 2000, 2000});
  TableViewInfo& layout = LayoutTable();
  const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
  ASSERT_EQ(positions.size(), 4U);
  const int32_t left = layout.GetColumn().Bounds().left;
  // The first border moves to the middle of the second grid column: a grid column is added and
  // each row's first cell widens, its second narrows.
  const int32_t middle = (positions[1] + positions[2]) / 2;
  ASSERT_GT(middle, positions[1]);
  std::unique_ptr<VirtualTableColumn> column = ColumnOf(layout, 0);
  ChangeTableVirtualColumnRightCommand command(fixture_->Control(), *column, left + middle);
  RunChecked(command);
  for (int32_t r = 0; r < 2; ++r) {
    EXPECT_EQ(TheTable().Rows().GetItem(r)->CellCount(), 3);
    EXPECT_GT(CellAt(r, 0).Properties().PreferredWidth().Value(), 2000);
    EXPECT_LT(CellAt(r, 1).Properties().PreferredWidth().Value(), 2000);
  }
  EXPECT_EQ(CheckTableInvariants(TheTable()), std::nullopt);
}

TEST_F(TableLayoutCommandsTest, DragKeepsAnAutomaticTableWidthAndSumsAFixedOne) {
  struct Case {
    const char* name;
    WidthUnitType type;
    const char* table_width;  // the type after the drag
  };
  const Case kCases[] = {
      {"automatic stays", WidthUnitType::Auto, "auto"},
      {"fixed becomes the first row's sum", WidthUnitType::ModelUnits, "mu"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Make(1, {2000, 2000});
    TheTable().TableProperties().PreferredWidth().SetType(c.type);
    TheTable().TableProperties().PreferredWidth().SetValue(c.type == WidthUnitType::Auto ? 0
                                                                                         : 9999);
    fixture_->SetViewType(RichEditViewType::PrintLayout);
    fixture_->Model().History().Clear();
    CaretIn(0, 0);
    TableViewInfo& layout = LayoutTable();
    const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
    std::unique_ptr<VirtualTableColumn> column = ColumnOf(layout, 0);
    ChangeTableVirtualColumnRightCommand command(
        fixture_->Control(), *column,
        layout.GetColumn().Bounds().left + (positions[1] + positions[2]) / 2);
    RunChecked(command);
    const WidthUnitInfo width = TheTable().TableProperties().PreferredWidth().Info();
    EXPECT_EQ(Widths().substr(6, std::string(c.table_width).size()), c.table_width);
    if (c.type == WidthUnitType::ModelUnits) {
      const int32_t sum = CellAt(0, 0).Properties().PreferredWidth().Value() +
                          CellAt(0, 1).Properties().PreferredWidth().Value();
      EXPECT_EQ(width.value, sum);
    }
  }
}

TEST_F(TableLayoutCommandsTest, RowsWithDifferentAlignmentsRefuseTheDrag) {
  Make(2, {2000, 2000});
  TheTable().Rows().GetItem(1)->Properties().SetTableRowAlignment(
      RichEditTableRowAlignment::Center);
  fixture_->Model().History().Clear();
  TableViewInfo& layout = LayoutTable();
  std::unique_ptr<VirtualTableColumn> column = ColumnOf(layout, 0);
  const std::string before = Widths();
  ChangeTableVirtualColumnRightCommand command(fixture_->Control(), *column,
                                               layout.GetColumn().Bounds().left + 100);
  command.Execute();
  EXPECT_EQ(Widths(), before);
}

TEST_F(TableLayoutCommandsTest, RowHeightDragStoresAMinimumHeight) {
  Make(1, {2000});
  TableRow& row = *TheTable().FirstRow();
  row.Properties().Height().SetType(HeightUnitType::Exact);
  row.Properties().Height().SetValue(100);
  fixture_->Model().History().Clear();
  ChangeTableRowHeightCommand command(fixture_->Control(), row, 700);
  command.Execute();
  EXPECT_EQ(row.Properties().Height().Type(), HeightUnitType::Minimum);
  EXPECT_EQ(row.Properties().Height().Value(), 700);
  fixture_->Model().History().Undo();
  EXPECT_EQ(row.Properties().Height().Type(), HeightUnitType::Exact);
}

}  // namespace
}  // namespace qw
