// The character property modifiers that decide how the reader cuts text into objects: deleted
// text, the font index, special characters (pictures, notes, field marks, symbols) and where
// their data lies. The modifiers of the run's appearance join this family with the formatting.
#pragma once

#include <cstdint>

#include "formats/doc/structures/command_factory.h"

namespace qw::doc {

// Adds the character commands to the opcode table.
void RegisterCharacterCommands();

// 0 clears, 1 sets, 0x80 leaves and 0x81 inverts the deleted mark of the run.
class CommandDeleted final : public CommandBoolWrapperPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;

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
class CommandSymbol final : public Command {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Character; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  int16_t FontFamilyNameIndex() const { return font_family_name_index_; }
  char16_t Symbol() const { return symbol_; }

 private:
  int16_t font_family_name_index_ = 0;
  char16_t symbol_ = 0;
};

}  // namespace qw::doc
