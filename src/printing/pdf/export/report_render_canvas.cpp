/*
 * Turns drawing calls in top-down canvas coordinates into the content of a bottom-up PDF page. The
 * clip, window origin and world transform are held in memory and reach the page when a Bracket
 * opens, so a clip must be narrowed before the Bracket and restored after it closes. Calls with a
 * bounding rectangle mostly test it against the clip first and write nothing when it is not
 * visible. Text passes through a font selection and a layout helper that splits it into rows, then
 * DrawTextLine; text that arrives with measured glyphs is tried as shaped glyph runs first.
 */
#include "printing/pdf/export/report_render_canvas.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/exception.h"
#include "base/rounding.h"
#include "base/utf.h"
#include "platform/images/picture.h"
#include "platform/metafile/metafile_player.h"
#include "printing/pdf/document.h"
#include "printing/pdf/export/glyph_characters.h"
#include "printing/pdf/export/text_helpers.h"
#include "printing/pdf/image.h"
#include "printing/pdf/pattern.h"
#include "printing/pdf/pdf_cid_font.h"
#include "printing/pdf/pdf_fallback_fonts.h"
#include "printing/pdf/pdf_text_output.h"

namespace qw::pdf {

using painting::CanvasBrush;
using painting::CanvasBrushStyle;
using painting::CanvasColor;
using painting::kCanvasColorDefault;
using painting::kCanvasColorNone;
using painting::Matrix;
using painting::Rect;

namespace {

RectF ToRectF(const Rect& r) {
  return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

TransformMatrix ToTransformMatrix(const Matrix& m) {
  return {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy};
}

// The page content's style of each CanvasBrushStyle, in that enumeration's order.
constexpr std::array kBrushStyles{
    BrushStyle::Solid,     BrushStyle::Clear,     BrushStyle::Horizontal, BrushStyle::Vertical,
    BrushStyle::FDiagonal, BrushStyle::BDiagonal, BrushStyle::Cross,      BrushStyle::DiagCross};

// A value outside the table gives Solid instead of reading past its end.
BrushStyle ToBrushStyle(CanvasBrushStyle s) {
  const auto index = static_cast<size_t>(s);
  return index < kBrushStyles.size() ? kBrushStyles[index] : BrushStyle::Solid;
}

}  // namespace

// Writes "q" and the canvas state on construction and "Q" on destruction, so that an exception in
// the middle of an operation still closes its state.
class ReportRenderCanvas::Bracket {
 public:
  explicit Bracket(ReportRenderCanvas& canvas) : canvas_(canvas) { canvas_.PreparePageContent(); }
  ~Bracket() { canvas_.UnpreparePageContent(); }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;

