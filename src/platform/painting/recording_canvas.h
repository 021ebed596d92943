// A canvas that keeps its state and logs every drawing call in device pixels, for tests of the
// painters and exporters: the log shows what would be drawn, where, in which order.
#pragma once
#include <string>
#include <vector>

#include "platform/painting/canvas.h"

namespace qw::painting {

class RecordingCanvas : public ICanvas {
 public:
  // One line per drawing call ("FillRect 10 20 30 40 #ff000000", "Glyphs 3 at 10 50 ...").
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The drawing calls only (no state changes), which is what most tests compare.
  std::vector<std::string> Drawn() const;
  int32_t SaveDepth() const { return static_cast<int32_t>(saved_.size()); }
  // The glyph ids and advances of every glyph run drawn, in order.
  struct RecordedRun {
    std::vector<uint32_t> glyphs;
    std::vector<float> advances;
    PointF origin;
    float pixel_size = 0;
    uint32_t color = 0;
    const FontFace* face = nullptr;  // not owned
  };
  const std::vector<RecordedRun>& Runs() const { return runs_; }

  float dpi_x = 96;
  float dpi_y = 96;

  float DpiX() const override { return dpi_x; }
  float DpiY() const override { return dpi_y; }
  Matrix Transform() const override { return state_.transform; }
  void SetTransform(const Matrix& matrix) override;
  [[nodiscard]] std::optional<RectF> ClipRect() const override { return state_.clip; }
  void SetClipRect(const std::optional<RectF>& rect) override;
  void ExcludeClipRect(const RectF& rect) override;
  void Save() override;
  void Restore() override;
  bool Smoothing() const override { return state_.smoothing; }
  void SetSmoothing(bool high_quality) override;
  bool HighQualityPixelOffset() const override { return state_.pixel_offset; }
  void SetHighQualityPixelOffset(bool high_quality) override;
  void FillRect(const Brush& brush, const RectF& rect) override;
  void DrawRect(const Pen& pen, const RectF& rect) override;
  void FillEllipse(const Brush& brush, const RectF& rect) override;
  void FillPolygon(const Brush& brush, std::span<const PointF> points) override;
  void DrawLines(const Pen& pen, std::span<const PointF> points) override;
  void DrawGlyphRun(const GlyphRun& run) override;
  void DrawText(std::u16string_view text, const Font& font, uint32_t color, PointF origin) override;
  SizeF MeasureText(std::u16string_view text, const Font& font) override;
  void DrawPicture(const Picture& picture, const RectF& target) override;

  // Numbers as the log writes them: up to three decimals, no trailing zeros.
  static std::string Num(double value);

 private:
  struct State {
    Matrix transform;
    std::optional<RectF> clip;
    bool smoothing = false;
    bool pixel_offset = false;
  };
  void Record(std::string line) { log_.push_back(std::move(line)); }

  std::vector<std::string> log_;
  std::vector<RecordedRun> runs_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace qw::painting
