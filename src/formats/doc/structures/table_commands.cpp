/*
 * Applies table modifiers to the import state and writes them out again. On import, Read decodes
 * the operand bytes into the command's field and Execute carries that field to the container; on
 * export, the field is filled first and Write puts out the opcode and the operand. Settings of the
 * whole table go straight into the table properties, while many row and cell settings are
 * collected in TableRowInfo in the order they arrive. Base classes hold the shared steps and leave
 * the target to their subclasses. RegisterTableCommands ties the opcodes to the classes and has to
 * list every command that the factory should get from here.
 */
#include "formats/doc/structures/table_commands.h"

#include <algorithm>
#include <cstdlib>

#include "base/byte_writer.h"
#include "model/core/unit_converters.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"

namespace qw::doc {
namespace {

// What the size byte of one shading-list modifier holds (22 descriptors of 10 bytes).
constexpr size_t kMaxShadingColorsPerCommand = 22;

// Requires that the container already has its table_info, with table_properties in it, when a
// command of the whole table is executed.
TableProperties& TablePropertiesOf(PropertyContainer& container) {
  return *container.table_info->table_properties;
}

// Requires a table_row_info in the container. The reference is to the shared object, so the
// modifiers of one row build it up together.
TableRowInfo& RowInfoOf(PropertyContainer& container) { return *container.table_row_info; }

int32_t Converted(const PropertyContainer& container, int32_t twips) {
  return container.UnitConverter().TwipsToModelUnits(twips);
}

// Type and value are set as a pair, because the number has no meaning without its unit.
void SetWidthUnit(WidthUnit& unit, const WidthUnitOperand& operand) {
  unit.SetType(operand.type);
  unit.SetValue(operand.value);
}

// The size byte counts the operand alone, not itself or the opcode: a two-byte operand takes 2 + 1
// + 2 = 5 bytes in all. An operand has to stay within the 255 bytes that the size byte can
// express.
void WriteWithSizeByte(ByteWriter& writer, uint16_t opcode, std::span<const uint8_t> operand) {
  writer.WriteUInt16Le(opcode);
  writer.WriteUInt8(static_cast<uint8_t>(operand.size()));
  writer.WriteBytes(operand);
}

}  // namespace

void CommandChangeTableStyle::Execute(PropertyContainer& container, ByteReader*) {
  // Only the index is noted; no style is looked up here.
  container.table_info->table_style_index = Value();
}

void CommandTableDefinition::Read(std::span<const uint8_t> operand) {
  table_definition = TableDefinitionOperand::FromByteArray(operand);
}

void CommandTableDefinition::Write(ByteWriter& writer) {
  // No size is written here, so any length field the operand needs has to come from
  // table_definition.Write.
  writer.WriteUInt16Le(OwnOpcode());
  table_definition.Write(writer);
}

void CommandTableDefinition::Execute(PropertyContainer& container, ByteReader*) {
  // A later definition replaces an earlier one as a whole, unlike the row lists further down,
  // which grow.
  container.table_info->table_definition = table_definition;
}

void CommandWidthUnitPropertyValueBase::Read(std::span<const uint8_t> operand) {
  width_unit = WidthUnitOperand::FromByteArray(operand);
}

void CommandWidthUnitPropertyValueBase::Execute(PropertyContainer& container, ByteReader*) {
  // Only this type is a length in twips to convert; the number of other types goes on as read. The
  // result overwrites the operand, so after Execute the command no longer holds the value that
  // Read decoded.
  if (width_unit.type == WidthUnitType::ModelUnits)
    width_unit.value = static_cast<int16_t>(Converted(container, width_unit.value));
  // The conversion is done by now, so a subclass has only to pick the property that receives the
  // pair.
  ApplyWidthUnit(container);
}

void CommandWidthUnitPropertyValueBase::Write(ByteWriter& writer) {
  WriteModifier(writer, width_unit.GetBytes());
}

void CommandPreferredTableWidth::ApplyWidthUnit(PropertyContainer& container) {
  SetWidthUnit(TablePropertiesOf(container).PreferredWidth(), width_unit);
}

void CommandWidthIndent::ApplyWidthUnit(PropertyContainer& container) {
  SetWidthUnit(TablePropertiesOf(container).TableIndent(), width_unit);
}

void CommandWidthBefore::ApplyWidthUnit(PropertyContainer& container) {
  TableRowInfo& info = RowInfoOf(container);
  SetWidthUnit(info.table_row_properties->WidthBefore(), width_unit);
  // Marks that the row had this modifier, which the width itself cannot show when it is 0.
  info.width_before_assign = true;
}

void CommandWidthAfter::ApplyWidthUnit(PropertyContainer& container) {
  SetWidthUnit(RowInfoOf(container).table_row_properties->WidthAfter(), width_unit);
}

void CommandTableAutoFit::Execute(PropertyContainer& container, ByteReader*) {
  TablePropertiesOf(container).SetTableLayout(Value() ? RichEditTableLayoutType::Autofit
                                                      : RichEditTableLayoutType::Fixed);
}

void CommandTableAlignment::Execute(PropertyContainer& container, ByteReader*) {
  // Left is the starting value, so 0 and values without a meaning here both end up as left.
  RichEditTableRowAlignment alignment = RichEditTableRowAlignment::Left;
  if (Value() == 1) alignment = RichEditTableRowAlignment::Center;
  if (Value() == 2) alignment = RichEditTableRowAlignment::Right;
  TablePropertiesOf(container).SetTableAlignment(alignment);
}

// The reverse of the mapping in Execute. Alignments other than Center and Right are stored as 0,
// which is read back as Left.
void CommandTableAlignment::SetTableAlignment(RichEditTableRowAlignment value) {
  SetValue(value == RichEditTableRowAlignment::Center  ? 1
           : value == RichEditTableRowAlignment::Right ? 2
                                                       : 0);
}

void CommandTableBorders::Read(std::span<const uint8_t> operand) {
  table_borders = TableBordersOperand::FromByteArray(operand);
}

void CommandTableBorders::Execute(PropertyContainer& container, ByteReader*) {
  // table_borders can be empty. The table then keeps the borders it has, and Write puts out
  // nothing, not even the opcode.
  if (table_borders)
    table_borders->ApplyProperties(TablePropertiesOf(container).Borders(),
                                   container.UnitConverter());
}

void CommandTableBorders::Write(ByteWriter& writer) {
  if (!table_borders) return;
  writer.WriteUInt16Le(OwnOpcode());
  writer.WriteUInt8(static_cast<uint8_t>(TableBordersOperand::kSize));
  table_borders->Write(writer);
}

void CommandTableBorders80::Read(std::span<const uint8_t> operand) {
  table_borders = TableBordersOperand80::FromByteArray(operand);
}

void CommandTableBorders80::Execute(PropertyContainer& container, ByteReader*) {
  // Sets the same Borders() as CommandTableBorders, but this operand is held by value, so there is
  // no empty case to test.
  table_borders.ApplyProperties(TablePropertiesOf(container).Borders(), container.UnitConverter());
}

void CommandTableBorders80::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(OwnOpcode());
  writer.WriteUInt8(static_cast<uint8_t>(TableBordersOperand80::kSize));
  table_borders.Write(writer);
}