 private:
  ReportRenderCanvas& canvas_;
};

ReportRenderCanvas::ReportRenderCanvas(pdf::File& file, pdf::PageContent& content)
    : clip_region_(std::make_unique<CanvasClipRegion>()), content_(content), file_(file) {
  RecalculatePDFMatrix();
}

ReportRenderCanvas::~ReportRenderCanvas() = default;

void ReportRenderCanvas::SetClipRegion(std::unique_ptr<CanvasClipRegion> value) {
  // Null is ignored, which keeps clip_region_ pointing at a region: the other methods use it
  // without a test.
  if (value != nullptr) clip_region_ = std::move(value);
}

void ReportRenderCanvas::RecalculatePDFMatrix() {
  // Flips the vertical axis, y' = height - y: on a page 800 high, canvas y 100 is PDF y 700.
  // Flipping twice gives the point back, so the matrix is its own inverse.
  pdf_matrix_ = {1, 0, 0, -1, 0, static_cast<float>(content_.PageHeight())};
}

void ReportRenderCanvas::SetCanvasExts(painting::Size page_size, int32_t scale_numerator,
                                       int32_t scale_denominator, Rect viewport) {
  // Checked before anything changes, because k, the scale numerator and page_size.cx all serve as
  // divisors below.
  if (scale_numerator <= 0 || scale_denominator <= 0 || page_size.cx <= 0 || page_size.cy <= 0) {
    throw Exception(u"The page has no size");
  }
  const double k = double(scale_denominator) / scale_numerator;
  page_size_ = {static_cast<int32_t>(RoundHalfEven(page_size.cx / k)),
                static_cast<int32_t>(RoundHalfEven(page_size.cy / k))};
  // Canvas width times this factor is the viewport width, whatever k is, apart from rounding. A
  // page 1000 wide at scale 1/2 gives k = 2 and a canvas 500 wide; a viewport 250 wide then gives
  // 2 * 250 / 1000 = 0.5, and 500 * 0.5 = 250.
  content_.SetScaleFactor(static_cast<float>(k * viewport.Width() / page_size.cx));
  clip_region_->SetCanvasSize(page_size_);
  // The matrix holds the content's page height, so it is taken again once the scale factor is set.
  RecalculatePDFMatrix();
}

void ReportRenderCanvas::UnprepareLogicalUnits() {
  content_.SetScaleFactor(1);
  RecalculatePDFMatrix();
}

void ReportRenderCanvas::SetWorldTransform(const Matrix& transform) {
  world_transform_ = transform;
  // Kept in step with the matrix so that an identity transform adds no operator to the page.
  world_transform_assigned_ = !IsIdentity(transform);
}

TransformMatrix ReportRenderCanvas::Carried(const Matrix& m) const {
  // Flip, transform, flip back: this carries a canvas transform over to the page's upward axis.
  // With a move down by 10 on a page 800 high, PDF y 700 becomes canvas 100, then 110, then PDF
  // 690.
  return ToTransformMatrix(CombineTransforms(CombineTransforms(pdf_matrix_, m), pdf_matrix_));
}

void ReportRenderCanvas::SaveState() {
  // The clip goes onto the same stack that SaveClipRgn uses on its own, so clip saves made after
  // this one must be undone before RestoreState, or it would take back the wrong region.
  SaveClipRgn();
  saved_states_.push_back({world_transform_, window_org_});
}

void ReportRenderCanvas::RestoreState() {
  if (saved_states_.empty()) throw Exception(u"The canvas has no saved state to restore");
  const SavedState s = saved_states_.back();
  saved_states_.pop_back();
  // Goes through the setter so that world_transform_assigned_ follows the restored matrix.
  SetWorldTransform(s.world_transform);
  window_org_ = s.window_org;
  RestoreClipRgn();
}

void ReportRenderCanvas::SaveClipRgn() { saved_regions_.push_back(clip_region_->Clone()); }

void ReportRenderCanvas::RestoreClipRgn() {
  if (saved_regions_.empty()) throw Exception(u"The canvas has no saved clip to restore");
  clip_region_ = std::move(saved_regions_.back());
  saved_regions_.pop_back();
}

Rect ReportRenderCanvas::AbsoluteRect(const Rect& r) const {
  // Metafiles set any window origin: 64 bits on the way, clamped back to the canvas's range.
  const auto moved = [](int32_t value, int32_t origin) {
    // With an origin of -1 the value 2147483647 becomes 2147483648, which no longer fits and is
    // clamped back to 2147483647 instead of wrapping to a negative edge.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} - origin, INT32_MIN, INT32_MAX));
  };
  return {moved(r.left, window_org_.x), moved(r.top, window_org_.y), moved(r.right, window_org_.x),
          moved(r.bottom, window_org_.y)};
}

int32_t ReportRenderCanvas::IntersectClipRgn(const Rect& r) {
  // The clip is kept with the window origin already taken off, so a later change of origin does
  // not move it. The returned 3 is constant and tells nothing about the resulting clip.
  clip_region_->Intersect(AbsoluteRect(r), world_transform_);
  return 3;
}

int32_t ReportRenderCanvas::ExcludeClipRect(const Rect& r) {
  clip_region_->Exclude(AbsoluteRect(r), world_transform_);
  return 3;
}

bool ReportRenderCanvas::CombineClipRgn(const CanvasRegion& region, RegionOperation operation) {
  // The region's own transform is kept and only its rectangles are shifted by the window origin.
  // It starts from an empty rectangle, so a region without rectangles stays empty.
  CanvasRegion moved(Rect{}, region.Transform());
  for (const Rect& r : region.Rects()) moved.Combine(AbsoluteRect(r), RegionOperation::Add);
  clip_region_->Combine(moved, operation, world_transform_);
  return true;
}

namespace {
class PdfCanvasClip final : public painting::CanvasClip {
 public:
  explicit PdfCanvasClip(std::unique_ptr<CanvasClipRegion> region) : region(std::move(region)) {}
  std::unique_ptr<CanvasClipRegion> region;
};
}  // namespace

void ReportRenderCanvas::IntersectClipRects(std::span<const Rect> rects) {
  // The rectangles are first joined into one region and then intersected once. Intersecting them
  // one after another would leave only the area they all share.
  CanvasRegion region(Rect{}, world_transform_);
  for (const Rect& r : rects) region.Combine(r, RegionOperation::Add);
  IntersectClipRgnEx(region);
}

std::unique_ptr<painting::CanvasClip> ReportRenderCanvas::GetClip() const {
  // A copy, so later changes to the canvas's clip do not reach the one handed out.
  return std::make_unique<PdfCanvasClip>(clip_region_->Clone());
}

void ReportRenderCanvas::SetClip(const painting::CanvasClip& clip) {
  // A clip from another kind of canvas is ignored and the current one stays. The region is cloned
  // rather than moved, so the same clip object can be set again.
  if (const auto* own = dynamic_cast<const PdfCanvasClip*>(&clip)) {
    clip_region_ = own->region->Clone();
  }
}

bool ReportRenderCanvas::IsRectVisible(const Rect& r) const {
  // A rectangle without area counts as invisible, so {10, 10, 10, 50} is never drawn by the
  // methods that ask here, though it has a height.
  if (IsEmptyRect(r)) return false;
  return clip_region_->Contains(AbsoluteRect(r), world_transform_);
}

void ReportRenderCanvas::PreparePageContent() {
  content_.SaveState();
  const auto& regions = clip_region_->Regions();
  // The plain case: a single region without a transform needs no matrix changes around its clip.
  // When there are no regions at all, neither branch runs and no clip is written.
  if (regions.size() == 1 && IsIdentity(regions[0]->Transform())) {
    pdf::ClipRegion clip;
    const Rect b = regions[0]->Bounds();
    if (regions[0]->Rects().size() <= 1) {
      clip.rects.push_back(ToRectF(b));
    } else {
      for (const Rect& r : regions[0]->Rects()) clip.rects.push_back(ToRectF(r));
    }
    // An empty region must still write a clip, one without area, or the drawing would come out
    // unclipped.
    if (regions[0]->IsEmpty()) clip.rects.push_back({});
    content_.SelectClipRegion(&clip);
  } else if (!regions.empty()) {
    // Each region's rectangles hold under its own transform: move the content's transform to
    // it from the one before (so each region sees exactly its own), then back to none at the end.
    Matrix current;
    for (const auto& region : regions) {
      Matrix back;
      const Matrix target =
          CombineTransforms(CombineTransforms(pdf_matrix_, region->Transform()), pdf_matrix_);
      // Matrix changes add up on the page, so the step written is the target combined with the
      // inverse of what is already in force. For moves by 10 and then by 25, the second step
      // written is 15.
      if (InvertTransform(current, back)) {
        content_.ModifyWorldTransform(ToTransformMatrix(CombineTransforms(target, back)));
        current = target;
      }
      pdf::ClipRegion clip;
      for (const Rect& r : region->Rects()) clip.rects.push_back(ToRectF(r));
      // An empty region clips everything away.
      if (clip.rects.empty()) clip.rects.push_back({});
      content_.SelectClipRegion(&clip);
    }
    Matrix undo;
    // Takes the last region's transform off again, because the origin and world transform below
    // must start from the untouched page.
    if (InvertTransform(current, undo)) content_.ModifyWorldTransform(ToTransformMatrix(undo));
  }
  TransformMatrix origin;
  // Comes after the clip, whose rectangles already have the origin taken off and would otherwise
  // be shifted twice. The vertical sign is opposite because the page's axis points up: with an
  // origin of y 100, canvas y 150 must land 50 below the top, which is 100 higher on the page.
  origin.dx = static_cast<float>(-window_org_.x);
  origin.dy = static_cast<float>(window_org_.y);
  content_.ModifyWorldTransform(origin);
  if (world_transform_assigned_) content_.ModifyWorldTransform(Carried(world_transform_));
}

// Undoes in one step the clip, origin and transform written by PreparePageContent, along with
// whatever clip the drawing added.
void ReportRenderCanvas::UnpreparePageContent() { content_.RestoreState(); }

// Fills.

void ReportRenderCanvas::FillArea(const Rect& r, CanvasColor back_color, const CanvasBrush* brush) {
  // A solid brush's colour wins over back_color, which counts only when there is no brush. With a
  // patterned brush, back_color is not used at all.
  if (brush == nullptr || brush->style == CanvasBrushStyle::Solid) {
    content_.FillRect(ToRectF(r), brush != nullptr ? brush->color : back_color);
    return;
  }
  content_.FillRectByBrush(ToRectF(r), brush->color, ToBrushStyle(brush->style));
}

void ReportRenderCanvas::FillRect(const Rect& r, CanvasColor color) {
  FillRectEx(r, color, nullptr);
}

void ReportRenderCanvas::FillRectEx(const Rect& r, CanvasColor color, const CanvasBrush* brush) {
  // A missing colour stops the fill only when there is no brush to supply one.
  if (!IsRectVisible(r) || (color == kCanvasColorNone && brush == nullptr)) return;
  Bracket b(*this);
  FillArea(r, color, brush);
}

void ReportRenderCanvas::FillEllipse(const Rect& r, CanvasColor back_color,
                                     const CanvasBrush* brush) {
  if (!IsRectVisible(r)) return;
  Bracket b(*this);
  content_.WriteEllipse(ToRectF(r));
  // The ellipse becomes a clip and the whole bounding rectangle is filled through it, so solid and
  // patterned brushes share one path. The clip ends with the Bracket.
  content_.Clip(PageContentClipMode::Add);
  FillArea(r, back_color, brush);
}

void ReportRenderCanvas::FillRoundRect(const Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                                       CanvasColor back_color, const CanvasBrush* brush) {
  if (!IsRectVisible(r)) return;
  Bracket b(*this);
  content_.WriteRoundRect(ToRectF(r), ellipse_width, ellipse_height);
  content_.Clip(PageContentClipMode::Add);
  FillArea(r, back_color, brush);
}

void ReportRenderCanvas::FillRegion(const CanvasRegion& region, CanvasColor back_color,
                                    const CanvasBrush* brush) {
  const Rect bounds = region.Bounds();
  if (IsEmptyRect(bounds)) return;
  SaveClipRgn();
  // Narrowed before the Bracket opens, since the Bracket writes the clip as it stands at that
  // moment. The inner block closes the Bracket before the old clip comes back.
  IntersectClipRgnEx(region);
  {
    Bracket b(*this);
    FillArea(bounds, back_color, brush);
  }
  RestoreClipRgn();
}

void ReportRenderCanvas::FillEdgeRegion(const Rect& r, CanvasColor edge_color, bool vertical,
                                        const painting::EdgePatternBits& pattern) {
  if (IsEmptyRect(r) || pattern.columns <= 0 || pattern.rows.empty()) return;
  SaveClipRgn();
  // Keeps the repeated pattern cells inside r.
  IntersectClipRgn(r);
  {
    Bracket b(*this);
    PatternList& list = content_.PatternList();
    const CustomPattern& p =
        list.AddPattern(std::make_unique<EdgePattern>(list, edge_color, pattern, vertical));
    content_.FillRectByPattern(ToRectF(r), p);
  }
  RestoreClipRgn();
}

// Frames and outlines.

void ReportRenderCanvas::DrawFrame(const Rect& r, CanvasColor top_left_color,
                                   CanvasColor right_bottom_color, int32_t border_width,
                                   int32_t borders) {
  // Draws nothing when no side is asked for or both colours are none; one visible colour is enough
  // to go on.
  if (!IsRectVisible(r) || (borders & painting::kCanvasFrameAll) == 0 ||
      (top_left_color == kCanvasColorNone && right_bottom_color == kCanvasColorNone)) {
    return;
  }
  Bracket b(*this);
  content_.DrawFrame(ToRectF(r), top_left_color, right_bottom_color, border_width, borders);
}

void ReportRenderCanvas::DrawEllipseFrame(const Rect& r, CanvasColor color, int32_t thickness) {
  if (!IsRectVisible(r)) return;
  Bracket b(*this);
  content_.DrawEllipseFrame(ToRectF(r), color, thickness);
}

void ReportRenderCanvas::DrawRoundFrame(const Rect& r, int32_t ellipse_width,
                                        int32_t ellipse_height, CanvasColor color,
                                        int32_t thickness) {
  if (!IsRectVisible(r)) return;
  Bracket b(*this);
  content_.DrawRoundFrame(ToRectF(r), ellipse_width, ellipse_height, color, thickness);
}

void ReportRenderCanvas::Pie(const Rect& r, painting::Point p1, painting::Point p2,
                             CanvasColor color) {
  if (!IsRectVisible(r)) return;
  Bracket b(*this);
  content_.Pie(ToRectF(r), {float(p1.x), float(p1.y)}, {float(p2.x), float(p2.y)}, color);
}

// Lines, polygons and curves: no visibility test, as their bounds are not known cheaply.

namespace {
std::vector<pdf::Point> ToPdfPoints(std::span<const painting::Point> points) {
  std::vector<pdf::Point> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.x, p.y});
  return out;
}
}  // namespace

