// Bookmark and permission ends in document order, and their brackets on hand-built rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "marks_test_model.h"
#include "model/core/control_options.h"
#include "model/marks/bookmark_boundary_iterator.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// One box per run of the story: each character is 10 wide.
class FakeRow final : public IBookmarkBoxRow {
 public:
  FakeRow(const SimplePieceTable& story, int32_t first_run, int32_t last_run) {
    int32_t left = 0;
    for (int32_t run = first_run; run <= last_run; ++run) {
      const int32_t length = story.Runs()[run]->Length();
      boxes_.push_back({FormatterPosition(run, 0, 0), FormatterPosition(run, length - 1, 0), left,
                        left + 10 * length});
      left += 10 * length;
    }
  }
  FormatterPosition FirstFormatterPosition() const override { return boxes_.front().start; }
  FormatterPosition LastFormatterPosition() const override { return boxes_.back().end; }
  int32_t BoxCount() const override { return static_cast<int32_t>(boxes_.size()); }
  FormatterPosition BoxStartPos(int32_t i) const override { return boxes_[Index(i)].start; }
  FormatterPosition BoxEndPos(int32_t i) const override { return boxes_[Index(i)].end; }
  int32_t BoxLeft(int32_t i) const override { return boxes_[Index(i)].left; }
  int32_t BoxRight(int32_t i) const override { return boxes_[Index(i)].right; }
  std::vector<BookmarkBox>& GetBookmarkBoxesCore() override { return bookmark_boxes; }
  std::vector<BookmarkBox>& GetRangePermissionBoxesCore() override { return permission_boxes; }

  std::vector<BookmarkBox> bookmark_boxes;
  std::vector<BookmarkBox> permission_boxes;

 private:
  static size_t Index(int32_t i) { return static_cast<size_t>(i); }
  struct Box {
    FormatterPosition start, end;
    int32_t left, right;
  };
  std::vector<Box> boxes_;
};

class TenPerCharacter final : public IBookmarkBoxMeasurer {
 public:
  int32_t MeasureText(const SimplePieceTable&, const FormatterPosition& from,
                      const FormatterPosition& to) override {
    return 10 * (to.offset - from.offset + 1);
  }
};

using Brackets = std::vector<std::pair<char, int32_t>>;  // 's' or 'e', horizontal position

Brackets Describe(const std::vector<BookmarkBox>& boxes) {
  Brackets result;
  for (const BookmarkBox& box : boxes)
    result.emplace_back(box.order == BookmarkBoundaryOrder::Start ? 's' : 'e',
                        box.horizontal_position);
  return result;
}

class BookmarkBoxesTest : public ::testing::Test {
 protected:
  // "0123456789¶" in one run and the mark.
  BookmarkBoxesTest() { story_.InsertText(0, u"0123456789"); }
  FakeRow WholeParagraph() { return FakeRow(story_, 0, story_.Runs().Count() - 1); }

  std::unique_ptr<testing_support::MarksTestModel> owned_model_ =
      testing_support::MarksTestModel::Create();
  testing_support::MarksTestModel& model_ = *owned_model_;
  testing_support::MarksTestStory& story_ = *model_.MainPieceTable();
  TenPerCharacter measurer_;
};

TEST_F(BookmarkBoxesTest, BoundariesComeInDocumentOrderStartBeforeEnd) {
  story_.Marks().CreateBookmark(5, 0, u"Empty");
  story_.Marks().CreateBookmark(2, 3, u"First");
  story_.Marks().CreateBookmark(5, 2, u"Second");
  auto iterator = VisitableDocumentIntervalBoundaryIterator::Create(story_, false);
  std::vector<std::pair<int32_t, char>> order;
  for (; !iterator->IsDone(); iterator->MoveNext()) {
    const VisitableDocumentIntervalBoundary& b = iterator->Current();
    order.emplace_back(b.Position().LogPosition(),
                       b.Order() == BookmarkBoundaryOrder::Start ? 's' : 'e');
  }
  // At 5: the first bookmark's end, then the empty one's start and end, then the second's start
  // (the list order of the intervals breaks ties).
  EXPECT_EQ(order, (std::vector<std::pair<int32_t, char>>{
                       {2, 's'}, {5, 'e'}, {5, 's'}, {5, 'e'}, {5, 's'}, {7, 'e'}}));
}

