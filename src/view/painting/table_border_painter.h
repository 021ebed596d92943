// Border lines of table cells and bordered paragraphs, and the small filled patterns where
// borders meet. They draw through a painter wrapper that snaps to device pixels, so every line
// and every gap covers whole pixels, a visible one at least one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/core/utils_types.h"
#include "model/formatting/pattern_lines.h"
#include "view/painting/painter.h"

namespace qw {

// What border and corner painters draw through.
class IPainterWrapper {
 public:
  virtual ~IPainterWrapper() = default;
  virtual void FillRectangle(uint32_t color, const RectF& bounds) = 0;
  virtual void SnapWidths(std::span<float> widths) = 0;
  virtual void SnapHeights(std::span<float> heights) = 0;
  virtual PointF GetSnappedPoint(PointF point) = 0;
  virtual UnderlinePainter& HorizontalLinePainter() = 0;
  virtual UnderlinePainter& VerticalLinePainter() = 0;
};

// The wrapper over a painter and its two line painters (none owned).
class GraphicsPainterWrapper final : public IPainterWrapper {
 public:
  GraphicsPainterWrapper(Painter& painter, UnderlinePainter& horizontal_line_painter,
                         UnderlinePainter& vertical_line_painter)
      : painter_(painter),
        horizontal_line_painter_(horizontal_line_painter),
        vertical_line_painter_(vertical_line_painter) {}
  void FillRectangle(uint32_t color, const RectF& bounds) override {
    painter_.FillRectangle(Brush{color}, bounds);
  }
  void SnapWidths(std::span<float> widths) override { painter_.SnapWidths(widths); }
  void SnapHeights(std::span<float> heights) override { painter_.SnapHeights(heights); }
  PointF GetSnappedPoint(PointF point) override { return painter_.GetSnappedPoint(point); }
  UnderlinePainter& HorizontalLinePainter() override { return horizontal_line_painter_; }
  UnderlinePainter& VerticalLinePainter() override { return vertical_line_painter_; }

 private:
  Painter& painter_;
  UnderlinePainter& horizontal_line_painter_;
  UnderlinePainter& vertical_line_painter_;
};

// What a corner painter reads of a corner: its kind, size, colour, the grid of its cells as
// cumulative fractions of its width and height, and which cells are filled.
struct BorderCorner {
  CornerViewInfoType corner_type = CornerViewInfoType::Normal;
  float width_f = 0;
  float height_f = 0;
  uint32_t color = 0;
  std::vector<float> widths;
  std::vector<float> heights;
  std::vector<std::vector<bool>> pattern;
  int32_t Width() const { return static_cast<int32_t>(width_f); }
  int32_t Height() const { return static_cast<int32_t>(height_f); }
};

class CornerViewInfoBase;
// A laid-out corner as the painters read it.
BorderCorner ToBorderCorner(const CornerViewInfoBase& corner);

// What a border painter reads of one border of a cell.
struct BorderDrawing {
  BorderTypes border_types;                    // the sides of the cell it runs along
  const BorderCorner* start_corner = nullptr;  // not owned, may be null
  const BorderCorner* end_corner = nullptr;
  uint32_t color = 0;
};

class TableCornerPainter {
 public:
  virtual ~TableCornerPainter() = default;
  // Fills the corner's pattern at (x, y); a colour of 0 is drawn black.
  virtual void DrawCorner(IPainterWrapper& painter, float x, float y, const BorderCorner& corner);
  std::vector<float> GetSnappedWidths(IPainterWrapper& painter, const BorderCorner& corner) const;
  std::vector<float> GetSnappedHeights(IPainterWrapper& painter, const BorderCorner& corner) const;
  // Raises "An internal error occurred" for a corner kind it does not place.
  PointF GetCornerSnappedPoint(IPainterWrapper& painter, float x, float y,
                               const BorderCorner& corner) const;
  float GetCornerWidth(IPainterWrapper& painter, const BorderCorner& corner) const;
  float GetCornerHeight(IPainterWrapper& painter, const BorderCorner& corner) const;
  static float GetTotalSize(std::span<const float> sizes);
};

class TableBorderPainter {
 public:
  TableBorderPainter(IPainterWrapper& painter, float width);
  virtual ~TableBorderPainter() = default;
  TableBorderPainter(const TableBorderPainter&) = delete;
  TableBorderPainter& operator=(const TableBorderPainter&) = delete;

  float Width() const { return width_f_; }

  void DrawHorizontalLines(uint32_t color, std::span<const float> offsets, PointF left,
                           float width) {
    DrawHorizontalLines(color, offsets, left, width, nullptr);
  }
  // The lines of the offsets (start and end pairs) across the border; a pattern line draws each
  // centred in its band.
  virtual void DrawHorizontalLines(uint32_t color, std::span<const float> offsets, PointF left,
                                   float width, const Underline* line);
  void DrawVerticalLines(uint32_t color, std::span<const float> offsets, PointF top, float height) {
    DrawVerticalLines(color, offsets, top, height, nullptr);
  }
  virtual void DrawVerticalLines(uint32_t color, std::span<const float> offsets, PointF top,
                                 float height, const Underline* line);
  virtual void DrawBorder(const BorderDrawing& border, const Rect& cell_bounds);
  virtual void DrawHorizontalBorder(uint32_t color, PointF left, float width) = 0;
  virtual void DrawVerticalBorder(uint32_t color, PointF top, float height) = 0;

 private:
  float width_f_;
  IPainterWrapper& painter_;
  std::unique_ptr<TableCornerPainter> corner_painter_;
};

class SingleBorderPainter : public TableBorderPainter {
 public:
  // A width of exactly 0 becomes 1; `line` (not owned) is none for a solid bar.
  SingleBorderPainter(IPainterWrapper& painter, float width, const Underline* line);
  void DrawHorizontalBorder(uint32_t color, PointF left, float width) override;
  void DrawVerticalBorder(uint32_t color, PointF top, float height) override;

 protected:
  std::vector<float>& Offsets() { return offsets_; }

 private:
  std::vector<float> offsets_;
  const Underline* underline_;
};

// Lines at the compound array's fractions of the width (start and end of each line).
class DoubleBorderPainter : public SingleBorderPainter {
 public:
  DoubleBorderPainter(IPainterWrapper& painter, std::span<const float> compound_array, float width);
  void DrawHorizontalBorder(uint32_t color, PointF left, float width) override;
  void DrawVerticalBorder(uint32_t color, PointF top, float height) override;
};

class TripleBorderPainter : public DoubleBorderPainter {
 public:
  using DoubleBorderPainter::DoubleBorderPainter;
};

}  // namespace qw