void ReportRenderCanvas::Polyline(std::span<const painting::Point> points, CanvasColor color,
                                  int32_t line_width) {
  // A single point makes no line.
  if (points.size() < 2) return;
  Bracket b(*this);
  content_.Polyline(ToPdfPoints(points), color, line_width);
}

void ReportRenderCanvas::Polygon(std::span<const painting::Point> points, CanvasColor color,
                                 CanvasColor back_color, int32_t line_width, int32_t fill_mode) {
  if (points.size() < 2) return;
  Bracket b(*this);
  content_.Polygon(ToPdfPoints(points), line_width, color, back_color, fill_mode);
}

void ReportRenderCanvas::PolyBezier(std::span<const painting::Point> points, CanvasColor color,
                                    double stroke_width, CanvasColor back_color) {
  const size_t n = points.size();
  if (n < 2) return;
  Bracket b(*this);
  content_.MoveTo(points[0].x, points[0].y);
  // Only the last point of a curve can lie past the end, as the loop requires i + 1 < n; the start
  // point then stands in and closes the shape.
  auto at = [&](size_t i) { return i < n ? points[i] : points[0]; };
  // Each step takes two control points and an end point. Seven points give the curves 1-2-3 and
  // 4-5-6; six give 1-2-3 and 4-5-0, back to the start; with five, point 4 has no partner and is
  // dropped.
  for (size_t i = 1; i + 1 < n; i += 3) {
    content_.WriteCurveTo(at(i).x, at(i).y, at(i + 1).x, at(i + 1).y, at(i + 2).x, at(i + 2).y);
  }
  // The shape is either stroked or filled, never both: with a fill colour the outline colour is
  // not drawn. The operator f* fills by the even-odd rule.
  if (back_color == kCanvasColorNone) {
    content_.Stroke(color, stroke_width, false);
  } else {
    if (content_.CheckColor(back_color)) content_.SelectFillColor(back_color);
    content_.WriteCommand("f*");
  }
}

