// A painter that keeps its state and records every call, for tests of drawing code: the state
// answers what a real painter would, and the log shows what was done in which order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/painting/painter.h"

namespace qw::painting {

class RecordingPainter : public IPainter {
 public:
  // One line per call ("PushState", "SetWindowExtent 500 300", "DrawString abc", ...).
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int32_t StateDepth() const { return static_cast<int32_t>(states_.size()); }

  // What MeasureString answers; the text's length times 7 by 12 unless set.
  std::function<SizeF(std::u16string_view)> measure;
  // Drawing calls throw when set, to test that callers put their state back.
  bool throw_on_draw = false;
  float dpi_x = 96;
  float dpi_y = 96;
  Point viewport_origin;

  Matrix Transform() const override { return transform_; }
  void SetTransform(const Matrix& matrix) override;
  ClipRegion Clip() const override { return clip_; }
  void SetClip(const ClipRegion& region) override;
  void SetClipRect(const RectF& rect, CombineMode mode) override;
  RectF ClipBounds() const override;
  float DpiX() const override { return dpi_x; }
  float DpiY() const override { return dpi_y; }
  PageUnit GetPageUnit() const override { return page_unit_; }
  void SetPageUnit(PageUnit unit) override;
  float PageScale() const override { return page_scale_; }
  void SetPageScale(float scale) override;
  MapMode GetMapMode() const override { return map_mode_; }
  void SetMapMode(MapMode mode) override;
  Point WindowOrigin() const override { return window_origin_; }
  void SetWindowOrigin(Point origin) override;
  Size WindowExtent() const override { return window_extent_; }
  void SetWindowExtent(Size extent) override;
  Point ViewportOrigin() const override { return viewport_origin; }
  Size ViewportExtent() const override { return viewport_extent_; }
  void SetViewportExtent(Size extent) override;
  [[nodiscard]] std::optional<Rect> DeviceClip() const override { return device_clip_; }
  void SetDeviceClip(const std::optional<Rect>& rect) override;
  // Through the window origin and the window-to-viewport scale, plus the viewport origin.
  Point LogicalToDevice(Point point) const override;
  void PushState() override;
  void PopState() override;
  SizeF MeasureString(std::u16string_view text, const Font& font, const StringFormat& format,
                      float max_width) override;
  void DrawString(std::u16string_view text, const Font& font, uint32_t color, const RectF& rect,
                  const StringFormat& format) override;
  void DrawLines(const Pen& pen, std::span<const PointF> points) override;
  void FillPolygon(uint32_t color, std::span<const PointF> points, FillMode mode) override;

 private:
  void Record(std::string line) { log_.push_back(std::move(line)); }
  void Draw(std::string line);

  std::vector<std::string> log_;
  Matrix transform_;
  ClipRegion clip_;
  PageUnit page_unit_ = PageUnit::Display;
  float page_scale_ = 1;
  MapMode map_mode_ = MapMode::Text;
  Point window_origin_;
  Size window_extent_{1, 1};
  Size viewport_extent_{1, 1};
  std::optional<Rect> device_clip_;
  std::vector<std::pair<ClipRegion, Matrix>> states_;
};

}  // namespace qw::painting
