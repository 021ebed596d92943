/*
 * Draws the lines of cell borders and the filled grids where they meet, through an IPainterWrapper
 * that snaps sizes and points to device pixels. Both start from cumulative positions, which become
 * differences, are snapped as a list and are summed again while drawing, so neighbouring bands
 * stay flush. DrawBorder finds a start point and a length from the cell's bounds and the corners
 * and passes them to DrawHorizontalBorder or DrawVerticalBorder, which the subclasses route back
 * to the shared line loops with their own offsets.
 */
#include "view/painting/table_border_painter.h"

#include <cmath>
#include <iterator>

#include "base/exception.h"
#include "layout/tables/table_corner_view_infos.h"

namespace qw {

// The result holds its own copies of the grid and the pattern, so it does not depend on the
// laid-out corner afterwards.
BorderCorner ToBorderCorner(const CornerViewInfoBase& corner) {
  BorderCorner result;
  result.corner_type = corner.CornerType();
  result.width_f = corner.WidthF();
  result.height_f = corner.HeightF();
  result.color = corner.Color();
  result.widths = corner.Widths();
  result.heights = corner.Heights();
  result.pattern = corner.Pattern();
  return result;
}

namespace {

// Only the exact value 0 counts as unset; a colour such as 0x00FF0000, with no alpha but some red,
// passes unchanged.
uint32_t OpaqueUnlessSet(uint32_t color) { return color == 0 ? 0xFF000000 : color; }

// The cells of a grid from cumulative fractions: the first entry, then each step.
std::vector<float> GridSizes(const std::vector<float>& fractions, float total) {
  // With a total of 10, the fractions {0, 0.3, 1} give the sizes 0, 3 and 7. Entry 0 is the space
  // before the first cell, so the cells themselves begin at entry 1.
  std::vector<float> sizes(fractions.size());
  for (size_t i = 0; i < fractions.size(); ++i) {
    sizes[i] = (i == 0 ? fractions[0] : fractions[i] - fractions[i - 1]) * total;
  }
  return sizes;
}

// Differences between consecutive offsets, the first from 0.
std::vector<float> Differences(std::span<const float> offsets) {
  // The offsets {0, 1, 2, 3} become {0, 1, 1, 1}: the lead-in, a line, a gap and a line.
  std::vector<float> d(offsets.size());
  for (size_t i = 0; i < offsets.size(); ++i)
    d[i] = i == 0 ? offsets[0] : offsets[i] - offsets[i - 1];
  return d;
}

}  // namespace

// --- corners ---

std::vector<float> TableCornerPainter::GetSnappedWidths(IPainterWrapper& painter,
                                                        const BorderCorner& corner) const {
  // Snapping changes the sizes in place, so their sum can differ from width_f. Code that needs the
  // size as drawn has to add up these values instead.
  std::vector<float> widths = GridSizes(corner.widths, corner.width_f);
  painter.SnapWidths(widths);
  return widths;
}

std::vector<float> TableCornerPainter::GetSnappedHeights(IPainterWrapper& painter,
                                                         const BorderCorner& corner) const {
  std::vector<float> heights = GridSizes(corner.heights, corner.height_f);
  painter.SnapHeights(heights);
  return heights;
}

float TableCornerPainter::GetTotalSize(std::span<const float> sizes) {
  float total = 0;
  for (float size : sizes) total += size;
  return total;
}

float TableCornerPainter::GetCornerWidth(IPainterWrapper& painter,
                                         const BorderCorner& corner) const {
  return GetTotalSize(GetSnappedWidths(painter, corner));
}

// Sums the same snapped sizes that DrawCorner fills with, so a border starting after the corner
// meets its last cell without a gap or an overlap.
float TableCornerPainter::GetCornerHeight(IPainterWrapper& painter,
                                          const BorderCorner& corner) const {
  return GetTotalSize(GetSnappedHeights(painter, corner));
}

PointF TableCornerPainter::GetCornerSnappedPoint(IPainterWrapper& painter, float x, float y,
                                                 const BorderCorner& corner) const {
  // Per corner kind (in enumeration order), how far the point moves back along x and y: 0 not
  // at all, 1 half the corner's size (rounded up), 2 all of it.
  static constexpr uint8_t kShifts[][2] = {{1, 0}, {2, 0}, {1, 2}, {0, 0}, {1, 0}, {0, 0}, {1, 0},
                                           {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 1}};
  // The kind's numeric value indexes the table, so the enumeration's order and the rows must stay
  // in step. A value past the last row throws before anything is read.
  const auto kind = static_cast<size_t>(corner.corner_type);
  if (kind >= std::size(kShifts))
    throw RichEditException(std::u16string(u"An internal error occurred"));
  const auto shift = [](uint8_t step, int32_t size) {
    if (step == 0) return 0.0F;
    // Half is rounded up in whole units: a size of 5 gives (5 + 1) / 2 = 3, and a size of 4 gives
    // 2.
    return static_cast<float>(step == 2 ? size : (size + size % 2) / 2);
  };
  return painter.GetSnappedPoint(
      {x - shift(kShifts[kind][0], corner.Width()), y - shift(kShifts[kind][1], corner.Height())});
}

void TableCornerPainter::DrawCorner(IPainterWrapper& painter, float x, float y,
                                    const BorderCorner& corner) {
  const std::vector<float> widths = GetSnappedWidths(painter, corner);
  const std::vector<float> heights = GetSnappedHeights(painter, corner);
  // An empty grid has no entry 0 to start from, so nothing is drawn.
  if (widths.empty() || heights.empty()) return;
  const PointF origin = GetCornerSnappedPoint(painter, x, y, corner);
  const uint32_t color = OpaqueUnlessSet(corner.color);
  float top = origin.y + heights[0];
  // Pattern cell (r, c) takes the sizes r + 1 and c + 1, because entry 0 is the lead-in. The loops
  // end at the shorter of pattern and grid, so a mismatch leaves cells out instead of reading past
  // the end.
  for (size_t r = 0; r < corner.pattern.size() && r + 1 < heights.size(); ++r) {
    float left = origin.x + widths[0];
    const std::vector<bool>& row = corner.pattern[r];
    for (size_t c = 0; c < row.size() && c + 1 < widths.size(); ++c) {
      if (row[c]) painter.FillRectangle(color, {left, top, widths[c + 1], heights[r + 1]});
      // An unfilled cell still takes up its width, which keeps the later cells of the row in their
      // columns.
      left += widths[c + 1];
    }
    top += heights[r + 1];
  }
}

// --- borders ---

TableBorderPainter::TableBorderPainter(IPainterWrapper& painter, float width)
    : width_f_(width), painter_(painter), corner_painter_(std::make_unique<TableCornerPainter>()) {}

void TableBorderPainter::DrawHorizontalLines(uint32_t color, std::span<const float> offsets,
                                             PointF left, float width, const Underline* line) {
  if (offsets.empty()) return;
  std::vector<float> d = Differences(offsets);
  painter_.SnapHeights(d);
  float y = left.y + d[0];
  // Odd entries are lines and even ones the gaps before them, hence the step of 2. If snapping
  // leaves {0, 1, 1, 1} unchanged, bars cover 0 to 1 and 2 to 3 below left.y.
  for (size_t i = 1; i < d.size(); i += 2) {
    if (line) {
      // The rectangle's top edge is put on the middle of the band: a band from 10 to 14 is passed
      // on as 12 to 16.
      const float top = y + d[i] / 2;
      line->Draw(painter_.HorizontalLinePainter(),
                 LineRectF{left.x, top, left.x + width, top + d[i]}, color);
    } else {
      painter_.FillRectangle(color, {left.x, y, width, d[i]});
    }
    y += d[i];
    // Steps over the gap to the next line; the last line may have none after it.
    if (i + 1 < d.size()) y += d[i + 1];
  }
}

// The same walk with the axes swapped: widths are snapped, and a pattern line's left edge goes on
// the middle of its band.
void TableBorderPainter::DrawVerticalLines(uint32_t color, std::span<const float> offsets,
                                           PointF top, float height, const Underline* line) {
  if (offsets.empty()) return;
  std::vector<float> d = Differences(offsets);
  painter_.SnapWidths(d);
  float x = top.x + d[0];
  for (size_t i = 1; i < d.size(); i += 2) {
    if (line) {
      const float left = x + d[i] / 2;
      line->Draw(painter_.VerticalLinePainter(),
                 LineRectF{left, top.y, left + d[i], top.y + height}, color);
    } else {
      painter_.FillRectangle(color, {x, top.y, d[i], height});
    }
    x += d[i];
    if (i + 1 < d.size()) x += d[i + 1];
  }
}

void TableBorderPainter::DrawBorder(const BorderDrawing& border, const Rect& cell_bounds) {
  const uint32_t color = OpaqueUnlessSet(border.color);
  const BorderCorner* start_corner = border.start_corner;
  const BorderCorner* end_corner = border.end_corner;
  TableCornerPainter& corners = *corner_painter_;
  const auto snapped_or_corner = [&](float x, float y, const BorderCorner* corner) {
    return corner ? corners.GetCornerSnappedPoint(painter_, x, y, *corner)
                  : painter_.GetSnappedPoint({x, y});
  };
  // The mask 12 covers the top (4) and the bottom (8), and the top wins if both are set. One call
  // therefore draws at most one horizontal and one vertical line.
  if (border.border_types & BorderTypes(12)) {
    const auto y = static_cast<float>((border.border_types & BorderTypes(4)) ? cell_bounds.top
                                                                             : cell_bounds.bottom);
    const auto x = static_cast<float>(cell_bounds.left);
    PointF start = snapped_or_corner(x, y, start_corner);
    const PointF end = snapped_or_corner(static_cast<float>(cell_bounds.right), y, end_corner);
    // The snapped point is where DrawCorner begins filling, so the line starts after the corner's
    // drawn width. It stops at the end corner's own point, which needs no such correction.
    if (start_corner) start.x += corners.GetCornerWidth(painter_, *start_corner);
    DrawHorizontalBorder(color, start, end.x - start.x);
  }
  if (border.border_types & BorderTypes(3)) {
    const auto x = static_cast<float>((border.border_types & BorderTypes(1)) ? cell_bounds.left
                                                                             : cell_bounds.right);
    const auto y = static_cast<float>(cell_bounds.top);
    PointF start = snapped_or_corner(x, y, start_corner);
    if (start_corner) {
      switch (start_corner->corner_type) {
        case CornerViewInfoType::Normal:
        case CornerViewInfoType::OuterHorizontalStart:
        case CornerViewInfoType::OuterVerticalStart:
        case CornerViewInfoType::OuterHorizontalEnd:
        case CornerViewInfoType::OuterVerticalEnd: {
          // The line is centred on the cell's edge.
          const auto whole = static_cast<int32_t>(width_f_);
          // The fraction is dropped and the half rounded up: a width of 3.7 counts as 3 and gives
          // 2, so the line starts 2 units left of the edge. This replaces the corner's own point,
          // but its height still moves the start down below.
          const auto half = static_cast<float>((whole + whole % 2) / 2);
          start = painter_.GetSnappedPoint({x - half, y});
          break;
        }
        default:
          break;
      }
    }
    const PointF end = snapped_or_corner(x, static_cast<float>(cell_bounds.bottom), end_corner);
    if (start_corner) start.y += corners.GetCornerHeight(painter_, *start_corner);
    DrawVerticalBorder(color, start, end.y - start.y);
  }
}

SingleBorderPainter::SingleBorderPainter(IPainterWrapper& painter, float width,
                                         const Underline* line)
    : TableBorderPainter(painter, width == 0 ? 1 : width), underline_(line) {
  // Uses Width() and not the argument, since a width of 0 has already become 1 in the base.
  offsets_ = {0, Width()};
}

void SingleBorderPainter::DrawHorizontalBorder(uint32_t color, PointF left, float width) {
  DrawHorizontalLines(color, offsets_, left, width, underline_);
}

void SingleBorderPainter::DrawVerticalBorder(uint32_t color, PointF top, float height) {
  DrawVerticalLines(color, offsets_, top, height, underline_);
}

DoubleBorderPainter::DoubleBorderPainter(IPainterWrapper& painter,
                                         std::span<const float> compound_array, float width)
    : SingleBorderPainter(painter, width, nullptr) {
  // The base constructor has stored one full-width line, which must go first. At a width of 6, the
  // fractions {0, 0.5, 0.75, 1} then give the offsets 0, 3, 4.5 and 6: a line of 3, a gap of 1.5
  // and a line of 1.5.
  std::vector<float>& offsets = Offsets();
  offsets.clear();
  for (float entry : compound_array) offsets.push_back(entry * Width());
}

void DoubleBorderPainter::DrawHorizontalBorder(uint32_t color, PointF left, float width) {
  DrawHorizontalLines(color, Offsets(), left, width);
}

void DoubleBorderPainter::DrawVerticalBorder(uint32_t color, PointF top, float height) {
  DrawVerticalLines(color, Offsets(), top, height);
}

}  // namespace qw