void ReportRenderCanvas::DrawPath(std::span<const painting::CanvasPathPoint> path,
                                  const Rect& bounds, CanvasColor color, double stroke_width,
                                  CanvasColor back_color) {
  if (!IsRectVisible(bounds) || (color == kCanvasColorNone && back_color == kCanvasColorNone)) {
    return;
  }
  Bracket b(*this);
  bool closed = false;
  for (size_t i = 0; i < path.size(); ++i) {
    const auto& p = path[i];
    // One closing mark anywhere sets the flag for the whole path, as the stroke at the end is a
    // single operation over all its figures.
    if ((p.type & 0xF0) == painting::kPathPointCloseSubpath) closed = true;
    switch (p.type & painting::kPathPointTypeMask) {
      case painting::kPathPointStart:
        content_.MoveTo(p.point.x, p.point.y);
        break;
      case painting::kPathPointLine:
        content_.LineTo(p.point.x, p.point.y);
        break;
      case painting::kPathPointBezier:
        // A curve uses this point and the next two; a curve cut short at the end of the path is
        // skipped.
        if (i + 2 < path.size()) {
          content_.WriteCurveTo(p.point.x, p.point.y, path[i + 1].point.x, path[i + 1].point.y,
                                path[i + 2].point.x, path[i + 2].point.y);
          for (size_t k = i + 1; k <= i + 2; ++k) {
            // The loop jumps over these two points, so a closing mark on them, usually on the
            // curve's end point, has to be picked up here.
            if ((path[k].type & 0xF0) == painting::kPathPointCloseSubpath) closed = true;
          }
          i += 2;
        }
        break;
      default:
        break;
    }
  }
  if (back_color == kCanvasColorNone) {
    content_.Stroke(color, stroke_width, closed);
    return;
  }
  // The stroke settings are written only when the outline has a usable colour; otherwise the path
  // is just filled.
  const bool stroke = content_.CheckColor(color);
  if (stroke) {
    content_.SelectStrokeColor(color);
    content_.SelectLineWidth(stroke_width);
  }
  if (content_.CheckColor(back_color)) content_.SelectFillColor(back_color);
  // Both operators fill by the even-odd rule; b* also closes the current figure and strokes it,
  // whatever the closed flag says.
  content_.WriteCommand(stroke ? "b*" : "f*");
}

// Pictures.

void ReportRenderCanvas::DrawPicture(const std::shared_ptr<const Picture>& picture, const Rect& r) {
  // Makes no visibility test of its own; StretchDrawGraphic adds one before calling here.
  if (picture == nullptr || picture->IsEmpty()) return;
  Bracket b(*this);
  content_.DrawGraphic(std::make_unique<GraphicInfo>(picture, ToRectF(r)));
}

void ReportRenderCanvas::StretchDrawGraphic(const std::shared_ptr<const Picture>& picture,
                                            const Rect& r) {
  if (!IsRectVisible(r)) return;
  DrawPicture(picture, r);
}

void ReportRenderCanvas::DrawMetafile(std::span<const uint8_t> metafile, const Rect& r) {
  if (!IsRectVisible(r)) return;
  // No Bracket here: the player is handed this canvas to draw on, and the canvas's output methods
  // open their own. GlyphCharacters turns text recorded as glyph indexes back into characters.
  ExportMetaFile(*this, metafile, r, GlyphCharacters);
}

