#include "model/formatting/paragraph_formatting_info.h"

#include <atomic>
#include <bit>
#include <cmath>

#include "base/exception.h"
#include "base/format.h"

namespace qw {
namespace {

std::atomic<bool> g_plain_text_paragraph_settings{false};

uint32_t FloatHashBits(float value) {
  // 0.0 and -0.0 compare equal, so they must hash alike.
  return value == 0.0f ? 0u : std::bit_cast<uint32_t>(value);
}

}  // namespace

std::unique_ptr<ParagraphFormattingInfo> ParagraphFormattingInfo::CreateDefault(
    int32_t ten_points_in_model_units) {
  auto info = std::make_unique<ParagraphFormattingInfo>();
  info->SetWidowOrphanControl(true);
  if (PlainTextParagraphSettings()) return info;
  info->SetSpacingAfter(ten_points_in_model_units);
  info->SetLineSpacingType(ParagraphLineSpacing::Multiple);
  info->SetLineSpacing(1.15f);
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

void ParagraphFormattingInfo::CopyFrom(const ParagraphFormattingInfo& source) {
  packed_values_ = source.packed_values_;
  left_indent_ = source.left_indent_;
  right_indent_ = source.right_indent_;
  SetSpacingBefore(source.spacing_before_);
  SetSpacingAfter(source.spacing_after_);
  SetLineSpacing(source.line_spacing_);
  SetFirstLineIndent(source.first_line_indent_);
  back_color_ = source.back_color_;
  top_border_.CopyFrom(source.top_border_);
  bottom_border_.CopyFrom(source.bottom_border_);
  left_border_.CopyFrom(source.left_border_);
  right_border_.CopyFrom(source.right_border_);
}

bool ParagraphFormattingInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const ParagraphFormattingInfo*>(&other);
  if (!o) return false;
  return packed_values_ == o->packed_values_ && left_indent_ == o->left_indent_ &&
         right_indent_ == o->right_indent_ && spacing_after_ == o->spacing_after_ &&
         spacing_before_ == o->spacing_before_ && back_color_ == o->back_color_ &&
         first_line_indent_ == o->first_line_indent_ && line_spacing_ == o->line_spacing_ &&
         top_border_.IsEqual(&o->top_border_) && bottom_border_.IsEqual(&o->bottom_border_) &&
         left_border_.IsEqual(&o->left_border_) && right_border_.IsEqual(&o->right_border_);
}

uint32_t ParagraphFormattingInfo::GetHashCode() const {
  return packed_values_ ^ static_cast<uint32_t>(left_indent_) ^
         static_cast<uint32_t>(right_indent_) ^ static_cast<uint32_t>(spacing_after_) ^
         static_cast<uint32_t>(spacing_before_) ^ FloatHashBits(line_spacing_) ^
         static_cast<uint32_t>(first_line_indent_) ^ back_color_ ^ top_border_.GetHashCode() ^
         bottom_border_.GetHashCode() ^ left_border_.GetHashCode() ^ right_border_.GetHashCode();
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
