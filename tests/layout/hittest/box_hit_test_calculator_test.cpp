// Hit tests on laid-out pages: points around characters, boxes, rows, areas and tables.
#include "layout/hittest/box_hit_test_calculator.h"

#include <gtest/gtest.h>

#include "../position/laid_out_pages.h"
#include "../tables/table_fixture.h"
#include "base/exception.h"
#include "layout/boxes/row_bidi.h"
#include "layout/hittest/model_hit_test.h"
#include "layout/tables/table_view_infos.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/drawing/foot_notes.h"

namespace qw {
namespace {

using Level = DocumentLayoutDetailsLevel;

class HitTest : public ::testing::Test {
 protected:
  struct Hit {
    std::unique_ptr<BoxHitTestResult> result;
    int32_t character_position = -1;  // log position of the character found, -1 for none
  };

  Hit Run(Point point, Level level, uint32_t accuracy = 0, bool ignore_invalid_areas = false) {
    BoxHitTestRequest request(&pages_.Story());
    request.logical_point = point;
    request.details_level = level;
    request.accuracy = accuracy;
    request.ignore_invalid_areas = ignore_invalid_areas;
    Hit hit;
    hit.result = std::make_unique<BoxHitTestResult>(&pages_.Layout(), &pages_.Story());
    BoxHitTestCalculator calculator(request, *hit.result);
    calculator.HitTest(*pages_.Pages().First());
    if (hit.result->IsValid(Level::Character) && hit.result->Character())
      hit.character_position =
          hit.result->Character()->GetFirstPosition(pages_.Story()).LogPosition();
    return hit;
  }

  Row& FirstRow() {
    return *pages_.Pages().First()->Areas().First()->Columns().First()->Rows().First();
  }

