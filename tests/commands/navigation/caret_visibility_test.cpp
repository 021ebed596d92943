// Keeping the caret on screen, and the scroll commands beneath it, over a laid-out document of
// several pages in an 800 x 600 view.
#include "commands/navigation/caret_visibility_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/finally.h"
#include "commands/core/view_commands.h"
#include "commands/navigation/caret_navigation_commands.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/unit_converters.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"
#include "view/core/fake_scroll_bar.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"
#include "view/core/view_test_support.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::ViewFixture;

// Fixture for the tests that share one long document. The helpers move the selection, run a
// command and then look the rows up again in the layout, so each measurement reflects the scroll
// position at the moment of the call and none may be carried across a scroll.
class CaretVisibilityTest : public ::testing::Test {
 protected:
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  RichEditView& View() { return fixture_.View(); }
  // Equal arguments leave a bare caret. With start before end the caret sits at the end, which the
  // whole-lines test further down relies on.
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }
  // Reads the scroll position from the scroll bar adapter: 0 at the top of the document, growing
  // as the view moves down.
  int64_t TopInvisibleHeight() {
    return View().VerticalScrollController().ScrollBarAdapter().Value();
  }
  // The physical bounds of the row holding `log_position`, relative to the view's top; nullopt
  // when its page is not among the pages on screen.
  std::optional<Rect> RowOnScreen(int32_t log_position) {
    // A separate position object is used so that any log position can be measured, not just the
    // caret's, without moving the selection.
    std::unique_ptr<ExplicitCaretPosition> caret =
        View().CaretPosition().CreateExplicitCaretPosition(log_position);
    // Update has to run before the page view info is read. A row that cannot be laid out and a row
    // whose page is off screen both end as nullopt, so a caller's ASSERT_TRUE on the result covers
    // both cases.
    if (!caret->Update(DocumentLayoutDetailsLevel::Row) || caret->GetPageViewInfo() == nullptr)
      return std::nullopt;
    // The row's bounds are in its page's coordinates. Converting them through the page view info
    // takes in scroll and zoom, which makes them comparable with View().Bounds().
    return View().CreatePhysicalRectangle(*caret->GetPageViewInfo(),
                                          caret->LayoutPosition().GetRow()->Bounds());
  }
  int32_t ParagraphStart(int32_t index) {
    return fixture_.Story().Paragraphs()[index]->LogPosition();
  }
  // The default of -1 asks for no particular place, so the command scrolls only if the row is out
  // of view. 0 asks for the top of the view and 0.5 for its middle.
  void EnsureVisible(float relative = -1) {
    EnsureCaretVisibleVerticallyCommand command(fixture_.Control());
    command.SetRelativeCaretPosition(relative);
    command.Execute();
  }
  // A positive offset moves the view down the document, so rows already on screen move up by that
  // many pixels.
  void ScrollBy(int32_t pixels) {
    ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand command(fixture_.Control());
    command.SetPhysicalOffset(pixels);
    command.Execute();
  }
  // The first paragraph whose row lies wholly below the view.
  int32_t FirstParagraphBelowView() {
    // Paragraphs whose page is off screen give nullopt and are passed over, so a hit lies on a
    // page that is partly visible. The result is -1 when there is none, and callers must check
    // that before using it as an index.
    for (int32_t i = 0; i < fixture_.Story().Paragraphs().Count(); ++i) {
      const std::optional<Rect> row = RowOnScreen(ParagraphStart(i));
      // A row that starts exactly at the view's bottom edge shows no pixel, so equality counts as
      // below.
      if (row && row->top >= View().Bounds().bottom) return i;
    }
    return -1;
  }

  // GoogleTest builds a new fixture object for each test, so scrolling, zoom and selection in one
  // test do not reach the next.
  ViewFixture fixture_{testing::Paragraphs(150)};
};

TEST_F(CaretVisibilityTest, AVisibleRowWithoutRelativePositionScrollsAndRedrawsNothing) {
  Select(ParagraphStart(1), ParagraphStart(1));
  // Cleared after the selection is set, so that whatever the log holds at the end was caused by
  // the command alone.
  fixture_.Control().ClearViewLog();
  EnsureVisible();
  EXPECT_EQ(TopInvisibleHeight(), 0);
  EXPECT_EQ(fixture_.Control().ViewLog(), "");
}

