#include "formats/doc/structures/frame_modifiers.h"

#include "model/formatting/table_properties.h"

namespace qw::doc {
namespace {

FrameInfo& Info(PropertyContainer& container) {
  return RecordOf<&PropertyContainer::frame_info, ChangeActionType::Frame>(container);
}

}  // namespace

ParagraphFrameTextWrapType DocToFrameTextWrapType(uint8_t value) {
  switch (value) {
    case 0:
      return ParagraphFrameTextWrapType::Auto;
    case 1:
      return ParagraphFrameTextWrapType::NotBeside;
    case 2:
      return ParagraphFrameTextWrapType::Around;
    case 4:
      return ParagraphFrameTextWrapType::Tight;
    case 5:
      return ParagraphFrameTextWrapType::Through;
    default:
      return ParagraphFrameTextWrapType::None;
  }
}

uint8_t FrameTextWrapTypeToDoc(ParagraphFrameTextWrapType value) {
  switch (value) {
    case ParagraphFrameTextWrapType::Auto:
      return 0;
    case ParagraphFrameTextWrapType::NotBeside:
      return 1;
    case ParagraphFrameTextWrapType::Around:
      return 2;
    case ParagraphFrameTextWrapType::Tight:
      return 4;
    case ParagraphFrameTextWrapType::Through:
      return 5;
    default:
      return 3;
  }
}

int32_t PositionCode(HorizontalAnchorTypes horizontal, VerticalAnchorTypes vertical) {
  int32_t vertical_code = 3;
  switch (vertical) {
    case VerticalAnchorTypes::Margin:
      vertical_code = 0;
      break;
    case VerticalAnchorTypes::Page:
      vertical_code = 1;
      break;
    case VerticalAnchorTypes::Paragraph:
      vertical_code = 2;
      break;
  }
  int32_t horizontal_code = 3;
  switch (horizontal) {
    case HorizontalAnchorTypes::Column:
      horizontal_code = 0;
      break;
    case HorizontalAnchorTypes::Margin:
      horizontal_code = 1;
      break;
    case HorizontalAnchorTypes::Page:
      horizontal_code = 2;
      break;
  }
  return vertical_code << 4 | horizontal_code << 6;
}

int32_t FramePositionCode(ParagraphFrameHorizontalPositionType horizontal,
                          ParagraphFrameVerticalPositionType vertical) {
  HorizontalAnchorTypes horizontal_anchor = HorizontalAnchorTypes::Column;
  switch (horizontal) {
    case ParagraphFrameHorizontalPositionType::Page:
      horizontal_anchor = HorizontalAnchorTypes::Page;
      break;
    case ParagraphFrameHorizontalPositionType::Column:
      horizontal_anchor = HorizontalAnchorTypes::Column;
      break;
    case ParagraphFrameHorizontalPositionType::Margin:
      horizontal_anchor = HorizontalAnchorTypes::Margin;
      break;
  }
  VerticalAnchorTypes vertical_anchor = VerticalAnchorTypes::Margin;
  switch (vertical) {
    case ParagraphFrameVerticalPositionType::Page:
      vertical_anchor = VerticalAnchorTypes::Page;
      break;
    case ParagraphFrameVerticalPositionType::Paragraph:
      vertical_anchor = VerticalAnchorTypes::Paragraph;
      break;
    case ParagraphFrameVerticalPositionType::Margin:
      vertical_anchor = VerticalAnchorTypes::Margin;
      break;
  }
  return PositionCode(horizontal_anchor, vertical_anchor);
}

namespace {

void ApplyWrapType(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.text_wrap_type =
      DocToFrameTextWrapType(static_cast<uint8_t>(IntValue(value)));
  MarkUsed(info, ParagraphFrameOption::UseTextWrapType);
}

void ApplyHeight(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const int32_t word = IntValue(value);
  const int32_t height = word & 0x7FFF;
  FrameInfo& info = Info(container);
  info.formatting_info.height = height;
  MarkUsed(info, ParagraphFrameOption::UseHeight);
  if (height == 0) return;
  info.formatting_info.horizontal_rule = (word & 0x8000) != 0
                                             ? ParagraphFrameHorizontalRule::AtLeast
                                             : ParagraphFrameHorizontalRule::Exact;
  MarkUsed(info, ParagraphFrameOption::UseHorizontalRule);
}

template <int32_t ParagraphFrameFormattingInfo::*Field, ParagraphFrameOption Option>
void ApplyLength(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.*Field = IntValue(value);
  MarkUsed(info, Option);
}

void ApplyPosition(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const auto code = static_cast<uint8_t>(IntValue(value));
  VerticalAnchorTypes vertical_anchor = VerticalAnchorTypes::Page;
  switch ((code >> 4) & 0x03) {
    case 0:
      vertical_anchor = VerticalAnchorTypes::Margin;
      break;
    case 2:
      vertical_anchor = VerticalAnchorTypes::Paragraph;
      break;
    default:
      break;
  }
  HorizontalAnchorTypes horizontal_anchor = HorizontalAnchorTypes::Column;
  switch ((code >> 6) & 0x03) {
    case 1:
      horizontal_anchor = HorizontalAnchorTypes::Margin;
      break;
    case 2:
      horizontal_anchor = HorizontalAnchorTypes::Page;
      break;
    default:
      break;
  }
  container.Update(ChangeActionTypes{ChangeActionType::Table});
  if (container.table_info && container.table_info->table_properties) {
    TableFloatingPosition& position = container.table_info->table_properties->FloatingPosition();
    position.SetTextWrapping(TextWrapping::Around);
    position.SetHorizontalAnchor(horizontal_anchor);
    position.SetVerticalAnchor(vertical_anchor);
  }
  FrameInfo& info = Info(container);
  switch (horizontal_anchor) {
    case HorizontalAnchorTypes::Margin:
      info.formatting_info.horizontal_position_type = ParagraphFrameHorizontalPositionType::Margin;
      break;
    case HorizontalAnchorTypes::Page:
      info.formatting_info.horizontal_position_type = ParagraphFrameHorizontalPositionType::Page;
      break;
    case HorizontalAnchorTypes::Column:
      info.formatting_info.horizontal_position_type = ParagraphFrameHorizontalPositionType::Column;
      break;
  }
  switch (vertical_anchor) {
    case VerticalAnchorTypes::Margin:
      info.formatting_info.vertical_position_type = ParagraphFrameVerticalPositionType::Margin;
      break;
    case VerticalAnchorTypes::Page:
      info.formatting_info.vertical_position_type = ParagraphFrameVerticalPositionType::Page;
      break;
    case VerticalAnchorTypes::Paragraph:
      info.formatting_info.vertical_position_type = ParagraphFrameVerticalPositionType::Paragraph;
      break;
  }
  MarkUsed(info, ParagraphFrameOption::UseHorizontalPositionType);
  MarkUsed(info, ParagraphFrameOption::UseVerticalPositionType);
}

using F = ParagraphFrameFormattingInfo;
using O = ParagraphFrameOption;
using K = OperandKind;
namespace op = frame_opcodes;
constexpr ChangeActionType kFrame = ChangeActionType::Frame;

constexpr ModifierEntry kFrameModifiers[] = {
    {op::kWrapType, K::Byte, kFrame, ApplyWrapType},
    {op::kHeight, K::UShort, kFrame, ApplyHeight},
    {op::kWidth, K::Short, kFrame, ApplyLength<&F::width, O::UseWidth>},
    {op::kHorizontalPosition, K::Short, kFrame, ApplyLength<&F::x, O::UseX>},
    {op::kVerticalPosition, K::Short, kFrame, ApplyLength<&F::y, O::UseY>},
    {op::kVerticalDistance, K::Twips, kFrame,
     ApplyLength<&F::vertical_padding, O::UseVerticalPadding>},
    {op::kHorizontalDistance, K::Twips, kFrame,
     ApplyLength<&F::horizontal_padding, O::UseHorizontalPadding>},
    // A paragraph frame and a floating table give their anchors alike.
    {op::kFramePosition, K::Byte, ChangeActionType::Table, ApplyPosition},
    {op::kTablePosition, K::Byte, ChangeActionType::Table, ApplyPosition},
};

}  // namespace

std::span<const ModifierEntry> FrameModifierEntries() { return kFrameModifiers; }

}  // namespace qw::doc
