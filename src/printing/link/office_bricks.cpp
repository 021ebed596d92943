/*
 * Draws the bricks of a printed page on a canvas and builds the line bricks for underline and
 * strike-out kinds. Drawing starts at a container, which moves the canvas origin to its own corner
 * and calls its items in turn, so containers can nest to any depth. Fills, pictures and text check
 * the render pass themselves, while lines draw whenever they are called. Bounds, colour and, for
 * text, glyphs and font must be set before drawing. Scaling walks the same tree and changes the
 * stored coordinates in place.
 */
#include "printing/link/office_bricks.h"

#include <algorithm>

#include "base/finally.h"
#include "base/rounding.h"

namespace qw {

using painting::Point;
using painting::Rect;

namespace {

// Each edge is scaled by itself, not as position plus size, so two rectangles that share an edge
// still share it afterwards.
Rect Scaled(const Rect& r, int32_t n, int32_t d) {
  return {MulDiv(r.left, n, d), MulDiv(r.top, n, d), MulDiv(r.right, n, d), MulDiv(r.bottom, n, d)};
}

// Dash and gap lengths of the patterned underlines, in 1/96 inch.
const std::vector<uint16_t> kDotted = {2, 2};
const std::vector<uint16_t> kDashed = {8, 4};
const std::vector<uint16_t> kDashDotted = {8, 2, 3, 2};
const std::vector<uint16_t> kDashDotDotted = {6, 2, 2, 2, 2, 2};
const std::vector<uint16_t> kLongDashed = {16, 8};
const std::vector<uint16_t> kDashSmallGap = {8, 2};

}  // namespace

// A zero denominator leaves the bounds as they are.
void ReportItem::ScaleCoordinates(int32_t numerator, int32_t denominator) {
  if (denominator != 0) bounds_ = Scaled(bounds_, numerator, denominator);
}

// The container takes ownership. The returned reference stays good when the vector grows, because
// only the pointers move, not the items.
ReportItem& OfficeBrick::AddItem(std::unique_ptr<ReportItem> item) {
  items_.push_back(std::move(item));
  return *items_.back();
}

void OfficeBrick::DrawNestedDataItems(const BrickDrawContext& context) const {
  painting::RenderCanvas& canvas = context.canvas;
  // The clip is set before the origin moves, since BoundsRect() is given in the parent's
  // coordinates.
  if (clips_items_) {
    canvas.SaveClipRgn();
    canvas.IntersectClipRgn(BoundsRect());
  }
  // Items are placed relative to their container.
  const painting::Point org = canvas.WindowOrg();
  // With origin (0, 0) and a container at (100, 50) the new origin is (-100, -50), so an item at
  // (10, 10) lands at (110, 60) of the parent.
  canvas.SetWindowOrg({org.x - BoundsRect().left, org.y - BoundsRect().top});
  // Runs even if an item throws; otherwise the siblings drawn next would inherit this origin and
  // clip.
  Finally restore([&] {
    canvas.SetWindowOrg(org);
    if (clips_items_) canvas.RestoreClipRgn();
  });
  for (const auto& item : items_) item->DrawContent(context);
}

// Items are relative to the container, so the same ratio has to be applied to both to keep their
// places. A nested container passes it on to its own items.
void OfficeBrick::ScaleCoordinates(int32_t numerator, int32_t denominator) {
  ReportItem::ScaleCoordinates(numerator, denominator);
  for (const auto& item : items_) item->ScaleCoordinates(numerator, denominator);
}

void OfficeRectBrick::DrawContent(const BrickDrawContext& context) const {
  if (!context.passes.Contains(RenderPass::Second)) return;
  context.canvas.FillRect(BoundsRect(), Color());
}

void OfficeImageBrick::DrawContent(const BrickDrawContext& context) const {
  if (!context.passes.Contains(RenderPass::Second)) return;
  // Metafile bytes win over the picture when a brick holds both.
  if (!metafile_.empty()) {
    context.canvas.DrawMetafile(metafile_, BoundsRect());
    return;
  }
  context.canvas.StretchDrawGraphic(picture_, BoundsRect());
}

void OfficeTextBrick::SetText(std::u16string text, std::vector<uint16_t> glyphs,
                              std::vector<int32_t> glyph_widths) {
  text_ = std::move(text);
  // Glyphs and widths must pair up one to one, so the longer list is cut: 5 glyphs with 4 widths
  // leave 4 of each.
  const size_t count = std::min(glyphs.size(), glyph_widths.size());
  glyphs.resize(count);
  glyph_widths.resize(count);
  glyphs_ = std::move(glyphs);
  glyph_widths_ = std::move(glyph_widths);
}

// Dropping the glyphs makes HasText() false, so DrawContent skips this brick even though its text
// is not empty.
void OfficeTextBrick::SetText(std::u16string text) {
  text_ = std::move(text);
  glyphs_.clear();
  glyph_widths_.clear();
}

void OfficeTextBrick::DrawContent(const BrickDrawContext& context) const {
  if (context.passes.Contains(RenderPass::Second) && HasText() && !text_.empty()) {
    DrawText(context);
  }
}

void OfficeTextBrick::DrawText(const BrickDrawContext& context) const {
  context.canvas.DrawMeasuredText(BoundsRect(), font_, text_, glyphs_, glyph_widths_);
}

void OfficeTextBrick::ScaleCoordinates(int32_t numerator, int32_t denominator) {
  ReportItem::ScaleCoordinates(numerator, denominator);
  // The base call does its own check; this one guards the divisions below.
  if (denominator == 0) return;
  for (int32_t& w : glyph_widths_) w = MulDiv(w, numerator, denominator);
  font_.em_height = font_.em_height * numerator / denominator;
}

LineBrick& LineBrick::CreateUnderlineBrick(OfficeBrick& parent, int32_t kind, bool horizontal) {
  // The pattern table is copied into the brick, so the shared constants are not touched. Thickness
  // goes into PatternSize(), the height reserved for the line.
  auto pattern = [&](const std::vector<uint16_t>& p, int32_t thickness) -> LineBrick& {
    return parent.Add<PatternLineBrick>(p, thickness, horizontal);
  };
  switch (kind) {
    case 1:  // single
      return parent.Add<SolidLineBrick>(1);
    case 2:
      return pattern(kDotted, 1);
    case 3:
      return pattern(kDashed, 1);
    case 4:
      return pattern(kDashDotted, 1);
    case 5:
      return pattern(kDashDotDotted, 1);
    case 6:  // double
      return parent.Add<SolidLineBrick>(2);
    case 7:  // heavy wave
      return parent.Add<WavyLineBrick>(2, horizontal);
    case 8:
      return pattern(kLongDashed, 1);
    case 9:  // thick single: one solid band over the reserved height, as on screen
      return parent.Add<SolidLineBrick>(1, 3);
    case 10:
      return pattern(kDotted, 2);
    case 11:
      return pattern(kDashed, 2);
    case 12:
      return pattern(kDashDotted, 2);
    case 13:
      return pattern(kDashDotDotted, 2);
    case 14:
      return pattern(kLongDashed, 2);
    case 15:  // double wave
      return parent.Add<DoubleWavyLineBrick>(1, horizontal);
    case 16:  // wave
      return parent.Add<WavyLineBrick>(1, horizontal);
    case 17:
      return pattern(kDashSmallGap, 1);
    default:
      // An unknown kind still yields a brick, so callers can set bounds and colour without a null
      // check.
      return parent.Add<LineBrick>();
  }
}

LineBrick& LineBrick::CreateStrikeoutBrick(OfficeBrick& parent, int32_t kind) {
  if (kind == 1) return parent.Add<SolidLineBrick>(1);
  if (kind == 2) return parent.Add<SolidLineBrick>(2);
  return parent.Add<LineBrick>();
}

void SolidLineBrick::DrawContent(const BrickDrawContext& context) const {
  const Rect& b = BoundsRect();
  if (line_count_ == 1) {
    context.canvas.FillRect(b, Color());
    return;
  }
  // Lines and the gaps between them are equally high: 2 lines in a height of 9 give h = 3 and
  // bands at 0 to 3 and 6 to 9. A remainder of the division stays blank at the bottom.
  const int32_t h = b.Height() / std::max(1, 2 * line_count_ - 1);
  Rect band{b.left, b.top, b.right, b.top + h};
  for (int32_t i = 0; i < line_count_; ++i) {
    context.canvas.FillRect(band, Color());
    band.top += 2 * h;
    band.bottom += 2 * h;
  }
}

PatternLineBrick::PatternLineBrick(std::vector<uint16_t> pattern, int32_t thickness,
                                   bool horizontal)
    : horizontal_(horizontal), pattern_(std::move(pattern)), thickness_(thickness) {
  // DrawContent reads the lengths in pairs, so an odd list gets a closing gap of 0 to keep i + 1
  // in range.
  if (pattern_.size() % 2 != 0) pattern_.push_back(0);
}

void PatternLineBrick::DrawContent(const BrickDrawContext& context) const {
  if (pattern_.empty()) return;
  const Rect& b = BoundsRect();
  const int32_t start = horizontal_ ? b.left : b.top;
  const int32_t end = horizontal_ ? b.right : b.bottom;
  size_t i = 0;
  for (int32_t at = start; at < end;) {
    const int32_t dash = MulDiv(pattern_[i], context.units_per_inch, 96);
    const int32_t gap = MulDiv(pattern_[i + 1], context.units_per_inch, 96);
    // The last dash is cut at the end of the line. With {8, 4} at 600 units per inch a dash is 50
    // and a gap 25, so a line of 100 gets 0 to 50 and 75 to 100.
    const int32_t stop = std::min(at + dash, end);
    if (stop > at) {
      context.canvas.FillRect(
          horizontal_ ? Rect{at, b.top, stop, b.bottom} : Rect{b.left, at, b.right, stop}, Color());
    }
    // At a low resolution dash and gap can round to nothing: always move on.
    at += std::max(1, dash + gap);
    i = (i + 2) % pattern_.size();
  }
}

std::vector<Point> WavyLineBrick::ZigzagPoints(const Rect& r, bool horizontal) {
  std::vector<Point> points;
  const int32_t along = horizontal ? r.Width() : r.Height();
  const int32_t across = horizontal ? r.Height() : r.Width();
  if (along <= 0) return points;
  if (across <= 0) {
    // A flat band has no room for a wave.
    points.push_back({r.left, r.top});
    points.push_back(horizontal ? Point{r.right, r.top} : Point{r.left, r.bottom});
    return points;
  }
  // Rounded up, one point per step of the band's own height: a width of 10 and a height of 3 give
  // n = 4 and points at 0, 3, 6 and 9, going top, bottom, top, bottom. The last point stays short
  // of the far edge.
  const int32_t n = (along + across - 1) / across;
  for (int32_t k = 0; k < n; ++k) {
    const bool even = k % 2 == 0;
    if (horizontal) {
      points.push_back({r.left + k * across, even ? r.top : r.bottom});
    } else {
      points.push_back({even ? r.left : r.right, r.top + k * across});
    }
  }
  return points;
}

void WavyLineBrick::DrawContent(const BrickDrawContext& context) const {
  const auto points = ZigzagPoints(BoundsRect(), horizontal_);
  context.canvas.Polyline(points, Color(), context.line_thickness * line_width_);
}

void DoubleWavyLineBrick::DrawContent(const BrickDrawContext& context) const {
  const Rect& b = BoundsRect();
  Rect r = b;
  if (Horizontal()) {
    r.bottom = r.top + b.Height() / 2;
  } else {
    r.right = r.left + b.Width() / 2;
  }
  context.canvas.Polyline(ZigzagPoints(r, Horizontal()), Color(), context.line_thickness);
  if (Horizontal()) {
    // The second wave overlaps the first by one unit: in a height of 10 the first takes 0 to 5 and
    // the second 4 to 9.
    const int32_t step = r.Height() - 1;
    r.top += step;
    r.bottom += step;
  } else {
    const int32_t step = r.Width() - 1;
    r.left += step;
    r.right += step;
  }
  context.canvas.Polyline(ZigzagPoints(r, Horizontal()), Color(), context.line_thickness);
}

}  // namespace qw
