// The drawing surface the painters, rulers, printing and PDF export draw on: a painter with the
// additions they need (clip state that keeps the world clip and the device clip in step,
// transform shortcuts, text measured to whole pixels, rotated text), the scoped modifiers of the
// device mapping (resolution, layout units, origin, zoom), and two graphic objects.
//
// Every modifier changes the painter in its constructor and puts back exactly what it found in
// its destructor, also when drawing inside its scope throws. Modifiers nest strictly.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/exception.h"
#include "platform/painting/painter.h"

namespace qw::painting {

// A drawing call with bad arguments (an empty point list).
class GraphicsException : public Exception {
 public:
  enum class Status : uint8_t { InvalidParameter };
  explicit GraphicsException(Status status);
  Status GetStatus() const { return status_; }

 private:
  Status status_;
};

class Graphics {
 public:
  // The painter is not owned.
  explicit Graphics(IPainter& painter) : painter_(&painter) {}

  IPainter& Painter() const { return *painter_; }
  Matrix Transform() const { return painter_->Transform(); }
  void SetTransform(const Matrix& matrix) { painter_->SetTransform(matrix); }
  // Prepends the matrix to the world transform.
  void MultiplyTransform(const Matrix& matrix);
  void ResetTransform() { painter_->SetTransform(Matrix{}); }
  float DpiX() const { return painter_->DpiX(); }
  float DpiY() const { return painter_->DpiY(); }

  // The measured size at the maximum width (height unbounded); a width that is not whole gains
  // 1. Texts beyond 65535 characters are measured by their first 65535.
  static SizeF CalcTextSize(Graphics& graphics, std::u16string_view text, const Font& font,
                            const StringFormat& format, float max_width);
  // The maximum height is not used; `is_cropped` becomes false.
  static SizeF CalcTextSize(Graphics& graphics, std::u16string_view text, const Font& font,
                            const StringFormat& format, float max_width, float max_height,
                            bool& is_cropped);
  // Both sides rounded.
  static Size CalcTextSizeInt(Graphics& graphics, std::u16string_view text, const Font& font,
                              const StringFormat& format, float max_width);
  static Size CalcTextSizeInt(Graphics& graphics, std::u16string_view text, const Font& font,
                              const StringFormat& format, float max_width, float max_height);

  // Raise GraphicsException(InvalidParameter) for no points.
  void DrawLines(const Pen& pen, std::span<const PointF> points);
  void FillPolygon(uint32_t color, std::span<const PointF> points,
                   FillMode mode = FillMode::Alternate);
  // Text in the rectangle, turned by `angle` degrees about the rectangle's corner; the world
  // transform is put back also when drawing fails.
  void DrawVString(std::u16string_view text, const Font& font, uint32_t color, const RectF& rect,
                   const StringFormat& format, int32_t angle);

  void ExcludeClip(const Rect& rect);
  void SetClip(const ClipRegion& region) { painter_->SetClip(region); }
  // With `adjust_device`, the device clip follows (edges rounded).
  void SetClip(const RectF& rect, bool adjust_device);
  void SetClip(const Rect& rect, bool adjust_device);
  // Nothing for a rectangle without width or height.
  void SetClipHdc(const Rect& bounds);
  // As (left, top, right, bottom).
  RectF ClipBounds() const;
  void Save() { painter_->PushState(); }
  void Restore() { painter_->PopState(); }

  // The world clip and the device clip, to be put back once by RestoreClipState.
  struct ClipState {
    std::optional<ClipRegion> region;
    std::optional<std::optional<Rect>> device_clip;
    bool Empty() const { return !region && !device_clip; }
  };
  ClipState GetClipState() const;
  // For a rectangle without positive width and height the state is empty and nothing changes.
  ClipState SaveStateAndSetClip(const Rect& bounds);
  void RestoreClipState(ClipState& state);

 private:
  IPainter* painter_;  // not owned
};

// Maps `dpi` logical units onto the painter's resolution over the viewport.
class HdcDpiModifier {
 public:
  HdcDpiModifier(Graphics& graphics, Size view_port, int32_t dpi);
  ~HdcDpiModifier();
  HdcDpiModifier(const HdcDpiModifier&) = delete;
  HdcDpiModifier& operator=(const HdcDpiModifier&) = delete;

