/*
 * Checks the scroll bar adapter against a real QScrollBar, in both directions. Values set on the
 * adapter are gathered while an update is open and pushed to the widget when it ends, and actions
 * on the widget come back as typed scroll events. A handler sees the proposed position before it
 * is stored and may change it.
 */
#include "platform/qt/office_scroll_bar.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <memory>
#include <vector>

namespace qw::qt {
namespace {

class OfficeScrollbarTest : public ::testing::Test {
 protected:
  // Declared ahead of bar_, which is bound to it and so must be destroyed first.
  QScrollBar widget_{Qt::Vertical};
  OfficeScrollbar bar_{widget_};
};

TEST_F(OfficeScrollbarTest, ValuesSetInsideAnUpdateReachTheWidgetOnceAndOnlyWhenChanged) {
  bar_.BeginUpdate();
  bar_.SetMinimum(0);
  bar_.SetMaximum(999);
  bar_.SetLargeChange(100);
  bar_.SetValue(300);
  EXPECT_EQ(bar_.WindowUpdateCount(), 0);
  bar_.EndUpdate();
  EXPECT_EQ(bar_.WindowUpdateCount(), 1);
  // The thumb stops one page before the end of the range.
  EXPECT_EQ(widget_.maximum(), 900);
  // The widget's maximum above is 999 - 100 + 1 = 900, so a full page still fits at the end. The
  // adapter goes on answering 999 as its own maximum.
  EXPECT_EQ(widget_.pageStep(), 100);
  EXPECT_EQ(bar_.Value(), 300);
  EXPECT_EQ(bar_.Maximum(), 999);

  // The same values again: the update closes without another push, so the count stays at 1.
  bar_.BeginUpdate();
  bar_.SetMaximum(999);
  bar_.SetLargeChange(100);
  bar_.SetValue(300);
  bar_.EndUpdate();
  EXPECT_EQ(bar_.WindowUpdateCount(), 1);
}

TEST_F(OfficeScrollbarTest, SettingThePositionRaisesThumbTrackAndAHandlerMayMoveIt) {
  bar_.BeginUpdate();
  bar_.SetMaximum(999);
  bar_.SetLargeChange(100);
  bar_.EndUpdate();
  std::vector<ScrollEventType> seen;
  bar_.Scroll().Add([&](IOfficeScrollbar&, ScrollEventArgs& e) {
    seen.push_back(e.Type());
    EXPECT_EQ(e.GetScrollOrientation(), ScrollOrientation::VerticalScroll);
    // The handler's change wins: 200 is proposed and 205 is stored.
    e.SetNewValue(e.NewValue() + 5);
  });
  bar_.SetPosition(200);
  EXPECT_EQ(seen, std::vector<ScrollEventType>{ScrollEventType::ThumbTrack});
  EXPECT_EQ(bar_.Position(), 205);
}

TEST_F(OfficeScrollbarTest, WithoutAHandlerThePositionIsSetAsGiven) {
  bar_.BeginUpdate();
  bar_.SetMaximum(999);
  bar_.SetLargeChange(100);
  bar_.EndUpdate();
  bar_.SetPosition(250);
  EXPECT_EQ(bar_.Position(), 250);
}

TEST_F(OfficeScrollbarTest, WidgetActionsAreReportedWithTheirType) {
  bar_.BeginUpdate();
  bar_.SetMaximum(999);
  bar_.SetLargeChange(100);
  bar_.SetSmallChange(10);
  bar_.EndUpdate();
  std::vector<std::pair<ScrollEventType, int32_t>> seen;
  // Added after the setup, so only the widget's actions are recorded.
  bar_.Scroll().Add(
      [&](IOfficeScrollbar&, ScrollEventArgs& e) { seen.emplace_back(e.Type(), e.NewValue()); });
  widget_.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  widget_.triggerAction(QAbstractSlider::SliderPageStepAdd);
  ASSERT_EQ(seen.size(), 2u);
  // From 0, a small step of 10 gives 10; the page step then starts there, 10 + 100 = 110. The
  // first action must have taken effect before the second.
  EXPECT_EQ(seen[0], (std::pair{ScrollEventType::SmallIncrement, 10}));
  EXPECT_EQ(seen[1], (std::pair{ScrollEventType::LargeIncrement, 110}));
}

}  // namespace
}  // namespace qw::qt

namespace qw::qt {
namespace {

TEST_F(OfficeScrollbarTest, AReleasedDragEndsWithThePositionAndTheEndOfTheScroll) {
  bar_.SetMaximum(999);
  bar_.SetLargeChange(100);
  std::vector<std::pair<ScrollEventType, int32_t>> seen;
  bar_.Scroll().Add(
      [&](IOfficeScrollbar&, ScrollEventArgs& e) { seen.emplace_back(e.Type(), e.NewValue()); });
  // Pressing, moving and releasing the slider stands in for a drag with the mouse.
  widget_.setSliderDown(true);
  widget_.setSliderPosition(300);
  widget_.setSliderDown(false);
  // A lower bound, since tracking may report more than once. The checks therefore look at the
  // first event and the last two: the final position has to come before the end of the scroll.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), (std::pair{ScrollEventType::ThumbTrack, 300}));
  EXPECT_EQ(seen[seen.size() - 2], (std::pair{ScrollEventType::ThumbPosition, 300}));
  EXPECT_EQ(seen.back().first, ScrollEventType::EndScroll);
  EXPECT_EQ(bar_.Value(), 300);
}

}  // namespace
}  // namespace qw::qt
