// The engine's painter interface as far as scoped drawing state goes: the world transform, the
// clip, and the device mapping (mapping mode, window and viewport) that metafile pictures and the
// page painters change for the time of one drawing step, plus the few drawing calls the graphics
// wrapper forwards. Implementations: the Qt painter, the PDF canvas, and the recording painter
// of tests.
//
// Types live in qw::painting so that they do not meet the model's geometry or the measuring
// Graphics of platform/fonts.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw::painting {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
struct PointF {
  float x = 0;
  float y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};
struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
struct SizeF {
  float cx = 0;
  float cy = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};
// Edges; right and bottom exclusive.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};
// Origin and extent.
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

// An affine transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Matrix {
  float m11 = 1;
  float m12 = 0;
  float m21 = 0;
  float m22 = 1;
  float dx = 0;
  float dy = 0;
  friend bool operator==(const Matrix&, const Matrix&) = default;
  // `other` applied before this one (prepend order).
  void Prepend(const Matrix& other);
  void Translate(float x, float y);
  void Rotate(float degrees);
  PointF Apply(PointF p) const;
};

enum class CombineMode : uint8_t { Replace, Intersect, Union, Xor, Exclude, Complement };
enum class PageUnit : uint8_t { World, Display, Pixel, Point, Inch, Document, Millimeter };
enum class MapMode : uint8_t {
  Text = 1,
  LoMetric,
  HiMetric,
  LoEnglish,
  HiEnglish,
  Twips,
  Isotropic,
  Anisotropic
};
enum class FillMode : uint8_t { Alternate, Winding };
enum class DashStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

struct Pen {
  uint32_t color = 0xFF000000;  // ARGB
  float width = 1;
  DashStyle style = DashStyle::Solid;
  std::vector<float> dash_pattern;
};

struct Font {
  std::u16string family;
  float size = 10;
  bool bold = false;
  bool italic = false;
};

struct StringFormat {
  bool no_wrap = false;
};

// A clip as rectangles in world coordinates; none at all means the clip is infinite.
struct ClipRegion {
  bool infinite = true;
  std::vector<RectF> rectangles;
  friend bool operator==(const ClipRegion&, const ClipRegion&) = default;
};

class IPainter {
 public:
  virtual ~IPainter() = default;

  virtual Matrix Transform() const = 0;
  virtual void SetTransform(const Matrix& matrix) = 0;

  virtual ClipRegion Clip() const = 0;
  virtual void SetClip(const ClipRegion& region) = 0;
  virtual void SetClipRect(const RectF& rect, CombineMode mode) = 0;
  virtual RectF ClipBounds() const = 0;

  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;
  virtual PageUnit GetPageUnit() const = 0;
  virtual void SetPageUnit(PageUnit unit) = 0;
  virtual float PageScale() const = 0;
  virtual void SetPageScale(float scale) = 0;

  // The device mapping beneath the world transform.
  virtual MapMode GetMapMode() const = 0;
  virtual void SetMapMode(MapMode mode) = 0;
  virtual Point WindowOrigin() const = 0;
  virtual void SetWindowOrigin(Point origin) = 0;
  virtual Size WindowExtent() const = 0;
  virtual void SetWindowExtent(Size extent) = 0;
  virtual Point ViewportOrigin() const = 0;
  virtual Size ViewportExtent() const = 0;
  virtual void SetViewportExtent(Size extent) = 0;
  // The device clip, in device pixels; none is no clip.
  [[nodiscard]] virtual std::optional<Rect> DeviceClip() const = 0;
  virtual void SetDeviceClip(const std::optional<Rect>& rect) = 0;
  virtual Point LogicalToDevice(Point point) const = 0;

  // Saves the clip and then the world transform; PopState puts them back in the reverse order.
  virtual void PushState() = 0;
  virtual void PopState() = 0;

  virtual SizeF MeasureString(std::u16string_view text, const Font& font,
                              const StringFormat& format, float max_width) = 0;
  virtual void DrawString(std::u16string_view text, const Font& font, uint32_t color,
                          const RectF& rect, const StringFormat& format) = 0;
  virtual void DrawLines(const Pen& pen, std::span<const PointF> points) = 0;
  virtual void FillPolygon(uint32_t color, std::span<const PointF> points, FillMode mode) = 0;
};

}  // namespace qw::painting
