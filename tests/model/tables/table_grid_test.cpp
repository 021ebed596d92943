// The column grid: intervals merged over rows, percentages, the widths of cells from their
// content boxes, fixed widths, the cache, and the nested-table longest path.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_widths_calculator.h"
#include "table_fixture.h"

namespace qw {
namespace {

using testing::TableTest;
using I = TableGridIntervalType;

// Boxes filled by hand: one word box of the given width plus the paragraph mark.
class HandBoxes : public IParagraphContentBoxes {
 public:
  std::map<int32_t, std::vector<ParagraphContentBox>> boxes;
  std::map<int32_t, const TableCell*> cells;
  int32_t formatted = 0;
  mutable int32_t read = 0;  // paragraphs whose boxes were read

  void SetWord(int32_t paragraph, int32_t width) {
    boxes[paragraph] = {{.width = width, .is_not_white_space = true}, {.is_line_break = true}};
  }
  bool IsValid(int32_t paragraph) const override { return boxes.contains(paragraph); }
  void Format(int32_t paragraph) override {
    ++formatted;
    SetWord(paragraph, 0);
  }
  std::span<const ParagraphContentBox> Boxes(int32_t paragraph) const override {
    ++read;
    auto it = boxes.find(paragraph);
    return it == boxes.end() ? std::span<const ParagraphContentBox>() : it->second;
  }
  const TableCell* GetCell(int32_t paragraph) const override {
    auto it = cells.find(paragraph);
    return it == cells.end() ? nullptr : it->second;
  }
};

class GridTest : public TableTest {
 protected:
  const DocumentModelUnitToLayoutUnitConverter& Converter() {
    return model_->ToDocumentLayoutUnitConverter();
  }
  static void SetPreferred(WidthUnit& width, WidthUnitType type, int32_t value) {
    width.SetType(type);
    width.SetValue(value);
  }
  static std::vector<int32_t> Widths(const TableGrid& grid) {
    std::vector<int32_t> result;
    for (const TableGridColumn& column : grid.columns) result.push_back(column.width);
    return result;
  }
  static int64_t Total(const TableGrid& grid) {
    int64_t sum = 0;
    for (const TableGridColumn& column : grid.columns) sum += column.width;
    return sum;
  }
};

TEST_F(GridTest, IntervalsOfRowsMergeIntoTheFinerGrid) {
  auto table = MakeTable({{2, 1}, {1, 2}});
  TableRow& top = *table->Rows().GetItem(0);
  SetPreferred(top.GetCell(0)->Properties().PreferredWidth(), WidthUnitType::ModelUnits, 200);
  RtfTableWidthsCalculator widths(Converter());
  TableGridCalculator calculator(&widths, 100000, {});
  const TableGridIntervalList intervals = calculator.CalculateGridIntervals(*table, 10000);
  ASSERT_EQ(intervals.size(), 3u);
  for (const TableGridInterval& interval : intervals) EXPECT_EQ(interval.col_span, 1);
  // The 200 of the spanning cell goes to the one unset piece under it.
  EXPECT_EQ(intervals[0].interval_type, I::ModelUnit);
  EXPECT_EQ(intervals[1].interval_type, I::ModelUnit);
  EXPECT_EQ(int64_t{intervals[0].width} + intervals[1].width, Converter().ToLayoutUnits(200));
}

TEST_F(GridTest, PercentagesPastTheWholeAreCutAndEveryColumnKeepsAWidth) {
  auto table = MakeTable({{1, 1, 1}});
  const int32_t percents[] = {4000, 3000, 2000};
  for (int32_t i = 0; i < 3; ++i)
    SetPreferred(table->FirstRow()->GetCell(i)->Properties().PreferredWidth(),
                 WidthUnitType::FiftiethsOfPercent, percents[i]);
  SetPreferred(table->TableProperties().PreferredWidth(), WidthUnitType::ModelUnits, 1000);
  RtfTableWidthsCalculator widths(Converter());
  TableGridCalculator calculator(&widths, 100000, {});
  auto grid = calculator.CalculateTableGrid(*table, 10000);
  ASSERT_EQ(grid->columns.size(), 3u);
  for (const TableGridColumn& column : grid->columns) EXPECT_GE(column.width, 1);
  // 4000 and the 1000 left of 3000: the third column gets nothing of the whole but its floor.
  EXPECT_GT(grid->columns[0].width, grid->columns[1].width);
}

TEST_F(GridTest, AFixedTableSumsExactlyToItsWidth) {
  auto table = MakeTable({{1, 1, 1}, {1, 1, 1}});
  table->TableProperties().SetTableLayout(RichEditTableLayoutType::Fixed);
  SetPreferred(table->TableProperties().PreferredWidth(), WidthUnitType::ModelUnits, 7001);
  table->ForEachCell([](TableCell& cell) {
    SetPreferred(cell.Properties().PreferredWidth(), WidthUnitType::ModelUnits, 1000);
  });
  RtfTableWidthsCalculator widths(Converter());
  TableGridCalculator calculator(&widths, 100000, {});
  auto grid = calculator.CalculateTableGrid(*table, 10000);
  EXPECT_EQ(Total(*grid), Converter().ToLayoutUnits(7001));
}

// Widths at their edges, in a document's own table (cell margins of 108 model units a side, 45
// layout units together): an empty cell measures nothing in layout, and in writing takes the
// fallback of 120 model units (25 layout units) as its content, inside its margins; a fixed table
// gets the rounding remainder where the grid hands it out: by the table width step from the last
// column to the first (so the first one gets it), and by the fixed width step to the last column.
TEST_F(GridTest, EmptyAndFixedColumnsAtTheirRoundingEdges) {
  struct Case {
    const char* name;
    bool writer;
    int32_t table_width;  // fixed layout when above 0, the cells 1000 each
    std::vector<int32_t> expected;
  } const cases[] = {
      {"empty cells in layout", false, 0, {45, 45, 45}},
      {"empty cells written", true, 0, {70, 70, 70}},
      {"three 1000s in 3000", false, 3000, {209, 208, 208}},
      {"three 1000s in 2900", false, 2900, {202, 202, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = DocumentModel::Create();
    Table& table = *InsertTable(*document->MainPieceTable(), 0, 1, 3);
    if (c.table_width > 0) {
      table.TableProperties().SetTableLayout(RichEditTableLayoutType::Fixed);
      SetPreferred(table.TableProperties().PreferredWidth(), WidthUnitType::ModelUnits,
                   c.table_width);
      table.ForEachCell([](TableCell& cell) {
        SetPreferred(cell.Properties().PreferredWidth(), WidthUnitType::ModelUnits, 1000);
      });
    }
    const DocumentModelUnitToLayoutUnitConverter& converter =
        document->ToDocumentLayoutUnitConverter();
    HandBoxes boxes;  // an empty paragraph: no content but its mark
    TableWidthsCalculator layout(converter, 10000, &boxes);
    RtfTableWidthsCalculator writer(converter);
    TableGridCalculator calculator(
        c.writer ? static_cast<TableWidthsCalculatorBase*>(&writer) : &layout, 100000, {});
    EXPECT_EQ(Widths(*calculator.CalculateTableGrid(table, 10000)), c.expected);
  }
}

TEST_F(GridTest, LayoutGridsAreCachedPerParametersAndWriterGridsNever) {
  auto table = MakeTable({{1, 1}});
  HandBoxes boxes;
  boxes.SetWord(0, 300);
  boxes.SetWord(1, 500);
  TableWidthsCalculator layout(Converter(), 10000, &boxes);
  TableGridCalculator calculator(&layout, 20000, {});
  auto first = calculator.CalculateTableGrid(*table, 10000);
  EXPECT_EQ(calculator.CalculateTableGrid(*table, 10000), first);
  EXPECT_NE(calculator.CalculateTableGrid(*table, 9000), first);
  TableGridCalculator simple(&layout, 20000, {.simple_view = true});
  EXPECT_NE(simple.CalculateTableGrid(*table, 9000), first);

  table->ResetCachedLayoutInfo();
  RtfTableWidthsCalculator writer(Converter());
  TableGridCalculator writer_grid(&writer, 20000, {});
  auto written = writer_grid.CalculateTableGrid(*table, 10000);
  EXPECT_NE(writer_grid.CalculateTableGrid(*table, 10000), written);
  EXPECT_EQ(table->CachedTableLayoutInfo(), nullptr);
  JoinTableWidthsCalculator join(Converter(), 10000);
  TableGridCalculator join_grid(&join, 10000, {});
  auto joined = join_grid.CalculateTableGrid(*table, 10000);
  EXPECT_NE(join_grid.CalculateTableGrid(*table, 10000), joined);
  EXPECT_EQ(table->CachedTableLayoutInfo(), nullptr);
}

// An edit forgets the content widths of the cells it reached: the grid made again measures those
// alone and takes the other cells' widths as kept, and comes out as a grid made from nothing.
// Where its columns stay as they were, the grid kept stays (what layout set up from it too).
TEST_F(GridTest, AGridMadeAgainAfterAnEditMeasuresOnlyTheCellsItReached) {
  auto table = MakeTable({{1, 1}, {1, 1}});  // paragraphs 0 and 1, then 2 and 3
  HandBoxes boxes;
  for (int32_t p = 0; p < 4; ++p) boxes.SetWord(p, 300);
  TableWidthsCalculator layout(Converter(), 10000, &boxes);
  TableGridCalculator calculator(&layout, 20000, {});
  std::shared_ptr<const TableGrid> grid = calculator.CalculateTableGrid(*table, 10000);
  EXPECT_EQ(boxes.read, 4);
  struct Case {
    const char* what;
    int32_t paragraph, width;
    bool changes;
  };
  const Case cases[] = {
      {"a word as wide as before", 0, 300, false},
      {"a wider word in the first column", 0, 900, true},
      {"a narrower word below the widest", 2, 200, false},
      {"the widest word narrower", 0, 100, true},
      {"a wider word in the second column", 3, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.SetWord(c.paragraph, c.width);
    TableRow& row = *table->Rows().GetItem(c.paragraph / 2);
    table->CachedTableLayoutInfo()->ForgetCellContent(*row.GetCell(c.paragraph % 2));
    boxes.read = 0;
    const std::shared_ptr<const TableGrid> made = calculator.CalculateTableGrid(*table, 10000);
    EXPECT_EQ(boxes.read, 1);
    EXPECT_EQ(made != grid, c.changes);
    EXPECT_EQ(calculator.CalculateTableGrid(*table, 10000), made);
    // A grid made from nothing, the record kept aside.
    TableLayoutInfo kept = *table->CachedTableLayoutInfo();
    table->ResetCachedLayoutInfo();
    EXPECT_EQ(calculator.CalculateTableGrid(*table, 10000)->columns, made->columns);
    table->SetCachedTableLayoutInfo(std::make_unique<TableLayoutInfo>(std::move(kept)));
    grid = made;
  }
  // A record made for other parameters keeps the cells' widths: nothing is measured again.
  boxes.read = 0;
  calculator.CalculateTableGrid(*table, 9000);
  EXPECT_EQ(boxes.read, 0);
}

// In a table whose rows hold one plain cell per column, the grid made again after an edit of
// cells' content takes the widths of the other cells as they added to their columns before: it
// measures the changed cells alone, also where the widest cell of a column narrows (the column
// then takes the next widest), where the table reaches its width limit, and where an edit changed
// two cells; it comes out as a grid made from nothing. A cell not where the edit said it stood, a
// row with a width of its own, or a row put in make the grid from every cell.
TEST_F(GridTest, APlainTableMakesItsGridAgainFromTheWidthsOfTheChangedCellsAlone) {
  auto table = MakeTable({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});  // paragraphs 0 to 8, row by row
  HandBoxes boxes;
  for (int32_t p = 0; p < 9; ++p) boxes.SetWord(p, 300 + 50 * p);
  TableWidthsCalculator layout(Converter(), 10000, &boxes);
  TableGridCalculator calculator(&layout, 4000, {});
  std::shared_ptr<const TableGrid> grid = calculator.CalculateTableGrid(*table, 10000);
  ASSERT_TRUE(table->CachedTableLayoutInfo()->plain_columns.has_value());
  struct Change {
    int32_t paragraph;
    int32_t width;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    bool stale_place;  // the edit gives the cell the place of its neighbour
    int32_t measured;  // cells measured: the changed ones, and the cell whose widths were
                       // dropped from the record where the grid is made from every cell
  };
  const Case cases[] = {
      {"a wider word", {{1, 900}}, false, 1},
      {"the widest word of its column narrower", {{1, 100}}, false, 1},
      {"a narrower word below the widest", {{3, 120}}, false, 1},
      {"words as wide as the table can be", {{0, 2500}, {8, 2600}}, false, 2},
      {"those words narrow again", {{0, 200}, {8, 250}}, false, 2},
      {"a cell not where the edit says", {{4, 700}}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Change& change : c.changes) {
      boxes.SetWord(change.paragraph, change.width);
      const int32_t row = change.paragraph / 3;
      const int32_t index = change.paragraph % 3;
      table->CachedTableLayoutInfo()->ForgetCellContent(*table->Rows().GetItem(row)->GetCell(index),
                                                        row,
                                                        c.stale_place ? (index + 1) % 3 : index);
    }
    // The last cell of the first row, not changed, without its content widths in the record:
    // only a grid made from every cell measures it.
    table->CachedTableLayoutInfo()->cell_content_widths.erase(table->FirstRow()->GetCell(2));
    boxes.read = 0;
    const std::shared_ptr<const TableGrid> made = calculator.CalculateTableGrid(*table, 10000);
    EXPECT_EQ(boxes.read, c.measured);
    // A grid made from nothing, the record kept aside.
    TableLayoutInfo kept = *table->CachedTableLayoutInfo();
    table->ResetCachedLayoutInfo();
    EXPECT_EQ(calculator.CalculateTableGrid(*table, 10000)->columns, made->columns);
    table->SetCachedTableLayoutInfo(std::make_unique<TableLayoutInfo>(std::move(kept)));
  }
  // A row with a width of its own before its cells: its cells may no longer be plain.
  TableRow& middle = *table->Rows().GetItem(1);
  middle.Properties().SetGridBefore(1);
  boxes.SetWord(4, 650);
  table->CachedTableLayoutInfo()->ForgetCellContent(*middle.GetCell(1), 1, 1);
  table->CachedTableLayoutInfo()->cell_content_widths.erase(table->FirstRow()->GetCell(2));
  boxes.read = 0;
  const std::shared_ptr<const TableGrid> made = calculator.CalculateTableGrid(*table, 10000);
  EXPECT_EQ(boxes.read, 2);
  EXPECT_FALSE(table->CachedTableLayoutInfo()->plain_columns.has_value());
  table->ResetCachedLayoutInfo();
  EXPECT_EQ(calculator.CalculateTableGrid(*table, 10000)->columns, made->columns);
}

TEST_F(GridTest, ContentWidthsComeFromBoxesAndInvalidParagraphsAreFormatted) {
  auto table = MakeTable({{1, 1}});
  HandBoxes boxes;
  boxes.SetWord(0, 300);  // paragraph 1 has no valid boxes
  TableWidthsCalculator layout(Converter(), 10000, &boxes);
  const WidthsInfo first = layout.CalculateCellWidths(*table->FirstRow()->GetCell(0), 10000, false);
  EXPECT_EQ(first.max_width, 300 + first.total_horizontal_margins);
  layout.CalculateCellWidths(*table->FirstRow()->GetCell(1), 10000, false);
  EXPECT_EQ(boxes.formatted, 1);
  // The writers' calculator never formats: an empty cell gets 120 per spanned column.
  RtfTableWidthsCalculator writer(Converter(), &boxes);
  boxes.boxes.erase(1);
  table->FirstRow()->GetCell(1)->SetColumnSpan(2);
  const WidthsContentInfo fallback =
      writer.CalculateCellContentWidths(*table->FirstRow()->GetCell(1), 10000, false);
  EXPECT_EQ(fallback.max_width, Converter().ToLayoutUnits(120) * 2);
  EXPECT_EQ(boxes.formatted, 1);
}

// An empty cell without a preferred width is as wide as the writers' 120 per column plus its
// margins: with margins of 108 on each side (what Word writes), 25 and 45 layout units.
TEST_F(GridTest, AnEmptyAutoCellIsTheFallbackWidthAndItsMargins) {
  auto table = MakeTable({{1, 1}});
  SetPreferred(table->TableProperties().CellMargins().Left(), WidthUnitType::ModelUnits, 108);
  SetPreferred(table->TableProperties().CellMargins().Right(), WidthUnitType::ModelUnits, 108);
  RtfTableWidthsCalculator writer(Converter());
  const WidthsInfo widths =
      writer.CalculateCellWidths(*table->FirstRow()->GetCell(0), 10000, false);
  EXPECT_EQ(widths.total_horizontal_margins, Converter().ToLayoutUnits(216));
  EXPECT_EQ(widths.min_width, Converter().ToLayoutUnits(120) + widths.total_horizontal_margins);
  EXPECT_EQ(widths.max_width, widths.min_width);
}

TEST_F(GridTest, CellSpacingCountsThreeTimesAtTheEdgesAndTwiceInside) {
  auto table = MakeTable({{1, 1, 1}});
  TableRow& row = *table->FirstRow();
  SetPreferred(row.Properties().CellSpacing(), WidthUnitType::ModelUnits, 100);
  JoinTableWidthsCalculator content_only(Converter(), 10000);
  RtfTableWidthsCalculator writer(Converter());
  auto extra = [&](int32_t cell) {
    const WidthsInfo with = writer.CalculateCellWidths(*row.GetCell(cell), 10000, false);
    const WidthsInfo without = content_only.CalculateCellWidths(*row.GetCell(cell), 10000, false);
    return with.min_width - without.min_width;
  };
  const int32_t margins =
      writer.ToLayoutUnits(int64_t{row.GetCell(1)->GetActualMargin(CellMarginSide::Left).Value()} +
                           row.GetCell(1)->GetActualMargin(CellMarginSide::Right).Value());
  EXPECT_EQ(extra(0), writer.ToLayoutUnits(300) + margins);
  EXPECT_EQ(extra(1), writer.ToLayoutUnits(200) + margins);
  EXPECT_EQ(extra(2), writer.ToLayoutUnits(300) + margins);
}

// A cell is measured with the spacing the layout keeps beside it: twice the row's value at each of
// the row's outer sides, the value itself at a side shared with a neighbour.
TEST_F(GridTest, CellSpacingCountsTwiceAtEachOuterSideOfTheRowAndOnceAtEachInnerSide) {
  struct Case {
    const char* why;
    std::vector<int32_t> spans;
    int32_t grid_before, grid_after, cell, times;
  };
  const Case cases[] = {
      {"a cell alone in its row has two outer sides", {1}, 0, 0, 0, 4},
      {"a cell spanning the whole row too", {3}, 0, 0, 0, 4},
      {"a lone cell after grid columns has one", {1}, 1, 0, 0, 3},
      {"the last cell before grid columns still ends the row", {1, 1}, 0, 1, 1, 3},
      {"the first cell after grid columns has none", {1, 1}, 1, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto table = MakeTable({c.spans});
    TableRow& row = *table->FirstRow();
    row.Properties().SetGridBefore(c.grid_before);
    row.Properties().SetGridAfter(c.grid_after);
    SetPreferred(row.Properties().CellSpacing(), WidthUnitType::ModelUnits, 100);
    JoinTableWidthsCalculator content_only(Converter(), 10000);
    RtfTableWidthsCalculator writer(Converter());
    TableCell& cell = *row.GetCell(c.cell);
    const int32_t margins =
        writer.ToLayoutUnits(int64_t{cell.GetActualMargin(CellMarginSide::Left).Value()} +
                             cell.GetActualMargin(CellMarginSide::Right).Value());
    const WidthsInfo with = writer.CalculateCellWidths(cell, 10000, false);
    const WidthsInfo without = content_only.CalculateCellWidths(cell, 10000, false);
    EXPECT_EQ(with.min_width - without.min_width, writer.ToLayoutUnits(100 * c.times) + margins);
  }
}

TEST_F(GridTest, ColumnsInsideSpanningCellsAreRaisedToTheirMarginsAtTheOthersExpense) {
  using M = TableGridCalculatorCompressHelper::MatrixItemType;
  struct Case {
    const char* why;
    std::vector<std::vector<int32_t>> spans;
    std::vector<int32_t> widths, margins, expected;
    std::vector<M> marks;  // of row 0, per column
  };
  const Case cases[] = {
      {"a column only inside spanning cells stays white and takes its margins",
       {{2}, {2}},
       {500, 10},
       {0, 100},
       {410, 100},
       {M::Black, M::White}},
      {"every column with a one-column cell is black and needs nothing",
       {{2, 1}, {1, 1, 1}},
       {500, 10, 5},
       {0, 100, 100},
       {500, 10, 5},
       {M::Black, M::Black, M::Black}},
      {"the deficit is capped at what the others can give",
       {{2}, {2}},
       {30, 10},
       {0, 100},
       {0, 100},
       {M::Black, M::White}},
      // Spans from a file may run past the grid: the matrices stay the grid's size.
      {"a span past the grid", {{7}}, {40, 40}, {0, 10}, {40, 40}, {M::Black, M::White}},
  };
  for (const Case& c : cases) {
    auto table = MakeTable(c.spans);
    TableGrid grid;
    for (size_t i = 0; i < c.widths.size(); ++i)
      grid.columns.push_back({.width = c.widths[i], .total_horizontal_margins = c.margins[i]});
    TableGridCalculatorCompressHelper helper(*table, grid);
    helper.Work();
    EXPECT_EQ(Widths(grid), c.expected) << c.why;
    for (size_t i = 0; i < c.marks.size(); ++i)
      EXPECT_EQ(helper.GetItem(static_cast<int32_t>(i), 0), c.marks[i]) << c.why << " " << i;
  }
}

// Nesting comes from files: measuring the content of a cell must not follow it down until the
// stack runs out.
TEST_F(GridTest, DeeplyNestedTablesAreMeasuredWithoutExhaustingTheStack) {
  struct Case {
    int32_t depth;
    bool content_reached;
  };
  for (const Case& c : {Case{3, true}, Case{4000, false}}) {
    SCOPED_TRACE(c.depth);
    auto outer = MakeTable({{1}});
    std::vector<std::unique_ptr<Table>> nested;
    TableCell* innermost = outer->FirstRow()->FirstCell();
    for (int32_t level = 0; level < c.depth; ++level) {
      nested.push_back(MakeTable({{1}}, innermost));
      innermost = nested.back()->FirstRow()->FirstCell();
    }
    HandBoxes boxes;
    boxes.SetWord(0, 300);
    boxes.cells[0] = innermost;  // every table lies over paragraph 0
    TableWidthsCalculator layout(Converter(), 10000, &boxes);
    const WidthsInfo widths =
        layout.CalculateCellWidths(*outer->FirstRow()->FirstCell(), 10000, false);
    EXPECT_EQ(widths.min_width >= 300, c.content_reached);
    EXPECT_LE(widths.max_width, TableWidthsCalculatorBase::kMaxCellWidth);
  }
}

TEST(ColumnWidthInfoDictionaryTest, TheLongestPathTakesTheWiderOfCellsAndSpanningCells) {
  struct Case {
    const char* why;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> cells;  // first column, span, width
    int32_t expected;
  };
  const Case cases[] = {
      {"single cells wider", {{0, 1, 300}, {1, 1, 400}, {0, 2, 500}}, 700},
      {"spanning cell wider", {{0, 1, 300}, {1, 1, 400}, {0, 2, 900}}, 900},
      // A span from a file must not size the work: two cells, two boundaries.
      {"huge span", {{0, 1, 10}, {1, std::numeric_limits<int32_t>::max() - 1, 20}}, 30},
  };
  for (const Case& c : cases) {
    ColumnWidthInfoDictionary dictionary;
    for (auto [first, span, width] : c.cells) dictionary.Register(first, span, {width, width, 0});
    EXPECT_EQ(dictionary.CalculateTotalContentWidth().max_width, c.expected) << c.why;
  }
}

TEST(TableGridRecordsTest, BorderRunsCoverTheirColumnsAndRefuseAnEndBeforeTheStart) {
  const HorizontalCellBordersInfo info =
      HorizontalCellBordersInfo::Create(nullptr, nullptr, BorderInfo(), 2, 4);
  EXPECT_EQ(info.ColumnSpan(), 3);
  EXPECT_EQ(info.EndColumnIndex(), 4);
  EXPECT_THROW(HorizontalCellBordersInfo::Create(nullptr, nullptr, BorderInfo(), 2, 1),
               RichEditException);
  const TableGrid grid{{TableGridColumn{.width = 7}}};
  EXPECT_EQ(grid.GetColumn(0).width, 7);
  EXPECT_THROW(grid.GetColumn(1), ListIndexError);
}

}  // namespace
}  // namespace qw
