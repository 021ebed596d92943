#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/floating_object_layout_modifier.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

// Hand-built pages of the main story and a hit test that answers one row.
class FakeView : public IRichEditView, public IFloatingObjectDropHost {
 public:
  struct PageRange {
    int32_t first;
    int32_t last;
  };
  std::vector<PageRange> pages;
  int32_t hit_page = 0;
  int32_t hit_row_start = 0;
  Point logical_point{400, 500};
  Rect column_bounds{100, 50, 900, 1000};
  std::optional<int32_t> layout_page;  // where layout positions lie; the hit page when unset

  IRichEditView* ActiveView() const override { return const_cast<FakeView*>(this); }
  int32_t GetPageIndexFromPoint(Point, bool) override { return hit_page; }
  std::unique_ptr<RichEditHitTestResultCore> HitTestCore(const RichEditHitTestRequest& request,
                                                         bool) override {
    EXPECT_EQ(request.details_level, kHitTestRowLevel);
    EXPECT_TRUE(request.ignore_invalid_areas);
    auto result = std::make_unique<RichEditHitTestResultCore>();
    result->details_level = kHitTestRowLevel;
    result->page_index = hit_page;
    result->column_bounds = column_bounds;
    result->row_first_log_position = hit_row_start;
    result->logical_point = logical_point;
    return result;
  }
  int32_t PageCount() const override { return static_cast<int32_t>(pages.size()); }
  int32_t PageFirstLogPosition(int32_t page, const CustomPieceTable&) const override {
    return pages[static_cast<size_t>(page)].first;
  }
  int32_t PageLastLogPosition(int32_t page, const CustomPieceTable&) const override {
    return pages[static_cast<size_t>(page)].last;
  }
  std::optional<LayoutRowPosition> CreateLayoutPosition(const CustomPieceTable&, int32_t,
                                                        int32_t) override {
    return LayoutRowPosition{.page_index = layout_page.value_or(hit_page), .row_top = 480};
  }
  // The offset is the distance from the column's left edge, or from the row top, in model units.
  int32_t CalculateHorizontalOffset(RichEditShapeRelativeHorizontalPosition, int32_t x,
                                    const FloatingObjectTargetPlacementInfo& placement) override {
    return converter->ToModelUnits(x - placement.column_bounds.left);
  }
  int32_t CalculateVerticalOffset(RichEditShapeRelativeVerticalPosition, int32_t y,
                                  const FloatingObjectTargetPlacementInfo& placement) override {
    return converter->ToModelUnits(y - placement.origin_y);
  }
  const DocumentModelUnitToLayoutUnitConverter* converter = nullptr;
};

// "aa<anchor>aa¶bbbb¶cccc¶": paragraphs start at 0, 6 and 11.
class FloatingObjectDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main().InsertPlainText(0, u"aaaa\r\nbbbb\r\ncccc");
    anchor_ = InsertFloatingObjectAnchor(Main(), 2);
    view_.pages = {{0, 15}};
    view_.converter = &model_->ToDocumentLayoutUnitConverter();
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  int32_t AnchorPosition() { return Main().GetRunLogPosition(anchor_); }
  int32_t ToModel(int32_t layout) {
    return model_->ToDocumentLayoutUnitConverter().ToModelUnits(layout);
  }
  void Drop() {
    FloatingObjectLayoutModifier modifier(view_, *anchor_, Main().CalculateRunIndex(anchor_, -1));
    modifier.SetOldTopLeftCorner({300, 300});
    modifier.SetCurrentTopLeftCorner({340, 360});
    modifier.Commit({340, 360});
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  FloatingObjectAnchorRun* anchor_ = nullptr;
  FakeView view_;
};

TEST_F(FloatingObjectDropTest, ADropOnAFirstRowMovesTheAnchorToTheParagraphStart) {
  view_.hit_row_start = 6;
  Drop();
  EXPECT_EQ(anchor_->Paragraph()->Index(), 1);
  EXPECT_EQ(AnchorPosition(), 5);  // the story's first paragraph lost the anchor character
  EXPECT_EQ(Main().CalculateRunIndex(anchor_, -1), anchor_->Paragraph()->FirstRunIndex());
  // The halves that surrounded the anchor are one run again.
  EXPECT_EQ(Main().GetRunText(0), u"aaaa");
  EXPECT_FALSE(anchor_->ExcludeFromLayout());
  Main().CheckInvariants();
  // One undo step takes the move back.
  model_->Undo();
  EXPECT_EQ(AnchorPosition(), 2);
  Main().CheckInvariants();
}