  testing::LaidOutPages pages_{u"Lorem ipsum dolor\rsit amet", Rect{0, 0, 3000, 2000}};
};

TEST_F(HitTest, PointsAroundARowFindTheNearestCharacterUnlessExact) {
  Row& row = FirstRow();
  const Rect first = row.Boxes().First()->Bounds();
  const Rect last = row.Boxes().Last()->Bounds();
  const int32_t y = row.Bounds().top + 1;
  const int32_t row_last = row.GetLastPosition(pages_.Story()).LogPosition();
  // Left of the row's first character, and right of its last one.
  EXPECT_EQ(Run({first.left - 50, y}, Level::Character).character_position, 0);
  EXPECT_EQ(Run({last.right + 500, y}, Level::Character).character_position, row_last);
  // The same points with exactness asked find nothing at that level.
  Hit exact = Run({first.left - 50, y}, Level::Character, kExactCharacter);
  EXPECT_EQ(exact.result->Character(), nullptr);
  EXPECT_FALSE(exact.result->IsValid(Level::Character));
  // A strict box test whose box is found by X but does not cover Y clears the row.
  Hit exact_box = Run({first.left + 1, 1999}, Level::Box, kExactBox);
  EXPECT_EQ(exact_box.result->GetRow(), nullptr);
  EXPECT_EQ(exact_box.result->GetBox(), nullptr);
}

TEST_F(HitTest, TheRightHalfOfACharacterMovesToTheNextOne) {
  Row& row = FirstRow();
  std::unique_ptr<DetailRow> detail = pages_.Layout().CreateDetailRow(row);
  ASSERT_GT(detail->Characters().Count(), 3);
  const Rect second = detail->Characters().GetItem(1)->Bounds();
  ASSERT_GT(second.Width(), 2);
  const int32_t y = row.Bounds().top + 1;
  const int32_t middle = second.left + second.Width() / 2;
  const bool even = second.Width() % 2 == 0;
  struct Case {
    int32_t x;
    int32_t expected;
  };
  const Case cases[] = {
      {second.left, 1},              // the left edge belongs to the character
      {second.left + 1, 1},          // left half
      {middle + (even ? 0 : 1), 2},  // exactly on the middle or right of it
      {second.right - 1, 2},
  };
  for (const Case& c : cases) {
    Hit hit = Run({c.x, y}, Level::Character);
    EXPECT_EQ(hit.character_position, c.expected) << c.x;
    if (c.expected == 2) {
      EXPECT_EQ(hit.result->Accuracy() & kExactCharacter, 0u);
    }
  }
  EXPECT_NE(Run({second.left + 1, y}, Level::Character).result->Accuracy() & kExactCharacter, 0u);
}

TEST_F(HitTest, RightAndBottomEdgesAreOutsideABox) {
  Row& row = FirstRow();
  Box& box = *row.Boxes().First();
  const Rect bounds = box.Bounds();
  const int32_t y = row.Bounds().top + 1;
  EXPECT_EQ(Run({bounds.left, y}, Level::Box, kExactBox).result->GetBox(), &box);
  EXPECT_NE(Run({bounds.right, y}, Level::Box, kExactBox).result->GetBox(), &box);
  EXPECT_EQ(Run({bounds.left, row.Bounds().bottom}, Level::Row, kExactRow).result->GetRow(),
            pages_.Pages().First()->Areas().First()->Columns().First()->Rows().GetItem(1));
  // A point in a gap between rows' boxes is the next box; between rows, the row after.
  Hit below_all = Run({bounds.left, 1999}, Level::Row);
  EXPECT_EQ(below_all.result->GetRow(),
            pages_.Pages().First()->Areas().First()->Columns().First()->Rows().Last());
}

TEST_F(HitTest, TheHeaderBandIsNoMainTextUnlessInvalidAreasAreIgnored) {
  Page& page = *pages_.Pages().First();
  PageArea& main = *page.Areas().First();
  main.SetBounds({0, 400, 3000, 2000});
  auto header = MakeRef<HeaderPageArea>(nullptr, nullptr);
  header->SetBounds({0, 0, 3000, 300});
  page.SetHeader(header.Get());
  Hit hit = Run({10, 100}, Level::Row);
  EXPECT_TRUE(hit.result->IsValid(Level::Page));
  EXPECT_EQ(hit.result->GetPageAreaValue(), nullptr);
  EXPECT_FALSE(hit.result->IsValid(Level::PageArea));
  Hit ignored = Run({10, 100}, Level::Row, 0, true);
  EXPECT_EQ(ignored.result->GetPageAreaValue(), &main);
  EXPECT_TRUE(ignored.result->IsValid(Level::Row));
}

TEST_F(HitTest, APageAreaCannotTellTheKindOfAMissingStory) {
  BoxHitTestRequest request(nullptr);
  request.details_level = Level::Row;
  BoxHitTestResult result(&pages_.Layout(), nullptr);
  BoxHitTestCalculator calculator(request, result);
  EXPECT_THROW(calculator.HitTest(*pages_.Pages().First()), RichEditException);
}

TEST_F(HitTest, ANoteStoryMissesThePageAreasWithoutAnError) {
  CustomPieceTable* note = pages_.Model().Stories().CreateFootNote()->PieceTable();
  BoxHitTestRequest request(note);
  request.logical_point = {10, 10};
  request.details_level = Level::Row;
  BoxHitTestResult result(&pages_.Layout(), note);
  BoxHitTestCalculator calculator(request, result);
  EXPECT_NO_THROW(calculator.HitTest(*pages_.Pages().First()));
  EXPECT_TRUE(result.IsValid(Level::Page));
  EXPECT_FALSE(result.IsValid(Level::PageArea));
}

TEST_F(HitTest, TheModelsRequestIsAnsweredWithItsSummary) {
  Row& row = FirstRow();
  RichEditHitTestRequest request;
  request.piece_table = &pages_.Story();
  request.details_level = kHitTestRowLevel;
  std::unique_ptr<RichEditHitTestResultCore> found =
      HitTestPage(pages_.Layout(), request, 0, {row.Bounds().left + 1, row.Bounds().top + 1});
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->IsValid(kHitTestRowLevel));
  EXPECT_EQ(found->page_index, 0);
  EXPECT_EQ(found->row_first_log_position, 0);
  EXPECT_EQ(found->column_bounds,
            pages_.Pages().First()->Areas().First()->Columns().First()->Bounds());
  EXPECT_FALSE(found->table_cell_bounds);
  EXPECT_EQ(HitTestPage(pages_.Layout(), request, 7, {0, 0}), nullptr);
}

// A 2 x 2 table whose second row's first cell holds a 1 x 1 table.
class TableHitTest : public testing::TableLayoutTest {
 protected:
  TableHitTest() {
    piece_ = MakePiece(*table_, {0, 100, 200});
    piece_->Anchors().SetItem(2, std::make_unique<TableCellVerticalAnchor>(200, 30, std::nullopt));
    inner_piece_ = MakePiece(*inner_, {120, 180});
    TableCellViewInfo& holder = *piece_->Cells().GetItem(2);
    inner_piece_->SetIsNested(true);
    holder.AddInnerTable(*inner_piece_);
  }

  std::unique_ptr<BoxHitTestResult> Run(Point point, uint32_t accuracy = 0) {
    BoxHitTestRequest request(model_->MainPieceTable());
    request.logical_point = point;
    request.details_level = Level::TableCell;
    request.accuracy = accuracy;
    auto result = std::make_unique<BoxHitTestResult>(nullptr, model_->MainPieceTable());
    BoxHitTestCalculator calculator(request, *result);
    found_ = calculator.CalcTableHitTest(*piece_, true);
    return result;
  }

