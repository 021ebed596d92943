// The editing control's scroll bars on Qt: a QScrollBar driven through IOfficeScrollbar.
//
// Values follow the engine's convention: Maximum is the last position of the whole range and
// LargeChange the page, so the thumb stops at Maximum - LargeChange + 1 (Qt's maximum). Values set
// inside BeginUpdate/EndUpdate reach the widget once, and only when something changed.
#pragma once

#include <cstdint>

#include "platform/input/scroll_bar.h"

class QScrollBar;

namespace qw::qt {

class OfficeScrollbar final : public IOfficeScrollbar {
 public:
  // `bar` is not owned; its actions are reported through Scroll().
  explicit OfficeScrollbar(QScrollBar& bar);
  ~OfficeScrollbar() override;
  OfficeScrollbar(const OfficeScrollbar&) = delete;
  OfficeScrollbar& operator=(const OfficeScrollbar&) = delete;

  bool Enabled() const override;
  void SetEnabled(bool value) override;
  int32_t LargeChange() const override { return data_.large_change; }
  void SetLargeChange(int32_t value) override;
  int32_t Maximum() const override { return data_.maximum; }
  void SetMaximum(int32_t value) override;
  int32_t Minimum() const override { return data_.minimum; }
  void SetMinimum(int32_t value) override;
  int32_t SmallChange() const override;
  void SetSmallChange(int32_t value) override;
  int32_t Value() const override;
  void SetValue(int32_t value) override;
  ScrollEvent& Scroll() override { return scroll_; }
  void BeginUpdate() override;
  void EndUpdate() override;

  // Moves the thumb as a drag would: handlers of the ThumbTrack event see the new value first
  // and may change it.
  void SetPosition(int32_t value);
  int32_t Position() const { return Value(); }
  // How often values reached the widget; a test's view of repaints.
  int32_t WindowUpdateCount() const { return window_update_count_; }

 private:
  struct Data {
    bool enabled = true;
    int32_t large_change = 0;
    int32_t maximum = 0;
    int32_t minimum = 0;
    int32_t small_change = 1;
    int32_t value = 0;
    friend bool operator==(const Data&, const Data&) = default;
  };
  // The widget's values in the engine's terms.
  Data Shown() const;
  void ApplyIfChanged();
  void OnAction(int action);
  // Raises Scroll for the proposed position; answers the position to use.
  int32_t RaiseScroll(ScrollEventType type, int32_t proposed);

  QScrollBar& bar_;
  Data data_;   // the values as the engine sees them; while locked, not yet on the widget
  Data shown_;  // what was last written to the widget (range and page, which it clips)
  int32_t lock_count_ = 0;
  int32_t window_update_count_ = 0;
  ScrollEvent scroll_;
};

}  // namespace qw::qt
