/*
 * Draws underlines and strikeouts as solid, dashed, double or zigzag strokes through a painter.
 * DrawUnderline and DrawStrikeout turn the line's edges into a box and choose a stroke by its id;
 * dash patterns and pixel sizes come from a parameter set found through Parameters(). Most of the
 * geometry is worked out as if the line ran left to right, with RotateBounds and RotatePoint
 * converting on the way in and out, so one set of formulas serves both orientations. Parameter
 * sets sit in a static table per orientation, filled on first use under a mutex and shared between
 * painters.
 */
#include "view/painting/pattern_line_painter.h"

#include <cmath>
#include <map>
#include <mutex>
#include <typeindex>

#include "base/finally.h"
#include "model/core/layout_unit_converters.h"

namespace qw {

// Edges become origin and size: left 10, top 20, right 110, bottom 24 gives x 10, y 20, width 100,
// height 4. Reversed edges are not swapped, so they give a negative size.
RectF ToRectF(const LineRectF& bounds) {
  return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// --- parameters ---

std::vector<float> PatternLinePainterParameters::CreatePattern(std::initializer_list<float> fifths,
                                                               float dpi) const {
  // Values are fifths of a pixel, which allows lengths that are not whole pixels: 10 is 2 pixels
  // and 13 is 2.6. The results are in layout units, not yet relative to any pen width.
  std::vector<float> pattern;
  pattern.reserve(fifths.size());
  for (float v : fifths) pattern.push_back(PixelsToUnits(v, dpi) / 5);
  return pattern;
}

// Entries alternate between drawn and blank lengths, so the dash pattern {40, 20} is 8 pixels
// drawn and 4 blank. Each list has an even count, which keeps that alternation the same in every
// repeat.
void PatternLinePainterParameters::Initialize(float dpi_x) {
  dot_pattern_ = CreatePattern({10, 10}, dpi_x);
  dash_pattern_ = CreatePattern({40, 20}, dpi_x);
  dash_small_gap_pattern_ = CreatePattern({40, 10}, dpi_x);
  dash_dot_pattern_ = CreatePattern({40, 13, 13, 13}, dpi_x);
  dash_dot_dot_pattern_ = CreatePattern({30, 10, 10, 10, 10, 10}, dpi_x);
  long_dash_pattern_ = CreatePattern({80, 40}, dpi_x);
  pixel_pen_width_ = PixelsToUnits(1.0F, dpi_x);
  pixel_step_ = PixelsToUnits(2.0F, dpi_x);
}

void RichEditPatternLinePainterParameters::Initialize(float dpi_x) {
  section_start_pattern_ = CreatePattern({10, 10}, dpi_x);
  page_break_pattern_ = CreatePattern({10, 10}, dpi_x);
  column_break_pattern_ = CreatePattern({10, 20}, dpi_x);
  PatternLinePainterParameters::Initialize(dpi_x);
}

float RichEditPatternLinePainterParameters::PixelsToUnits(float value, float dpi) const {
  return unit_converter_.PixelsToLayoutUnitsF(value, dpi);
}

// --- base painter ---

float PatternLinePainterBase::UnitsToPixels(float value, float dpi) const {
  return unit_converter_.LayoutUnitsToPixelsF(value, dpi);
}

float PatternLinePainterBase::PixelsToUnits(float value, float dpi) const {
  return unit_converter_.PixelsToLayoutUnitsF(value, dpi);
}

// Rounds in pixels but returns layout units: a height worth 2.6 pixels comes back as the units of
// 3 pixels. Anything under half a pixel becomes 0, so callers that need a visible size apply their
// own minimum.
float PatternLinePainterBase::RoundToPixels(float value, float dpi) const {
  return PixelsToUnits(std::round(UnitsToPixels(value, dpi)), dpi);
}

// Strokes along the top edge of the box and ignores its height; the thickness must already be in
// the pen.
void PatternLinePainterBase::DrawLine(const Pen& pen, const RectF& bounds) {
  painter_.DrawLine(pen, bounds.x, bounds.y, bounds.x + bounds.width, bounds.y);
}

RectF PatternLinePainterBase::MakeBoundsAtLeast2PixelsHigh(const RectF& bounds) const {
  const float two_pixels = PixelsToUnits(2.0F, kPatternLineScreenDpi);
  if (two_pixels >= RoundToPixels(bounds.height, kPatternLineScreenDpi)) {
    return {bounds.x, bounds.y, bounds.width, two_pixels};
  }
  return bounds;
}

// --- rich-edit painter ---

struct RichEditPatternLinePainter::ParametersTable {
  std::mutex mutex;
  std::map<std::type_index, std::unique_ptr<PatternLinePainterParameters>> items;
};

std::unique_ptr<PatternLinePainterParameters> RichEditPatternLinePainter::CreateParameters() const {
  return std::make_unique<RichEditPatternLinePainterParameters>(UnitConverter());
}

// Looks in this painter's own pointer first, then in the shared table under its lock. The pointer
// can be kept because entries are not removed here and each set is held by unique_ptr, so its
// address does not change as the map grows.
const PatternLinePainterParameters& RichEditPatternLinePainter::Parameters() const {
  if (parameters_) return *parameters_;
  ParametersTable& table = GetParametersTable();
  std::lock_guard lock(table.mutex);
  const DocumentLayoutUnitConverter& converter = UnitConverter();
  // Keyed by the converter's type, not the instance: painters whose converters share a type share
  // one set, initialized by the first to ask.
  const std::type_index key(typeid(converter));
  auto found = table.items.find(key);
  if (found == table.items.end()) {
    std::unique_ptr<PatternLinePainterParameters> parameters = CreateParameters();
    InitializeParameters(*parameters);
    found = table.items.emplace(key, std::move(parameters)).first;
  }
  parameters_ = found->second.get();
  return *parameters_;
}

// Falls back to the dot pattern when the parameters in use are not the rich-edit kind, so the
// caller always gets a valid reference.
const std::vector<float>& RichEditPatternLinePainter::ColumnBreakPattern() const {
  const auto* rich = dynamic_cast<const RichEditPatternLinePainterParameters*>(&Parameters());
  return rich ? rich->ColumnBreakPattern() : Parameters().DotPattern();
}

const std::vector<float>& RichEditPatternLinePainter::PageBreakPattern() const {
  const auto* rich = dynamic_cast<const RichEditPatternLinePainterParameters*>(&Parameters());
  return rich ? rich->PageBreakPattern() : Parameters().DotPattern();
}

const std::vector<float>& RichEditPatternLinePainter::SectionStartPattern() const {
  const auto* rich = dynamic_cast<const RichEditPatternLinePainterParameters*>(&Parameters());
  return rich ? rich->SectionStartPattern() : Parameters().DotPattern();
}

// Thick variants share the pattern of their thin counterparts, because the thickness comes from
// the height of the bounds. An id without a case draws nothing.
void RichEditPatternLinePainter::DrawUnderline(const Underline& line, const LineRectF& line_bounds,
                                               AlphaColor color) {
  const RectF bounds = ToRectF(line_bounds);
  const PatternLinePainterParameters& p = Parameters();
  switch (line.Id()) {
    case UnderlineType::None:
      return;
    case UnderlineType::Single:
    case UnderlineType::ThickSingle:
      DrawSolidLine(bounds, color);
      return;
    case UnderlineType::Dotted:
    case UnderlineType::ThickDotted:
      DrawPatternLine(bounds, color, p.DotPattern());
      return;
    case UnderlineType::Dashed:
    case UnderlineType::ThickDashed:
      DrawPatternLine(bounds, color, p.DashPattern());
      return;
    case UnderlineType::DashSmallGap:
      DrawPatternLine(bounds, color, p.DashSmallGapPattern());
      return;
    case UnderlineType::DashDotted:
    case UnderlineType::ThickDashDotted:
      DrawPatternLine(bounds, color, p.DashDotPattern());
      return;
    case UnderlineType::DashDotDotted:
    case UnderlineType::ThickDashDotDotted:
      DrawPatternLine(bounds, color, p.DashDotDotPattern());
      return;
    case UnderlineType::LongDashed:
    case UnderlineType::ThickLongDashed:
      DrawPatternLine(bounds, color, p.LongDashPattern());
      return;
    case UnderlineType::Double:
      DrawDoubleSolidLine(bounds, color);
      return;
    case UnderlineType::Wave:
      DrawWave(bounds, color);
      return;
    case UnderlineType::HeavyWave:
      DrawHeavyWave(bounds, color);
      return;
    case UnderlineType::DoubleWave:
      DrawDoubleWave(bounds, color);
      return;
  }
}

void RichEditPatternLinePainter::DrawStrikeout(const Strikeout& line, const LineRectF& line_bounds,
                                               AlphaColor color) {
  const RectF bounds = ToRectF(line_bounds);
  if (line.Id() == StrikeoutType::Single) DrawSolidLine(bounds, color);
  if (line.Id() == StrikeoutType::Double) DrawDoubleSolidLine(bounds, color);
}

void RichEditPatternLinePainter::DrawSolidLine(const RectF& bounds, uint32_t color) {
  // The smaller side is the thickness in either orientation, so no rotation is needed here. A line
  // shorter than it is thick gets its length as the pen width.
  Pen pen = Painter().GetPen(color, std::min(bounds.width, bounds.height));
  Finally release([&] { Painter().ReleasePen(pen); });
  DrawLine(pen, bounds);
}

void RichEditPatternLinePainter::DrawPatternLine(const RectF& bounds, uint32_t color,
                                                 const std::vector<float>& pattern) {
  const RectF r = RotateBounds(bounds);
  // The dash lengths are multiples of the pen's width: a line without thickness would divide by
  // zero, and one thinner than a pixel would stretch its dashes.
  if (!(r.height > 0) || pattern.empty()) return;
  // The same thickness must go to the pen and to MakeFixedWidthPattern, or the dashes would change
  // length with the line's weight.
  const float thickness = std::max(r.height, Parameters().PixelPenWidth());
  Pen pen = Painter().GetPen(color, thickness);
  pen.style = painting::DashStyle::Custom;
  pen.dash_pattern = MakeFixedWidthPattern(pattern, thickness);
  Finally release([&] { Painter().ReleasePen(pen); });
  DrawLine(pen, RotateBounds(r));
}

std::vector<float> RichEditPatternLinePainter::MakeFixedWidthPattern(
    const std::vector<float>& pattern, float thickness) {
  std::vector<float> result;
  result.reserve(pattern.size());
  // Cancels the pen's own scaling: a 2-pixel dash with a 4-pixel pen is stored as 0.5, and 0.5
  // times 4 is 2 pixels again.
  for (float v : pattern) result.push_back(v / thickness);
  return result;
}

void RichEditPatternLinePainter::DrawDoubleSolidLine(const RectF& bounds, uint32_t color) {
  const RectF r = RotateBounds(bounds);
  const float dpi = UnitConverter().Dpi();
  const float one_pixel = PixelsToUnits(1.0F, dpi);
  // Each stroke takes a quarter of the height, at least one pixel. With one unit to the pixel and
  // a height of 12, t is 3, the strokes are centred at 1.5 and 10.5, and they cover 0 to 3 and 9
  // to 12.
  float t = RoundToPixels(r.height / 4, dpi);
  if (one_pixel >= t) t = one_pixel;
  const RectF upper{r.x, r.y + t / 2, r.width, t};
  RectF lower{r.x, r.y + r.height - t / 2, r.width, t};
  float gap = RoundToPixels(lower.y - (upper.y + upper.height), dpi);
  // Keeps the strokes apart in a low box, even if the lower one then passes the bottom edge. At a
  // height of 2 pixels the computed gap is 0; raised to 1, it moves the lower stroke from 1.5 to
  // 2.5.
  if (one_pixel >= gap) gap = one_pixel;
  lower.y = upper.y + upper.height + std::trunc(gap);
  DrawSolidLine(RotateBounds(upper), color);
  DrawSolidLine(RotateBounds(lower), color);
}

void RichEditPatternLinePainter::DrawWaveUnderline(const RectF& bounds, uint32_t color,
                                                   float pen_width) {
  Pen pen = Painter().GetPen(color, pen_width);
  Finally release([&] { Painter().ReleasePen(pen); });
  DrawWaveWithPen(bounds, pen);
}

void RichEditPatternLinePainter::DrawWaveWithPen(const RectF& bounds, const Pen& pen) {
  const RectF r = RotateBounds(bounds);
  // The step follows the height, so the wave rises and falls at about 45 degrees; the two-pixel
  // minimum keeps a flat wave from crowding its points.
  const float step =
      std::max(Parameters().PixelStep(), RoundToPixels(r.height, kPatternLineScreenDpi));
  DrawZigzag(RotateBounds(r), pen, step);
}

void RichEditPatternLinePainter::DrawZigzag(const RectF& bounds, const Pen& pen, float step) {
  const RectF r = RotateBounds(bounds);
  if (!(step > 0)) return;
  // Rounding up places the last point before the right edge: width 10 and step 3 give 4 points at
  // 0, 3, 6 and 9. The range check must precede the cast to size_t, and a single point is not
  // drawn since it makes no line.
  const double count = std::ceil(static_cast<double>(r.width) / step);
  // A wave longer than any page is a broken box; nothing sensible is drawn for it.
  if (!(count > 1) || count > 1.0e6) return;
  const auto n = static_cast<size_t>(count);
  std::vector<PointF> points(n);
  for (size_t i = 0; i < n; ++i) {
    const float x = r.x + static_cast<float>(i) * step;
    const float y = i % 2 == 0 ? r.y : r.y + r.height;
    points[i] = RotatePoint(PointF{x, y});
  }
  Painter().DrawLines(pen, points);
}

void RichEditPatternLinePainter::DrawWave(const RectF& bounds, uint32_t color) {
  const RectF r = MakeBoundsAtLeast2PixelsHigh(RotateBounds(bounds));
  DrawWaveUnderline(RotateBounds(r), color, 0);
}

void RichEditPatternLinePainter::DrawHeavyWave(const RectF& bounds, uint32_t color) {
  DrawWaveUnderline(MakeBoundsAtLeast2PixelsHigh(bounds), color, 2 * Parameters().PixelPenWidth());
}

void RichEditPatternLinePainter::DrawDoubleWave(const RectF& bounds, uint32_t color) {
  const RectF r = RotateBounds(bounds);
  float w = RoundToPixels(r.height / 2, kPatternLineScreenDpi);
  w = std::max(w, PixelsToUnits(1.0F, kPatternLineScreenDpi));
  const RectF first = MakeBoundsAtLeast2PixelsHigh({r.x, r.y, r.width, w});
  // Starts at the first wave's actual bottom, which may lie lower than w. For a height of 2 pixels
  // w is 1, both waves grow to 2, and the second runs from 2 to 4 instead of overlapping the
  // first.
  const RectF second = MakeBoundsAtLeast2PixelsHigh({r.x, first.y + first.height, r.width, w});
  DrawWaveUnderline(RotateBounds(first), color, 0);
  DrawWaveUnderline(RotateBounds(second), color, 0);
}

// --- orientations ---

RichEditPatternLinePainter::ParametersTable&
RichEditHorizontalPatternLinePainter::GetParametersTable() const {
  static ParametersTable table;
  return table;
}

RichEditPatternLinePainter::ParametersTable&
RichEditVerticalPatternLinePainter::GetParametersTable() const {
  static ParametersTable table;
  return table;
}

// Swaps the axes, so x 5, y 10, width 2, height 100 becomes x 10, y 5, width 100, height 2.
// Applying it twice restores the box, which is why the drawing methods use it in both directions.
RectF RichEditVerticalPatternLinePainter::RotateBounds(const RectF& bounds) const {
  return {bounds.y, bounds.x, bounds.height, bounds.width};
}

PointF RichEditVerticalPatternLinePainter::RotatePoint(PointF point) const {
  return {point.y, point.x};
}

void RichEditVerticalPatternLinePainter::DrawLine(const Pen& pen, const RectF& bounds) {
  Painter().DrawLine(pen, bounds.x, bounds.y, bounds.x, bounds.y + bounds.height);
}

}  // namespace qw