void CommandCellSpacingPropertyValueBase::Read(std::span<const uint8_t> operand) {
  cell_spacing = CellSpacingOperand::FromByteArray(operand);
}

void CommandCellSpacingPropertyValueBase::Execute(PropertyContainer& container, ByteReader*) {
  // The subclasses share the operand and differ in where it goes: the spacing of the table, its
  // default cell margins, or a list kept on the row.
  ApplyCellSpacing(container);
}

void CommandCellSpacingPropertyValueBase::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(OwnOpcode());
  // Fixed, so it has to stay equal to the number of bytes cell_spacing.Write puts out; otherwise a
  // reader would look for the next modifier in the wrong place.
  writer.WriteUInt8(6);
  cell_spacing.Write(writer);
}

void CommandCellSpacing::ApplyCellSpacing(PropertyContainer& container) {
  // Of the whole operand only the width is used for the spacing.
  SetWidthUnit(TablePropertiesOf(container).CellSpacing(), cell_spacing.width_unit);
}

void CommandCellMarginDefault::ApplyCellSpacing(PropertyContainer& container) {
  cell_spacing.ApplyProperties(TablePropertiesOf(container).CellMargins(),
                               container.UnitConverter());
}

void CommandCellMargin::ApplyCellSpacing(PropertyContainer& container) {
  // Queued as it was read, without conversion, so the code that applies the list later has to
  // bring the units along.
  RowInfoOf(container).cell_margins_actions.push_back(cell_spacing);
}

