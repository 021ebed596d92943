// A window scroll bar as the views drive it: plain 32-bit values, a scroll event, and batched
// updates so that one change of several values costs one window update.
#pragma once

#include <cstdint>

#include "base/multicast_event.h"

namespace qw {

enum class ScrollEventType : uint8_t {
  EndScroll,
  First,
  LargeDecrement,
  LargeIncrement,
  Last,
  SmallDecrement,
  SmallIncrement,
  ThumbPosition,
  ThumbTrack
};
enum class ScrollOrientation : uint8_t { HorizontalScroll, VerticalScroll };

class ScrollEventArgs {
 public:
  ScrollEventArgs(ScrollEventType type, int32_t new_value, ScrollOrientation orientation)
      : ScrollEventArgs(type, 0, new_value, orientation) {}
  ScrollEventArgs(ScrollEventType type, int32_t old_value, int32_t new_value,
                  ScrollOrientation orientation)
      : scroll_orientation_(orientation),
        new_value_(new_value),
        old_value_(old_value),
        type_(type) {}

  ScrollOrientation GetScrollOrientation() const { return scroll_orientation_; }
  int32_t NewValue() const { return new_value_; }
  void SetNewValue(int32_t value) { new_value_ = value; }
  int32_t OldValue() const { return old_value_; }
  ScrollEventType Type() const { return type_; }

 private:
  ScrollOrientation scroll_orientation_;
  int32_t new_value_;
  int32_t old_value_;
  ScrollEventType type_;
};

class IOfficeScrollbar;
// Handlers may change the arguments' new value: the bar then moves there instead.
using ScrollEvent = MulticastEvent<IOfficeScrollbar&, ScrollEventArgs&>;

class IOfficeScrollbar {
 public:
  virtual ~IOfficeScrollbar() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool value) = 0;
  virtual int32_t LargeChange() const = 0;
  virtual void SetLargeChange(int32_t value) = 0;
  virtual int32_t Maximum() const = 0;
  virtual void SetMaximum(int32_t value) = 0;
  virtual int32_t Minimum() const = 0;
  virtual void SetMinimum(int32_t value) = 0;
  virtual int32_t SmallChange() const = 0;
  virtual void SetSmallChange(int32_t value) = 0;
  virtual int32_t Value() const = 0;
  virtual void SetValue(int32_t value) = 0;
  virtual ScrollEvent& Scroll() = 0;
  // Values set between these reach the window once, at the outermost EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
};

}  // namespace qw
