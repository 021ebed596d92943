// The painters of the two rulers, in plain colours of the ruler's palette: the background, the
// band with its active areas and the spaces between them, the tick marks and numbers, the default
// tab marks, the markers and, on the horizontal ruler, the tab type toggle in its corner square.
//
// Tick marks, default tab marks and markers are drawn from images made once: the tick and default
// tab images when the painter is initialized, the marker images by the element painter, once per
// marker class, enabled state and scale.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <typeindex>

#include "control/ruler/ruler_control_base.h"
#include "control/ruler/ruler_tickmarks.h"

class QPainter;

namespace qw {

class RulerHotZone;

// The ruler colours the painters read when they draw.
struct RulerColors {
  QColor control;
  QColor active_area;
  QColor inactive_area;
  QColor fore;
  QColor default_tab;
  QColor tab_type_toggle_border;
};

// The images of the horizontal ruler's markers, each made once per class, enabled state and
// scale and kept; zones without a marker (column resizers, the empty kind) have none.
class RulerElementPainter {
 public:
  explicit RulerElementPainter(const RulerControlBase& ruler) : ruler_(ruler) {}
  virtual ~RulerElementPainter() = default;
  RulerElementPainter(const RulerElementPainter&) = delete;
  RulerElementPainter& operator=(const RulerElementPainter&) = delete;

  // The marker image of the zone; null for a zone without one.
  const QImage* GetImage(const RulerHotZone& hot_zone);
  // Null for a hidden zone.
  const QImage* TryGetImage(const RulerHotZone& hot_zone);
  void DrawImageAt(const RulerHotZone& hot_zone, QPainter& painter, int32_t x, int32_t y);
  void DrawImageInBounds(const RulerHotZone& hot_zone, QPainter& painter, const Rect& bounds);
  // How many images were made so far.
  int32_t CreatedImageCount() const { return created_; }

 protected:
  // A null image when the zone has no marker.
  virtual QImage CreateImage(const RulerHotZone& /*hot_zone*/) const { return {}; }
  const RulerControlBase& Ruler() const { return ruler_; }

 private:
  const RulerControlBase& ruler_;
  std::map<std::tuple<bool, float, std::type_index>, QImage> images_;
  int32_t created_ = 0;
};

// The markers drawn by the program: tab glyphs in the ruler's fore colour (a lighter one for
// disabled markers and ghosts), indent and table-border shapes outlined and filled grey.
class ColorBasedRulerElementPainter final : public RulerElementPainter {
 public:
  ColorBasedRulerElementPainter(const RulerControlBase& ruler, QColor element_color);

  // The colour of disabled markers: each channel Trunc(255 - 0.33 * (255 - c)).
  static QColor DisabledColor(QColor color);
  QColor EnabledElementColor() const { return enabled_color_; }
  QColor DisabledElementColor() const { return disabled_color_; }

 protected:
  QImage CreateImage(const RulerHotZone& hot_zone) const override;

 private:
  QImage GenerateTabImage(const RulerHotZone& hot_zone, QColor color) const;

  QColor enabled_color_;
  QColor disabled_color_;
};

// What both ruler painters share: the tick images and the order things are drawn in.
class RulerPainter : public RulerPainterBase, public ITickmarkPainter {
 public:
  RulerPainter(const RulerControlBase& ruler, QFont tick_mark_font);

  // Makes the images from the ruler's current view info; the ruler calls it once the view info
  // exists, and again when it made a new painter.
  virtual void Initialize();
  void DrawBackground(QPainter& painter);
  // The band, ticks and zones, translated to where the view shows the caret's page.
  void Draw(QPainter& painter, Point offset);
  const QImage& HalfTickImage() const { return half_tick_image_; }
  const QImage& QuarterTickImage() const { return quarter_tick_image_; }
  virtual QColor GetForeColor() const = 0;

  // A new image of the bounds' size (each side at least 1 pixel) filled with the colour.
  static QImage GenerateImage(const Rect& bounds, QColor color);

