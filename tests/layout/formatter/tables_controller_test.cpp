// The tables controller's state stack as paragraphs enter and leave tables, and the cell column
// controller that hands out the columns of table cells.
#include <gtest/gtest.h>

#include "base/exception.h"
#include "formatter_support.h"
#include "layout/formatter/table_cell_column_controller.h"
#include "layout/formatter/table_state.h"
#include "layout/formatter/table_view_info_manager.h"
#include "layout/formatter/tables_controller.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

TEST(TablesController, StatesArePushedPerOpenTableAndPoppedWhenTheTextLeavesThem) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"before\rx");
  PieceTable& story = *model->MainPieceTable();
  InsertTable(story, 7, 1, 1);
  InsertTable(story, 7, 1, 1);  // nested in the first cell
  // Paragraphs: plain text before, the inner cell's, the outer cell's closing one, the last.
  StoryLayout layout(*model, {0, 0, 5000, 100000});
  TablesController& tables = layout.Rows().GetTablesController();
  PageControllerDouble& pages = layout.Columns().areas.pages;
  EXPECT_FALSE(tables.IsInsideTable());
  EXPECT_EQ(tables.GetCurrentCell(), nullptr);
  EXPECT_EQ(tables.RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(), 0);

  layout.FormatParagraph(0);
  EXPECT_EQ(tables.StateCount(), 1);
  layout.FormatParagraph(1);
  // Straight from plain text into the nested table: the outer state, then the inner one.
  ASSERT_EQ(tables.StateCount(), 3);
  EXPECT_TRUE(tables.IsInsideTable());
  EXPECT_EQ(tables.GetCurrentCell(), story.Paragraphs()[1]->GetCellCore());
  auto* outer = dynamic_cast<TablesControllerTableState*>(&tables.GetState(1));
  auto* inner = dynamic_cast<TablesControllerTableState*>(&tables.GetState(2));
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer->CurrentTable()->NestedLevel(), 0);
  EXPECT_EQ(inner->CurrentTable()->NestedLevel(), 1);
  EXPECT_EQ(inner->GetTableViewInfoManager().GetParentTableViewInfoManager(),
            &outer->GetTableViewInfoManager());
  EXPECT_EQ(pages.tables_begun, 1);

  layout.FormatParagraph(2);  // back in the outer cell
  EXPECT_EQ(tables.StateCount(), 2);
  EXPECT_EQ(pages.tables_ended, 0);
  layout.FormatParagraph(3);  // after the table
  EXPECT_EQ(tables.StateCount(), 1);
  EXPECT_EQ(pages.tables_ended, 1);
  EXPECT_FALSE(tables.IsInsideTable());
  EXPECT_EQ(tables.GetCurrentCell(), nullptr);
  // The rows controller is back on the body's column controller.
  EXPECT_EQ(&layout.Rows().ColumnController(), &layout.Columns());
}

// Stopped inside a nested table (the worker paused, the view closed), the layout goes innermost
// first: the inner table's state tells the outer table's cell columns that it leaves.
TEST(TablesController, ALayoutStoppedInsideANestedTableIsFreedInnermostFirst) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"before\rx");
  PieceTable& story = *model->MainPieceTable();
  InsertTable(story, 7, 1, 1);
  InsertTable(story, 7, 1, 1);
  auto layout = std::make_unique<StoryLayout>(*model, Rect{0, 0, 5000, 100000});
  layout->FormatParagraph(0);
  layout->FormatParagraph(1);
  ASSERT_EQ(layout->Rows().GetTablesController().StateCount(), 3);
  layout.reset();
}

class CellColumnsTest : public ::testing::Test {
 protected:
  CellColumnsTest() : measurer_(model_.get()) {}

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  BoxMeasurer measurer_;
  Ref<ColumnControllerDouble> body_ =
      MakeRef<ColumnControllerDouble>(measurer_, Rect{1000, 500, 9000, 10000});
};

TEST_F(CellColumnsTest, CellColumnsLieInTheParentColumnAndHoldNoRowsOfTheirOwn) {
  Column& page_column = *body_->GetNextColumn(nullptr, false);
  auto cells =
      MakeRef<TableCellColumnController>(*body_, page_column, 200, 800, 1500, nullptr, nullptr);
  EXPECT_EQ(body_->ChildCount(), 1);
  Column& start = *cells->GetStartColumn();
  EXPECT_EQ(start.Bounds(), (Rect{1200, 800, 2700, 10000}));
  EXPECT_EQ(&start.Rows(), &page_column.Rows());
  EXPECT_EQ(&start.TopLevelColumn(), &page_column);
  // A continued cell starts at the top of the next column.
  Column& next = *cells->GetNextColumn(&start, false);
  EXPECT_EQ(next.Bounds(), (Rect{1200, 500, 2700, 10000}));
  EXPECT_EQ(body_->Columns().size(), 2u);
  EXPECT_FALSE(cells->ShouldZeroSpacingBeforeWhenMoveRowToNextColumn());
  EXPECT_EQ(cells->GetPreviousColumn(&next), nullptr);
}

