// Repairs of broken tables, the grid intervals they rest on, and a generator of random broken
// tables that runs every repair and the grid and then checks the invariants.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <random>

#include "model/formatting/border_properties.h"
#include "model/tables/table_grid.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_invariants.h"
#include "model/tables/table_widths_calculator.h"
#include "table_fixture.h"

namespace qw {
namespace {

using testing::TableTest;
using M = MergingState;
using I = TableGridIntervalType;

class NormalizationTest : public TableTest {
 protected:
  // Rows of one-column cells with the given merge states.
  std::unique_ptr<Table> MergeTable(const std::vector<std::vector<M>>& states) {
    std::vector<std::vector<int32_t>> spans;
    for (const auto& row : states) spans.emplace_back(row.size(), 1);
    auto table = MakeTable(spans);
    for (size_t r = 0; r < states.size(); ++r)
      for (size_t c = 0; c < states[r].size(); ++c)
        Cell(*table, r, c).SetVerticalMerging(states[r][c]);
    return table;
  }
  static TableCell& Cell(const Table& table, size_t r, size_t c) {
    return *table.Rows().GetItem(static_cast<int32_t>(r))->GetCell(static_cast<int32_t>(c));
  }
  static std::vector<std::vector<M>> States(const Table& table) {
    std::vector<std::vector<M>> result;
    table.ForEachRow([&](TableRow& row) {
      result.emplace_back();
      row.ForEachCell([&](TableCell& cell) { result.back().push_back(cell.VerticalMerging()); });
    });
    return result;
  }
};

TEST_F(NormalizationTest, VerticalMergesAreRepaired) {
  struct Case {
    const char* why;
    std::vector<std::vector<M>> before, after;
  };
  const Case cases[] = {
      {"one row: nothing to merge with", {{M::Restart, M::Continue}}, {{M::None, M::None}}},
      {"continue under none in the last row", {{M::None}, {M::Continue}}, {{M::None}, {M::None}}},
      {"continue under none starts a group when continued",
       {{M::None}, {M::Continue}, {M::Continue}},
       {{M::None}, {M::Restart}, {M::Continue}}},
      {"restart with nothing below", {{M::Restart}, {M::None}}, {{M::None}, {M::None}}},
      {"a valid group stays", {{M::Restart}, {M::Continue}}, {{M::Restart}, {M::Continue}}},
  };
  for (const Case& c : cases) {
    auto table = MergeTable(c.before);
    table->Normalize(true);
    EXPECT_EQ(States(*table), c.after) << c.why;
    EXPECT_EQ(CheckTableInvariants(*table), std::nullopt) << c.why;
  }
}

// The repair after rows went: a table left with one row merges nothing when its last row is
// repaired too, and keeps a first cell for rows to come when it is not.
TEST_F(NormalizationTest, OneRowLeftKeepsARestartOnlyWhenTheLastRowStays) {
  for (const bool fix_last_row : {true, false}) {
    auto table = MergeTable({{M::Restart, M::Continue}});
    table->RemoveInvalidVerticalSpans(fix_last_row);
    const std::vector<std::vector<M>> expected{{fix_last_row ? M::None : M::Restart, M::None}};
    EXPECT_EQ(States(*table), expected) << fix_last_row;
  }
}

TEST_F(NormalizationTest, AGroupBrokenBelowByMisalignedSpansIsClosedToo) {
  // Row 1 starts a group at column 3; below, the cell covering column 3 starts at column 2
  // under a cell that is not merged, so it is cut loose and the group above has nothing left.
  auto table = MakeTable({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 2}});
  Cell(*table, 1, 3).SetVerticalMerging(M::Restart);
  Cell(*table, 2, 2).SetVerticalMerging(M::Continue);
  table->Normalize(true);
  EXPECT_EQ(Cell(*table, 1, 3).VerticalMerging(), M::None);
  EXPECT_EQ(Cell(*table, 2, 2).VerticalMerging(), M::None);
  EXPECT_EQ(CheckTableInvariants(*table), std::nullopt);
}

TEST_F(NormalizationTest, RowsOfOnlyContinuationsMergeIntoTheRowAbove) {
  auto table = MergeTable({{M::Restart, M::Restart}, {M::Continue, M::Continue}});
  TableRow& first = *table->Rows().GetItem(0);
  first.Properties().Height().SetValue(400);
  first.Properties().Height().SetType(HeightUnitType::Exact);
  TableRow& second = *table->Rows().GetItem(1);
  second.Properties().Height().SetValue(300);
  second.Properties().Height().SetType(HeightUnitType::Exact);
  table->NormalizeRows();
  ASSERT_EQ(table->Rows().Count(), 1);
  EXPECT_EQ(table->FirstRow()->Height().Value(), 700);
  EXPECT_EQ(table->FirstRow()->Height().Type(), HeightUnitType::Exact);
  EXPECT_FALSE(model_->ForceNotifyStructureChanged());
}

TEST_F(NormalizationTest, GridIsPaddedAndCommonGridBeforeRemoved) {
  auto table = MakeTable({{1, 1}, {1}});
  table->Rows().GetItem(0)->SetGridBefore(2);
  table->Rows().GetItem(1)->SetGridBefore(2);
  TableRow& row = *table->Rows().GetItem(0);
  row.Properties().WidthBefore().SetType(WidthUnitType::ModelUnits);
  row.Properties().WidthBefore().SetValue(500);
  table->NormalizeTableGrid();
  EXPECT_EQ(table->Rows().GetItem(1)->GridAfter(), 1);
  table->NormalizeCellColumnSpans();
  EXPECT_EQ(row.GridBefore(), 0);
  EXPECT_EQ(table->Rows().GetItem(1)->GridBefore(), 0);
  EXPECT_EQ(row.WidthBefore().Type(), WidthUnitType::Nil);
  EXPECT_EQ(row.WidthBefore().Value(), 0);
  EXPECT_EQ(CheckTableInvariants(*table), std::nullopt);
}

TEST_F(NormalizationTest, SpansShrinkToTheColumnsSomeRowNeeds) {
  // Both rows split the table only at 4 of 8 columns: the grid has two columns.
  auto table = MakeTable({{4, 4}, {4, 4}});
  table->NormalizeCellColumnSpans();
  EXPECT_EQ(table->Rows().GetItem(0)->GetCell(0)->ColumnSpan(), 1);
  EXPECT_EQ(table->Rows().GetItem(1)->GetCell(1)->ColumnSpan(), 1);
}

// Random rows of small spans, some with a grid before or after and some merges, told the quick
// way and the full way. Where the spans are said to need nothing, the grid merged from all rows
// is one interval per grid column, which maps every span onto itself; the combined pass leaves
// the rows as NormalizeTableGrid and NormalizeCellColumnSpans leave them and tells the merges.
TEST_F(NormalizationTest, QuickSpanAnswersAgreeWithTheFullPasses) {
  struct RowShape {
    int32_t before = 0, after = 0;
    std::vector<int32_t> spans;
    std::vector<M> merges;
    bool operator==(const RowShape&) const = default;
  };
  const auto build = [&](const std::vector<RowShape>& shape) {
    std::vector<std::vector<int32_t>> spans;
    for (const RowShape& row : shape) spans.push_back(row.spans);
    auto table = MakeTable(spans);
    for (size_t r = 0; r < shape.size(); ++r) {
      TableRow& row = *table->Rows().GetItem(static_cast<int32_t>(r));
      row.SetGridBefore(shape[r].before);
      row.SetGridAfter(shape[r].after);
      for (size_t c = 0; c < shape[r].merges.size(); ++c)
        Cell(*table, r, c).SetVerticalMerging(shape[r].merges[c]);
    }
    return table;
  };
  const auto shape_of = [](const Table& table) {
    std::vector<RowShape> result;
    table.ForEachRow([&](TableRow& row) {
      result.push_back({row.GridBefore(), row.GridAfter(), {}, {}});
      row.ForEachCell([&](TableCell& cell) {
        result.back().spans.push_back(cell.ColumnSpan());
        result.back().merges.push_back(cell.VerticalMerging());
      });
    });
    return result;
  };
  int32_t normal = 0;
  int32_t not_normal = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const auto pick = [&random](std::initializer_list<int32_t> values) {
      return *(values.begin() + random() % values.size());
    };
    std::vector<RowShape> shape(static_cast<size_t>(pick({1, 2, 3, 4})));
    int64_t widest = 0;
    for (RowShape& row : shape) {
      row.before = pick({0, 0, 0, 0, 1, 2});
      row.after = pick({0, 0, 0, 0, 1});
      const int32_t cells = pick({0, 1, 2, 3, 3, 4});
      int64_t end = int64_t{row.before} + row.after;
      for (int32_t i = 0; i < cells; ++i) {
        row.spans.push_back(pick({1, 1, 1, 1, 2, 3}));
        row.merges.push_back(pick({0, 0, 0, 0, 1, 2}) == 0 ? M::None
                             : random() % 2 == 0           ? M::Restart
                                                           : M::Continue);
        end += row.spans.back();
      }
      widest = std::max(widest, end);
    }
    const auto table = build(shape);
    if (table->HasNormalCellColumnSpans()) {
      ++normal;
      const TableGridIntervalList intervals = table->GetGridIntervals();
      EXPECT_EQ(static_cast<int64_t>(intervals.size()), widest);
      for (const TableGridInterval& interval : intervals) EXPECT_EQ(interval.col_span, 1);
    } else {
      ++not_normal;
    }
    const auto separate = build(shape);
    separate->NormalizeTableGrid();
    separate->NormalizeCellColumnSpans();
    const auto combined = build(shape);
    const bool merges = combined->NormalizeTableGridAndCellColumnSpans();
    EXPECT_EQ(shape_of(*combined), shape_of(*separate));
    EXPECT_EQ(merges, combined->HasVerticalMerges());
  }
  // Both answers come up often enough to mean something.
  EXPECT_GT(normal, 60);
  EXPECT_GT(not_normal, 60);
}

