// The table, row and cell modifiers of a row-end mark (and of table styles). Table values go into
// the table info of the property container; most row modifiers only keep their operand in a list
// of the row info, which the tables importer replays on the row's cells when the row ends.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/doc/structures/command_factory.h"
#include "formats/doc/structures/property_operands.h"

namespace qw::doc {

// Adds the table commands to the opcode table.
void RegisterTableCommands();

// The last file version whose shading-list modifiers of a row are read; later files give the
// colours per cell.
inline constexpr int32_t kLastVersionWithRowShadings = 217;

class CommandTableBase : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
};

class CommandTableRowBase : public PropertyModifier {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }
};

// Table commands of one plain value.
class CommandChangeTableStyle final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The cell boundaries and descriptors of a row; its size is a word, not a byte.
class CommandTableDefinition final : public CommandTableBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  TableDefinitionOperand table_definition;
};

// A width with its unit; a twips value is converted to model units before it is applied.
class CommandWidthUnitPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  WidthUnitOperand width_unit;

 protected:
  virtual void ApplyWidthUnit(PropertyContainer& container) = 0;
};

class CommandPreferredTableWidth final : public CommandWidthUnitPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }

 protected:
  void ApplyWidthUnit(PropertyContainer& container) override;
};

class CommandWidthIndent final : public CommandWidthUnitPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }

 protected:
  void ApplyWidthUnit(PropertyContainer& container) override;
};

class CommandWidthBefore final : public CommandWidthUnitPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }

 protected:
  void ApplyWidthUnit(PropertyContainer& container) override;
};

class CommandWidthAfter final : public CommandWidthUnitPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }

 protected:
  void ApplyWidthUnit(PropertyContainer& container) override;
};

class CommandTableAutoFit final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// 0 left, 1 centre, 2 right, any other value left.
class CommandTableAlignment final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void SetTableAlignment(RichEditTableRowAlignment value);
};

class CommandTableBorders final : public CommandTableBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  std::optional<TableBordersOperand> table_borders;
};

// The writer gives its own table borders in the 8-byte form; these are written back as read.
class CommandTableBorders80 final : public CommandTableBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  TableBordersOperand80 table_borders;
};

class CommandCellSpacingPropertyValueBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  CellSpacingOperand cell_spacing;

 protected:
  virtual void ApplyCellSpacing(PropertyContainer& container) = 0;
};

class CommandCellSpacing final : public CommandCellSpacingPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }

 protected:
  void ApplyCellSpacing(PropertyContainer& container) override;
};

class CommandCellMarginDefault final : public CommandCellSpacingPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }

 protected:
  void ApplyCellSpacing(PropertyContainer& container) override;
};

// Kept for the row's cells.
class CommandCellMargin final : public CommandCellSpacingPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }

 protected:
  void ApplyCellSpacing(PropertyContainer& container) override;
};

class CommandTableBackgroundColor final : public CommandShadingPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The file says the table may not overlap others.
class CommandTableOverlap final : public CommandBoolPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// 0, -4, -8, -12, -16 name an alignment (left, centre, right, inside, outside); any other value
// is a position in twips.
class CommandTableHorizontalPosition final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// 0, -4, -8, -12, -16, -20 name an alignment (inline, top, centre, bottom, inside, outside);
// any other value is a position in twips.
class CommandTableVerticalPosition final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandLeftFromText final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandRightFromText final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandTopFromText final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandBottomFromText final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandTableStyleRowBandSize final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandTableStyleColBandSize final : public CommandBytePropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::Table; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Positive: the least height; 0: automatic; negative: the exact height.
class CommandTableRowHeight final : public CommandShortPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  // An exact height is written negated.
  void Write(ByteWriter& writer) override;

  HeightUnitType type = HeightUnitType::Minimum;
};

class CommandTableDxaLeft final : public CommandXASPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// Half the gap between cells; a negative value is ignored.
class CommandTableDxaGapHalf final : public CommandXASPropertyValueBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

// The first and last cell of a merge or split.
class CommandMergeTableCellsBase : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Write(ByteWriter& writer) override;

  uint8_t first_merged_index = 0;
  uint8_t last_merged_index = 0;
};

class CommandMergeTableCells final : public CommandMergeTableCellsBase {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandSplitTableCells final : public CommandMergeTableCellsBase {
 public:
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
};

class CommandVerticalMergeTableCells final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  uint8_t cell_index = 0;
  MergingState vertical_merging = MergingState::None;
};

