// Scrolling of a view in layout units: vertically by the logical height hidden above the viewport,
// horizontally by the logical width hidden to its left. A controller keeps its window scroll bar in
// step with those values through a scroll bar adapter (64-bit values scaled into what the bar can
// hold) and turns the bar's events into scrolling of the view; the calculators turn a scroll by a
// pixel height into a logical one, laying invisible pages out into rows when the target lies
// beyond the rows on screen.
//
// The platform's controllers fix how a bar event becomes a scroll: a vertical event whose new value
// is one step from the bar's is a line, anything else a position; a horizontal one is a position.
// Everything here runs on the interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/multicast_event.h"
#include "platform/input/scroll_bar.h"

namespace qw {

class PageGeneratorLayoutManager;
class PageViewInfoRow;
class PageViewInfoRowCollection;
class RichEditView;
class ScrollBarAdapter;
class IPlatformSpecificScrollBarAdapter;

class OfficeScrollControllerBase {
 public:
  // Makes a controller of the derived class with its adapter.
  template <class T>
  static std::unique_ptr<T> Create(RichEditView& view) {
    std::unique_ptr<T> controller(new T(view));
    controller->Initialize();
    return controller;
  }
  virtual ~OfficeScrollControllerBase();
  OfficeScrollControllerBase(const OfficeScrollControllerBase&) = delete;
  OfficeScrollControllerBase& operator=(const OfficeScrollControllerBase&) = delete;

  RichEditView& View() const { return view_; }
  qw::ScrollBarAdapter& ScrollBarAdapter() const { return *scroll_bar_adapter_; }

  // The control's bar; null when the control has none (the adapter then drives a detached one).
  virtual IOfficeScrollbar* GetScrollBar() const = 0;
  virtual void Activate();
  virtual void Deactivate();
  // Writes the view's values to the bar, when there is one and the view is the active view.
  virtual void UpdateScrollBar();
  // False when the page holds the whole range or the value lies outside it.
  virtual bool IsScrollPossible() const;
  void EnsureSynchronized();

 protected:
  explicit OfficeScrollControllerBase(RichEditView& view) : view_(view) {}
  virtual void Initialize();
  virtual std::unique_ptr<qw::ScrollBarAdapter> CreateScrollBarAdapter() = 0;
  virtual void SubscribeScrollBarEvents();
  virtual void UnsubscribeScrollBarEvents();
  virtual void OnScroll(IOfficeScrollbar& sender, ScrollEventArgs& e) = 0;
  // Pushes the values to the bar with the scroll handling unsubscribed.
  virtual void SynchronizeScrollBar();
  virtual void UpdateScrollBarAdapterValues() = 0;
  // The bar the adapter drives: the control's, else the detached one.
  IOfficeScrollbar& AdapterScrollBar();
  // The 16-bit mapping every platform bar of ours needs.
  static IPlatformSpecificScrollBarAdapter& PlatformAdapter();

 private:
  RichEditView& view_;
  std::unique_ptr<IOfficeScrollbar> detached_bar_;
  std::unique_ptr<qw::ScrollBarAdapter> scroll_bar_adapter_;
  EventToken scroll_token_ = kNoEventToken;
};

class RichEditViewHorizontalScrollController : public OfficeScrollControllerBase {
 public:
  IOfficeScrollbar* GetScrollBar() const override;
  virtual void ScrollByLeftInvisibleWidthDelta(int64_t delta);
  virtual void ScrollToAbsolutePosition(int64_t value);
  virtual int64_t GetLeftInvisibleWidth() const;
  virtual int32_t GetPhysicalLeftInvisibleWidth() const;

 protected:
  friend class OfficeScrollControllerBase;
  using OfficeScrollControllerBase::OfficeScrollControllerBase;
  std::unique_ptr<qw::ScrollBarAdapter> CreateScrollBarAdapter() override;
  void OnScroll(IOfficeScrollbar& sender, ScrollEventArgs& e) override;
  void UpdateScrollBarAdapterValues() override;
  // Takes the event's position; nothing here.
  virtual void ApplyScrollEvent(ScrollEventArgs& /*e*/) {}
};

class RichEditViewVerticalScrollController : public OfficeScrollControllerBase {
 public:
  IOfficeScrollbar* GetScrollBar() const override;
  virtual void ScrollByTopInvisibleHeightDelta(int64_t delta);
  virtual void ScrollToAbsolutePosition(int64_t value);
  virtual void ScrollPageUp();
  virtual void ScrollPageDown();
  // Each answers the bar's raw value afterwards.
  virtual int32_t ScrollLineUp();
  virtual int32_t ScrollLineDown();
  virtual int32_t ScrollLineUpDown(int32_t physical_offset);
  virtual int64_t GetTopInvisibleHeight() const;

