/*
 * Keeps a view's 64-bit scroll range valid and passes it both ways between the view and a 32-bit
 * window bar. Setters go through Store and validation. ApplyValuesToScrollBar then either writes
 * to the bar through the platform adapter or only marks the bar stale, and a later
 * EnsureSynchronized does the write. Scroll events from the bar come in through the subscription
 * made by Activate, pass through the platform adapter and leave through RaiseScroll. The factor
 * chosen at each write is shared state: reading the bar back divides by it.
 */
#include "view/core/scroll_bar_adapter.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"
#include "base/rounding.h"
#include "model/core/batch_update_helper.h"

namespace qw {

namespace {

int32_t RoundToBar(double value) {
  // Clamping happens in 64 bits before the cast, so an oversized result saturates instead of
  // wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(value), INT32_MIN, INT32_MAX));
}

}  // namespace

ScrollBarAdapter::ScrollBarAdapter(IOfficeScrollbar& scroll_bar,
                                   IPlatformSpecificScrollBarAdapter& adapter)
    : scroll_bar_(scroll_bar), adapter_(adapter) {}

// The bar's event holds a callback that captures this, so it must be removed here; the bar has to
// outlive the adapter.
ScrollBarAdapter::~ScrollBarAdapter() { Deactivate(); }

void ScrollBarAdapter::Store(int64_t& field, int64_t value) {
  // Outside an update lock each change is clamped at once, so order matters: with a range of 0..0,
  // setting a large change of 10 stores 1, and raising the maximum to 99 later does not bring the
  // 10 back. Wrap related changes in BeginUpdate and EndUpdate.
  if (field == value) return;
  field = value;
  ValidateValuesIfUnlocked();
}

void ScrollBarAdapter::EndUpdate() {
  // Nested locks validate only when the outermost one ends; a call without a matching BeginUpdate
  // does nothing.
  if (update_lock_count_ > 0 && --update_lock_count_ == 0) ValidateValuesIfUnlocked();
}

void ScrollBarAdapter::ValidateValuesIfUnlocked() {
  if (!IsUpdateLocked()) ValidateValues();
}

void ScrollBarAdapter::ValidateValues() {
  if (large_change_ < 0) ThrowArgumentExceptionForIntegerValue(u"LargeChange", large_change_);
  // Each clamp relies on the one before it. With 0..99 and a large change of 10, the value may
  // reach 99 - 10 + 1 = 90, where the last page starts.
  maximum_ = std::max(maximum_, minimum_);
  large_change_ = std::min(large_change_, maximum_ - minimum_ + 1);
  value_ = std::min(std::max(value_, minimum_), maximum_ - large_change_ + 1);
}

void ScrollBarAdapter::Activate() {
  RefreshValuesFromScrollBar();
  // Calling this again rereads the bar but does not subscribe twice.
  if (bar_scroll_token_ == kNoEventToken) {
    bar_scroll_token_ = scroll_bar_.Scroll().Add(
        [this](IOfficeScrollbar& sender, ScrollEventArgs& e) { OnScroll(sender, e); });
  }
}

void ScrollBarAdapter::Deactivate() {
  if (bar_scroll_token_ == kNoEventToken) return;
  scroll_bar_.Scroll().Remove(bar_scroll_token_);
  bar_scroll_token_ = kNoEventToken;
}

void ScrollBarAdapter::RefreshValuesFromScrollBar() {
  // The lock keeps a new minimum from being checked against the old maximum while the fields are
  // replaced one by one.
  BeginUpdate();
  minimum_ = RoundHalfEven(scroll_bar_.Minimum() / factor_);
  maximum_ = RoundHalfEven(scroll_bar_.Maximum() / factor_);
  large_change_ = RoundHalfEven(scroll_bar_.LargeChange() / factor_);
  small_change_ = RoundHalfEven(scroll_bar_.SmallChange() / factor_);
  value_ = RoundHalfEven(scroll_bar_.Value() / factor_);
  enabled_ = scroll_bar_.Enabled();
  EndUpdate();
  SetSynchronized(true);
}

void ScrollBarAdapter::ApplyValuesToScrollBar() {
  if (ShouldSynchronize()) {
    // Only marks the bar stale; repeated calls cost nothing until something synchronises.
    SetSynchronized(false);
  } else {
    ApplyValuesToScrollBarCore();
  }
}

void ScrollBarAdapter::ApplyValuesToScrollBarCore() {
  adapter_.ApplyValuesToScrollBarCore(*this);
  SetSynchronized(true);
}

bool ScrollBarAdapter::EnsureSynchronizedCore() {
  if (!ShouldSynchronizeNow()) return false;
  ApplyValuesToScrollBarCore();
  return true;
}

bool ScrollBarAdapter::SynchronizeScrollBarAvoidJump() {
  if (!ShouldSynchronizeNow()) return false;
  // Positions are compared as fractions of the scrollable range because the bar may be scaled.
  // With 0..99 and a large change of 10 the range is 90, so value 40 gives 0.44; a bar at 0.56 is
  // updated, one at 0.33 stays stale. The floor of 1 avoids dividing by zero.
  const double own = static_cast<double>(value_) / static_cast<double>(std::max<int64_t>(
                                                       1, maximum_ - large_change_ - minimum_ + 1));
  const int64_t bar_range = static_cast<int64_t>(scroll_bar_.Maximum()) -
                            scroll_bar_.LargeChange() - scroll_bar_.Minimum() + 1;
  const double bar = static_cast<double>(scroll_bar_.Value()) /
                     static_cast<double>(std::max<int64_t>(1, bar_range));
  if (own > bar) return false;
  ApplyValuesToScrollBarCore();
  return true;
}

void ScrollBarAdapter::OnScroll(IOfficeScrollbar& sender, ScrollEventArgs& e) {
  adapter_.OnScroll(*this, sender, e);
}

void ScrollBarAdapter::RaiseScroll(ScrollEventArgs& args) { scroll_.Invoke(scroll_bar_, args); }

ScrollEventArgs ScrollBarAdapter::CreateEmulatedScrollEventArgs(ScrollEventType type) {
  // The raw values below are read from the bar, so pending values must reach it first.
  EnsureSynchronized();
  switch (type) {
    case ScrollEventType::First:
      return {type, scroll_bar_.Minimum(), ScrollOrientation::HorizontalScroll};
    case ScrollEventType::SmallDecrement:
      return {type, scroll_bar_.Value() - scroll_bar_.SmallChange(),
              ScrollOrientation::HorizontalScroll};
    case ScrollEventType::SmallIncrement:
      return {type, scroll_bar_.Value() + scroll_bar_.SmallChange(),
              ScrollOrientation::HorizontalScroll};
    case ScrollEventType::Last:
      return adapter_.CreateLastScrollEventArgs(*this);
    default:
      ThrowInternalException();
  }
}

int32_t ScrollBarAdapter::GetRawScrollBarValue() {
  EnsureSynchronized();
  return adapter_.GetRawScrollBarValue(*this);
}

bool ScrollBarAdapter::SetRawScrollBarValue(int32_t value) {
  return adapter_.SetRawScrollBarValue(*this, value);
}

int32_t ScrollBarAdapter::GetPageUpRawScrollBarValue() {
  EnsureSynchronized();
  return adapter_.GetPageUpRawScrollBarValue(*this);
}

int32_t ScrollBarAdapter::GetPageDownRawScrollBarValue() {
  EnsureSynchronized();
  return adapter_.GetPageDownRawScrollBarValue(*this);
}

// The 16-bit bar.

void LimitedRangeScrollBarAdapter::ApplyValuesToScrollBarCore(ScrollBarAdapter& adapter) {
  // A maximum of 65534 gives 1 / (2 + 1), so the bar's maximum becomes 21845. The added 1 keeps
  // the scaled maximum below kMaxRawValue however large the original is.
  const double factor =
      adapter.Maximum() < kMaxRawValue + 1
          ? 1.0
          : 1.0 / (static_cast<double>(adapter.Maximum()) / static_cast<double>(kMaxRawValue) + 1);
  adapter.SetFactor(factor);
  IOfficeScrollbar& bar = adapter.ScrollBar();
  UpdateScope update(bar);
  bar.SetMinimum(RoundToBar(factor * static_cast<double>(adapter.Minimum())));
  bar.SetMaximum(RoundToBar(factor * static_cast<double>(adapter.Maximum())));
  bar.SetLargeChange(RoundToBar(factor * static_cast<double>(adapter.LargeChange())));
  // Compares with the large change just set on the bar, so this must follow that call; rounding
  // cannot make a small step exceed a page.
  bar.SetSmallChange(
      std::min(bar.LargeChange(), RoundToBar(factor * static_cast<double>(adapter.SmallChange()))));
  bar.SetValue(RoundToBar(factor * static_cast<double>(adapter.Value())));
  bar.SetEnabled(adapter.Enabled());
}

int32_t LimitedRangeScrollBarAdapter::GetRawScrollBarValue(ScrollBarAdapter& adapter) {
  return adapter.ScrollBar().Value();
}

bool LimitedRangeScrollBarAdapter::SetRawScrollBarValue(ScrollBarAdapter& adapter, int32_t value) {
  IOfficeScrollbar& bar = adapter.ScrollBar();
  if (bar.Value() == value) return false;
  bar.SetValue(value);
  // Converts back to layout units: with a factor of 1/3, raw 100 becomes 300.
  adapter.SetValue(RoundHalfEven(value / adapter.Factor()));
  return true;
}

int32_t LimitedRangeScrollBarAdapter::GetPageUpRawScrollBarValue(ScrollBarAdapter& adapter) {
  const IOfficeScrollbar& bar = adapter.ScrollBar();
  return std::max(bar.Minimum(), bar.Value() - bar.LargeChange());
}

int32_t LimitedRangeScrollBarAdapter::GetPageDownRawScrollBarValue(ScrollBarAdapter& adapter) {
  const IOfficeScrollbar& bar = adapter.ScrollBar();
  // Stops where the last page starts: with a maximum of 99, a large change of 10 and a value of
  // 85, the result is 90, not 95.
  return std::min(bar.Maximum() - bar.LargeChange() + 1, bar.Value() + bar.LargeChange());
}

ScrollEventArgs LimitedRangeScrollBarAdapter::CreateLastScrollEventArgs(ScrollBarAdapter& adapter) {
  const IOfficeScrollbar& bar = adapter.ScrollBar();
  return {ScrollEventType::Last, bar.Maximum() - bar.LargeChange(),
          ScrollOrientation::HorizontalScroll};
}

// When the bar was behind the adapter, catching up moves its value; the event's new value moves
// with it, so that what the user asked for stays relative to what the user saw.
void LimitedRangeScrollBarAdapter::OnScroll(ScrollBarAdapter& adapter, IOfficeScrollbar& sender,
                                            ScrollEventArgs& e) {
  static_cast<void>(sender);
  // Must be read before synchronising, which may move the bar. If it goes from 100 to 80, a
  // requested 110 is raised as 90.
  const int32_t before = adapter.ScrollBar().Value();
  if (!adapter.EnsureSynchronizedCore()) {
    adapter.RaiseScroll(e);
    return;
  }
  const int32_t after = adapter.ScrollBar().Value();
  ScrollEventArgs args(e.Type(), after, e.NewValue() + (after - before), e.GetScrollOrientation());
  adapter.RaiseScroll(args);
  // Listeners received the substitute arguments, so the resulting value is copied back for the
  // bar's own event.
  e.SetNewValue(args.NewValue());
}

}  // namespace qw
