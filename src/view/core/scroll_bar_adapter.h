// Scroll values of a view in layout units, 64 bits wide, kept valid and carried to a window
// scroll bar that may hold only a smaller range.
//
// The adapter validates its values (a value past the end is pulled back, a maximum below the
// minimum raised to it) and hands them to a platform adapter that scales them into the bar. The
// vertical adapter defers writing to the bar until EnsureSynchronized, so that many changes while
// layout runs cost one window update; the horizontal one writes at once.
#pragma once

#include <cstdint>

#include "base/multicast_event.h"
#include "platform/input/scroll_bar.h"

namespace qw {

class ScrollBarAdapter;

// Maps the adapter's values onto a particular kind of window scroll bar.
class IPlatformSpecificScrollBarAdapter {
 public:
  virtual ~IPlatformSpecificScrollBarAdapter() = default;
  virtual void OnScroll(ScrollBarAdapter& adapter, IOfficeScrollbar& sender,
                        ScrollEventArgs& e) = 0;
  // Core writes the values to the bar; the adapter skips it when it should synchronise instead.
  virtual void ApplyValuesToScrollBarCore(ScrollBarAdapter& adapter) = 0;
  virtual ScrollEventArgs CreateLastScrollEventArgs(ScrollBarAdapter& adapter) = 0;
  virtual int32_t GetRawScrollBarValue(ScrollBarAdapter& adapter) = 0;
  // True when the bar moved.
  virtual bool SetRawScrollBarValue(ScrollBarAdapter& adapter, int32_t value) = 0;
  virtual int32_t GetPageUpRawScrollBarValue(ScrollBarAdapter& adapter) = 0;
  virtual int32_t GetPageDownRawScrollBarValue(ScrollBarAdapter& adapter) = 0;
};

// For bars that hold only 16-bit values: large ranges are scaled down by a factor.
class LimitedRangeScrollBarAdapter final : public IPlatformSpecificScrollBarAdapter {
 public:
  static constexpr int64_t kMaxRawValue = 32767;

  void OnScroll(ScrollBarAdapter& adapter, IOfficeScrollbar& sender, ScrollEventArgs& e) override;
  void ApplyValuesToScrollBarCore(ScrollBarAdapter& adapter) override;
  ScrollEventArgs CreateLastScrollEventArgs(ScrollBarAdapter& adapter) override;
  int32_t GetRawScrollBarValue(ScrollBarAdapter& adapter) override;
  bool SetRawScrollBarValue(ScrollBarAdapter& adapter, int32_t value) override;
  int32_t GetPageUpRawScrollBarValue(ScrollBarAdapter& adapter) override;
  int32_t GetPageDownRawScrollBarValue(ScrollBarAdapter& adapter) override;
};

class ScrollBarAdapter {
 public:
  ScrollBarAdapter(IOfficeScrollbar& scroll_bar, IPlatformSpecificScrollBarAdapter& adapter);
  virtual ~ScrollBarAdapter();
  ScrollBarAdapter(const ScrollBarAdapter&) = delete;
  ScrollBarAdapter& operator=(const ScrollBarAdapter&) = delete;

  IOfficeScrollbar& ScrollBar() const { return scroll_bar_; }
  double Factor() const { return factor_; }
  void SetFactor(double value) { factor_ = value; }
  int64_t Minimum() const { return minimum_; }
  void SetMinimum(int64_t value) { Store(minimum_, value); }
  int64_t Maximum() const { return maximum_; }
  void SetMaximum(int64_t value) { Store(maximum_, value); }
  int64_t Value() const { return value_; }
  void SetValue(int64_t value) { Store(value_, value); }
  int64_t LargeChange() const { return large_change_; }
  void SetLargeChange(int64_t value) { Store(large_change_, value); }
  int64_t SmallChange() const { return small_change_; }
  void SetSmallChange(int64_t value) { small_change_ = value; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  ScrollEvent& Scroll() { return scroll_; }

  // Values are validated at the last EndUpdate (or CancelUpdate), not at each setter.
  void BeginUpdate() { ++update_lock_count_; }
  void EndUpdate();
  void CancelUpdate() { EndUpdate(); }
  bool IsUpdateLocked() const { return update_lock_count_ > 0; }

  virtual bool ShouldSynchronize() const = 0;
  virtual bool GetSynchronized() const = 0;
  virtual void SetSynchronized(bool value) = 0;

  void Activate();
  void Deactivate();
  // Answers whether the values were written (only when that does not move the thumb forward).
  bool SynchronizeScrollBarAvoidJump();
  void EnsureSynchronized() { EnsureSynchronizedCore(); }
  bool EnsureSynchronizedCore();
  void ApplyValuesToScrollBar();
  void ApplyValuesToScrollBarCore();
  void RefreshValuesFromScrollBar();
  void RaiseScroll(ScrollEventArgs& args);
  // For keyboard actions that behave like the bar's own: First, Last and the small steps.
  ScrollEventArgs CreateEmulatedScrollEventArgs(ScrollEventType type);
  int32_t GetRawScrollBarValue();
  bool SetRawScrollBarValue(int32_t value);
  int32_t GetPageUpRawScrollBarValue();
  int32_t GetPageDownRawScrollBarValue();

 private:
  // A new value is kept and the values validated again (unless updates are locked).
  void Store(int64_t& field, int64_t value);
  void ValidateValuesIfUnlocked();
  void ValidateValues();
  bool ShouldSynchronizeNow() const { return ShouldSynchronize() && !GetSynchronized(); }
  void OnScroll(IOfficeScrollbar& sender, ScrollEventArgs& e);

  IOfficeScrollbar& scroll_bar_;
  IPlatformSpecificScrollBarAdapter& adapter_;
  double factor_ = 1.0;  // raw bar value = value x factor
  int64_t minimum_ = 0;
  int64_t maximum_ = 0;
  int64_t value_ = 0;
  int64_t large_change_ = 0;
  int64_t small_change_ = 0;
  bool enabled_ = false;
  int32_t update_lock_count_ = 0;
  ScrollEvent scroll_;
  EventToken bar_scroll_token_ = kNoEventToken;
};

// Vertical values reach the bar only at EnsureSynchronized.
class VerticalScrollBarAdapter final : public ScrollBarAdapter {
 public:
  using ScrollBarAdapter::ScrollBarAdapter;
  bool ShouldSynchronize() const override { return true; }
  bool GetSynchronized() const override { return synchronized_; }
  void SetSynchronized(bool value) override { synchronized_ = value; }

 private:
  bool synchronized_ = false;
};

class HorizontalScrollBarAdapter final : public ScrollBarAdapter {
 public:
  using ScrollBarAdapter::ScrollBarAdapter;
  bool ShouldSynchronize() const override { return false; }
  bool GetSynchronized() const override { return true; }
  void SetSynchronized(bool /*value*/) override {}
};

}  // namespace qw
