// The device surface the engine's layout painters draw on: device pixels, a clip, an optional
// device transform (a rotated object is drawn through it), and the few primitives that pages are
// made of. The layout-unit painter of the view maps everything to pixels before it arrives here,
// in double precision, so that bounds near the integer limits never overflow; what reaches a
// canvas is already clamped to a sane pixel range.
//
// Implementations: the Qt canvas (platform/qt) and the recording canvas of tests.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/painting/painter.h"

namespace qw {
class FontFace;
class Picture;
}  // namespace qw

namespace qw::painting {

enum class BrushStyle : uint8_t { Solid, Hatch50Percent };

// A fill: a solid colour, or the 50 % hatch of the foreground over the background colour (a
// transparent background leaves the hatch's gaps unpainted).
struct Brush {
  uint32_t color = 0xFF000000;  // ARGB
  BrushStyle style = BrushStyle::Solid;
  uint32_t back_color = 0;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Glyphs as the layout measured them: ids and advances in device pixels, the first glyph's
// origin on the base line.
struct GlyphRun {
  const FontFace* face = nullptr;
  float pixel_size = 0;  // the em in device pixels
  std::span<const uint32_t> glyphs;
  std::span<const float> advances;
  PointF origin;
  uint32_t color = 0xFF000000;
  bool bold_simulation = false;
  bool italic_simulation = false;
};

class ICanvas {
 public:
  virtual ~ICanvas() = default;

  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;

  // Applied to everything drawn after it; identity unless a rotation is pushed.
  virtual Matrix Transform() const = 0;
  virtual void SetTransform(const Matrix& matrix) = 0;

  // The clip in device pixels, untransformed; nullopt when nothing is clipped.
  [[nodiscard]] virtual std::optional<RectF> ClipRect() const = 0;
  // Replaces the clip (and drops excluded rectangles); nullopt removes it.
  virtual void SetClipRect(const std::optional<RectF>& rect) = 0;
  virtual void ExcludeClipRect(const RectF& rect) = 0;

  // Saves the clip, the transform and the smoothing and pixel-offset modes.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual bool Smoothing() const = 0;
  virtual void SetSmoothing(bool high_quality) = 0;
  virtual bool HighQualityPixelOffset() const = 0;
  virtual void SetHighQualityPixelOffset(bool high_quality) = 0;

  virtual void FillRect(const Brush& brush, const RectF& rect) = 0;
  // The pen's width 0 is the thinnest line the device draws.
  virtual void DrawRect(const Pen& pen, const RectF& rect) = 0;
  virtual void FillEllipse(const Brush& brush, const RectF& rect) = 0;
  virtual void FillPolygon(const Brush& brush, std::span<const PointF> points) = 0;
  // A custom dash pattern is in multiples of the pen's width.
  virtual void DrawLines(const Pen& pen, std::span<const PointF> points) = 0;
  virtual void DrawGlyphRun(const GlyphRun& run) = 0;
  // Text the layout did not measure (captions of marks): the font's size is in device pixels and
  // `origin` is the top-left corner of the text's line.
  virtual void DrawText(std::u16string_view text, const Font& font, uint32_t color,
                        PointF origin) = 0;
  virtual SizeF MeasureText(std::u16string_view text, const Font& font) = 0;
  // The picture scaled into the target; opacity from 0 to 1.
  virtual void DrawPicture(const Picture& picture, const RectF& target) = 0;
};

}  // namespace qw::painting