TEST_F(FloatingObjectDropTest, TheRunsAroundTheOldAnchorJoinAlsoAfterAMoveBack) {
  // A second anchor inside "cccc" ("cc<anchor>cc" from 12), dropped on the second paragraph.
  anchor_ = InsertFloatingObjectAnchor(Main(), 13);
  view_.hit_row_start = 6;
  Drop();
  EXPECT_EQ(anchor_->Paragraph()->Index(), 1);
  EXPECT_EQ(AnchorPosition(), 6);
  const SimpleParagraph& third = *Main().Paragraphs().GetItem(2);
  EXPECT_EQ(third.LastRunIndex() - third.FirstRunIndex(), 1);  // one text run and the mark
  EXPECT_EQ(Main().GetRunText(third.FirstRunIndex()), u"cccc");
  Main().CheckInvariants();
}

TEST_F(FloatingObjectDropTest, ARowOfAParagraphFromThePreviousPageLooksForTheNextParagraph) {
  struct Case {
    std::vector<FakeView::PageRange> pages;
    int32_t hit_row_start;
    int32_t expected_paragraph;
    int32_t expected_offset_in_paragraph;
  };
  const std::vector<Case> cases = {
      // The next paragraph starts on this page.
      {{{0, 8}, {9, 15}}, 9, 2, 0},
      // None starts here and the anchor is not on this page: right after the previous page.
      {{{0, 8}, {9, 10}, {11, 15}}, 9, 1, 3},
  };
  for (const Case& c : cases) {
    model_ = DocumentModel::Create();
    SetUp();
    view_.pages = c.pages;
    view_.hit_page = 1;
    view_.hit_row_start = c.hit_row_start;
    Drop();
    EXPECT_EQ(anchor_->Paragraph()->Index(), c.expected_paragraph);
    EXPECT_EQ(AnchorPosition() - anchor_->Paragraph()->LogPosition(),
              c.expected_offset_in_paragraph);
    Main().CheckInvariants();
  }
}

TEST_F(FloatingObjectDropTest, ACentredObjectGetsAColumnOffset) {
  anchor_->FloatingObjectProperties().SetHorizontalPositionAlignment(
      RichEditShapeHorizontalAlignment::Center);
  view_.hit_row_start = 6;
  Drop();
  const FloatingObjectProperties& p = anchor_->FloatingObjectProperties();
  EXPECT_EQ(p.HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::None);
  EXPECT_EQ(p.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(p.HorizontalOffset(), ToModel(340 - 100));
  // Without alignment the vertical offset comes from the calculator: point minus row top.
  EXPECT_EQ(p.VerticalOffset(), ToModel(500 - 480));
}

TEST_F(FloatingObjectDropTest, ADropWhereTheAnchorIsAddsTheDragDistance) {
  // No paragraph starts on the hit page, and the anchor is on it before the hit row: it stays.
  view_.pages = {{0, 1}, {2, 5}, {6, 15}};
  view_.hit_page = 1;
  view_.hit_row_start = 2;
  anchor_->FloatingObjectProperties().SetOffset({10, 20});
  const int32_t runs = Main().Runs().Count();
  Drop();
  EXPECT_EQ(AnchorPosition(), 2);
  EXPECT_EQ(Main().Runs().Count(), runs);
  EXPECT_EQ(anchor_->FloatingObjectProperties().Offset(),
            (Point{10 + ToModel(40), 20 + ToModel(60)}));
}

TEST_F(FloatingObjectDropTest, ARefusedMoveLeavesNoSplitRunAndNoUndoStep) {
  // No paragraph starts on the hit page and the anchor is elsewhere: the move would go into the
  // middle of "bbbb", but the layout puts that position on another page.
  view_.pages = {{0, 8}, {9, 10}, {11, 15}};
  view_.hit_page = 1;
  view_.hit_row_start = 9;
  view_.layout_page = 0;
  const int32_t runs = Main().Runs().Count();
  const int32_t steps = model_->History().Count();
  Drop();
  EXPECT_EQ(Main().Runs().Count(), runs);
  EXPECT_EQ(model_->History().Count(), steps);
  EXPECT_EQ(AnchorPosition(), 2);
  Main().CheckInvariants();
}

}  // namespace
}  // namespace qw
