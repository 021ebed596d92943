/*
 * Copies, compares and converts the paragraph values gathered from RTF. The two line spacing
 * methods read the same \sl value, \slmult value and flag. ApplyLineSpacing stores their results
 * as a pair, so a change to the cases of one needs a matching look at the other.
 */
#include "formats/rtf/import/paragraph_formatting_info.h"

#include <algorithm>
#include <cstdlib>

#include "model/core/unit_converters.h"

namespace qw::rtf {

ParagraphFormattingInfo::ParagraphFormattingInfo() { widow_orphan_control = true; }

void ParagraphFormattingInfo::CopyFrom(const ParagraphFormattingInfo& source) {
  // Held aside because the whole-object assignment would overwrite it; fields added later are
  // copied with no change here.
  const ProcessedBorderSide border = processed_border_;
  *this = source;
  processed_border_ = border;
}

// Compares field by field: a new field has to be added by hand, or paragraphs that differ only in
// it count as equal.
bool ParagraphFormattingInfo::SameFormatting(const ParagraphFormattingInfo& other) const {
  return static_cast<const qw::ParagraphFormattingInfo&>(*this) == other &&
         in_table_paragraph_ == other.in_table_paragraph_ &&
         list_level_index_ == other.list_level_index_ && nesting_level_ == other.nesting_level_ &&
         next_style_ == other.next_style_ && numbering_list_index_ == other.numbering_list_index_ &&
         parent_style_index_ == other.parent_style_index_ &&
         rtf_line_spacing_multiplier_ == other.rtf_line_spacing_multiplier_ &&
         rtf_line_spacing_type_ == other.rtf_line_spacing_type_ &&
         rtf_table_style_index_for_row_or_cell_ == other.rtf_table_style_index_for_row_or_cell_ &&
         style_index_ == other.style_index_ && style_link_ == other.style_link_ &&
         tab_alignment_ == other.tab_alignment_ && tab_leader_ == other.tab_leader_ &&
         tabs_ == other.tabs_ && use_line_spacing_multiplier_ == other.use_line_spacing_multiplier_;
}

BorderInfo* ParagraphFormattingInfo::SideBorder(ProcessedBorderSide side) {
  using Info = qw::ParagraphFormattingInfo;
  // In the order of ProcessedBorderSide.
  static constexpr BorderInfo Info::*kSides[] = {nullptr, &Info::top_border, &Info::bottom_border,
                                                 &Info::left_border, &Info::right_border};
  BorderInfo Info::*member = kSides[static_cast<size_t>(side)];
  return member ? &(this->*member) : nullptr;
}

ParagraphLineSpacing ParagraphFormattingInfo::CalcLineSpacingType() const {
  const int32_t t = rtf_line_spacing_type_;
  const int32_t m = rtf_line_spacing_multiplier_;
  // The sign outranks the multiplier: -360 is Exactly whether m is 0 or 1.
  if (t < 0) return ParagraphLineSpacing::Exactly;
  if (t > 0) {
    if (m == 0) return ParagraphLineSpacing::AtLeast;
    if (t == 240) return ParagraphLineSpacing::Single;
    if (t == 360) return ParagraphLineSpacing::Sesquialteral;
    if (t == 480) return ParagraphLineSpacing::Double;
    return ParagraphLineSpacing::Multiple;
  }
  // Only t == 0 gets here; CalcLineSpacing pairs this case with a length of 240 twips.
  if (m == 0 && use_line_spacing_multiplier_) return ParagraphLineSpacing::AtLeast;
  return ParagraphLineSpacing::Single;
}

float ParagraphFormattingInfo::CalcLineSpacing(
    const DocumentModelUnitConverter& unit_converter) const {
  const int64_t t = rtf_line_spacing_type_;
  const int32_t m = rtf_line_spacing_multiplier_;
  // The magnitude is taken in 64 bits: -2147483648 has none in 32.
  const auto length = [&](int64_t twips) {
    // 2147483648 becomes 2147483647 here, and a length that converts to 0 is raised to 1 model
    // unit.
    const int32_t clamped = static_cast<int32_t>(std::min<int64_t>(twips, INT32_MAX));
    return static_cast<float>(std::max(unit_converter.TwipsToModelUnits(clamped), 1));
  };
  if (m != 0) {
    if (t < 0) return length(-t);
    // A factor of single spacing: 360 gives 1.5 and 300 gives 1.25. The defaults, t = 0 and m = 1,
    // give 0.
    return static_cast<float>(static_cast<double>(t) / 240.0);
  }
  if (t == 0) return use_line_spacing_multiplier_ ? length(240) : 0.0f;
  return length(t < 0 ? -t : t);
}

}  // namespace qw::rtf