void ReportRenderCanvas::TileGraphic(const std::shared_ptr<const Picture>& picture, const Rect& r,
                                     int32_t width, int32_t height) {
  if (!IsRectVisible(r) || picture == nullptr || width <= 0 || height <= 0) return;
  Bracket b(*this);
  content_.FillRectByGraphic(ToRectF(r), width, height,
                             std::make_unique<GraphicInfo>(picture, ToRectF(r)));
}

// Text.

void ReportRenderCanvas::SelectTextFont(const painting::CanvasFont& font, CanvasColor text_color) {
  // Remembered so that DrawTextLine can select the same font again, and so that its orientation
  // and height are at hand when the text is written.
  font_ = font;
  FontSpec spec;
  spec.name = font.family;
  spec.charset = font.charset;
  if (font.bold) spec.style.Include(FontStyle::Bold);
  if (font.italic) spec.style.Include(FontStyle::Italic);
  CustomFont* pdf_font = file_.AddFont(spec);
  if (pdf_font == nullptr) throw Exception("Font not selected");
  content_.SetFont(pdf_font);
  CanvasColor color = text_color;
  // The caller's colour comes first, then the font's, then black. A text colour of none also ends
  // up black, so it does not hide the text.
  if (color == kCanvasColorDefault) color = font.color;
  if (color == kCanvasColorDefault || color == kCanvasColorNone)
    color = painting::kCanvasColorBlack;
  content_.SetFontColor(color);
  // The height may be negative, so only its magnitude is used as the size.
  content_.SetFontSize(std::fabs(font.em_height));
  font_selected_ = true;
}

float ReportRenderCanvas::CalculateTextWidth(std::u16string_view text) {
  return static_cast<float>(TextWidth(content_, text));
}

void ReportRenderCanvas::DrawMeasuredText(const Rect& bounds, const painting::CanvasFont& font,
                                          std::u16string_view text,
                                          std::span<const uint16_t> glyphs,
                                          std::span<const int32_t> glyph_widths) {
  SelectTextFont(font, kCanvasColorDefault);
  // DrawShapedText returns false before it has written anything, so the plain character path below
  // can take over without drawing the text twice.
  if (!glyphs.empty() && IsRectVisible(bounds) &&
      DrawShapedText(bounds, text, glyphs, glyph_widths)) {
    return;
  }
  // The bounds serve as text rectangle and target width alike, so a text wider than they are is
  // squeezed to fit; no_clip leaves the clip as it is.
  DrawTextLine(text, bounds, bounds, static_cast<float>(bounds.Width()), kCanvasColorDefault,
               painting::TextDirection::Horizontal, 0, true);
}

namespace {

// A piece of a text written in one font, shaped in that font's face.
struct ShapedPiece {
  pdf::CIDFont* font = nullptr;
  std::u16string_view text;
  pdf::CIDFont::ShapedRun shaped;
};

// The pieces of a text by the font that has its characters: the run's own font, and for the
// characters it lacks the fallback fonts the character path takes, in visual order (a piece of
// a right-to-left text comes after those to its right). Empty when a piece is not a composite
// font or its face lacks a glyph.
std::vector<ShapedPiece> ShapedPieces(pdf::CIDFont& own, std::u16string_view text) {
  std::vector<ShapedPiece> pieces;
  bool right_to_left = false, direction_known = false;
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    const char32_t cp = CodePointAt(text, i, &length);
    // The run's own font is preferred for each character, so a fallback font takes over just where
    // it is needed and the own font returns right after it.
    pdf::CustomFont* font = own.CanEncodeText(cp)
                                ? static_cast<pdf::CustomFont*>(&own)
                                : own.Owner().FontsManager().GetFontForSymbol(cp, own);
    auto* cid = dynamic_cast<pdf::CIDFont*>(font);
    if (cid == nullptr) return {};
    // The first character with a strong direction decides for the whole text. Digits, spaces and
    // punctuation are passed over, and a text with none but these counts as left to right.
    if (!direction_known) {
      const UCharDirection d = u_charDirection(static_cast<UChar32>(cp));
      if (d == U_LEFT_TO_RIGHT || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) {
        right_to_left = d != U_LEFT_TO_RIGHT;
        direction_known = true;
      }
    }
    if (!pieces.empty() && pieces.back().font == cid) {
      const std::u16string_view& last = pieces.back().text;
      // The characters follow one another in the same buffer, so the last view can simply be made
      // longer. If only the middle character of "abXcd" needs a fallback, the pieces are "ab", "X"
      // and "cd".
      pieces.back().text = std::u16string_view(last.data(), last.size() + size_t(length));
    } else {
      pieces.push_back({cid, text.substr(i, size_t(length)), {}});
    }
    i += static_cast<size_t>(length);
  }
  for (ShapedPiece& piece : pieces) {
    std::optional<pdf::CIDFont::ShapedRun> shaped = piece.font->Shape(piece.text);
    // Glyph 0 marks a character the face cannot show. One such glyph in one piece gives up the
    // whole text, so shaped and plain output are never mixed within it.
    if (!shaped || shaped->glyphs.empty() ||
        std::find(shaped->glyphs.begin(), shaped->glyphs.end(), 0) != shaped->glyphs.end()) {
      return {};
    }
    piece.shaped = std::move(*shaped);
  }
  if (right_to_left) std::reverse(pieces.begin(), pieces.end());
  return pieces;
}

