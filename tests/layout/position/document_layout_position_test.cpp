// Positions resolved on laid-out pages: every level down to the character that shows a model
// position, the copies and the failures.
#include "layout/position/document_layout_position.h"

#include <gtest/gtest.h>

#include "laid_out_pages.h"
#include "layout/tables/table_view_infos.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

using Level = DocumentLayoutDetailsLevel;

constexpr char16_t kText[] =
    u"The quick brown fox jumps over the lazy dog again and again\r"
    u"Pack my box with five dozen liquor jugs\r"
    u"How vexingly quick daft zebras jump";

class PositionTest : public ::testing::Test {
 protected:
  // Narrow, short columns: several rows per column and several pages.
  testing::LaidOutPages pages_{kText, Rect{100, 200, 700, 400}};
};

TEST_F(PositionTest, EveryPositionResolvesToTheCharacterThatShowsIt) {
  ASSERT_GT(pages_.Pages().Count(), 1);
  PieceTable& story = pages_.Story();
  const int32_t end = story.DocumentEndLogPosition();
  int32_t previous_page = -1;
  for (int32_t position = 0; position <= end; ++position) {
    DocumentLayoutPosition layout_position(&pages_.Layout(), &story, position);
    ASSERT_TRUE(layout_position.Update(pages_.Pages(), Level::Character)) << position;
    const CharacterBox* character = layout_position.Character();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetFirstPosition(story).LogPosition(), position);
    EXPECT_LE(character->GetFirstPosition(story).LogPosition(),
              layout_position.GetRow()->GetLastPosition(story).LogPosition());
    // Pages never go back as the position moves on.
    EXPECT_GE(layout_position.GetPageValue()->PageIndex(), previous_page);
    previous_page = layout_position.GetPageValue()->PageIndex();
    EXPECT_EQ(layout_position.TableCell(), nullptr);
  }
}

TEST_F(PositionTest, LevelsResolveOnceAndFailuresKeepTheLevelReached) {
  PieceTable& story = pages_.Story();
  DocumentLayoutPosition position(&pages_.Layout(), &story, 5);
  EXPECT_TRUE(position.Update(pages_.Pages(), Level::None));
  EXPECT_EQ(position.DetailsLevel(), Level::None);
  ASSERT_TRUE(position.Update(pages_.Pages(), Level::Row));
  EXPECT_EQ(position.DetailsLevel(), Level::Row);
  EXPECT_EQ(position.GetBox(), nullptr);
  // Deeper levels start from what was found.
  Row* row = position.GetRow();
  ASSERT_TRUE(position.Update(pages_.Pages(), Level::Box));
  EXPECT_EQ(position.GetRow(), row);

  DocumentLayoutPosition beyond(&pages_.Layout(), &story, story.DocumentEndLogPosition() + 50);
  EXPECT_FALSE(beyond.Update(pages_.Pages(), Level::Character));
  EXPECT_EQ(beyond.DetailsLevel(), Level::None);
}

TEST_F(PositionTest, CopyFromALevelCopiesOnlyTheLevelsAboveIt) {
  PieceTable& story = pages_.Story();
  DocumentLayoutPosition source(&pages_.Layout(), &story, 70);
  ASSERT_TRUE(source.Update(pages_.Pages(), Level::Character));
  DocumentLayoutPosition copy(&pages_.Layout(), &story, 0);
  copy.CopyFrom(source, Level::Column);
  EXPECT_EQ(copy.DetailsLevel(), Level::Column);
  EXPECT_EQ(copy.GetPageValue(), source.GetPageValue());
  EXPECT_EQ(copy.GetPageAreaValue(), source.GetPageAreaValue());
  EXPECT_EQ(copy.GetColumn(), source.GetColumn());
  EXPECT_EQ(copy.GetRow(), nullptr);
  EXPECT_EQ(copy.GetBox(), nullptr);
  EXPECT_EQ(copy.LogPosition(), 0);
  std::unique_ptr<DocumentLayoutPosition> clone = source.Clone();
  EXPECT_EQ(clone->Character(), source.Character());
  EXPECT_EQ(clone->LogPosition(), 70);
}

TEST_F(PositionTest, APositionKeepsItsPageWhenTheLayoutDropsIt) {
  PieceTable& story = pages_.Story();
  DocumentLayoutPosition position(&pages_.Layout(), &story, 2);
  ASSERT_TRUE(position.Update(pages_.Pages(), Level::Character));
  const Ref<Page> page(position.GetPageValue());
  pages_.Pages().Clear();  // a re-layout that deletes every page
  EXPECT_EQ(page->ReferenceCount(), 2);
  EXPECT_FALSE(position.GetPageValue()->Areas().IsEmpty());
}

TEST_F(PositionTest, ATextBoxPositionPastItsStoryOrWithoutAnchorFindsNoPage) {
  TextBoxContentType* text_box = TextBoxContentType::Create(pages_.Model());
  const int32_t end = text_box->PieceTable().DocumentEndLogPosition();
  TextBoxDocumentLayoutPosition beyond(&pages_.Layout(), text_box, end + 1, 0);
  EXPECT_FALSE(beyond.Update(pages_.Pages(), Level::Page));
  EXPECT_EQ(beyond.DetailsLevel(), Level::None);
  EXPECT_EQ(beyond.PieceTable(), &text_box->PieceTable());
  // Inside the story but not anchored anywhere: no page either, and no crash.
  TextBoxDocumentLayoutPosition unanchored(&pages_.Layout(), text_box, 0, 0);
  EXPECT_FALSE(unanchored.Update(pages_.Pages(), Level::Character));
  std::unique_ptr<DocumentLayoutPosition> clone = unanchored.Clone();
  EXPECT_EQ(clone->PieceTable(), &text_box->PieceTable());
}

