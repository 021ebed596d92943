// The painter every exporter, border painter and line painter draws through. Coordinates are
// layout units; the painter maps them to the device. Pens and brushes are values, so handing one
// out and releasing it costs nothing and can leak nothing.
//
// Two painters: the empty painter (draws nothing) and the canvas painter, which draws on any
// device canvas (the Qt canvas on screen and in images, the recording canvas in tests). Text is
// drawn from the glyphs and advances the layout's measurer cached, never shaped a second time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "model/core/geometry.h"
#include "model/core/size.h"
#include "model/formatting/inline_object_info.h"
#include "platform/painting/canvas.h"

namespace qw {

class CustomBoxMeasurer;
class FontFace;
class FontInfo;
class OfficeImage;
class OfficeMetafile;

using painting::Brush;
using painting::Pen;
using painting::PointF;

// What the pattern line painters need of a painter.
class IPatternLinePaintingSupport {
 public:
  virtual ~IPatternLinePaintingSupport() = default;
  virtual Pen GetPen(uint32_t color) = 0;
  virtual Pen GetPen(uint32_t color, float thickness) = 0;
  virtual void ReleasePen(Pen& pen) = 0;
  virtual Brush GetBrush(uint32_t color) = 0;
  virtual void ReleaseBrush(Brush& brush) = 0;
  virtual void DrawLine(const Pen& pen, float x1, float y1, float x2, float y2) = 0;
  virtual void DrawLines(const Pen& pen, std::span<const PointF> points) = 0;
};

class Painter : public IPatternLinePaintingSupport {
 public:
  Painter() = default;
  ~Painter() override = default;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool AllowChangeTextForeColor() const { return allow_change_text_fore_color_; }
  void SetAllowChangeTextForeColor(bool value) { allow_change_text_fore_color_ = value; }
  uint32_t TextForeColor() const { return text_fore_color_; }
  // Ignored while text colour changes are not allowed.
  void SetTextForeColor(uint32_t value) {
    if (allow_change_text_fore_color_) text_fore_color_ = value;
  }

  // True exactly while a rotation is pushed.
  virtual bool HasTransform() const { return false; }
  // The clip in layout units; left and top minus infinity, width and height plus infinity when
  // nothing is clipped.
  virtual RectF RectangularClipBounds() const = 0;
  RectF ClipBounds() const { return RectangularClipBounds(); }
  // Replaces the clip (callers intersect first).
  virtual void SetClipBounds(const RectF& bounds) = 0;
  virtual int32_t DpiY() const = 0;

  // Sets the clip and answers the one it replaced.
  virtual RectF ApplyClipBounds(const RectF& bounds);
  virtual void RestoreClipBounds(const RectF& bounds) { SetClipBounds(bounds); }

  // Text in the rectangle, on the base line top + the font's ascent and free space.
  virtual void DrawString(std::u16string_view text, const FontInfo& font_info,
                          const Rect& rectangle) = 0;
  void DrawString(std::u16string_view text, const FontInfo& font_info, uint32_t fore_color,
                  const Rect& rectangle) {
    SetTextForeColor(fore_color);
    DrawString(text, font_info, rectangle);
  }
  // Text the layout did not measure (captions); the font's size is in layout units and (x, y)
  // the top-left corner.
  virtual void DrawString(std::u16string_view text, const Brush& brush, const painting::Font& font,
                          float x, float y) = 0;
  virtual SizeF MeasureString(std::u16string_view text, const painting::Font& font) = 0;
  // Spaces spread evenly over the rectangle: each character width div n, the first width mod n
  // one unit more.
  void DrawSpacesString(std::u16string_view text, const FontInfo& font_info, uint32_t fore_color,
                        const Rect& rectangle) {
    SetTextForeColor(fore_color);
    DrawSpacesString(text, font_info, rectangle);
  }
  virtual void DrawSpacesString(std::u16string_view text, const FontInfo& font_info,
                                const Rect& rectangle) = 0;

  virtual void FillRectangle(const Brush& brush, const RectF& bounds) = 0;
  // Each edge rounded to a whole layout unit.
  void FillRectangle(uint32_t color, const RectF& bounds);
  virtual void FillRectangle(const Brush& brush, const Rect& bounds) = 0;
  virtual void FillRectangle(uint32_t color, const Rect& bounds) = 0;
  virtual void DrawRectangle(const Pen& pen, const Rect& bounds) = 0;
  virtual void FillEllipse(const Brush& brush, const Rect& bounds) = 0;
  void FillEllipse(const Brush& brush, const RectF& bounds);
  void FillEllipse(const Brush& brush, float x, float y, float width, float height);

  virtual void DrawImage(const OfficeImage& image, const Rect& bounds, ImageSizeMode sizing) = 0;
  // Clipped to the bounds; the picture's own size in layout units is not needed to draw it.
  virtual void DrawImage(const OfficeImage& image, const Rect& bounds, Size actual_size,
                         ImageSizeMode sizing);