TEST_F(CellColumnsTest, TheSecondOverflowingCellOfARowReusesTheGeneratedColumn) {
  Column& page_column = *body_->GetNextColumn(nullptr, false);
  auto cells =
      MakeRef<TableCellColumnController>(*body_, page_column, 0, 800, 1000, nullptr, nullptr);
  cells->GetNextColumn(cells->GetStartColumn(), false);
  ASSERT_EQ(body_->Columns().size(), 2u);
  Column* generated = cells->GetCurrentGeneratedColumn();
  // The row's second cell starts back in the first column and overflows too.
  cells->StartNewCell(page_column, 1000, 800, 1000, nullptr);
  EXPECT_EQ(cells->GetCurrentGeneratedColumn(), &page_column);
  Column& continued = *cells->GetNextColumn(cells->GetStartColumn(), false);
  EXPECT_EQ(body_->Columns().size(), 2u);  // the body was not asked again
  EXPECT_EQ(cells->GetCurrentGeneratedColumn(), generated);
  EXPECT_EQ(continued.Bounds().left, generated->Bounds().left + 1000);
  // Removing generated columns never removes the one the table starts in.
  cells->RemoveGeneratedColumn(generated);
  EXPECT_EQ(cells->GeneratedColumnCount(), 1);
  EXPECT_EQ(cells->GetCurrentGeneratedColumn(), &page_column);
  cells->RemoveGeneratedColumn(&page_column);
  EXPECT_EQ(cells->GeneratedColumnCount(), 1);
  EXPECT_EQ(cells->GetFirstGeneratedColumn(), &page_column);
}

TEST_F(CellColumnsTest, ANestedCellsOverflowReachesTheBodyAndMovesEveryEnclosingCellColumn) {
  Column& page_column = *body_->GetNextColumn(nullptr, false);
  auto outer =
      MakeRef<TableCellColumnController>(*body_, page_column, 100, 800, 4000, nullptr, nullptr);
  Column& outer_cell = *outer->GetStartColumn();
  auto inner =
      MakeRef<TableCellColumnController>(*outer, outer_cell, 50, 900, 2000, nullptr, nullptr);
  EXPECT_EQ(inner->GetTopLevelParentColumn(), &page_column);
  Column& next = *inner->GetNextColumn(inner->GetStartColumn(), false);
  EXPECT_EQ(body_->Columns().size(), 2u);
  EXPECT_EQ(outer->CurrentColumnIndex(), 1);
  EXPECT_EQ(inner->CurrentColumnIndex(), 1);
  EXPECT_EQ(inner->GetTopLevelParentColumn(), body_->Columns()[1].Get());
  EXPECT_EQ(next.Bounds().left, 1000 + 100 + 50);
  EXPECT_EQ(&next.TopLevelColumn(), body_->Columns()[1].Get());
}

TEST_F(CellColumnsTest, TheMaxAnchorTakesTheLowerPositionAndItsIndent) {
  auto cells = MakeRef<TableCellColumnController>(*body_, *body_->GetNextColumn(nullptr, false), 0,
                                                  0, 100, nullptr, nullptr);
  const TableCellVerticalAnchor low(500, 7, std::nullopt);
  TableCellVerticalAnchor high(300, 9, HorizontalCellBordersInfoList{});
  high.SetTopTextIndent(4);
  std::unique_ptr<TableCellVerticalAnchor> max = cells->GetMaxAnchor(high, low);
  EXPECT_EQ(max->VerticalPosition(), 500);
  EXPECT_EQ(max->BottomTextIndent(), 7);
  EXPECT_TRUE(max->CellBorders().has_value());  // the first anchor's borders
  EXPECT_EQ(max->TopTextIndent(), 0);
  const TableCellVerticalAnchor tie(300, 1, std::nullopt);
  EXPECT_EQ(cells->GetMaxAnchor(high, tie)->BottomTextIndent(), 1);  // the second on a tie
}

TEST_F(CellColumnsTest, AManagerTakesOneColumnControllerOnly) {
  SetStoryText(*model_, u"x");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  TableViewInfoManager manager(nullptr, nullptr, layout.Rows());
  auto cells = MakeRef<TableCellColumnController>(*body_, *body_->GetNextColumn(nullptr, false), 0,
                                                  0, 100, nullptr, nullptr);
  manager.SetColumnController(cells.Get());
  try {
    manager.SetColumnController(cells.Get());
    FAIL() << "a second column controller was taken";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), u"Can't change ColumnController");
  }
  EXPECT_EQ(manager.CurrentTableViewInfo(), nullptr);
  EXPECT_EQ(manager.GetStartTableViewInfoIndexByRowSeparatorIndex(0), -1);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Pieces of a four-row table in one column: each piece's anchors at 100 apart from its top row.
