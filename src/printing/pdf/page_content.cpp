/*
 * Builds the operator text of a page: every drawing call appends PDF commands to one string, which
 * is written out later as the page's stream. A shape is usually put down as a path and then ended
 * by a command that fills, strokes or clips it, so path helpers alone show nothing. Callers give y
 * from the top and the path helpers flip it with the page height, which depends on the current
 * scale factor. Pictures and patterns go into the page's resources and are named in the text by
 * their index there. Colours kept in the object resolve the default colour.
 */
#include "printing/pdf/page_content.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "printing/pdf/custom_font.h"
#include "printing/pdf/document.h"
#include "printing/pdf/image.h"
#include "printing/pdf/pattern.h"

namespace qw::pdf {

namespace {

std::string F(double x) { return PDFFloatToStr(x); }

}  // namespace

PageContent::PageContent(pdf::Page& page) : parent_(page) {}
PageContent::~PageContent() = default;

void PageContent::WriteStreamContent(Writer& writer) { writer.WriteString(content_, false); }

// The height is in scaled units: a page 800 points high is 1600 units at scale 0.5. Each flipped y
// depends on it, so output written before a change of scale keeps the old height.
double PageContent::PageHeight() const { return parent_.PageHeight() / scale_factor_; }
double PageContent::PageWidth() const { return parent_.PageWidth() / scale_factor_; }

pdf::PatternList& PageContent::PatternList() const { return parent_.PageResources().Patterns(); }

void PageContent::WriteCommand(std::string_view s, bool new_line) {
  content_ += s;
  if (new_line) content_ += "\r\n";
}

// The "cm" operator multiplies the matrix already in force, so only the ratio to the old factor is
// written: going from 0.5 to 2 writes 4. Written as !(x > 0), the test also rejects NaN. The field
// changes last, because the ratio needs the old value.
void PageContent::SetScaleFactor(float x) {
  if (!(x > 0) || x == scale_factor_) return;
  TransformMatrix t;
  t.m11 = t.m22 = x / scale_factor_;
  ModifyWorldTransform(t);
  scale_factor_ = x;
}

void PageContent::SetFontColor(Color color) {
  if (color == kClDefault) return;
  // Compared after conversion, so two values that name the same RGB colour count as equal and
  // nothing is written for the second.
  const Color rgb = ColorToRgb(color);
  if (rgb == font_color_) return;
  font_color_ = rgb;
  SelectTextColor(rgb);
}

// The size comes from font_size_, so set that first. This doesn't set font_: WriteText encodes
// with the font given to SetFont, and both must be the same font or the codes are read with the
// wrong one.
void PageContent::SelectFont(CustomFont& font) {
  WriteCommand("/" + font.Name() + " " + F(font_size_) + " Tf");
  font.SetUsed(true);
}

void PageContent::WriteText(std::u16string_view text) {
  // Empty text returns before the font check, so it is no error without a font.
  if (text.empty()) return;
  if (font_ == nullptr) throw Exception("Font not selected");
  // Encoding also has an effect on the font: a CIDFont notes each glyph here for its subset, so
  // text must pass through the font that will show it.
  content_ += font_->EncodeText(text);
  WriteCommand(" Tj");
}

// "Td" moves relative to the start of the current text line, so there is no page height to
// subtract.
void PageContent::WriteTextOffset(double x, double y) { WriteCommand(F(x) + " " + F(y) + " Td"); }

// These two write operators only. The scale factor, font and colours held in this object are not
// saved or brought back with them.
void PageContent::SaveState() { WriteCommand("q"); }
void PageContent::RestoreState() { WriteCommand("Q"); }

// The matrix is written as given, in PDF space with y upwards. A caller with a top-down position
// must flip dy itself, as DrawGraphic does.
void PageContent::ModifyWorldTransform(const TransformMatrix& t) {
  if (t.IsIdentity()) return;
  WriteCommand(F(t.m11) + " " + F(t.m12) + " " + F(t.m21) + " " + F(t.m22) + " " + F(t.dx) + " " +
               F(t.dy) + " cm");
}

void PageContent::MoveTo(double x, double y) { WriteCommand(PDFMoveToStr(x, PageHeight() - y)); }
void PageContent::LineTo(double x, double y) { WriteCommand(PDFLineToStr(x, PageHeight() - y)); }

void PageContent::WriteCurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  WriteCommand(F(x1) + " " + Y(y1) + " " + F(x2) + " " + Y(y2) + " " + F(x3) + " " + Y(y3) + " c");
}