void CommandTableBackgroundColor::Execute(PropertyContainer& container, ByteReader*) {
  TablePropertiesOf(container).SetBackgroundColor(ShadingDescriptor().BackgroundColor());
}

void CommandTableOverlap::Execute(PropertyContainer& container, ByteReader*) {
  // The stored flag forbids overlapping, hence the negation: a true value turns the property off.
  TablePropertiesOf(container).SetIsTableOverlap(!Value());
}

void CommandTableHorizontalPosition::Execute(PropertyContainer& container, ByteReader*) {
  TableFloatingPosition& position = TablePropertiesOf(container).FloatingPosition();
  // The presence of a position is enough to make text flow around the table, whatever the value
  // says.
  position.SetTextWrapping(TextWrapping::Around);
  // Five values are codes for an alignment and the rest are distances in twips: -8 aligns right,
  // while -9 or 720 goes through Converted. For the same reason 0 means left alignment here and
  // not a distance of 0.
  switch (Value()) {
    case 0:
      position.SetHorizontalAlign(HorizontalAlignMode::Left);
      break;
    case -4:
      position.SetHorizontalAlign(HorizontalAlignMode::Center);
      break;
    case -8:
      position.SetHorizontalAlign(HorizontalAlignMode::Right);
      break;
    case -12:
      position.SetHorizontalAlign(HorizontalAlignMode::Inside);
      break;
    case -16:
      position.SetHorizontalAlign(HorizontalAlignMode::Outside);
      break;
    default:
      position.SetTableHorizontalPosition(Converted(container, Value()));
      break;
  }
}

void CommandTableVerticalPosition::Execute(PropertyContainer& container, ByteReader*) {
  TableFloatingPosition& position = TablePropertiesOf(container).FloatingPosition();
  position.SetTextWrapping(TextWrapping::Around);
  // The scheme is that of the horizontal position, but the codes differ: -4 is the centre there
  // and the top here. -20 is a code only here; as a horizontal position it is a distance.
  switch (Value()) {
    case 0:
      position.SetVerticalAlign(VerticalAlignMode::Inline);
      break;
    case -4:
      position.SetVerticalAlign(VerticalAlignMode::Top);
      break;
    case -8:
      position.SetVerticalAlign(VerticalAlignMode::Center);
      break;
    case -12:
      position.SetVerticalAlign(VerticalAlignMode::Bottom);
      break;
    case -16:
      position.SetVerticalAlign(VerticalAlignMode::Inside);
      break;
    case -20:
      position.SetVerticalAlign(VerticalAlignMode::Outside);
      break;
    default:
      position.SetTableVerticalPosition(Converted(container, Value()));
      break;
  }
}

void CommandLeftFromText::Execute(PropertyContainer& container, ByteReader*) {
  // This and the three distances that follow are plain twips, so 0 needs no special case. They
  // leave TextWrapping alone: it is the two position commands above that set it.
  TablePropertiesOf(container).FloatingPosition().SetLeftFromText(Converted(container, Value()));
}

void CommandRightFromText::Execute(PropertyContainer& container, ByteReader*) {
  TablePropertiesOf(container).FloatingPosition().SetRightFromText(Converted(container, Value()));
}

void CommandTopFromText::Execute(PropertyContainer& container, ByteReader*) {
  TablePropertiesOf(container).FloatingPosition().SetTopFromText(Converted(container, Value()));
}

void CommandBottomFromText::Execute(PropertyContainer& container, ByteReader*) {
  TablePropertiesOf(container).FloatingPosition().SetBottomFromText(Converted(container, Value()));
}

void CommandTableStyleRowBandSize::Execute(PropertyContainer& container, ByteReader*) {
  // A band size is a count and not a length, so it is passed on without conversion; the same holds
  // for the column bands below.
  TablePropertiesOf(container).SetTableStyleRowBandSize(Value());
}

void CommandTableStyleColBandSize::Execute(PropertyContainer& container, ByteReader*) {
  TablePropertiesOf(container).SetTableStyleColBandSize(Value());
}

