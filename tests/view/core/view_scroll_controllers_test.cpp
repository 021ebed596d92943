// Scrolling a real view through its window scroll bars: the bars follow the page rows, bar events
// become line or position scrolls, and scrolls by a pixel height stop at the document's top and at
// the end of what is formatted.
#include "view/core/view_scroll_controllers.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/rounding.h"
#include "model/core/layout_unit_converters.h"
#include "view/core/scroll_bar_adapter.h"
#include "view_test_support.h"

namespace qw {
namespace {

class ScrollTest : public testing::ViewTest {
 protected:
  explicit ScrollTest(int32_t paragraphs = 150) : ViewTest(paragraphs) {}
  RichEditViewVerticalScrollController& Vertical() const {
    return view_->VerticalScrollController();
  }
  int64_t Top() const { return view_->PageViewInfoGenerator().TopInvisibleHeight(); }
  void ScrollTo(int64_t top) {
    Vertical().ScrollToAbsolutePosition(top);
    view_->OnVerticalScroll();
    queue_.RunPending();
  }
  ScrollEventArgs RaiseBarEvent(ScrollEventType type, int32_t new_value) {
    ScrollEventArgs e(type, new_value, ScrollOrientation::VerticalScroll);
    vertical_bar_.scroll.Invoke(vertical_bar_, e);
    return e;
  }
  int32_t LineDelta() const { return Model().LayoutUnitConverter().DocumentsToLayoutUnits(50); }
};

TEST_F(ScrollTest, TheBarsFollowThePageRowsAndAShortDocumentGoesBackToTheTop) {
  ActivateAndLayOut();
  view_->EnsureVerticalScrollBarSynchronized();
  const PageViewInfoGenerator& generator = view_->PageViewInfoGenerator();
  ASSERT_TRUE(vertical_bar_.enabled);
  EXPECT_EQ(vertical_bar_.maximum, generator.TotalHeight() - 1);
  EXPECT_EQ(vertical_bar_.large_change, generator.VisibleHeight());
  ScrollTo(generator.TotalHeight() / 2);
  EXPECT_GT(Top(), 0);
  EXPECT_NE(view_->PageViewInfos().First()->Index(), 0);
  // At a tiny zoom every page fits: the bar is disabled and the view is back at its top.
  view_->SetZoomFactor(0.02F);
  view_->EnsureVerticalScrollBarSynchronized();
  EXPECT_FALSE(vertical_bar_.enabled);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(view_->PageViewInfos().First()->Index(), 0);
}

TEST_F(ScrollTest, ABarValueOneStepAwayScrollsALineAnyOtherIsAPosition) {
  ActivateAndLayOut();
  ScrollTo(view_->PageViewInfoGenerator().TotalHeight() / 3);
  view_->EnsureVerticalScrollBarSynchronized();
  const int64_t before = Top();
  ScrollDownByPhysicalHeightCalculator line(*view_);
  const int64_t expected_line = line.CalculateScrollDelta(LineDelta());
  ASSERT_GT(expected_line, 1);

  ScrollEventArgs down = RaiseBarEvent(ScrollEventType::SmallIncrement, vertical_bar_.value + 1);
  EXPECT_EQ(Top(), before + expected_line);
  EXPECT_EQ(down.NewValue(), Vertical().ScrollBarAdapter().GetRawScrollBarValue());
  ScrollUpByPhysicalHeightCalculator line_up(*view_);
  const int64_t expected_up = line_up.CalculateScrollDelta(LineDelta());
  RaiseBarEvent(ScrollEventType::SmallDecrement, vertical_bar_.value - 1);
  EXPECT_EQ(Top(), before + expected_line - expected_up);

  // A drag to a position: the bar's value, mapped back through the bar's factor.
  const int32_t target = vertical_bar_.value + 40;
  ScrollEventArgs track = RaiseBarEvent(ScrollEventType::ThumbTrack, target);
  const ScrollBarAdapter& adapter = Vertical().ScrollBarAdapter();
  EXPECT_EQ(adapter.Value(), RoundHalfEven(target / adapter.Factor()));
  EXPECT_EQ(Top(), adapter.Value());
  EXPECT_EQ(track.NewValue(), target);
  // The end of a drag changes nothing.
  RaiseBarEvent(ScrollEventType::EndScroll, 0);
  EXPECT_EQ(Top(), adapter.Value());
}

TEST_F(ScrollTest, ScrollingUpStopsExactlyAtTheTop) {
  ActivateAndLayOut();
  const int32_t pixels = 10;
  ScrollTo(1000);
  const int64_t before = Top();
  EXPECT_TRUE(ScrollVerticallyByPhysicalOffset(*view_, -pixels, true));
  // The page rows' units are layout units times the scale.
  EXPECT_NEAR(static_cast<double>(before - Top()), pixels / view_->ScaleFactor(), 1.0);
  // Far more than the height above: exactly the top, and then nothing moves.
  EXPECT_TRUE(ScrollVerticallyByPhysicalOffset(*view_, -50000, true));
  EXPECT_EQ(Top(), 0);
  EXPECT_FALSE(ScrollVerticallyByPhysicalOffset(*view_, -50000, true));
  EXPECT_EQ(Top(), 0);
  EXPECT_FALSE(ScrollVerticallyByPhysicalOffset(*view_, 0, true));
}

TEST_F(ScrollTest, ScrollingDownPastTheFormattedPagesStopsAtTheLastVisibleRowsEnd) {
  view_->CorrectZoomFactor();
  view_->Activate({0, 0, 800, 600});
  Render();
  const PageViewInfoRowCollection& rows =
      view_->PageViewInfoGenerator().ActiveGenerator().PageRows();
  ASSERT_GT(rows.Count(), 0);
  const int32_t last_shown = rows.Last()->Last()->Index();
  const int64_t shown_below_top =
      view_->PageViewInfoGenerator().CalculatePagesTotalLogicalHeightBelow(*rows.First(), 0);
  int64_t rows_height = shown_below_top;
  for (int32_t i = 1; i < rows.Count(); ++i)
    rows_height +=
        view_->PageViewInfoGenerator().CalculatePagesTotalLogicalHeight(*rows.GetItem(i));
  const int64_t before = Top();
  ScrollVerticallyByPhysicalOffset(*view_, 1'000'000, true);
  // However far: at most past the rows that were on screen (the bar may clamp it sooner).
  EXPECT_GT(Top(), before);
  EXPECT_LE(Top(), before + rows_height);
  EXPECT_GE(view_->PageViewInfos().First()->Index(), last_shown);
}

TEST_F(ScrollTest, HorizontalBarEventsMoveTheLeftEdge) {
  view_->SetZoomFactor(3.0F);
  ActivateAndLayOut();
  view_->SetZoomFactor(3.0F);
  RichEditViewHorizontalScrollController& horizontal = view_->HorizontalScrollController();
  ASSERT_TRUE(horizontal_bar_.enabled);
  ScrollEventArgs e(ScrollEventType::ThumbTrack, 120, ScrollOrientation::HorizontalScroll);
  horizontal_bar_.scroll.Invoke(horizontal_bar_, e);
  const ScrollBarAdapter& adapter = horizontal.ScrollBarAdapter();
  EXPECT_EQ(horizontal.GetLeftInvisibleWidth(), RoundHalfEven(120 / adapter.Factor()));
  EXPECT_EQ(view_->PageViewInfoGenerator().LeftInvisibleWidth(),
            horizontal.GetLeftInvisibleWidth());
  EXPECT_EQ(view_->GetPhysicalLeftInvisibleWidth(),
            RoundHalfEven(static_cast<double>(horizontal.GetLeftInvisibleWidth()) *
                          view_->ScaleFactor()));
  horizontal.ScrollByLeftInvisibleWidthDelta(-100000);
  EXPECT_EQ(horizontal.GetLeftInvisibleWidth(), 0);
  EXPECT_EQ(horizontal_bar_.value, 0);
}

// The worker adds page rows as it lays pages out: a scroll by a pixel height on the interface
// thread reads them with the token held (a wheel turned while a document was laid out read a row
// the worker had just replaced).
class ScrollWhileLayingOutTest : public ScrollTest {
 protected:
  ScrollWhileLayingOutTest() : ScrollTest(3000) {}
};

TEST_F(ScrollWhileLayingOutTest, ScrollsByAPixelHeightReadTheRowsTheWorkerAdds) {
  view_->CorrectZoomFactor();
  formatter_->Start();
  view_->Activate({0, 0, 800, 600});
  Render();
  for (int32_t i = 0; i < 300; ++i) {
    ScrollVerticallyByPhysicalOffset(*view_, i % 4 == 3 ? -900 : 700, i % 10 == 0);
    queue_.RunPending();
  }
  queue_.PumpUntil([this] {
    formatter_->SuspendWorkThread();
    const bool done = formatter_->PrimaryLayoutComplete();
    formatter_->ResumeWorkThread();
    return done;
  });
  EXPECT_GT(Top(), 0);
}

}  // namespace
}  // namespace qw
