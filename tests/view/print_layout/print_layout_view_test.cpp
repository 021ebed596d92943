// The print layout view: page rows by alignment and page count, the story changes that pick
// the page of a header, hit tests kept to their story, and the sheet's hooks.
#include "view/print_layout/print_layout_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/exception.h"
#include "layout/boxes/document_layout.h"
#include "model/core/api_enums.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "print_layout_fixture.h"
#include "view/selection/selection_layout.h"

namespace qw {
namespace {

// Drives a print layout view over a long body text and reads back its page view infos, selection
// layout and hit test results. Tests first lay the document out to the end, which also makes the
// view, and call Render after a change of alignment or page count before they measure a row.
// Header stories are added to the first section, and go in before the layout when a page has to
// show them. Switching stories takes two steps: the model learns the active story, then the view
// is notified.
class PrintLayoutViewTest : public testing::PrintLayoutFixture {
 protected:
  // The row tests need more than four pages, which a short text would not give.
  PrintLayoutViewTest() : PrintLayoutFixture(320) {}
  // Pages of the first row of the shown pages.
  int32_t FirstRowPageCount() {
    RichEditViewPageViewInfoCollection& infos = view_->PageViewInfos();
    int32_t count = 0;
    // Infos sharing the first one's top stand in its row. With no infos the loop body never runs,
    // so GetItem(0) is not reached and the count is 0.
    for (int32_t i = 0; i < infos.Count(); ++i)
      if (infos.GetItem(i)->Bounds().top == infos.GetItem(0)->Bounds().top) ++count;
    return count;
  }
  // Add has to come first, because GetObject is dereferenced at once for the story it owns.
  PieceTable& AddHeaderOfType(RichEditHeaderFooterType type) {
    Section& section = *Model().Sections().First();
    section.Headers().Add(type);
    return static_cast<PieceTable&>(*section.Headers().GetObject(type)->PieceTable());
  }
  // Uses the odd type because that is the header the first page shows; the hit test below relies
  // on it.
  PieceTable& AddHeader(const std::u16string& text) {
    PieceTable& story = AddHeaderOfType(RichEditHeaderFooterType::Odd);
    story.InsertText(0, text);
    return story;
  }
  // The model is set before the view is notified, so that the view's handler finds the new story
  // already active.
  void Activate(CustomPieceTable& story) {
    Model().SetActivePieceTable(&story);
    view_->OnActivePieceTableChanged();
  }
};

TEST_F(PrintLayoutViewTest, MaxHorizontalPageCountLimitsThePagesPerRow) {
  // At zoom 0.3 a window 60000 wide spans 60000 / 0.3 = 200000 units of page, room for more than
  // three pages in a row.
  ActivateAndLayOut({0, 0, 60000, 30000});
  view_->SetZoomFactor(0.3F);
  Render();
  // With four pages or fewer, a limit of 3 could hardly be told from no limit.
  ASSERT_GT(Pages().Count(), 4);
  struct Case {
    int32_t max;
    bool all_that_fit;
    int32_t expected;
  };
  // Limits 1 and 3 must be met exactly. 0 and -2 both mean no limit; there expected is not read
  // and the row has to hold more than three pages.
  for (const Case& c :
       {Case{1, false, 1}, Case{3, false, 3}, Case{0, true, 0}, Case{-2, true, 0}}) {
    view_->SetMaxHorizontalPageCount(c.max);
    Render();
    if (c.all_that_fit)
      EXPECT_GT(FirstRowPageCount(), 3) << c.max;
    else
      EXPECT_EQ(FirstRowPageCount(), c.expected) << c.max;
  }
}

TEST_F(PrintLayoutViewTest, RowsAlignAndARowWiderThanTheViewportStartsAtZero) {
  ActivateAndLayOut({0, 0, 30000, 30000});
  // With one page per row, the first page's left edge is also the row's left edge.
  view_->SetMaxHorizontalPageCount(1);
  // Fetches the info anew on each call, since a change of alignment regenerates the infos.
  const auto first_left = [&] { return view_->PageViewInfos().GetItem(0)->Bounds().left; };
  view_->SetPageHorizontalAlignment(PageAlignment::LeftJustify);
  Render();
  EXPECT_EQ(first_left(), 0);
  view_->SetPageHorizontalAlignment(PageAlignment::RightJustify);
  Render();
  // A copy of the rectangle, because its width is still needed after the next alignment has
  // replaced the infos.
  const Rect page = view_->PageViewInfos().GetItem(0)->Bounds();
  EXPECT_EQ(page.right, 30000);
  view_->SetPageHorizontalAlignment(PageAlignment::Center);
  Render();
  EXPECT_EQ(first_left(), (30000 - page.Width()) / 2);
  // Narrower than a page: right-justified, the row still starts at 0.
  view_->SetPageHorizontalAlignment(PageAlignment::RightJustify);
  // Without the floor at 0 the left edge would be 1000 less the page's width, a negative number.
  view_->OnResize({0, 0, 1000, 3000}, false);
  Render();
  EXPECT_EQ(first_left(), 0);
}

TEST_F(PrintLayoutViewTest, SettingARowPropertyToItsValueRegeneratesNothing) {
  ActivateAndLayOut();
  // Regenerated rows are new page view infos.
  const PageViewInfo* first = view_->PageViewInfos().GetItem(0);
  // Writes back the values just read, so neither setter has anything to change.
  view_->SetMaxHorizontalPageCount(view_->MaxHorizontalPageCount());
  view_->SetPageHorizontalAlignment(view_->PageHorizontalAlignment());
  EXPECT_EQ(view_->PageViewInfos().GetItem(0), first);
  view_->SetMaxHorizontalPageCount(2);
  // The old pointer is only compared here, not dereferenced, as its info may be gone.
  EXPECT_NE(view_->PageViewInfos().GetItem(0), first);
}

TEST_F(PrintLayoutViewTest, EnteringAHeaderWithoutACurrentPageChoosesTheLastPage) {
  PieceTable& header = AddHeader(u"head");
  ActivateAndLayOut();
  // With a single page the last page would be page 0, and the check for an index above 0 could not
  // pass.
  ASSERT_GT(Pages().Count(), 1);
  // Entering moves the caret into the header, which has no page of its own yet.
  Activate(header);
  // Entering lays the pages out again on the worker: the last page is the last one laid out then.
  EXPECT_GT(view_->PreferredPageIndex(), 0);
  EXPECT_LT(view_->PreferredPageIndex(), Pages().Count());
  // The kind of selection layout follows the active story: the header one while the header is
  // active, another again once the body is.
  EXPECT_NE(dynamic_cast<HeaderFooterSelectionLayout*>(&view_->SelectionLayout()), nullptr);
  EXPECT_EQ(view_->TextBoxPageIndex(), -1);
  Activate(Story());
  EXPECT_EQ(view_->TextBoxPageIndex(), -1);
  EXPECT_EQ(dynamic_cast<HeaderFooterSelectionLayout*>(&view_->SelectionLayout()), nullptr);
}

TEST_F(PrintLayoutViewTest, AHitTestForAHeaderNeverReachesTheBody) {
  PieceTable& header = AddHeader(u"head");
  ActivateAndLayOut();
  Page& page = *Pages().GetItem(0);
  ASSERT_NE(page.Header(), nullptr);
  // A row some way down the body, so that the point taken from it lies outside the header's band.
  const Row& body_row = *page.Areas().First()->Columns().First()->Rows().GetItem(3);
  // Calls HitTestPage on the first page directly, so finding the page from a point plays no part.
  // The story in the request decides which areas may answer.
  auto hit = [&](CustomPieceTable& story, Point point) {
    BoxHitTestRequest request(&story);
    request.logical_point = point;
    request.details_level = DocumentLayoutDetailsLevel::Row;
    auto result = std::make_unique<BoxHitTestResult>(&view_->DocumentLayout(), &story);
    view_->HitTestPage(page, request, *result);
    return result;
  };
  const Point in_body{body_row.Bounds().left + 10, body_row.Bounds().top + 5};
  std::unique_ptr<BoxHitTestResult> body_for_header = hit(header, in_body);
  EXPECT_NE(body_for_header->GetPageAreaValue(), page.Areas().First());
  EXPECT_EQ(body_for_header->GetRow(), nullptr);
  const Rect& band = page.Header()->Bounds();
  std::unique_ptr<BoxHitTestResult> in_header = hit(header, {band.left + 10, band.top + 5});
  EXPECT_EQ(in_header->GetPageAreaValue(), page.Header());
  // Another story than the main one and the page's own fails at the area.
  PieceTable& other = AddHeaderOfType(RichEditHeaderFooterType::Even);
  std::unique_ptr<BoxHitTestResult> elsewhere = hit(other, in_body);
  EXPECT_EQ(elsewhere->GetPageAreaValue(), nullptr);
  EXPECT_FALSE(elsewhere->IsValid(DocumentLayoutDetailsLevel::PageArea));
  const BoxHitTestRequest request = [&] {
    BoxHitTestRequest r(&Story());
    r.logical_point = in_body;
    return r;
  }();
  // Asked for the main story at the same point, the body answers.
  BoxHitTestRequest main_request(&Story());
  main_request.logical_point = request.logical_point;
  main_request.details_level = DocumentLayoutDetailsLevel::Row;
  BoxHitTestResult main_result(&view_->DocumentLayout(), &Story());
  view_->HitTestPage(page, main_request, main_result);
  EXPECT_EQ(main_result.GetPageAreaValue(), page.Areas().First());
  // Compares addresses: the hit has to return the very row the point was taken from.
  EXPECT_EQ(main_result.GetRow(), &body_row);
}

TEST_F(PrintLayoutViewTest, TheUnsupportedPageHooksRaiseNotImplemented) {
  ActivateAndLayOut();
  // The cast to a reference throws std::bad_cast if the view made another kind of painter, so the
  // test cannot go on with the wrong one.
  auto& painter = dynamic_cast<PrintLayoutViewPainter&>(*painter_);
  const PageViewInfo& page = *view_->PageViewInfos().GetItem(0);
  EXPECT_THROW(painter.DrawPageComments(page), NotImplemented);
  EXPECT_THROW(painter.DrawPageLayoutOverlays(page), NotImplemented);
}

}  // namespace
}  // namespace qw