// The text of each glyph: its cluster's text on the cluster's first glyph in visual order.
std::vector<std::u16string> ClusterTexts(std::u16string_view text,
                                         const std::vector<int32_t>& clusters) {
  // The sorted, distinct cluster offsets are the points where the text is cut; a cluster ends
  // where the next higher one starts. For three characters, clusters {0, 0, 2} give the first
  // glyph characters 0 and 1, the second nothing and the third character 2. Right-to-left clusters
  // {2, 0, 0} work the same way, the first glyph getting character 2.
  std::vector<int32_t> starts(clusters);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<bool> given(starts.size(), false);
  std::vector<std::u16string> texts(clusters.size());
  const auto clamp = [&](int32_t v) {
    return static_cast<size_t>(std::clamp<int32_t>(v, 0, static_cast<int32_t>(text.size())));
  };
  for (size_t i = 0; i < clusters.size(); ++i) {
    const auto it = std::lower_bound(starts.begin(), starts.end(), clusters[i]);
    const auto k = static_cast<size_t>(it - starts.begin());
    // Later glyphs of a cluster keep an empty text, so that its characters are not recorded twice.
    if (it == starts.end() || given[k]) continue;
    given[k] = true;
    const size_t begin = clamp(*it);
    const size_t end = k + 1 < starts.size() ? clamp(starts[k + 1]) : text.size();
    if (end > begin) texts[i] = std::u16string(text.substr(begin, end - begin));
  }
  return texts;
}

}  // namespace

bool ReportRenderCanvas::DrawShapedText(const Rect& bounds, std::u16string_view text,
                                        std::span<const uint16_t> glyphs,
                                        std::span<const int32_t> glyph_widths) {
  auto* font = dynamic_cast<pdf::CIDFont*>(content_.Font());
  // Shaping needs a composite font; symbol fonts and empty text are left to the character path.
  if (font == nullptr || font->IsSymbolFont() || text.empty()) return false;
  std::vector<ShapedPiece> pieces = ShapedPieces(*font, text);
  if (pieces.empty()) return false;
  const double size = std::fabs(font_.em_height);
  std::vector<pdf::GlyphRun> runs(pieces.size());
  const pdf::CIDFont::ShapedRun& first = pieces.front().shaped;
  // The layout's widths belong to its own glyphs, so they are used only when shaping a single
  // piece gives exactly the same glyph sequence.
  const bool as_measured =
      pieces.size() == 1 && glyph_widths.size() == first.glyphs.size() &&
      std::equal(glyphs.begin(), glyphs.end(), first.glyphs.begin(), first.glyphs.end());
  // The layout measured other glyphs: the faces' own advances, narrowed to the bounds when
  // wider (a narrower text keeps its advances from the left edge).
  double total = 0;
  for (const ShapedPiece& piece : pieces) {
    // Advances are in thousandths of the font size: 500 at size 12 is 6 units.
    for (double a : piece.shaped.advances) total += a * size / 1000;
  }
  // Glyphs 120 wide in bounds of 100 are scaled by 100 / 120, about 0.83. Bounds without a width
  // give 1, which keeps the glyphs from collapsing onto one point. Measured widths do not use this
  // factor.
  const double fit = total > bounds.Width() && bounds.Width() > 0 ? bounds.Width() / total : 1.0;
  // Every piece sits on the baseline of the text's own font.
  const double ascent = pdf::CellAscent(*font);
  for (size_t p = 0; p < pieces.size(); ++p) {
    const pdf::CIDFont::ShapedRun& shaped = pieces[p].shaped;
    pdf::GlyphRun& run = runs[p];
    run.ascent = ascent;
    run.glyphs = shaped.glyphs;
    run.text = std::u16string(pieces[p].text);
    run.texts = ClusterTexts(pieces[p].text, shaped.clusters);
    run.advances.resize(shaped.glyphs.size());
    for (size_t i = 0; i < shaped.glyphs.size(); ++i) {
      run.advances[i] = as_measured ? glyph_widths[i] : shaped.advances[i] * size / 1000 * fit;
    }
  }
  // Inside the canvas's clip, window origin and transform, as every other output; each piece
  // starts where the one before ends, along the base line.
  Bracket b(*this);
  // The orientation is in tenths of a degree, so 900 means 90 degrees.
  const double angle = font_.orientation / 10.0;
  const double radians = angle * 3.14159265358979323846 / 180;
  double x = 0;
  try {
    for (size_t p = 0; p < runs.size(); ++p) {
      content_.SetFont(pieces[p].font);
      // The sine is subtracted because canvas y grows downwards: at 90 degrees each following
      // piece starts higher up, by the length written so far.
      const painting::PointF at{static_cast<float>(bounds.left + x * std::cos(radians)),
                                static_cast<float>(bounds.top - x * std::sin(radians))};
      pdf::DrawGlyphRun(content_, runs[p], {at.x, at.y}, angle);
      for (double a : runs[p].advances) x += a;
    }
  } catch (...) {
    // The pieces may have selected fallback fonts, while text measuring reads the font from the
    // content; the text's own font is therefore put back on success and failure alike.
    content_.SetFont(font);
    throw;
  }
  content_.SetFont(font);
  return true;
}

