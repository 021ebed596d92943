// Underlines, strikeouts and break marks as drawing calls: solid lines of the line's thickness,
// dash patterns of fixed absolute lengths whatever the thickness, doubled lines with a gap of
// whole pixels, and zigzag waves. A horizontal painter draws ordinary lines; a vertical one the
// same patterns down a vertical line (the axes swapped).
//
// Pattern lengths are defined in pixels at the screen's resolution and converted to layout units
// once per orientation and converter class; all painters of that pair share the converted
// patterns.
#pragma once

#include <memory>
#include <vector>

#include "model/formatting/pattern_lines.h"
#include "view/painting/painter.h"

namespace qw {

class DocumentLayoutUnitConverter;

class PatternLinePainterParameters {
 public:
  virtual ~PatternLinePainterParameters() = default;
  const std::vector<float>& DotPattern() const { return dot_pattern_; }
  const std::vector<float>& DashPattern() const { return dash_pattern_; }
  const std::vector<float>& DashSmallGapPattern() const { return dash_small_gap_pattern_; }
  const std::vector<float>& DashDotPattern() const { return dash_dot_pattern_; }
  const std::vector<float>& DashDotDotPattern() const { return dash_dot_dot_pattern_; }
  const std::vector<float>& LongDashPattern() const { return long_dash_pattern_; }
  // One pixel, and two, in layout units.
  float PixelPenWidth() const { return pixel_pen_width_; }
  float PixelStep() const { return pixel_step_; }

  virtual void Initialize(float dpi_x);

 protected:
  virtual float PixelsToUnits(float value, float dpi) const = 0;
  // Source values in fifths of a pixel.
  std::vector<float> CreatePattern(std::initializer_list<float> fifths, float dpi) const;

 private:
  std::vector<float> dot_pattern_;
  std::vector<float> dash_pattern_;
  std::vector<float> dash_small_gap_pattern_;
  std::vector<float> dash_dot_pattern_;
  std::vector<float> dash_dot_dot_pattern_;
  std::vector<float> long_dash_pattern_;
  float pixel_pen_width_ = 0;
  float pixel_step_ = 0;
};

class RichEditPatternLinePainterParameters : public PatternLinePainterParameters {
 public:
  explicit RichEditPatternLinePainterParameters(const DocumentLayoutUnitConverter& unit_converter)
      : unit_converter_(unit_converter) {}
  const std::vector<float>& SectionStartPattern() const { return section_start_pattern_; }
  const std::vector<float>& PageBreakPattern() const { return page_break_pattern_; }
  const std::vector<float>& ColumnBreakPattern() const { return column_break_pattern_; }
  void Initialize(float dpi_x) override;

 protected:
  float PixelsToUnits(float value, float dpi) const override;

 private:
  const DocumentLayoutUnitConverter& unit_converter_;  // not owned
  std::vector<float> section_start_pattern_;
  std::vector<float> page_break_pattern_;
  std::vector<float> column_break_pattern_;
};

// The drawing side of a line painter (the model's PatternLinePainter is the side lines call).
class PatternLinePainterBase {
 public:
  PatternLinePainterBase(IPatternLinePaintingSupport& painter,
                         const DocumentLayoutUnitConverter& unit_converter)
      : painter_(painter), unit_converter_(unit_converter) {}
  virtual ~PatternLinePainterBase() = default;
  PatternLinePainterBase(const PatternLinePainterBase&) = delete;
  PatternLinePainterBase& operator=(const PatternLinePainterBase&) = delete;

  IPatternLinePaintingSupport& Painter() const { return painter_; }
  const DocumentLayoutUnitConverter& UnitConverter() const { return unit_converter_; }

 protected:
  virtual const PatternLinePainterParameters& Parameters() const = 0;
  float UnitsToPixels(float value, float dpi) const;
  float PixelsToUnits(float value, float dpi) const;
  // To the nearest whole pixel.
  float RoundToPixels(float value, float dpi) const;
  virtual RectF RotateBounds(const RectF& bounds) const { return bounds; }
  virtual PointF RotatePoint(PointF point) const { return point; }
  // Along the top edge of the bounds.
  virtual void DrawLine(const Pen& pen, const RectF& bounds);
  RectF MakeBoundsAtLeast2PixelsHigh(const RectF& bounds) const;

 private:
  IPatternLinePaintingSupport& painter_;
  const DocumentLayoutUnitConverter& unit_converter_;  // not owned
};

// The screen resolution the patterns are converted at, on first use.
inline constexpr float kPatternLineScreenDpi = 96;

class RichEditPatternLinePainter : public PatternLinePainterBase,
                                   public UnderlinePainter,
                                   public StrikeoutPainter {
 public:
  using PatternLinePainterBase::PatternLinePainterBase;

  const std::vector<float>& ColumnBreakPattern() const;
  const std::vector<float>& PageBreakPattern() const;
  const std::vector<float>& SectionStartPattern() const;
  const PatternLinePainterParameters& Parameters() const override;

  void DrawUnderline(const Underline& line, const LineRectF& bounds, AlphaColor color) override;
  void DrawStrikeout(const Strikeout& line, const LineRectF& bounds, AlphaColor color) override;

  void DrawSolidLine(const RectF& bounds, uint32_t color);
  // A line of no thickness draws nothing; any other is at least one pixel thick.
  void DrawPatternLine(const RectF& bounds, uint32_t color, const std::vector<float>& pattern);
  void DrawDoubleSolidLine(const RectF& bounds, uint32_t color);
  // Dash lengths are multiples of the pen's width: the pattern divided by the thickness keeps
  // its absolute lengths.
  static std::vector<float> MakeFixedWidthPattern(const std::vector<float>& pattern,
                                                  float thickness);
  void DrawWaveUnderline(const RectF& bounds, uint32_t color, float pen_width);
  void DrawWave(const RectF& bounds, uint32_t color);
  void DrawHeavyWave(const RectF& bounds, uint32_t color);
  void DrawDoubleWave(const RectF& bounds, uint32_t color);

 protected:
  // The parameters table of the painter's orientation; parameters are found or made there once
  // per converter class, under the table's lock.
  struct ParametersTable;
  virtual ParametersTable& GetParametersTable() const = 0;
  std::unique_ptr<PatternLinePainterParameters> CreateParameters() const;
  // At the screen's resolution of first use.
  virtual void InitializeParameters(PatternLinePainterParameters& parameters) const {
    parameters.Initialize(kPatternLineScreenDpi);
  }

 private:
  void DrawWaveWithPen(const RectF& bounds, const Pen& pen);
  void DrawZigzag(const RectF& bounds, const Pen& pen, float step);
  mutable const PatternLinePainterParameters* parameters_ = nullptr;
};

class RichEditHorizontalPatternLinePainter : public RichEditPatternLinePainter {
 public:
  using RichEditPatternLinePainter::RichEditPatternLinePainter;

 protected:
  ParametersTable& GetParametersTable() const override;
};

class RichEditVerticalPatternLinePainter : public RichEditPatternLinePainter {
 public:
  using RichEditPatternLinePainter::RichEditPatternLinePainter;

 protected:
  ParametersTable& GetParametersTable() const override;
  RectF RotateBounds(const RectF& bounds) const override;
  PointF RotatePoint(PointF point) const override;
  // Along the left edge of the bounds, from top to bottom.
  void DrawLine(const Pen& pen, const RectF& bounds) override;
};

RectF ToRectF(const LineRectF& bounds);

}  // namespace qw