TEST_F(CaretVisibilityTest, ARelativePositionPlacesTheRowAtThatShareOfTheFreeHeight) {
  Select(ParagraphStart(1), ParagraphStart(1));
  fixture_.Control().ClearViewLog();
  // The row is already visible here, as the test above shows, so this also proves that an explicit
  // relative position moves a row which would otherwise be left alone.
  EnsureVisible(0.5F);
  const std::optional<Rect> row = RowOnScreen(ParagraphStart(1));
  ASSERT_TRUE(row);
  // The free height is what the row leaves of the view. With a view 600 high and a row of 20, a
  // share of 0.5 puts the top at (600 - 20) / 2 = 290. The tolerance of 1 absorbs rounding.
  EXPECT_NEAR(row->top, (View().Bounds().Height() - row->Height()) / 2, 1);
  EXPECT_NE(fixture_.Control().ViewLog().find("refresh all"), std::string::npos);
}

TEST_F(CaretVisibilityTest, ScrollToCaretPutsTheRowAtTheRelativeHeightInsideOneUpdate) {
  const int32_t paragraph = 60;
  Select(ParagraphStart(paragraph), ParagraphStart(paragraph));
  int max_depth = 0;
  // The hooks stand in for the control's rendering, so they must still pass the begin and end
  // calls on to the view. The first one also records the deepest update level seen while drawing
  // starts.
  fixture_.Control().SetRendering(
      [&] {
        max_depth = std::max(max_depth, fixture_.Control().UpdateDepth());
        View().BeginDocumentRendering();
      },
      [&] { View().EndDocumentRendering(); });
  ScrollToCaret(fixture_.Control(), 0.0F);
  const std::optional<Rect> row = RowOnScreen(ParagraphStart(paragraph));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->top, View().Bounds().top) << "0 is the top of the view";
  // max_depth starts at 0, so a value of 1 shows both that rendering took place and that it
  // happened inside exactly one open update. Nested updates would give 2 or more.
  EXPECT_EQ(max_depth, 1) << "the commands run inside the control's update";
  // The update opened by ScrollToCaret must be closed again by the time it returns.
  EXPECT_EQ(fixture_.Control().UpdateDepth(), 0);
}

TEST(EnsureCaretVisibleVertically, CtrlEndInAFreshlyLoadedDocumentShowsTheStorysEnd) {
  ViewFixture fixture(testing::Paragraphs(300), RichEditViewType::PrintLayout, false);
  EndOfDocumentCommand(fixture.Control()).Execute();
  RichEditView& view = fixture.View();
  CaretPosition& caret = view.CaretPosition();
  // Drops the position cached by the command, so that Update looks the caret up again from the
  // current layout.
  caret.Invalidate();
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Row));
  ASSERT_NE(caret.GetPageViewInfo(), nullptr) << "the caret's page is on screen";
  const Rect row = view.CreatePhysicalRectangle(*caret.GetPageViewInfo(),
                                                caret.LayoutPosition().GetRow()->Bounds());
  EXPECT_GE(row.top, view.Bounds().top);
  EXPECT_LE(row.bottom, view.Bounds().bottom);
}

