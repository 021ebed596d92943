#include "formats/doc/structures/character_commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/byte_writer.h"

namespace qw::doc {
namespace {

CharacterInfo& Info(PropertyContainer& container) {
  if (!container.character_info) container.Update(ChangeActionTypes{ChangeActionType::Character});
  return *container.character_info;
}

void Use(CharacterInfo& info, UsedCharacterFormattingOption option) {
  info.formatting_options.SetValue(option, true);
}

uint8_t ByteAt(std::span<const uint8_t> bytes, size_t index) {
  return index < bytes.size() ? bytes[index] : 0;
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t index) {
  return static_cast<uint16_t>(ByteAt(bytes, index) | ByteAt(bytes, index + 1) << 8);
}

using UnderlinePair = std::pair<uint8_t, UnderlineType>;
constexpr std::array<UnderlinePair, 17> kUnderlineCodes = {{
    {0, UnderlineType::None},
    {1, UnderlineType::Single},
    {3, UnderlineType::Double},
    {4, UnderlineType::Dotted},
    {6, UnderlineType::ThickSingle},
    {7, UnderlineType::Dashed},
    {9, UnderlineType::DashDotted},
    {10, UnderlineType::DashDotDotted},
    {11, UnderlineType::Wave},
    {20, UnderlineType::ThickDotted},
    {23, UnderlineType::ThickDashed},
    {25, UnderlineType::ThickDashDotted},
    {26, UnderlineType::ThickDashDotDotted},
    {27, UnderlineType::HeavyWave},
    {39, UnderlineType::LongDashed},
    {43, UnderlineType::DoubleWave},
    {55, UnderlineType::ThickLongDashed},
}};

}  // namespace

bool DocToUnderlineType(uint8_t code, UnderlineType& type) {
  for (const auto& [doc_code, model_type] : kUnderlineCodes) {
    if (doc_code != code) continue;
    type = model_type;
    return true;
  }
  return false;
}

uint8_t UnderlineTypeToDoc(UnderlineType type) {
  for (const auto& [doc_code, model_type] : kUnderlineCodes)
    if (model_type == type) return doc_code;
  return 0;
}

void CommandCharacterToggleBase::Store(PropertyContainer& container, uint8_t value) {
  Field(Info(container).formatting_info) = value;
}

void CommandCharacterToggleBase::ApplyTrue(PropertyContainer& container) {
  Store(container, CharacterFormattingInfo::kToggleOn);
}

void CommandCharacterToggleBase::ApplyFalse(PropertyContainer& container) {
  Store(container, CharacterFormattingInfo::kToggleOff);
}

void CommandCharacterToggleBase::ApplyStyleValue(PropertyContainer& container) {
  Store(container, CharacterFormattingInfo::kToggleStyleValue);
}

void CommandCharacterToggleBase::ApplyInvertedStyleValue(PropertyContainer& container) {
  Store(container, CharacterFormattingInfo::kToggleInvertedStyleValue);
}

void CommandCharacterToggleBase::MarkUsed(PropertyContainer& container) {
  Info(container).formatting_options.SetValue(Option(), true);
}

void CommandCharacterToggleBase::MarkUnused(PropertyContainer& container) {
  Info(container).formatting_options.SetValue(Option(), false);
}

void CommandFontName::Execute(PropertyContainer& container, ByteReader*) {
  container.font_family_name_index = static_cast<int16_t>(Value());
  Use(Info(container), UsedCharacterFormattingOption::UseFontName);
}

void CommandFontSize::Read(std::span<const uint8_t> operand) {
  double_font_size_ = WordAt(operand, 0);
}

void CommandFontSize::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.SetDoubleFontSize(std::max(double_font_size_, 1));
  Use(info, UsedCharacterFormattingOption::UseDoubleFontSize);
}