TEST_F(BookmarkBoxesTest, BoundariesCompareThreeWayAtExtremePositions) {
  Bookmark low(&story_, 0, 0);
  Bookmark high(&story_, 0, 0);
  low.BoundaryPosition(BookmarkBoundaryOrder::Start).SetLogPosition(INT32_MIN + 1);
  high.BoundaryPosition(BookmarkBoundaryOrder::Start).SetLogPosition(INT32_MAX);
  const BookmarkStartBoundary a(low);
  const BookmarkStartBoundary b(high);
  EXPECT_LT(CompareVisitableBoundaries(a, b), 0);
  EXPECT_GT(CompareVisitableBoundaries(b, a), 0);
}

TEST_F(BookmarkBoxesTest, AutoVisibilityGivesBoxesOnlyForPdfExport) {
  story_.Marks().CreateBookmark(2, 3, u"_Hidden");
  FakeRow row = WholeParagraph();
  BookmarkBoxCalculator calculator(story_, measurer_);
  calculator.Calculate(row);
  EXPECT_TRUE(row.bookmark_boxes.empty());
  calculator.SetExportToPdf(true);
  calculator.Reset();
  calculator.Calculate(row);
  EXPECT_EQ(Describe(row.bookmark_boxes), (Brackets{{'s', 20}, {'e', 50}}));
}

TEST_F(BookmarkBoxesTest, AnEmptyBookmarkGivesItsStartBeforeItsEndAtOnePlace) {
  model_.BookmarkOptions().SetVisibility(RichEditBookmarkVisibility::Visible);
  story_.Marks().CreateBookmark(4, 0, u"Here");
  FakeRow row = WholeParagraph();
  BookmarkBoxCalculator(story_, measurer_).Calculate(row);
  EXPECT_EQ(Describe(row.bookmark_boxes), (Brackets{{'s', 40}, {'e', 40}}));
}

TEST_F(BookmarkBoxesTest, ARowWithoutBoundariesKeepsItsBoxesAndTheIterator) {
  model_.BookmarkOptions().SetVisibility(RichEditBookmarkVisibility::Visible);
  story_.InsertParagraph(10);  // a second, empty paragraph
  story_.Marks().CreateBookmark(11, 0, u"Later");
  FakeRow first(story_, 0, 0);
  first.bookmark_boxes.push_back({});
  BookmarkBoxCalculator calculator(story_, measurer_);
  calculator.Calculate(first);
  EXPECT_EQ(first.bookmark_boxes.size(), 1u) << "nothing of the row was cleared";
  FakeRow second(story_, 1, story_.Runs().Count() - 1);
  calculator.Calculate(second);
  EXPECT_EQ(Describe(second.bookmark_boxes).size(), 2u) << "the boundary waited for its row";
}

TEST_F(BookmarkBoxesTest, ProtectedOnlyEditablePermissionsGetHighlightedBrackets) {
  RangePermissionInfo alice;
  alice.SetUserName(u"alice");
  RangePermissionInfo bob;
  bob.SetUserName(u"bob");
  story_.Marks().ApplyDocumentPermission(1, 3, alice);
  story_.Marks().ApplyDocumentPermission(6, 8, bob);
  model_.AuthenticationOptions().SetUserName(u"Bob");
  FakeRow unprotected = WholeParagraph();
  RangePermissionBoxCalculator(story_, measurer_).Calculate(unprotected);
  EXPECT_EQ(Describe(unprotected.permission_boxes),
            (Brackets{{'s', 10}, {'e', 30}, {'s', 60}, {'e', 80}}));
  EXPECT_EQ(unprotected.permission_boxes[0].color, model_.RangePermissionOptions().BracketsColor());
  model_.Protection().EnforceDocumentProtection(u"");
  FakeRow protected_row = WholeParagraph();
  RangePermissionBoxCalculator(story_, measurer_).Calculate(protected_row);
  EXPECT_EQ(Describe(protected_row.permission_boxes), (Brackets{{'s', 60}, {'e', 80}}));
  EXPECT_EQ(protected_row.permission_boxes[0].color,
            model_.RangePermissionOptions().HighlightBracketsColor());
}

}  // namespace
}  // namespace qw
