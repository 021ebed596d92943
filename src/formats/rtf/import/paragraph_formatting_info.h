// The paragraph properties read so far (\pard resets them): the model's values plus what the
// reader needs until the paragraph ends, with line spacing in RTF's own form (\sl, \slmult).
#pragma once

#include <cstdint>

#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/tab_formatting_info.h"

namespace qw {
class DocumentModelUnitConverter;
}

namespace qw::rtf {

enum class ProcessedBorder : uint8_t { None, Top, Bottom, Left, Right };

class ParagraphFormattingInfo : public qw::ParagraphFormattingInfo {
 public:
  ParagraphFormattingInfo();

  // Copies everything but the border that border keywords describe.
  void CopyFrom(const ParagraphFormattingInfo& source);
  // Equal for the purpose of reusing the last paragraph's record: every field but that border.
  bool SameFormatting(const ParagraphFormattingInfo& other) const;

  float CalcLineSpacing(const DocumentModelUnitConverter& unit_converter) const;
  ParagraphLineSpacing CalcLineSpacingType() const;

  bool in_table_paragraph = false;
  int32_t list_level_index = 0;
  int32_t nesting_level = 0;
  int32_t next_style = -1;
  int32_t numbering_list_index = -1;
  int32_t parent_style_index = 0;
  // The paragraph border that border-attribute keywords describe.
  ProcessedBorder processed_border = ProcessedBorder::None;
  int32_t rtf_line_spacing_multiplier = 1;
  int32_t rtf_line_spacing_type = 0;
  int32_t rtf_table_style_index_for_row_or_cell = 0;
  int32_t style_index = 0;
  int32_t style_link = -1;
  TabAlignmentType tab_alignment = TabAlignmentType::Left;
  TabLeaderType tab_leader = TabLeaderType::None;
  TabFormattingInfo tabs;
  bool use_line_spacing_multiplier = false;
};

}  // namespace qw::rtf
