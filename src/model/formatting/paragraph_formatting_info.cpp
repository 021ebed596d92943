/*
 * Makes the default paragraph record, guards its fields and reduces it to a hash. CreateDefault
 * goes through the same checking setters as other callers and reads a process-wide switch that can
 * leave out spacing. The setters throw before they store, so a refused value changes nothing.
 */
#include "model/formatting/paragraph_formatting_info.h"

#include <atomic>
#include <cmath>

#include "base/exception.h"
#include "base/format.h"

namespace qw {
namespace {

// Atomic because it is shared by the whole process: threads may read it while another one sets it.
std::atomic<bool> g_plain_text_paragraph_settings{false};

}  // namespace

ParagraphFormattingInfo ParagraphFormattingInfo::CreateDefault(int32_t ten_points_in_model_units) {
  ParagraphFormattingInfo info;
  info.widow_orphan_control = true;
  // The switch matters at this moment alone; records made earlier keep their values when it
  // changes.
  if (PlainTextParagraphSettings()) return info;
  info.SetSpacingAfter(ten_points_in_model_units);
  info.SetLineSpacingType(ParagraphLineSpacing::Multiple);
  info.SetLineSpacing(1.15f);
  return info;
}

void ParagraphFormattingInfo::SetPlainTextParagraphSettings() {
  g_plain_text_paragraph_settings = true;
}
void ParagraphFormattingInfo::RestoreDefaultParagraphSettings() {
  g_plain_text_paragraph_settings = false;
}
bool ParagraphFormattingInfo::PlainTextParagraphSettings() {
  return g_plain_text_paragraph_settings;
}

uint32_t ParagraphFormattingInfo::PackedValues() const {
  auto bits = [](auto value, unsigned bit_count, unsigned shift) {
    // The mask keeps a value inside its own bits, so a large outline level cannot spill into the
    // flags. Widths and shifts must stay in step: the next free bit is 21. The usual default
    // record, Multiple (3) with widow control (bit 19), packs to 524291.
    return (static_cast<uint32_t>(value) & ((1u << bit_count) - 1u)) << shift;
  };
  return bits(line_spacing_type, 3, 0) | bits(first_line_indent_type, 2, 3) |
         bits(alignment, 2, 5) | bits(outline_level, 4, 7) | bits(suppress_hyphenation, 1, 11) |
         bits(suppress_line_numbers, 1, 12) | bits(contextual_spacing, 1, 13) |
         bits(page_break_before, 1, 14) | bits(before_auto_spacing, 1, 15) |
         bits(after_auto_spacing, 1, 16) | bits(keep_with_next, 1, 17) |
         bits(keep_lines_together, 1, 18) | bits(widow_orphan_control, 1, 19) |
         bits(right_to_left, 1, 20);
}

// Covers the same fields as operator==. A field added to the record belongs here or in
// PackedValues; otherwise records that differ in it alone share one hash.
size_t ParagraphFormattingInfo::Hash() const {
  return HashFields(PackedValues(), left_indent, right_indent, spacing_before, spacing_after,
                    first_line_indent, line_spacing, back_color, left_border, right_border,
                    top_border, bottom_border);
}

void ParagraphFormattingInfo::SetLineSpacingType(ParagraphLineSpacing value) {
  // The enum is unsigned underneath, so a check against the upper end is enough to catch a number
  // cast to it.
  if (static_cast<int>(value) >= kParagraphLineSpacingCount)
    ThrowArgumentExceptionForIntegerValue(u"LineSpacingType", static_cast<int>(value));
  line_spacing_type = value;
}

void ParagraphFormattingInfo::SetFirstLineIndentType(ParagraphFirstLineIndent value) {
  if (static_cast<int>(value) >= kParagraphFirstLineIndentCount)
    ThrowArgumentExceptionForIntegerValue(u"FirstLineIndentType", static_cast<int>(value));
  first_line_indent_type = value;
}

void ParagraphFormattingInfo::SetSpacingBefore(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"SpacingBefore", value);
  spacing_before = value;
}

void ParagraphFormattingInfo::SetSpacingAfter(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"SpacingAfter", value);
  spacing_after = value;
}

void ParagraphFormattingInfo::SetFirstLineIndent(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"FirstLineIndent", value);
  first_line_indent = value;
}

void ParagraphFormattingInfo::SetLineSpacing(float value) {
  // NaN compares false with everything, so the test for a negative value alone would let it
  // through.
  if (!std::isfinite(value) || value < 0)
    ThrowArgumentException(u"LineSpacing", Format(u"%g", value));
  line_spacing = value;
}

}  // namespace qw
