/*
 * Drives the table import helper the way a reader does: open a table, open a row, add cells,
 * finalize. The span collection has one number per grid column, the rows a cell there still takes
 * up, and the helper uses it to put covered cells into later rows by itself. ColumnIndex tells how
 * far the current row has got. Tables opened inside a cell stack up on the helper, and finalizing
 * takes the table off again, so tests that look at a table afterwards fetch its pointer first.
 */
#include "formats/import/tables_import_helper.h"

#include <gtest/gtest.h>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

// Cells are made at the reader's current paragraph, as the HTML reader does.
class TestTablesImportHelper : public TablesImportHelper {
 public:
  using TablesImportHelper::TablesImportHelper;
  std::unique_ptr<ImportedTableInfo> CreateTableInfo(qw::Table& table) override {
    return std::make_unique<ImportedTableInfo>(&table);
  }
  // Each cell takes exactly one paragraph and moves the counter on, so cells never share a
  // paragraph. The counter has to stay within the paragraphs the fixture puts into the story.
  TableCell* CreateTableCell(TableRow& row) override {
    TableCell* cell = row.AddCell(std::make_unique<TableCell>(&row));
    InitializeTableCell(cell, paragraph, paragraph);
    ++paragraph;
    return cell;
  }
  int32_t paragraph = 0;
};