void CommandFontSize::Write(ByteWriter& writer) {
  const auto size = static_cast<uint16_t>(std::clamp(double_font_size_, 0, 0xFFFF));
  const uint8_t operand[] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
  WriteModifier(writer, operand);
}

void CommandUnderline::Read(std::span<const uint8_t> operand) { code_ = ByteAt(operand, 0); }

void CommandUnderline::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  CharacterFormattingInfo& formatting = info.formatting_info;
  UnderlineType type = UnderlineType::None;
  if (code_ == kUnderlineWordsOnlyCode) {
    formatting.underline_words_only = true;
    formatting.font_underline_type = UnderlineType::Single;
    Use(info, UsedCharacterFormattingOption::UseUnderlineWordsOnly);
  } else if (DocToUnderlineType(code_, type)) {
    formatting.underline_words_only = underline_words_only_;
    formatting.font_underline_type = type;
  }
  Use(info, UsedCharacterFormattingOption::UseFontUnderlineType);
}

void CommandUnderline::Write(ByteWriter& writer) {
  const uint8_t operand[] = {code_};
  WriteModifier(writer, operand);
}

void CommandUnderline::SetFontUnderlineType(UnderlineType value) {
  if (underline_type_ == value) return;
  underline_type_ = value;
  UpdateCode();
}

void CommandUnderline::SetUnderlineWordsOnly(bool value) {
  if (underline_words_only_ == value) return;
  underline_words_only_ = value;
  UpdateCode();
}

void CommandUnderline::UpdateCode() {
  code_ = underline_words_only_ && underline_type_ == UnderlineType::Single
              ? kUnderlineWordsOnlyCode
              : UnderlineTypeToDoc(underline_type_);
}

void CommandScript::Read(std::span<const uint8_t> operand) {
  switch (ByteAt(operand, 0)) {
    case 1:
      script_ = CharacterFormattingScript::Superscript;
      break;
    case 2:
      script_ = CharacterFormattingScript::Subscript;
      break;
    default:
      script_ = CharacterFormattingScript::Normal;
      break;
  }
}

void CommandScript::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.script = script_;
  Use(info, UsedCharacterFormattingOption::UseScript);
}

void CommandScript::Write(ByteWriter& writer) {
  uint8_t code = 0;
  if (script_ == CharacterFormattingScript::Superscript) code = 1;
  if (script_ == CharacterFormattingScript::Subscript) code = 2;
  const uint8_t operand[] = {code};
  WriteModifier(writer, operand);
}

void CommandForeColor::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.fore_color = Color();
  Use(info, UsedCharacterFormattingOption::UseForeColor);
}

void CommandUnderlineColor::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.underline_color = Color();
  Use(info, UsedCharacterFormattingOption::UseUnderlineColor);
}

void CommandBackColor::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.back_color = ShadingDescriptor().BackgroundColor();
  Use(info, UsedCharacterFormattingOption::UseBackColor);
}

void CommandForeColorIco::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.fore_color = Color();
  Use(info, UsedCharacterFormattingOption::UseForeColor);
}

void CommandBackColorIco::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.formatting_info.back_color = Color();
  Use(info, UsedCharacterFormattingOption::UseBackColor);
}

void CommandChangeCharacterStyle::Execute(PropertyContainer& container, ByteReader*) {
  Info(container).formatting_info.style_index = Value();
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
  font_family_name_index_ = static_cast<int16_t>(WordAt(operand, 0));
  symbol_ = static_cast<char16_t>(WordAt(operand, 2));
  if (symbol_ >= 0xF020 && symbol_ <= 0xF0FF) symbol_ = static_cast<char16_t>(symbol_ - 0xF000);
}

void CommandSymbol::Execute(PropertyContainer& container, ByteReader*) {
  CharacterInfo& info = Info(container);
  info.special = true;
  info.special_characters_font_family_name_index = font_family_name_index_;
  Use(info, UsedCharacterFormattingOption::UseFontName);
  info.symbol = symbol_;
}