void CommandTableRowHeight::Execute(PropertyContainer& container, ByteReader*) {
  RowHeight& height = RowInfoOf(container).table_row_properties->Height();
  // The sign carries the kind of height: 300 is a minimum of 300 twips, -300 is exactly 300 twips,
  // and 0 leaves the height automatic.
  type = Value() > 0 ? HeightUnitType::Minimum
                     : (Value() == 0 ? HeightUnitType::Auto : HeightUnitType::Exact);
  height.SetType(type);
  // The sign has been turned into the type by now, so the height itself is stored as a magnitude.
  height.SetValue(Converted(container, std::abs(Value())));
}

void CommandTableRowHeight::Write(ByteWriter& writer) {
  if (type == HeightUnitType::Exact) SetValue(-Value());
  CommandShortPropertyValueBase::Write(writer);
}

void CommandTableDxaLeft::Execute(PropertyContainer& container, ByteReader*) {
  TableRowInfo& info = RowInfoOf(container);
  info.row_left = Converted(container, Value());
  // Needed because 0 is a valid left edge: the number alone could not tell it from a row without
  // this modifier.
  info.row_left_assigned = true;
}

void CommandTableDxaGapHalf::Execute(PropertyContainer& container, ByteReader*) {
  // A negative value is ignored as a whole: offset and flag keep what an earlier modifier left
  // there.
  if (Value() < 0) return;
  TableRowInfo& info = RowInfoOf(container);
  info.row_left_offset = Converted(container, Value());
  info.row_left_offset_assigned = true;
}

void CommandMergeTableCellsBase::Read(std::span<const uint8_t> operand) {
  // A short operand is no error, as a missing byte counts as 0: the bytes 2 and 5 give the indexes
  // 2 and 5, and a single 2 gives 2 and 0.
  first_merged_index = operand.empty() ? 0 : operand[0];
  last_merged_index = operand.size() < 2 ? 0 : operand[1];
}

void CommandMergeTableCellsBase::Write(ByteWriter& writer) {
  const uint8_t operand[] = {first_merged_index, last_merged_index};
  WriteModifier(writer, operand);
}

void CommandMergeTableCells::Execute(PropertyContainer& container, ByteReader*) {
  // Merges and splits go into one list and differ in the last member, false here and true for a
  // split. Two lists would lose which of them came first.
  RowInfoOf(container).horizontal_merging.push_back({first_merged_index, last_merged_index, false});
}

void CommandSplitTableCells::Execute(PropertyContainer& container, ByteReader*) {
  RowInfoOf(container).horizontal_merging.push_back({first_merged_index, last_merged_index, true});
}

void CommandVerticalMergeTableCells::Read(std::span<const uint8_t> operand) {
  cell_index = operand.empty() ? 0 : operand[0];
  // Translated while reading and translated back in Write, so the field holds the model's value
  // and not the byte of the file. A missing byte is translated as 0.
  vertical_merging = DocToVerticalMerging(operand.size() < 2 ? 0 : operand[1]);
}

void CommandVerticalMergeTableCells::Execute(PropertyContainer& container, ByteReader*) {
  RowInfoOf(container).vertical_merging.push_back({cell_index, vertical_merging});
}

void CommandVerticalMergeTableCells::Write(ByteWriter& writer) {
  const uint8_t operand[] = {cell_index, VerticalMergingToDoc(vertical_merging)};
  // The operand is two bytes long, like that of the horizontal merges, but this modifier belongs
  // to those that state their size, so the byte 2 comes before it.
  WriteWithSizeByte(writer, OwnOpcode(), operand);
}

void CommandPreferredTableCellWidth::Read(std::span<const uint8_t> operand) {
  table_cell_width = TableCellWidthOperand::FromByteArray(operand);
}

void CommandPreferredTableCellWidth::Execute(PropertyContainer& container, ByteReader*) {
  // Appended and not assigned: a row may carry several such modifiers, and assigning would keep
  // only the last. The same holds for the other lists of the row below.
  RowInfoOf(container).preferred_cell_widths.push_back(table_cell_width);
}

void CommandPreferredTableCellWidth::Write(ByteWriter& writer) {
  WriteModifier(writer, table_cell_width.GetBytes());
}

