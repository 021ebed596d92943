// Underline and strikeout lines as stateless flyweights: each knows the box it takes inside the
// row area it is given, where the pen runs inside that box, and which painter operation draws it.
// Repositories hold at most one instance per line class, in registration order.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "model/formatting/character_formatting_info.h"

namespace qw {

// Integer rectangle: left, top, right, bottom.
struct LineRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const LineRect&, const LineRect&) = default;
};
struct LineRectF {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Height() const { return bottom - top; }
};

// Every concrete line class. The two "none" underline classes differ: UnderlineNone is the
// underline repository's entry for UnderlineType::None, NoneUnderline the process-wide shared
// line that border repositories use as their fallback.
enum class PatternLineClass : uint8_t {
  UnderlineNone,
  UnderlineSingle,
  UnderlineDotted,
  UnderlineDashed,
  UnderlineDashDotted,
  UnderlineDashDotDotted,
  UnderlineDouble,
  UnderlineHeavyWave,
  UnderlineLongDashed,
  UnderlineThickSingle,
  UnderlineThickDotted,
  UnderlineThickDashed,
  UnderlineThickDashDotted,
  UnderlineThickDashDotDotted,
  UnderlineThickLongDashed,
  UnderlineDoubleWave,
  UnderlineWave,
  UnderlineDashSmallGap,
  NoneUnderline,
  StrikeoutSingle,
  StrikeoutDouble
};

class Underline;
class Strikeout;

// Painters implement the line families they can draw; a painter without a family draws nothing.
class PatternLinePainter {
 public:
  virtual ~PatternLinePainter() = default;
};
class UnderlinePainter : public virtual PatternLinePainter {
 public:
  // One call per drawing underline class; line.Id() says which pattern to draw.
  virtual void DrawUnderline(const Underline& line, const LineRectF& bounds, AlphaColor color) = 0;
};
class StrikeoutPainter : public virtual PatternLinePainter {
 public:
  virtual void DrawStrikeout(const Strikeout& line, const LineRectF& bounds, AlphaColor color) = 0;
};

class PatternLine {
 public:
  virtual ~PatternLine() = default;
  PatternLineClass LineClass() const { return class_; }
  virtual LineRect CalcLineBounds(const LineRect& area, int32_t thickness) const = 0;
  // How far below the top of the line's bounds the pen runs.
  virtual float CalcLinePenVerticalOffset(const LineRectF& bounds) const;
  virtual void Draw(PatternLinePainter& painter, const LineRectF& bounds,
                    AlphaColor color) const = 0;

 protected:
  explicit PatternLine(PatternLineClass line_class) : class_(line_class) {}

 private:
  PatternLineClass class_;
};

class Underline : public PatternLine {
 public:
  // The underline type the line stands for; None for both none classes.
  UnderlineType Id() const;
  LineRect CalcLineBounds(const LineRect& area, int32_t thickness) const override;
  float CalcLinePenVerticalOffset(const LineRectF& bounds) const override;
  void Draw(PatternLinePainter& painter, const LineRectF& bounds, AlphaColor color) const override;

  static std::unique_ptr<Underline> Create(PatternLineClass line_class);
  // The process-wide NoneUnderline; never freed by a repository.
  static const Underline& SharedNoneUnderline();

 private:
  explicit Underline(PatternLineClass line_class) : PatternLine(line_class) {}
};

class Strikeout : public PatternLine {
 public:
  StrikeoutType Id() const;
  LineRect CalcLineBounds(const LineRect& area, int32_t thickness) const override;
  float CalcLinePenVerticalOffset(const LineRectF& bounds) const override;
  void Draw(PatternLinePainter& painter, const LineRectF& bounds, AlphaColor color) const override;

  static std::unique_ptr<Strikeout> Create(StrikeoutType type);  // Single or Double

 private:
  explicit Strikeout(PatternLineClass line_class) : PatternLine(line_class) {}
};

class PatternLineRepository {
 public:
  virtual ~PatternLineRepository() = default;
  PatternLineRepository(const PatternLineRepository&) = delete;
  PatternLineRepository& operator=(const PatternLineRepository&) = delete;

  // False (and the line is dropped) when a line of the same class is already registered.
  bool RegisterPatternLine(std::unique_ptr<PatternLine> line);
  // Registers a line the repository does not own (the shared none underline).
  bool RegisterSharedPatternLine(const PatternLine& line);
  bool UnregisterPatternLine(PatternLineClass line_class);
  // The registered line of exactly that class, or null.
  const PatternLine* GetPatternLineByType(PatternLineClass line_class) const;
  // As above, falling back to the first registered line.
  const PatternLine* GetPatternLineByTypeInternal(PatternLineClass line_class) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Raises the list-index error outside 0..Count-1.
  const PatternLine& Item(int32_t index) const { return *CheckedItem(items_, index); }

 protected:
  PatternLineRepository() = default;

 private:
  std::vector<const PatternLine*> items_;
  std::vector<std::unique_ptr<PatternLine>> owned_;
};

class UnderlineRepository : public PatternLineRepository {
 public:
  UnderlineRepository();
  // Raises ArgumentException("Error UnderlineType") for a value outside the eighteen kinds.
  const Underline& GetPatternLineByType(UnderlineType type) const;
};

class StrikeoutRepository : public PatternLineRepository {
 public:
  StrikeoutRepository();
  // Raises ArgumentException("Error StrikeoutType") for anything but Single and Double.
  const Strikeout& GetPatternLineByType(StrikeoutType type) const;
};

}  // namespace qw