// The looks at the caret of one key see one layout while the worker lays out the rest: a key that
// takes the caret to a page not laid out yet shows it on screen where a layout finished
// afterwards puts it.
TEST(EnsureCaretVisibleVertically,
     AKeyToAPageNotLaidOutYetShowsTheCaretWhereTheFinishedLayoutHasIt) {
  using Press = std::function<void(IRichEditControl&)>;
  struct Case {
    const char* name;
    int32_t start_paragraph;  // where the caret stands before the key; -1: the story's end
    Press press;
  };
  // The cases cover jumps to either end, a move by a screen, and single steps from a caret far
  // below the view. In the last group even the starting row may not be laid out when the command
  // runs.
  const Case cases[] = {
      {"Ctrl+End", 0, [](IRichEditControl& c) { EndOfDocumentCommand(c).Execute(); }},
      {"Ctrl+Home from the end", -1,
       [](IRichEditControl& c) { StartOfDocumentCommand(c).Execute(); }},
      {"Page Down", 0, [](IRichEditControl& c) { NextScreenCommand(c).Execute(); }},
      {"Down far below the view", 400, [](IRichEditControl& c) { NextLineCommand(c).Execute(); }},
      {"Ctrl+Down far below the view", 400,
       [](IRichEditControl& c) { NextParagraphCommand(c).Execute(); }},
      {"Up far below the view", 500, [](IRichEditControl& c) { PreviousLineCommand(c).Execute(); }},
  };
  // Turns a page pointer into its index by identity, giving a number that can be compared between
  // the look during layout and the look after it. A page that is not in the collection gives -1.
  const auto index_of_page = [](RichEditView& view, const Page* page) {
    const PageCollection& pages = view.DocumentLayout().Pages();
    for (int32_t i = 0; i < pages.Count(); ++i)
      if (pages.GetItem(i) == page) return i;
    return -1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own document, because a layout completed by the previous case would leave
    // nothing for the worker to do.
    ViewFixture fixture(testing::Paragraphs(600), RichEditViewType::PrintLayout, false);
    RichEditView& view = fixture.View();
    PieceTable& story = fixture.Story();
    // A negative index selects the story's end; any other is used as a paragraph index, so 400
    // starts at the first position of paragraph 400.
    const int32_t start = c.start_paragraph < 0
                              ? story.DocumentEndLogPosition()
                              : story.Paragraphs()[c.start_paragraph]->LogPosition();
    Selection& selection = *fixture.Model().Selections().Full();
    selection.SetStart(start);
    selection.SetEnd(start);
    // The worker is started before the command, so that the command runs against a layout still
    // being built. The selection is already in place by then.
    view.Formatter()->Start();
    c.press(fixture.Control());

    // What the key left on screen, read while the worker may still be laying out.
    CaretPosition& caret = view.CaretPosition();
    // Declared outside the block because the values read while formatting is suspended are
    // compared with the finished layout further down.
    int32_t log_position = 0;
    int32_t page_index = -1;
    Rect row_in_page;
    Rect row_on_screen;
    {
      // Holds the worker still, so that the page, the row and the screen rectangle all come from
      // the same state of the layout.
      view.SuspendFormatting();
      // The ASSERT macros return from the test on failure. Tying the resume to scope exit keeps
      // such a return from leaving the formatter suspended.
      Finally resume([&view] { view.ResumeFormatting(); });
      // The command has moved the caret, so its new log position is kept for looking up the same
      // place later.
      log_position = caret.GetCaretLogPosition();
      ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Row));
      ASSERT_NE(caret.GetPageViewInfo(), nullptr) << "the caret's page is on screen";
      page_index = index_of_page(view, caret.LayoutPosition().GetPageValue());
      // Copied as a value, so the later comparison does not depend on this row box still existing.
      row_in_page = caret.LayoutPosition().GetRow()->Bounds();
      row_on_screen = view.CreatePhysicalRectangle(*caret.GetPageViewInfo(), row_in_page);
    }
    EXPECT_GE(row_on_screen.top, view.Bounds().top);
    EXPECT_LE(row_on_screen.bottom, view.Bounds().bottom);

    // The whole document laid out, then the same place looked up afresh.
    view.Formatter()->WaitForPrimaryLayoutComplete();
    fixture.Render();
    // A new position object carries nothing over from the earlier look, so its result comes from
    // the finished layout.
    std::unique_ptr<ExplicitCaretPosition> fresh = caret.CreateExplicitCaretPosition(log_position);
    ASSERT_TRUE(fresh->Update(DocumentLayoutDetailsLevel::Row));
    EXPECT_EQ(index_of_page(view, fresh->LayoutPosition().GetPageValue()), page_index);
    EXPECT_EQ(fresh->LayoutPosition().GetRow()->Bounds(), row_in_page);
    ASSERT_NE(fresh->GetPageViewInfo(), nullptr) << "still on screen once laid out";
    // Uses the earlier row bounds with the new page view info. As the bounds are the same on both
    // sides, a difference here means that the page moved on screen or the view scrolled.
    EXPECT_EQ(view.CreatePhysicalRectangle(*fresh->GetPageViewInfo(), row_in_page), row_on_screen);
  }
}

