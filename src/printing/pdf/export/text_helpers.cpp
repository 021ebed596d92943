/*
 * Breaks a text into rows by the widths the canvas measures, fits the rows to a rectangle and
 * answers where each one goes. CalculateTextOutParams drives it: MakeRows cuts the text,
 * AdjustTextRows squeezes the heights, CalculateEndEllipsis shortens what still does not fit, and
 * the virtual CalculateTextRect aligns the block. The caller then passes the rows in order to
 * CalculateTextRowOutRect, which moves the remaining rectangle on. Rows hold offsets into the
 * helper's own copy of the text. The vertical helper reuses the same steps on a rectangle with its
 * axes exchanged.
 */
#include "printing/pdf/export/text_helpers.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "platform/painting/render_canvas.h"
#include "printing/pdf/export/report_render_canvas.h"

namespace qw::pdf {

using painting::Rect;

namespace {

bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Swapping twice gives the rectangle back: {10, 20, 110, 50}, 100 wide and 30 high, becomes {20,
// 10, 50, 110}, 30 wide and 100 high.
Rect Swapped(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

// The canvas font must be selected before the helper is made, because the row height is taken from
// it here: an em height of 12 gives 13.8, rounded up to 14.
ExportCustomTextHelper::ExportCustomTextHelper(ReportRenderCanvas& canvas, uint32_t text_format)
    : canvas_(canvas) {
  const uint32_t f = text_format | painting::kTextCalcRowCount;
  auto& p = text_params_;
  // Values past the last enumerator are clamped to DistributeX; the two bits of the vertical
  // alignment below cannot leave their enum.
  p.text_align_x = static_cast<TextAlignX>(std::min<uint32_t>(f & painting::kTextAlignXMask, 4));
  p.text_align_y = static_cast<TextAlignY>((f >> painting::kTextAlignYShift) & 3);
  p.word_break = (f & painting::kTextWordBreak) != 0;
  p.single_line = (f & painting::kTextSingleLine) != 0;
  p.end_ellipsis = (f & painting::kTextEndEllipsis) != 0;
  p.no_clip = (f & painting::kTextNoClip) != 0;
  p.auto_indents = (f & painting::kTextAutoIndents) != 0;
  p.char_break = (f & painting::kTextCharBreak) != 0;
  p.prevent_left_exceed = (f & painting::kTextPreventLeftExceed) != 0;
  p.prevent_top_exceed = (f & painting::kTextPreventTopExceed) != 0;
  p.calc_row_count = true;
  p.hide_prefix = (f & painting::kTextHidePrefix) != 0;
  // A row is the font's em height plus the usual leading of office fonts.
  p.row_height = std::max(1, static_cast<int32_t>(std::ceil(canvas.Font().em_height * 1.15)));
}

// Rounded to whole units so that widths compare directly with the integer rectangles. Each call
// measures the text again, so callers in loops pay for every one.
int32_t ExportCustomTextHelper::PdfWidth(std::u16string_view text) const {
  return static_cast<int32_t>(RoundHalfEven(canvas_.CalculateTextWidth(text)));
}

std::u16string ExportCustomTextHelper::GetTextRowText(int32_t index) const {
  if (index < 0 || index >= TextRowCount()) return {};
  const TextRow& row = rows_[static_cast<size_t>(index)];
  std::u16string s = text_.substr(row.start, row.length);
  // Added before prefixes are resolved, so a row cut right after a '&' loses that mark: "ab&"
  // becomes "ab&..." and then "ab...".
  if (has_end_ellipsis_ && index == TextRowCount() - 1) s += u"...";
  if (!text_params_.hide_prefix) return s;
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The mark is dropped and the next character kept whatever it is, so "&&" yields one '&'. A
    // '&' at the very end has nothing to mark and stays.
    if (s[i] == u'&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

int32_t ExportCustomTextHelper::CalculateTotalTextHeight() const {
  int32_t h = 0;
  for (const TextRow& r : rows_) h += r.height;
  return h;
}

int32_t ExportCustomTextHelper::CalculateBreakExtractSpacing(int32_t width,
                                                             const TextRow& row) const {
  // Whole units per space, the remainder being dropped: width 100, row 91 and 4 spaces give 9 / 4
  // = 2. A row without spaces has nothing to stretch and would divide by zero.
  return row.break_count == 0 ? 0 : (width - row.width) / row.break_count;
}

void ExportCustomTextHelper::MakeRows(const Rect& r, int32_t max_line_count) {
  rows_.clear();
  const int32_t max_width = r.Width();
  const bool wrap = text_params_.word_break && !text_params_.single_line;
  // Trailing spaces go first when wrapping, so neither the width nor the break count includes them
  // and justified rows do not spend slack on them. The width is that of the raw characters, prefix
  // marks included.
  auto add_row = [&](size_t start, size_t end) {
    while (end > start && text_[end - 1] == u' ' && wrap) --end;
    TextRow row;
    row.start = start;
    row.length = end - start;
    const std::u16string_view s(text_.data() + start, row.length);
    row.width = PdfWidth(s);
    row.height = text_params_.row_height;
    row.break_count = static_cast<int32_t>(std::count(s.begin(), s.end(), u' '));
    rows_.push_back(row);
  };
  // A max_line_count of zero or less means no limit.
  auto full = [&] { return max_line_count > 0 && TextRowCount() >= max_line_count; };
  size_t line_start = 0;
  // Rows never outnumber the characters, so the walk ends.
  while (line_start <= text_.size() && !full()) {
    size_t line_end = line_start;
    if (!text_params_.single_line) {
      while (line_end < text_.size() && !IsLineBreak(text_[line_end])) ++line_end;
    } else {
      // Line breaks stay inside the one row.
      line_end = text_.size();
    }
    size_t start = line_start;
    // With 10 units per character and a width of 50, "aaa bb cccc" takes "aaa" (30), refuses "aaa
    // bb" (60) and adds "aaa". It then restarts at "bb", refuses "bb cccc" (70) and adds "bb".
    // "cccc" reaches the line end and is left to the add_row after the loop.
    while (wrap && start < line_end && !full()) {
      // The longest prefix of words that fits; a word longer than the row gets a row of its own.
      size_t end = start;
      size_t last_fit = start;
      while (end < line_end) {
        size_t next = end;
        while (next < line_end && text_[next] == u' ') ++next;
        while (next < line_end && text_[next] != u' ') ++next;
        // Breaking only when an earlier word was accepted guarantees progress; otherwise an
        // overlong first word would leave start where it was.
        if (PdfWidth(std::u16string_view(text_.data() + start, next - start)) > max_width &&
            last_fit > start) {
          break;
        }
        last_fit = next;
        end = next;
        if (PdfWidth(std::u16string_view(text_.data() + start, next - start)) > max_width) break;
      }
      if (end >= line_end) break;
      add_row(start, last_fit);
      start = last_fit;
      while (start < line_end && text_[start] == u' ') ++start;
    }
    if (full()) break;
    // An empty line still gets a row, which keeps blank lines visible. When wrapping has consumed
    // the whole line, trailing spaces included, there is nothing left to add.
    if (!wrap || start < line_end || line_end == line_start) add_row(start, line_end);
    if (line_end >= text_.size()) break;
    line_start = line_end + 1;
    // A CR LF pair counts as one break, not as a break plus an empty line.
    if (text_[line_end] == u'\r' && line_start < text_.size() && text_[line_start] == u'\n') {
      ++line_start;
    }
    // A final line break opens no further row: "a\n" makes one row, "a\n\nb" three.
    if (line_start >= text_.size()) break;
  }
}

void ExportCustomTextHelper::AdjustTextRows(const Rect& r, float line_spacing) {
  if (rows_.empty()) return;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (line_spacing != 1) {
      rows_[i].height = static_cast<int32_t>(RoundHalfEven(rows_[i].height * line_spacing));
    }
    // Measures the text as it will be written, so hidden prefix marks no longer count in the width
    // used for alignment.
    rows_[i].width = std::min(rows_[i].width, PdfWidth(GetTextRowText(static_cast<int32_t>(i))));
  }
  int32_t overflow = CalculateTotalTextHeight() - r.Height();
  const auto count = static_cast<float>(rows_.size());
  // Only a small overflow is squeezed out of the rows, up to 0.3 of the unscaled row height each.
  // With four rows of height 20, an overflow of 10 is 2.5 per row and passes the limit of 6; 28 is
  // 7 per row and leaves the heights alone. The fraction carries over in sum, since heights are
  // whole units.
  if (overflow > 0 && overflow / count <= 0.3f * text_params_.row_height) {
    const float step = overflow / count;
    float sum = 0;
    for (TextRow& row : rows_) {
      sum += step;
      while (sum > 1 && overflow > 0) {
        --row.height;
        --overflow;
        sum -= 1;
      }
      if (overflow == 0) break;
    }
  }
}

// Expects at least one row, and heights already adjusted, or rows that squeezing would have saved
// are dropped.
void ExportCustomTextHelper::CalculateEndEllipsis(const Rect& r) {
  has_end_ellipsis_ = false;
  while (rows_.size() > 1 && CalculateTotalTextHeight() > r.Height()) {
    rows_.pop_back();
    has_end_ellipsis_ = true;
  }
  if (rows_.back().width > r.Width()) has_end_ellipsis_ = true;
  if (!has_end_ellipsis_) return;
  // The last row ends where the text after a break would have gone: take the rest of the text
  // into it so that the ellipsis follows the last characters that fit.
  TextRow& last = rows_.back();
  text_params_.end_ellipsis_width = PdfWidth(u"...");
  const int32_t m = r.Width() - text_params_.end_ellipsis_width;
  if (m <= 0) {
    last.width = 0;
    return;
  }
  // Widths grow with the prefix, so a binary search finds the longest prefix that fits without
  // measuring every one.
  size_t lo = 0, hi = last.length;
  while (lo < hi) {
    // Rounding up matters: with lo 2 and hi 3, rounding down would test 2 again and never end.
    const size_t mid = (lo + hi + 1) / 2;
    if (PdfWidth(std::u16string_view(text_.data() + last.start, mid)) <= m) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (lo > 0) {
    last.length = lo;
    last.width = PdfWidth(std::u16string_view(text_.data() + last.start, lo));
  }
  last.width += text_params_.end_ellipsis_width;
}

Rect ExportCustomTextHelper::CalculateTextOutParams(const Rect& bounds, int32_t max_line_count,
                                                    float line_spacing, std::u16string_view text) {
  // Copied because the rows index into it after this call returns.
  text_ = text;
  Rect r = bounds;
  if (text_params_.auto_indents) {
    const int32_t d = 2 * text_params_.one_pixel;
    r = {r.left + d, r.top + d, r.right - d, r.bottom - d};
  }
  rows_.clear();
  // No rows are left for an empty rectangle, so there is nothing to draw.
  if (IsEmptyRect(r)) return r;
  MakeRows(r, max_line_count);
  AdjustTextRows(r, line_spacing);
  if (text_params_.end_ellipsis && !rows_.empty()) CalculateEndEllipsis(bounds);
  return CalculateTextRect(r);
}

Rect ExportHorizontalTextHelper::CalculateTextRect(const Rect& bounds) {
  Rect result = bounds;
  const int32_t h = CalculateTotalTextHeight();
  if (text_params_.text_align_y == TextAlignY::CenterY) {
    // A block taller than the bounds starts above them: height 40 and rows of 60 give an offset of
    // -10, unless prevent_top_exceed moves the block down.
    const int32_t top = bounds.top + (bounds.Height() - h) / 2;
    result = {bounds.left, top, bounds.right, top + h};
  } else if (text_params_.text_align_y == TextAlignY::Bottom) {
    result.top = result.bottom - h;
  }
  if (text_params_.prevent_top_exceed && result.top < bounds.top) {
    const int32_t height = result.Height();
    result.top = bounds.top;
    result.bottom = result.top + height;
  }
  return result;
}

Rect ExportHorizontalTextHelper::CalculateTextRowOutRect(const TextRow& row, Rect& r,
                                                         int32_t& break_extra_spacing) {
  break_extra_spacing = 0;
  int32_t x = r.left;
  const int32_t y = r.top;
  int32_t w = row.width;
  const int32_t h = row.height;
  switch (text_params_.text_align_x) {
    case TextAlignX::CenterX:
      // Centred text wider than the rectangle starts at its left edge, while right-aligned text
      // may run past it unless prevent_left_exceed is set.
      x = std::max(r.left, (r.left + r.right - w) / 2);
      break;
    case TextAlignX::Right:
      x = r.right - w;
      break;
    case TextAlignX::JustifyX:
    case TextAlignX::DistributeX:
      break_extra_spacing = CalculateBreakExtractSpacing(r.Width(), row);
      w = r.Width();
      break;
    default:
      break;
  }
  r.top += h;
  if (text_params_.prevent_left_exceed) x = std::max(x, r.left);
  return {x, y, x + w, y + h};
}

Rect ExportVerticalTextHelper::CalculateTextOutParams(const Rect& bounds, int32_t max_line_count,
                                                      float line_spacing,
                                                      std::u16string_view text) {
  // Rows are thus wrapped to the height of the page rectangle and stacked across its width.
  return ExportCustomTextHelper::CalculateTextOutParams(Swapped(bounds), max_line_count,
                                                        line_spacing, text);
}

Rect ExportVerticalTextHelper::CalculateTextRect(const Rect& bounds) {
  // The bounds arrive exchanged, and possibly indented, from the base method; this returns them to
  // page axes, where aligning the block moves left and right.
  Rect result = Swapped(bounds);
  const int32_t h = CalculateTotalTextHeight();
  if (text_params_.text_align_y == TextAlignY::CenterY) {
    const int32_t left = result.left + (result.Width() - h) / 2;
    result.left = left;
    result.right = left + h;
  } else if (text_params_.text_align_y == TextAlignY::Bottom) {
    result.left = result.right - h;
  }
  return result;
}

Rect ExportVerticalTextHelper::CalculateTextRowOutRect(const TextRow& row, Rect& r,
                                                       int32_t& break_extra_spacing) {
  break_extra_spacing = 0;
  const int32_t x = r.left;
  int32_t y = r.bottom;
  int32_t w = row.width;
  const int32_t h = row.height;
  switch (text_params_.text_align_x) {
    case TextAlignX::CenterX:
      y = std::max(r.top, (r.top + r.bottom - w) / 2);
      break;
    case TextAlignX::Right:
      y = r.top + w;
      break;
    case TextAlignX::JustifyX:
    case TextAlignX::DistributeX:
      break_extra_spacing = CalculateBreakExtractSpacing(r.Height(), row);
      w = r.Height();
      break;
    default:
      break;
  }
  // Rows advance from left to right, so the row height is used up in x.
  r.left += h;
  if (text_params_.prevent_left_exceed) y = std::max(y, r.top);
  return {x, y, x + h, y + w};
}

}  // namespace qw::pdf