// Commands that hand their operand to a list of the row info.
class CommandPreferredTableCellWidth final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  TableCellWidthOperand table_cell_width;
};

class CommandTableCellWidth final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  ColumnWidthOperand column_width;
};

class CommandInsertTableCell final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  InsertOperand insert;
};

class CommandOverrideCellBorders final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  TableBordersOverrideOperand overridden_borders;
};

class CommandCellRangeVerticalAlignment final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  CellRangeVerticalAlignmentOperand cell_range_vertical_alignment;
};

class CommandHideCellMark final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  CellHideMarkOperand cell_hide_mark;
};

// One colour reference of 4 bytes per cell.
class CommandTableRowBorderColorsBase : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  TableBorderColorReferenceList colors;

 protected:
  virtual TableBorderColorReferenceList& Target(TableRowInfo& info) const = 0;
};

class CommandTopBorderColors final : public CommandTableRowBorderColorsBase {
 protected:
  TableBorderColorReferenceList& Target(TableRowInfo& info) const override {
    return info.top_borders;
  }
};

class CommandLeftBorderColors final : public CommandTableRowBorderColorsBase {
 protected:
  TableBorderColorReferenceList& Target(TableRowInfo& info) const override {
    return info.left_borders;
  }
};

class CommandBottomBorderColors final : public CommandTableRowBorderColorsBase {
 protected:
  TableBorderColorReferenceList& Target(TableRowInfo& info) const override {
    return info.bottom_borders;
  }
};

class CommandRightBorderColors final : public CommandTableRowBorderColorsBase {
 protected:
  TableBorderColorReferenceList& Target(TableRowInfo& info) const override {
    return info.right_borders;
  }
};

// Consecutive 10-byte shading descriptors; their background colours are kept.
class CommandShadingListBase : public PropertyModifier {
 public:
  void Read(std::span<const uint8_t> operand) override;
  // At most 22 colours fit the size byte.
  void Write(ByteWriter& writer) override;

  std::vector<AlphaColor> cell_colors;
};

// Row shadings of files up to version 217.
class CommandTableShadingBase : public CommandShadingListBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableRow; }
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;

 protected:
  virtual std::vector<AlphaColor>& Target(TableRowInfo& info) const = 0;
};

class CommandTableShading final : public CommandTableShadingBase {
 protected:
  std::vector<AlphaColor>& Target(TableRowInfo& info) const override { return info.cell_shading1; }
};

class CommandTableShading2 final : public CommandTableShadingBase {
 protected:
  std::vector<AlphaColor>& Target(TableRowInfo& info) const override { return info.cell_shading2; }
};

class CommandTableShading3 final : public CommandTableShadingBase {
 protected:
  std::vector<AlphaColor>& Target(TableRowInfo& info) const override { return info.cell_shading3; }
};

// 2-byte shading descriptors: the foreground colour of a patterned one, else the background.
class CommandDefTableShd80 final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  std::vector<AlphaColor> cell_colors;
  // The descriptors as read, which the colours come from and which are written back.
  std::vector<ShadingDescriptor80> descriptors;
};

// The colours of cells from a first index on (0, 22 or 44: one command holds 22 cells).
class CommandDefineTableShadingsBase : public CommandShadingListBase {
 public:
  ChangeActionType ChangeAction() const override { return ChangeActionType::TableCell; }
  // Fails with the list's index error when the first index lies past the colours present.
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  virtual int32_t StartIndex() const = 0;
};

class CommandDefineTableShadings final : public CommandDefineTableShadingsBase {
 public:
  int32_t StartIndex() const override { return 0; }
};

class CommandDefineTableShadings2nd final : public CommandDefineTableShadingsBase {
 public:
  int32_t StartIndex() const override { return 22; }
};

class CommandDefineTableShadings3rd final : public CommandDefineTableShadingsBase {
 public:
  int32_t StartIndex() const override { return 44; }
};

// The table look of the row.
class CommandTablePropertiesException final : public CommandTableRowBase {
 public:
  void Read(std::span<const uint8_t> operand) override;
  void Execute(PropertyContainer& container, ByteReader* data_stream) override;
  void Write(ByteWriter& writer) override;

  TLP table_auto_format_look_specifier;
};

}  // namespace qw::doc
