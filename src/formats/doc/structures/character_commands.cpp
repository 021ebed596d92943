#include "formats/doc/structures/character_commands.h"

#include "base/byte_writer.h"

namespace qw::doc {
namespace {

CharacterInfo& Info(PropertyContainer& container) {
  if (!container.character_info) container.Update(ChangeActionTypes{ChangeActionType::Character});
  return *container.character_info;
}

void UseFontName(CharacterInfo& info) {
  info.formatting_options.SetValue(UsedCharacterFormattingOption::UseFontName, true);
}

}  // namespace

void CommandDeleted::Execute(PropertyContainer& container, ByteReader*) {
  switch (RawValue()) {
    case CharacterFormattingInfo::kToggleOff:
      ApplyFalse(container);
      break;
    case CharacterFormattingInfo::kToggleOn:
      ApplyTrue(container);
      break;
    case CharacterFormattingInfo::kToggleInvertedStyleValue:
      ApplyInvertedStyleValue(container);
      break;
    default:
      break;
  }
}

void CommandFontName::Execute(PropertyContainer& container, ByteReader*) {
  container.font_family_name_index = static_cast<int16_t>(Value());
  UseFontName(Info(container));
}

void CommandPictureOffset::Execute(PropertyContainer& container, ByteReader*) {
  container.data_stream_offset = Value();
  Info(container).special = true;
}

void CommandSpecial::Execute(PropertyContainer& container, ByteReader*) {
  Info(container).special = Value();
}

void CommandBinaryData::Execute(PropertyContainer& container, ByteReader*) {
  Info(container).binary_data = Value();
}

void CommandEmbeddedObject::Execute(PropertyContainer& container, ByteReader*) {
  Info(container).embedded_object = Value();
}

void CommandOle2Object::Execute(PropertyContainer& container, ByteReader*) {
  Info(container).ole2_object = Value();
}

void CommandSymbol::Read(std::span<const uint8_t> operand) {
  if (operand.size() < 4) return;
  font_family_name_index_ = static_cast<int16_t>(operand[0] | operand[1] << 8);
  symbol_ = static_cast<char16_t>(operand[2] | operand[3] << 8);
  if (symbol_ >= 0xF020 && symbol_ <= 0xF0FF) symbol_ = static_cast<char16_t>(symbol_ - 0xF000);
}

void CommandSymbol::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.special = true;
  info.special_characters_font_family_name_index = font_family_name_index_;
  UseFontName(info);
  info.symbol = symbol_;
}

void CommandSymbol::Write(ByteWriter& writer) {
  const auto index = static_cast<uint16_t>(font_family_name_index_);
  const uint8_t operand[] = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
                             static_cast<uint8_t>(symbol_), static_cast<uint8_t>(symbol_ >> 8)};
  WriteModifier(writer, operand);
}

void RegisterCharacterCommands() {
  static const CommandClass kClasses[] = {
      CommandClassOf<CommandDeleted>(0x0800),       CommandClassOf<CommandFontName>(0x4A4F),
      CommandClassOf<CommandPictureOffset>(0x6A03), CommandClassOf<CommandSpecial>(0x0855),
      CommandClassOf<CommandBinaryData>(0x0806),    CommandClassOf<CommandEmbeddedObject>(0x0856),
      CommandClassOf<CommandOle2Object>(0x080A),    CommandClassOf<CommandSymbol>(0x6A09),
  };
  CommandFactory::RegisterCommandClasses(kClasses);
}

}  // namespace qw::doc
