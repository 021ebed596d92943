// The selection as layout on a print layout view's pages: which items each page gets for empty,
// row, multi-row, picture and table selections, and how a build that meets unformatted pages is
// marked unfinished and done again later.
#include "view/selection/selection_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exception.h"
#include "layout/boxes/row.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "platform/images/picture.h"
#include "print_layout_fixture.h"

namespace qw {
namespace {

using Kind = SelectionLayoutItemKind;

class SelectionLayoutTest : public testing::PrintLayoutFixture {
 protected:
  using PrintLayoutFixture::PrintLayoutFixture;
  SelectionLayout& Layout() { return static_cast<SelectionLayout&>(view_->SelectionLayout()); }
  std::vector<Kind> KindsOnPage(int32_t page_index) {
    Layout().Update();
    std::vector<Kind> kinds;
    std::unique_ptr<SelectionLayoutItemList> items =
        Layout().GetPageSelection(*Pages().GetItem(page_index));
    for (int32_t i = 0; items && i < items->Count(); ++i) kinds.push_back(items->GetItem(i).Kind());
    return kinds;
  }
  int32_t ParagraphStart(int32_t index) { return Story().Paragraphs()[index]->LogPosition(); }
};

TEST_F(SelectionLayoutTest, GetPageSelectionBeforeAnyUpdateRaisesTheInternalError) {
  ActivateAndLayOut();
  Select(2, 6);
  try {
    Layout().GetPageSelection(*Pages().GetItem(0));
    FAIL() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"An internal error occurred");
  }
}

TEST_F(SelectionLayoutTest, ItemsPerRowKind) {
  ActivateAndLayOut();
  struct Case {
    const char* name;
    int32_t start_paragraph;
    int32_t start_offset;
    int32_t end_paragraph;
    int32_t end_offset;
    std::vector<Kind> kinds;
  };
  const std::vector<Case> cases = {
      {"empty", 1, 3, 1, 3, {}},
      {"inside one row", 1, 2, 1, 6, {Kind::Row}},
      // The first and last rows partial, the rows between whole.
      {"over four rows", 0, 3, 3, 4, {Kind::Row, Kind::EntireRow, Kind::EntireRow, Kind::Row}},
      // Ending at a row's start leaves that row out.
      {"up to a row start", 0, 0, 2, 0, {Kind::Row, Kind::Row}},
      {"backwards", 3, 4, 1, 1, {Kind::Row, Kind::EntireRow, Kind::Row}},
  };
  for (const Case& c : cases) {
    Select(ParagraphStart(c.start_paragraph) + c.start_offset,
           ParagraphStart(c.end_paragraph) + c.end_offset);
    EXPECT_EQ(KindsOnPage(0), c.kinds) << c.name;
    EXPECT_TRUE(Layout().LastDocumentSelectionLayout()->UpdatedSuccessfully()) << c.name;
  }
}

TEST_F(SelectionLayoutTest, PartialRowsSpanTheSelectedCharactersAndWholeRowsTheirBoxes) {
  ActivateAndLayOut();
  Select(ParagraphStart(0) + 3, ParagraphStart(2) + 4);
  Layout().Update();
  std::unique_ptr<SelectionLayoutItemList> items = Layout().GetPageSelection(*Pages().GetItem(0));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->Count(), 3);
  const auto& first = static_cast<RowSelectionLayoutBase&>(items->GetItem(0));
  const auto& middle = static_cast<RowSelectionLayoutBase&>(items->GetItem(1));
  const auto& last = static_cast<RowSelectionLayoutBase&>(items->GetItem(2));
  const Row& row0 = *Pages().GetItem(0)->Areas().First()->Columns().First()->Rows().GetItem(0);
  const Row& row1 = *Pages().GetItem(0)->Areas().First()->Columns().First()->Rows().GetItem(1);
  EXPECT_GT(first.Bounds().left, row0.Boxes().GetItem(0)->Bounds().left);
  EXPECT_EQ(middle.Bounds().left, row1.Boxes().GetItem(0)->Bounds().left);
  EXPECT_EQ(middle.Bounds().right, row1.Boxes().GetItem(row1.Boxes().Count() - 1)->Bounds().right);
  EXPECT_EQ(middle.Bounds().top, row1.Bounds().top);
  EXPECT_LT(last.Bounds().right, middle.Bounds().right);
  // Drag-and-drop asks whether a position is selected.
  EXPECT_TRUE(Layout().HitTest(ParagraphStart(1), {}));
  EXPECT_FALSE(Layout().HitTest(ParagraphStart(2) + 4, {}));
}

