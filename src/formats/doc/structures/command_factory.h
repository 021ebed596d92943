// The opcode table of the property modifiers, the factory that makes commands from opcodes and the
// value bases most commands stand on (how an operand becomes a value and is written back).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>
#include <typeinfo>

#include "formats/doc/structures/commands.h"

namespace qw::doc {

using CommandCreator = std::unique_ptr<IPropertyModifier> (*)();

// One entry of the opcode table: a command class and its opcode, both ways.
struct CommandClass {
  uint16_t opcode;
  std::type_index type;
  CommandCreator create;
};

template <typename T>
CommandClass CommandClassOf(uint16_t opcode) {
  return {opcode, std::type_index(typeid(T)),
          [] { return std::unique_ptr<IPropertyModifier>(new T()); }};
}

class CommandFactory final : public CommandFactoryBase {
 public:
  using CommandFactoryBase::CommandFactoryBase;

  // Adds a family of command classes to the opcode table. Families register once at start-up
  // (before any file is read); an opcode or a class already in the table keeps its first entry.
  static void RegisterCommandClasses(std::span<const CommandClass> classes);
  // The opcode of a command class; 0 for a class that is not in the table.
  static uint16_t GetOpcodeByType(const std::type_info& type);

  // A new command of the opcode's class; an opcode the table lacks gives an empty command.
  std::unique_ptr<IPropertyModifier> CreateCommand(uint16_t opcode) const override;
  // Character, paragraph, frame (for Table or Frame), section (with the document's note
  // settings), cell, row and table records, each only when the set asks for it and the
  // container lacks it.
  void UpdatePropertyContainer(PropertyContainer& container,
                               ChangeActionTypes change_actions) const override;
  // The note settings of the document properties into a new section's.
  void ApplyDocumentProperties(SectionInfo& section_info) const;
};

// Registers the commands of every family (the start-up of the DOC format calls it).
void RegisterDocCommands();

// A modifier that changes nothing: opcode 0 and every opcode the table lacks.
class CommandEmpty final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Read(std::span<const uint8_t>) override {}
  void Execute(PropertyContainer&, ByteReader*) override {}
  void Write(ByteWriter&) override {}
};

// A toggle: the raw byte (off, on, the style's value or its opposite). Executing dispatches on
// the byte: 0 off and used, 1 on and used, 0x80 the style's value and unused, 0x81 its opposite
// and used; any other byte changes nothing.
class CommandBoolWrapperPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
  // True exactly when the byte is 1; setting stores 1 or 0.
  bool Value() const { return raw_value_ == CharacterFormattingInfo::kToggleOn; }
  void SetValue(bool value) { raw_value_ = value ? 1 : 0; }
  uint8_t RawValue() const { return raw_value_; }
  void SetRawValue(uint8_t value) { raw_value_ = value; }

 protected:
  virtual void ApplyTrue(PropertyContainer& container) = 0;
  virtual void ApplyFalse(PropertyContainer& container) = 0;
  virtual void MarkUsed(PropertyContainer& container) = 0;
  virtual void MarkUnused(PropertyContainer& container) = 0;
  virtual void ApplyStyleValue(PropertyContainer& container) = 0;
  virtual void ApplyInvertedStyleValue(PropertyContainer& container) = 0;

 private:
  uint8_t raw_value_ = 0;
};

class CommandBoolPropertyValueBase : public PropertyModifier {
 public:
  // Only the byte 1 is true (0x80 and 0x81 too are false).
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  bool Value() const { return value_; }
  void SetValue(bool value) { value_ = value; }

 private:
  bool value_ = false;
};

class CommandBytePropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  uint8_t Value() const { return value_; }
  void SetValue(uint8_t value) { value_ = value; }

 protected:
  virtual uint8_t ValueToWrite() const { return value_; }

 private:
  uint8_t value_ = 0;
};

// A signed 16-bit value, held sign-extended.
class CommandShortPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  int32_t Value() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }

 private:
  int32_t value_ = 0;
};

// A length in twips, written no larger than 22 inches.
class CommandXASPropertyValueBase : public CommandShortPropertyValueBase {
 public:
  static constexpr int32_t kMaxValue = 31680;
  void Write(ByteWriter& writer) override;
};

class CommandIntPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  int32_t Value() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }

 private:
  int32_t value_ = 0;
};

// A COLORREF operand.
class CommandColorBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  AlphaColor Color() const { return color_.Color(); }
  void SetColor(AlphaColor value) { color_.SetColor(value); }

 private:
  ColorReference color_;
};

// A colour index: indexes past the 17 colours give no colour; a colour not among them is
// written as 0 (automatic).
class CommandIcoPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) { color_ = value; }

 private:
  AlphaColor color_ = 0;
};

// An SHD operand, written with its size byte.
class CommandShadingPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  doc::ShadingDescriptor& ShadingDescriptor() { return descriptor_; }

 private:
  doc::ShadingDescriptor descriptor_;
};

// An SHD80 operand.
class CommandShading80PropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  doc::ShadingDescriptor80& ShadingDescriptor() { return descriptor_; }

 private:
  doc::ShadingDescriptor80 descriptor_;
};

}  // namespace qw::doc
