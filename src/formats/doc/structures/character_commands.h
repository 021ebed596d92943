// The character property modifiers (CHPX, character styles, list-level number text). Each stores
// its value in the character info of a property container and marks the matching use flag, so
// only what the file sets goes over the style's values. Among them are the modifiers that decide
// how the reader cuts text into objects: deleted text, special characters (pictures, notes, field
// marks, symbols) and where their data lies.
#pragma once

#include <cstdint>

#include "formats/doc/structures/command_factory.h"

namespace qw::doc {

// Adds the character commands to the opcode table.
void RegisterCharacterCommands();

// Underline codes (kul) both ways; code 2 (single, words only) is not in the table. A code the
// table lacks gives no type; a type without a code gives 0.
[[nodiscard]] bool DocToUnderlineType(uint8_t code, UnderlineType& type);
[[nodiscard]] uint8_t UnderlineTypeToDoc(UnderlineType type);
inline constexpr uint8_t kUnderlineWordsOnlyCode = 2;

// A toggle of the run's formatting: stores the raw byte in its field of the character record.
class CommandCharacterToggleBase : public CommandBoolWrapperPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }

 protected:
  virtual uint8_t& Field(CharacterFormattingInfo& info) const = 0;
  virtual UsedCharacterFormattingOption Option() const = 0;

  void ApplyTrue(PropertyContainer& container) override;
  void ApplyFalse(PropertyContainer& container) override;
  void MarkUsed(PropertyContainer& container) override;
  void MarkUnused(PropertyContainer& container) override;
  void ApplyStyleValue(PropertyContainer& container) override;
  void ApplyInvertedStyleValue(PropertyContainer& container) override;

 private:
  void Store(PropertyContainer& container, uint8_t value);
};

class CommandBold final : public CommandCharacterToggleBase {
 protected:
  uint8_t& Field(CharacterFormattingInfo& info) const override { return info.font_bold; }
  UsedCharacterFormattingOption Option() const override {
    return UsedCharacterFormattingOption::UseFontBold;
  }
};

class CommandItalic final : public CommandCharacterToggleBase {
 protected:
  uint8_t& Field(CharacterFormattingInfo& info) const override { return info.font_italic; }
  UsedCharacterFormattingOption Option() const override {
    return UsedCharacterFormattingOption::UseFontItalic;
  }
};

class CommandStrike final : public CommandCharacterToggleBase {
 protected:
  uint8_t& Field(CharacterFormattingInfo& info) const override { return info.strike; }
  UsedCharacterFormattingOption Option() const override {
    return UsedCharacterFormattingOption::UseFontStrikeoutType;
  }
};

class CommandDoubleStrike final : public CommandCharacterToggleBase {
 protected:
  uint8_t& Field(CharacterFormattingInfo& info) const override { return info.double_strike; }
  UsedCharacterFormattingOption Option() const override {
    return UsedCharacterFormattingOption::UseFontStrikeoutType;
  }
};

class CommandAllCaps final : public CommandCharacterToggleBase {
 protected:
  uint8_t& Field(CharacterFormattingInfo& info) const override { return info.all_caps; }
  UsedCharacterFormattingOption Option() const override {
    return UsedCharacterFormattingOption::UseAllCaps;
  }
};

class CommandHidden final : public CommandCharacterToggleBase {
 protected:
  uint8_t& Field(CharacterFormattingInfo& info) const override { return info.hidden; }
  UsedCharacterFormattingOption Option() const override {
    return UsedCharacterFormattingOption::UseHidden;
  }
};

// 0 clears, 1 sets, 0x80 leaves and 0x81 inverts the deleted mark of the run.
class CommandDeleted final : public CommandBoolWrapperPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }

 protected:
  void ApplyTrue(PropertyContainer& container) override { container.is_deleted = true; }
  void ApplyFalse(PropertyContainer& container) override { container.is_deleted = false; }
  void MarkUsed(PropertyContainer&) override {}
  void MarkUnused(PropertyContainer&) override {}
  void ApplyStyleValue(PropertyContainer&) override {}
  void ApplyInvertedStyleValue(PropertyContainer& container) override {
    container.is_deleted = !container.is_deleted;
  }
};

class CommandFontName final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The fonts of East Asian and other non-ASCII text: the model has one font a run.
class CommandEastAsianFontName final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer&, ByteReader*) override {}
};

class CommandNonASCIIFontName final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer&, ByteReader*) override {}
};

// The size in half-points, unsigned; a size of 0 becomes 1.
class CommandFontSize : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  int32_t DoubleFontSize() const { return double_font_size_; }
  void SetDoubleFontSize(int32_t value) { double_font_size_ = value; }

 private:
  int32_t double_font_size_ = 0;
};

class CommandFontSizeNew final : public CommandFontSize {};

class CommandUnderline final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  UnderlineType FontUnderlineType() const { return underline_type_; }
  void SetFontUnderlineType(UnderlineType value);
  bool UnderlineWordsOnly() const { return underline_words_only_; }
  void SetUnderlineWordsOnly(bool value);
  uint8_t Code() const { return code_; }

 private:
  void UpdateCode();

  uint8_t code_ = 0;
  UnderlineType underline_type_ = UnderlineType::None;
  bool underline_words_only_ = false;
};

// 1 superscript, 2 subscript, anything else normal.
class CommandScript final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  CharacterFormattingScript Script() const { return script_; }
  void SetScript(CharacterFormattingScript value) { script_ = value; }

 private:
  CharacterFormattingScript script_ = CharacterFormattingScript::Normal;
};

class CommandForeColor final : public CommandColorBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandUnderlineColor final : public CommandColorBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandBackColor final : public CommandShadingPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandForeColorIco final : public CommandIcoPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandBackColorIco final : public CommandIcoPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The run's character style (its index in the style sheet).
class CommandChangeCharacterStyle final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The picture's place in "Data"; the run is a special character.
class CommandPictureOffset final : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandSpecial final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandBinaryData final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandEmbeddedObject final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandOle2Object final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// A symbol character of a font: the font index and the character, private-use symbol codes
// (U+F020 to U+F0FF) moved down to their 8-bit values.
class CommandSymbol final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  int16_t FontFamilyNameIndex() const { return font_family_name_index_; }
  char16_t Symbol() const { return symbol_; }
  void SetSymbol(int16_t font_family_name_index, char16_t symbol) {
    font_family_name_index_ = font_family_name_index;
    symbol_ = symbol;
  }

 private:
  int16_t font_family_name_index_ = 0;
  char16_t symbol_ = 0;
};

// Where the picture of a picture bullet lies; the operand has 4 bytes, the first two count.
class CommandPictureBulletCharacterPosition final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
};

// Bit 0 picture bullet, bit 1 suppress resizing, bit 2 default picture.
class CommandPictureBulletProperties final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  // Sets the bits of the flags that are true; bits already set stay.
  void Write(ByteWriter& writer) override;

  bool picture_bullet = false;
  bool suppress_bullet_resize = false;
  bool default_picture = false;

 private:
  uint16_t bits_ = 0;
};

// Revision ids of the formatting and of inserted text: not kept.
class CommandCharacterFormattingRsid final : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer&, ByteReader*) override {}
};

class CommandInsertTextRsid final : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer&, ByteReader*) override {}
};

}  // namespace qw::doc
