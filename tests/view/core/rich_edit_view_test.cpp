// The view over a real layout of a real model, driven through the recording fake control: zoom
// and bounds, activation, page generation completing the visible area, coordinates, hit tests,
// the selection kept to visible text, the queued interface work and the view repository.
#include "view/core/rich_edit_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/finally.h"
#include "layout/boxes/row.h"
#include "model/document/document_events.h"
#include "model/document/floating_object_layout_modifier.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/character_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "support/walk_environment.h"
#include "view_test_support.h"

namespace qw {
namespace {

using testing::TestView;
using testing::ViewTest;

TEST_F(ViewTest, ZoomIsClampedAndAnUnchangedValueRaisesNothing) {
  int changing = 0;
  int changed = 0;
  view_->ZoomChanging().Add([&](RichEditView&) { ++changing; });
  view_->ZoomChanged().Add([&](RichEditView&) { ++changed; });
  struct Case {
    float value;
    float stored;
  };
  for (const Case& c :
       {Case{0.0F, 0.0001F}, Case{-3.0F, 0.0001F}, Case{20000.0F, 10000.0F}, Case{2.5F, 2.5F}}) {
    view_->SetZoomFactor(c.value);
    EXPECT_FLOAT_EQ(view_->ZoomFactor(), c.stored) << c.value;
  }
  // 0 and -3 both store 0.0001: the second raised nothing.
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);
  control_->ClearViewLog();
  view_->SetZoomFactor(2.5F);
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(control_->ViewLog(), "");
  view_->SetZoomFactor(1.0F);
  EXPECT_NE(control_->ViewLog().find("refresh zoom update ui"), std::string::npos)
      << control_->ViewLog();
  EXPECT_FLOAT_EQ(view_->ScaleFactor(), 1.0F);
  control_->SetDpiScaleFactor(1.5F);
  EXPECT_FLOAT_EQ(view_->ScaleFactor(), 1.5F);
}

TEST_F(ViewTest, BoundsAreAtLeastFiveByFive) {
  EXPECT_EQ(view_->Bounds(), (Rect{0, 0, 5, 5}));
  view_->SetBounds({10, 20, 10, 20});
  EXPECT_EQ(view_->Bounds(), (Rect{10, 20, 15, 25}));
  view_->SetBounds({0, 0, 300, 2});
  EXPECT_EQ(view_->Bounds(), (Rect{0, 0, 300, 5}));
}

TEST_F(ViewTest, CorrectZoomFactorFollowsTheZoomLimitsSilently) {
  struct Case {
    float min;
    float max;
    float zoom;
  };
  RichEditBehaviorOptions& behavior = *control_->Options().Behavior();
  int changed = 0;
  view_->ZoomChanged().Add([&](RichEditView&) { ++changed; });
  for (const Case& c : {Case{0.5F, 5.0F, 1.0F}, Case{2.0F, 5.0F, 2.0F}, Case{0.1F, 0.5F, 0.5F}}) {
    behavior.SetMaxZoomFactor(5.0F);
    behavior.SetMinZoomFactor(c.min);
    behavior.SetMaxZoomFactor(c.max);
    view_->CorrectZoomFactor();
    EXPECT_FLOAT_EQ(view_->ZoomFactor(), c.zoom) << c.min << " " << c.max;
  }
  EXPECT_EQ(changed, 0);
}

TEST_F(ViewTest, ActivationLaysOutAndShowsTheFirstPages) {
  ActivateAndLayOut();
  ASSERT_GT(Pages().Count(), 2);
  ASSERT_FALSE(view_->PageViewInfos().IsEmpty());
  EXPECT_TRUE(view_->PageViewInfoGenerationComplete());
  EXPECT_EQ(view_->PageViewInfos().First()->Index(), 0);
  EXPECT_EQ(view_->PageCount(), Pages().Count());
  // Every shown page is finished for painting.
  for (int32_t i = 0; i < view_->PageViewInfos().Count(); ++i)
    EXPECT_TRUE(view_->PageViewInfos().GetItem(i)->GetPage()->SecondaryFormattingComplete()) << i;
  EXPECT_GT(view_->vertical_updates, 0);
  EXPECT_GT(view_->horizontal_updates, 0);
  // The page gaps are 38 pixels at least, whatever the zoom.
  const int32_t gap = view_->PageViewInfoGenerator().HorizontalPageGap();
  const int32_t pixels_in_units = Model().LayoutUnitConverter().PixelsToLayoutUnits(38, 96.0F);
  EXPECT_EQ(gap,
            std::max(pixels_in_units, Model().LayoutUnitConverter().DocumentsToLayoutUnits(30)));
}

TEST_F(ViewTest, APageNarrowerThanTheViewNeedsNoHorizontalScrolling) {
  ActivateAndLayOut();
  const PageViewInfo* widest = view_->GetWidestPageViewInfo();
  ASSERT_NE(widest, nullptr);
  view_->SetZoomFactor(0.25F);
  EXPECT_EQ(view_->GetOptimalLeftInvisibleWidth(*view_->GetWidestPageViewInfo()), 0);
  view_->EnsureOptimalHorizontalScrollPosition();
  EXPECT_EQ(view_->PageViewInfoGenerator().LeftInvisibleWidth(), 0);
  // At a zoom where the page is wider than the view, the text column is brought into view.
  view_->SetZoomFactor(4.0F);
  ASSERT_NE(view_->GetWidestPageViewInfo(), nullptr);
  EXPECT_GT(view_->GetOptimalLeftInvisibleWidth(*view_->GetWidestPageViewInfo()), 0);
}

TEST_F(ViewTest, PaintingWithEveryPageScrolledAwayAnchorsOnTheLastPage) {
  ActivateAndLayOut();
  view_->SuspendFormatting();
  view_->ResetPages(PageGenerationStrategyType::RunningHeight);
  view_->PageViewInfoGenerator().SetTopInvisibleHeight(INT64_C(1) << 40);
  view_->GeneratePages();
  view_->ResumeFormatting();
  ASSERT_TRUE(view_->PageViewInfos().IsEmpty());
  Render();
  ASSERT_FALSE(view_->PageViewInfos().IsEmpty());
  EXPECT_EQ(view_->PageViewInfos().Last()->Index(), Pages().Count() - 1);
}

TEST_F(ViewTest, ZoomRearrangesThePageRows) {
  ActivateAndLayOut();
  view_->SetZoomFactor(2.0F);
  ASSERT_FALSE(view_->PageViewInfos().IsEmpty());
  // A page's cell is its width and one gap (set for the new zoom), scaled and rounded up.
  const PageViewInfo& first = *view_->PageViewInfos().First();
  const int32_t gap = view_->PageViewInfoGenerator().HorizontalPageGap();
  EXPECT_EQ(gap, std::max(Model().LayoutUnitConverter().DocumentsToLayoutUnits(30) / 2,
                          (Model().LayoutUnitConverter().PixelsToLayoutUnits(38, 96.0F) + 1) / 2));
  EXPECT_EQ(first.Bounds().Width(), (first.GetPage()->Bounds().Width() + gap) * 2);
  view_->SetZoomFactor(0.1F);
  // Small pages share rows: more of them are shown.
  EXPECT_GT(view_->PageViewInfos().Count(), 1);
}

TEST_F(ViewTest, PhysicalAndLogicalCoordinatesAreInverse) {
  ActivateAndLayOut();
  view_->SetZoomFactor(2.0F);
  const PageViewInfo& info = *view_->PageViewInfos().First();
  const Rect logical{100, 200, 500, 260};
  const Rect physical = view_->CreatePhysicalRectangle(info, logical);
  // The page is wider than the view at this zoom: it is scrolled to its optimal left.
  EXPECT_GT(view_->GetPhysicalLeftInvisibleWidth(), 0);
  EXPECT_EQ(physical.left, info.ClientBounds().left + 200 - view_->GetPhysicalLeftInvisibleWidth());
  EXPECT_EQ(physical.top, info.ClientBounds().top + 400);
  EXPECT_EQ(view_->CreateLogicalRectangle(info, physical), logical);
  EXPECT_EQ(view_->CreatePhysicalRectangleFast(info, logical), physical);
  const Point p{info.ClientBounds().left + 31, info.ClientBounds().top + 17};
  const Point back =
      view_->CreatePhysicalPoint(info, view_->CreateLogicalPoint(info.ClientBounds(), p));
  EXPECT_NEAR(back.x, p.x, 1);
  EXPECT_NEAR(back.y, p.y, 1);
}

TEST_F(ViewTest, StrictHitTestsFindPagesAndMissBetweenThem) {
  ActivateAndLayOut();
  const PageViewInfo& first = *view_->PageViewInfos().First();
  const Rect& client = first.ClientBounds();
  // Inside the first page's text area: page and row found.
  const Point inside{client.left + client.Width() / 2, client.top + client.Height() / 10};
  std::unique_ptr<BoxHitTestResult> page_hit =
      view_->CalculateHitTest(inside, DocumentLayoutDetailsLevel::Page);
  ASSERT_NE(page_hit, nullptr);
  EXPECT_EQ(page_hit->GetPageValue(), first.GetPage());
  std::unique_ptr<BoxHitTestResult> nearest = view_->CalculateNearestPageHitTest(inside, false);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->GetPageValue(), first.GetPage());
  // In the gap below the first page's client area: nothing, and an empty core result.
  const Point gap{client.left + 10, client.bottom};
  EXPECT_EQ(view_->CalculateHitTest(gap, DocumentLayoutDetailsLevel::Page), nullptr);
  BoxHitTestRequest request(Model().MainPieceTable());
  request.physical_point = gap;
  std::unique_ptr<BoxHitTestResult> core = view_->HitTestCore(request, true);
  ASSERT_NE(core, nullptr);
  EXPECT_FALSE(core->IsValid(DocumentLayoutDetailsLevel::Page));
  EXPECT_EQ(view_->GetPageViewInfoFromPoint({-100, -100}, true), nullptr);
}

