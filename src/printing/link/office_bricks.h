// The items a printed page is made of: rectangles, pictures, text runs with the glyphs the layout
// measured, and the lines of underlines and strike-outs. Each draws itself on a render canvas (the
// PDF canvas, or QPainter for the printer and the preview): fills, pictures and text only in the
// second pass, lines in any pass.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/enum_set.h"
#include "platform/painting/render_canvas.h"

namespace qw {

enum class RenderPass : uint8_t { First, Second };
using RenderPasses = EnumSet<RenderPass, 8>;

// What drawing a brick needs besides the canvas.
struct BrickDrawContext {
  painting::RenderCanvas& canvas;
  RenderPasses passes;
  int32_t units_per_inch = 600;
  // One device pixel in report units: the width of a thin line.
  int32_t line_thickness = 1;
};

class ReportItem {
 public:
  virtual ~ReportItem() = default;
  const painting::Rect& BoundsRect() const { return bounds_; }
  void SetBoundsRect(const painting::Rect& r) { bounds_ = r; }
  painting::CanvasColor Color() const { return color_; }
  void SetColor(painting::CanvasColor c) { color_ = c; }
  virtual bool IsDrawnInPass(RenderPasses passes) const {
    return passes.Contains(RenderPass::Second);
  }
  virtual void DrawContent(const BrickDrawContext& context) const = 0;
  virtual void ScaleCoordinates(int32_t numerator, int32_t denominator);

 private:
  painting::Rect bounds_;
  painting::CanvasColor color_ = painting::kCanvasColorBlack;
};

// A container of items (a page, a cell, a text box) drawn in the order they were added, later
// ones over earlier ones. Its items' bounds are relative to the container's top-left corner.
class OfficeBrick : public ReportItem {
 public:
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *item;
    items_.push_back(std::move(item));
    return ref;
  }
  ReportItem& AddItem(std::unique_ptr<ReportItem> item);
  const std::vector<std::unique_ptr<ReportItem>>& Items() const { return items_; }
  size_t ItemCount() const { return items_.size(); }
  // Transparent: a container paints nothing of its own, only its items.
  void DrawContent(const BrickDrawContext& context) const override { DrawNestedDataItems(context); }
  void DrawNestedDataItems(const BrickDrawContext& context) const;
  // The container's own clip, when it cuts its items (a table cell).
  bool ClipsItems() const { return clips_items_; }
  void SetClipsItems(bool v) { clips_items_ = v; }
  void ScaleCoordinates(int32_t numerator, int32_t denominator) override;

 private:
  bool clips_items_ = false;
  std::vector<std::unique_ptr<ReportItem>> items_;
};

class OfficeRectBrick : public ReportItem {
 public:
  void DrawContent(const BrickDrawContext& context) const override;
};

// A picture stretched into its bounds; a metafile is replayed as drawing instead.
class OfficeImageBrick : public ReportItem {
 public:
  explicit OfficeImageBrick(std::shared_ptr<const Picture> picture,
                            std::vector<uint8_t> metafile = {})
      : metafile_(std::move(metafile)), picture_(std::move(picture)) {}
  const std::shared_ptr<const Picture>& Image() const { return picture_; }
  const std::vector<uint8_t>& Metafile() const { return metafile_; }
  void DrawContent(const BrickDrawContext& context) const override;

 private:
  std::vector<uint8_t> metafile_;
  std::shared_ptr<const Picture> picture_;
};

class OfficeTextBrick : public ReportItem {
 public:
  static constexpr uint32_t kDefaultTextOutFormat = 0x9000;