void CommandTableCellWidth::Read(std::span<const uint8_t> operand) {
  column_width = ColumnWidthOperand::FromByteArray(operand);
}

void CommandTableCellWidth::Execute(PropertyContainer& container, ByteReader*) {
  RowInfoOf(container).column_width_actions.push_back(column_width);
}

void CommandTableCellWidth::Write(ByteWriter& writer) {
  WriteModifier(writer, column_width.GetBytes());
}

void CommandInsertTableCell::Read(std::span<const uint8_t> operand) {
  insert = InsertOperand::FromByteArray(operand);
}

void CommandInsertTableCell::Execute(PropertyContainer& container, ByteReader*) {
  // The insertion is only noted; no cell is added to the row at this point.
  RowInfoOf(container).insert_actions.push_back(insert);
}

void CommandInsertTableCell::Write(ByteWriter& writer) { WriteModifier(writer, insert.GetBytes()); }

void CommandOverrideCellBorders::Read(std::span<const uint8_t> operand) {
  overridden_borders = TableBordersOverrideOperand::FromByteArray(operand);
}

void CommandOverrideCellBorders::Execute(PropertyContainer& container, ByteReader*) {
  RowInfoOf(container).override_cell_borders_actions.push_back(overridden_borders);
}

void CommandOverrideCellBorders::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(OwnOpcode());
  // The operand's size as a fixed number; it has to match what overridden_borders.Write puts out.
  writer.WriteUInt8(11);
  overridden_borders.Write(writer);
}

void CommandCellRangeVerticalAlignment::Read(std::span<const uint8_t> operand) {
  cell_range_vertical_alignment = CellRangeVerticalAlignmentOperand::FromByteArray(operand);
}

void CommandCellRangeVerticalAlignment::Execute(PropertyContainer& container, ByteReader*) {
  // The range is kept as one entry and is not spread over its cells here.
  RowInfoOf(container).cell_range_vertical_alignment_actions.push_back(
      cell_range_vertical_alignment);
}

void CommandCellRangeVerticalAlignment::Write(ByteWriter& writer) {
  // The size byte comes from the operand's own bytes, so it follows when the operand changes,
  // unlike the fixed sizes written by some other commands here.
  WriteWithSizeByte(writer, OwnOpcode(), cell_range_vertical_alignment.GetBytes());
}

void CommandHideCellMark::Read(std::span<const uint8_t> operand) {
  cell_hide_mark = CellHideMarkOperand::FromByteArray(operand);
}

void CommandHideCellMark::Execute(PropertyContainer& container, ByteReader*) {
  RowInfoOf(container).cell_hide_mark_actions.push_back(cell_hide_mark);
}

void CommandHideCellMark::Write(ByteWriter& writer) {
  WriteWithSizeByte(writer, OwnOpcode(), cell_hide_mark.GetBytes());
}

void CommandTableRowBorderColorsBase::Read(std::span<const uint8_t> operand) {
  // Emptied first, so reading a second operand into the same command replaces the colours instead
  // of adding to them.
  colors.clear();
  // Only whole entries of four bytes are taken: an operand of 10 bytes gives two colours, and its
  // last two bytes are ignored.
  for (size_t i = 0; i + 4 <= operand.size(); i += 4)
    colors.push_back(TableBorderColorReference::FromByteArray(operand, i));
}

void CommandTableRowBorderColorsBase::Execute(PropertyContainer& container, ByteReader*) {
  // The subclass supplies nothing but the list, through Target(). The colours are added at its
  // end, so those of a second modifier follow those of the first.
  TableBorderColorReferenceList& target = Target(RowInfoOf(container));
  target.insert(target.end(), colors.begin(), colors.end());
}

void CommandTableRowBorderColorsBase::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(OwnOpcode());
  // Counts bytes and not colours: three colours write 12.
  writer.WriteUInt8(static_cast<uint8_t>(4 * colors.size()));
  for (const TableBorderColorReference& color : colors) writer.WriteBytes(color.GetBytes());
}

