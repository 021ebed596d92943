// Widths recorded before a table edit and the columns rebuilt from them afterwards.
#include "model/tables/table_column_width_calculators.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/core/layout_unit_converters.h"
#include "table_fixture.h"

namespace qw {
namespace {

// Checks that cell widths recorded in a container, keyed by the addresses of rows and cells, can
// be turned back into grid columns. A test builds a table, fills a container by hand or from a
// calculator working on the table's grid, and gives both to the known-width calculator, which
// derives sorted boundaries and the columns between them. The table has to outlive the container's
// use, because the keys are pointers into it.
class ColumnWidthCalculatorsTest : public testing::TableTest {
 protected:
  // Records the given widths, row by row: grid before first, then each cell.
  TableWidthsContainer Record(const Table& table, const std::vector<std::vector<int32_t>>& rows) {
    TableWidthsContainer container;
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow* row = table.Rows().GetItem(r);
      const auto& widths = rows[static_cast<size_t>(r)];
      container.grid_before_widths[row] = widths[0];
      // Entry 0 of a row is its grid before, so cell c reads entry c + 1. A row of n cells needs n
      // + 1 entries; nothing here checks the bounds.
      for (int32_t c = 0; c < row->CellCount(); ++c)
        container.cell_widths[row->GetCell(c)] = widths[static_cast<size_t>(c) + 1];
    }
    return container;
  }
  static std::vector<int32_t> Widths(const std::vector<TableGridColumn>& columns) {
    std::vector<int32_t> result;
    for (const TableGridColumn& column : columns) {
      // A percentage in the width field would not compare with the expected lengths. The check is
      // not fatal, so the width is still appended.
      EXPECT_FALSE(column.percent_based);
      result.push_back(column.width);
    }
    return result;
  }
};

TEST_F(ColumnWidthCalculatorsTest, RecordedWidthsBecomeColumns) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> widths;  // per row: grid before, then cells
    std::vector<int32_t> boundaries;
    std::vector<int32_t> columns;
  };
  const Case cases[] = {
      {"rows ending together make no duplicates",
       {{0, 100, 200}, {0, 300}},
       {0, 100, 300},
       {100, 200}},
      {"no row starts at 0", {{50, 100, 100}, {150, 100}}, {50, 150, 250}, {100, 100}},
      {"a later row reaches further",
       {{0, 100, 100}, {0, 100, 150}},
       {0, 100, 200, 250},
       {100, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<int32_t>> spans;
    // One span of 1 per cell, leaving out the grid before: {0, 100, 200} gives {1, 1}.
    for (const auto& row : c.widths) spans.emplace_back(row.size() - 1, 1);
    std::unique_ptr<Table> table = MakeTable(spans);
    const TableWidthsContainer container = Record(*table, c.widths);
    TableColumnKnownWidthCalculator calculator(*table, container);
    EXPECT_EQ(calculator.CalculateWidths(), c.boundaries);
    const std::vector<int32_t> columns = Widths(calculator.GetTableGridColumns());
    EXPECT_EQ(columns, c.columns);
    // The columns cover the widest row's extent from the smallest grid before.
    int64_t sum = 0;
    for (int32_t w : columns) sum += w;
    // In the second case 100 + 100 equals 250 - 50: the space before the first row is no column.
    EXPECT_EQ(sum, c.boundaries.back() - c.boundaries.front());
  }
}

TEST_F(ColumnWidthCalculatorsTest, ACellWithoutARecordedWidthIsRefused) {
  std::unique_ptr<Table> table = MakeTable({{1, 1}});
  TableWidthsContainer container = Record(*table, {{0, 100, 100}});
  // Only the key of the last cell goes; the row's grid before and its first cell stay recorded.
  container.cell_widths.erase(table->FirstRow()->LastCell());
  TableColumnKnownWidthCalculator calculator(*table, container);
  EXPECT_THROW(calculator.CalculateWidths(), RichEditException);
}

TEST_F(ColumnWidthCalculatorsTest, ColumnSumsCoverTheRangeAsked) {
  const std::vector<TableGridColumn> columns = {{.width = 10}, {.width = 20}, {.width = 30}};
  // Both indices are inclusive. A start past the end sums to 0, and an end past the last column
  // stops there: 20 + 30 = 50.
  EXPECT_EQ(TableColumnWidthCalculator::GetColumnsWidth(columns, 0, 2), 60);
  EXPECT_EQ(TableColumnWidthCalculator::GetColumnsWidth(columns, 1, 1), 20);
  EXPECT_EQ(TableColumnWidthCalculator::GetColumnsWidth(columns, 2, 1), 0);
  EXPECT_EQ(TableColumnWidthCalculator::GetColumnsWidth(columns, 1, 99), 50);
}

class FixedColumnBounds : public ITableColumnBounds {
 public:
  int32_t GetColumnWidth(const Table&) const override { return 3000; }
};

TEST_F(ColumnWidthCalculatorsTest, WidthsRecordedFromTheGridRebuildTheSameColumns) {
  std::unique_ptr<Table> table = MakeTable({{1, 2}, {2, 1}});
  for (TableRow* row : {table->FirstRow(), table->LastRow()})
    row->ForEachCell([](TableCell& cell) {
      cell.Properties().PreferredWidth().SetType(WidthUnitType::ModelUnits);
      // The rows become 500, 1000 and 1000, 500, so their inner edges fall at different places,
      // 500 and 1000, and the grid needs three columns.
      cell.Properties().PreferredWidth().SetValue(cell.ColumnSpan() * 500);
    });
  const DocumentModelUnitToLayoutUnitConverter& converter = model_->ToDocumentLayoutUnitConverter();
  FixedColumnBounds bounds;
  TableColumnWidthCalculator before(*table, converter, bounds, nullptr);
  const std::vector<TableGridColumn> grid = before.GetTableGridColumns();
  ASSERT_EQ(grid.size(), 3u);
  const TableWidthsContainer container = before.CalculateWidths();
  TableColumnKnownWidthCalculator after(*table, container);
  // Compared with the first grid and not with fixed numbers, so the test holds whatever units the
  // converter yields.
  EXPECT_EQ(Widths(after.GetTableGridColumns()), Widths(grid));
}

}  // namespace
}  // namespace qw
