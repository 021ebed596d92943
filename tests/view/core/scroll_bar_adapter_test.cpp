/*
 * Drives the horizontal and vertical scroll bar adapters against a fake bar and compares the
 * values an adapter holds with those the bar shows. Values go in as one batch through SetValues,
 * are corrected when the batch ends, and reach the bar through ApplyValuesToScrollBar, which for a
 * vertical adapter also takes EnsureSynchronized. The way back is tested too: raw bar values and
 * scroll events are turned into the adapter's own range.
 */
#include "view/core/scroll_bar_adapter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/exception.h"
#include "fake_scroll_bar.h"

namespace qw {
namespace {

using testing::FakeScrollbar;

class ScrollBarAdapterTest : public ::testing::Test {
 protected:
  // The four setters run inside one update, so limits that depend on each other are checked
  // together and not against values left from an earlier call.
  void SetValues(ScrollBarAdapter& adapter, int64_t minimum, int64_t maximum, int64_t large,
                 int64_t value) {
    adapter.BeginUpdate();
    adapter.SetMinimum(minimum);
    adapter.SetMaximum(maximum);
    adapter.SetLargeChange(large);
    adapter.SetValue(value);
    adapter.EndUpdate();
  }

  // Each test's adapter is a local that refers to these two members, so it is destroyed before
  // them.
  FakeScrollbar bar_;
  LimitedRangeScrollBarAdapter platform_;
};

TEST_F(ScrollBarAdapterTest, ValuesAreValidatedAtTheLastEndUpdate) {
  VerticalScrollBarAdapter adapter(bar_, platform_);
  struct Case {
    int64_t minimum, maximum, large, value;
    int64_t expected_maximum, expected_large, expected_value;
  };
  // In the last row the page of 500 is cut to the range's 99 - 0 + 1 = 100, which leaves 99 - 100
  // + 1 = 0 as the highest value, so 40 becomes 0.
  const Case cases[] = {
      {0, 1000, 100, 950, 1000, 100, 901},  // past the end: pulled back to max - large + 1
      {10, 1000, 100, 3, 1000, 100, 10},    // below the minimum
      {50, 20, 0, 0, 50, 0, 50},            // maximum below minimum becomes the minimum
      {0, 99, 500, 40, 99, 100, 0},         // a page larger than the range
  };
  for (const Case& c : cases) {
    SetValues(adapter, c.minimum, c.maximum, c.large, c.value);
    EXPECT_EQ(adapter.Maximum(), c.expected_maximum);
    EXPECT_EQ(adapter.LargeChange(), c.expected_large);
    EXPECT_EQ(adapter.Value(), c.expected_value) << c.value;
  }
}

TEST_F(ScrollBarAdapterTest, NegativeLargeChangeIsRefused) {
  HorizontalScrollBarAdapter adapter(bar_, platform_);
  try {
    adapter.SetLargeChange(-5);
    FAIL() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"'-5' is not a valid value for 'LargeChange'");
  }
}

TEST_F(ScrollBarAdapterTest, HorizontalShowsAtOnceVerticalAfterEnsureSynchronized) {
  HorizontalScrollBarAdapter horizontal(bar_, platform_);
  SetValues(horizontal, 0, 500, 100, 30);
  horizontal.ApplyValuesToScrollBar();
  EXPECT_EQ(bar_.maximum, 500);
  EXPECT_EQ(bar_.value, 30);

  FakeScrollbar vertical_bar;
  VerticalScrollBarAdapter vertical(vertical_bar, platform_);
  SetValues(vertical, 0, 500, 100, 30);
  vertical.ApplyValuesToScrollBar();
  // Applying alone leaves the vertical bar at its initial maximum.
  EXPECT_EQ(vertical_bar.maximum, 0);
  vertical.EnsureSynchronized();
  EXPECT_EQ(vertical_bar.maximum, 500);
  EXPECT_EQ(vertical_bar.value, 30);
}

TEST_F(ScrollBarAdapterTest, LargeRangesAreScaledIntoSixteenBits) {
  HorizontalScrollBarAdapter adapter(bar_, platform_);
  SetValues(adapter, 0, 100000, 1000, 50000);
  adapter.ApplyValuesToScrollBar();
  // Here 100000 / 32767 + 1 is about 4.05, so the factor is about 0.2468 and the bar's maximum
  // 24680. The added 1 keeps the scaled maximum below 32767.
  const double factor = 1.0 / (100000.0 / 32767.0 + 1.0);
  EXPECT_DOUBLE_EQ(adapter.Factor(), factor);
  EXPECT_EQ(bar_.maximum, static_cast<int32_t>(std::nearbyint(100000 * factor)));
  EXPECT_LE(bar_.maximum, 32767);
  // A raw value from the bar maps back through the factor.
  EXPECT_TRUE(adapter.SetRawScrollBarValue(20000));
  // 20000 / 0.2468 gives about 81037, below the limit of 100000 - 1000 + 1 = 99001, so no clamping
  // interferes. Repeating the same raw value then reports no change.
  EXPECT_EQ(adapter.Value(), static_cast<int64_t>(std::nearbyint(20000 / factor)));
  EXPECT_FALSE(adapter.SetRawScrollBarValue(20000));
}

TEST_F(ScrollBarAdapterTest, SameValuesCauseNoWindowUpdate) {
  HorizontalScrollBarAdapter adapter(bar_, platform_);
  SetValues(adapter, 0, 500, 100, 30);
  adapter.ApplyValuesToScrollBar();
  // The count is taken after the first apply, which may itself update the window.
  const int32_t updates = bar_.window_updates;
  adapter.ApplyValuesToScrollBar();
  EXPECT_EQ(bar_.window_updates, updates);
}

TEST_F(ScrollBarAdapterTest, PageDownNeverPassesTheLastPage) {
  HorizontalScrollBarAdapter adapter(bar_, platform_);
  SetValues(adapter, 0, 1000, 100, 850);
  adapter.ApplyValuesToScrollBar();
  // 850 + 100 would be 950, so the last page's start, 901, is returned.
  EXPECT_EQ(adapter.GetPageDownRawScrollBarValue(), 901);
  EXPECT_EQ(adapter.GetPageUpRawScrollBarValue(), 750);
  SetValues(adapter, 0, 1000, 100, 50);
  adapter.ApplyValuesToScrollBar();
  // 50 - 100 is negative and stops at the minimum.
  EXPECT_EQ(adapter.GetPageUpRawScrollBarValue(), 0);
}

TEST_F(ScrollBarAdapterTest, ScrollEventsPassThroughAndShiftWhenTheBarCatchesUp) {
  VerticalScrollBarAdapter adapter(bar_, platform_);
  adapter.Activate();
  std::vector<std::pair<int32_t, int32_t>> seen;  // old, new
  adapter.Scroll().Add([&](IOfficeScrollbar&, ScrollEventArgs& e) {
    seen.emplace_back(e.OldValue(), e.NewValue());
  });
  SetValues(adapter, 0, 1000, 100, 200);
  adapter.ApplyValuesToScrollBar();  // not yet on the bar, which still shows 0
  // The event carries the stale bar's 0 and 1, while the adapter holds 200. Both are moved up by
  // that difference, and the new value is written back into the caller's arguments.
  ScrollEventArgs e(ScrollEventType::SmallIncrement, 0, 1, ScrollOrientation::VerticalScroll);
  bar_.scroll.Invoke(bar_, e);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::pair<int32_t, int32_t>{200, 201}));
  EXPECT_EQ(e.NewValue(), 201);

  // These values already agree with the adapter, so no shift is added.
  ScrollEventArgs again(ScrollEventType::SmallIncrement, 200, 201,
                        ScrollOrientation::VerticalScroll);
  bar_.scroll.Invoke(bar_, again);
  EXPECT_EQ(seen.back(), (std::pair<int32_t, int32_t>{200, 201}));
}

TEST_F(ScrollBarAdapterTest, EmulatedScrollEvents) {
  HorizontalScrollBarAdapter adapter(bar_, platform_);
  adapter.SetSmallChange(10);
  SetValues(adapter, 0, 1000, 100, 300);
  adapter.ApplyValuesToScrollBar();
  EXPECT_EQ(adapter.CreateEmulatedScrollEventArgs(ScrollEventType::First).NewValue(), 0);
  // Both steps start from 300: creating the arguments does not move the adapter.
  EXPECT_EQ(adapter.CreateEmulatedScrollEventArgs(ScrollEventType::SmallIncrement).NewValue(), 310);
  EXPECT_EQ(adapter.CreateEmulatedScrollEventArgs(ScrollEventType::SmallDecrement).NewValue(), 290);
  // The result is 1000 - 100, one less than the 901 that a value may reach.
  EXPECT_EQ(adapter.CreateEmulatedScrollEventArgs(ScrollEventType::Last).NewValue(), 900);
  EXPECT_THROW(adapter.CreateEmulatedScrollEventArgs(ScrollEventType::ThumbTrack),
               RichEditException);
}

}  // namespace
}  // namespace qw
