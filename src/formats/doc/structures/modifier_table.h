// The property modifiers of a Word 97-2003 document as one table: each opcode names the kind of
// its operand, the kind of formatting it changes and how it applies its value to a property
// container. One codec per operand kind turns the operand's bytes into a value and the value back
// into bytes, so the reader and the writer of an opcode cannot drift apart.
#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "formats/doc/structures/conversions.h"
#include "formats/doc/structures/property_container.h"
#include "formats/doc/structures/property_operands.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

enum class OperandKind : uint8_t {
  None,              // no operand is kept (an opcode the table lacks)
  Toggle,            // one byte: off, on, the style's value (0x80) or its opposite (0x81)
  Bool,              // one byte, true only for 1
  Byte,              // one byte
  Short,             // a signed 16-bit word
  UShort,            // an unsigned 16-bit word, written within 0..0xFFFF
  Twips,             // a signed 16-bit length, written no larger than 22 inches
  ShortInLong,       // a 4-byte operand of which the first two bytes count, written whole
  Int,               // a signed 32-bit value
  ColorRef,          // COLORREF
  ColorIndex,        // an index into the 17 colours; a colour not among them is written as 0
  Shading,           // SHD, with its size byte
  Shading80,         // SHD80
  Symbol,            // a font index and a character
  Spacing,           // an unsigned 16-bit length kept within 0..22 inches
  LineSpacing,       // LSPD: the line height and whether it counts lines
  Tabs,              // deleted and added tab stops
  TabsClose,         // the same, each deleted stop followed by its close tolerance
  Border80,          // BRC80 (4 bytes)
  Border,            // BRC (8 bytes), with its size byte
  LessOne,           // a signed 16-bit word that holds the value less one
  ColumnWidth,       // a column's index and width, written no narrower than half an inch
  ColumnGap,         // a column's index and the space after it, written within 0..22 inches
  TableDefinition,   // cell boundaries and descriptors, with a size word instead of a size byte
  WidthUnit,         // a width with its unit
  TableBorders,      // six BRC
  TableBorders80,    // six BRC80
  CellSpacing,       // a margin or spacing of some sides of a range of cells
  CellPair,          // two bytes: first and last cell, or a cell and its merge code
  CellWidth,         // a preferred width of a range of cells
  CellRangeWidth,    // one width in twips of a range of cells
  InsertCells,       // cells to insert, each of one width
  BorderOverride,    // one border for some sides of a range of cells
  BorderOverride80,  // the same with a BRC80
  CellAlignment,     // the vertical alignment of a range of cells
  HideCellMark,      // whether a range of cells hides its end mark
  BorderColors,      // one colour reference per cell
  ShadingList,       // SHD per cell, of which the background colours count; 22 at most
  Shading80List,     // SHD80 per cell; 22 at most
  TableLook,         // TLP
};

// The symbol modifier's operand: private-use symbol codes (U+F020 to U+F0FF) read as their 8-bit
// values.
struct SymbolOperand {
  int16_t font_index = 0;
  char16_t symbol = 0;
};

// The line spacing modifier's operand.
struct LineSpacingOperand {
  int16_t line_spacing = 0;
  uint16_t line_spacing_type = 0;
};

// A value of one column of a section (3 bytes); a shorter operand gives column 0 and value 0.
struct ColumnValueOperand {
  uint8_t column_index = 0;
  int32_t value = 0;
};

// Two bytes about cells: the first and last cell of a merge, or a cell and its merge code.
struct CellPairOperand {
  uint8_t first = 0;
  uint8_t second = 0;
};

// The value of one modifier; which alternative it holds is fixed by its operand kind. Colours of
// either kind are held as a ColorReference.
using ModifierValue = std::variant<
    int32_t, ColorReference, ShadingDescriptor, ShadingDescriptor80, SymbolOperand,
    LineSpacingOperand, TabsOperand, BorderDescriptor97, BorderDescriptor, ColumnValueOperand,
    TableDefinitionOperand, WidthUnitOperand, TableBordersOperand, TableBordersOperand80,
    CellSpacingOperand, CellPairOperand, TableCellWidthOperand, ColumnWidthOperand, InsertOperand,
    TableBordersOverrideOperand, CellRangeVerticalAlignmentOperand, CellHideMarkOperand,
    TableBorderColorReferenceList, std::vector<AlphaColor>, std::vector<ShadingDescriptor80>, TLP>;

using ApplyModifier = void (*)(PropertyContainer& container, const ModifierValue& value,
                               ByteReader* data_stream);

// One opcode of the table. `apply` is null for a modifier that changes nothing the model keeps.
struct ModifierEntry {
  uint16_t opcode;
  OperandKind kind;
  ChangeActionType target;
  ApplyModifier apply;
};

// A modifier of a group as read: its entry (never null: an opcode the table lacks gets an entry
// that changes nothing and writes nothing) and its value.
struct ParsedModifier {
  const ModifierEntry* entry;
  ModifierValue value;
};

// The entry of an opcode; null when the table lacks it.
[[nodiscard]] const ModifierEntry* FindModifierEntry(uint16_t opcode);
// The entry for opcodes the table lacks: no operand, no target, nothing applied.
[[nodiscard]] const ModifierEntry& UnknownModifierEntry();

// The value of an operand (without opcode and size byte) of the kind; missing bytes read as 0.
[[nodiscard]] ModifierValue DecodeOperand(OperandKind kind, std::span<const uint8_t> operand);
// The operand bytes of a value of the kind (without opcode and size byte).
[[nodiscard]] std::vector<uint8_t> EncodeOperand(OperandKind kind, const ModifierValue& value);

// Writes the whole modifier: opcode, the size byte of variable-size opcodes, operand. Throws the
// logic error for an opcode the table lacks or a value of another kind than the opcode's.
void WriteModifier(ByteWriter& writer, uint16_t opcode, const ModifierValue& value);
// Writes a modifier as read.
void WriteModifier(ByteWriter& writer, const ParsedModifier& modifier);

// The integer of a value of the integer kinds.
[[nodiscard]] inline int32_t IntValue(const ModifierValue& value) {
  return std::get<int32_t>(value);
}

// The families' parts of the table.
[[nodiscard]] std::span<const ModifierEntry> CharacterModifierEntries();
[[nodiscard]] std::span<const ModifierEntry> ParagraphModifierEntries();
[[nodiscard]] std::span<const ModifierEntry> FrameModifierEntries();
[[nodiscard]] std::span<const ModifierEntry> SectionModifierEntries();
[[nodiscard]] std::span<const ModifierEntry> TableModifierEntries();

}  // namespace qw::doc
