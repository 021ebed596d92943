#include "formats/doc/structures/modifier_table.h"

#include <algorithm>
#include <array>

#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/property_modifiers.h"

namespace qw::doc {
namespace {

std::vector<uint8_t> WordBytes(int32_t value) {
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

std::vector<uint8_t> LongBytes(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

constexpr int32_t kMaxTwips = 31680;
constexpr int32_t kMinColumnWidth = 720;

ModifierValue DecodeSymbol(std::span<const uint8_t> operand) {
  SymbolOperand symbol;
  if (operand.size() < 4) return symbol;
  symbol.font_index = static_cast<int16_t>(WordAt(operand, 0));
  symbol.symbol = static_cast<char16_t>(WordAt(operand, 2));
  if (symbol.symbol >= 0xF020 && symbol.symbol <= 0xF0FF)
    symbol.symbol = static_cast<char16_t>(symbol.symbol - 0xF000);
  return symbol;
}

template <typename T>
std::vector<uint8_t> WrittenBytes(const T& descriptor) {
  ByteWriter writer;
  descriptor.Write(writer);
  return writer.TakeData();
}

// The close form of a tab change: the deleted stops, then a close tolerance each (not kept: 0),
// then the added stops; no more stops than its size byte holds.
std::vector<uint8_t> CloseTabsBytes(const TabsOperand& tabs) {
  constexpr size_t kMaxSize = 254;
  size_t added = std::min(tabs.added_tabs_positions.size(), tabs.added_tabs.size());
  added = std::min(added, (kMaxSize - 2) / 3);
  const size_t deleted =
      std::min(tabs.deleted_tabs_positions.size(), (kMaxSize - 2 - 3 * added) / 4);
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(deleted)};
  auto word = [&](int32_t value) {
    const std::vector<uint8_t> two = WordBytes(std::clamp(value, -kMaxTwips, kMaxTwips));
    bytes.insert(bytes.end(), two.begin(), two.end());
  };
  for (size_t i = 0; i < deleted; ++i) word(tabs.deleted_tabs_positions[i]);
  for (size_t i = 0; i < deleted; ++i) word(0);
  bytes.push_back(static_cast<uint8_t>(added));
  for (size_t i = 0; i < added; ++i) word(tabs.added_tabs_positions[i]);
  for (size_t i = 0; i < added; ++i) bytes.push_back(tabs.added_tabs[i].ToByte());
  return bytes;
}

// What the size byte of one shading-list modifier holds (22 descriptors of 10 bytes).
constexpr size_t kMaxShadingsPerModifier = 22;

template <typename T>
std::vector<uint8_t> OperandBytes(const ModifierValue& value) {
  const T& operand = std::get<T>(value);
  if constexpr (requires { operand.GetBytes(); }) {
    const auto bytes = operand.GetBytes();
    return {bytes.begin(), bytes.end()};
  } else {
    return WrittenBytes(operand);
  }
}

// Consecutive records of a fixed size; a record cut short is left out.
template <typename T, typename Read>
std::vector<T> ReadList(std::span<const uint8_t> operand, size_t size, Read read) {
  std::vector<T> list;
  for (size_t i = 0; i + size <= operand.size(); i += size) list.push_back(read(operand, i));
  return list;
}

std::vector<uint8_t> ShadingListBytes(const std::vector<AlphaColor>& colors) {
  ByteWriter writer;
  const size_t count = std::min(colors.size(), kMaxShadingsPerModifier);
  for (size_t i = 0; i < count; ++i) {
    ShadingDescriptor descriptor;
    descriptor.SetBackgroundColor(colors[i]);
    descriptor.Write(writer);
  }
  return writer.TakeData();
}

std::vector<uint8_t> Shading80ListBytes(const std::vector<ShadingDescriptor80>& descriptors) {
  ByteWriter writer;
  const size_t count = std::min(descriptors.size(), kMaxShadingsPerModifier);
  for (size_t i = 0; i < count; ++i) descriptors[i].Write(writer);
  return writer.TakeData();
}

struct Index {
  std::vector<const ModifierEntry*> entries;  // by opcode
};

const Index& ModifierIndex() {
  static const Index kIndex = [] {
    Index built;
    for (const std::span<const ModifierEntry> family :
         {CharacterModifierEntries(), ParagraphModifierEntries(), FrameModifierEntries(),
          SectionModifierEntries(), TableModifierEntries()})
      for (const ModifierEntry& entry : family) built.entries.push_back(&entry);
    std::sort(built.entries.begin(), built.entries.end(),
              [](const ModifierEntry* a, const ModifierEntry* b) { return a->opcode < b->opcode; });
    return built;
  }();
  return kIndex;
}

}  // namespace

const ModifierEntry* FindModifierEntry(uint16_t opcode) {
  const std::vector<const ModifierEntry*>& entries = ModifierIndex().entries;
  const auto found = std::lower_bound(
      entries.begin(), entries.end(), opcode,
      [](const ModifierEntry* entry, uint16_t key) { return entry->opcode < key; });
  return found != entries.end() && (*found)->opcode == opcode ? *found : nullptr;
}

const ModifierEntry& UnknownModifierEntry() {
  static constexpr ModifierEntry kUnknown{0, OperandKind::None, ChangeActionType::None, nullptr};
  return kUnknown;
}

ModifierValue DecodeOperand(OperandKind kind, std::span<const uint8_t> operand) {
  switch (kind) {
    case OperandKind::None:
      return int32_t{0};
    case OperandKind::Toggle:
    case OperandKind::Byte:
      return int32_t{ByteAt(operand, 0)};
    case OperandKind::Bool:
      return int32_t{ByteAt(operand, 0) == 1 ? 1 : 0};
    case OperandKind::Short:
    case OperandKind::Twips:
    case OperandKind::ShortInLong:
      return int32_t{static_cast<int16_t>(WordAt(operand, 0))};
    case OperandKind::UShort:
      return int32_t{WordAt(operand, 0)};
    case OperandKind::Int:
      return static_cast<int32_t>(uint32_t{WordAt(operand, 0)} | uint32_t{WordAt(operand, 2)}
                                                                     << 16);
    case OperandKind::ColorRef:
      return ColorReference::FromByteArray(operand, 0);
    case OperandKind::ColorIndex: {
      const uint8_t index = ByteAt(operand, 0);
      return ColorReference(index < kDocColorCount ? DocColors()[index] : 0);
    }
    case OperandKind::Shading:
      return ShadingDescriptor::FromByteArray(operand, 0);
    case OperandKind::Shading80:
      return ShadingDescriptor80::FromByteArray(operand, 0);
    case OperandKind::Symbol:
      return DecodeSymbol(operand);
    case OperandKind::Spacing:
      return std::min<int32_t>(WordAt(operand, 0), kMaxTwips);
    case OperandKind::LineSpacing:
      return LineSpacingOperand{static_cast<int16_t>(WordAt(operand, 0)), WordAt(operand, 2)};
    case OperandKind::Tabs:
      return *TabsOperand::FromByteArray(operand);
    case OperandKind::TabsClose: {
      TabsOperand tabs;
      static_cast<TabsOperandBase&>(tabs) = *TabsOperandClose::FromByteArray(operand);
      return tabs;
    }
    case OperandKind::Border80:
      return BorderDescriptor97::FromByteArray(operand, 0);
    case OperandKind::Border:
      return BorderDescriptor::FromByteArray(operand, 0);
    case OperandKind::LessOne:
      return int32_t{static_cast<int16_t>(WordAt(operand, 0))} + 1;
    case OperandKind::ColumnWidth:
    case OperandKind::ColumnGap:
      if (operand.size() < 3) return ColumnValueOperand{};
      return ColumnValueOperand{operand[0], static_cast<int16_t>(WordAt(operand, 1))};
    case OperandKind::TableDefinition:
      return TableDefinitionOperand::FromByteArray(operand);
    case OperandKind::WidthUnit:
      return WidthUnitOperand::FromByteArray(operand);
    case OperandKind::TableBorders:
      return TableBordersOperand::FromByteArray(operand);
    case OperandKind::TableBorders80:
      return TableBordersOperand80::FromByteArray(operand);
    case OperandKind::CellSpacing:
      return CellSpacingOperand::FromByteArray(operand);
    case OperandKind::CellPair:
      return CellPairOperand{ByteAt(operand, 0), ByteAt(operand, 1)};
    case OperandKind::CellWidth:
      return TableCellWidthOperand::FromByteArray(operand);
    case OperandKind::CellRangeWidth:
      return ColumnWidthOperand::FromByteArray(operand);
    case OperandKind::InsertCells:
      return InsertOperand::FromByteArray(operand);
    case OperandKind::BorderOverride:
      return TableBordersOverrideOperand::FromByteArray(operand);
    case OperandKind::BorderOverride80:
      return TableBordersOverrideOperand::FromByteArray80(operand);
    case OperandKind::CellAlignment:
      return CellRangeVerticalAlignmentOperand::FromByteArray(operand);
    case OperandKind::HideCellMark:
      return CellHideMarkOperand::FromByteArray(operand);
    case OperandKind::BorderColors:
      return ReadList<TableBorderColorReference>(operand, 4,
                                                 TableBorderColorReference::FromByteArray);
    case OperandKind::ShadingList:
      return ReadList<AlphaColor>(operand, ShadingDescriptor::kSize,
                                  [](std::span<const uint8_t> bytes, size_t at) {
                                    return ShadingDescriptor::FromByteArray(bytes, at).FillColor();
                                  });
    case OperandKind::Shading80List:
      return ReadList<ShadingDescriptor80>(operand, ShadingDescriptor80::kSize,
                                           [](std::span<const uint8_t> bytes, size_t at) {
                                             return ShadingDescriptor80::FromByteArray(bytes, at);
                                           });
    case OperandKind::TableLook:
      return TLP::FromByteArray(operand);
  }
  return int32_t{0};
}

std::vector<uint8_t> EncodeOperand(OperandKind kind, const ModifierValue& value) {
  switch (kind) {
    case OperandKind::None:
      return {};
    case OperandKind::Toggle:
    case OperandKind::Byte:
      return {static_cast<uint8_t>(IntValue(value))};
    case OperandKind::Bool:
      return {static_cast<uint8_t>(IntValue(value) != 0 ? 1 : 0)};
    case OperandKind::Short:
      return WordBytes(IntValue(value));
    case OperandKind::UShort:
      return WordBytes(std::clamp(IntValue(value), 0, 0xFFFF));
    case OperandKind::Twips:
      return WordBytes(std::min(IntValue(value), kMaxTwips));
    case OperandKind::ShortInLong:
    case OperandKind::Int:
      return LongBytes(IntValue(value));
    case OperandKind::ColorRef: {
      const std::array<uint8_t, 4> bytes = std::get<ColorReference>(value).GetBytes();
      return {bytes.begin(), bytes.end()};
    }
    case OperandKind::ColorIndex: {
      const int32_t index = FindDocColorIndex(std::get<ColorReference>(value).Color());
      return {static_cast<uint8_t>(index < 0 ? 0 : index)};
    }
    case OperandKind::Shading:
      return WrittenBytes(std::get<ShadingDescriptor>(value));
    case OperandKind::Shading80:
      return WrittenBytes(std::get<ShadingDescriptor80>(value));
    case OperandKind::Symbol: {
      const SymbolOperand& symbol = std::get<SymbolOperand>(value);
      std::vector<uint8_t> bytes = WordBytes(symbol.font_index);
      const std::vector<uint8_t> character = WordBytes(symbol.symbol);
      bytes.insert(bytes.end(), character.begin(), character.end());
      return bytes;
    }
    case OperandKind::Spacing:
      return WordBytes(std::clamp(IntValue(value), 0, kMaxTwips));
    case OperandKind::LineSpacing: {
      const LineSpacingOperand& spacing = std::get<LineSpacingOperand>(value);
      std::vector<uint8_t> bytes = WordBytes(spacing.line_spacing);
      const std::vector<uint8_t> type = WordBytes(spacing.line_spacing_type);
      bytes.insert(bytes.end(), type.begin(), type.end());
      return bytes;
    }
    case OperandKind::Tabs: {
      // The operand writes its own size byte.
      std::vector<uint8_t> bytes = WrittenBytes(std::get<TabsOperand>(value));
      bytes.erase(bytes.begin());
      return bytes;
    }
    case OperandKind::TabsClose:
      return CloseTabsBytes(std::get<TabsOperand>(value));
    case OperandKind::Border80: {
      const std::array<uint8_t, 4> bytes = std::get<BorderDescriptor97>(value).GetBytes();
      return {bytes.begin(), bytes.end()};
    }
    case OperandKind::Border:
      return WrittenBytes(std::get<BorderDescriptor>(value));
    case OperandKind::LessOne:
      return WordBytes(IntValue(value) - 1);
    case OperandKind::ColumnWidth:
    case OperandKind::ColumnGap: {
      const ColumnValueOperand& column = std::get<ColumnValueOperand>(value);
      const int32_t written = kind == OperandKind::ColumnWidth
                                  ? std::max(column.value, kMinColumnWidth)
                                  : std::clamp(column.value, 0, kMaxTwips);
      std::vector<uint8_t> bytes = {column.column_index};
      const std::vector<uint8_t> word = WordBytes(written);
      bytes.insert(bytes.end(), word.begin(), word.end());
      return bytes;
    }
    case OperandKind::TableDefinition:
      return OperandBytes<TableDefinitionOperand>(value);
    case OperandKind::WidthUnit:
      return OperandBytes<WidthUnitOperand>(value);
    case OperandKind::TableBorders:
      return OperandBytes<TableBordersOperand>(value);
    case OperandKind::TableBorders80:
      return OperandBytes<TableBordersOperand80>(value);
    case OperandKind::CellSpacing:
      return OperandBytes<CellSpacingOperand>(value);
    case OperandKind::CellPair: {
      const CellPairOperand& pair = std::get<CellPairOperand>(value);
      return {pair.first, pair.second};
    }
    case OperandKind::CellWidth:
      return OperandBytes<TableCellWidthOperand>(value);
    case OperandKind::CellRangeWidth:
      return OperandBytes<ColumnWidthOperand>(value);
    case OperandKind::InsertCells:
      return OperandBytes<InsertOperand>(value);
    case OperandKind::BorderOverride:
    case OperandKind::BorderOverride80:
      return OperandBytes<TableBordersOverrideOperand>(value);
    case OperandKind::CellAlignment:
      return OperandBytes<CellRangeVerticalAlignmentOperand>(value);
    case OperandKind::HideCellMark:
      return OperandBytes<CellHideMarkOperand>(value);
    case OperandKind::BorderColors: {
      std::vector<uint8_t> bytes;
      for (const TableBorderColorReference& color :
           std::get<TableBorderColorReferenceList>(value)) {
        const std::array<uint8_t, 4> four = color.GetBytes();
        bytes.insert(bytes.end(), four.begin(), four.end());
      }
      return bytes;
    }
    case OperandKind::ShadingList:
      return ShadingListBytes(std::get<std::vector<AlphaColor>>(value));
    case OperandKind::Shading80List:
      return Shading80ListBytes(std::get<std::vector<ShadingDescriptor80>>(value));
    case OperandKind::TableLook:
      return OperandBytes<TLP>(value);
  }
  return {};
}

void WriteModifier(ByteWriter& writer, uint16_t opcode, const ModifierValue& value) {
  const ModifierEntry* entry = FindModifierEntry(opcode);
  if (entry == nullptr) ThrowInvalidOperationException(u"No property modifier has this opcode");
  std::vector<uint8_t> operand;
  try {
    operand = EncodeOperand(entry->kind, value);
  } catch (const std::bad_variant_access&) {
    ThrowInvalidOperationException(u"The value is not of the modifier's operand kind");
  }
  if (entry->kind == OperandKind::TableDefinition) {
    // The operand begins with its own size word.
    writer.WriteUInt16Le(opcode);
    writer.WriteBytes(operand);
    return;
  }
  writer.WriteBytes(BuildPropertyModifier(opcode, operand));
}

void WriteModifier(ByteWriter& writer, const ParsedModifier& modifier) {
  if (modifier.entry->kind == OperandKind::None) return;
  WriteModifier(writer, modifier.entry->opcode, modifier.value);
}

}  // namespace qw::doc
