// Scrolling by itself while a drag reaches past the view's edges. Four zones lie beyond the
// edges, reaching practically without end (the pointer is captured during a drag and may be far
// outside the window); while the pointer is in one and the view can still scroll that way, a
// 100 ms timer scrolls a step and lets the current mouse state follow the pointer over the text
// that came into view. Where zones overlap, the first in the list wins: vertical before
// horizontal, backward before forward.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "control/controllers/mouse_controller.h"
#include "model/core/geometry.h"

namespace qw {

class IInputTimer;
class RichEditMouseController;

// The view's scroll extents, layout units.
struct ViewScrollExtents {
  int64_t top_invisible_height = 0;
  int64_t total_height = 0;
  int64_t visible_height = 0;
  int64_t left_invisible_width = 0;
  int64_t total_width = 0;
  int64_t visible_width = 0;
};

class AutoScrollerHotZone {
 public:
  virtual ~AutoScrollerHotZone() = default;
  const Rect& Bounds() const { return bounds_; }
  // Takes the zone's bounds; true when they are at least one unit wide and high.
  virtual bool Initialize(Point mouse_position);
  virtual bool CanActivate(Point mouse_position) const = 0;
  virtual void PerformAutoScroll() = 0;
  virtual Rect CalculateHotZoneBounds() const = 0;

 private:
  Rect bounds_;
};

class RichEditAutoScrollerHotZone : public AutoScrollerHotZone {
 public:
  explicit RichEditAutoScrollerHotZone(RichEditMouseController& controller)
      : controller_(controller) {}
  RichEditMouseController& Controller() const { return controller_; }

 protected:
  // The view bounds with their left and top at the window's origin.
  Rect BaseRectangle() const;
  // 16 pixels at the default vertical resolution, for both directions.
  int32_t Thickness() const;
  ViewScrollExtents Extents() const;

 private:
  RichEditMouseController& controller_;
};

class RichEditVerticalScrollHotZone : public RichEditAutoScrollerHotZone {
 public:
  using RichEditAutoScrollerHotZone::RichEditAutoScrollerHotZone;
  void PerformAutoScroll() override;
  virtual int32_t CalculateScrollOffset(const MouseEventArgs& args) const = 0;
};

class RichEditHorizontalScrollHotZone : public RichEditAutoScrollerHotZone {
 public:
  using RichEditAutoScrollerHotZone::RichEditAutoScrollerHotZone;
  void PerformAutoScroll() override;
  virtual int32_t CalculateScrollOffset(const MouseEventArgs& args) const = 0;
};

class RichEditVerticalScrollBackwardHotZone final : public RichEditVerticalScrollHotZone {
 public:
  using RichEditVerticalScrollHotZone::RichEditVerticalScrollHotZone;
  bool CanActivate(Point mouse_position) const override;
  Rect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const MouseEventArgs& args) const override;
};

class RichEditVerticalScrollForwardHotZone final : public RichEditVerticalScrollHotZone {
 public:
  using RichEditVerticalScrollHotZone::RichEditVerticalScrollHotZone;
  bool CanActivate(Point mouse_position) const override;
  Rect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const MouseEventArgs& args) const override;
};

class RichEditHorizontalScrollBackwardHotZone final : public RichEditHorizontalScrollHotZone {
 public:
  using RichEditHorizontalScrollHotZone::RichEditHorizontalScrollHotZone;
  bool CanActivate(Point mouse_position) const override;
  Rect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const MouseEventArgs& args) const override;
};

class RichEditHorizontalScrollForwardHotZone final : public RichEditHorizontalScrollHotZone {
 public:
  using RichEditHorizontalScrollHotZone::RichEditHorizontalScrollHotZone;
  bool CanActivate(Point mouse_position) const override;
  Rect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const MouseEventArgs& args) const override;
};

class AutoScroller {
 public:
  static constexpr int32_t kIntervalMilliseconds = 100;

  explicit AutoScroller(RichEditMouseController& controller);
  virtual ~AutoScroller();
  AutoScroller(const AutoScroller&) = delete;
  AutoScroller& operator=(const AutoScroller&) = delete;

  RichEditMouseController& Controller() const { return controller_; }
  bool IsActive() const { return is_active_; }
  const std::vector<std::unique_ptr<AutoScrollerHotZone>>& HotZones() const { return hot_zones_; }
  AutoScrollerHotZone* ActiveHotZone() const { return active_hot_zone_; }
  IInputTimer& Timer() const { return *timer_; }

  // Rebuilds the zones from the view's bounds now; active when one of them is not empty.
  void Activate(Point mouse_position);
  void Deactivate();
  // Physical points: a zone entered restarts the timer, none stops it.
  void HandleMouseMove(Point mouse_position);
  void DoMouseMove(Point mouse_position) { HandleMouseMove(mouse_position); }
  void Suspend() { StopTimer(); }
  void Resume() { StartTimer(); }
  // One step of the active zone; what the timer does.
  void OnTimer();

 protected:
  virtual void PopulateHotZones();
  virtual void StartTimer();
  virtual void StopTimer();

 private:
  RichEditMouseController& controller_;
  bool is_active_ = false;
  std::unique_ptr<IInputTimer> timer_;
  std::vector<std::unique_ptr<AutoScrollerHotZone>> hot_zones_;
  AutoScrollerHotZone* active_hot_zone_ = nullptr;  // one of hot_zones_
};

}  // namespace qw