  virtual void FillPolygon(const Brush& brush, std::span<const PointF> points) = 0;
  virtual void ExcludeCellBounds(const Rect& rect, const Rect& row_bounds) = 0;
  virtual void ResetCellBoundsClip() = 0;
  virtual void FinishPaint() {}

  // Every non-zero width becomes a whole number of device pixels, at least one.
  virtual void SnapWidths(std::span<float> widths);
  virtual void SnapHeights(std::span<float> heights);
  // The point moved onto the device pixel it lies in.
  virtual PointF GetSnappedPoint(PointF point);
  virtual void TransformToPixels(std::span<PointF> points) = 0;
  virtual void TransformToLayoutUnits(std::span<PointF> points) = 0;

  Pen GetPen(uint32_t color) override { return GetPen(color, 1); }
  Pen GetPen(uint32_t color, float thickness) override;
  void ReleasePen(Pen& /*pen*/) override {}
  Brush GetBrush(uint32_t color) override { return Brush{color}; }
  void ReleaseBrush(Brush& /*brush*/) override {}

  virtual void PushRotationTransform(PointF center, float angle_in_degrees) = 0;
  virtual void PopTransform() = 0;
  virtual void PushSmoothingMode(bool high_quality) = 0;
  virtual void PopSmoothingMode() = 0;
  virtual void PushPixelOffsetMode(bool high_quality) = 0;
  virtual void PopPixelOffsetMode() = 0;
  // Nothing is pushed (false) for a whole number of turns.
  [[nodiscard]] bool TryPushRotationTransform(PointF center, float angle_in_degrees);
  // A rotation about the centre of the bounds and the smoothing it needs; true when a transform
  // was pushed. PopRotatedBox takes both back.
  bool PushRotatedBox(const Rect& bounds, float angle_in_degrees);
  void PopRotatedBox(bool transform_pushed);

 private:
  bool allow_change_text_fore_color_ = true;
  uint32_t text_fore_color_ = 0;
};

// Pictures drawn at nearly their natural size land pixel for pixel.
class SnapToDevicePixelsHelper {
 public:
  // The bounds moved to whole device pixels at the picture's own size, when the device size they
  // cover differs from it by at most 5 pixels each way; otherwise the bounds as given.
  static RectF GetCorrectedBounds(Painter& painter, Size size_in_pixels, const RectF& bounds);
};

// Draws nothing, never fails, and reports 96 dpi.
class EmptyPainter final : public Painter {
 public:
  using Painter::DrawImage;
  using Painter::DrawSpacesString;
  using Painter::DrawString;
  using Painter::FillEllipse;
  using Painter::FillRectangle;
  RectF RectangularClipBounds() const override { return {}; }
  void SetClipBounds(const RectF& /*bounds*/) override {}
  int32_t DpiY() const override { return 96; }
  void DrawString(std::u16string_view /*text*/, const FontInfo& /*font_info*/,
                  const Rect& /*rectangle*/) override {}
  void DrawString(std::u16string_view /*text*/, const Brush& /*brush*/,
                  const painting::Font& /*font*/, float /*x*/, float /*y*/) override {}
  SizeF MeasureString(std::u16string_view /*text*/, const painting::Font& /*font*/) override {
    return {};
  }
  void DrawSpacesString(std::u16string_view /*text*/, const FontInfo& /*font_info*/,
                        const Rect& /*rectangle*/) override {}
  void FillRectangle(const Brush& /*brush*/, const RectF& /*bounds*/) override {}
  void FillRectangle(const Brush& /*brush*/, const Rect& /*bounds*/) override {}
  void FillRectangle(uint32_t /*color*/, const Rect& /*bounds*/) override {}
  void DrawRectangle(const Pen& /*pen*/, const Rect& /*bounds*/) override {}
  void FillEllipse(const Brush& /*brush*/, const Rect& /*bounds*/) override {}
  void DrawImage(const OfficeImage& /*image*/, const Rect& /*bounds*/,
                 ImageSizeMode /*sizing*/) override {}
  void DrawLine(const Pen& /*pen*/, float /*x1*/, float /*y1*/, float /*x2*/,
                float /*y2*/) override {}
  void DrawLines(const Pen& /*pen*/, std::span<const PointF> /*points*/) override {}
  void FillPolygon(const Brush& /*brush*/, std::span<const PointF> /*points*/) override {}
  void ExcludeCellBounds(const Rect& /*rect*/, const Rect& /*row_bounds*/) override {}
  void ResetCellBoundsClip() override {}
  void SnapWidths(std::span<float> /*widths*/) override {}
  void SnapHeights(std::span<float> /*heights*/) override {}
  PointF GetSnappedPoint(PointF point) override { return point; }
  void TransformToPixels(std::span<PointF> /*points*/) override {}
  void TransformToLayoutUnits(std::span<PointF> /*points*/) override {}
  Brush GetBrush(uint32_t /*color*/) override { return Brush{0xFF000000}; }
  void PushRotationTransform(PointF /*center*/, float /*angle*/) override {}
  void PopTransform() override {}
  void PushSmoothingMode(bool /*high_quality*/) override {}
  void PopSmoothingMode() override {}
  void PushPixelOffsetMode(bool /*high_quality*/) override {}
  void PopPixelOffsetMode() override {}
};

// Where layout units land on the device: pixel = offset + units x scale.
struct LayoutToDevice {
  double scale_x = 1;
  double scale_y = 1;
  double offset_x = 0;
  double offset_y = 0;
};

// Draws a metafile picture into device bounds; set by the metafile player. Without one a
// metafile draws nothing.
using MetafileDrawingHook =
    std::function<void(painting::ICanvas& canvas, const OfficeMetafile& metafile,
                       const painting::RectF& device_bounds)>;
void SetMetafileDrawingHook(MetafileDrawingHook hook);

class CanvasPainter : public Painter {
 public:
  // `measurer` (not owned, may be null) holds the glyphs the layout measured; text it has not
  // measured is measured through it once, and without it drawn by the canvas's own text path.
  CanvasPainter(painting::ICanvas& canvas, const LayoutToDevice& mapping,
                CustomBoxMeasurer* measurer);
  ~CanvasPainter() override;

