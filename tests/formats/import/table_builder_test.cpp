#include "formats/import/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

// A cell as a reader feeds it: its column span and its vertical merge.
struct CellShape {
  int32_t span = 1;
  MergingState merge = MergingState::None;
};
using RowShape = std::vector<CellShape>;

constexpr MergingState kNone = MergingState::None;
constexpr MergingState kHead = MergingState::Restart;
constexpr MergingState kGoesOn = MergingState::Continue;

// A row written as its cells' spans, "r" after a cell that starts a merge and "c" after one that
// continues it, then "+N" for the empty grid columns after the row.
std::string Describe(const TableRow& row) {
  std::string text;
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    const TableCell& cell = *row.GetCell(i);
    if (!text.empty()) text += ' ';
    text += std::to_string(cell.ColumnSpan());
    if (cell.VerticalMerging() == kHead) text += 'r';
    if (cell.VerticalMerging() == kGoesOn) text += 'c';
  }
  if (row.GridAfter() > 0) text += " +" + std::to_string(row.GridAfter());
  return text;
}

class TableBuilderTest : public ::testing::Test {
 protected:
  TableBuilderTest() {
    model_->BeginUpdate();
    for (int32_t i = 0; i < 40; ++i) Story().InsertParagraphCore(0, 0, false);
    model_->EndUpdate();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }

  // Every cell on a paragraph of its own, in the order the cells come.
  Table& Build(const std::vector<RowShape>& rows) {
    Table& table = builder_.AddTable(nullptr);
    for (const RowShape& shape : rows) {
      TableRow& row = TableBuilder::AddRow(table);
      for (const CellShape& cell_shape : shape) {
        TableCell& cell = TableBuilder::AddCell(row);
        cell.SetColumnSpan(cell_shape.span);
        cell.SetVerticalMerging(cell_shape.merge);
        builder_.SetCellParagraphs(cell, next_paragraph_, next_paragraph_);
        ++next_paragraph_;
      }
    }
    return table;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  TableBuilder builder_{*model_->MainPieceTable()};
  int32_t next_paragraph_ = 0;
};

// What files get wrong, as the four readers feed it, and what the story's tables are once it is
// read.
TEST_F(TableBuilderTest, RepairsTheTablesAFileGetsWrong) {
  struct Case {
    const char* name;
    std::vector<RowShape> rows;
    std::vector<std::string> expected;
  } const cases[] = {
      {"a continuation in the first row has no head: it is a plain cell",
       {{{1, kGoesOn}, {1, kNone}}, {{1, kNone}, {1, kNone}}},
       {"1 1", "1 1"}},
      {"a continuation under a plain cell heads the merge that goes on below it",
       {{{1}, {1}}, {{1, kGoesOn}, {1}}, {{1, kGoesOn}, {1}}},
       {"1 1", "1r 1", "1c 1"}},
      {"a head with nothing below it ends", {{{1, kHead}, {1}}, {{1}, {1}}}, {"1 1", "1 1"}},
      {"a short row ends with the columns it lacks empty",
       {{{1}, {1}, {1}}, {{1}}},
       {"1 1 1", "1 +2"}},
      // The grid has a column between each two cell edges some row has.
      {"a span past the edges of the other rows takes the grid columns up to its end",
       {{{1}, {1}, {1}}, {{5}}},
       {"1 1 1 +1", "4"}},
      {"spans past the column limit take the grid columns their edges make",
       {{{1}, {1}}, {{40}, {40}}},
       {"1 1 +2", "3 1"}},
      {"a single row's spans past the grid take one column each", {{{40}, {40}}}, {"1 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table& table = Build(c.rows);
    builder_.RepairTables();
    std::vector<std::string> rows;
    for (int32_t r = 0; r < table.Rows().Count(); ++r)
      rows.push_back(Describe(*table.Rows().GetItem(r)));
    EXPECT_EQ(rows, c.expected);
  }
}

TEST_F(TableBuilderTest, NestingAndSpansFromFilesStayInBounds) {
  EXPECT_TRUE(TableBuilder::MayNest(0));
  EXPECT_TRUE(TableBuilder::MayNest(kMaxImportedTableNesting - 1));
  EXPECT_FALSE(TableBuilder::MayNest(kMaxImportedTableNesting));
  EXPECT_FALSE(TableBuilder::MayNest(32, 32));
  EXPECT_EQ(TableBuilder::ClampNesting(1 << 30), kMaxImportedTableNesting);
  EXPECT_EQ(TableBuilder::ClampNesting(-1), 0);
  EXPECT_EQ(TableBuilder::ClampColumnSpan(1 << 30), TableBuilder::kMaxColumnSpan);
  EXPECT_EQ(TableBuilder::ClampColumnSpan(0), 1);
  EXPECT_EQ(TableBuilder::ClampRowSpan(1 << 30), TableBuilder::kMaxRowSpan);
}

TEST_F(TableBuilderTest, ATableWhoseFirstRowGotNoCellHoldsNothing) {
  Table& kept = Build({{{1}}});
  Table& without_rows = builder_.AddTable(nullptr);
  Table& without_cells = Build({{}, {{1}}});
  EXPECT_TRUE(TableBuilder::GotCells(kept));
  EXPECT_FALSE(TableBuilder::GotCells(without_rows));
  EXPECT_FALSE(TableBuilder::GotCells(without_cells));
  builder_.DropTable(without_rows);
  builder_.DropTable(without_cells);
  ASSERT_EQ(TablesOf(Story()).Count(), 1);
  EXPECT_EQ(TablesOf(Story()).GetTable(0), &kept);
}

}  // namespace
}  // namespace qw