void CommandSymbol::Write(ByteWriter& writer) {
  const auto index = static_cast<uint16_t>(font_family_name_index_);
  const uint8_t operand[] = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
                             static_cast<uint8_t>(symbol_), static_cast<uint8_t>(symbol_ >> 8)};
  WriteModifier(writer, operand);
}

void CommandPictureBulletCharacterPosition::Execute(PropertyContainer& container, ByteReader*) {
  Info(container).picture_bullet_information.picture_character_position = Value();
}

void CommandPictureBulletCharacterPosition::Write(ByteWriter& writer) {
  const auto bits = static_cast<uint32_t>(Value());
  const uint8_t operand[] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  WriteModifier(writer, operand);
}

void CommandPictureBulletProperties::Read(std::span<const uint8_t> operand) {
  bits_ = WordAt(operand, 0);
  picture_bullet = (bits_ & 1) != 0;
  suppress_bullet_resize = (bits_ & 2) != 0;
  default_picture = (bits_ & 4) != 0;
}

void CommandPictureBulletProperties::Execute(PropertyContainer& container, ByteReader*) {
  PictureBulletInformation& bullet = Info(container).picture_bullet_information;
  bullet.default_picture = default_picture;
  bullet.picture_bullet = picture_bullet;
  bullet.suppress_bullet_resize = suppress_bullet_resize;
}

void CommandPictureBulletProperties::Write(ByteWriter& writer) {
  if (picture_bullet) bits_ |= 1;
  if (suppress_bullet_resize) bits_ |= 2;
  if (default_picture) bits_ |= 4;
  const uint8_t operand[] = {static_cast<uint8_t>(bits_), static_cast<uint8_t>(bits_ >> 8)};
  WriteModifier(writer, operand);
}

void RegisterCharacterCommands() {
  static const CommandClass kClasses[] = {
      CommandClassOf<CommandBold>(0x0835),
      CommandClassOf<CommandItalic>(0x0836),
      CommandClassOf<CommandStrike>(0x0837),
      CommandClassOf<CommandDoubleStrike>(0x2A53),
      CommandClassOf<CommandAllCaps>(0x083B),
      CommandClassOf<CommandHidden>(0x083C),
      CommandClassOf<CommandDeleted>(0x0800),
      CommandClassOf<CommandFontName>(0x4A4F),
      CommandClassOf<CommandEastAsianFontName>(0x4A50),
      CommandClassOf<CommandNonASCIIFontName>(0x4A51),
      CommandClassOf<CommandFontSize>(0x4A43),
      CommandClassOf<CommandFontSizeNew>(0xCA49),
      CommandClassOf<CommandUnderline>(0x2A3E),
      CommandClassOf<CommandScript>(0x2A48),
      CommandClassOf<CommandForeColor>(0x6870),
      CommandClassOf<CommandUnderlineColor>(0x6877),
      CommandClassOf<CommandBackColor>(0xCA71),
      CommandClassOf<CommandForeColorIco>(0x2A42),
      CommandClassOf<CommandBackColorIco>(0x2A0C),
      CommandClassOf<CommandChangeCharacterStyle>(0x4A30),
      CommandClassOf<CommandPictureOffset>(0x6A03),
      CommandClassOf<CommandSpecial>(0x0855),
      CommandClassOf<CommandBinaryData>(0x0806),
      CommandClassOf<CommandEmbeddedObject>(0x0856),
      CommandClassOf<CommandOle2Object>(0x080A),
      CommandClassOf<CommandSymbol>(0x6A09),
      CommandClassOf<CommandPictureBulletCharacterPosition>(0x6887),
      CommandClassOf<CommandPictureBulletProperties>(0x4888),
      CommandClassOf<CommandCharacterFormattingRsid>(0x6815),
      CommandClassOf<CommandInsertTextRsid>(0x6816),
  };
  CommandFactory::RegisterCommandClasses(kClasses);
}

}  // namespace qw::doc
