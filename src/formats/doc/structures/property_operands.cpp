/*
 * Converts the operand bytes of tab, width, cell-range, border and table-definition modifiers into
 * small structs and back, and applies some of them to the model. Reading starts at the operand's
 * first content byte, while the Write of a tab change and of a table definition also puts the size
 * prefix in front, so their output is longer than what their readers take. Border operands reach
 * the model by one path: the current BorderInfo is fetched, a descriptor changes it, and SetBorder
 * stores it. Values stay in file units in the structs, and the unit converter is used where they
 * meet the model.
 */
#include "formats/doc/structures/property_operands.h"

#include <algorithm>
#include <array>

#include "base/byte_writer.h"
#include "model/core/unit_converters.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/tables/table_styles.h"

namespace qw::doc {
namespace {

// Both limits fit in 16 bits, so the cast cannot wrap: 40000 becomes 31680 and -40000 becomes
// -31680.
int16_t LimitTwips(int32_t twips) { return static_cast<int16_t>(std::clamp(twips, -31680, 31680)); }

// The position in this array is the look index stored in the file, so entries must keep their
// order: index 0 is Normal Table and index 16 is Table Grid 1. With fewer than 40 names the tail
// would be filled with null pointers, which the range check in TLP::GetTableStyle would let
// through.
constexpr std::array<const char16_t*, 40> kTableLookStyleNames = {
    u"Normal Table",       u"Table Simple 1",     u"Table Simple 2",     u"Table Simple 3",
    u"Table Classic 1",    u"Table Classic 2",    u"Table Classic 3",    u"Table Classic 4",
    u"Table Colorful 1",   u"Table Colorful 2",   u"Table Colorful 3",   u"Table Columns 1",
    u"Table Columns 2",    u"Table Columns 3",    u"Table Columns 4",    u"Table Columns 5",
    u"Table Grid 1",       u"Table Grid 2",       u"Table Grid 3",       u"Table Grid 4",
    u"Table Grid 5",       u"Table Grid 6",       u"Table Grid 7",       u"Table Grid 8",
    u"Table List 1",       u"Table List 2",       u"Table List 3",       u"Table List 4",
    u"Table List 5",       u"Table List 6",       u"Table List 7",       u"Table List 8",
    u"Table 3D effects 1", u"Table 3D effects 2", u"Table 3D effects 3", u"Table Contemporary",
    u"Table Elegant",      u"Table Professional", u"Table Subtle 1",     u"Table Subtle 2",
};

}  // namespace

// Codes without an entry keep the defaults of the members. For example 0x0A gives alignment code 2
// and leader code 1, a right-aligned stop with dots, while 0x0C has alignment code 4 and becomes a
// left-aligned stop with dots.
TabDescriptor TabDescriptor::Create(uint8_t tbd) {
  TabDescriptor descriptor;
  // Both arrays are indexed by the file code, so their order must agree with CalcTabAlignmentCode
  // and CalcTabLeaderCode, which do the reverse.
  static constexpr TabAlignmentType kAlignments[] = {
      TabAlignmentType::Left, TabAlignmentType::Center, TabAlignmentType::Right,
      TabAlignmentType::Decimal};
  static constexpr TabLeaderType kLeaders[] = {TabLeaderType::None,      TabLeaderType::Dots,
                                               TabLeaderType::Hyphens,   TabLeaderType::Underline,
                                               TabLeaderType::ThickLine, TabLeaderType::MiddleDots};
  const uint8_t jc = tbd & 0x07;
  const uint8_t tlc = (tbd >> 3) & 0x07;
  // The bounds here and on the leader are the last indexes of the arrays; a three-bit code can
  // reach 7, which would read past either one.
  if (jc <= 3) descriptor.tab_alignment = kAlignments[jc];
  if (tlc <= 5) descriptor.tab_leader = kLeaders[tlc];
  return descriptor;
}

TabDescriptor TabDescriptor::Create(TabAlignmentType alignment, TabLeaderType leader) {
  TabDescriptor descriptor;
  descriptor.tab_alignment = alignment;
  descriptor.tab_leader = leader;
  return descriptor;
}

// Alignments without a code of their own are written as 0, which reads back as Left.
uint8_t TabDescriptor::CalcTabAlignmentCode(TabAlignmentType alignment) {
  switch (alignment) {
    case TabAlignmentType::Center:
      return 1;
    case TabAlignmentType::Right:
      return 2;
    case TabAlignmentType::Decimal:
      return 3;
    default:
      return 0;
  }
}

uint8_t TabDescriptor::CalcTabLeaderCode(TabLeaderType leader) {
  switch (leader) {
    case TabLeaderType::Dots:
      return 1;
    case TabLeaderType::Hyphens:
      return 2;
    case TabLeaderType::Underline:
      return 3;
    case TabLeaderType::ThickLine:
      return 4;
    case TabLeaderType::MiddleDots:
      return 5;
    default:
      return 0;
  }
}

// The leader code is multiplied by 8 to move it into bits 3-5, above the alignment. Right with
// dots gives 2 + 8 * 1 = 10, the byte 0x0A that Create splits again.
uint8_t TabDescriptor::ToByte() const {
  return static_cast<uint8_t>(CalcTabAlignmentCode(tab_alignment) +
                              8 * CalcTabLeaderCode(tab_leader));
}

void TabDescriptor::Write(ByteWriter& writer) const { writer.WriteUInt8(ToByte()); }

// Byte 0 is the deleted count, and the added part starts where the deleted entries end. How long
// those entries are is left to the virtual ReadDeletedTabs, so both operand forms share this walk.
// With one deleted stop the added count is at byte 3 in the plain form and at byte 5 in the close
// form.
void TabsOperandBase::ReadFrom(std::span<const uint8_t> bytes) {
  const size_t used = ReadDeletedTabs(bytes, 1);
  ReadAddedTabs(bytes, 1 + used);
}

// The count always comes from byte 0, while index says where the positions start. Positions cut
// off by the end of the operand are not stored: a count of 5 in a 4-byte operand gives one
// position.
size_t TabsOperandBase::ReadDeletedTabs(std::span<const uint8_t> bytes, size_t index) {
  const uint8_t count = ByteAt(bytes, 0);
  deleted_tabs_positions.clear();
  for (size_t i = 0; i < count && index + 2 * i + 1 < bytes.size(); ++i)
    deleted_tabs_positions.push_back(ShortAt(bytes, index + 2 * i));
  // The length follows from the declared count, not from the positions stored. For a cut operand
  // the added part then starts beyond the end, where the count reads as 0, so no leftover bytes
  // are taken for added stops.
  return 2 * size_t{count};
}

// The tolerances form a block of their own after all the positions, so the base can read the
// positions unchanged and only the length doubles: 3 deleted stops take 6 bytes of positions and 6
// of tolerances, which puts the added count at byte 13.
size_t TabsOperandClose::ReadDeletedTabs(std::span<const uint8_t> bytes, size_t index) {
  return 2 * TabsOperandBase::ReadDeletedTabs(bytes, index);
}

// The layout is a count, all the positions, then one descriptor byte for each stop. With index 3
// and a count of 2, positions are at bytes 4 to 7 and descriptors at 8 and 9; if the operand ends
// after byte 8, only the first stop is kept. The two vectors always grow together, which AddTabs
// relies on.
void TabsOperandBase::ReadAddedTabs(std::span<const uint8_t> bytes, size_t index) {
  const uint8_t count = ByteAt(bytes, index);
  const size_t positions = index + 1;
  const size_t descriptors = positions + 2 * size_t{count};
  added_tabs_positions.clear();
  added_tabs.clear();
  // Only stops whose position and descriptor both lie in the operand.
  for (size_t i = 0; i < count && descriptors + i < bytes.size(); ++i) {
    added_tabs_positions.push_back(ShortAt(bytes, positions + 2 * i));
    added_tabs.push_back(TabDescriptor::Create(bytes[descriptors + i]));
  }
}

std::unique_ptr<TabsOperand> TabsOperand::FromByteArray(std::span<const uint8_t> bytes) {
  auto operand = std::make_unique<TabsOperand>();
  operand->ReadFrom(bytes);
  return operand;
}

std::unique_ptr<TabsOperandClose> TabsOperandClose::FromByteArray(std::span<const uint8_t> bytes) {
  auto operand = std::make_unique<TabsOperandClose>();
  operand->ReadFrom(bytes);
  return operand;
}

// Needs a descriptor in added_tabs for each added position, since both are read with the same
// index. A deleted stop is identified by its position; its alignment and leader are only
// placeholders.
void TabsOperandBase::AddTabs(TabFormattingInfo& info,
                              const IDocumentModelUnitConverter& converter) const {
  for (const int32_t position : deleted_tabs_positions) {
    info.Add(TabInfo(converter.TwipsToModelUnits(position), TabAlignmentType::Left,
                     TabLeaderType::None, {.deleted = true}));
  }
  for (size_t i = 0; i < added_tabs_positions.size(); ++i) {
    info.Add(TabInfo(converter.TwipsToModelUnits(added_tabs_positions[i]),
                     added_tabs[i].tab_alignment, added_tabs[i].tab_leader, {}));
  }
}

// Replaces whatever the operand held. Positions are converted to twips but not yet limited to the
// file's range, which Write does.
void TabsOperandBase::ConvertFromFormattingTabInfo(const TabFormattingInfo& info,
                                                   const IDocumentModelUnitConverter& converter) {
  deleted_tabs_positions.clear();
  added_tabs_positions.clear();
  added_tabs.clear();
  for (const TabInfo& tab : info.List()) {
    const int32_t twips = converter.ModelUnitsToTwips(tab.position);
    if (tab.deleted) {
      deleted_tabs_positions.push_back(twips);
    } else {
      added_tabs_positions.push_back(twips);
      added_tabs.push_back(TabDescriptor::Create(tab.alignment, tab.leader));
    }
  }
  // The size byte counts 2 bytes a deleted stop and 3 an added one: past 64 stops it overflows.
  // Stops that remove a parent's go first, then the last added ones.
  const auto added_limit = static_cast<size_t>(kMaxWrittenTabCount);
  if (added_tabs_positions.size() > added_limit) {
    added_tabs_positions.resize(added_limit);
    added_tabs.resize(added_limit);
  }
  // Deleted stops get the room the added ones leave. With 60 added and 10 deleted stops, only the
  // first 4 deleted ones stay; with 64 or more added, none do.
  const size_t deleted_limit = added_limit - added_tabs_positions.size();
  if (deleted_tabs_positions.size() > deleted_limit) deleted_tabs_positions.resize(deleted_limit);
}

// Counts are limited again because the vectors are public and may not come from
// ConvertFromFormattingTabInfo. Taking the smaller of the two added sizes keeps the descriptor
// loop inside added_tabs. Here deleted stops claim the room first, which makes no difference for
// lists already cut by the conversion.
void TabsOperandBase::Write(ByteWriter& writer) const {
  const size_t deleted = std::min<size_t>(deleted_tabs_positions.size(), kMaxWrittenTabCount);
  const size_t added = std::min<size_t>({added_tabs_positions.size(), added_tabs.size(),
                                         static_cast<size_t>(kMaxWrittenTabCount) - deleted});
  // The 2 stands for the two count bytes, and the size byte does not count itself. Two deleted and
  // three added stops give 4 + 9 + 2 = 15; the largest case, 64 added stops, gives 194 and still
  // fits a byte.
  writer.WriteUInt8(static_cast<uint8_t>(2 * deleted + 3 * added + 2));
  writer.WriteUInt8(static_cast<uint8_t>(deleted));
  for (size_t i = 0; i < deleted; ++i)
    writer.WriteUInt16Le(static_cast<uint16_t>(LimitTwips(deleted_tabs_positions[i])));
  writer.WriteUInt8(static_cast<uint8_t>(added));
  for (size_t i = 0; i < added; ++i)
    writer.WriteUInt16Le(static_cast<uint16_t>(LimitTwips(added_tabs_positions[i])));
  for (size_t i = 0; i < added; ++i) added_tabs[i].Write(writer);
}

// The unit is the byte at start and the signed value the two bytes after it, left in the file's
// units, so a width in ModelUnits is still in twips here.
WidthUnitOperand WidthUnitOperand::FromByteArray(std::span<const uint8_t> bytes, size_t start) {
  WidthUnitOperand operand;
  operand.type = DocToWidthUnitType(ByteAt(bytes, start));
  operand.value = ShortAt(bytes, start + 1);
  return operand;
}

WidthUnitOperand WidthUnitOperand::NonNegativeFromByteArray(std::span<const uint8_t> bytes,
                                                            size_t start) {
  WidthUnitOperand operand = FromByteArray(bytes, start);
  operand.value = std::max<int16_t>(operand.value, 0);
  return operand;
}

// Only ModelUnits is a length that needs converting and the twips limit. The values of other units
// are stored as they are, saturated to 16 bits so that 40000 becomes 32767 instead of wrapping to
// a negative number.
void WidthUnitOperand::ConvertFromWidthUnitInfo(WidthUnitType unit_type, int32_t unit_value,
                                                const IDocumentModelUnitConverter& converter) {
  type = unit_type;
  switch (unit_type) {
    case WidthUnitType::Nil:
      value = 0;
      break;
    case WidthUnitType::ModelUnits:
      value = LimitTwips(converter.ModelUnitsToTwips(unit_value));
      break;
    default:
      value = static_cast<int16_t>(std::clamp<int32_t>(unit_value, -32768, 32767));
      break;
  }
}

// An Auto width is written with the value 0 whatever the member holds; the member itself is not
// changed.
std::vector<uint8_t> WidthUnitOperand::GetBytes() const {
  // Going through an unsigned type makes the shift below yield the plain high byte for negative
  // values too: -2 is written as FE FF.
  const auto bits = static_cast<uint16_t>(type == WidthUnitType::Auto ? 0 : value);
  return {WidthUnitTypeToDoc(type), static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

// The bytes 02 05 mean cells 2 to 4. An end byte of 0 gives -1, an empty range, which is why
// end_index is a wider signed type than the byte; the writers add the 1 back.
CellRange CellRange::FromByteArray(std::span<const uint8_t> bytes) {
  return {ByteAt(bytes, 0), ByteAt(bytes, 1) - 1};
}

// Five bytes: the two of the range, then the width unit at byte 2.
TableCellWidthOperand TableCellWidthOperand::FromByteArray(std::span<const uint8_t> bytes) {
  TableCellWidthOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  operand.width_unit = WidthUnitOperand::NonNegativeFromByteArray(bytes, 2);
  return operand;
}

std::vector<uint8_t> TableCellWidthOperand::GetBytes() const {
  std::vector<uint8_t> bytes = {range.start_index, static_cast<uint8_t>(range.end_index + 1)};
  const std::vector<uint8_t> width = width_unit.GetBytes();
  bytes.insert(bytes.end(), width.begin(), width.end());
  return bytes;
}

CellHideMarkOperand CellHideMarkOperand::FromByteArray(std::span<const uint8_t> bytes) {
  CellHideMarkOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  // Only the value 1 hides the mark; any other byte reads as false and is written back as 0.
  operand.hide_cell_mark = ByteAt(bytes, 2) == 1;
  return operand;
}

std::vector<uint8_t> CellHideMarkOperand::GetBytes() const {
  return {range.start_index, static_cast<uint8_t>(range.end_index + 1),
          static_cast<uint8_t>(hide_cell_mark ? 1 : 0)};
}

ColumnWidthOperand ColumnWidthOperand::FromByteArray(std::span<const uint8_t> bytes) {
  ColumnWidthOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  // Unlike the width-unit operands, a negative width is kept here.
  operand.width_in_twips = ShortAt(bytes, 2);
  return operand;
}

std::vector<uint8_t> ColumnWidthOperand::GetBytes() const {
  const auto bits = static_cast<uint16_t>(width_in_twips);
  return {range.start_index, static_cast<uint8_t>(range.end_index + 1), static_cast<uint8_t>(bits),
          static_cast<uint8_t>(bits >> 8)};
}

// The second byte is a number of cells, not an end index, so it is taken without the subtraction
// CellRange makes: 02 03 inserts three cells at index 2.
InsertOperand InsertOperand::FromByteArray(std::span<const uint8_t> bytes) {
  InsertOperand operand;
  operand.start_index = ByteAt(bytes, 0);
  operand.count = ByteAt(bytes, 1);
  operand.width_in_twips = ShortAt(bytes, 2);
  return operand;
}

std::vector<uint8_t> InsertOperand::GetBytes() const {
  const auto bits = static_cast<uint16_t>(width_in_twips);
  return {start_index, count, static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

// The side mask sits between the range and the width, so the width unit starts at byte 3.
CellSpacingOperand CellSpacingOperand::FromByteArray(std::span<const uint8_t> bytes) {
  CellSpacingOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  operand.cell_borders = ByteAt(bytes, 2);
  operand.width_unit = WidthUnitOperand::NonNegativeFromByteArray(bytes, 3);
  return operand;
}

// Sides not named in cell_borders keep their margins. A mask of 5, for example, changes top and
// bottom only.
void CellSpacingOperand::ApplyProperties(CellMargins& margins,
                                         const IDocumentModelUnitConverter& converter) {
  // The converted value replaces the twips in the operand while the type stays ModelUnits. A
  // second call would convert it again, and Write expects twips, so call this once for each
  // operand read and write before applying.
  if (width_unit.type == WidthUnitType::ModelUnits)
    width_unit.value = static_cast<int16_t>(converter.TwipsToModelUnits(width_unit.value));
  auto apply = [&](MarginUnitBase& margin) {
    // Type and value change inside one update, so the margin is not left between updates with the
    // new unit and the old number.
    margin.BeginUpdate();
    margin.SetType(width_unit.type);
    margin.SetValue(width_unit.value);
    margin.EndUpdate();
  };
  if (HasSide(DocTableCellBorder::Bottom)) apply(margins.Bottom());
  if (HasSide(DocTableCellBorder::Left)) apply(margins.Left());
  if (HasSide(DocTableCellBorder::Right)) apply(margins.Right());
  if (HasSide(DocTableCellBorder::Top)) apply(margins.Top());
}

void CellSpacingOperand::Write(ByteWriter& writer) const {
  writer.WriteUInt8(range.start_index);
  writer.WriteUInt8(static_cast<uint8_t>(range.end_index + 1));
  writer.WriteUInt8(cell_borders);
  for (uint8_t byte : width_unit.GetBytes()) writer.WriteUInt8(byte);
}

CellRangeVerticalAlignmentOperand CellRangeVerticalAlignmentOperand::FromByteArray(
    std::span<const uint8_t> bytes) {
  CellRangeVerticalAlignmentOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  operand.vertical_alignment = DocToCellVerticalAlignment(ByteAt(bytes, 2));
  return operand;
}

std::vector<uint8_t> CellRangeVerticalAlignmentOperand::GetBytes() const {
  return {range.start_index, static_cast<uint8_t>(range.end_index + 1),
          CellVerticalAlignmentToDoc(vertical_alignment)};
}

// Leaves border80 empty, which marks the operand as the newer form for ApplyProperties and Write.
TableBordersOverrideOperand TableBordersOverrideOperand::FromByteArray(
    std::span<const uint8_t> bytes) {
  TableBordersOverrideOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  operand.cell_borders = ByteAt(bytes, 2);
  operand.border = BorderDescriptor::FromByteArray(bytes, 3);
  return operand;
}

TableBordersOverrideOperand TableBordersOverrideOperand::FromByteArray80(
    std::span<const uint8_t> bytes) {
  TableBordersOverrideOperand operand;
  operand.range = CellRange::FromByteArray(bytes);
  operand.cell_borders = ByteAt(bytes, 2);
  // Setting border80 is what selects the older form from here on; border keeps its defaults and is
  // not used.
  operand.border80 = BorderDescriptor97::FromByteArray(bytes, 3);
  return operand;
}

void TableBordersOverrideOperand::ApplyProperties(
    TableCellBorders& borders, const IDocumentModelUnitConverter& converter) const {
  auto apply = [&](DocTableCellBorder side, BorderBase& target) {
    if ((cell_borders & static_cast<uint8_t>(side)) == 0) return;
    // Starting from the border's current info means that anything the descriptor does not set is
    // stored back as it was, apart from negative sizes, which SetBorder raises to 0.
    BorderInfo info = target.Info();
    if (border80)
      border80->ApplyProperties(info, converter);
    else
      border.ApplyProperties(info, converter);
    SetBorder(target, info);
  };
  apply(DocTableCellBorder::Bottom, borders.BottomBorder());
  apply(DocTableCellBorder::Left, borders.LeftBorder());
  apply(DocTableCellBorder::Right, borders.RightBorder());
  apply(DocTableCellBorder::Top, borders.TopBorder());
}

void TableBordersOverrideOperand::Write(ByteWriter& writer) const {
  writer.WriteUInt8(range.start_index);
  writer.WriteUInt8(static_cast<uint8_t>(range.end_index + 1));
  writer.WriteUInt8(cell_borders);
  // The same choice as in ApplyProperties, so an operand is written in the form it was read in.
  if (border80)
    border80->Write(writer);
  else
    border.Write(writer);
}

namespace {

// Shared by both descriptor sizes. Descriptors carry no side of their own: descriptor i goes to
// targets[i], so the target order must stay that of the file, with the two inside borders last. N
// must not exceed the six targets.
template <typename Descriptor, size_t N>
void ApplyTableBorders(const std::array<Descriptor, N>& descriptors, TableBorders& borders,
                       const IDocumentModelUnitConverter& converter) {
  BorderBase* targets[] = {&borders.TopBorder(),
                           &borders.LeftBorder(),
                           &borders.BottomBorder(),
                           &borders.RightBorder(),
                           &borders.InsideHorizontalBorder(),
                           &borders.InsideVerticalBorder()};
  for (size_t i = 0; i < N; ++i) {
    BorderInfo info = targets[i]->Info();
    descriptors[i].ApplyProperties(info, converter);
    SetBorder(*targets[i], info);
  }
}

}  // namespace

// The descriptors lie back to back without a count or a side mask, so the position alone tells
// which border each one is.
TableBordersOperand TableBordersOperand::FromByteArray(std::span<const uint8_t> bytes) {
  TableBordersOperand operand;
  for (size_t i = 0; i < operand.borders.size(); ++i)
    operand.borders[i] = BorderDescriptor::FromByteArray(bytes, i * BorderDescriptor::kSize);
  return operand;
}

void TableBordersOperand::ApplyProperties(TableBorders& target,
                                          const IDocumentModelUnitConverter& converter) const {
  ApplyTableBorders(borders, target, converter);
}

void TableBordersOperand::Write(ByteWriter& writer) const {
  for (const BorderDescriptor& border : borders) border.Write(writer);
}

TableBordersOperand80 TableBordersOperand80::FromByteArray(std::span<const uint8_t> bytes) {
  TableBordersOperand80 operand;
  for (size_t i = 0; i < operand.borders.size(); ++i)
    operand.borders[i] = BorderDescriptor97::FromByteArray(bytes, i * BorderDescriptor97::kSize);
  return operand;
}

void TableBordersOperand80::ApplyProperties(TableBorders& target,
                                            const IDocumentModelUnitConverter& converter) const {
  ApplyTableBorders(borders, target, converter);
}

// The last step for cell and table borders alike. Negative widths and offsets are stored as 0, and
// one update encloses all the setters.
void SetBorder(BorderBase& border, const BorderInfo& info) {
  border.BeginUpdate();
  border.SetStyle(info.style);
  border.SetColor(info.color);
  border.SetWidth(std::max(info.width, 0));
  border.SetOffset(std::max(info.offset, 0));
  border.SetFrame(info.frame);
  border.SetShadow(info.shadow);
  border.EndUpdate();
}

void TableBordersOperand80::Write(ByteWriter& writer) const {
  for (const BorderDescriptor97& border : borders) border.Write(writer);
}

namespace {

// The result must fit the two bits that TableCellDescriptor::Write gives it; any state other than
// Restart and Continue is written as 0.
uint8_t HorizontalMergingToDoc(MergingState value) {
  if (value == MergingState::Restart) return 1;
  if (value == MergingState::Continue) return 2;
  return 0;
}

// Only two rotated directions have a code here; every other direction is written as 0.
uint8_t TextDirectionToDoc(TextDirection value) {
  if (value == TextDirection::TopToBottomRightToLeftRotated) return 1;
  if (value == TextDirection::LeftToRightTopToBottomRotated) return 3;
  return 0;
}

}  // namespace

// The record is a flag word, the preferred width at byte 2 and four 4-byte borders from byte 4, 20
// bytes in all. Flags of 0x2081 give horizontal merging code 1, vertical alignment code 1 and
// no_wrap. Bit 15 is not read.
TableCellDescriptor TableCellDescriptor::FromByteArray(std::span<const uint8_t> bytes,
                                                       size_t start) {
  TableCellDescriptor cell;
  const uint16_t flags = WordAt(bytes, start);
  cell.horizontal_merging = DocToHorizontalMerging(flags & 0x03);
  cell.text_direction = DocToTextDirection((flags >> 2) & 0x07);
  cell.vertical_merging = DocToVerticalMerging((flags >> 5) & 0x03);
  cell.vertical_alignment = DocToCellVerticalAlignment((flags >> 7) & 0x03);
  cell.type = DocToWidthUnitType((flags >> 9) & 0x07);
  cell.fit_text = (flags & 0x1000) != 0;
  cell.no_wrap = (flags & 0x2000) != 0;
  cell.hide_cell_mark = (flags & 0x4000) != 0;
  cell.preferred_width = ShortAt(bytes, start + 2);
  cell.top_border = BorderDescriptor97::FromByteArray(bytes, start + 4);
  cell.left_border = BorderDescriptor97::FromByteArray(bytes, start + 8);
  cell.bottom_border = BorderDescriptor97::FromByteArray(bytes, start + 12);
  cell.right_border = BorderDescriptor97::FromByteArray(bytes, start + 16);
  return cell;
}

void TableCellDescriptor::Write(ByteWriter& writer) const {
  // The shifts mirror the masks in FromByteArray, so a field moved in one must move in the other.
  // Each code has to fit its field, because a wider one would spill into the bits of the next. Bit
  // 15 is written as 0.
  const auto flags = static_cast<uint16_t>(
      HorizontalMergingToDoc(horizontal_merging) | TextDirectionToDoc(text_direction) << 2 |
      VerticalMergingToDoc(vertical_merging) << 5 |
      CellVerticalAlignmentToDoc(vertical_alignment) << 7 | WidthUnitTypeToDoc(type) << 9 |
      (fit_text ? 0x1000 : 0) | (no_wrap ? 0x2000 : 0) | (hide_cell_mark ? 0x4000 : 0));
  writer.WriteUInt16Le(flags);
  writer.WriteUInt16Le(static_cast<uint16_t>(preferred_width));
  // The border order is that of the reader: top, left, bottom, right.
  for (const BorderDescriptor97* border :
       {&top_border, &left_border, &bottom_border, &right_border})
    border->Write(writer);
}

// With 2 columns there are three boundaries at bytes 1, 3 and 5, and the cell descriptors start at
// byte 7. An operand of 47 bytes then holds (47 - 7) / 20 = 2 of them.
TableDefinitionOperand TableDefinitionOperand::FromByteArray(std::span<const uint8_t> bytes) {
  TableDefinitionOperand operand;
  operand.columns_count = ByteAt(bytes, 0);
  const size_t count = operand.columns_count;
  // A row of n cells has n + 1 boundaries, hence the <= in the condition; boundaries cut off by
  // the end of the operand are not added, so positions can be shorter than that.
  for (size_t i = 0; i <= count && 1 + 2 * i + 1 < bytes.size(); ++i)
    operand.positions.push_back(ShortAt(bytes, 1 + 2 * i));
  // One count byte plus 2 * (count + 1) bytes of boundaries. This follows the declared count, even
  // when fewer boundaries were read.
  const size_t cells_start = 2 * count + 3;
  if (bytes.size() > cells_start) {
    // The number of descriptors comes from the bytes left, not from columns_count, so cells may
    // hold fewer or more entries than there are columns: check its size before indexing it by
    // column. The division drops a descriptor that is cut short.
    const size_t cells = (bytes.size() - cells_start) / TableCellDescriptor::kSize;
    for (size_t i = 0; i < cells; ++i)
      operand.cells.push_back(
          TableCellDescriptor::FromByteArray(bytes, cells_start + i * TableCellDescriptor::kSize));
  }
  return operand;
}

TLP TLP::FromByteArray(std::span<const uint8_t> bytes) {
  TLP look;
  look.itl = ShortAt(bytes, 0);
  look.grfatl = WordAt(bytes, 2);
  return look;
}

void TLP::Write(ByteWriter& writer) const {
  writer.WriteUInt16Le(static_cast<uint16_t>(itl));
  writer.WriteUInt16Le(grfatl);
}

// Returns null also when the lookup yields no style, so callers must test the result. The index is
// signed in the file, and a negative one such as the default -1 means no look.
TableStyle* TLP::GetTableStyle(DocumentModel& model) const {
  if (itl < 0 || static_cast<size_t>(itl) >= kTableLookStyleNames.size()) return nullptr;
  return static_cast<TableStyle*>(
      TableStylesOf(model).GetStyleByNameBase(kTableLookStyleNames[static_cast<size_t>(itl)]));
}

// Only borders are taken from the style. Other flag bits have no effect here and are kept for
// Write.
void TLP::ApplyProperties(TableProperties& properties, DocumentModel& model) const {
  TableStyle* style = GetTableStyle(model);
  if (!style || (grfatl & 1) == 0) return;
  properties.Borders().CopyFrom(style->TableProperties().Borders());
}

// The reader locates the cells from columns_count, so positions must hold columns_count + 1
// entries or the cells will be read from the wrong place.
void TableDefinitionOperand::Write(ByteWriter& writer) const {
  const size_t length = 1 + 2 * positions.size() + TableCellDescriptor::kSize * cells.size();
  // The stored size is one more than the bytes that follow it. Two columns with three boundaries
  // and two cells take 1 + 6 + 40 = 47 bytes, and the word holds 48.
  writer.WriteUInt16Le(static_cast<uint16_t>(length + 1));
  writer.WriteUInt8(columns_count);
  for (const int16_t position : positions) writer.WriteUInt16Le(static_cast<uint16_t>(position));
  for (const TableCellDescriptor& cell : cells) cell.Write(writer);
}

}  // namespace qw::doc