class TablesImportHelperTest : public ::testing::Test {
 protected:
  TablesImportHelperTest() {
    model_->BeginUpdate();
    for (int32_t i = 0; i < 20; ++i) Story().InsertParagraphCore(0, 0, false);
    model_->EndUpdate();
  }
  PieceTable& Story() { return *model_->MainPieceTable(); }
  // A first-row or later-row cell with its spans recorded as a reader records them.
  TableCell* AddCell(int32_t row_span, int32_t column_span) {
    ImportedTableInfo& info = *helper_.TableInfo();
    TableRow& row = *helper_.Table()->LastRow();
    TableCell* cell = helper_.CreateTableCell(row);
    cell->SetColumnSpan(column_span);
    // Only a cell that reaches further rows heads a merge; with a row span of 1 it stays a plain
    // cell.
    if (row_span > 1) cell->SetVerticalMerging(MergingState::Restart);
    if (helper_.Table()->Rows().Count() == 1) {
      info.AddCellToSpanCollection(row_span, column_span);
    } else {
      // The collection must reach the cell's last column before it is updated. With 3 columns
      // recorded, a cell at column 2 that spans 2 needs 2 + 2 = 4, so the collection is expanded
      // first. The cast keeps the comparison signed.
      if (static_cast<int32_t>(info.CellsRowSpanCollection().size()) <
          info.ColumnIndex() + column_span) {
        info.ExpandSpanCollection(row_span, column_span);
      }
      helper_.UpdateFirstRowSpanCollection(row_span, column_span);
    }
    return cell;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  TestTablesImportHelper helper_{model_->MainPieceTable()};
};

TEST_F(TablesImportHelperTest, RowSpansMakeCoveredCellsInTheNextRow) {
  helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  TableCell* merged = AddCell(2, 1);
  // The colour has to be set before the next row is made, because the covered cell takes over the
  // properties when it is created.
  merged->Properties().SetBackgroundColor(0xFF336699);
  AddCell(1, 1);
  AddCell(1, 1);
  EXPECT_EQ(helper_.TableInfo()->CellsRowSpanCollection(), (CellsRowSpanCollection{2, 1, 1}));

  TableRow* second = helper_.CreateNewRow();
  // The new row already has a cell before the reader adds one: column 0 had a count of 2, so it is
  // covered here. Its count drops to 1 and the column index moves to 1, where the reader's next
  // cell belongs.
  ASSERT_EQ(second->CellCount(), 1);
  const TableCell& covered = *second->FirstCell();
  EXPECT_EQ(covered.VerticalMerging(), MergingState::Continue);
  EXPECT_EQ(covered.Properties().BackgroundColor(), 0xFF336699u);
  EXPECT_EQ(helper_.TableInfo()->CellsRowSpanCollection(), (CellsRowSpanCollection{1, 1, 1}));
  EXPECT_EQ(helper_.TableInfo()->ColumnIndex(), 1);
  AddCell(1, 1);
  AddCell(1, 1);
  EXPECT_EQ(helper_.TableInfo()->ColumnIndex(), 3);
  EXPECT_EQ(second->CellCount(), 3);

  // Finalizing closes the table on the helper, so the pointer is taken while it is still the
  // current one.
  Table* table = helper_.Table();
  helper_.FinalizeTableCreation();
  EXPECT_FALSE(helper_.IsInTable());
  EXPECT_EQ(TablesOf(Story()).Count(), 1);
  EXPECT_EQ(table->Rows().Count(), 2);
  EXPECT_EQ(table->GetCell(1, 0)->VerticalMerging(), MergingState::Continue);
}

// A cell starts one past the cell before it (in the row, or the last of the row above for a row's
// first cell) when that is earlier than the reader's paragraph; a cell before it without a range
// yet gives no such bound, and the cell starts at the reader's paragraph.
TEST_F(TablesImportHelperTest, ACellStartsAfterTheCellBeforeItWhenThatHasARange) {
  struct Case {
    const char* name;
    bool new_row;          // the cell is the first of a new row
    int32_t previous_end;  // -1: no range yet
    int32_t expected;
  } const cases[] = {
      {"after the cell before it", false, 3, 4},
      {"after the last cell of the row above", true, 3, 4},
      {"the cell before it reaches the paragraph", false, 7, 7},
      {"the cell before it without a range", false, -1, 7},
      {"the row above ending in a cell without a range", true, -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTablesImportHelper helper(model_->MainPieceTable());
    helper.CreateTable(nullptr);
    TableRow& row = *helper.CreateNewRow();
    // The cell is added directly, not through CreateTableCell, which would give it a range at
    // once.
    TableCell* previous = row.AddCell(std::make_unique<TableCell>(&row));
    if (c.previous_end >= 0) helper.InitializeTableCell(previous, c.previous_end, c.previous_end);
    TableRow& last = c.new_row ? *helper.CreateNewRow() : row;
    // The cell whose start is sought is already the last in its row when the helper is asked, so
    // the helper has to look at the one before it. A previous end of 3 allows 4, which is earlier
    // than 7; a previous end of 7 would allow 8, so 7 stands.
    last.AddCell(std::make_unique<TableCell>(&last));
    EXPECT_EQ(helper.FindStartParagraphIndexForCell(7), c.expected);
  }
}

TEST_F(TablesImportHelperTest, ColumnSpansAddZerosAndHostileSpansAreCapped) {
  helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  // The row span is recorded at the cell's first column only, and zeros hold the places of the
  // other columns it spans. Recording does not move the column index.
  helper_.TableInfo()->AddCellToSpanCollection(4, 3);
  EXPECT_EQ(helper_.TableInfo()->CellsRowSpanCollection(), (CellsRowSpanCollection{4, 0, 0}));
  EXPECT_EQ(helper_.TableInfo()->ColumnIndex(), 0);

  ImportedTableInfo& info = *helper_.TableInfo();
  // Emptied so that the size below counts this one cell. Without the cap, a span of 1 << 30 from a
  // file would ask for over a billion entries.
  info.CellsRowSpanCollection().clear();
  info.AddCellToSpanCollection(1 << 30, 1 << 30);
  EXPECT_EQ(info.CellsRowSpanCollection().size(),
            static_cast<size_t>(TableBuilder::kMaxColumnSpan));
  EXPECT_EQ(info.CellsRowSpanCollection()[0], TableBuilder::kMaxRowSpan);
}

TEST_F(TablesImportHelperTest, CoveredCellWithoutLaterColumnEndsTheRowWalk) {
  // Row spans 1 and 3 (the last column): the covered cell in row 2 is at the last column, so no
  // later column starts a cell and the walk must end there.
  helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  AddCell(1, 1);
  AddCell(3, 1);
  helper_.CreateNewRow();
  AddCell(1, 1);
  // One cell was added by the test; updating the collection then passed the covered last column
  // and made the second.
  EXPECT_EQ(helper_.Table()->LastRow()->CellCount(), 2);
  EXPECT_EQ(helper_.Table()->LastRow()->LastCell()->VerticalMerging(), MergingState::Continue);
  EXPECT_EQ(helper_.TableInfo()->ColumnIndex(), 2);
  helper_.CreateNewRow();
  AddCell(1, 1);
  EXPECT_EQ(helper_.Table()->LastRow()->CellCount(), 2);
  helper_.FinalizeTableCreation();
  EXPECT_EQ(TablesOf(Story()).Count(), 1);
}

TEST_F(TablesImportHelperTest, TableWithoutCellsIsRemoved) {
  helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  // The last row is still empty, so it is handed out again and the count stays at 1.
  helper_.CreateNewRowOrGetLastEmpty();
  EXPECT_EQ(helper_.Table()->Rows().Count(), 1);
  helper_.FinalizeTableCreation();
  EXPECT_EQ(TablesOf(Story()).Count(), 0);
  EXPECT_EQ(helper_.TableStackCount(), 0);
  EXPECT_EQ(helper_.TopLevelTableInfo(), nullptr);
}

TEST_F(TablesImportHelperTest, ShortRowsAreMadeToEndAtTheLastColumn) {
  helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  AddCell(1, 1);
  AddCell(1, 1);
  AddCell(1, 1);
  helper_.CreateNewRow();
  AddCell(1, 1);
  helper_.CreateNewRow();  // a row the source ended early and the reader leaves empty
  // The empty row must go before finalizing, or the table would end with a third row.
  helper_.RemoveEmptyRow();
  Table* table = helper_.Table();
  helper_.FinalizeTableCreation();
  ASSERT_EQ(table->Rows().Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    // The second row has one cell of its own, so two more columns have to be accounted for to
    // reach 3.
    EXPECT_EQ(Table::GetTotalCellsInRowConsiderGrid(*table->Rows().GetItem(i)), 3) << i;
  }
}

TEST_F(TablesImportHelperTest, NestedTablesKnowTheirLevelAndRoot) {
  Table* outer = helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  TableCell* outer_cell = AddCell(1, 1);
  Table* middle = helper_.CreateTable(outer_cell);
  helper_.CreateNewRow();
  TableCell* middle_cell = AddCell(1, 1);
  Table* inner = helper_.CreateTable(middle_cell);
  EXPECT_EQ(helper_.TableStackCount(), 3);
  EXPECT_EQ(helper_.TopLevelTableInfo()->Table(), outer);
  TableInfo info(inner);
  // Levels count from 0 at the outermost table. GetParentTable takes such a level, not a number of
  // steps upwards: 1 gives the middle table, and the table's own level 2 gives the table itself.
  EXPECT_EQ(info.NestedLevel(), 2);
  EXPECT_EQ(info.GetRootTable(), outer);
  EXPECT_EQ(info.GetParentTable(1), middle);
  EXPECT_EQ(info.GetParentTable(2), inner);
}

TEST_F(TablesImportHelperTest, TableInfoRecordsVerticalMergeGroups) {
  helper_.CreateTable(nullptr);
  helper_.CreateNewRow();
  TableCell* top = AddCell(3, 1);
  TableCell* plain = AddCell(1, 1);
  helper_.CreateNewRow();
  AddCell(1, 1);
  helper_.CreateNewRow();
  AddCell(1, 1);
  Table* table = helper_.Table();
  TableInfo info(table);
  EXPECT_EQ(info.VerticalMergeCells().GetRowSpan(top), 3);
  EXPECT_NE(info.GetMergedCellProperties(top).actual_bottom_border, nullptr);
  // The head carries the whole span of 3 and a continued cell reports 0, so adding up a column
  // counts no row twice. A plain cell reports 1 and has no separate bottom border, so its pointer
  // may be null.
  EXPECT_EQ(info.VerticalMergeCells().GetRowSpan(table->GetCell(1, 0)), 0);
  EXPECT_EQ(info.VerticalMergeCells().GetRowSpan(plain), 1);
  EXPECT_EQ(info.GetMergedCellProperties(plain).actual_bottom_border, nullptr);
  EXPECT_GT(info.CalculateAvailableWidth(), 0);
}

}  // namespace
}  // namespace qw