// A page scrolled into view gets its secondary pass when it is painted. A hit test or a caret
// before that (Page Down places the caret at the point it kept, on the page now there) finishes
// the page first: the rows it reads are where the pass puts them. Here the page's pass was
// dropped as a take-back of kept pages drops it.
TEST_F(ViewTest, AHitTestOrACaretOnAPageScrolledToBeforeItIsPaintedFinishesThePage) {
  ActivateAndLayOut();
  const int32_t index = Pages().Count() - 1;
  ASSERT_GT(index, 2);
  Page& page = *Pages().GetItem(index);
  for (const bool caret : {false, true}) {
    SCOPED_TRACE(caret ? "caret" : "hit test");
    page.SetSecondaryFormattingComplete(false);
    view_->ScrollToPage(index);
    ASSERT_EQ(view_->PageViewInfos().First()->GetPage(), &page);
    if (caret) {
      // Inside an update already begun, as a command's caret is.
      view_->SuspendFormatting();
      view_->EnsurePageSecondaryFormattingComplete(page);
      view_->ResumeFormatting();
    } else {
      const Rect& client = view_->PageViewInfos().First()->ClientBounds();
      BoxHitTestRequest request(Model().MainPieceTable());
      request.physical_point = {client.left + client.Width() / 2,
                                client.top + client.Height() / 10};
      request.details_level = DocumentLayoutDetailsLevel::Character;
      ASSERT_NE(view_->HitTestCore(request, false), nullptr);
    }
    EXPECT_TRUE(page.SecondaryFormattingComplete());
  }
}

