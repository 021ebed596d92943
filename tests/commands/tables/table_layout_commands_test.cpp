// The table commands that take widths from the laid-out table: AutoFit Window and Fixed Column
// Width, and the border drags, over tables built in the test and laid out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/navigation/selection_command.h"
#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_commands.h"
#include "docx_table_readback.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/table_editing/table_command_operations.h"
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
  // A table of `rows` x widths.size() cells over "x" paragraphs (or `cell_text`), each cell of
  // the width given in model units (fixed layout), laid out, the caret in its first cell.
  void Make(int32_t rows, const std::vector<int32_t>& widths,
            const std::u16string& cell_text = u"x") {
    std::u16string text;
    for (int32_t i = 0; i < rows * static_cast<int32_t>(widths.size()); ++i)
      text += cell_text + u"\r";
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
  // Lays the table out again after a change made to it directly, which the table's cached grid
  // does not notice; the caret in the cell given.
  void Relayout(int32_t row = 0, int32_t cell = 0) {
    TheTable().ResetCachedLayoutInfo();
    fixture_->SetViewType(RichEditViewType::PrintLayout);
    fixture_->Model().History().Clear();
    CaretIn(row, cell);
  }
  PieceTable& Story() const { return fixture_->Story(); }
  Table& TheTable() const { return *TablesOf(Story()).GetTable(0); }
  TableCell& CellAt(int32_t row, int32_t cell) const {
    return *TheTable().Rows().GetItem(row)->GetCell(cell);
  }
  void CaretIn(int32_t row, int32_t cell) {
    TableCell* target = &CellAt(row, cell);
    Selection& selection = *fixture_->Model().Selections().Full();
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

// A fixed table width is laid out as it is, and the drag leaves it within the command's tolerance
// (two layout units) of the first row's sum, or sets it to that sum.
TEST_F(TableLayoutCommandsTest, DragKeepsAnAutomaticTableWidthAndAFixedOneNearTheFirstRowsSum) {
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
      const int32_t tolerance = fixture_->Model().ToDocumentLayoutUnitConverter().ToModelUnits(2);
      EXPECT_NEAR(width.value, sum, tolerance);
    }
  }
}