TEST_F(NormalizationTest, HundredPercentIsSharedWithTheRemainderOnTheLastCell) {
  auto table = MakeTable({{1, 1, 1}});
  table->DistributeHundredPercentToAllColumns();
  std::vector<int32_t> widths;
  table->FirstRow()->ForEachCell(
      [&](TableCell& cell) { widths.push_back(cell.PreferredWidth().Value()); });
  EXPECT_EQ(widths, (std::vector<int32_t>{1666, 1666, 1668}));
  EXPECT_EQ(table->GetActualPreferredWidth().value, 5000);
}

TEST(GridIntervalTest, SubtractingMixesPercentagesAndAbsoluteWidths) {
  using It = TableGridIntervalIterator;
  struct Case {
    TableGridInterval first, second, expected;
  };
  const Case cases[] = {
      {{3, I::NotSet, 0}, {1, I::ModelUnit, 50}, {2, I::NotSet, 0}},
      {{3, I::ModelUnit, 90}, {1, I::NotSet, 0}, {2, I::ModelUnit, 90}},
      {{3, I::ModelUnit, 90}, {1, I::ModelUnit, 100}, {2, I::ModelUnit, 0}},
      {{3, I::ModelUnit, 900}, {1, I::PercentBased, 2500}, {2, I::ModelUnit, 400}},
      {{3, I::PercentBased, 5000}, {1, I::ModelUnit, 300}, {2, I::ModelUnit, 700}},
      // Extreme widths from a file neither overflow nor go negative.
      // (a 32-bit product would overflow)
      {{2, I::PercentBased, std::numeric_limits<int32_t>::max()},
       {1, I::ModelUnit, 0},
       {1, I::ModelUnit, 429496729}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(It::SubstructIntervals(c.first, c.second, 1000, 1000), c.expected)
        << c.first.width << " - " << c.second.width;
}

TEST(GridIntervalTest, NewSpansCountTheIntervalsConsumed) {
  TableGridIntervalIterator iterator({{1, I::NotSet, 0}, {2, I::NotSet, 0}, {1, I::NotSet, 0}},
                                     1000);
  EXPECT_EQ(Table::CalculateNewSpan(0, iterator), 0);
  EXPECT_EQ(Table::CalculateNewSpan(3, iterator), 2);
  // The intervals run out before the span is reached: the count stops.
  EXPECT_EQ(Table::CalculateNewSpan(9, iterator), 1);
  EXPECT_TRUE(iterator.EndOfIntervals());
}

// Broken tables as files deliver them: zero, negative and huge spans and widths, stray merges,
// uneven rows, nesting. Every repair and the grid must run without crash, hang or overflow.
class RandomBrokenTablesTest : public TableTest {
 protected:
  int32_t Pick(std::mt19937& random, std::initializer_list<int32_t> values) {
    std::uniform_int_distribution<size_t> index(0, values.size() - 1);
    return *(values.begin() + index(random));
  }
  std::unique_ptr<Table> RandomTable(std::mt19937& random, TableCell* parent) {
    const int32_t rows = Pick(random, {1, 2, 3, 5});
    auto table = std::make_unique<Table>(Story(), parent, 0, 0);
    for (int32_t r = 0; r < rows; ++r) {
      TableRow* row = table->Rows().AddInternal(
          std::make_unique<TableRow>(table.get(), Pick(random, {0, 1, 2, 4})));
      row->SetGridBefore(Pick(random, {0, 0, 1, 3}));
      row->SetGridAfter(Pick(random, {0, 0, 2}));
      row->ForEachCell([&](TableCell& cell) {
        // The span setter refuses 0; huge spans still arrive.
        cell.SetColumnSpan(
            Pick(random, {1, 1, 2, 7, 1 << 20, std::numeric_limits<int32_t>::max()}));
        cell.SetVerticalMerging(static_cast<M>(Pick(random, {0, 1, 2})));
        WidthUnit& width = cell.Properties().PreferredWidth();
        width.SetType(static_cast<WidthUnitType>(Pick(random, {0, 1, 2, 3})));
        width.SetValue(Pick(random, {0, 1, 5000, 9000, std::numeric_limits<int32_t>::max()}));
        cell.Properties().CellMargins().Left().SetType(WidthUnitType::ModelUnits);
        cell.Properties().CellMargins().Left().SetValue(Pick(random, {0, 100, 30000}));
        // Any style a file names, art and disabled ones too, at any width.
        for (BorderBase* border :
             std::initializer_list<BorderBase*>{&cell.Properties().Borders().LeftBorder(),
                                                &cell.Properties().Borders().RightBorder()}) {
          border->SetStyle(static_cast<BorderLineStyle>(
              Pick(random, {0, 1, 4, 9, 17, 27, static_cast<int32_t>(BorderLineStyle::Disabled)})));
          border->SetWidth(Pick(random, {0, 8, 1 << 30, std::numeric_limits<int32_t>::max()}));
        }
      });
    }
    table->TableProperties().PreferredWidth().SetType(
        static_cast<WidthUnitType>(Pick(random, {0, 1, 2, 3})));
    table->TableProperties().PreferredWidth().SetValue(Pick(random, {0, 4000, 1 << 30}));
    table->TableProperties().SetTableLayout(
        static_cast<RichEditTableLayoutType>(Pick(random, {0, 1})));
    table->TableProperties().SetTableStyleRowBandSize(Pick(random, {0, 1, 3, 1 << 30}));
    table->TableProperties().SetTableStyleColBandSize(Pick(random, {0, 1, 1 << 30}));
    return table;
  }
};

TEST_F(RandomBrokenTablesTest, RepairsAndTheGridSurviveAndLeaveValidTables) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto outer = RandomTable(random, nullptr);
    std::vector<std::unique_ptr<Table>> nested;
    TableCell* parent = outer->FirstRow()->FirstCell();
    for (int32_t depth = 0; parent && depth < 3; ++depth) {
      nested.push_back(RandomTable(random, parent));
      parent = nested.back()->FirstRow()->FirstCell();
    }
    for (Table* table : {outer.get(), nested.empty() ? outer.get() : nested.back().get()}) {
      table->Normalize(true);
      table->NormalizeRows();
      if (table->Rows().Count() == 0) continue;
      table->NormalizeTableGrid();
      table->NormalizeCellColumnSpans();
      // Spans too wide for 32-bit totals are padded again once they have shrunk to the grid;
      // removed rows and new spans can leave a group without its continuation.
      table->NormalizeTableGrid();
      table->Normalize(true);
      RtfTableWidthsCalculator widths(model_->ToDocumentLayoutUnitConverter());
      TableGridCalculator calculator(&widths, 20000, {});
      auto grid = calculator.CalculateTableGrid(*table, 10000);
      for (const TableGridColumn& column : grid->columns) EXPECT_GE(column.width, 0);
      EXPECT_EQ(CheckTableInvariants(*table), std::nullopt);
      // Band sizes from the file decide the regions of every row and cell.
      for (int32_t r = 0; r < table->Rows().Count(); ++r) {
        EXPECT_NE(table->GetRowTypeByIndex(r), ConditionalRowType::Unknown);
        for (int32_t c = 0; c < table->Rows().GetItem(r)->CellCount(); ++c)
          EXPECT_NE(table->GetColumnTypeByIndex(r, c), ConditionalColumnType::Unknown);
      }
    }
  }
}

}  // namespace
}  // namespace qw