void CommandShadingListBase::Read(std::span<const uint8_t> operand) {
  cell_colors.clear();
  // The background colour is all that is kept of a descriptor, and Write builds new descriptors
  // from it. An incomplete descriptor at the end is ignored: 25 bytes give two colours.
  for (size_t i = 0; i + ShadingDescriptor::kSize <= operand.size(); i += ShadingDescriptor::kSize)
    cell_colors.push_back(ShadingDescriptor::FromByteArray(operand, i).BackgroundColor());
}

void CommandShadingListBase::Write(ByteWriter& writer) {
  // Colours past the 22nd are not written by this command: 30 colours give 22 descriptors and a
  // size of 220. The rest need a command of their own.
  const size_t count = std::min(cell_colors.size(), kMaxShadingColorsPerCommand);
  writer.WriteUInt16Le(OwnOpcode());
  writer.WriteUInt8(static_cast<uint8_t>(ShadingDescriptor::kSize * count));
  for (size_t i = 0; i < count; ++i) {
    ShadingDescriptor descriptor;
    descriptor.SetBackgroundColor(cell_colors[i]);
    descriptor.Write(writer);
  }
}

void CommandTableShadingBase::Execute(PropertyContainer& container, ByteReader*) {
  // For versions above the limit the command does nothing, so the row gets no colours from it.
  // CommandDefTableShd80 makes the same test, and a change here belongs there as well;
  // CommandDefineTableShadingsBase applies its colours without one.
  if (container.Factory().Version() > kLastVersionWithRowShadings) return;
  std::vector<AlphaColor>& target = Target(RowInfoOf(container));
  target.insert(target.end(), cell_colors.begin(), cell_colors.end());
}

void CommandDefTableShd80::Read(std::span<const uint8_t> operand) {
  // The two lists run in parallel, one entry per descriptor: Execute uses cell_colors and Write
  // uses descriptors.
  cell_colors.clear();
  descriptors.clear();
  for (size_t i = 0; i + ShadingDescriptor80::kSize <= operand.size();
       i += ShadingDescriptor80::kSize) {
    const ShadingDescriptor80 descriptor = ShadingDescriptor80::FromByteArray(operand, i);
    descriptors.push_back(descriptor);
    // One flat colour has to stand for the whole shading: the foreground when there is a pattern,
    // the background when the pattern is 0.
    cell_colors.push_back(descriptor.ShadingPattern() != 0 ? descriptor.ForeColor()
                                                           : descriptor.BackgroundColor());
  }
}

void CommandDefTableShd80::Execute(PropertyContainer& container, ByteReader*) {
  if (container.Factory().Version() > kLastVersionWithRowShadings) return;
  std::vector<AlphaColor>& target = RowInfoOf(container).default_cells_shading;
  target.insert(target.end(), cell_colors.begin(), cell_colors.end());
}

void CommandDefTableShd80::Write(ByteWriter& writer) {
  // Written from the descriptors, which still have their pattern. Changing cell_colors alone
  // therefore changes nothing in the output.
  const size_t count = std::min(descriptors.size(), kMaxShadingColorsPerCommand);
  writer.WriteUInt16Le(OwnOpcode());
  writer.WriteUInt8(static_cast<uint8_t>(ShadingDescriptor80::kSize * count));
  for (size_t i = 0; i < count; ++i) descriptors[i].Write(writer);
}

void CommandDefineTableShadingsBase::Execute(PropertyContainer& container, ByteReader*) {
  // These colours are collected in table_cell_info and not on the row; StartIndex() tells at which
  // cell the set of this command begins.
  std::vector<AlphaColor>& colors = container.table_cell_info->cell_colors;
  // A second or third set may come without the first: the cells before it get no colour rather
  // than the whole file failing.
  const auto start = static_cast<size_t>(StartIndex());
  // With a start of 22 and 5 colours present, 17 zeros are added, and the set begins at index 22.
  if (colors.size() < start) colors.resize(start, 0);
  // After the resize `start` is never greater than the size, which insert needs for a valid
  // position. When the two are equal the set is simply appended.
  colors.insert(colors.begin() + static_cast<std::ptrdiff_t>(start), cell_colors.begin(),
                cell_colors.end());
}

void CommandTablePropertiesException::Read(std::span<const uint8_t> operand) {
  table_auto_format_look_specifier = TLP::FromByteArray(operand);
}