void ReportRenderCanvas::DrawTextLine(std::u16string_view text, const Rect& text_rect,
                                      const Rect& clip, float text_width, CanvasColor text_color,
                                      painting::TextDirection direction, float break_extra_spacing,
                                      bool no_clip) {
  if (!IsRectVisible(text_rect)) return;
  float angle = 0;
  painting::PointF origin{float(text_rect.left), float(text_rect.top)};
  if (direction != painting::TextDirection::Horizontal) {
    const float l = float(text_rect.left), t = float(text_rect.top);
    const float r = float(text_rect.right), bt = float(text_rect.bottom);
    painting::PointF pivot;
    switch (direction) {
      case painting::TextDirection::BottomToTop:
        angle = 90;
        pivot = {l, bt};
        break;
      case painting::TextDirection::TopToBottom:
        angle = -90;
        pivot = {r, t};
        break;
      default:
        angle = 180;
        pivot = {r, bt};
        break;
    }
    // Rotate the rectangle about the pivot and take the top-left of what it covers.
    const double a = angle * 3.14159265358979323846 / 180;
    // Rounding makes these exactly 0, 1 or -1, so that a cosine of about 6e-17 at 90 degrees does
    // not leak into the corners.
    const double c = std::round(std::cos(a)), s = std::round(std::sin(a));
    float min_x = 0, min_y = 0;
    bool first = true;
    for (const painting::PointF p : {painting::PointF{l, t}, painting::PointF{r, t},
                                     painting::PointF{l, bt}, painting::PointF{r, bt}}) {
      const double dx = p.x - pivot.x, dy = p.y - pivot.y;
      const auto x = static_cast<float>(pivot.x + dx * c - dy * s);
      const auto y = static_cast<float>(pivot.y + dx * s + dy * c);
      min_x = first ? x : std::min(min_x, x);
      min_y = first ? y : std::min(min_y, y);
      first = false;
    }
    // For the three directions handled here this comes out as the pivot itself. Text running
    // upwards in {10, 20, 110, 40} turns about (10, 40) and covers x 10 to 30 and y 40 to 140,
    // whose top left is (10, 40).
    origin = {min_x, min_y};
  }
  DrawTextLine(text, origin, clip, text_width, text_color, angle, break_extra_spacing, no_clip);
}

void ReportRenderCanvas::DrawTextLine(std::u16string_view text, painting::PointF offset,
                                      const Rect& clip, float text_width, CanvasColor text_color,
                                      float angle, float break_extra_spacing, bool no_clip) {
  // Empty text leaves before the font check and so never throws; it would also make the division
  // by n below a division by zero.
  if (text.empty()) return;
  if (!font_selected_) throw Exception("Font not selected");
  if (!no_clip) {
    // Done before the Bracket opens so that the narrowed clip is the one written; both ways out of
    // the try block restore it.
    SaveClipRgn();
    IntersectClipRgn(clip);
  }
  try {
    Bracket b(*this);
    // Sets the size back to the font's own before measuring, so that a line shrunk earlier does
    // not affect this one, and applies this line's colour.
    SelectTextFont(font_, text_color);
    double spacing = 0;
    const double w = TextWidth(content_, text);
    const auto n = static_cast<double>(text.size());
    // Text is only squeezed, never stretched: a text narrower than text_width gets spacing 0. The
    // difference is shared among UTF-16 units, so a surrogate pair counts as two.
    spacing = std::min(0.0, (text_width - w) / n);
    // Spacing may take at most 1 / ScaleFactor from each unit; beyond that the font is made
    // smaller. At factor 1, ten characters 100 wide get -1 each for a width of 90, while a width
    // of 80 would need -2 and goes to AdjustFontSize.
    if (spacing < -(1.0 / content_.ScaleFactor())) {
      AdjustFontSize(content_, text, text_width);
      spacing = 0;
    }
    // The direction's angle and the font's own orientation add up.
    pdf::DrawText(content_, text, {offset.x, offset.y}, angle + font_.orientation / 10.0, spacing,
                  break_extra_spacing);
  } catch (...) {
    // The Bracket has already been closed by leaving the try block, so the page state ends before
    // the canvas takes its old clip back.
    if (!no_clip) RestoreClipRgn();
    throw;
  }
  if (!no_clip) RestoreClipRgn();
}

void ReportRenderCanvas::DrawText(const Rect& r, std::u16string_view text,
                                  const painting::CanvasFont& font, uint32_t format,
                                  CanvasColor text_color, int32_t max_line_count,
                                  float line_spacing) {
  // Clip, transform and window origin come back even when drawing throws. The selected font is not
  // part of the saved state and stays in force afterwards.
  SaveState();
  try {
    SelectTextFont(font, text_color);
    DrawTextBlock(r, text, format, text_color, max_line_count, line_spacing,
                  painting::TextDirection::Horizontal);
  } catch (...) {
    RestoreState();
    throw;
  }
  RestoreState();
}

void ReportRenderCanvas::RotatedTextOut(const Rect& bounds, std::u16string_view text,
                                        const painting::CanvasFont& font, uint32_t align_horz,
                                        uint32_t align_vert, bool word_break,
                                        painting::TextDirection direction) {
  // Horizontal alignment takes the low four bits and vertical alignment the bits above them:
  // vertical 1 and horizontal 2 give 18. Horizontal values must stay below 16 or they would change
  // the vertical part.
  const uint32_t format =
      align_vert * 16 + align_horz + (word_break ? painting::kTextWordBreak : 0);
  SaveState();
  try {
    SelectTextFont(font, kCanvasColorDefault);
    DrawTextBlock(bounds, text, format, kCanvasColorDefault, 0, 1.0f, direction);
  } catch (...) {
    RestoreState();
    throw;
  }
  RestoreState();
}

void ReportRenderCanvas::DrawTextBlock(const Rect& bounds, std::u16string_view text,
                                       uint32_t format, CanvasColor color, int32_t max_line_count,
                                       float line_spacing, painting::TextDirection direction) {
  std::unique_ptr<ExportCustomTextHelper> helper;
  // All three rotated directions share the vertical helper; DrawTextLine then sorts out the angle
  // for each.
  if (direction == painting::TextDirection::Horizontal) {
    helper = std::make_unique<ExportHorizontalTextHelper>(*this, format);
  } else {
    helper = std::make_unique<ExportVerticalTextHelper>(*this, format);
  }
  Rect r = helper->CalculateTextOutParams(bounds, max_line_count, line_spacing, text);
  for (int32_t i = 0; i < helper->TextRowCount(); ++i) {
    int32_t spacing = 0;
    const Rect row_rect = helper->CalculateTextRowOutRect(helper->GetTextRow(i), r, spacing);
    // A row without area has nothing to show, but the loop goes on, as later rows may still be
    // visible.
    if (IsEmptyRect(row_rect)) continue;
    // The row's measured width is the target width, so a row is squeezed when the PDF font runs
    // wider than the layout's figure. The bounds serve as clip unless the helper decided against
    // clipping.
    DrawTextLine(helper->GetTextRowText(i), row_rect, bounds,
                 static_cast<float>(helper->GetTextRow(i).width), color, direction,
                 static_cast<float>(spacing), helper->TextParams().no_clip);
  }
}

