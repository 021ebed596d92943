#include "formats/rtf/import/paragraph_formatting_info.h"

#include <algorithm>
#include <cstdlib>

#include "model/core/unit_converters.h"

namespace qw::rtf {

ParagraphFormattingInfo::ParagraphFormattingInfo() { SetWidowOrphanControl(true); }

void ParagraphFormattingInfo::CopyFrom(const ParagraphFormattingInfo& source) {
  const ProcessedBorder border = processed_border;
  *this = source;
  processed_border = border;
}

bool ParagraphFormattingInfo::SameFormatting(const ParagraphFormattingInfo& other) const {
  return static_cast<const qw::ParagraphFormattingInfo&>(*this) == other &&
         in_table_paragraph == other.in_table_paragraph &&
         list_level_index == other.list_level_index && nesting_level == other.nesting_level &&
         next_style == other.next_style && numbering_list_index == other.numbering_list_index &&
         parent_style_index == other.parent_style_index &&
         rtf_line_spacing_multiplier == other.rtf_line_spacing_multiplier &&
         rtf_line_spacing_type == other.rtf_line_spacing_type &&
         rtf_table_style_index_for_row_or_cell == other.rtf_table_style_index_for_row_or_cell &&
         style_index == other.style_index && style_link == other.style_link &&
         tab_alignment == other.tab_alignment && tab_leader == other.tab_leader &&
         tabs == other.tabs && use_line_spacing_multiplier == other.use_line_spacing_multiplier;
}

ParagraphLineSpacing ParagraphFormattingInfo::CalcLineSpacingType() const {
  const int32_t t = rtf_line_spacing_type;
  const int32_t m = rtf_line_spacing_multiplier;
  if (t < 0) return ParagraphLineSpacing::Exactly;
  if (t > 0) {
    if (m == 0) return ParagraphLineSpacing::AtLeast;
    if (t == 240) return ParagraphLineSpacing::Single;
    if (t == 360) return ParagraphLineSpacing::Sesquialteral;
    if (t == 480) return ParagraphLineSpacing::Double;
    return ParagraphLineSpacing::Multiple;
  }
  if (m == 0 && use_line_spacing_multiplier) return ParagraphLineSpacing::AtLeast;
  return ParagraphLineSpacing::Single;
}

float ParagraphFormattingInfo::CalcLineSpacing(
    const DocumentModelUnitConverter& unit_converter) const {
  const int64_t t = rtf_line_spacing_type;
  const int32_t m = rtf_line_spacing_multiplier;
  // The magnitude is taken in 64 bits: -2147483648 has none in 32.
  const auto length = [&](int64_t twips) {
    const int32_t clamped = static_cast<int32_t>(std::min<int64_t>(twips, INT32_MAX));
    return static_cast<float>(std::max(unit_converter.TwipsToModelUnits(clamped), 1));
  };
  if (m != 0) {
    if (t < 0) return length(-t);
    return static_cast<float>(static_cast<double>(t) / 240.0);
  }
  if (t == 0) return use_line_spacing_multiplier ? length(240) : 0.0f;
  return length(t < 0 ? -t : t);
}

}  // namespace qw::rtf
