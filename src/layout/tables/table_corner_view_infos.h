// The corners where table borders meet. A corner picks the dominant of up to four borders, keeps
// the sides that join it visually, and, for double and triple lines, carries a small fill pattern
// so that the parallel lines of the meeting borders connect cleanly when painted.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/utils_types.h"

namespace qw {

struct BorderInfo;
class DocumentModelUnitToLayoutUnitConverter;
class IDocumentLayoutExporter;

// Rows top to bottom, each left to right; true is filled.
using CornerPattern = std::vector<std::vector<bool>>;

// The borders that meet at a corner: `left` ends at it from the left (a horizontal line), `top`
// from above (a vertical line), and so on. Any may be missing.
struct CornerBorders {
  const BorderInfo* left = nullptr;
  const BorderInfo* top = nullptr;
  const BorderInfo* right = nullptr;
  const BorderInfo* bottom = nullptr;
};

class CornerViewInfoBase {
 public:
  explicit CornerViewInfoBase(CornerViewInfoType corner_type) : corner_type_(corner_type) {}
  virtual ~CornerViewInfoBase() = default;
  CornerViewInfoBase(const CornerViewInfoBase&) = delete;
  CornerViewInfoBase& operator=(const CornerViewInfoBase&) = delete;

  // The corner for the borders meeting at a point; `cell_spacing` is in model units. A dominant
  // border of more than three lines raises the internal error.
  static std::unique_ptr<CornerViewInfoBase> CreateCorner(
      const DocumentModelUnitToLayoutUnitConverter& converter, const CornerBorders& borders,
      int32_t cell_spacing) {
    return CreateCorner(CornerViewInfoType::Normal, converter, borders, cell_spacing);
  }
  static std::unique_ptr<CornerViewInfoBase> CreateCorner(
      CornerViewInfoType corner_type, const DocumentModelUnitToLayoutUnitConverter& converter,
      const CornerBorders& borders, int32_t cell_spacing);

  float WidthF() const { return width_f_; }
  void SetWidthF(float value) { width_f_ = value; }
  float HeightF() const { return height_f_; }
  void SetHeightF(float value) { height_f_ = value; }
  int32_t Width() const { return static_cast<int32_t>(width_f_); }
  int32_t Height() const { return static_cast<int32_t>(height_f_); }
  CornerViewInfoType CornerType() const { return corner_type_; }
  void SetCornerType(CornerViewInfoType value) { corner_type_ = value; }
  const CornerPattern& Pattern() const { return *pattern_; }
  // Edges across the corner and down it, as fractions 0 .. 1 of its width and height.
  const std::vector<float>& Widths() const { return widths_; }
  const std::vector<float>& Heights() const { return heights_; }

  virtual AlphaColor Color() const = 0;
  virtual void Export(IDocumentLayoutExporter& exporter, int32_t x, int32_t y) = 0;
  virtual bool IsNoneLine() const { return false; }

 protected:
  void SetPattern(const CornerPattern& shared) { pattern_ = &shared; }
  void SetOwnPattern(CornerPattern pattern) {
    own_pattern_ = std::move(pattern);
    pattern_ = &own_pattern_;
  }
  void SetWidths(std::vector<float> value) { widths_ = std::move(value); }
  void SetHeights(std::vector<float> value) { heights_ = std::move(value); }

 private:
  float width_f_ = 0;
  float height_f_ = 0;
  CornerViewInfoType corner_type_;
  const CornerPattern* pattern_ = &own_pattern_;
  CornerPattern own_pattern_;
  std::vector<float> widths_;
  std::vector<float> heights_;
};

class NoneLineCornerViewInfo final : public CornerViewInfoBase {
 public:
  NoneLineCornerViewInfo() : CornerViewInfoBase(CornerViewInfoType::Normal) {}
  AlphaColor Color() const override { return 0; }
  void Export(IDocumentLayoutExporter& /*exporter*/, int32_t /*x*/, int32_t /*y*/) override {}
  bool IsNoneLine() const override { return true; }
};

class SingleLineCornerViewInfo final : public CornerViewInfoBase {
 public:
  // A corner with no border at all raises the internal error: it would have no colour.
  SingleLineCornerViewInfo(const CornerBorders& borders, float width, float height,
                           CornerViewInfoType corner_type);
  AlphaColor Color() const override { return color_; }
  void Export(IDocumentLayoutExporter& exporter, int32_t x, int32_t y) override;

 private:
  AlphaColor color_ = 0;
};

// The fill patterns of one multi-line style: the lone vertical or horizontal line, the crossing,
// and the masks that open it towards each side with a border.
struct MultiLineCornerPatterns {
  CornerPattern vertical_only;
  CornerPattern horizontal_only;
  CornerPattern base;
  CornerPattern left;
  CornerPattern right;
  CornerPattern top;
  CornerPattern bottom;
};

class MultiLineCornerViewInfoBase : public CornerViewInfoBase {
 public:
  AlphaColor Color() const override { return color_; }
  void Export(IDocumentLayoutExporter& exporter, int32_t x, int32_t y) override;

  const CornerPattern& GetVerticalOnlyPattern() const { return patterns_.vertical_only; }
  const CornerPattern& GetHorizontalOnlyPattern() const { return patterns_.horizontal_only; }
  const CornerPattern& GetBasePattern() const { return patterns_.base; }
  const CornerPattern& GetLeftMask() const { return patterns_.left; }
  const CornerPattern& GetRightMask() const { return patterns_.right; }
  const CornerPattern& GetTopMask() const { return patterns_.top; }
  const CornerPattern& GetBottomMask() const { return patterns_.bottom; }

  // Cell by cell: filled where both are.
  static CornerPattern IntersectPatterns(const CornerPattern& a, const CornerPattern& b);

 protected:
  MultiLineCornerViewInfoBase(CornerViewInfoType corner_type,
                              const MultiLineCornerPatterns& patterns)
      : CornerViewInfoBase(corner_type), patterns_(patterns) {}
  // Runs the virtual pattern choice, so the most derived class calls it from its constructor.
  void Initialize(const CornerBorders& borders, float width, float height);
  virtual void CreatePattern(const CornerBorders& borders);

 private:
  const MultiLineCornerPatterns& patterns_;  // the style's shared tables
  AlphaColor color_ = 0;
};

class DoubleLineCornerViewInfo final : public MultiLineCornerViewInfoBase {
 public:
  DoubleLineCornerViewInfo(const CornerBorders& borders, float width, float height,
                           CornerViewInfoType corner_type);
};

class TripleLineCornerViewInfo final : public MultiLineCornerViewInfoBase {
 public:
  TripleLineCornerViewInfo(const CornerBorders& borders, float width, float height,
                           CornerViewInfoType corner_type);

 protected:
  void CreatePattern(const CornerBorders& borders) override;
};

}  // namespace qw
