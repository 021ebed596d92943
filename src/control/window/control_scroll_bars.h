// The editing control's scroll bars: the two Qt bars (children of the control, hidden until the
// window exists), the active view's face of each (made when the inner control asks for them),
// the vertical bar's refresh timer and the scrolling while the middle button is held. Whether a
// bar shows follows the control's options and, for the horizontal one in Auto, whether the widest
// page fits. The control owns one and hands it out (`control.ScrollBars()`).
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/core/geometry.h"

namespace qw {

namespace qt {
class OfficeScrollbar;
}
class ControlTimer;
class IOfficeScrollbar;
class RichEditControlBase;

class ControlScrollBars final {
 public:
  explicit ControlScrollBars(RichEditControlBase& control);
  ~ControlScrollBars();
  ControlScrollBars(const ControlScrollBars&) = delete;
  ControlScrollBars& operator=(const ControlScrollBars&) = delete;

  QScrollBar& VerticalWidget() const { return *vertical_widget_; }
  QScrollBar& HorizontalWidget() const { return *horizontal_widget_; }
  // The active view's face of each bar; null before the inner control asked for it.
  IOfficeScrollbar* Vertical() const;
  IOfficeScrollbar* Horizontal() const;
  // A new face starts disabled: it is enabled once its view can scroll.
  IOfficeScrollbar* CreateVertical();
  IOfficeScrollbar* CreateHorizontal();
  // Drops both faces, with the inner control they served.
  void DropFaces();

  // The thickness of the style's bars, pixels.
  int32_t Extent() const;
  // The bar thickness of the last Place.
  int32_t PlacedExtent() const { return placed_extent_; }
  bool IsVerticalVisible() const;
  bool IsHorizontalVisible() const;
  // Shows the bars the options ask for (once the window exists) and enables those whose view
  // can scroll.
  void UpdateVisibility();
  // The active view's vertical position onto its bar.
  void UpdateVertical();
  // Places the bars in R, `w` and `h` thick (0: not shown), the vertical one above the
  // horizontal unless the style's bars lie over the content (`overlap`).
  void Place(const Rect& r, int32_t w, int32_t h, bool overlap);
  void SetEnabled(bool value);
  bool IsPointOver(Point point) const;

  // The vertical bar's refresh (3000 ms), from the window's creation on; null before.
  ControlTimer* UpdateTimer() const { return update_timer_.get(); }
  void StartUpdateTimer();
  // Stops the refresh and the middle button's scrolling for good (the control is destroyed).
  void StopTimers();

  // Runs while the middle button is held: each step scrolls a line towards the pointer. Null
  // before the first middle-button press.
  ControlTimer* MiddleButtonTimer() const { return middle_button_timer_.get(); }
  bool IsMiddleButtonScrolling() const { return middle_button_anchor_.has_value(); }
  void StartMiddleButtonScrolling(Point at);
  void MoveMiddleButtonPointer(Point at) { middle_button_pointer_ = at; }
  void StopMiddleButtonScrolling();

 private:
  void OnMiddleButtonStep();

  RichEditControlBase& control_;
  QPointer<QScrollBar> vertical_widget_;
  QPointer<QScrollBar> horizontal_widget_;
  std::unique_ptr<qt::OfficeScrollbar> vertical_;
  std::unique_ptr<qt::OfficeScrollbar> horizontal_;
  std::unique_ptr<ControlTimer> update_timer_;
  std::unique_ptr<ControlTimer> middle_button_timer_;
  // Where the middle button went down while it scrolls, and where the pointer is now.
  std::optional<Point> middle_button_anchor_;
  Point middle_button_pointer_;
  int32_t placed_extent_ = 0;
};

}  // namespace qw
