// The render canvas over QPainter: printed pages and the print preview draw their bricks and
// replayed metafiles through it. Canvas units map to the painter's device by SetCanvasExts; the
// clip is kept as a region in page units, so that save and restore never depend on the device.
#pragma once
#include <memory>
#include <vector>

#include "platform/painting/render_canvas.h"

// Keeps everything a drawing call depends on: the page mapping, window origin, world transform,
// clip and selected font. Setters only record their values; the painter receives them when
// something is drawn and is put back afterwards. SetCanvasExts comes first, since it also clears
// the clip, and a font must be selected before DrawTextLine is called. Every restore needs an
// earlier save.
class QPainter;
class QRegion;

namespace qw::qt {

class QtRenderCanvas final : public painting::RenderCanvas {
 public:
  // The painter is not owned and must be active.
  explicit QtRenderCanvas(QPainter& painter);
  ~QtRenderCanvas() override;

  void SetCanvasExts(painting::Size page_size, int32_t scale_numerator, int32_t scale_denominator,
                     painting::Rect viewport) override;
  // The size after the scale given to SetCanvasExts has been applied, which need not be the size
  // passed in.
  painting::Size PageSize() const override { return page_size_; }
  painting::Point WindowOrg() const override { return window_org_; }
  // Moves later drawing only. A clip that is already set keeps its place on the page, because the
  // origin was taken off when it was made.
  void SetWindowOrg(painting::Point origin) override { window_org_ = origin; }
  painting::Matrix WorldTransform() const override { return world_transform_; }
  void SetWorldTransform(const painting::Matrix& transform) override;

  // Saves the world transform, the window origin and the clip; the font, the text colour and the
  // page mapping are not part of it.
  void SaveState() override;
  void RestoreState() override;
  void SaveClipRgn() override;
  void RestoreClipRgn() override;
  // This call and ExcludeClipRect take window units, while IntersectClipRects takes page units
  // with the origin already taken off.
  int32_t IntersectClipRgn(const painting::Rect& r) override;
  int32_t ExcludeClipRect(const painting::Rect& r) override;
  // A false answer means that nothing would show; a true one is no promise that something will.
  bool IsRectVisible(const painting::Rect& r) const override;
  void IntersectClipRects(std::span<const painting::Rect> rects) override;
  std::unique_ptr<painting::CanvasClip> GetClip() const override;
  void SetClip(const painting::CanvasClip& clip) override;

  void FillRect(const painting::Rect& r, painting::CanvasColor color) override;
  void FillRectEx(const painting::Rect& r, painting::CanvasColor color,
                  const painting::CanvasBrush* brush) override;
  void FillEllipse(const painting::Rect& r, painting::CanvasColor back_color,
                   const painting::CanvasBrush* brush) override;
  void FillRoundRect(const painting::Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                     painting::CanvasColor back_color, const painting::CanvasBrush* brush) override;
  void FillEdgeRegion(const painting::Rect& r, painting::CanvasColor edge_color, bool vertical,
                      const painting::EdgePatternBits& pattern) override;
  void DrawFrame(const painting::Rect& r, painting::CanvasColor top_left_color,
                 painting::CanvasColor right_bottom_color, int32_t border_width,
                 int32_t borders) override;
  void DrawEllipseFrame(const painting::Rect& r, painting::CanvasColor color,
                        int32_t thickness) override;
  void DrawRoundFrame(const painting::Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                      painting::CanvasColor color, int32_t thickness) override;
  void Pie(const painting::Rect& r, painting::Point p1, painting::Point p2,
           painting::CanvasColor color) override;
  void Polyline(std::span<const painting::Point> points, painting::CanvasColor color,
                int32_t line_width) override;
  void Polygon(std::span<const painting::Point> points, painting::CanvasColor color,
               painting::CanvasColor back_color, int32_t line_width, int32_t fill_mode) override;
  void PolyBezier(std::span<const painting::Point> points, painting::CanvasColor color,
                  double stroke_width, painting::CanvasColor back_color) override;
  void DrawPath(std::span<const painting::CanvasPathPoint> path, const painting::Rect& bounds,
                painting::CanvasColor color, double stroke_width,
                painting::CanvasColor back_color) override;
  void StretchDrawGraphic(const std::shared_ptr<const Picture>& picture,
                          const painting::Rect& r) override;
  void DrawMetafile(std::span<const uint8_t> metafile, const painting::Rect& r) override;
  void TileGraphic(const std::shared_ptr<const Picture>& picture, const painting::Rect& r,
                   int32_t width, int32_t height) override;

  void DrawMeasuredText(const painting::Rect& bounds, const painting::CanvasFont& font,
                        std::u16string_view text, std::span<const uint16_t> glyphs,
                        std::span<const int32_t> glyph_widths) override;
  void DrawText(const painting::Rect& r, std::u16string_view text, const painting::CanvasFont& font,
                uint32_t format, painting::CanvasColor text_color, int32_t max_line_count,
                float line_spacing) override;
  // The rectangle is both input and result: its width limits wrapped lines, and it is enlarged to
  // hold the text.
  int32_t CalculateTextRect(std::u16string_view text, painting::Rect& r, uint32_t format,
                            const painting::CanvasFont& font, int32_t max_line_count,
                            painting::CanvasColor text_color, float line_spacing) override;
  // Uses the selected font; the clip rectangle is ignored when no_clip is set.
  void DrawTextLine(std::u16string_view text, painting::PointF offset, const painting::Rect& clip,
                    float text_width, painting::CanvasColor text_color, float angle,
                    float break_extra_spacing, bool no_clip) override;
  void SelectTextFont(const painting::CanvasFont& font, painting::CanvasColor text_color) override;
  const painting::CanvasFont& TextFont() const override { return font_; }

 private:
  // Both types are completed in the source file, which keeps the Qt painting headers out of this
  // one.
  struct ClipState;
  class Scope;

  void Prepare();
  painting::Rect Absolute(const painting::Rect& r) const;

  // Never null: the constructor creates it, and a restore replaces it with a saved copy that
  // exists. The methods therefore use it without a test.
  std::unique_ptr<ClipState> clip_;
  painting::CanvasFont font_;
  painting::Size page_size_;
  QPainter& painter_;
  // Device units for one canvas unit, the same in both directions. The offsets below are in device
  // units and are added after scaling.
  double scale_ = 1;
  double offset_x_ = 0;
  double offset_y_ = 0;
  // Shared by SaveClipRgn and SaveState, so it holds at least as many entries as saved_states_
  // while saves and restores are properly nested.
  std::vector<std::unique_ptr<ClipState>> saved_clips_;
  struct Saved {
    painting::Matrix world_transform;
    painting::Point window_org;
  };
  std::vector<Saved> saved_states_;
  // Holds a real colour, never the default or "none", because SelectTextFont resolves those before
  // storing.
  painting::CanvasColor text_color_ = painting::kCanvasColorBlack;
  // Subtracted from coordinates after the world transform has been applied.
  painting::Point window_org_;
  painting::Matrix world_transform_;
};

}  // namespace qw::qt
