// The content stream of one page: graphics operators appended as text lines.
//
// Coordinates passed in are top-down page units (x right, y down from the top, points divided by
// the scale factor); every y written is PageHeight() - y. Numbers use PDFFloatToStr. Operators that
// take a colour honour kClNone (paint nothing) and kClDefault (the current text colour).
// The text operators here are the low-level ones (font selection, showing bytes, offsets); text
// layout, measuring and fallback build on them with the fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printing/pdf/pdf_text.h"
#include "printing/pdf/writer.h"

namespace qw::pdf {

class CustomFont;
class CustomPattern;
class GraphicInfo;
class Page;
class PatternList;

enum class PageContentClipMode : uint8_t { Add, Diff };

// Hatch styles of brushes; Solid and Clear are not hatches.
enum class BrushStyle : uint8_t {
  Solid,
  Clear,
  Horizontal,
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross,
};

// Six values of an affine transform (x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy), as the
// PDF "cm" operator takes them.
struct TransformMatrix {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  bool IsIdentity() const {
    return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0;
  }
};

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// A clip region as its rectangle list (one rectangle: not complex).
struct ClipRegion {
  std::vector<RectF> rects;
};

// Frame sides (DrawFrame).
inline constexpr int32_t kFrameLeft = 1;
inline constexpr int32_t kFrameTop = 2;
inline constexpr int32_t kFrameRight = 4;
inline constexpr int32_t kFrameBottom = 8;
inline constexpr int32_t kFrameAll = 15;

class PageContent : public CustomObject {
 public:
  explicit PageContent(pdf::Page& page);
  ~PageContent() override;

  // An empty content is still a stream: /Contents must refer to a stream.
  StreamType GetStreamType() const override { return StreamType::Text; }
  void WriteStreamContent(Writer& writer) override;

  pdf::Page& Parent() const { return parent_; }
  double PageHeight() const;
  double PageWidth() const;
  pdf::PatternList& PatternList() const;
  float ScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float x);
  const std::string& Operators() const { return content_; }
  // Frees the operators once the page has been written (their buffer too: assigning an empty
  // string would keep it).
  void ReleaseOperators() { std::string().swap(content_); }

  // Text state.
  CustomFont* Font() const { return font_; }
  void SetFont(CustomFont* font) { font_ = font; }
  double FontSize() const { return font_size_; }
  void SetFontSize(double size) { font_size_ = size; }
  Color FontColor() const { return font_color_; }
  // kClDefault is ignored; a new colour is written at once with SelectTextColor.
  void SetFontColor(Color color);
  // "/Fn size Tf"; marks the font used.
  void SelectFont(CustomFont& font);
  // The current font's string operand for the text, then " Tj".
  void WriteText(std::u16string_view text);
  // "x y Td" (no flip).
  void WriteTextOffset(double x, double y);

  // Appends operator text, then CR LF when asked.
  void WriteCommand(std::string_view s, bool new_line = true);

  void SaveState();
  void RestoreState();
  void ModifyWorldTransform(const TransformMatrix& t);

  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void WriteCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Bezier(PointF p1, PointF p2, PointF p3);
  void WriteRectangle(const RectF& r);
  void WritePoints(std::span<const Point> points);
  void WriteEllipse(const RectF& r);
  void WriteEllipse(double x, double y, double w, double h);
  void WriteRoundRect(const RectF& r, double ellipse_width, double ellipse_height);
  void WritePie(const RectF& r, PointF p1, PointF p2);

  void SelectStrokeColor(Color color);
  void SelectFillColor(Color color);
  void SelectTextColor(Color color);
  void SelectLineWidth(double w);
  // Replaces kClDefault by the text colour; false exactly for kClNone.
  bool CheckColor(Color& color) const;

  void Fill(Color color);
  void Stroke(Color color, double stroke_width, bool close);
  void FillRect(const RectF& r, Color color);
  void FillRectByBrush(const RectF& r, Color color, BrushStyle style);
  // Tiles the picture in cells of width x height.
  void FillRectByGraphic(const RectF& r, double width, double height,
                         std::unique_ptr<pdf::GraphicInfo> graphic);
  void FillRectByPattern(const RectF& r, const CustomPattern& pattern);
  // fill_mode 1 = alternate (even-odd), else winding.
  void FillPolygon(Color color, Color background_color, int32_t fill_mode);
  void Polygon(std::span<const Point> points, double line_width, Color color,
               Color background_color, int32_t fill_mode);
  void Polyline(std::span<const Point> points, Color color, double line_width);
  void Pie(const RectF& r, PointF p1, PointF p2, Color color);
  void DrawFrame(const RectF& r, Color color, double width, int32_t borders);
  void DrawFrame(const RectF& r, Color top_left_color, Color right_bottom_color, double width,
                 int32_t borders);
  void DrawEllipseFrame(const RectF& r, Color color, double thickness);
  void DrawRoundFrame(const RectF& r, int32_t ellipse_width, int32_t ellipse_height, Color color,
                      double thickness);
  // Draws the picture into its bounds; takes over the info.
  void DrawGraphic(std::unique_ptr<pdf::GraphicInfo> graphic);

  void Clip(PageContentClipMode mode);
  void SelectClipRect(const RectF& r);
  void SelectClipRegion(const ClipRegion* region);

 private:
  std::string Y(double y) const { return PDFFloatToStr(PageHeight() - y); }
  int32_t AddGraphic(std::unique_ptr<pdf::GraphicInfo> graphic);

  std::string content_;
  CustomFont* font_ = nullptr;
  Color font_color_ = 0;
  double font_size_ = 12;
  Color fill_color_ = 0;
  pdf::Page& parent_;
  float scale_factor_ = 1.0f;
};

}  // namespace qw::pdf
