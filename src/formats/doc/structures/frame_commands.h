// The frame and floating-position modifiers: a paragraph that Word places on the page and a
// floating table carry the same position modifiers. The values go into the frame info of the
// property container; the anchors also into the table info's floating position.
#pragma once

#include <cstdint>

#include "formats/doc/structures/command_factory.h"
#include "model/formatting/table_infos.h"

namespace qw::doc {

// Adds the frame commands to the opcode table.
void RegisterFrameCommands();

// Wrap codes: 0 auto, 1 not beside, 2 around, 3 none, 4 tight, 5 through; others none.
[[nodiscard]] ParagraphFrameTextWrapType DocToFrameTextWrapType(uint8_t value);
[[nodiscard]] uint8_t FrameTextWrapTypeToDoc(ParagraphFrameTextWrapType value);

class CommandFrameWrapType final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Frame; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void SetWrapType(ParagraphFrameTextWrapType value) { SetValue(FrameTextWrapTypeToDoc(value)); }
};

// The low 15 bits the height; bit 15 says it is the least height.
class CommandFrameHeight final : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Frame; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  int32_t value = 0;
  bool min_height = false;
};

class CommandFrameWidth final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Frame; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandFrameHorizontalPosition final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Frame; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandFrameVerticalPosition final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Frame; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// What the frame's or table's position is measured from: vertical in bits 4-5, horizontal in
// bits 6-7.
class CommandFramePosition : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  // The anchors of a paragraph frame's position types.
  void SetFramePositionTypes(ParagraphFrameHorizontalPositionType horizontal,
                             ParagraphFrameVerticalPositionType vertical);
  HorizontalAnchorTypes horizontal_anchor = HorizontalAnchorTypes::Column;
  VerticalAnchorTypes vertical_anchor = VerticalAnchorTypes::Margin;
};

class CommandTablePosition final : public CommandFramePosition {
 public:
  CommandTablePosition() = default;
  explicit CommandTablePosition(const TableFloatingPositionInfo& info) {
    horizontal_anchor = info.horizontal_anchor;
    vertical_anchor = info.vertical_anchor;
  }
};

}  // namespace qw::doc
