// The device canvas over a QPainter: what the view's layout painters draw on screen, into images
// and onto printers. Text arrives as glyph runs the layout measured and is drawn with a QRawFont
// made from the very font file the measurer shaped with, so nothing is shaped twice and the
// glyphs are exactly the measured ones.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/painting/canvas.h"

class QPainter;
class QPainterPath;
class QRawFont;

namespace qw {
class FontFace;
}

namespace qw::qt {

// The fonts glyph runs are drawn with, made from the faces' font programs and kept from one
// canvas to the next: making one from its program, and rasterising its glyphs again, costs more
// than drawing a screenful of text. Whoever paints again and again (a control) keeps one for its
// canvases; it is used on the thread that paints. A face is known by its address and its
// serial, since a face freed meanwhile may leave its address to another.
class RawFontCache {
 public:
  RawFontCache();
  ~RawFontCache();
  RawFontCache(const RawFontCache&) = delete;
  RawFontCache& operator=(const RawFontCache&) = delete;

  // The face's font at the pixel size; null when Qt cannot read the face's program.
  QRawFont* Find(const FontFace& face, double pixel_size);

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

class QtCanvas : public painting::ICanvas {
 public:
  // The painter (not owned) must be active; its state is put back when the canvas goes. Glyph
  // runs are drawn with the fonts of `fonts` (not owned) when given, else with fonts of the
  // canvas's own.
  explicit QtCanvas(QPainter& painter, RawFontCache* fonts = nullptr);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  float DpiX() const override;
  float DpiY() const override;
  painting::Matrix Transform() const override;
  void SetTransform(const painting::Matrix& matrix) override;
  [[nodiscard]] std::optional<painting::RectF> ClipRect() const override { return state_.clip; }
  void SetClipRect(const std::optional<painting::RectF>& rect) override;
  void ExcludeClipRect(const painting::RectF& rect) override;
  void Save() override;
  void Restore() override;
  bool Smoothing() const override { return state_.smoothing; }
  void SetSmoothing(bool high_quality) override;
  bool HighQualityPixelOffset() const override { return state_.pixel_offset; }
  void SetHighQualityPixelOffset(bool high_quality) override { state_.pixel_offset = high_quality; }
  void FillRect(const painting::Brush& brush, const painting::RectF& rect) override;
  void DrawRect(const painting::Pen& pen, const painting::RectF& rect) override;
  void FillEllipse(const painting::Brush& brush, const painting::RectF& rect) override;
  void FillPolygon(const painting::Brush& brush, std::span<const painting::PointF> points) override;
  void DrawLines(const painting::Pen& pen, std::span<const painting::PointF> points) override;
  void DrawGlyphRun(const painting::GlyphRun& run) override;
  void DrawText(std::u16string_view text, const painting::Font& font, uint32_t color,
                painting::PointF origin) override;
  painting::SizeF MeasureText(std::u16string_view text, const painting::Font& font) override;
  void DrawPicture(const Picture& picture, const painting::RectF& target) override;

 private:
  struct State {
    std::optional<painting::RectF> clip;
    std::vector<painting::RectF> excluded;
    // The clip less the first `path_holes` exclusions, as last applied: the next exclusion
    // subtracts only itself from it (each subtraction is a path operation).
    std::shared_ptr<const QPainterPath> path;
    size_t path_holes = 0;
    // The painter's clip is this state's: setting the same clip again changes nothing.
    bool applied = false;
    bool smoothing = false;
    bool pixel_offset = false;
  };
  struct Caches;
  void ApplyClip();

  QPainter& painter_;
  State state_;
  std::vector<State> saved_;
  std::unique_ptr<Caches> caches_;
  RawFontCache* fonts_;  // caches_'s own unless the caller gave one
};

}  // namespace qw::qt
