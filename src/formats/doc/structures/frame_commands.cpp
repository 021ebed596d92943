#include "formats/doc/structures/frame_commands.h"

#include "base/byte_writer.h"
#include "model/formatting/table_properties.h"

namespace qw::doc {
namespace {

FrameInfo& Info(PropertyContainer& container) {
  if (!container.frame_info) container.Update(ChangeActionTypes{ChangeActionType::Frame});
  return *container.frame_info;
}

void Use(FrameInfo& info, ParagraphFrameOption option) {
  info.formatting_options.SetValue(option, true);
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

void CommandFrameWrapType::Execute(PropertyContainer& container, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.text_wrap_type = DocToFrameTextWrapType(Value());
  Use(info, ParagraphFrameOption::UseTextWrapType);
}

void CommandFrameHeight::Read(std::span<const uint8_t> operand) {
  const auto word = static_cast<uint16_t>((operand.size() > 0 ? operand[0] : 0) |
                                          (operand.size() > 1 ? operand[1] : 0) << 8);
  value = word & 0x7FFF;
  min_height = (word & 0x8000) != 0;
}

void CommandFrameHeight::Execute(PropertyContainer& container, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.height = value;
  Use(info, ParagraphFrameOption::UseHeight);
  if (value == 0) return;
  info.formatting_info.horizontal_rule =
      min_height ? ParagraphFrameHorizontalRule::AtLeast : ParagraphFrameHorizontalRule::Exact;
  Use(info, ParagraphFrameOption::UseHorizontalRule);
}

void CommandFrameHeight::Write(ByteWriter& writer) {
  const auto word = static_cast<uint16_t>((value & 0x7FFF) | (min_height ? 0x8000 : 0));
  const uint8_t operand[] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  WriteModifier(writer, operand);
}

void CommandFrameWidth::Execute(PropertyContainer& container, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.width = Value();
  Use(info, ParagraphFrameOption::UseWidth);
}

void CommandFrameHorizontalPosition::Execute(PropertyContainer& container, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.x = Value();
  Use(info, ParagraphFrameOption::UseX);
}

void CommandFrameVerticalPosition::Execute(PropertyContainer& container, ByteReader*) {
  FrameInfo& info = Info(container);
  info.formatting_info.y = Value();
  Use(info, ParagraphFrameOption::UseY);
}

void CommandFramePosition::Read(std::span<const uint8_t> operand) {
  const uint8_t code = operand.empty() ? 0 : operand[0];
  switch ((code >> 4) & 0x03) {
    case 0:
      vertical_anchor = VerticalAnchorTypes::Margin;
      break;
    case 2:
      vertical_anchor = VerticalAnchorTypes::Paragraph;
      break;
    default:
      vertical_anchor = VerticalAnchorTypes::Page;
      break;
  }
  switch ((code >> 6) & 0x03) {
    case 1:
      horizontal_anchor = HorizontalAnchorTypes::Margin;
      break;
    case 2:
      horizontal_anchor = HorizontalAnchorTypes::Page;
      break;
    default:
      horizontal_anchor = HorizontalAnchorTypes::Column;
      break;
  }
}

void CommandFramePosition::Execute(PropertyContainer& container, ByteReader*) {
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
  Use(info, ParagraphFrameOption::UseHorizontalPositionType);
  Use(info, ParagraphFrameOption::UseVerticalPositionType);
}

void CommandFramePosition::SetFramePositionTypes(ParagraphFrameHorizontalPositionType horizontal,
                                                 ParagraphFrameVerticalPositionType vertical) {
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
}

void CommandFramePosition::Write(ByteWriter& writer) {
  uint8_t vertical = 3;
  switch (vertical_anchor) {
    case VerticalAnchorTypes::Margin:
      vertical = 0;
      break;
    case VerticalAnchorTypes::Page:
      vertical = 1;
      break;
    case VerticalAnchorTypes::Paragraph:
      vertical = 2;
      break;
  }
  uint8_t horizontal = 3;
  switch (horizontal_anchor) {
    case HorizontalAnchorTypes::Column:
      horizontal = 0;
      break;
    case HorizontalAnchorTypes::Margin:
      horizontal = 1;
      break;
    case HorizontalAnchorTypes::Page:
      horizontal = 2;
      break;
  }
  const uint8_t operand[] = {static_cast<uint8_t>(vertical << 4 | horizontal << 6)};
  WriteModifier(writer, operand);
}

void RegisterFrameCommands() {
  static const CommandClass kClasses[] = {
      CommandClassOf<CommandFrameWrapType>(0x2423),
      CommandClassOf<CommandFrameHeight>(0x442B),
      CommandClassOf<CommandFrameWidth>(0x841A),
      CommandClassOf<CommandFrameHorizontalPosition>(0x8418),
      CommandClassOf<CommandFrameVerticalPosition>(0x8419),
      CommandClassOf<CommandFramePosition>(0x261B),
      CommandClassOf<CommandTablePosition>(0x360D),
  };
  CommandFactory::RegisterCommandClasses(kClasses);
}

}  // namespace qw::doc