  void DrawHalfTickmark(const RulerTickmark& tickmark) override;
  void DrawQuarterTickmark(const RulerTickmark& tickmark) override;

 protected:
  virtual void DrawRulerContent();
  virtual void DrawBackgroundCore(QPainter& painter, const Rect& bounds) = 0;
  virtual void DrawClientArea(const Rect& bounds) = 0;
  virtual void DrawActiveArea(const RectF& bounds, int32_t index) = 0;
  virtual void DrawSpaceArea(const RectF& bounds, int32_t index) = 0;
  virtual void DrawHotZone(const RulerHotZone& hot_zone) = 0;
  virtual void DrawDefaultTabs() {}
  void FillRoundedRectangle(const RectF& bounds, QColor color);
  QPainter* Graphics() const { return graphics_; }
  const QFont& TickMarkFont() const { return tick_mark_font_; }

 private:
  QFont tick_mark_font_;
  QImage half_tick_image_;
  QImage quarter_tick_image_;
  QPainter* graphics_ = nullptr;  // set only while Draw runs
};

class HorizontalRulerPainter : public RulerPainter {
 public:
  using RulerPainter::RulerPainter;

  void Initialize() override;
  // The corner square and the toggle showing its current kind, untranslated.
  void DrawTabTypeToggle(QPainter& painter);
  RulerElementPainter* ElementPainter() const { return element_painter_.get(); }
  void DrawTickmarkNumber(const RulerTickmark& tickmark) override;

 protected:
  virtual std::unique_ptr<RulerElementPainter> CreateElementPainter() const = 0;
  virtual QColor GetDefaultTabColor() const = 0;
  virtual void DrawTabTypeToggleBackground(QPainter& painter, const Rect& bounds) = 0;
  virtual void DrawTabTypeToggleFrame(QPainter& painter, const Rect& bounds) = 0;
  void DrawHotZone(const RulerHotZone& hot_zone) override;
  void DrawDefaultTabs() override;

 private:
  std::unique_ptr<RulerElementPainter> element_painter_;
  QImage default_tab_image_;
};

class VerticalRulerPainter : public RulerPainter {
 public:
  using RulerPainter::RulerPainter;
  // Numbers turned by 270 degrees.
  void DrawTickmarkNumber(const RulerTickmark& tickmark) override;
};

class HorizontalRulerColorBasedPainter final : public HorizontalRulerPainter {
 public:
  HorizontalRulerColorBasedPainter(const RulerControlBase& ruler, QFont tick_mark_font,
                                   RulerColors colors);
  QColor GetForeColor() const override { return colors_.fore; }

 protected:
  std::unique_ptr<RulerElementPainter> CreateElementPainter() const override;
  QColor GetDefaultTabColor() const override { return colors_.default_tab; }
  void DrawBackgroundCore(QPainter& painter, const Rect& bounds) override;
  void DrawClientArea(const Rect& bounds) override;
  void DrawActiveArea(const RectF& bounds, int32_t index) override;
  void DrawSpaceArea(const RectF& bounds, int32_t index) override;
  void DrawTabTypeToggleBackground(QPainter& painter, const Rect& bounds) override;
  void DrawTabTypeToggleFrame(QPainter& painter, const Rect& bounds) override;

 private:
  RulerColors colors_;
};

class VerticalRulerColorBasedPainter final : public VerticalRulerPainter {
 public:
  VerticalRulerColorBasedPainter(const RulerControlBase& ruler, QFont tick_mark_font,
                                 RulerColors colors);
  QColor GetForeColor() const override { return colors_.fore; }

 protected:
  void DrawBackgroundCore(QPainter& painter, const Rect& bounds) override;
  void DrawClientArea(const Rect& bounds) override;
  void DrawActiveArea(const RectF& bounds, int32_t index) override;
  void DrawSpaceArea(const RectF& bounds, int32_t index) override;
  // Only the table rows are drawn; the margin resizers are invisible grab areas.
  void DrawHotZone(const RulerHotZone& hot_zone) override;

 private:
  RulerColors colors_;
};

}  // namespace qw
