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

enum class ProcessedBorderSide : uint8_t { None, Top, Bottom, Left, Right };

class ParagraphFormattingInfo : public qw::ParagraphFormattingInfo {
 public:
  ParagraphFormattingInfo();

  // Copies everything but the border that border keywords describe.
  void CopyFrom(const ParagraphFormattingInfo& source);
  // Equal for the purpose of reusing the last paragraph's record: every field but that border.
  bool SameFormatting(const ParagraphFormattingInfo& other) const;

  float CalcLineSpacing(const DocumentModelUnitConverter& unit_converter) const;
  ParagraphLineSpacing CalcLineSpacingType() const;
  // Stores the spacing the RTF words give as the model's LineSpacing and LineSpacingType.
  void ApplyLineSpacing(const DocumentModelUnitConverter& unit_converter) {
    SetLineSpacing(CalcLineSpacing(unit_converter));
    SetLineSpacingType(CalcLineSpacingType());
  }

  // \intbl seen
  bool InTableParagraph() const { return in_table_paragraph_; }
  void SetInTableParagraph(bool value) { in_table_paragraph_ = value; }
  // \ilvl
  int32_t ListLevelIndex() const { return list_level_index_; }
  void SetListLevelIndex(int32_t value) { list_level_index_ = value; }
  // \itap: the table depth
  int32_t NestingLevel() const { return nesting_level_; }
  void SetNestingLevel(int32_t value) { nesting_level_ = value; }
  // \snext: an RTF style number
  int32_t NextStyle() const { return next_style_; }
  void SetNextStyle(int32_t value) { next_style_ = value; }
  // a model list index (from \ls); -1 none, -2 explicitly none
  int32_t NumberingListIndex() const { return numbering_list_index_; }
  void SetNumberingListIndex(int32_t value) { numbering_list_index_ = value; }
  // \sbasedon: an RTF style number
  int32_t ParentStyleIndex() const { return parent_style_index_; }
  void SetParentStyleIndex(int32_t value) { parent_style_index_ = value; }
  // the border that border-attribute words describe
  ProcessedBorderSide ProcessedBorder() const { return processed_border_; }
  void SetProcessedBorder(ProcessedBorderSide value) { processed_border_ = value; }
  // The border of a side; null for no side.
  BorderInfo* SideBorder(ProcessedBorderSide side);
  // \slmult
  int32_t RtfLineSpacingMultiplier() const { return rtf_line_spacing_multiplier_; }
  void SetRtfLineSpacingMultiplier(int32_t value) { rtf_line_spacing_multiplier_ = value; }
  // \sl in twips; negative means exactly
  int32_t RtfLineSpacingType() const { return rtf_line_spacing_type_; }
  void SetRtfLineSpacingType(int32_t value) { rtf_line_spacing_type_ = value; }
  // \yts
  int32_t RtfTableStyleIndexForRowOrCell() const { return rtf_table_style_index_for_row_or_cell_; }
  void SetRtfTableStyleIndexForRowOrCell(int32_t value) {
    rtf_table_style_index_for_row_or_cell_ = value;
  }
  // the model index of the \s style
  int32_t StyleIndex() const { return style_index_; }
  void SetStyleIndex(int32_t value) { style_index_ = value; }
  // \slink: an RTF style number
  int32_t StyleLink() const { return style_link_; }
  void SetStyleLink(int32_t value) { style_link_ = value; }
  // of the pending tab stop
  TabAlignmentType TabAlignment() const { return tab_alignment_; }
  void SetTabAlignment(TabAlignmentType value) { tab_alignment_ = value; }
  // of the pending tab stop
  TabLeaderType TabLeader() const { return tab_leader_; }
  void SetTabLeader(TabLeaderType value) { tab_leader_ = value; }
  // \slmult seen after the last \sl
  bool UseLineSpacingMultiplier() const { return use_line_spacing_multiplier_; }
  void SetUseLineSpacingMultiplier(bool value) { use_line_spacing_multiplier_ = value; }
  // The tab stops read so far.
  TabFormattingInfo& Tabs() { return tabs_; }
  const TabFormattingInfo& Tabs() const { return tabs_; }

 private:
  bool in_table_paragraph_ = false;
  int32_t list_level_index_ = 0;
  int32_t nesting_level_ = 0;
  int32_t next_style_ = -1;
  int32_t numbering_list_index_ = -1;
  int32_t parent_style_index_ = 0;
  ProcessedBorderSide processed_border_ = ProcessedBorderSide::None;
  int32_t rtf_line_spacing_multiplier_ = 1;
  int32_t rtf_line_spacing_type_ = 0;
  int32_t rtf_table_style_index_for_row_or_cell_ = 0;
  int32_t style_index_ = 0;
  int32_t style_link_ = -1;
  TabAlignmentType tab_alignment_ = TabAlignmentType::Left;
  TabLeaderType tab_leader_ = TabLeaderType::None;
  bool use_line_spacing_multiplier_ = false;
  TabFormattingInfo tabs_;
};

}  // namespace qw::rtf
