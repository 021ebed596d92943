#include "formats/doc/structures/frame_modifiers.h"

#include "formats/core/code_table.h"
#include "model/formatting/table_properties.h"

namespace qw::doc {
namespace {

FrameInfo& Info(PropertyContainer& container) {
  return RecordOf<&PropertyContainer::frame_info, ChangeActionType::Frame>(container);
}

// Code 3 is the writer's for None; the reader takes every unknown code for None.
constexpr auto kFrameTextWrapTypes =
    MakeCodeTable<ParagraphFrameTextWrapType>({{0, ParagraphFrameTextWrapType::Auto},
                                               {1, ParagraphFrameTextWrapType::NotBeside},
                                               {2, ParagraphFrameTextWrapType::Around},
                                               {4, ParagraphFrameTextWrapType::Tight},
                                               {5, ParagraphFrameTextWrapType::Through}},
                                              ParagraphFrameTextWrapType::None, 3);

// The two bits of each anchor in a position byte (3, the writer's for none, reads as the
// default anchor).
constexpr auto kVerticalAnchorCodes =
    MakeCodeTable<VerticalAnchorTypes>({{0, VerticalAnchorTypes::Margin},
                                        {1, VerticalAnchorTypes::Page},
                                        {2, VerticalAnchorTypes::Paragraph}},
                                       VerticalAnchorTypes::Page, 3);
constexpr auto kHorizontalAnchorCodes =
    MakeCodeTable<HorizontalAnchorTypes>({{0, HorizontalAnchorTypes::Column},
                                          {1, HorizontalAnchorTypes::Margin},
                                          {2, HorizontalAnchorTypes::Page}},
                                         HorizontalAnchorTypes::Column, 3);

// A paragraph frame's position types by the anchor each is.
using FrameHorizontal = ParagraphFrameHorizontalPositionType;
using FrameVertical = ParagraphFrameVerticalPositionType;
constexpr auto kFrameHorizontalAnchors = MakeCodeTable<FrameHorizontal, HorizontalAnchorTypes>(
    {{HorizontalAnchorTypes::Page, FrameHorizontal::Page},
     {HorizontalAnchorTypes::Column, FrameHorizontal::Column},
     {HorizontalAnchorTypes::Margin, FrameHorizontal::Margin}},
    FrameHorizontal::Column, HorizontalAnchorTypes::Column);
constexpr auto kFrameVerticalAnchors = MakeCodeTable<FrameVertical, VerticalAnchorTypes>(
    {{VerticalAnchorTypes::Page, FrameVertical::Page},
     {VerticalAnchorTypes::Paragraph, FrameVertical::Paragraph},
     {VerticalAnchorTypes::Margin, FrameVertical::Margin}},
    FrameVertical::Margin, VerticalAnchorTypes::Margin);

}  // namespace

ParagraphFrameTextWrapType DocToFrameTextWrapType(uint8_t value) {
  return kFrameTextWrapTypes.ValueOf(value);
}

uint8_t FrameTextWrapTypeToDoc(ParagraphFrameTextWrapType value) {
  return kFrameTextWrapTypes.CodeOf(value);
}

int32_t PositionCode(HorizontalAnchorTypes horizontal, VerticalAnchorTypes vertical) {
  const int32_t vertical_code = kVerticalAnchorCodes.CodeOf(vertical);
  const int32_t horizontal_code = kHorizontalAnchorCodes.CodeOf(horizontal);
  return vertical_code << 4 | horizontal_code << 6;
}

int32_t FramePositionCode(ParagraphFrameHorizontalPositionType horizontal,
                          ParagraphFrameVerticalPositionType vertical) {
  return PositionCode(kFrameHorizontalAnchors.CodeOf(horizontal),
                      kFrameVerticalAnchors.CodeOf(vertical));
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
  const VerticalAnchorTypes vertical_anchor = kVerticalAnchorCodes.ValueOf((code >> 4) & 0x03);
  const HorizontalAnchorTypes horizontal_anchor =
      kHorizontalAnchorCodes.ValueOf((code >> 6) & 0x03);
  container.Update(ChangeActionTypes{ChangeActionType::Table});
  if (container.table_info && container.table_info->table_properties) {
    TableFloatingPosition& position = container.table_info->table_properties->FloatingPosition();
    position.SetTextWrapping(TextWrapping::Around);
    position.SetHorizontalAnchor(horizontal_anchor);
    position.SetVerticalAnchor(vertical_anchor);
  }
  FrameInfo& info = Info(container);
  info.formatting_info.horizontal_position_type =
      kFrameHorizontalAnchors.ValueOf(horizontal_anchor);
  info.formatting_info.vertical_position_type = kFrameVerticalAnchors.ValueOf(vertical_anchor);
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