class PieceSearchTest : public ::testing::Test {
 protected:
  PieceSearchTest() {
    SetStoryText(*model_, u"a\rb\rc\rd\rafter");
    table_ = ConvertParagraphsToTable(*model_->MainPieceTable(), 0, 4, 1);
    layout_ = std::make_unique<StoryLayout>(*model_, Rect{0, 0, 5000, 100000});
    manager_ = std::make_unique<TableViewInfoManager>(nullptr, nullptr, layout_->Rows());
  }

  TableViewInfo& AddPiece(int32_t top_row, int32_t rows) {
    auto piece = MakeRef<TableViewInfo>(*table_, *column_, *column_,
                                        VerticalBorderPositions({}, {}), top_row, nullptr, false);
    for (int32_t i = 0; i <= rows; ++i)
      piece->Anchors().SetItem(i,
                               std::make_unique<TableCellVerticalAnchor>(i * 100, 0, std::nullopt));
    for (int32_t i = 0; i < rows; ++i)
      TableViewInfoManager::EnsureTableRowViewInfo(*piece, *table_->Rows().GetItem(top_row + i), i);
    Tables(*column_).Add(piece.Get());
    manager_->AddTableViewInfo(piece.Get());
    return *piece;
  }

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
  Table* table_ = nullptr;
  std::unique_ptr<StoryLayout> layout_;
  std::unique_ptr<TableViewInfoManager> manager_;
  Ref<Column> column_ = MakeRef<Column>();
};

TEST_F(PieceSearchTest, ARowSplitAcrossTwoPiecesStartsOnTheFirstAndEndsOnTheSecond) {
  TableViewInfo& first = AddPiece(0, 2);   // rows 0 and 1; row 1 goes on
  TableViewInfo& second = AddPiece(1, 3);  // rows 1 (continued), 2 and 3
  EXPECT_EQ(first.NextTableViewInfo(), &second);
  EXPECT_EQ(second.PrevTableViewInfo(), &first);
  struct Case {
    int32_t separator;
    int32_t start;
    int32_t end;
  };
  const Case cases[] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.separator);
    EXPECT_EQ(manager_->GetStartTableViewInfoIndexByRowSeparatorIndex(item.separator), item.start);
    EXPECT_EQ(manager_->GetEndTableViewInfoIndexByRowSeparatorIndex(item.separator), item.end);
  }
  EXPECT_EQ(manager_->GetRowStartAnchor(1), first.Anchors().GetItem(1));
}

TEST_F(PieceSearchTest, ARollBackToAPiecesTopRowRemovesItAndToALaterRowTruncatesIt) {
  AddPiece(0, 2);
  AddPiece(2, 2);
  manager_->RemoveAllInvalidRowsOnColumnOverfull(3);  // a later row of the second piece
  ASSERT_EQ(manager_->GetTableViewInfos().Count(), 2);
  TableViewInfo& second = *manager_->GetTableViewInfos().GetItem(1);
  EXPECT_EQ(second.Rows().Count(), 1);
  EXPECT_EQ(second.NextTableViewInfo(), nullptr);
  manager_->RemoveAllInvalidRowsOnColumnOverfull(2);  // the second piece's top row
  ASSERT_EQ(manager_->GetTableViewInfos().Count(), 1);
  EXPECT_EQ(manager_->GetTableViewInfos().First()->NextTableViewInfo(), nullptr);
  EXPECT_EQ(Tables(*column_).Count(), 1);
  manager_->RemoveAllInvalidRowsOnColumnOverfull(0);
  EXPECT_EQ(manager_->GetTableViewInfos().Count(), 0);
  EXPECT_EQ(Tables(*column_).Count(), 0);
}

TEST_F(PieceSearchTest, AnAnchorForASeparatorBeyondThePiecesRowsIsNotStored) {
  TableViewInfo& piece = AddPiece(0, 1);
  // Separator 3 lies two rows past the piece's last: the anchor goes with the call.
  manager_->SetRowSeparatorForCurrentTableViewInfo(
      3, std::make_unique<TableCellVerticalAnchor>(900, 0, std::nullopt));
  EXPECT_EQ(piece.Anchors().Count(), 2);
  // Separator 1 is the piece's bottom one: replaced.
  manager_->SetRowSeparatorForCurrentTableViewInfo(
      1, std::make_unique<TableCellVerticalAnchor>(150, 0, std::nullopt));
  EXPECT_EQ(piece.Anchors().GetItem(1)->VerticalPosition(), 150);
  // A separator above a piece's top row is not that piece's.
  TableViewInfo& next = AddPiece(2, 1);
  manager_->SetRowSeparator(1, std::make_unique<TableCellVerticalAnchor>(170, 0, std::nullopt));
  EXPECT_EQ(piece.Anchors().GetItem(1)->VerticalPosition(), 170);
  EXPECT_EQ(next.Anchors().GetItem(0)->VerticalPosition(), 0);
}

}  // namespace
}  // namespace qw