TEST_F(ViewTest, InvisiblePageIndexesAroundTheShownRows) {
  ActivateAndLayOut();
  EXPECT_EQ(view_->CalculateFirstInvisiblePageIndexBackward(), -1);
  EXPECT_EQ(view_->CalculateFirstInvisiblePageIndexForward(),
            view_->PageViewInfos().Last()->Index() + 1);
  control_->ClearViewLog();
  view_->ScrollToPage(2);
  EXPECT_NE(control_->ViewLog().find("visible pages"), std::string::npos);
  ASSERT_FALSE(view_->PageViewInfos().IsEmpty());
  EXPECT_EQ(view_->PageViewInfos().First()->Index(), 2);
  EXPECT_EQ(view_->CalculateFirstInvisiblePageIndexBackward(), 1);
  EXPECT_EQ(view_->LookupPageViewInfoByPage(*Pages().GetItem(2)), view_->PageViewInfos().First());
  EXPECT_EQ(view_->LookupPageViewInfoByPage(*Pages().GetItem(0)), nullptr);
}

struct HideModifier : RunPropertyModifierBase {
  void ModifyTextRun(RunBase& run, int32_t) override {
    static_cast<TextRunBase&>(run).CharacterProperties().SetHidden(true);
  }
};

TEST_F(ViewTest, AnEmptySelectionAfterHiddenTextMovesToTheNextVisiblePosition) {
  PieceTable& story = *Model().MainPieceTable();
  HideModifier hide;
  story.Formatting().ApplyCharacterFormatting(2, 4, hide);  // "ragr" of the first paragraph
  SimpleSelection& selection = Model().Selection();
  selection.SetStart(4);
  selection.SetEnd(4);
  view_->ValidateSelectionToVisibleText();
  EXPECT_EQ(selection.Start(), 6);
  EXPECT_EQ(selection.End(), 6);
  // A selection that ends in hidden text ends after it; one wholly hidden collapses.
  selection.SetStart(0);
  selection.SetEnd(4);
  view_->ValidateSelectionToVisibleText();
  EXPECT_EQ(selection.Start(), 0);
  EXPECT_EQ(selection.End(), 6);
  selection.SetStart(3);
  selection.SetEnd(5);
  view_->ValidateSelectionToVisibleText();
  EXPECT_EQ(selection.Start(), selection.End());
  // Visible text is left as it is.
  selection.SetStart(7);
  selection.SetEnd(9);
  view_->ProcessSelectionChanges({DocumentModelChangeAction::ValidateSelectionInterval});
  EXPECT_EQ(selection.Start(), 7);
  EXPECT_EQ(selection.End(), 9);
}