// A text box anchored in a header is found on the preferred page; a preferred page the layout
// has not made (yet) is no page, and no read past the page list.
TEST_F(PositionTest, ATextBoxInAHeaderIsOnThePreferredPageWhileTheLayoutHasIt) {
  DocumentModel& model = pages_.Model();
  Section& section = *model.Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      *AsPieceTable(section.Headers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable());
  header.InsertText(0, u"head");
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(header, 4);
  TextBoxContentType* text_box = TextBoxContentType::Create(model);
  anchor->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor, text_box));
  const int32_t count = pages_.Pages().Count();
  ASSERT_GT(count, 1);
  TextBoxDocumentLayoutPosition on_page(&pages_.Layout(), text_box, 0, count - 1);
  ASSERT_TRUE(on_page.Update(pages_.Pages(), Level::Page));
  EXPECT_EQ(on_page.GetPageValue(), pages_.Pages().GetItem(count - 1));
  // The pages have no header areas: the box is on none of them, and no header area carries it.
  EXPECT_FALSE(on_page.Update(pages_.Pages(), Level::PageArea));
  EXPECT_EQ(on_page.AnchorHeaderFooterArea(), nullptr);
  for (const int32_t preferred : {-1, count, count + 1000}) {
    SCOPED_TRACE(preferred);
    TextBoxDocumentLayoutPosition position(&pages_.Layout(), text_box, 0, preferred);
    EXPECT_FALSE(position.Update(pages_.Pages(), Level::Page));
    EXPECT_EQ(position.DetailsLevel(), Level::None);
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Table cell lookup over a column's pieces, on a model table (2 x 2, one paragraph a cell).
TEST(PositionTableCell, APositionFindsItsCellPieceOrNone) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"before");
  PieceTable& story = *model->MainPieceTable();
  Table& table = *InsertTable(story, 0, 2, 2);
  Ref<Column> column = MakeRef<Column>();
  std::vector<int32_t> positions{0, 100, 200};
  auto piece = MakeRef<TableViewInfo>(
      table, *column, *column, VerticalBorderPositions(positions, positions), 0, nullptr, false);
  Tables(*column).Add(piece.Get());
  auto cell_at = [&](int r, int c) { return table.Rows().GetItem(r)->GetCell(c); };
  // Pieces of the first row's cells and of the second row's second cell only: the second row's
  // first cell continues a merge from above.
  cell_at(0, 0)->SetVerticalMerging(MergingState::Restart);
  cell_at(1, 0)->SetVerticalMerging(MergingState::Continue);
  std::vector<Ref<TableCellViewInfo>> cells;
  for (TableCell* cell : {cell_at(0, 0), cell_at(0, 1), cell_at(1, 1)})
    cells.push_back(MakeRef<TableCellViewInfo>(*piece, *cell, TableCellViewInfo::Geometry{}, 0, 1,
                                               cell->RowIndex(), 1));
  for (const auto& cell : cells) piece->Cells().Add(cell.Get());
  auto start_of = [&](TableCell* cell) {
    return story.Paragraphs()[cell->StartParagraphIndex()]->LogPosition();
  };
  DocumentLayoutPosition position(nullptr, &story, start_of(cell_at(0, 1)));
  EXPECT_EQ(position.BinarySearchTableCell(*InnerTables(*column)), cells[1].Get());
  position.SetLogPosition(start_of(cell_at(1, 0)));  // in the continuing cell: the merge's first
  EXPECT_EQ(position.BinarySearchTableCell(*InnerTables(*column)), cells[0].Get());
  position.SetLogPosition(story.DocumentEndLogPosition());  // after the table
  EXPECT_EQ(position.BinarySearchTableCell(*InnerTables(*column)), nullptr);
}

// The ruler reads the caret's table through its cell, from a position the worker's new layout
// of the page has not reached yet: the cell keeps its table piece alive, as a table row does.
TEST(PositionTableCell, APositionKeepsItsCellsTableWhenTheLayoutDropsIt) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"before");
  PieceTable& story = *model->MainPieceTable();
  Table& table = *InsertTable(story, 0, 1, 1);
  DocumentLayoutPosition position(nullptr, &story, 0);
  {
    Ref<Column> column = MakeRef<Column>();
    std::vector<int32_t> positions{0, 100};
    auto piece = MakeRef<TableViewInfo>(
        table, *column, *column, VerticalBorderPositions(positions, positions), 0, nullptr, false);
    auto cell = MakeRef<TableCellViewInfo>(*piece, *table.Rows().GetItem(0)->GetCell(0),
                                           TableCellViewInfo::Geometry{}, 0, 1, 0, 1);
    piece->Cells().Add(cell.Get());
    position.SetTableCell(cell.Get());
  }  // the layout let go of the piece, its cells and its column
  ASSERT_NE(position.TableCell(), nullptr);
  EXPECT_EQ(&position.TableCell()->GetTableViewInfo().GetTable(), &table);
  position.SetTableCell(nullptr);
}

}  // namespace
}  // namespace qw