 private:
  Graphics* graphics_;  // not owned
  Size view_port_;
  int32_t dpi_;
  Size old_window_ext_;
  Size old_viewport_ext_;
  MapMode old_map_mode_;
};

// The painter draws in layout units: the converter's page unit and scale, no world transform,
// and the device mapped at the converter's resolution.
struct LayoutUnitsMapping {
  PageUnit page_unit = PageUnit::Document;
  float page_scale = 1;
  float dpi = 300;
};

class GraphicsToLayoutUnitsModifier {
 public:
  GraphicsToLayoutUnitsModifier(Graphics& graphics, const LayoutUnitsMapping& unit_converter);
  // Puts everything back; errors here are swallowed, as a destructor must not throw.
  ~GraphicsToLayoutUnitsModifier();
  GraphicsToLayoutUnitsModifier(const GraphicsToLayoutUnitsModifier&) = delete;
  GraphicsToLayoutUnitsModifier& operator=(const GraphicsToLayoutUnitsModifier&) = delete;

 private:
  Graphics* graphics_;  // not owned
  PageUnit old_unit_;
  float old_scale_;
  std::unique_ptr<HdcDpiModifier> hdc_dpi_modifier_;
  Matrix old_matrix_;
};

class HdcOriginModifier {
 public:
  enum class Mode : uint8_t { Replace, Combine };
  HdcOriginModifier(Graphics& graphics, PointF new_origin, float zoom_factor, Mode mode);
  ~HdcOriginModifier();
  HdcOriginModifier(const HdcOriginModifier&) = delete;
  HdcOriginModifier& operator=(const HdcOriginModifier&) = delete;

 protected:
  virtual void SetHDCOrigin(PointF new_origin, float zoom_factor, Mode mode);

 private:
  Graphics* graphics_;  // not owned
  Point old_origin_;
};

class HdcZoomModifier {
 public:
  HdcZoomModifier(Graphics& graphics, float zoom_factor);
  ~HdcZoomModifier();
  HdcZoomModifier(const HdcZoomModifier&) = delete;
  HdcZoomModifier& operator=(const HdcZoomModifier&) = delete;

 protected:
  virtual void RestoreHDC();
  virtual void ZoomHDC(float zoom_factor);

 private:
  Graphics* graphics_;  // not owned
  Size old_window_extent_;
};

enum class LinearGradientMode : uint8_t { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal };

// A gradient between two colours over a rectangle, optionally with a sigma-bell blend.
class LinearGradientBrush {
 public:
  LinearGradientBrush(const RectF& bounds, uint32_t color1, uint32_t color2,
                      LinearGradientMode mode)
      : target_rect_(bounds), color1_(color1), color2_(color2), linear_gradient_mode_(mode) {}
  // A focus and a scale, each from 0 to 1; others raise GraphicsException.
  void SetSigmaBellShape(float focus, float scale);
  const RectF& TargetRect() const { return target_rect_; }
  uint32_t Color1() const { return color1_; }
  uint32_t Color2() const { return color2_; }
  LinearGradientMode Mode() const { return linear_gradient_mode_; }
  [[nodiscard]] std::optional<std::pair<float, float>> SigmaBell() const { return sigma_bell_; }

 private:
  RectF target_rect_;
  uint32_t color1_;
  uint32_t color2_;
  LinearGradientMode linear_gradient_mode_;
  std::optional<std::pair<float, float>> sigma_bell_;
};

// A solid-colour pen compared by value, so that pens can key caches.
class GPColorPen {
 public:
  explicit GPColorPen(const Pen& pen) : pen_(pen) {}
  const Pen& GetPen() const { return pen_; }
  bool Equals(const GPColorPen& other) const;
  int32_t GetHashCode() const;
  friend bool operator==(const GPColorPen& a, const GPColorPen& b) { return a.Equals(b); }

 private:
  Pen pen_;
};

}  // namespace qw::painting
