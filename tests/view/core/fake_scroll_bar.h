// A window scroll bar for tests: plain values, and a count of how often they reached the window.
#pragma once

#include <cstdint>

#include "platform/input/scroll_bar.h"

namespace qw::testing {

// A bar that counts how often its values reach the window.
class FakeScrollbar : public IOfficeScrollbar {
 public:
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool value) override { Write(enabled, value); }
  int32_t LargeChange() const override { return large_change; }
  void SetLargeChange(int32_t value) override { Write(large_change, value); }
  int32_t Maximum() const override { return maximum; }
  void SetMaximum(int32_t value) override { Write(maximum, value); }
  int32_t Minimum() const override { return minimum; }
  void SetMinimum(int32_t value) override { Write(minimum, value); }
  int32_t SmallChange() const override { return small_change; }
  void SetSmallChange(int32_t value) override { Write(small_change, value); }
  int32_t Value() const override { return value; }
  void SetValue(int32_t v) override { Write(value, v); }
  ScrollEvent& Scroll() override { return scroll; }
  void BeginUpdate() override { ++lock_; }
  void EndUpdate() override {
    if (--lock_ == 0 && dirty_) {
      ++window_updates;
      dirty_ = false;
    }
  }

  bool enabled = true;
  int32_t large_change = 0, maximum = 0, minimum = 0, small_change = 0, value = 0;
  int32_t window_updates = 0;
  ScrollEvent scroll;

 private:
  template <typename T>
  void Write(T& field, T v) {
    if (field == v) return;
    field = v;
    dirty_ = true;
    if (lock_ == 0) {
      ++window_updates;
      dirty_ = false;
    }
  }
  int32_t lock_ = 0;
  bool dirty_ = false;
};

}  // namespace qw::testing