void PageContent::Bezier(PointF p1, PointF p2, PointF p3) {
  WriteCurveTo(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

void PageContent::WriteRectangle(const RectF& r) { WriteCommand(PDFRectToStr(r, PageHeight())); }

// The path is left open. Polygon relies on its painting operator to close it, while Polyline
// strokes it as it stands.
void PageContent::WritePoints(std::span<const Point> points) {
  if (points.empty()) return;
  MoveTo(points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
}

void PageContent::WriteEllipse(const RectF& r) {
  WriteEllipse(r.left, r.top, r.Width(), r.Height());
}

// Four curves run from the left middle over the top, right and bottom back to the start. For a 100
// x 100 box at 0,0 the first goes from (0, 50) to (50, 0) with control points (0, 22.5) and (22.5,
// 0).
void PageContent::WriteEllipse(double x, double y, double w, double h) {
  // Control points 0.55 of the half axis from the end points.
  MoveTo(x, y + h / 2);
  WriteCurveTo(x, y + 0.45 * h / 2, x + 0.45 * w / 2, y, x + w / 2, y);
  WriteCurveTo(x + 1.55 * w / 2, y, x + w, y + 0.45 * h / 2, x + w, y + h / 2);
  WriteCurveTo(x + w, y + 1.55 * h / 2, x + 1.55 * w / 2, y + h, x + w / 2, y + h);
  WriteCurveTo(x + 0.45 * w / 2, y + h, x, y + 1.55 * h / 2, x, y + h / 2);
}

// ew and eh are used as the radii of the corners, not their full widths: with ew = 10 on a box
// from 0 to 100 the top edge runs from 10 to 90. They must not exceed half the sides, or the
// straight edges run backwards.
void PageContent::WriteRoundRect(const RectF& r, double ew, double eh) {
  const double l = r.left, t = r.top, rt = r.right, b = r.bottom;
  MoveTo(l, t + eh);
  WriteCurveTo(l, t + 0.45 * eh, l + 0.45 * ew, t, l + ew, t);
  LineTo(rt - ew, t);
  WriteCurveTo(rt - 0.55 * ew, t, rt, t + 0.45 * eh, rt, t + eh);
  LineTo(rt, b - eh);
  WriteCurveTo(rt, b - 0.55 * eh, rt - 0.45 * ew, b, rt - ew, b);
  LineTo(l + ew, b);
  WriteCurveTo(l + 0.45 * ew, b, l, b - 0.55 * eh, l, b - eh);
  LineTo(l, t + eh);
}

// Draws the arc counter-clockwise from the direction of p1 to that of p2, then a line to the
// centre. The points only give directions and need not lie on the ellipse. The last side is left
// for the painting operator to close.
void PageContent::WritePie(const RectF& r, PointF p1, PointF p2) {
  constexpr double kPi = std::numbers::pi;
  const double cx = (r.left + r.right) / 2;
  const double cy = (r.top + r.bottom) / 2;
  const double rx = std::max(0.0, (std::abs(r.left - r.right) - 1) / 2);
  const double ry = std::max(0.0, (std::abs(r.top - r.bottom) - 1) / 2);
  // Multiplying by the other radius turns a direction into the ellipse's own parameter. With rx =
  // 100 and ry = 50, a point 100 right and 50 up gives 45 degrees, and the arc point (70.7, 35.4)
  // lies on the same ray. The plain angle, 26.6 degrees, would miss it.
  double a = std::atan2((cy - p1.y) * rx, (p1.x - cx) * ry);
  double e = std::atan2((cy - p2.y) * rx, (p2.x - cx) * ry);
  if (a < 0) a += 2 * kPi;
  if (e < 0) e += 2 * kPi;
  double t = e - a;
  // The sweep may pass angle 0: from 270 to 90 degrees the difference is -180, which becomes 180.
  if (t < 0) t += 2 * kPi;
  auto px = [&](double q) { return cx + rx * std::cos(q); };
  auto py = [&](double q) { return cy - ry * std::sin(q); };
  MoveTo(px(a), py(a));
  // Steps of at most 15 degrees. The control points lie on the ellipse, so each curve runs
  // slightly inside the arc, and longer steps would flatten it. With equal directions t is 0 and
  // one curve without length is written.
  while (t >= 0) {
    const double u = std::min(kPi / 12, t);
    WriteCurveTo(px(a + u / 3), py(a + u / 3), px(a + 2 * u / 3), py(a + 2 * u / 3), px(a + u),
                 py(a + u));
    t -= kPi / 12;
    a += u;
  }
  LineTo(cx, cy);
}

void PageContent::SelectStrokeColor(Color color) { WriteCommand(PDFColorToStr(color) + " RG"); }

// Remembered because Pie takes this colour for kClDefault.
void PageContent::SelectFillColor(Color color) {
  fill_color_ = color;
  WriteCommand(PDFColorToStr(color) + " rg");
}

// PDF paints text with the fill colour, hence the same operator as SelectFillColor. fill_color_ is
// left alone, so a text colour doesn't become Pie's default.
void PageContent::SelectTextColor(Color color) { WriteCommand(PDFColorToStr(color) + " rg"); }

void PageContent::SelectLineWidth(double w) { WriteCommand(F(w) + " w"); }

bool PageContent::CheckColor(Color& color) const {
  if (color == kClDefault) color = font_color_;
  return color != kClNone;
}

void PageContent::Fill(Color color) {
  if (CheckColor(color)) SelectFillColor(color);
  WriteCommand("f");
}

void PageContent::Stroke(Color color, double stroke_width, bool close) {
  if (CheckColor(color)) {
    SelectStrokeColor(color);
    SelectLineWidth(stroke_width);
  }
  WriteCommand(close ? "s" : "S");
}

void PageContent::FillRect(const RectF& r, Color color) {
  // Checked before the path is written, because Fill ends with "f" even for kClNone. CheckColor
  // has also replaced kClDefault by now.
  if (r.IsEmpty() || !CheckColor(color)) return;
  WriteRectangle(r);
  Fill(color);
}

void PageContent::FillRectByBrush(const RectF& r, Color color, BrushStyle style) {
  switch (style) {
    case BrushStyle::Solid:
      FillRect(r, color);
      return;
    case BrushStyle::Clear:
      return;
    default:
      // The default colour must be resolved before the pattern is made: patterns are shared
      // between pages and compared by colour, while the text colour belongs to this page.
      if (CheckColor(color)) FillRectByPattern(r, PatternList().AddPattern(style, color));
  }
}

void PageContent::FillRectByGraphic(const RectF& r, double width, double height,
                                    std::unique_ptr<pdf::GraphicInfo> graphic) {
  if (graphic == nullptr || graphic->IsEmpty()) return;
  // The bounds are set and the index fetched in this order because AddGraphic takes the object
  // over.
  graphic->SetBounds(r);
  const int32_t index = AddGraphic(std::move(graphic));
  if (index < 0) return;
  FillRectByPattern(r, PatternList().AddPattern(index, width, height));
}

// The pattern must be in the list already, since its name holds its index. It stays the fill
// colour, for text too, until the next "rg".
void PageContent::FillRectByPattern(const RectF& r, const CustomPattern& pattern) {
  if (r.IsEmpty()) return;
  WriteCommand("/Pattern cs");
  WriteCommand(pattern.Name() + " scn");
  WriteRectangle(r);
  WriteCommand("f");
}

// Ends a path the caller has written. With both colours and fill_mode 1 it writes "b*", with only
// a background "f", with only a pen "s". These operators close the path, so the first point need
// not be repeated.
void PageContent::FillPolygon(Color color, Color background_color, int32_t fill_mode) {
  const bool stroke = CheckColor(color);
  if (stroke) SelectStrokeColor(color);
  const bool fill = CheckColor(background_color);
  if (fill) SelectFillColor(background_color);
  if (!fill) {
    // Without pen and brush the path is only ended: "s" would stroke it in the current colour.
    WriteCommand(stroke ? "s" : "n");
    return;
  }
  std::string op = stroke ? "b" : "f";
  if (fill_mode == 1) op += '*';
  WriteCommand(op);
}

void PageContent::Polygon(std::span<const Point> points, double line_width, Color color,
                          Color background_color, int32_t fill_mode) {
  if (points.size() < 2) return;
  WritePoints(points);
  SelectLineWidth(line_width);
  FillPolygon(color, background_color, fill_mode);
}

void PageContent::Polyline(std::span<const Point> points, Color color, double line_width) {
  if (points.size() < 2 || !CheckColor(color)) return;
  WritePoints(points);
  Stroke(color, line_width, false);
}

// Unlike the other shapes, kClDefault means the last fill colour here, not the text colour. The
// "b*" also strokes the outline, with the stroke colour and width in force.
void PageContent::Pie(const RectF& r, PointF p1, PointF p2, Color color) {
  if (color == kClNone) return;
  if (color == kClDefault) color = fill_color_;
  SelectFillColor(color);
  WritePie(r, p1, p2);
  WriteCommand("b*");
}

void PageContent::DrawFrame(const RectF& r, Color color, double width, int32_t borders) {
  DrawFrame(r, color, color, width, borders);
}

// Sides are filled strips inside r: with width 2 on a box from 0 to 100 the right side covers 98
// to 100. With two colours the right and bottom sides are painted second, so they own the corners
// they share with the top and left.
void PageContent::DrawFrame(const RectF& r, Color top_left_color, Color right_bottom_color,
                            double width, int32_t borders) {
  auto pass = [&](int32_t sides, Color color) {
    if (sides == 0 || color == kClNone || width <= 0) return;
    if (sides & kFrameLeft) WriteRectangle({r.left, r.top, r.left + width, r.bottom});
    if (sides & kFrameTop) WriteRectangle({r.left, r.top, r.right, r.top + width});
    if (sides & kFrameRight) WriteRectangle({r.right - width, r.top, r.right, r.bottom});
    if (sides & kFrameBottom) WriteRectangle({r.left, r.bottom - width, r.right, r.bottom});
    Fill(color);
  };
  if (top_left_color == right_bottom_color) {
    pass(borders & kFrameAll, top_left_color);
    return;
  }
  pass(borders & (kFrameLeft | kFrameTop), top_left_color);
  pass(borders & (kFrameRight | kFrameBottom), right_bottom_color);
}

// Both outlines run the same way round, so only the even-odd rule of Diff leaves the ring between
// them. The rectangle is then filled through that ring. The clip remains afterwards, so callers
// bracket this with SaveState and RestoreState.
void PageContent::DrawEllipseFrame(const RectF& r, Color color, double thickness) {
  WriteEllipse(r);
  WriteEllipse({r.left + thickness, r.top + thickness, r.right - thickness, r.bottom - thickness});
  Clip(PageContentClipMode::Diff);
  FillRect(r, color);
}

void PageContent::DrawRoundFrame(const RectF& r, int32_t ellipse_width, int32_t ellipse_height,
                                 Color color, double thickness) {
  WriteRoundRect(r, ellipse_width, ellipse_height);
  const RectF inner{r.left + thickness, r.top + thickness, r.right - thickness,
                    r.bottom - thickness};
  // The inner radii shrink in proportion to the box: width 100 and thickness 10 give 0.8, so a
  // radius of 20 becomes 16. The zero test avoids a division by zero.
  const double w = r.Width() != 0 ? (r.Width() - 2 * thickness) / r.Width() : 0;
  const double h = r.Height() != 0 ? (r.Height() - 2 * thickness) / r.Height() : 0;
  WriteRoundRect(inner, std::round(ellipse_width * w), std::round(ellipse_height * h));
  Clip(PageContentClipMode::Diff);
  FillRect(r, color);
}

int32_t PageContent::AddGraphic(std::unique_ptr<pdf::GraphicInfo> graphic) {
  return parent_.PageResources().AddImage(std::move(graphic));
}

void PageContent::DrawGraphic(std::unique_ptr<pdf::GraphicInfo> graphic) {
  if (graphic == nullptr || graphic->IsEmpty()) return;
  // Read before the move, which leaves graphic null.
  const RectF bounds = graphic->Bounds();
  const int32_t index = AddGraphic(std::move(graphic));
  if (index < 0) return;
  SaveState();
  TransformMatrix t;
  // PDF draws an image into a unit square, so the matrix carries its size and lower left corner.
  // On a page 800 high, a picture 200 x 150 at left 50 and bottom 250 gets the values 200 0 0 150
  // 50 550. The surrounding save and restore keep this matrix from later output.
  t.m11 = static_cast<float>(bounds.Width());
  t.m22 = static_cast<float>(bounds.Height());
  t.dx = static_cast<float>(bounds.left);
  t.dy = static_cast<float>(PageHeight() - bounds.bottom);
  ModifyWorldTransform(t);
  WriteCommand("/Im" + std::to_string(index) + " Do");
  RestoreState();
}

// The clip operator takes effect only with the next path-ending operator, and "n" ends the path
// without painting. A clip can only narrow the earlier one; RestoreState is the way back.
void PageContent::Clip(PageContentClipMode mode) {
  WriteCommand(mode == PageContentClipMode::Add ? "W" : "W*");
  WriteCommand("n");
}

void PageContent::SelectClipRect(const RectF& r) {
  WriteRectangle(r);
  Clip(PageContentClipMode::Add);
}

void PageContent::SelectClipRegion(const ClipRegion* region) {
  if (region == nullptr || region->rects.empty()) return;
  if (region->rects.size() == 1) {
    SelectClipRect(region->rects[0]);
    return;
  }
  // All rectangles go into one path, so the clip is their union. Clipping to them one after
  // another would leave only their common part. A null or empty region leaves the clip as it was.
  for (const RectF& r : region->rects) WriteRectangle(r);
  Clip(PageContentClipMode::Add);
}

}  // namespace qw::pdf
