// Text blocks on the PDF render canvas: the text is broken into rows, aligned and cut with an
// end ellipsis by the widths of the PDF font, so that what is written fills exactly the space the
// rows were given. One helper per call: the horizontal one for upright text, the vertical one for
// text turned by 90 degrees (it works on the bounds with x and y exchanged).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/painting/painter.h"

namespace qw::pdf {

class ReportRenderCanvas;

enum class TextAlignX : uint8_t { Left, CenterX, Right, JustifyX, DistributeX };
enum class TextAlignY : uint8_t { Top, CenterY, Bottom, DistributeY };

// What a text format word asks for, with the row height of the selected font.
struct TextLayoutParams {
  int32_t row_height = 0;
  TextAlignX text_align_x = TextAlignX::Left;
  TextAlignY text_align_y = TextAlignY::Top;
  bool word_break = false;
  bool single_line = false;
  bool end_ellipsis = false;
  bool no_clip = false;
  bool auto_indents = false;
  bool char_break = false;
  bool prevent_left_exceed = false;
  bool prevent_top_exceed = false;
  bool calc_row_count = false;
  bool hide_prefix = false;
  int32_t one_pixel = 1;
  int32_t end_ellipsis_width = 0;
};

struct TextRow {
  size_t start = 0;   // into the text
  size_t length = 0;  // characters
  int32_t width = 0;
  int32_t height = 0;
  int32_t break_count = 0;  // spaces in the row
};

class ExportCustomTextHelper {
 public:
  ExportCustomTextHelper(ReportRenderCanvas& canvas, uint32_t text_format);
  virtual ~ExportCustomTextHelper() = default;

  const TextLayoutParams& TextParams() const { return text_params_; }
  int32_t TextRowCount() const { return static_cast<int32_t>(rows_.size()); }
  const TextRow& GetTextRow(int32_t index) const { return rows_[static_cast<size_t>(index)]; }
  // The row's characters, "..." after the last one when it was cut, prefixes resolved.
  std::u16string GetTextRowText(int32_t index) const;
  int32_t CalculateTotalTextHeight() const;
  int32_t CalculateBreakExtractSpacing(int32_t width, const TextRow& row) const;

  // Makes the rows; answers the rectangle they are laid out in.
  virtual painting::Rect CalculateTextOutParams(const painting::Rect& bounds,
                                                int32_t max_line_count, float line_spacing,
                                                std::u16string_view text);
  virtual painting::Rect CalculateTextRect(const painting::Rect& bounds) = 0;
  // The row's rectangle; `r` moves past the row.
  virtual painting::Rect CalculateTextRowOutRect(const TextRow& row, painting::Rect& r,
                                                 int32_t& break_extra_spacing) = 0;

 protected:
  void MakeRows(const painting::Rect& r, int32_t max_line_count);
  void AdjustTextRows(const painting::Rect& r, float line_spacing);
  void CalculateEndEllipsis(const painting::Rect& r);
  int32_t PdfWidth(std::u16string_view text) const;

  ReportRenderCanvas& canvas_;
  bool has_end_ellipsis_ = false;
  std::vector<TextRow> rows_;
  std::u16string text_;
  TextLayoutParams text_params_;
};

class ExportHorizontalTextHelper final : public ExportCustomTextHelper {
 public:
  using ExportCustomTextHelper::ExportCustomTextHelper;
  painting::Rect CalculateTextRect(const painting::Rect& bounds) override;
  painting::Rect CalculateTextRowOutRect(const TextRow& row, painting::Rect& r,
                                         int32_t& break_extra_spacing) override;
};

class ExportVerticalTextHelper final : public ExportCustomTextHelper {
 public:
  using ExportCustomTextHelper::ExportCustomTextHelper;
  painting::Rect CalculateTextOutParams(const painting::Rect& bounds, int32_t max_line_count,
                                        float line_spacing, std::u16string_view text) override;
  painting::Rect CalculateTextRect(const painting::Rect& bounds) override;
  painting::Rect CalculateTextRowOutRect(const TextRow& row, painting::Rect& r,
                                         int32_t& break_extra_spacing) override;
};

}  // namespace qw::pdf
