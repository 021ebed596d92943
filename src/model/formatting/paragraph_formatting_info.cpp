#include "model/formatting/paragraph_formatting_info.h"

#include <atomic>
#include <cmath>

#include "base/exception.h"
#include "base/format.h"

namespace qw {
namespace {

std::atomic<bool> g_plain_text_paragraph_settings{false};

}  // namespace

ParagraphFormattingInfo ParagraphFormattingInfo::CreateDefault(int32_t ten_points_in_model_units) {
  ParagraphFormattingInfo info;
  info.SetWidowOrphanControl(true);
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

size_t ParagraphFormattingInfo::Hash() const {
  return HashFields(packed_values_, left_indent_, right_indent_, spacing_before_, spacing_after_,
                    first_line_indent_, line_spacing_, back_color_, left_border_, right_border_,
                    top_border_, bottom_border_);
}

void ParagraphFormattingInfo::SetLineSpacingType(ParagraphLineSpacing value) {
  if (static_cast<int>(value) >= kParagraphLineSpacingCount)
    ThrowArgumentExceptionForIntegerValue(u"LineSpacingType", static_cast<int>(value));
  SetBits(0, 3, static_cast<uint32_t>(value));
}

void ParagraphFormattingInfo::SetFirstLineIndentType(ParagraphFirstLineIndent value) {
  if (static_cast<int>(value) >= kParagraphFirstLineIndentCount)
    ThrowArgumentExceptionForIntegerValue(u"FirstLineIndentType", static_cast<int>(value));
  SetBits(3, 2, static_cast<uint32_t>(value));
}

void ParagraphFormattingInfo::SetSpacingBefore(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"SpacingBefore", value);
  spacing_before_ = value;
}

void ParagraphFormattingInfo::SetSpacingAfter(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"SpacingAfter", value);
  spacing_after_ = value;
}

void ParagraphFormattingInfo::SetFirstLineIndent(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"FirstLineIndent", value);
  first_line_indent_ = value;
}

void ParagraphFormattingInfo::SetLineSpacing(float value) {
  if (!std::isfinite(value) || value < 0)
    ThrowArgumentException(u"LineSpacing", Format(u"%g", value));
  line_spacing_ = value;
}

}  // namespace qw