void CommandTablePropertiesException::Execute(PropertyContainer& container, ByteReader*) {
  // A row holds one such value, so a later modifier replaces it; nothing is collected here.
  RowInfoOf(container).table_auto_format_look_specifier = table_auto_format_look_specifier;
}

void CommandTablePropertiesException::Write(ByteWriter& writer) {
  // This opcode has an operand of fixed length, so no size byte comes between it and the operand.
  writer.WriteUInt16Le(OwnOpcode());
  table_auto_format_look_specifier.Write(writer);
}

void RegisterTableCommands() {
  // The top three bits of an opcode tell how its operand is laid out, so opcode and Write must fit
  // together. 0xD62B >> 13 is 6, an operand that states its size, as
  // CommandVerticalMergeTableCells writes it; 0x5624 >> 13 is 2, a plain two-byte operand, as
  // CommandMergeTableCells writes it.
  static const CommandClass kClasses[] = {
      CommandClassOf<CommandChangeTableStyle>(0x563A),
      CommandClassOf<CommandTableDefinition>(0xD608),
      CommandClassOf<CommandPreferredTableWidth>(0xF614),
      CommandClassOf<CommandWidthIndent>(0xF661),
      CommandClassOf<CommandTableAutoFit>(0x3615),
      CommandClassOf<CommandTableAlignment>(0x548A),
      CommandClassOf<CommandTableBorders>(0xD613),
      CommandClassOf<CommandTableBorders80>(0xD605),
      CommandClassOf<CommandCellSpacing>(0xD633),
      CommandClassOf<CommandCellMarginDefault>(0xD634),
      CommandClassOf<CommandTableBackgroundColor>(0xD660),
      CommandClassOf<CommandTableOverlap>(0x3465),
      CommandClassOf<CommandTableHorizontalPosition>(0x940E),
      CommandClassOf<CommandTableVerticalPosition>(0x940F),
      CommandClassOf<CommandLeftFromText>(0x9410),
      CommandClassOf<CommandRightFromText>(0x941E),
      CommandClassOf<CommandTopFromText>(0x9411),
      CommandClassOf<CommandBottomFromText>(0x941F),
      CommandClassOf<CommandTableStyleRowBandSize>(0x3488),
      CommandClassOf<CommandTableStyleColBandSize>(0x3489),
      CommandClassOf<CommandTableRowHeight>(0x9407),
      CommandClassOf<CommandTableDxaLeft>(0x9601),
      CommandClassOf<CommandTableDxaGapHalf>(0x9602),
      CommandClassOf<CommandWidthBefore>(0xF617),
      CommandClassOf<CommandWidthAfter>(0xF618),
      CommandClassOf<CommandMergeTableCells>(0x5624),
      CommandClassOf<CommandSplitTableCells>(0x5625),
      CommandClassOf<CommandVerticalMergeTableCells>(0xD62B),
      CommandClassOf<CommandPreferredTableCellWidth>(0xD635),
      CommandClassOf<CommandTableCellWidth>(0x7623),
      CommandClassOf<CommandInsertTableCell>(0x7621),
      CommandClassOf<CommandCellMargin>(0xD632),
      CommandClassOf<CommandOverrideCellBorders>(0xD62F),
      CommandClassOf<CommandCellRangeVerticalAlignment>(0xD62C),
      CommandClassOf<CommandHideCellMark>(0xD642),
      CommandClassOf<CommandTopBorderColors>(0xD61A),
      CommandClassOf<CommandLeftBorderColors>(0xD61B),
      CommandClassOf<CommandBottomBorderColors>(0xD61C),
      CommandClassOf<CommandRightBorderColors>(0xD61D),
      CommandClassOf<CommandTableShading>(0xD612),
      CommandClassOf<CommandTableShading2>(0xD616),
      CommandClassOf<CommandTableShading3>(0xD60C),
      CommandClassOf<CommandDefTableShd80>(0xD609),
      CommandClassOf<CommandTablePropertiesException>(0x740A),
      CommandClassOf<CommandDefineTableShadings>(0xD670),
      CommandClassOf<CommandDefineTableShadings2nd>(0xD671),
      CommandClassOf<CommandDefineTableShadings3rd>(0xD672),
  };
  CommandFactory::RegisterCommandClasses(kClasses);
}

}  // namespace qw::doc
