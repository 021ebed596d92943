// The paragraph property modifiers (PAPX, paragraph styles, list levels): each stores one value
// of the paragraph info of a property container and marks its use flag. Among them are the marks
// that tell the tables importer a paragraph lies in a table, the paragraph borders, tab changes
// and the modifiers whose group lies in the "Data" stream.
#pragma once

#include <cstdint>
#include <memory>

#include "formats/doc/structures/command_factory.h"
#include "formats/doc/structures/property_operands.h"

namespace qw::doc {

// Adds the paragraph commands to the opcode table.
void RegisterParagraphCommands();

// The paragraph info of the container, made when it has none.
ParagraphInfo& ParagraphInfoOf(PropertyContainer& container);

// How deep groups in the "Data" stream may name further groups there; deeper (or looping)
// references are ignored.
inline constexpr int32_t kMaxDataStreamGroupDepth = 4;

// The longest spacing before or after a paragraph, in twips (22 inches).
inline constexpr int32_t kMaxParagraphSpacing = 31680;

// The older modifier (0x2403) gives the alignment on the page, left meaning left also in a
// right-to-left paragraph; the newer one (0x2461) gives it from the paragraph's start, as the model
// holds it.
class CommandAlignment : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void SetAlignment(ParagraphAlignment value) { SetValue(ParagraphAlignmentToDoc(value)); }
};

class CommandAlignmentNew final : public CommandAlignment {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Right to left; a paragraph aligned on the page by the older modifier keeps that side.
class CommandRightToLeft final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Stored as its size, the sign giving the kind: negative hangs.
class CommandFirstLineIndent : public CommandXASPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandFirstLineIndentNew final : public CommandFirstLineIndent {};

class CommandLogicalLeftIndent : public CommandXASPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandPhysicalLeftIndent final : public CommandLogicalLeftIndent {};

class CommandLogicalRightIndent : public CommandXASPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandPhysicalRightIndent final : public CommandLogicalRightIndent {};

// Spacing is unsigned in the file and kept within 0..31680 twips: a damaged value must not reach
// the model's setter as a negative length.
class CommandSpacingBase : public Command {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;
  int32_t Value() const { return value_; }
  void SetValue(int32_t value) { value_ = value; }

 private:
  int32_t value_ = 0;
};

class CommandSpacingBefore final : public CommandSpacingBase {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandSpacingAfter final : public CommandSpacingBase {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// LSPD: the line height and whether it is a multiple of a single line.
class CommandLineSpacing final : public Command {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  int16_t line_spacing = 0;
  uint16_t line_spacing_type = 0;
};

// The boolean paragraph switches, each with its field and use flag.
template <bool ParagraphFormattingInfo::*Field, UsedParagraphFormattingOption Option>
class CommandParagraphSwitch final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader*) override {
    ParagraphInfo& info = ParagraphInfoOf(container);
    info.formatting_info.*Field = Value();
    info.formatting_options.SetValue(Option, true);
  }
};

using CommandSuppressHyphenation =
    CommandParagraphSwitch<&ParagraphFormattingInfo::suppress_hyphenation,
                           UsedParagraphFormattingOption::UseSuppressHyphenation>;
using CommandSuppressLineNumbers =
    CommandParagraphSwitch<&ParagraphFormattingInfo::suppress_line_numbers,
                           UsedParagraphFormattingOption::UseSuppressLineNumbers>;
using CommandContextualSpacing =
    CommandParagraphSwitch<&ParagraphFormattingInfo::contextual_spacing,
                           UsedParagraphFormattingOption::UseContextualSpacing>;
using CommandPageBreakBefore =
    CommandParagraphSwitch<&ParagraphFormattingInfo::page_break_before,
                           UsedParagraphFormattingOption::UsePageBreakBefore>;
using CommandBeforeAutoSpacing =
    CommandParagraphSwitch<&ParagraphFormattingInfo::before_auto_spacing,
                           UsedParagraphFormattingOption::UseBeforeAutoSpacing>;
using CommandAfterAutoSpacing =
    CommandParagraphSwitch<&ParagraphFormattingInfo::after_auto_spacing,
                           UsedParagraphFormattingOption::UseAfterAutoSpacing>;
using CommandKeepWithNext = CommandParagraphSwitch<&ParagraphFormattingInfo::keep_with_next,
                                                   UsedParagraphFormattingOption::UseKeepWithNext>;
using CommandKeepLinesTogether =
    CommandParagraphSwitch<&ParagraphFormattingInfo::keep_lines_together,
                           UsedParagraphFormattingOption::UseKeepLinesTogether>;
using CommandWidowOrphanControl =
    CommandParagraphSwitch<&ParagraphFormattingInfo::widow_orphan_control,
                           UsedParagraphFormattingOption::UseWidowOrphanControl>;

// Bytes 0-8 are heading levels 1-9; 9 and above body text. The model's level is written back.
class CommandOutlineLevel final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;

 protected:
  uint8_t ValueToWrite() const override;
};

class CommandParagraphShading final : public CommandShadingPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// SHD80: a full SHD given earlier in the group wins.
class CommandParagraphShading2 final : public CommandShading80PropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandChangeParagraphStyle final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The list override (ilfo); 2047 keeps the paragraph's list.
class CommandListInfoIndex final : public CommandShortPropertyValueBase {
 public:
  static constexpr int32_t kKeepList = 2047;
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandListLevel final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandInTable final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandTableTrailer final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandInnerTableCell final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandInnerTableTrailer final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandTableDepth final : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Adds to the depth; a depth of 0 leaves the table. The operand has 4 bytes, the first two
// count.
class CommandTableDepthIncrement final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;
};