TEST(EnsureCaretVisibleVertically, TheRelativePositionIsCappedAtOneAndANegativeOneMeansNone) {
  ViewFixture fixture;
  EnsureCaretVisibleVerticallyCommand command(fixture.Control());
  EXPECT_EQ(command.RelativeCaretPosition(), -1.0F);
  // Only the upper end is limited: 3 becomes 1, while -5 below is kept as it is and not turned
  // into -1. Code that tests for "no position" must therefore check for a negative value, not for
  // -1.
  command.SetRelativeCaretPosition(3.0F);
  EXPECT_EQ(command.RelativeCaretPosition(), 1.0F);
  command.SetRelativeCaretPosition(-5.0F);
  EXPECT_EQ(command.RelativeCaretPosition(), -5.0F);
}

TEST_F(CaretVisibilityTest, ARowJustBelowTheViewScrollsByExactlyTheMissingDistance) {
  const int32_t below = FirstParagraphBelowView();
  ASSERT_GE(below, 0);
  // The optional holds a value because FirstParagraphBelowView returns only paragraphs whose row
  // was found on screen pages.
  const Rect before = *RowOnScreen(ParagraphStart(below));
  Select(ParagraphStart(below), ParagraphStart(below));
  EnsureVisible();
  const std::optional<Rect> after = RowOnScreen(ParagraphStart(below));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->bottom, View().Bounds().bottom);
  // The row must move up by just the part that was cut off. With the view ending at 600 and a row
  // from 610 to 630, the scroll is 30 and the row ends up from 580 to 600.
  EXPECT_EQ(before.top - after->top, before.bottom - View().Bounds().bottom);
}

TEST_F(CaretVisibilityTest, ACaretFarOutOfViewIsBroughtBackBothWays) {
  // Down to the last page, whose rows are not on screen yet, then back up to the first row.
  const int32_t last = fixture_.Story().Paragraphs().Count() - 1;
  Select(ParagraphStart(last), ParagraphStart(last));
  EnsureVisible();
  std::optional<Rect> row = RowOnScreen(ParagraphStart(last));
  ASSERT_TRUE(row) << "the last page is on screen";
  EXPECT_GE(row->top, View().Bounds().top);
  EXPECT_LE(row->bottom, View().Bounds().bottom);
  EXPECT_GT(TopInvisibleHeight(), 0);
  Select(0, 0);
  EnsureVisible();
  row = RowOnScreen(0);
  ASSERT_TRUE(row);
  // A row above the view is aligned with the view's top edge. The test checks that rather than a
  // scroll value of 0, since the space above the first row on its page may stay hidden.
  EXPECT_EQ(row->top, View().Bounds().top);
}

TEST_F(CaretVisibilityTest, WholeLinesSelectedAboveTheViewShowTheLastSelectedRow) {
  const int32_t end = ParagraphStart(40);
  // The row at the top of the view, then scrolled just above it, its page still on screen.
  auto scroll_above = [&] {
    // Collapsing the selection first makes the helper repeatable after a range has been selected.
    // A row 20 high placed at the top and scrolled by three heights ends up from -60 to -40.
    Select(end, end);
    EnsureVisible(0.0F);
    const std::optional<Rect> row = RowOnScreen(end);
    ASSERT_TRUE(row);
    ScrollBy(row->Height() * 3);
    ASSERT_LT(RowOnScreen(end)->bottom, View().Bounds().top);
  };
  scroll_above();
  // The selection ends at the first position of paragraph 40, so nothing in the caret's own row is
  // selected. The last row with selected text is that of paragraph 39, and that is the one to
  // show.
  Select(ParagraphStart(30), end);
  EnsureVisible();
  const std::optional<Rect> selected = RowOnScreen(ParagraphStart(39));
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->top, View().Bounds().top) << "the row before the caret's is at the top";

  // Without a selection the caret's own row goes to the top.
  scroll_above();
  EnsureVisible();
  const std::optional<Rect> caret_row = RowOnScreen(end);
  ASSERT_TRUE(caret_row);
  EXPECT_EQ(caret_row->top, View().Bounds().top);
}