  const std::u16string& Text() const { return text_; }
  // Keeps the glyphs and advances the layout measured for the text.
  void SetText(std::u16string text, std::vector<uint16_t> glyphs,
               std::vector<int32_t> glyph_widths);
  void SetText(std::u16string text);
  bool HasText() const { return !glyphs_.empty(); }
  const std::vector<uint16_t>& Glyphs() const { return glyphs_; }
  const std::vector<int32_t>& GlyphWidths() const { return glyph_widths_; }
  const painting::CanvasFont& Font() const { return font_; }
  void SetFont(const painting::CanvasFont& font) { font_ = font; }
  // The font's place in the report's font pool; -1 outside a report.
  int32_t FontIndex() const { return font_index_; }
  void SetFontIndex(int32_t index) { font_index_ = index; }
  void DrawContent(const BrickDrawContext& context) const override;
  void DrawText(const BrickDrawContext& context) const;
  void ScaleCoordinates(int32_t numerator, int32_t denominator) override;

 private:
  painting::CanvasFont font_;
  int32_t font_index_ = -1;
  std::vector<uint16_t> glyphs_;
  std::vector<int32_t> glyph_widths_;
  std::u16string text_;
};

// A line of an underline or strike-out; the plain one draws nothing (no line, or a kind this
// program does not know).
class LineBrick : public ReportItem {
 public:
  // Lines draw in every pass they are asked to draw in; the printing system asks in the first.
  bool IsDrawnInPass(RenderPasses passes) const override {
    return passes.Contains(RenderPass::First);
  }
  void DrawContent(const BrickDrawContext&) const override {}
  // The height of the line in screen pixels the exporter reserves at least.
  virtual int32_t PatternSize() const { return 0; }

  // The brick for an underline kind (by the ordinal of the model's underline types) and for a
  // strike-out kind (none, single, double), added to `parent`.
  static LineBrick& CreateUnderlineBrick(OfficeBrick& parent, int32_t underline_kind,
                                         bool horizontal);
  static LineBrick& CreateStrikeoutBrick(OfficeBrick& parent, int32_t strikeout_kind);
};

class SolidLineBrick : public LineBrick {
 public:
  // `pattern_size` 0 means the usual 2 x lines - 1.
  explicit SolidLineBrick(int32_t line_count, int32_t pattern_size = 0)
      : line_count_(line_count), pattern_size_(pattern_size) {}
  int32_t LineCount() const { return line_count_; }
  int32_t PatternSize() const override {
    return pattern_size_ > 0 ? pattern_size_ : 2 * line_count_ - 1;
  }
  void DrawContent(const BrickDrawContext& context) const override;

 private:
  int32_t line_count_;
  int32_t pattern_size_;
};

class PatternLineBrick : public LineBrick {
 public:
  // Dash and gap lengths in 1/96 inch, in pairs.
  PatternLineBrick(std::vector<uint16_t> pattern, int32_t thickness, bool horizontal);
  const std::vector<uint16_t>& Pattern() const { return pattern_; }
  bool Horizontal() const { return horizontal_; }
  int32_t PatternSize() const override { return thickness_; }
  void DrawContent(const BrickDrawContext& context) const override;

 private:
  bool horizontal_;
  std::vector<uint16_t> pattern_;
  int32_t thickness_;
};

class WavyLineBrick : public LineBrick {
 public:
  WavyLineBrick(int32_t line_width, bool horizontal)
      : horizontal_(horizontal), line_width_(line_width) {}
  int32_t LineWidth() const { return line_width_; }
  bool Horizontal() const { return horizontal_; }
  int32_t PatternSize() const override { return 3; }
  void DrawContent(const BrickDrawContext& context) const override;
  // The zigzag through a rectangle; a flat one is a straight line.
  static std::vector<painting::Point> ZigzagPoints(const painting::Rect& r, bool horizontal);

 private:
  bool horizontal_;
  int32_t line_width_;
};

class DoubleWavyLineBrick final : public WavyLineBrick {
 public:
  using WavyLineBrick::WavyLineBrick;
  int32_t PatternSize() const override { return 5; }
  void DrawContent(const BrickDrawContext& context) const override;
};

}  // namespace qw
