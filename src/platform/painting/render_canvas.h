// The surface printed pages are drawn on: report bricks and replayed metafiles call it, and each
// output has its own implementation (PDF page content for export, QPainter for the printer and
// the preview). Coordinates are canvas units: integers, origin at the top left, y downwards;
// SetCanvasExts says how many of them a page has and how they map to the output.
//
// Colours are 0x00BBGGRR values with two special ones: kCanvasColorNone paints nothing and
// kCanvasColorDefault stands for the current font colour.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/painting/painter.h"

namespace qw {
class Picture;
}  // namespace qw

namespace qw::painting {

using CanvasColor = uint32_t;
inline constexpr CanvasColor kCanvasColorNone = 0x1FFFFFFF;
inline constexpr CanvasColor kCanvasColorDefault = 0x20000000;
inline constexpr CanvasColor kCanvasColorBlack = 0x000000;
inline constexpr CanvasColor kCanvasColorWhite = 0xFFFFFF;

// A font as the canvas draws it: the em height is in canvas units, so that fractional sizes
// survive any scale; the orientation is in tenths of a degree, counter-clockwise.
struct CanvasFont {
  std::u16string family;
  double em_height = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  int32_t orientation = 0;
  uint8_t charset = 1;  // default character set
  CanvasColor color = kCanvasColorDefault;
  friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

enum class CanvasBrushStyle : uint8_t {
  Solid,
  Clear,
  Horizontal,
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross,
};

struct CanvasBrush {
  CanvasBrushStyle style = CanvasBrushStyle::Solid;
  CanvasColor color = kCanvasColorBlack;
};

// Point types of a path, as the platform's graphics paths mark them.
inline constexpr uint8_t kPathPointStart = 0;
inline constexpr uint8_t kPathPointLine = 1;
inline constexpr uint8_t kPathPointBezier = 3;
inline constexpr uint8_t kPathPointTypeMask = 0x0F;
inline constexpr uint8_t kPathPointCloseSubpath = 0x80;

struct CanvasPathPoint {
  PointF point;
  uint8_t type = kPathPointStart;
};

// Sides of a frame.
inline constexpr int32_t kCanvasFrameLeft = 1;
inline constexpr int32_t kCanvasFrameTop = 2;
inline constexpr int32_t kCanvasFrameRight = 4;
inline constexpr int32_t kCanvasFrameBottom = 8;
inline constexpr int32_t kCanvasFrameAll = 15;

// Bits of the text format word of DrawText and CalculateTextRect.
inline constexpr uint32_t kTextAlignXMask =
    0x7;  // 0 left, 1 centre, 2 right, 3 justify, 4 distribute
inline constexpr uint32_t kTextAlignYShift = 4;  // 0 top, 1 centre, 2 bottom, 3 distribute
inline constexpr uint32_t kTextWordBreak = 1u << 8;
inline constexpr uint32_t kTextSingleLine = 1u << 9;
inline constexpr uint32_t kTextExpandTabs = 1u << 10;
inline constexpr uint32_t kTextEndEllipsis = 1u << 11;
inline constexpr uint32_t kTextNoClip = 1u << 15;
inline constexpr uint32_t kTextAutoIndents = 1u << 16;
inline constexpr uint32_t kTextCharBreak = 1u << 17;
inline constexpr uint32_t kTextPreventLeftExceed = 1u << 18;
inline constexpr uint32_t kTextPreventTopExceed = 1u << 19;
inline constexpr uint32_t kTextCalcRect = 1u << 20;
inline constexpr uint32_t kTextCalcRowCount = 1u << 21;
inline constexpr uint32_t kTextHidePrefix = 1u << 24;

// Direction of a text row: unrotated, read bottom to top, top to bottom, upside down.
enum class TextDirection : uint8_t { Horizontal, BottomToTop, TopToBottom, UpsideDown };

// A page edge pattern: `columns` x `rows` cells, bit c of rows[r] set where the cell is painted.
struct EdgePatternBits {
  int32_t columns = 0;
  std::span<const uint32_t> rows;
};

// A copy of a canvas's clip, to put back later (what it holds is the canvas's own business).
class CanvasClip {
 public:
  virtual ~CanvasClip() = default;
};

class RenderCanvas {
 public:
  virtual ~RenderCanvas() = default;

  // The page is `page_size` report units, drawn at numerator/denominator into `viewport` of the
  // output (for PDF: the page's bounds in points). Drops every clip.
  virtual void SetCanvasExts(Size page_size, int32_t scale_numerator, int32_t scale_denominator,
                             Rect viewport) = 0;
  virtual Size PageSize() const = 0;

  virtual Point WindowOrg() const = 0;
  virtual void SetWindowOrg(Point origin) = 0;
  virtual Matrix WorldTransform() const = 0;
  virtual void SetWorldTransform(const Matrix& transform) = 0;

