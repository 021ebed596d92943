// The canvas a report page is painted on during PDF export: every drawing call becomes page
// content operators of the current PDF page. Each operation writes "q", the clip, the window
// origin and the world transform, its operators, then "Q", so operations never leak state into
// each other.
//
// Coordinates are canvas units (see SetCanvasExts); the page content scales them to points and
// flips y. The canvas keeps its own clip regions and world transform because PDF content cannot
// be asked for them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/painting/render_canvas.h"
#include "printing/pdf/export/canvas_clip_region.h"
#include "printing/pdf/page_content.h"
#include "printing/pdf/pattern.h"

namespace qw::pdf {

class File;
class PageContent;

class ReportRenderCanvas : public painting::RenderCanvas {
 public:
  // Neither is owned; both outlive the canvas.
  ReportRenderCanvas(pdf::File& file, pdf::PageContent& content);
  ~ReportRenderCanvas() override;

  pdf::PageContent& PageContent() const { return content_; }
  pdf::File& PDFFile() const { return file_; }
  const CanvasClipRegion& ClipRegion() const { return *clip_region_; }
  void SetClipRegion(std::unique_ptr<CanvasClipRegion> value);
  bool WorldTransformAssigned() const { return world_transform_assigned_; }

  void SetCanvasExts(painting::Size page_size, int32_t scale_numerator, int32_t scale_denominator,
                     painting::Rect viewport) override;
  painting::Size PageSize() const override { return page_size_; }
  // Back to points: the page content's scale 1.
  void UnprepareLogicalUnits();

  painting::Point WindowOrg() const override { return window_org_; }
  void SetWindowOrg(painting::Point origin) override { window_org_ = origin; }
  painting::Matrix WorldTransform() const override { return world_transform_; }
  void SetWorldTransform(const painting::Matrix& transform) override;

  void SaveState() override;
  void RestoreState() override;
  void SaveClipRgn() override;
  void RestoreClipRgn() override;
  int32_t IntersectClipRgn(const painting::Rect& r) override;
  int32_t ExcludeClipRect(const painting::Rect& r) override;
  bool CombineClipRgn(const CanvasRegion& region, RegionOperation operation);
  bool IntersectClipRgnEx(const CanvasRegion& region) {
    return CombineClipRgn(region, RegionOperation::Intersect);
  }
  bool IsRectVisible(const painting::Rect& r) const override;
  void IntersectClipRects(std::span<const painting::Rect> rects) override;
  std::unique_ptr<painting::CanvasClip> GetClip() const override;
  void SetClip(const painting::CanvasClip& clip) override;
  painting::Rect AbsoluteRect(const painting::Rect& r) const;

  // Bracket every piece of output: "q", clip, origin, transform ... "Q".
  void PreparePageContent();
  void UnpreparePageContent();

  void FillRect(const painting::Rect& r, painting::CanvasColor color) override;
  void FillRectEx(const painting::Rect& r, painting::CanvasColor color,
                  const painting::CanvasBrush* brush) override;
  void FillEllipse(const painting::Rect& r, painting::CanvasColor back_color,
                   const painting::CanvasBrush* brush) override;
  void FillRoundRect(const painting::Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                     painting::CanvasColor back_color, const painting::CanvasBrush* brush) override;
  void FillRegion(const CanvasRegion& region, painting::CanvasColor back_color,
                  const painting::CanvasBrush* brush);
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
  void RotatedTextOut(const painting::Rect& bounds, std::u16string_view text,
                      const painting::CanvasFont& font, uint32_t align_horz, uint32_t align_vert,
                      bool word_break, painting::TextDirection direction);
  int32_t CalculateTextRect(std::u16string_view text, painting::Rect& r, uint32_t format,
                            const painting::CanvasFont& font, int32_t max_line_count,
                            painting::CanvasColor text_color, float line_spacing) override;
  void DrawTextLine(std::u16string_view text, const painting::Rect& text_rect,
                    const painting::Rect& clip, float text_width, painting::CanvasColor text_color,
                    painting::TextDirection direction, float break_extra_spacing, bool no_clip);
  void DrawTextLine(std::u16string_view text, painting::PointF offset, const painting::Rect& clip,
                    float text_width, painting::CanvasColor text_color, float angle,
                    float break_extra_spacing, bool no_clip) override;
  void SelectTextFont(const painting::CanvasFont& font, painting::CanvasColor text_color) override;
  const painting::CanvasFont& Font() const { return font_; }
  const painting::CanvasFont& TextFont() const override { return font_; }
  // The PDF width of the text in the selected font, canvas units.
  float CalculateTextWidth(std::u16string_view text);

 private:
  // The text as the glyphs the current composite font's face shapes it to, placed at the
  // layout's advances when the layout shaped the same glyphs; false (nothing written) when the
  // font is not composite, is a symbol font, or lacks a glyph the text needs.
  bool DrawShapedText(const painting::Rect& bounds, std::u16string_view text,
                      std::span<const uint16_t> glyphs, std::span<const int32_t> glyph_widths);

  struct SavedState {
    painting::Matrix world_transform;
    painting::Point window_org;
  };
  class Bracket;

  void FillArea(const painting::Rect& r, painting::CanvasColor back_color,
                const painting::CanvasBrush* brush);
  void DrawPicture(const std::shared_ptr<const Picture>& picture, const painting::Rect& r);
  TransformMatrix Carried(const painting::Matrix& m) const;
  void RecalculatePDFMatrix();
  void DrawTextBlock(const painting::Rect& bounds, std::u16string_view text, uint32_t format,
                     painting::CanvasColor color, int32_t max_line_count, float line_spacing,
                     painting::TextDirection direction);

  std::unique_ptr<CanvasClipRegion> clip_region_;
  pdf::PageContent& content_;
  pdf::File& file_;
  painting::CanvasFont font_;
  bool font_selected_ = false;
  painting::Size page_size_;
  painting::Matrix pdf_matrix_;
  std::vector<std::unique_ptr<CanvasClipRegion>> saved_regions_;
  std::vector<SavedState> saved_states_;
  painting::Point window_org_;
  painting::Matrix world_transform_;
  bool world_transform_assigned_ = false;
};

// A tiling pattern of page edges: the painted cells of an edge pattern in one colour.
class EdgePattern final : public CustomPattern {
 public:
  EdgePattern(pdf::PatternList& owner, painting::CanvasColor color,
              const painting::EdgePatternBits& pattern, bool vertical);
  const std::vector<painting::Rect>& Lines() const { return lines_; }
  std::string GetContentData() const override;
  bool Compare(const CustomPattern& other) const override;

 private:
  painting::CanvasColor color_;
  std::vector<painting::Rect> lines_;
};

}  // namespace qw::pdf