int32_t ReportRenderCanvas::CalculateTextRect(std::u16string_view text, Rect& r, uint32_t format,
                                              const painting::CanvasFont& font,
                                              int32_t max_line_count, CanvasColor text_color,
                                              float line_spacing) {
  SaveState();
  int32_t result = 0;
  try {
    SelectTextFont(font, text_color);
    ExportHorizontalTextHelper helper(*this, format);
    // The layout goes into a separate rectangle, since r is widened in the loop while the rows are
    // still being placed.
    Rect rows = helper.CalculateTextOutParams(r, max_line_count, line_spacing, text);
    for (int32_t i = 0; i < helper.TextRowCount(); ++i) {
      int32_t spacing = 0;
      const Rect row = helper.CalculateTextRowOutRect(helper.GetTextRow(i), rows, spacing);
      // r only ever grows: a rectangle larger than its text keeps its size, and a text without
      // rows leaves it unchanged.
      r.left = std::min(r.left, row.left);
      r.top = std::min(r.top, row.top);
      r.right = std::max(r.right, row.right);
      r.bottom = std::max(r.bottom, row.bottom);
    }
    if ((format & painting::kTextAutoIndents) != 0) {
      r.right += 2 * helper.TextParams().one_pixel;
      r.bottom += 2 * helper.TextParams().one_pixel;
    }
    // The same call reports either the number of rows or the height of the widened rectangle, by
    // the format flag; r is updated in both cases.
    result = (format & painting::kTextCalcRowCount) != 0 ? helper.TextRowCount() : r.Height();
  } catch (...) {
    RestoreState();
    throw;
  }
  RestoreState();
  return result;
}

// Edge patterns.

namespace {

// The one rectangle covering both when `r` continues `into` to the right or downwards.
[[nodiscard]] std::optional<Rect> TryMerge(const Rect& into, const Rect& r) {
  // The edges must meet exactly and the other two sides agree, so the merged rectangle covers
  // nothing that neither part covered.
  if (into.top == r.top && into.bottom == r.bottom && into.right == r.left)
    return Rect{into.left, into.top, r.right, into.bottom};
  if (into.left == r.left && into.right == r.right && into.bottom == r.top)
    return Rect{into.left, into.top, into.right, r.bottom};
  return std::nullopt;
}

}  // namespace

EdgePattern::EdgePattern(pdf::PatternList& owner, CanvasColor color,
                         const painting::EdgePatternBits& pattern, bool vertical)
    : CustomPattern(owner, vertical ? double(pattern.rows.size()) : pattern.columns,
                    vertical ? pattern.columns : double(pattern.rows.size())),
      color_(color) {
  // The loop tests columns by shifting a 32-bit one, which is defined only for shifts below 32.
  const int32_t columns = std::min(pattern.columns, 32);
  const auto rows = static_cast<int32_t>(pattern.rows.size());
  // Goes down each column in turn, so set bits below one another arrive in sequence and grow into
  // one bar.
  for (int32_t x = 0; x < columns; ++x) {
    for (int32_t y = 0; y < rows; ++y) {
      if ((pattern.rows[static_cast<size_t>(y)] & (1u << x)) == 0) continue;
      // A vertical edge swaps the axes, turning the pattern's columns into rows, just as the
      // constructor swaps width and height.
      const Rect cell = vertical ? Rect{y, x, y + 1, x + 1} : Rect{x, y, x + 1, y + 1};
      std::optional<Rect> merged = lines_.empty() ? std::nullopt : TryMerge(lines_.back(), cell);
      if (merged)
        lines_.back() = *merged;
      else
        lines_.push_back(cell);
    }
  }
  // Joins finished bars that lie side by side, from the back so that erasing does not disturb the
  // indexes still to come. A full 2 by 2 pattern leaves {0, 0, 1, 2} and {1, 0, 2, 2} after the
  // first loop, and these become {0, 0, 2, 2} here.
  for (size_t i = lines_.size(); i-- > 1;) {
    if (const std::optional<Rect> merged = TryMerge(lines_[i - 1], lines_[i])) {
      lines_[i - 1] = *merged;
      lines_.erase(lines_.begin() + static_cast<long>(i));
    }
  }
}

std::string EdgePattern::GetContentData() const {
  std::string s = PDFColorToStr(color_) + " rg";
  const double h = PatternHeight();
  for (const Rect& r : lines_) {
    // The re operator takes the lower left corner on an upward axis, so the bottom edge is
    // subtracted from the height: in a cell 8 high, a bar from 0 to 1 starts at y 7. The single f
    // at the end fills all the bars together.
    s += " " + PDFFloatToStr(r.left) + " " + PDFFloatToStr(h - r.bottom) + " " +
         PDFFloatToStr(r.Width()) + " " + PDFFloatToStr(r.Height()) + " re";
  }
  return s + " f";
}

bool EdgePattern::Compare(const CustomPattern& other) const {
  // The size has to match as well, since equal bars in cells of different size repeat at different
  // distances.
  return PatternWidth() == other.PatternWidth() && PatternHeight() == other.PatternHeight() &&
         CustomPattern::Compare(other);
}

}  // namespace qw::pdf