// An undo that shortened the story can leave the selection past its end, where no run is: it
// ends at the story's end instead of raising.
TEST_F(ViewTest, ASelectionPastTheStorysEndEndsAtTheEnd) {
  PieceTable& story = *Model().MainPieceTable();
  const int32_t last = story.DocumentEndLogPosition();
  SimpleSelection& selection = Model().Selection();
  selection.SetStart(last - 2);
  selection.SetEnd(last + 40);
  view_->ValidateSelectionToVisibleText();
  EXPECT_EQ(selection.Start(), last - 2);
  EXPECT_EQ(selection.End(), last);
}

TEST_F(ViewTest, WorkQueuedFromTheFormattingThreadIsDroppedOnceFormattingStopped) {
  view_->Activate({0, 0, 800, 600});
  formatter_->WaitForPrimaryLayoutComplete();
  const int before = view_->vertical_updates;
  view_->StopFormatting();
  queue_.RunPending();
  EXPECT_EQ(view_->vertical_updates, before);
  EXPECT_GT(view_->SuspendFormattingCount(), 0);
}

TEST_F(ViewTest, TheWorkerFillsTheVisibleAreaAndTheInterfaceThreadCatchesUp) {
  formatter_->Start();
  view_->Activate({0, 0, 800, 600});
  Render();
  queue_.PumpUntil([this] {
    formatter_->SuspendWorkThread();
    const bool done = formatter_->PrimaryLayoutComplete();
    formatter_->ResumeWorkThread();
    return done;
  });
  Render();
  EXPECT_TRUE(view_->PageViewInfoGenerationComplete());
  EXPECT_FALSE(view_->PageViewInfos().IsEmpty());
  // Hit tests on the interface thread take the token while the worker may run.
  const Rect& client = view_->PageViewInfos().First()->ClientBounds();
  EXPECT_NE(view_->GetPageViewInfoFromPoint({client.left + 5, client.top + 5}, true), nullptr);
}

class TwoViewsRepository : public RichEditCustomViewRepository {
 public:
  explicit TwoViewsRepository(IRichEditControl& control) : RichEditCustomViewRepository(control) {
    Initialize();
  }

