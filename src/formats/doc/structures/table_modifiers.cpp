/*
 * Turns decoded table, row and cell modifiers into changes on a PropertyContainer. Each entry of
 * the table at the end ties an opcode to the operand kind it is decoded as, the change type it
 * counts as and the handler that applies it. Handlers take the operand out of the ModifierValue
 * and either set a property at once or append to a list of the row info, where order of arrival is
 * kept. The container's table, row or cell info that a handler writes to must exist before it
 * runs. Two small functions go the other way and produce the codes for alignment and row height.
 */
#include "formats/doc/structures/table_modifiers.h"

#include <algorithm>
#include <cstdlib>

#include "model/core/unit_converters.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/unit_properties.h"

namespace qw::doc {

// The reverse of ApplyAlignment: Center gives 1 here and 1 is read there as Center. Any value
// other than Center and Right gives 0, so it comes back as Left.
int32_t TableAlignmentCode(RichEditTableRowAlignment value) {
  return value == RichEditTableRowAlignment::Center  ? 1
         : value == RichEditTableRowAlignment::Right ? 2
                                                     : 0;
}

// The reverse of ApplyRowHeight: the sign carries the type, so an exact 300 becomes -300 and a
// least height of 300 stays 300. An automatic height has to come with 0 twips, since a positive
// word reads back as a least height.
int32_t RowHeightWord(HeightUnitType type, int32_t twips) {
  return type == HeightUnitType::Exact ? -twips : twips;
}

namespace {

// Dereferences both pointers without a test, so the table info and its properties must be in place
// before any table handler runs.
TableProperties& TablePropertiesOf(PropertyContainer& container) {
  return *container.table_info->table_properties;
}

// The row counterpart: table_row_info must be set before a row handler runs.
TableRowInfo& RowInfoOf(PropertyContainer& container) { return *container.table_row_info; }

// Lengths arrive in twips while the model keeps its own units; handlers that store a length go
// through here so that the two are not mixed.
int32_t Converted(const PropertyContainer& container, int32_t twips) {
  return container.UnitConverter().TwipsToModelUnits(twips);
}

// Stores only the index; nothing is looked up in a style list at this point.
void ApplyTableStyle(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  container.table_info->table_style_index = IntValue(value);
}

// Replaces the whole definition, so when several arrive the last one holds.
void ApplyDefinition(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  container.table_info->table_definition = std::get<TableDefinitionOperand>(value);
}

// A width with its unit; a twips value is converted to model units before it is applied.
void SetWidthUnit(WidthUnit& unit, const PropertyContainer& container, WidthUnitOperand operand) {
  // Other unit types are not lengths in twips, so their number must pass unchanged. The operand is
  // taken by value, which leaves the one inside the ModifierValue as it was decoded.
  if (operand.type == WidthUnitType::ModelUnits)
    operand.value = static_cast<int16_t>(Converted(container, operand.value));
  unit.SetType(operand.type);
  unit.SetValue(operand.value);
}

void ApplyPreferredWidth(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  SetWidthUnit(TablePropertiesOf(container).PreferredWidth(), container,
               std::get<WidthUnitOperand>(value));
}

void ApplyIndent(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  SetWidthUnit(TablePropertiesOf(container).TableIndent(), container,
               std::get<WidthUnitOperand>(value));
}

// Besides the width, a flag records that the modifier was present, so that a width of 0 given by
// the file can be told from no width at all.
void ApplyWidthBefore(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  TableRowInfo& info = RowInfoOf(container);
  SetWidthUnit(info.table_row_properties->WidthBefore(), container,
               std::get<WidthUnitOperand>(value));
  info.width_before_assign = true;
}

// Unlike the width before the row, this one sets no flag: only the width itself is stored.
void ApplyWidthAfter(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  SetWidthUnit(RowInfoOf(container).table_row_properties->WidthAfter(), container,
               std::get<WidthUnitOperand>(value));
}

// Any non-zero value selects the autofit layout; 0 selects the fixed one.
void ApplyAutoFit(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  TablePropertiesOf(container).SetTableLayout(
      IntValue(value) != 0 ? RichEditTableLayoutType::Autofit : RichEditTableLayoutType::Fixed);
}

// Serves both alignment opcodes, which share their codes. Left is the starting value, so a code
// other than 1 or 2, a negative one included, ends as Left.
void ApplyAlignment(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  RichEditTableRowAlignment alignment = RichEditTableRowAlignment::Left;
  if (IntValue(value) == 1) alignment = RichEditTableRowAlignment::Center;
  if (IntValue(value) == 2) alignment = RichEditTableRowAlignment::Right;
  TablePropertiesOf(container).SetTableAlignment(alignment);
}

void ApplyBorders(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  std::get<TableBordersOperand>(value).ApplyProperties(TablePropertiesOf(container).Borders(),
                                                       container.UnitConverter());
}

// Same target as ApplyBorders with a different operand type. Both write to the Borders of the
// table, so where a file carries both forms the later one is applied on top of the earlier.
void ApplyBorders80(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  std::get<TableBordersOperand80>(value).ApplyProperties(TablePropertiesOf(container).Borders(),
                                                         container.UnitConverter());
}

// Only the width unit of the operand is used here; which sides it names plays no part in the
// spacing of the table.
void ApplyCellSpacing(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  SetWidthUnit(TablePropertiesOf(container).CellSpacing(), container,
               std::get<CellSpacingOperand>(value).width_unit);
}

// Decoded as the same operand kind as the cell spacing, but applied to the cell margins of the
// table through the operand's own ApplyProperties. It works on a copy because the value is const.
void ApplyCellMarginDefault(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  CellSpacingOperand spacing = std::get<CellSpacingOperand>(value);
  spacing.ApplyProperties(TablePropertiesOf(container).CellMargins(), container.UnitConverter());
}

// Of the whole shading descriptor only the resulting fill colour is kept.
void ApplyBackgroundColor(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  TablePropertiesOf(container).SetBackgroundColor(std::get<ShadingDescriptor>(value).FillColor());
}

// The file says the table may not overlap others.
void ApplyOverlap(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The sense is turned round: the file's 1 forbids overlap and stores false, its 0 allows overlap
  // and stores true.
  TablePropertiesOf(container).SetIsTableOverlap(IntValue(value) == 0);
}

// 0, -4, -8, -12, -16 name an alignment (left, centre, right, inside, outside); any other value
// is a position in twips.
void ApplyHorizontalPosition(PropertyContainer& container, const ModifierValue& value,
                             ByteReader*) {
  TableFloatingPosition& position = TablePropertiesOf(container).FloatingPosition();
  // Set before the value is looked at, so a named alignment makes the text wrap around the table
  // just as a measured position does.
  position.SetTextWrapping(TextWrapping::Around);
  switch (IntValue(value)) {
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
      // Only the exact codes above are names: -4 centres the table, while -5 or 720 is a distance
      // and needs converting. A distance equal to one of the codes cannot be expressed.
      position.SetTableHorizontalPosition(Converted(container, IntValue(value)));
      break;
  }
}

// 0, -4, -8, -12, -16, -20 name an alignment (inline, top, centre, bottom, inside, outside);
// any other value is a position in twips.
void ApplyVerticalPosition(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  TableFloatingPosition& position = TablePropertiesOf(container).FloatingPosition();
  // As for the horizontal position, the modifier turns on wrapping whatever its value is.
  position.SetTextWrapping(TextWrapping::Around);
  // The codes are not those of the horizontal switch: -4 is Top here but Center there, and -20 is
  // a name only here. The two lists must not be merged.
  switch (IntValue(value)) {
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
      position.SetTableVerticalPosition(Converted(container, IntValue(value)));
      break;
  }
}

// The setter is a template argument, so each of the four distances gets a plain function with the
// handler signature that the modifier table can point to. Unlike the position handlers it leaves
// the text wrapping alone.
template <void (TableFloatingPosition::*Set)(int32_t)>
void ApplyFromText(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (TablePropertiesOf(container).FloatingPosition().*Set)(Converted(container, IntValue(value)));
}

// A band size is a number of rows or columns, not a length, so it is passed on without unit
// conversion.
template <void (TableProperties::*Set)(int32_t)>
void ApplyBandSize(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (TablePropertiesOf(container).*Set)(IntValue(value));
}

// Positive: the least height; 0: automatic; negative: the exact height.
void ApplyRowHeight(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The sign is needed for the type and is lost in the value, so the word is kept whole until both
  // are set. For example -300 gives Exact with 300 twips converted, 300 gives Minimum with the
  // same length, and 0 gives Auto with 0.
  const int32_t word = IntValue(value);
  RowHeight& height = RowInfoOf(container).table_row_properties->Height();
  height.SetType(word > 0 ? HeightUnitType::Minimum
                          : (word == 0 ? HeightUnitType::Auto : HeightUnitType::Exact));
  height.SetValue(Converted(container, std::abs(word)));
}

// The flag marks the left edge as given by the file; without it an edge of 0 would look the same
// as a missing one.
void ApplyRowLeft(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  TableRowInfo& info = RowInfoOf(container);
  info.row_left = Converted(container, IntValue(value));
  info.row_left_assigned = true;
}

// The row may not break across pages.
void ApplyCantSplit(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  RowInfoOf(container).table_row_properties->SetCantSplit(IntValue(value) != 0);
}

// The row repeats at the top of every page the table continues on.
void ApplyHeaderRow(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  RowInfoOf(container).table_row_properties->SetHeader(IntValue(value) != 0);
}

// Half the gap between cells; a negative value is ignored.
void ApplyGapHalf(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Leaving early also leaves the flag untouched, so an offset set by an earlier modifier stays in
  // force.
  if (IntValue(value) < 0) return;
  TableRowInfo& info = RowInfoOf(container);
  info.row_left_offset = Converted(container, IntValue(value));
  info.row_left_offset_assigned = true;
}

// Merges and splits go into one list with Split telling them apart, so their order relative to
// each other survives. Separate lists would lose it.
template <bool Split>
void ApplyMerge(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const CellPairOperand& cells = std::get<CellPairOperand>(value);
  RowInfoOf(container).horizontal_merging.push_back({cells.first, cells.second, Split});
}

// The pair is read differently from that of ApplyMerge: the first number is the cell and the
// second is a merge code, translated before it is stored.
void ApplyVerticalMerge(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const CellPairOperand& cell = std::get<CellPairOperand>(value);
  RowInfoOf(container).vertical_merging.push_back({cell.first, DocToVerticalMerging(cell.second)});
}

// The operands kept for the row's cells, replayed when the row ends.
template <typename T, std::vector<T> TableRowInfo::*List>
void KeepForCells(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  (RowInfoOf(container).*List).push_back(std::get<T>(value));
}

// One colour reference of 4 bytes per cell.
template <TableBorderColorReferenceList TableRowInfo::*List>
void ApplyBorderColors(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const TableBorderColorReferenceList& colors = std::get<TableBorderColorReferenceList>(value);
  TableBorderColorReferenceList& target = RowInfoOf(container).*List;
  // Appended rather than assigned, so the colours of a further modifier for the same side follow
  // those already there.
  target.insert(target.end(), colors.begin(), colors.end());
}

// Row shadings of files up to version 217.
template <std::vector<AlphaColor> TableRowInfo::*List>
void ApplyRowShadings(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The row's colours are dropped for newer versions before the operand is even taken out, so the
  // target list stays as it was.
  if (container.Factory().Version() > kLastVersionWithRowShadings) return;
  const std::vector<AlphaColor>& colors = std::get<std::vector<AlphaColor>>(value);
  std::vector<AlphaColor>& target = RowInfoOf(container).*List;
  target.insert(target.end(), colors.begin(), colors.end());
}

// 2-byte shading descriptors: the colour each paints.
void ApplyDefaultShadings80(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The same version limit as for the other row shadings, applied to the older descriptor form.
  // The results go to a list of their own, default_cells_shading.
  if (container.Factory().Version() > kLastVersionWithRowShadings) return;
  std::vector<AlphaColor>& target = RowInfoOf(container).default_cells_shading;
  for (const ShadingDescriptor80& descriptor : std::get<std::vector<ShadingDescriptor80>>(value))
    target.push_back(descriptor.FillColor());
}

// The colours of cells from a first index on (0, 22 or 44: one modifier holds 22 cells). A
// second or third set may come without the first: the cells before it get no colour rather than
// the whole file failing.
template <size_t Start>
void ApplyCellShadings(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const std::vector<AlphaColor>& shadings = std::get<std::vector<AlphaColor>>(value);
  std::vector<AlphaColor>& colors = container.table_cell_info->cell_colors;
  // Makes the insert position below valid, since an iterator past the end must not be formed. With
  // Start 0 it never does anything.
  if (colors.size() < Start) colors.resize(Start, 0);
  // If only a second set of 5 colours arrives, the list is first filled with 22 zeros and then
  // grows to 27, the new colours standing at 22 to 26.
  colors.insert(colors.begin() + static_cast<std::ptrdiff_t>(Start), shadings.begin(),
                shadings.end());
}

// The table look of the row.
void ApplyLook(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // One value for the row, not a list: a later look replaces an earlier one.
  RowInfoOf(container).table_auto_format_look_specifier = std::get<TLP>(value);
}

using K = OperandKind;
using R = TableRowInfo;
using T = TableProperties;
namespace op = table_opcodes;
// Short names for the change types used in the table below; they say whether an entry counts as a
// table, row or cell change.
constexpr ChangeActionType kTable = ChangeActionType::Table;
constexpr ChangeActionType kRow = ChangeActionType::TableRow;
constexpr ChangeActionType kCell = ChangeActionType::TableCell;

// The operand kind and the handler of an entry must agree: std::get throws when the value holds
// another type than the handler asks for. Kinds may share a type, as the two cell border entries
// do, which decode differently but fill the same list. Two opcodes may also share a handler, as
// the alignment and cannot-split pairs do. A new modifier needs its opcode in the header and one
// entry here.
constexpr ModifierEntry kTableModifiers[] = {
    {op::kTableStyle, K::Short, kTable, ApplyTableStyle},
    {op::kDefinition, K::TableDefinition, kTable, ApplyDefinition},
    {op::kPreferredWidth, K::WidthUnit, kTable, ApplyPreferredWidth},
    {op::kIndent, K::WidthUnit, kTable, ApplyIndent},
    {op::kAutoFit, K::Bool, kTable, ApplyAutoFit},
    {op::kAlignment, K::Short, kTable, ApplyAlignment},
    {op::kAlignment90, K::Short, kTable, ApplyAlignment},
    {op::kBorders, K::TableBorders, kTable, ApplyBorders},
    {op::kBorders80, K::TableBorders80, kTable, ApplyBorders80},
    {op::kCellSpacing, K::CellSpacing, kTable, ApplyCellSpacing},
    {op::kCellMarginDefault, K::CellSpacing, kTable, ApplyCellMarginDefault},
    {op::kBackgroundColor, K::Shading, kTable, ApplyBackgroundColor},
    {op::kOverlap, K::Bool, kTable, ApplyOverlap},
    {op::kHorizontalPosition, K::Short, kTable, ApplyHorizontalPosition},
    {op::kVerticalPosition, K::Short, kTable, ApplyVerticalPosition},
    {op::kLeftFromText, K::Short, kTable, ApplyFromText<&TableFloatingPosition::SetLeftFromText>},
    {op::kRightFromText, K::Short, kTable, ApplyFromText<&TableFloatingPosition::SetRightFromText>},
    {op::kTopFromText, K::Short, kTable, ApplyFromText<&TableFloatingPosition::SetTopFromText>},
    {op::kBottomFromText, K::Short, kTable,
     ApplyFromText<&TableFloatingPosition::SetBottomFromText>},
    {op::kRowBandSize, K::Byte, kTable, ApplyBandSize<&T::SetTableStyleRowBandSize>},
    {op::kColumnBandSize, K::Byte, kTable, ApplyBandSize<&T::SetTableStyleColBandSize>},
    {op::kRowHeight, K::Short, kRow, ApplyRowHeight},
    {op::kCantSplit, K::Bool, kRow, ApplyCantSplit},
    {op::kCantSplit90, K::Bool, kRow, ApplyCantSplit},
    {op::kHeaderRow, K::Bool, kRow, ApplyHeaderRow},
    {op::kRowLeft, K::Twips, kRow, ApplyRowLeft},
    {op::kGapHalf, K::Twips, kRow, ApplyGapHalf},
    {op::kWidthBefore, K::WidthUnit, kRow, ApplyWidthBefore},
    {op::kWidthAfter, K::WidthUnit, kRow, ApplyWidthAfter},
    {op::kMergeCells, K::CellPair, kRow, ApplyMerge<false>},
    {op::kSplitCells, K::CellPair, kRow, ApplyMerge<true>},
    {op::kVerticalMerge, K::CellPair, kRow, ApplyVerticalMerge},
    {op::kPreferredCellWidth, K::CellWidth, kRow,
     KeepForCells<TableCellWidthOperand, &R::preferred_cell_widths>},
    {op::kCellRangeWidth, K::CellRangeWidth, kRow,
     KeepForCells<ColumnWidthOperand, &R::column_width_actions>},
    {op::kInsertCells, K::InsertCells, kRow, KeepForCells<InsertOperand, &R::insert_actions>},
    {op::kCellMargin, K::CellSpacing, kRow,
     KeepForCells<CellSpacingOperand, &R::cell_margins_actions>},
    {op::kCellBorders, K::BorderOverride, kRow,
     KeepForCells<TableBordersOverrideOperand, &R::override_cell_borders_actions>},
    {op::kCellBorders80, K::BorderOverride80, kRow,
     KeepForCells<TableBordersOverrideOperand, &R::override_cell_borders_actions>},
    {op::kCellVerticalAlignment, K::CellAlignment, kRow,
     KeepForCells<CellRangeVerticalAlignmentOperand, &R::cell_range_vertical_alignment_actions>},
    {op::kHideCellMark, K::HideCellMark, kRow,
     KeepForCells<CellHideMarkOperand, &R::cell_hide_mark_actions>},
    {op::kTopBorderColors, K::BorderColors, kRow, ApplyBorderColors<&R::top_borders>},
    {op::kLeftBorderColors, K::BorderColors, kRow, ApplyBorderColors<&R::left_borders>},
    {op::kBottomBorderColors, K::BorderColors, kRow, ApplyBorderColors<&R::bottom_borders>},
    {op::kRightBorderColors, K::BorderColors, kRow, ApplyBorderColors<&R::right_borders>},
    {op::kRowShadings, K::ShadingList, kRow, ApplyRowShadings<&R::cell_shading1>},
    {op::kRowShadings2, K::ShadingList, kRow, ApplyRowShadings<&R::cell_shading2>},
    {op::kRowShadings3, K::ShadingList, kRow, ApplyRowShadings<&R::cell_shading3>},
    {op::kDefaultShadings80, K::Shading80List, kRow, ApplyDefaultShadings80},
    {op::kLook, K::TableLook, kRow, ApplyLook},
    {op::kCellShadings, K::ShadingList, kCell, ApplyCellShadings<0>},
    {op::kCellShadings2, K::ShadingList, kCell, ApplyCellShadings<22>},
    {op::kCellShadings3, K::ShadingList, kCell, ApplyCellShadings<44>},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run of the program.
std::span<const ModifierEntry> TableModifierEntries() { return kTableModifiers; }

}  // namespace qw::doc