  // Saves the clip, the world transform and the window origin.
  virtual void SaveState() = 0;
  // Throws when nothing is saved.
  virtual void RestoreState() = 0;
  virtual void SaveClipRgn() = 0;
  virtual void RestoreClipRgn() = 0;
  // Both answer 3 (a complex region), as callers expect of the platform's region calls.
  virtual int32_t IntersectClipRgn(const Rect& r) = 0;
  virtual int32_t ExcludeClipRect(const Rect& r) = 0;
  virtual bool IsRectVisible(const Rect& r) const = 0;
  // Intersects the clip with the union of the rectangles (none: nothing stays visible).
  virtual void IntersectClipRects(std::span<const Rect> rects) = 0;
  virtual std::unique_ptr<CanvasClip> GetClip() const = 0;
  // Puts back a clip GetClip of this canvas gave.
  virtual void SetClip(const CanvasClip& clip) = 0;

  virtual void FillRect(const Rect& r, CanvasColor color) = 0;
  // With a brush the brush decides the fill; without one `color` fills.
  virtual void FillRectEx(const Rect& r, CanvasColor color, const CanvasBrush* brush) = 0;
  virtual void FillEllipse(const Rect& r, CanvasColor back_color, const CanvasBrush* brush) = 0;
  virtual void FillRoundRect(const Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                             CanvasColor back_color, const CanvasBrush* brush) = 0;
  virtual void FillEdgeRegion(const Rect& r, CanvasColor edge_color, bool vertical,
                              const EdgePatternBits& pattern) = 0;
  virtual void DrawFrame(const Rect& r, CanvasColor top_left_color, CanvasColor right_bottom_color,
                         int32_t border_width, int32_t borders) = 0;
  virtual void DrawEllipseFrame(const Rect& r, CanvasColor color, int32_t thickness) = 0;
  virtual void DrawRoundFrame(const Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                              CanvasColor color, int32_t thickness) = 0;
  virtual void Pie(const Rect& r, Point p1, Point p2, CanvasColor color) = 0;
  virtual void Polyline(std::span<const Point> points, CanvasColor color, int32_t line_width) = 0;
  // fill_mode 1 fills even-odd, anything else by the winding rule.
  virtual void Polygon(std::span<const Point> points, CanvasColor color, CanvasColor back_color,
                       int32_t line_width, int32_t fill_mode) = 0;
  virtual void PolyBezier(std::span<const Point> points, CanvasColor color, double stroke_width,
                          CanvasColor back_color) = 0;
  virtual void DrawPath(std::span<const CanvasPathPoint> path, const Rect& bounds,
                        CanvasColor color, double stroke_width, CanvasColor back_color) = 0;
  virtual void StretchDrawGraphic(const std::shared_ptr<const Picture>& picture, const Rect& r) = 0;
  // Replays an EMF or WMF picture into `r` as vector drawing; data that is no metafile draws
  // nothing.
  virtual void DrawMetafile(std::span<const uint8_t> metafile, const Rect& r) = 0;
  // Tiles the picture in cells of width x height canvas units.
  virtual void TileGraphic(const std::shared_ptr<const Picture>& picture, const Rect& r,
                           int32_t width, int32_t height) = 0;

  // One line of text with its top-left at the top-left of `bounds`, fitted to its width. The
  // glyphs and advances are those the layout measured (empty when unknown).
  virtual void DrawMeasuredText(const Rect& bounds, const CanvasFont& font,
                                std::u16string_view text, std::span<const uint16_t> glyphs,
                                std::span<const int32_t> glyph_widths) = 0;
  // Text broken into rows inside `r` as the format word says.
  virtual void DrawText(const Rect& r, std::u16string_view text, const CanvasFont& font,
                        uint32_t format, CanvasColor text_color, int32_t max_line_count,
                        float line_spacing) = 0;
  // Grows `r` to the rows of the text; the row count with kTextCalcRowCount, else the height.
  virtual int32_t CalculateTextRect(std::u16string_view text, Rect& r, uint32_t format,
                                    const CanvasFont& font, int32_t max_line_count,
                                    CanvasColor text_color, float line_spacing) = 0;
  // One row at `offset` (its top-left before rotation), `angle` degrees counter-clockwise,
  // fitted to `text_width`; clipped to `clip` unless `no_clip`.
  virtual void DrawTextLine(std::u16string_view text, PointF offset, const Rect& clip,
                            float text_width, CanvasColor text_color, float angle,
                            float break_extra_spacing, bool no_clip) = 0;
  // The font DrawTextLine uses.
  virtual void SelectTextFont(const CanvasFont& font, CanvasColor text_color) = 0;
  virtual const CanvasFont& TextFont() const = 0;
};

}  // namespace qw::painting