 protected:
  friend class OfficeScrollControllerBase;
  using OfficeScrollControllerBase::OfficeScrollControllerBase;
  std::unique_ptr<qw::ScrollBarAdapter> CreateScrollBarAdapter() override;
  void OnScroll(IOfficeScrollbar& sender, ScrollEventArgs& e) override;
  void UpdateScrollBarAdapterValues() override;
  // What the platform's controller decides; these answer as a bar that processes every event
  // (as a position), moves nothing and suppresses everything.
  virtual bool IsScrollEventToProcess(const ScrollEventArgs& /*e*/) const { return true; }
  virtual int64_t GetScrollDelta(const ScrollEventArgs& /*e*/) { return 0; }
  virtual void SetScrollBarPosition(int32_t /*raw_value*/) {}
  virtual void SetScrollEventNewValue(ScrollEventArgs& /*e*/, int32_t /*value*/) {}
  virtual bool IsScrollEventSuppressed() const { return true; }
};

// The controllers of the control's window scroll bars.
class PlatformRichEditViewVerticalScrollController final
    : public RichEditViewVerticalScrollController {
 protected:
  friend class OfficeScrollControllerBase;
  using RichEditViewVerticalScrollController::RichEditViewVerticalScrollController;
  bool IsScrollEventToProcess(const ScrollEventArgs& e) const override;
  int64_t GetScrollDelta(const ScrollEventArgs& e) override;
  void SetScrollBarPosition(int32_t raw_value) override;
  void SetScrollEventNewValue(ScrollEventArgs& e, int32_t value) override;
  bool IsScrollEventSuppressed() const override { return false; }
};

class PlatformRichEditViewHorizontalScrollController final
    : public RichEditViewHorizontalScrollController {
 protected:
  friend class OfficeScrollControllerBase;
  using RichEditViewHorizontalScrollController::RichEditViewHorizontalScrollController;
  void ApplyScrollEvent(ScrollEventArgs& e) override;
};

// How far (layout units) the view's top moves for a scroll by a pixel height.
class ScrollByPhysicalHeightCalculator {
 public:
  explicit ScrollByPhysicalHeightCalculator(RichEditView& view) : view_(view) {}
  virtual ~ScrollByPhysicalHeightCalculator() = default;
  RichEditView& View() const { return view_; }
  // 0 for an offset of 0 or less.
  int64_t CalculateScrollDelta(int32_t physical_offset);

 protected:
  // Within the rows on screen; nothing when the target lies beyond them.
  [[nodiscard]] virtual std::optional<int64_t> TryCalculateDeltaInVisibleRows(int32_t offset) = 0;
  virtual int32_t GetFirstInvisiblePageIndex() const = 0;
  virtual int32_t GetFirstInvalidPageIndex(int32_t first_index) const = 0;
  virtual int32_t GetOffsetBeyondVisibleRows(int32_t offset) const = 0;
  virtual int64_t GetVisibleRowsDelta() const = 0;
  virtual int64_t GetDeltaWhenRowsRunOut() const = 0;
  // For rows 0 .. i - 1 their logical heights (row 0 from 0 down), then row i's visible part
  // within a viewport from 0 with height `y`.
  static int64_t CalculateDeltaToRow(const PageGeneratorLayoutManager& layout,
                                     const PageViewInfoRowCollection& rows, int32_t i, int32_t y);
  const PageGeneratorLayoutManager& VisibleLayout() const;
  const PageViewInfoRowCollection& VisibleRows() const;

 private:
  RichEditView& view_;
};

class ScrollUpByPhysicalHeightCalculator final : public ScrollByPhysicalHeightCalculator {
 public:
  using ScrollByPhysicalHeightCalculator::ScrollByPhysicalHeightCalculator;

 protected:
  [[nodiscard]] std::optional<int64_t> TryCalculateDeltaInVisibleRows(int32_t offset) override;
  int32_t GetFirstInvisiblePageIndex() const override;
  int32_t GetFirstInvalidPageIndex(int32_t /*first_index*/) const override { return -1; }
  int32_t GetOffsetBeyondVisibleRows(int32_t offset) const override;
  int64_t GetVisibleRowsDelta() const override;
  int64_t GetDeltaWhenRowsRunOut() const override;
};

class ScrollDownByPhysicalHeightCalculator final : public ScrollByPhysicalHeightCalculator {
 public:
  using ScrollByPhysicalHeightCalculator::ScrollByPhysicalHeightCalculator;

 protected:
  [[nodiscard]] std::optional<int64_t> TryCalculateDeltaInVisibleRows(int32_t offset) override;
  int32_t GetFirstInvisiblePageIndex() const override;
  int32_t GetFirstInvalidPageIndex(int32_t first_index) const override;
  int32_t GetOffsetBeyondVisibleRows(int32_t offset) const override;
  int64_t GetVisibleRowsDelta() const override;
  int64_t GetDeltaWhenRowsRunOut() const override;
  // The first row on screen that the line y crosses, or -1.
  int32_t FindVisibleRowAtLine(int32_t y) const;
};

// Scrolls the view vertically by a pixel offset (negative: up) as the scroll commands do: the
// delta from the calculators, the vertical controller moved by it, the pages generated again.
// True when the scroll position changed.
bool ScrollVerticallyByPhysicalOffset(RichEditView& view, int32_t physical_offset,
                                      bool update_scroll_bar_before_execution);

}  // namespace qw