  std::unique_ptr<Table> table_ = MakeTable({{1, 1}, {1, 1}});
  std::unique_ptr<Table> inner_ = MakeTable({{1}});
  Ref<TableViewInfo> piece_;
  Ref<TableViewInfo> inner_piece_;
  bool found_ = false;
};

TEST_F(TableHitTest, TheLastRowReachesDownToItsBottomTextIndent) {
  struct Case {
    int32_t y;
    int32_t row;  // index of the row view info, -1 for none
  };
  const Case cases[] = {{0, 0}, {99, 0}, {100, 0}, {101, 1}, {200, 1}, {230, 1}, {231, -1}};
  for (const Case& c : cases) {
    std::unique_ptr<BoxHitTestResult> result = Run({1500, c.y}, kExactTableRow);
    if (c.row < 0) {
      EXPECT_FALSE(found_) << c.y;
      EXPECT_EQ(result->TableRow(), nullptr);
      continue;
    }
    ASSERT_TRUE(found_) << c.y;
    EXPECT_EQ(result->TableRow(), piece_->Rows().GetItem(c.row)) << c.y;
    EXPECT_NE(result->Accuracy() & kExactTableCell, 0u);
  }
}

TEST_F(TableHitTest, APointInANestedCellReachesTheNestedCell) {
  std::unique_ptr<BoxHitTestResult> inside = Run({500, 150});
  ASSERT_TRUE(found_);
  EXPECT_EQ(inside->TableCell(), inner_piece_->Cells().GetItem(0));
  EXPECT_EQ(inside->DetailsLevel(), Level::TableCell);
  // Below the nested table the outer cell is the answer.
  std::unique_ptr<BoxHitTestResult> below = Run({500, 190});
  EXPECT_EQ(below->TableCell(), piece_->Cells().GetItem(2));
  // Right of every cell with exact cells asked: no cell.
  Run({5000, 150}, kExactTableCell);
  EXPECT_FALSE(found_);
}

// A row of Hebrew ordered visually: its boxes no longer grow to the right in the order of the
// text, and a point still finds the box and the character drawn under it.
TEST(RightToLeftHitTest, APointFindsTheBoxAndCharacterDrawnUnderIt) {
  testing::LaidOutPages pages(u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5", Rect{0, 0, 3000, 2000});
  PieceTable& story = pages.Story();
  Row& row = *pages.Pages().First()->Areas().First()->Columns().First()->Rows().First();
  ReorderRowBoxesVisually(row, story, [] { return uint8_t{1}; });
  Box& first_word = *row.Boxes().GetItem(0);
  Box& second_word = *row.Boxes().GetItem(2);
  ASSERT_LT(second_word.Bounds().left, first_word.Bounds().left);
  const auto run = [&](Point point, Level level) {
    BoxHitTestRequest request(&story);
    request.logical_point = point;
    request.details_level = level;
    auto result = std::make_unique<BoxHitTestResult>(&pages.Layout(), &story);
    BoxHitTestCalculator calculator(request, *result);
    calculator.HitTest(*pages.Pages().First());
    return result;
  };
  const int32_t y = row.Bounds().top + 1;
  EXPECT_EQ(run({second_word.Bounds().left + 1, y}, Level::Box)->GetBox(), &second_word);
  EXPECT_EQ(run({first_word.Bounds().right - 1, y}, Level::Box)->GetBox(), &first_word);
  // The first letter is the rightmost one of its word: its right half keeps the caret before
  // it, its left half puts the caret after it.
  std::unique_ptr<DetailRow> detail = pages.Layout().CreateDetailRow(row);
  const Rect letter = detail->Characters().GetItem(0)->Bounds();
  ASSERT_EQ(letter.right, first_word.Bounds().right);
  ASSERT_GT(letter.Width(), 4);
  const auto position = [&](int32_t x) {
    auto result = run({x, y}, Level::Character);
    return result->Character() ? result->Character()->GetFirstPosition(story).LogPosition() : -1;
  };
  EXPECT_EQ(position(letter.right - 1), 0);
  EXPECT_EQ(position(letter.left + 1), 1);
  // The last letter of the second word is the leftmost one of the row.
  const Rect last_letter = detail->Characters().GetItem(6)->Bounds();
  EXPECT_EQ(last_letter.left, second_word.Bounds().left);
  EXPECT_EQ(position(last_letter.right - 1), 6);
}

}  // namespace
}  // namespace qw