 protected:
  void CreateViews() override {
    AddView(RichEditView::Create<TestView>(RichEditControl(), RichEditViewType::Draft));
    AddView(RichEditView::Create<TestView>(RichEditControl(), RichEditViewType::PrintLayout));
    AddView(RichEditView::Create<TestView>(RichEditControl(), RichEditViewType::Draft));
  }
};

TEST_F(ViewTest, GetViewByTypeAnswersTheViewAddedLast) {
  TwoViewsRepository repository(*control_);
  ASSERT_EQ(repository.ViewCount(), 3);
  EXPECT_EQ(repository.GetViewByType(RichEditViewType::Draft), repository.Views(2));
  EXPECT_EQ(repository.GetViewByType(RichEditViewType::PrintLayout), repository.Views(1));
  EXPECT_EQ(repository.GetViewByType(RichEditViewType::Simple), nullptr);
  EXPECT_EQ(static_cast<int>(RichEditViewType::Simple), 0);
  EXPECT_EQ(static_cast<int>(RichEditViewType::Draft), 1);
  EXPECT_EQ(static_cast<int>(RichEditViewType::PrintLayout), 2);
}

TEST_F(ViewTest, PaddingChangesAskForAResizeAndScaleWithTheDpi) {
  control_->ClearViewLog();
  view_->SetPadding({4, 8, 4, 8});
  EXPECT_EQ(control_->ViewLog(), "resize ");
  view_->SetPadding({4, 8, 4, 8});
  EXPECT_EQ(control_->ViewLog(), "resize ");
  control_->SetDpiScaleFactor(2.0F);
  EXPECT_EQ(view_->ActualPadding(), (Rect{8, 16, 8, 16}));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Zoom, resize, scrolling, typing, hit tests and painting in a seeded random order while the
// worker lays out: after every paint every shown page whose rows are laid out is finished, and
// every hit test answers a page that is shown. QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and
// QW_RANDOM_STEPS walk other seeds or longer; each seed walks on from where the one before left the
// view, so a batch replays from its first seed.
TEST_F(ViewTest, RandomWalkOverZoomScrollEditAndHitTests) {
  formatter_->Start();
  view_->Activate({0, 0, 800, 600});
  PieceTable& story = *Model().MainPieceTable();
  // Each update of the model suspends the view's formatting, as the document server has it do:
  // the zoom works the scroll position out inside one, from widths the worker writes.
  DocumentEvents& events = Model().Events();
  const EventToken begin_update = events.BeginDocumentUpdate().Add(
      [this](DocumentModel*, const EventArgs&) { view_->OnBeginDocumentUpdate(); });
  const EventToken end_update = events.EndDocumentUpdate().Add(
      [this](DocumentModel*, const DocumentUpdateCompleteEventArgs&) {
        view_->OnEndDocumentUpdate();
      });
  const Finally unsubscribe([&] {
    events.BeginDocumentUpdate().Remove(begin_update);
    events.EndDocumentUpdate().Remove(end_update);
  });
  auto walk = [&](uint32_t seed, uint32_t steps) {
    uint32_t state = seed;
    auto next = [&state](uint32_t bound) {
      state = state * 1103515245U + 12345U;
      return (state >> 8) % bound;
    };
    for (uint32_t step = 0; step < steps; ++step) {
      switch (next(6)) {
        case 0:
          view_->SetZoomFactor(0.1F + static_cast<float>(next(400)) / 100.0F);
          break;
        case 1:
          view_->OnResize(
              {0, 0, static_cast<int32_t>(next(1500)), static_cast<int32_t>(next(1200))}, false);
          break;
        case 2:
          formatter_->WaitForPrimaryLayoutComplete();
          view_->ScrollToPage(
              static_cast<int32_t>(next(static_cast<uint32_t>(view_->PageCount()))));
          break;
        case 3: {
          // Typing as the control does it: suspended, the layout reset from the change, the
          // formatter told, then the pages shown again.
          view_->OnBeginDocumentUpdate();
          const int32_t at =
              static_cast<int32_t>(next(static_cast<uint32_t>(story.DocumentEndLogPosition())));
          story.InsertText(at, u"typed ");
          DocumentModelPosition from = DocumentModelPosition::FromLogPosition(&story, at);
          if (IParagraphBoxCollection* boxes =
                  story.Paragraphs()[from.ParagraphIndex()]->BoxCollection())
            boxes->InvalidateBoxes();
          view_->FormattingController().ResetFrom(from, false);
          formatter_->UpdateSecondaryPositions(from, from);
          formatter_->NotifyDocumentChanged(from, from,
                                            DocumentLayoutResetType::PrimaryLayoutFormPosition);
          view_->ResetPages(PageGenerationStrategyType::RunningHeight);
          view_->GeneratePages();
          view_->OnEndDocumentUpdate();
          break;
        }
        case 4: {
          const Point point{static_cast<int32_t>(next(1500)), static_cast<int32_t>(next(1200))};
          if (std::unique_ptr<BoxHitTestResult> hit =
                  view_->CalculateHitTest(point, DocumentLayoutDetailsLevel::Row)) {
            view_->SuspendFormatting();
            EXPECT_NE(view_->LookupPageViewInfoByPage(*hit->GetPageValue()), nullptr) << step;
            view_->ResumeFormatting();
          }
          break;
        }
        default:
          Render();
          view_->SuspendFormatting();
          for (int32_t i = 0; i < view_->PageViewInfos().Count(); ++i) {
            // A shown page that the worker is laying out again after an edit is finished later.
            Page* page = view_->PageViewInfos().GetItem(i)->GetPage();
            if (page->PrimaryFormattingComplete()) {
              EXPECT_TRUE(page->SecondaryFormattingComplete()) << step;
            }
          }
          view_->ResumeFormatting();
          break;
      }
      queue_.RunPending();
    }
  };
  const testing::WalkRange range = testing::WalkFromEnvironment(12345, 1, 120);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    walk(seed, range.steps);
  }
  formatter_->WaitForPrimaryLayoutComplete();
  Render();
  EXPECT_FALSE(view_->PageViewInfos().IsEmpty());
  EXPECT_EQ(view_->SuspendFormattingCount(), 0);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Objects in front of the text are searched from the topmost down, then those behind it; the
// predicate can pass over an object.
TEST_F(ViewTest, FloatingObjectHitTestFindsTheTopmostAcceptedObject) {
  Ref<Page> page = MakeRef<Page>();
  auto add = [](FloatingObjectBoxList& list, const Rect& bounds) {
    Ref<FloatingObjectBox> box = MakeRef<FloatingObjectBox>();
    box->SetBounds(bounds);
    list.Add(box.Get());
    return box;
  };
  Ref<FloatingObjectBox> lower = add(page->FloatingObjects(), {0, 0, 100, 100});
  Ref<FloatingObjectBox> upper = add(page->FloatingObjects(), {50, 50, 150, 150});
  Ref<FloatingObjectBox> behind = add(page->BackgroundFloatingObjects(), {0, 0, 400, 400});
  auto any = [](FloatingObjectBox&) { return true; };
  EXPECT_EQ(view_->CalculateFloatingObjectHitTest(*page, {60, 60}, any), upper.Get());
  EXPECT_EQ(view_->CalculateFloatingObjectHitTest(
                *page, {60, 60}, [&](FloatingObjectBox& box) { return &box != upper.Get(); }),
            lower.Get());
  EXPECT_EQ(view_->CalculateFloatingObjectHitTest(*page, {300, 300}, any), behind.Get());
  EXPECT_EQ(view_->CalculateFloatingObjectHitTest(*page, {500, 10}, any), nullptr);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST_F(ViewTest, BlockStartsAndHiddenParagraphsBeforeAPosition) {
  PieceTable& story = *Model().MainPieceTable();
  const auto& paragraphs = story.Paragraphs();
  // Paragraphs 1 and 2 are framed: the block of paragraph 3 starts at paragraph 1.
  paragraphs[1]->CreateFrameProperties();
  paragraphs[2]->CreateFrameProperties();
  const auto at = [&](int32_t paragraph) {
    return DocumentModelPosition::FromParagraphStart(&story, paragraph);
  };
  EXPECT_EQ(view_->GetBlockStartPosition(at(3)).ParagraphIndex(), 1);
  EXPECT_EQ(view_->GetBlockStartPosition(at(4)).ParagraphIndex(), 4);
  EXPECT_EQ(view_->GetBlockStartPosition(at(0)).ParagraphIndex(), 0);
  // Paragraphs 5 and 6 are hidden up to and with their marks.
  HideModifier hide;
  const int32_t from = at(5).LogPosition();
  story.Formatting().ApplyCharacterFormatting(from, at(7).LogPosition() - from, hide);
  EXPECT_EQ(
      RichEditView::EnsurePositionVisibleWhenHiddenTextNotShown(Model(), at(7)).ParagraphIndex(),
      5);
  EXPECT_EQ(
      RichEditView::EnsurePositionVisibleWhenHiddenTextNotShown(Model(), at(5)).ParagraphIndex(),
      5);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The page handlers run on the thread that formats: their scroll-bar updates and the page count
// event reach the control only when the interface thread runs its queue.
TEST_F(ViewTest, PageHandlersQueueTheirInterfaceWork) {
  int page_count_events = 0;
  view_->PageCountChanged().Add([&](RichEditView&) { ++page_count_events; });
  view_->Activate({0, 0, 800, 600});
  queue_.RunPending();
  const int vertical = view_->vertical_updates;
  formatter_->WaitForPrimaryLayoutComplete();
  EXPECT_EQ(view_->vertical_updates, vertical);
  EXPECT_EQ(page_count_events, 0);
  queue_.RunPending();
  EXPECT_GT(view_->vertical_updates, vertical);
  EXPECT_GT(page_count_events, 0);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// The model's drop of a dragged object asks the view for real: the page under the point, its hit
// row and the positions that page shows, over the laid-out pages.
TEST_F(ViewTest, ADroppedObjectAnchorsAtAParagraphOfThePageItLandsOn) {
  PieceTable& story = *Model().MainPieceTable();
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(story, 3);
  ActivateAndLayOut();
  ASSERT_GT(Pages().Count(), 2);
  view_->ScrollToPage(1);
  queue_.RunPending();
  const PageViewInfo& shown = *view_->PageViewInfos().First();
  ASSERT_EQ(shown.Index(), 1);
  const Point drop{shown.ClientBounds().left + 150, shown.ClientBounds().top + 300};

  // Where the modifier must land: the first paragraph starting on page 1 from the hit row's.
  std::unique_ptr<BoxHitTestResult> hit =
      view_->CalculateHitTest(drop, DocumentLayoutDetailsLevel::Row);
  ASSERT_NE(hit, nullptr);
  const int32_t row_start = hit->GetRow()->GetFirstPosition(story).LogPosition();
  int32_t expected = story.FindParagraphIndex(row_start);
  if (story.Paragraphs().GetItem(expected)->LogPosition() < view_->PageFirstLogPosition(1, story))
    ++expected;

  // The anchor leaves the first paragraph: what follows moves one back.
  const int32_t target = story.Paragraphs().GetItem(expected)->LogPosition() - 1;

  IFloatingObjectDropHost& control = *control_;
  ASSERT_EQ(control.ActiveView(), static_cast<IRichEditView*>(view_.get()));
  FloatingObjectLayoutModifier modifier(control, *anchor, story.CalculateRunIndex(anchor, -1));
  modifier.SetOldTopLeftCorner(drop);
  modifier.SetCurrentTopLeftCorner(drop);
  modifier.Commit(drop);

  EXPECT_EQ(anchor->Paragraph()->Index(), expected);
  EXPECT_EQ(story.GetRunLogPosition(anchor), target);
  EXPECT_EQ(target, anchor->Paragraph()->LogPosition());
  story.CheckInvariants();
  Model().Undo();
  EXPECT_EQ(story.GetRunLogPosition(anchor), 3);
}

}  // namespace
}  // namespace qw
