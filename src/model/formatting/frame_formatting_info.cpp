#include "model/formatting/frame_formatting_info.h"

namespace qw {

uint32_t ParagraphFrameFormattingInfo::PackedValues() const {
  auto bits = [](auto value, unsigned bit_count, unsigned shift) {
    return (static_cast<uint32_t>(value) & ((1u << bit_count) - 1u)) << shift;
  };
  return bits(horizontal_rule, 2, 0) | bits(text_wrap_type, 3, 2) |
         bits(horizontal_position_type, 2, 5) | bits(vertical_position_type, 2, 7) |
         bits(horizontal_position_alignment, 3, 9) | bits(vertical_position_alignment, 4, 12) |
         bits(drop_cap, 2, 16) | bits(lock_frame_anchor_to_paragraph, 1, 18);
}

ParagraphFrameFormattingInfo ParagraphFrameFormattingInfo::CreateDefaultInfo() {
  ParagraphFrameFormattingInfo info;
  info.text_wrap_type = ParagraphFrameTextWrapType::Auto;
  info.horizontal_position_alignment = ParagraphFrameHorizontalPositionAlignment::Left;
  info.vertical_position_alignment = ParagraphFrameVerticalPositionAlignment::Inline;
  return info;
}

void ParagraphFrameFormattingInfo::CopyValue(ParagraphFrameOption option,
                                             const ParagraphFrameFormattingInfo& s) {
  using O = ParagraphFrameOption;
  switch (option) {
    case O::UseHorizontalPosition:
      horizontal_position = s.horizontal_position;
      break;
    case O::UseVerticalPosition:
      vertical_position = s.vertical_position;
      break;
    case O::UseHorizontalPadding:
      horizontal_padding = s.horizontal_padding;
      break;
    case O::UseVerticalPadding:
      vertical_padding = s.vertical_padding;
      break;
    case O::UseHorizontalRule:
      horizontal_rule = s.horizontal_rule;
      break;
    case O::UseTextWrapType:
      text_wrap_type = s.text_wrap_type;
      break;
    case O::UseX:
      x = s.x;
      break;
    case O::UseY:
      y = s.y;
      break;
    case O::UseWidth:
      width = s.width;
      break;
    case O::UseHeight:
      height = s.height;
      break;
    case O::UseHorizontalPositionAlignment:
      horizontal_position_alignment = s.horizontal_position_alignment;
      break;
    case O::UseVerticalPositionAlignment:
      vertical_position_alignment = s.vertical_position_alignment;
      break;
    case O::UseHorizontalPositionType:
      horizontal_position_type = s.horizontal_position_type;
      break;
    case O::UseVerticalPositionType:
      vertical_position_type = s.vertical_position_type;
      break;
    case O::UseDropCap:
      drop_cap = s.drop_cap;
      break;
    case O::UseDropCapVerticalHeightInLines:
      drop_cap_vertical_height_in_lines = s.drop_cap_vertical_height_in_lines;
      break;
    case O::UseLockFrameAnchorToParagraph:
      lock_frame_anchor_to_paragraph = s.lock_frame_anchor_to_paragraph;
      break;
  }
}

void MergeFrameValues(ParagraphFrameFormattingInfo& target,
                      ParagraphFrameFormattingOptions& target_options,
                      const ParagraphFrameFormattingInfo& source,
                      ParagraphFrameFormattingOptions source_options) {
  for (int bit = 0; bit <= 16; ++bit) {
    const auto option = static_cast<ParagraphFrameOption>(bit);
    if (target_options.GetValue(option) || !source_options.GetValue(option)) continue;
    target.CopyValue(option, source);
    target_options.SetValue(option, true);
  }
}

bool CanMergeFrames(const ParagraphFrameFormattingInfo& a,
                    ParagraphFrameFormattingOptions a_options,
                    const ParagraphFrameFormattingInfo& b,
                    ParagraphFrameFormattingOptions b_options) {
  bool result = a.text_wrap_type == b.text_wrap_type &&
                a.horizontal_position_type == b.horizontal_position_type &&
                a.vertical_position_type == b.vertical_position_type &&
                a.vertical_position == b.vertical_position &&
                a.horizontal_position == b.horizontal_position &&
                a.horizontal_padding == b.horizontal_padding &&
                a.vertical_padding == b.vertical_padding && a.width == b.width && a.x == b.x &&
                a.y == b.y;
  if (a.horizontal_rule != b.horizontal_rule) return false;
  if (a.horizontal_rule != ParagraphFrameHorizontalRule::Auto)
    result = result && a.height == b.height;
  using O = ParagraphFrameOption;
  if (!a_options.GetValue(O::UseX) && !b_options.GetValue(O::UseX))
    result = result && a.horizontal_position_alignment == b.horizontal_position_alignment;
  if (!a_options.GetValue(O::UseY) && !b_options.GetValue(O::UseY))
    result = result && a.vertical_position_alignment == b.vertical_position_alignment;
  return result;
}

bool IsParagraphFrame(const ParagraphFrameFormattingInfo& info,
                      ParagraphFrameFormattingOptions options) {
  using O = ParagraphFrameOption;
  const bool no_frame =
      info.width == 0 &&
      (info.height == 0 || info.horizontal_rule == ParagraphFrameHorizontalRule::Auto) &&
      info.x == 0 && info.y == 0 &&
      info.horizontal_position_type == ParagraphFrameHorizontalPositionType::Column &&
      info.vertical_position_type != ParagraphFrameVerticalPositionType::Paragraph &&
      (!options.GetValue(O::UseHorizontalPositionAlignment) ||
       info.horizontal_position_alignment == ParagraphFrameHorizontalPositionAlignment::Left) &&
      (!options.GetValue(O::UseVerticalPositionAlignment) ||
       info.vertical_position_alignment == ParagraphFrameVerticalPositionAlignment::Inline) &&
      info.text_wrap_type == ParagraphFrameTextWrapType::Auto;
  return !no_frame;
}

}  // namespace qw