  painting::ICanvas& Canvas() const { return canvas_; }
  const LayoutToDevice& Mapping() const { return mapping_; }

  bool HasTransform() const override { return transforms_stack_count_ > 0; }
  RectF RectangularClipBounds() const override { return rectangular_clip_bounds_; }
  void SetClipBounds(const RectF& bounds) override;
  int32_t DpiY() const override;
  void DrawString(std::u16string_view text, const FontInfo& font_info,
                  const Rect& rectangle) override;
  using Painter::DrawString;
  void DrawString(std::u16string_view text, const Brush& brush, const painting::Font& font, float x,
                  float y) override;
  SizeF MeasureString(std::u16string_view text, const painting::Font& font) override;
  using Painter::DrawSpacesString;
  void DrawSpacesString(std::u16string_view text, const FontInfo& font_info,
                        const Rect& rectangle) override;
  using Painter::FillRectangle;
  void FillRectangle(const Brush& brush, const RectF& bounds) override;
  void FillRectangle(const Brush& brush, const Rect& bounds) override;
  void FillRectangle(uint32_t color, const Rect& bounds) override;
  void DrawRectangle(const Pen& pen, const Rect& bounds) override;
  using Painter::FillEllipse;
  void FillEllipse(const Brush& brush, const Rect& bounds) override;
  using Painter::DrawImage;
  void DrawImage(const OfficeImage& image, const Rect& bounds, ImageSizeMode sizing) override;
  void DrawLine(const Pen& pen, float x1, float y1, float x2, float y2) override;
  void DrawLines(const Pen& pen, std::span<const PointF> points) override;
  void FillPolygon(const Brush& brush, std::span<const PointF> points) override;
  void ExcludeCellBounds(const Rect& rect, const Rect& row_bounds) override;
  void ResetCellBoundsClip() override {}
  void TransformToPixels(std::span<PointF> points) override;
  void TransformToLayoutUnits(std::span<PointF> points) override;
  void PushRotationTransform(PointF center, float angle_in_degrees) override;
  void PopTransform() override;
  void PushSmoothingMode(bool high_quality) override;
  void PopSmoothingMode() override;
  void PushPixelOffsetMode(bool high_quality) override;
  void PopPixelOffsetMode() override;

 private:
  painting::RectF ToDevice(const RectF& bounds) const;
  painting::RectF ToClipDevice(const RectF& bounds) const;
  painting::RectF ToDevice(const Rect& bounds) const;
  painting::PointF ToDevice(PointF point) const;
  Pen ToDevice(const Pen& pen) const;
  // In the font info's face, or in the fallback face the glyphs were measured in.
  void DrawGlyphs(const FontInfo& font_info, std::span<const uint32_t> glyphs,
                  std::span<const int32_t> advances, const Rect& rectangle,
                  const FontFace* fallback_face = nullptr);

  painting::ICanvas& canvas_;
  LayoutToDevice mapping_;
  CustomBoxMeasurer* measurer_;  // not owned
  RectF rectangular_clip_bounds_;
  int32_t transforms_stack_count_ = 0;
  std::vector<RectF> rotation_clips_;
  // The canvas's transform when this painter was made.
  painting::Matrix base_transform_;
  std::vector<bool> smoothing_modes_;
  std::vector<bool> pixel_offset_modes_;
};

// The clip of a painter that clips nothing.
RectF InfiniteClipBounds();
bool IsInfiniteClipBounds(const RectF& bounds);

}  // namespace qw