// Adds and removes tab stops of the paragraph.
class CommandChangeParagraphTabsBase : public Command {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  // Builds the operand from `tabs` and `unit_converter` when both are set.
  void Write(ByteWriter& writer) override;

  const TabFormattingInfo* tabs = nullptr;
  const IDocumentModelUnitConverter* unit_converter = nullptr;

 protected:
  virtual std::unique_ptr<TabsOperandBase> CreateOperand() const = 0;
  virtual std::unique_ptr<TabsOperandBase> CreateOperandFromBytes(
      std::span<const uint8_t> bytes) const = 0;

 private:
  std::unique_ptr<TabsOperandBase> operand_;
};

class CommandChangeParagraphTabs final : public CommandChangeParagraphTabsBase {
 protected:
  std::unique_ptr<TabsOperandBase> CreateOperand() const override;
  std::unique_ptr<TabsOperandBase> CreateOperandFromBytes(
      std::span<const uint8_t> bytes) const override;
};

class CommandChangeParagraphTabsClose final : public CommandChangeParagraphTabsBase {
 protected:
  std::unique_ptr<TabsOperandBase> CreateOperand() const override;
  std::unique_ptr<TabsOperandBase> CreateOperandFromBytes(
      std::span<const uint8_t> bytes) const override;
};

// A group of modifiers in the "Data" stream at the operand's offset, applied to the same
// container: a 16-bit length, then the group.
class CommandReadTableProperties : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandReadExtendedPropertyModifiers : public CommandReadTableProperties {};
class CommandReadExtendedPropertyModifiersNew final : public CommandReadExtendedPropertyModifiers {
};

class CommandParagraphFormattingRsid final : public CommandIntPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::None; }
  void Execute(PropertyContainer&, ByteReader*) override {}
};

// Paragraph borders of the 4-byte kind (read only).
class CommandParagraphBorder97 : public Command {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer&, ByteReader*) override {}
  void Write(ByteWriter&) override {}
  void ConvertToBorderInfo(BorderInfo& info, const IDocumentModelUnitConverter& converter) const;

 protected:
  void Store(PropertyContainer& container, BorderInfo ParagraphFormattingInfo::*border,
             UsedParagraphFormattingOption option) const;

 private:
  BorderDescriptor97 current_border_;
};

// Paragraph borders of the 8-byte kind (the only kind written).
class CommandParagraphBorder : public Command {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Paragraph; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer&, ByteReader*) override {}
  void Write(ByteWriter& writer) override;
  void ConvertToBorderInfo(BorderInfo& info, const IDocumentModelUnitConverter& converter) const;
  BorderDescriptor& CurrentBorder() { return current_border_; }

 protected:
  void Store(PropertyContainer& container, BorderInfo ParagraphFormattingInfo::*border,
             UsedParagraphFormattingOption option) const;

 private:
  BorderDescriptor current_border_;
};

// One side of the paragraph's borders.
template <typename Base, BorderInfo ParagraphFormattingInfo::*Field,
          UsedParagraphFormattingOption Option>
class CommandParagraphBorderSide final : public Base {
 public:
  void Execute(PropertyContainer& container, ByteReader*) override {
    this->Store(container, Field, Option);
  }
};

using CommandParagraphTopBorder =
    CommandParagraphBorderSide<CommandParagraphBorder97, &ParagraphFormattingInfo::top_border,
                               UsedParagraphFormattingOption::UseTopBorder>;
using CommandParagraphLeftBorder =
    CommandParagraphBorderSide<CommandParagraphBorder97, &ParagraphFormattingInfo::left_border,
                               UsedParagraphFormattingOption::UseLeftBorder>;
using CommandParagraphBottomBorder =
    CommandParagraphBorderSide<CommandParagraphBorder97, &ParagraphFormattingInfo::bottom_border,
                               UsedParagraphFormattingOption::UseBottomBorder>;
using CommandParagraphRightBorder =
    CommandParagraphBorderSide<CommandParagraphBorder97, &ParagraphFormattingInfo::right_border,
                               UsedParagraphFormattingOption::UseRightBorder>;
using CommandParagraphTopBorderNew =
    CommandParagraphBorderSide<CommandParagraphBorder, &ParagraphFormattingInfo::top_border,
                               UsedParagraphFormattingOption::UseTopBorder>;
using CommandParagraphLeftBorderNew =
    CommandParagraphBorderSide<CommandParagraphBorder, &ParagraphFormattingInfo::left_border,
                               UsedParagraphFormattingOption::UseLeftBorder>;
using CommandParagraphBottomBorderNew =
    CommandParagraphBorderSide<CommandParagraphBorder, &ParagraphFormattingInfo::bottom_border,
                               UsedParagraphFormattingOption::UseBottomBorder>;
using CommandParagraphRightBorderNew =
    CommandParagraphBorderSide<CommandParagraphBorder, &ParagraphFormattingInfo::right_border,
                               UsedParagraphFormattingOption::UseRightBorder>;

}  // namespace qw::doc