TEST_F(CaretVisibilityTest, APageMoveShowsTheTargetItsOffsetTimesTheZoomBelowTheTop) {
  View().SetZoomFactor(2.0F);
  // Rendered after the zoom changes, so that pages are placed at the new scale before the target
  // is taken from them.
  fixture_.Render();
  // Ctrl+Page Down's target: the first row of the second page.
  const Page& second = *View().DocumentLayout().Pages().GetItem(1);
  const int32_t start = second.GetFirstPosition(fixture_.Story()).LogPosition();
  Select(start, start);
  EnsureCaretVisibleVerticallyForMovePrevNextPageCommand command(fixture_.Control());
  command.SetPhysicalOffsetAboveTargetRow(20);
  command.Execute();
  const std::optional<Rect> row = RowOnScreen(start);
  ASSERT_TRUE(row);
  // The offset is given unzoomed: 20 at a zoom of 2 becomes 40 pixels on screen, give or take 1
  // for rounding.
  EXPECT_NEAR(row->top - View().Bounds().top, 40, 1);
}

TEST(ScrollCommands, FiftyDocumentsUpAtTheTopScrollNothingAndReportIt) {
  ViewFixture fixture(testing::Paragraphs(150));
  ScrollVerticallyByPhysicalOffsetCommand up(fixture.Control());
  // The view is at the top already, so moving up changes nothing, and the command reports that as
  // not executed successfully.
  up.SetPhysicalOffset(-50);
  up.Execute();
  EXPECT_FALSE(up.ExecutedSuccessfully());
  ScrollVerticallyByPhysicalOffsetCommand down(fixture.Control());
  EXPECT_EQ(down.PhysicalOffset(), 50) << "layout units of a document-unit model";
  down.Execute();
  EXPECT_TRUE(down.ExecutedSuccessfully());
  EXPECT_GT(fixture.View().PageViewInfoGenerator().TopInvisibleHeight(), 0);
}

TEST(ScrollCommands, TheLogicalOffsetIsScaledByTheZoom) {
  ViewFixture fixture(testing::Paragraphs(150));
  ScrollVerticallyByLogicalOffsetCommand command(fixture.Control());
  EXPECT_EQ(command.LogicalOffset(), fixture.Model().UnitConverter().DocumentsToModelUnits(150));
  // The zoom changes after the command was built, so the 66 expected below (33 * 2) also shows
  // that the zoom is read when the offset is asked for, not at construction.
  fixture.View().SetZoomFactor(2.0F);
  command.SetLogicalOffset(33);
  EXPECT_EQ(command.AbsolutePhysicalVerticalOffset(), 66);
  command.Execute();
  EXPECT_TRUE(command.ExecutedSuccessfully());
}

TEST(ScrollCommands, ScrollingPastThePlacedPagesPlacesThemFromTheNewTop) {
  ViewFixture fixture(testing::Paragraphs(400));
  RichEditView& view = fixture.View();
  const int64_t total_before = view.PageViewInfoGenerator().TotalHeight();
  // Heights are 64-bit while the setter takes 32 bits, hence the cast. Half of the total height
  // lands well past the pages placed at first.
  const int32_t offset = static_cast<int32_t>(total_before / 2);
  ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand command(fixture.Control());
  command.SetPhysicalOffset(offset);
  command.Execute();
  EXPECT_TRUE(command.ExecutedSuccessfully());
  // Generating pages at the new top must not add the offset a second time, so the hidden height
  // equals the offset exactly.
  EXPECT_EQ(view.PageViewInfoGenerator().TopInvisibleHeight(), offset) << "moved once, not twice";
  EXPECT_FALSE(view.PageViewInfos().IsEmpty()) << "pages are on screen at the new top";
}