// The rows' alignments as the table resolves them (the row's own, else its exception's, else the
// table's) decide: rows that differ refuse the drag, rows that agree take it.
TEST_F(TableLayoutCommandsTest, RowsWithDifferentAlignmentsRefuseTheDrag) {
  struct Case {
    const char* name;
    bool table_centred, exception_centred;
    bool dragged;
  } const cases[] = {
      {"the second row centred by itself", false, false, false},
      {"the table centred too", true, false, true},
      {"the first row's exception centred too", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(2, {2000, 2000});
    TheTable().Rows().GetItem(1)->Properties().SetTableRowAlignment(
        RichEditTableRowAlignment::Center);
    if (c.table_centred)
      TheTable().TableProperties().SetTableAlignment(RichEditTableRowAlignment::Center);
    if (c.exception_centred)
      TheTable().FirstRow()->TablePropertiesException().SetTableAlignment(
          RichEditTableRowAlignment::Center);
    fixture_->Model().History().Clear();
    TableViewInfo& layout = LayoutTable();
    std::unique_ptr<VirtualTableColumn> column = ColumnOf(layout, 0);
    const std::string before = Widths();
    ChangeTableVirtualColumnRightCommand command(fixture_->Control(), *column,
                                                 layout.GetColumn().Bounds().left + 100);
    command.Execute();
    EXPECT_EQ(Widths() != before, c.dragged) << Widths();
  }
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

TEST_F(TableLayoutCommandsTest, AutoFitWindowSharesLaterRowsAgainstTheFirstRowsTotal) {
  Make(2, {2000, 6000});
  // The first row alone has a width after (no grid column after, so the layout leaves it): its
  // total is 10000, the second row's own would be 8000.
  TableRow& first = *TheTable().FirstRow();
  first.Properties().WidthAfter().SetType(WidthUnitType::ModelUnits);
  first.Properties().WidthAfter().SetValue(2000);
  Relayout(0, 0);
  ToggleTableAutoFitWindowCommand command(fixture_->Control());
  RunChecked(command);
  EXPECT_EQ(Widths(), "table pct:5000 autofit / 1:pct:1000 1:pct:3000 / 1:pct:1000 1:pct:3000");
}

// What the autofit commands leave, saved as DOCX and read back by python-docx.
TEST_F(TableLayoutCommandsTest, AutoFitWidthsReadBackFromTheSavedDocx) {
  if (!testing::PythonDocxInstalled()) GTEST_SKIP() << "python3-docx is not installed";
  Make(1, {2000, 6000});
  ToggleTableAutoFitWindowCommand window(fixture_->Control());
  RunChecked(window);
  std::optional<std::vector<std::string>> tables =
      testing::ReadTablesWithPythonDocx(fixture_->Model());
  ASSERT_TRUE(tables.has_value());
  EXPECT_EQ(*tables, (std::vector<std::string>{"table w=pct:5000 layout=autofit",
                                               "span=1 vmerge=- w=pct:1250 valign=- borders=- | "
                                               "span=1 vmerge=- w=pct:3750 valign=- borders=-"}));

  Make(1, {2000, 6000});
  TheTable().TableProperties().SetTableLayout(RichEditTableLayoutType::Autofit);
  Relayout(0, 0);
  ToggleTableFixedColumnWidthCommand fixed(fixture_->Control());
  RunChecked(fixed);
  tables = testing::ReadTablesWithPythonDocx(fixture_->Model());
  ASSERT_TRUE(tables.has_value());
  ASSERT_EQ(tables->size(), 2U);
  EXPECT_EQ((*tables)[0], "table w=-:- layout=fixed");
  EXPECT_EQ((*tables)[1], "span=1 vmerge=- w=dxa:" +
                              std::to_string(CellAt(0, 0).Properties().PreferredWidth().Value()) +
                              " valign=- borders=- | span=1 vmerge=- w=dxa:" +
                              std::to_string(CellAt(0, 1).Properties().PreferredWidth().Value()) +
                              " valign=- borders=-");
}

// A virtual column of the given elements' right borders.
std::unique_ptr<VirtualTableColumn> ColumnOfElements(
    TableViewInfo& layout, std::vector<std::unique_ptr<TableElementAccessorBase>> elements) {
  auto column = std::make_unique<VirtualTableColumn>();
  column->SetTableViewInfo(&layout);
  for (auto& element : elements) column->Elements().push_back(std::move(element));
  return column;
}

TEST_F(TableLayoutCommandsTest, BorderDroppedOnAGridLineChangesOnlySpansAndWidths) {
  Make(2, {2000, 2000, 2000});
  // The second row's first cell spans two grid columns.
  TableRow& second = *TheTable().Rows().GetItem(1);
  MergeTableCellsHorizontally(Story(), *second.GetCell(0), 2);
  CellAt(1, 0).Properties().PreferredWidth().SetValue(4000);
  Relayout(1, 0);
  ASSERT_EQ(Widths(), "table nil:0 fixed / 1:mu:2000 1:mu:2000 1:mu:2000 / 2:mu:4000 1:mu:2000");
  TableViewInfo& layout = LayoutTable();
  const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
  ASSERT_EQ(positions.size(), 4U);
  std::vector<std::unique_ptr<TableElementAccessorBase>> elements;
  elements.push_back(std::make_unique<TableCellAccessor>(CellAt(1, 0)));
  std::unique_ptr<VirtualTableColumn> column = ColumnOfElements(layout, std::move(elements));
  ChangeTableVirtualColumnRightCommand command(fixture_->Control(), *column,
                                               layout.GetColumn().Bounds().left + positions[1]);
  RunChecked(command);
  // The moved border's cell is as wide as the grid column it now ends at; its neighbour takes
  // the rest of the two.
  const int32_t w =
      fixture_->Model().ToDocumentLayoutUnitConverter().ToModelUnits(positions[1] - positions[0]);
  EXPECT_NEAR(w, 2000, 10);
  EXPECT_EQ(Widths(), "table nil:0 fixed / 1:mu:2000 1:mu:2000 1:mu:2000 / 1:mu:" +
                          std::to_string(w) + " 2:mu:" + std::to_string(6000 - w));
}

TEST_F(TableLayoutCommandsTest, LeftmostBorderMovedLeftMovesTheIndent) {
  Make(1, {2000, 2000});
  const int32_t indent_before = TheTable().TableProperties().TableIndent().Value();
  TableViewInfo& layout = LayoutTable();
  const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
  const int32_t distance = fixture_->Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(300);
  std::vector<std::unique_ptr<TableElementAccessorBase>> elements;
  elements.push_back(std::make_unique<TableRowBeforeAccessor>(*TheTable().FirstRow()));
  std::unique_ptr<VirtualTableColumn> column = ColumnOfElements(layout, std::move(elements));
  ChangeTableVirtualColumnRightCommand command(
      fixture_->Control(), *column, layout.GetColumn().Bounds().left + positions[0] - distance);
  RunChecked(command);
  // Within the rounding of layout units to model units.
  const DocumentModelUnitToLayoutUnitConverter& converter =
      fixture_->Model().ToDocumentLayoutUnitConverter();
  const int32_t moved = converter.ToModelUnits(distance);
  const int32_t tolerance = converter.ToModelUnits(2);
  EXPECT_NEAR(TheTable().TableProperties().TableIndent().Value(), indent_before - moved, tolerance);
  EXPECT_EQ(TheTable().FirstRow()->GridBefore(), 0);
  ASSERT_EQ(TheTable().FirstRow()->CellCount(), 2);
  EXPECT_NEAR(CellAt(0, 0).Properties().PreferredWidth().Value(), 2000 + moved, tolerance);
  EXPECT_EQ(CellAt(0, 1).Properties().PreferredWidth().Value(), 2000);
}

// A border dragged far left: the cell keeps at least one unit, and one narrower than its longest
// word turns an auto-fit table fixed (a fixed one stays fixed).
TEST_F(TableLayoutCommandsTest, CellNarrowerThanItsContentFixesAnAutoFitTable) {
  struct Case {
    const char* name;
    RichEditTableLayoutType layout;
    const char16_t* text;
    bool far;  // to one unit right of the table's left, else halfway into the first cell
    const char* after;
  };
  const Case kCases[] = {
      {"auto-fit, a long word", RichEditTableLayoutType::Autofit, u"wwwwwwwwwwwwwwww", true,
       "fixed"},
      {"fixed, a long word", RichEditTableLayoutType::Fixed, u"wwwwwwwwwwwwwwww", true, "fixed"},
      {"auto-fit, a short word", RichEditTableLayoutType::Autofit, u"i", false, "autofit"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Make(1, {3000, 3000}, c.text);
    TheTable().TableProperties().SetTableLayout(c.layout);
    Relayout(0, 0);
    TableViewInfo& layout = LayoutTable();
    const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
    std::unique_ptr<VirtualTableColumn> column = ColumnOf(layout, 0);
    const int32_t target = c.far ? positions[0] + 1 : (positions[0] + positions[1]) / 2;
    ChangeTableVirtualColumnRightCommand command(fixture_->Control(), *column,
                                                 layout.GetColumn().Bounds().left + target);
    RunChecked(command);
    EXPECT_GE(CellAt(0, 0).Properties().PreferredWidth().Value(), 1);
    EXPECT_NE(Widths().find(c.after), std::string::npos) << Widths();
  }
}

TEST_F(TableLayoutCommandsTest, BorderBesideAMergeReachingBelowTheColumnDoesNotMove) {
  Make(2, {2000, 2000});
  CellAt(0, 1).SetVerticalMerging(MergingState::Restart);
  CellAt(1, 1).SetVerticalMerging(MergingState::Continue);
  Relayout(0, 0);
  TableViewInfo& layout = LayoutTable();
  const std::vector<int32_t>& positions = layout.GetVerticalBorderPositions().InitialPositions();
  // Only the first row's border: the merged cell right of it goes on below.
  std::vector<std::unique_ptr<TableElementAccessorBase>> elements;
  elements.push_back(std::make_unique<TableCellAccessor>(CellAt(0, 0)));
  std::unique_ptr<VirtualTableColumn> column = ColumnOfElements(layout, std::move(elements));
  const std::string before = Widths();
  const int32_t index = fixture_->Model().History().CurrentIndex();
  ChangeTableVirtualColumnRightCommand command(
      fixture_->Control(), *column,
      layout.GetColumn().Bounds().left + (positions[0] + positions[1]) / 2);
  command.Execute();
  EXPECT_EQ(Widths(), before);
  EXPECT_LE(fixture_->Model().History().CurrentIndex() - index, 1);
}

// The cell margin a click selecting the whole cell is measured against, in layout units.
TEST_F(TableLayoutCommandsTest, CellMarginsInModelUnitsAreConvertedOthersTakenAsTheyAre) {
  Make(1, {2000});
  EnhancedSelectionManager manager(Story());
  MarginUnitBase& margin = CellAt(0, 0).Properties().CellMargins().Left();
  const int32_t in_layout = fixture_->Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(144);
  const struct {
    WidthUnitType type;
    int32_t value, expected;
  } kCases[] = {{WidthUnitType::ModelUnits, 144, in_layout},
                {WidthUnitType::FiftiethsOfPercent, 144, 144},
                {WidthUnitType::Nil, 0, 0}};
  for (const auto& c : kCases) {
    margin.SetType(c.type);
    margin.SetValue(c.value);
    EXPECT_EQ(manager.MarginToLayoutUnits(margin), c.expected);
  }
}

}  // namespace
}  // namespace qw
