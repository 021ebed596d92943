#include "model/formatting/frame_formatting_info.h"

namespace qw {

ParagraphFrameFormattingInfo::ParagraphFrameFormattingInfo() {
  SetHorizontalPositionType(ParagraphFrameHorizontalPositionType::Column);
  SetVerticalPositionType(ParagraphFrameVerticalPositionType::Margin);
}

ParagraphFrameFormattingInfo ParagraphFrameFormattingInfo::CreateDefaultInfo() {
  ParagraphFrameFormattingInfo info;
  info.SetTextWrapType(ParagraphFrameTextWrapType::Auto);
  info.SetHorizontalPositionAlignment(ParagraphFrameHorizontalPositionAlignment::Left);
  info.SetVerticalPositionAlignment(ParagraphFrameVerticalPositionAlignment::Inline);
  return info;
}

void ParagraphFrameFormattingInfo::CopyValue(ParagraphFrameOption option,
                                             const ParagraphFrameFormattingInfo& s) {
  using O = ParagraphFrameOption;
  switch (option) {
    case O::UseHorizontalPosition:
      horizontal_position_ = s.horizontal_position_;
      break;
    case O::UseVerticalPosition:
      vertical_position_ = s.vertical_position_;
      break;
    case O::UseHorizontalPadding:
      horizontal_padding_ = s.horizontal_padding_;
      break;
    case O::UseVerticalPadding:
      vertical_padding_ = s.vertical_padding_;
      break;
    case O::UseHorizontalRule:
      SetHorizontalRule(s.HorizontalRule());
      break;
    case O::UseTextWrapType:
      SetTextWrapType(s.TextWrapType());
      break;
    case O::UseX:
      x_ = s.x_;
      break;
    case O::UseY:
      y_ = s.y_;
      break;
    case O::UseWidth:
      width_ = s.width_;
      break;
    case O::UseHeight:
      height_ = s.height_;
      break;
    case O::UseHorizontalPositionAlignment:
      SetHorizontalPositionAlignment(s.HorizontalPositionAlignment());
      break;
    case O::UseVerticalPositionAlignment:
      SetVerticalPositionAlignment(s.VerticalPositionAlignment());
      break;
    case O::UseHorizontalPositionType:
      SetHorizontalPositionType(s.HorizontalPositionType());
      break;
    case O::UseVerticalPositionType:
      SetVerticalPositionType(s.VerticalPositionType());
      break;
    case O::UseDropCap:
      SetDropCap(s.DropCap());
      break;
    case O::UseDropCapVerticalHeightInLines:
      drop_cap_lines_ = s.drop_cap_lines_;
      break;
    case O::UseLockFrameAnchorToParagraph:
      SetLockFrameAnchorToParagraph(s.LockFrameAnchorToParagraph());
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
  bool result = a.TextWrapType() == b.TextWrapType() &&
                a.HorizontalPositionType() == b.HorizontalPositionType() &&
                a.VerticalPositionType() == b.VerticalPositionType() &&
                a.VerticalPosition() == b.VerticalPosition() &&
                a.HorizontalPosition() == b.HorizontalPosition() &&
                a.HorizontalPadding() == b.HorizontalPadding() &&
                a.VerticalPadding() == b.VerticalPadding() && a.Width() == b.Width() &&
                a.X() == b.X() && a.Y() == b.Y();
  if (a.HorizontalRule() != b.HorizontalRule()) return false;
  if (a.HorizontalRule() != ParagraphFrameHorizontalRule::Auto)
    result = result && a.Height() == b.Height();
  using O = ParagraphFrameOption;
  if (!a_options.GetValue(O::UseX) && !b_options.GetValue(O::UseX))
    result = result && a.HorizontalPositionAlignment() == b.HorizontalPositionAlignment();
  if (!a_options.GetValue(O::UseY) && !b_options.GetValue(O::UseY))
    result = result && a.VerticalPositionAlignment() == b.VerticalPositionAlignment();
  return result;
}

bool IsParagraphFrame(const ParagraphFrameFormattingInfo& info,
                      ParagraphFrameFormattingOptions options) {
  using O = ParagraphFrameOption;
  const bool no_frame =
      info.Width() == 0 &&
      (info.Height() == 0 || info.HorizontalRule() == ParagraphFrameHorizontalRule::Auto) &&
      info.X() == 0 && info.Y() == 0 &&
      info.HorizontalPositionType() == ParagraphFrameHorizontalPositionType::Column &&
      info.VerticalPositionType() != ParagraphFrameVerticalPositionType::Paragraph &&
      (!options.GetValue(O::UseHorizontalPositionAlignment) ||
       info.HorizontalPositionAlignment() == ParagraphFrameHorizontalPositionAlignment::Left) &&
      (!options.GetValue(O::UseVerticalPositionAlignment) ||
       info.VerticalPositionAlignment() == ParagraphFrameVerticalPositionAlignment::Inline) &&
      info.TextWrapType() == ParagraphFrameTextWrapType::Auto;
  return !no_frame;
}

}  // namespace qw