// Horizontal scrolling needs the control's bar: without one the view keeps no left offset.
class HorizontalTest : public ::testing::Test {
 protected:
  HorizontalTest() {
    // The bars are attached before the view type is set and rendered, so that the horizontal range
    // is worked out with them present. The zoom of 3 makes the page wider than the view, which
    // leaves something to scroll.
    fixture_.Control().SetScrollBars(&vertical_, &horizontal_);
    fixture_.SetViewType(RichEditViewType::PrintLayout);
    fixture_.View().SetZoomFactor(3.0F);
    fixture_.Render();
  }
  ScrollBarAdapter& Adapter() {
    return fixture_.View().HorizontalScrollController().ScrollBarAdapter();
  }
  void Select(int32_t position) {
    fixture_.Model().Selections().Full()->SetStart(position);
    fixture_.Model().Selections().Full()->SetEnd(position);
  }

  // The control keeps pointers to both bars. Members are destroyed in reverse order, so declaring
  // the bars before fixture_ lets them outlive it.
  testing::FakeScrollbar vertical_;
  testing::FakeScrollbar horizontal_;
  ViewFixture fixture_{u"a line of text that runs well across the page at this zoom, to its right"};
};

TEST_F(HorizontalTest, TheCaretLandsAtTwoThirdsOfTheWidthWithinItsColumnAndPage) {
  RichEditView& view = fixture_.View();
  CaretPosition& caret = view.CaretPosition();
  const int32_t end = fixture_.Story().DocumentEndLogPosition();
  Select(end);
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
  // Converts the view's bounds to page coordinates, the same ones the caret bounds use, so the two
  // can be compared.
  const Rect visible = view.CreateLogicalRectangle(*caret.GetPageViewInfo(), view.Bounds());
  const Rect bounds = caret.CalculateCaretBounds();
  ASSERT_GT(bounds.right, visible.right) << "the caret starts right of the view";
  EnsureCaretVisibleHorizontallyCommand(fixture_.Control()).Execute();
  // For a caret at 900 and a visible width of 300 this gives 900 - 200 = 700. The result is then
  // raised to the column's left edge and lastly held to the page's right edge less the visible
  // width.
  int64_t expected = bounds.left - visible.Width() * 2 / 3;
  expected = std::max<int64_t>(expected, caret.LayoutPosition().GetColumn()->Bounds().left);
  expected = std::min<int64_t>(
      expected, caret.LayoutPosition().GetPageValue()->Bounds().right - visible.Width());
  EXPECT_EQ(Adapter().Value(), expected);
  EXPECT_EQ(view.PageViewInfoGenerator().LeftInvisibleWidth(), expected);

  // Back at the start: never left of the column.
  Select(0);
  EnsureCaretVisibleHorizontallyCommand(fixture_.Control()).Execute();
  EXPECT_EQ(Adapter().Value(), caret.LayoutPosition().GetColumn()->Bounds().left);
}

TEST_F(HorizontalTest, TheHorizontalScrollCommandMovesByItsOffsetUntilTheEnd) {
  // The start value is read rather than taken as 0, so the check holds whatever offset the setup
  // left.
  const int64_t before = Adapter().Value();
  ScrollHorizontallyByPhysicalOffsetCommand command(fixture_.Control());
  EXPECT_EQ(command.PhysicalOffset(), 50);
  command.Execute();
  EXPECT_TRUE(command.ExecutedSuccessfully());
  EXPECT_EQ(Adapter().Value(), before + 50);
  ScrollHorizontallyByPhysicalOffsetCommand far(fixture_.Control());
  // Far more than the page's width, so the scroll stops at the right end. The next command, with
  // its default offset of 50, then has nowhere to go.
  far.SetPhysicalOffset(1'000'000);
  far.Execute();
  ScrollHorizontallyByPhysicalOffsetCommand again(fixture_.Control());
  again.Execute();
  EXPECT_FALSE(again.ExecutedSuccessfully()) << "already at the right end";
}

}  // namespace
}  // namespace qw