TEST_F(SelectionLayoutTest, OnePictureShowsOnlyItsFrameWithHandles) {
  auto image = Model().CreateImage(EncodePng(Bitmap::Create(40, 30, PixelFormat::Rgb24)));
  InsertInlinePicture(Story(), ParagraphStart(1) + 2, *image);
  ActivateAndLayOut();
  Select(ParagraphStart(1) + 2, ParagraphStart(1) + 3);
  EXPECT_EQ(KindsOnPage(0), std::vector<Kind>{Kind::ResizableRectangularObject});
  // Eight resize handles; an inline picture has no rotation handle.
  EXPECT_EQ(Layout().LastDocumentSelectionLayout()->HotZones().size(), 8U);
  // The same picture among other text is text.
  Select(ParagraphStart(1) + 1, ParagraphStart(1) + 3);
  EXPECT_EQ(KindsOnPage(0), std::vector<Kind>{Kind::Row});
}

class SelectionLayoutTableTest : public SelectionLayoutTest {
 protected:
  SelectionLayoutTableTest() : SelectionLayoutTest(testing::NumberedParagraphs(12)) {
    // Paragraphs 2..10 become a 3 x 3 table; its middle cell gets a nested 2 x 2 table.
    ConvertParagraphsToTable(Story(), 2, 3, 3);
    InsertTable(Story(), ParagraphStart(6), 2, 2);
  }
  TableCell& CellOf(int32_t paragraph_index) {
    return const_cast<TableCell&>(*static_cast<const TableCell*>(
        static_cast<SimpleParagraph*>(Story().Paragraphs()[paragraph_index])->GetCellCore()));
  }
  int32_t CellStart(TableCell& cell) { return ParagraphStart(cell.StartParagraphIndex()); }
  int32_t CellEnd(TableCell& cell) {
    return Story().Paragraphs()[cell.EndParagraphIndex()]->EndLogPosition();
  }
};

TEST_F(SelectionLayoutTableTest, WholeCellsGiveOneItemEachAndTheParentCoversANestedTable) {
  ActivateAndLayOut();
  TableCell& first = CellOf(2);
  // The first row's three cells, the middle one holding nothing nested.
  const int32_t row_end = CellEnd(*first.Row()->Cells().Last()) + 1;
  Select(CellStart(first), row_end);
  EXPECT_EQ(KindsOnPage(0), (std::vector<Kind>{Kind::TableCell, Kind::TableCell, Kind::TableCell}));
  // The whole second row: its middle cell's nested table adds no items of its own.
  TableRow& second = *first.Table()->Rows().GetItem(1);
  const int32_t second_start = CellStart(*second.Cells().First());
  const int32_t second_end = CellEnd(*second.Cells().Last()) + 1;
  Select(second_start, second_end);
  EXPECT_EQ(KindsOnPage(0), (std::vector<Kind>{Kind::TableCell, Kind::TableCell, Kind::TableCell}));
}

TEST_F(SelectionLayoutTableTest, ACellContinuingAVerticalMergeGivesNoItem) {
  // The first column's first two cells merged: the second continues the first.
  TableCell& top = CellOf(2);
  TableCell& below = *top.Table()->Rows().GetItem(1)->Cells().First();
  top.SetVerticalMerging(MergingState::Restart);
  below.SetVerticalMerging(MergingState::Continue);
  ActivateAndLayOut();
  TableRow& second = *top.Table()->Rows().GetItem(1);
  Select(CellStart(*second.Cells().First()), CellEnd(*second.Cells().Last()) + 1);
  // The merged cell's first row is not selected, so only the row's two other cells show.
  EXPECT_EQ(KindsOnPage(0), (std::vector<Kind>{Kind::TableCell, Kind::TableCell}));
}

TEST_F(SelectionLayoutTest, AWalkPastTheLaidOutPagesIsUnfinishedAndDoneAgainLater) {
  // Enough text for many pages; only the first ones are laid out before the paint.
  SetStoryText(Model(), testing::NumberedParagraphs(900));
  MakeView();
  view_->CorrectZoomFactor();
  view_->Activate({0, 0, 4000, 3000});
  Render();
  const int32_t laid_out = Pages().Count();
  Select(0, Story().DocumentEndLogPosition());
  ASSERT_FALSE(Pages().GetItem(laid_out - 1)->PrimaryFormattingComplete() && Pages().Count() > 20)
      << "the test needs a layout that has not reached the end";
  // The rows shown are there; the rest waits for the layout.
  EXPECT_FALSE(KindsOnPage(0).empty());
  EXPECT_FALSE(Layout().LastDocumentSelectionLayout()->UpdatedSuccessfully());
  formatter_->WaitForPrimaryLayoutComplete();
  queue_.RunPending();
  Layout().Update();
  EXPECT_TRUE(Layout().LastDocumentSelectionLayout()->UpdatedSuccessfully());
  EXPECT_FALSE(KindsOnPage(Pages().Count() - 1).empty());
}

}  // namespace
}  // namespace qw
