// The round trip of every property modifier: each opcode of the table, read from its bytes and
// written back, gives the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "base/byte_writer.h"
#include "formats/doc/structures/modifier_table.h"
#include "formats/doc/structures/property_modifiers.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

// Feeds the bytes of each modifier in a long list of cases through the parser and the writer and
// expects the same bytes out. Word, Concat and Shadings assemble the operands, and Modifier puts
// the opcode and any size in front of them. The single test then parses, writes and compares case
// by case, noting the opcodes and operand kinds it met. At the end it holds these against the
// modifier tables, so an opcode added to a table without a case here makes the test fail.
Bytes Word(int32_t value) {
  // The conversion wraps modulo 65536, so negative values come out in two's complement: -360
  // becomes 0xFE98, stored as 0x98, 0xFE.
  const auto bits = static_cast<uint16_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
}

// The parts are joined as they are, with no size or separator between them.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// `count` shading descriptors of an automatic foreground and the background colours 1, 2, ...
Bytes Shadings(int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) {
    // Ten bytes each: four of foreground, four of background and two of pattern. The background
    // differs from one to the next, so descriptors that were swapped or repeated would not compare
    // equal.
    const Bytes shd = {0, 0, 0, 0xFF, static_cast<uint8_t>(i + 1), 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), shd.begin(), shd.end());
  }
  return bytes;
}

// The table definition's size is a word that counts itself minus one byte.
Bytes Modifier(uint16_t opcode, const Bytes& operand) {
  constexpr uint16_t kTableDefinition = 0xD608;
  // The other opcodes are left to BuildPropertyModifier, which gets the operand without a size in
  // front.
  if (opcode != kTableDefinition) return BuildPropertyModifier(opcode, operand);
  // The opcode is written out low byte first. The case below has 1 + 2 + 2 + 20 = 25 operand
  // bytes, so its size word is 26.
  return Concat({{0x08, 0xD6}, Word(static_cast<int32_t>(operand.size()) + 1), operand});
}

TEST(DocModifierRoundTrip, EveryModifierWritesWhatItRead) {
  struct Case {
    uint16_t opcode;
    // Only the bare operand; a case must not include the opcode or a leading size, as Modifier
    // adds them.
    Bytes operand;
  };
  // A current shading: two 4-byte colours and a 2-byte pattern.
  const Bytes shd = {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0, 0x05, 0};
  // A current border, 8 bytes: a 4-byte colour, then width, style, spacing and a last byte. The
  // six copies below make 48 bytes.
  const Bytes brc = {0x10, 0x20, 0x30, 0, 8, 1, 4, 0};
  Bytes borders;
  for (int i = 0; i < 6; ++i) borders.insert(borders.end(), brc.begin(), brc.end());
  // The older forms: 4-byte borders (a nil one and a "no border" one among them) and 2-byte
  // shadings.
  Bytes borders80 = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  // With the two borders above, this makes six of 4 bytes, 24 in all. All ones and all zeros must
  // each come back as they were, though both show no line.
  for (int i = 0; i < 4; ++i) borders80.insert(borders80.end(), {8, 1, 6, 4});
  // Two shadings of 2 bytes, 0x0421 and 0x0006, without a count: the operand's size alone tells
  // how many there are.
  Bytes shadings80 = Word(0x0421);
  shadings80.insert(shadings80.end(), {0x06, 0x00});
  // The top three bits of an opcode fix the operand's size, so each row must have the right number
  // of bytes: one for 0x0835, two for 0x4A4F, four for 0x6870, three for 0xF203, and a variable
  // number for 0xC and 0xD opcodes, which carry a size byte. Values have to be ones the writer
  // reproduces exactly, as the comparison is by bytes and not by meaning. In the table definition,
  // Bytes(20, 0) needs its round brackets: with braces it would be the two bytes 20 and 0, not
  // twenty zeros.
  const Case cases[] = {
      {0x0835, {0x81}},
      {0x0836, {1}},
      {0x0837, {0}},
      {0x2A53, {0x80}},
      {0x083B, {1}},
      {0x083C, {1}},
      {0x0875, {0x80}},
      {0x0800, {1}},
      {0x4A4F, Word(7)},
      {0x4A50, Word(7)},
      {0x4A51, Word(7)},
      {0x4A43, Word(24)},
      {0xCA49, Word(48)},
      {0x2A3E, {3}},
      {0x2A48, {2}},
      {0x6870, {0x10, 0x20, 0x30, 0}},
      {0x6877, {0x10, 0x20, 0x30, 0}},
      {0xCA71, shd},
      {0x2A42, {6}},
      {0x2A0C, {7}},
      {0x4A30, Word(12)},
      {0x6A03, {1, 2, 3, 0}},
      {0x0855, {1}},
      {0x0806, {1}},
      {0x0856, {1}},
      {0x080A, {1}},
      {0x6A09, Concat({Word(2), Word(0x2022)})},
      {0x6887, {9, 0, 0, 0}},
      {0x4888, Word(3)},
      {0x6815, {1, 2, 3, 4}},
      {0x6816, {1, 2, 3, 4}},
      {0x2403, {2}},
      {0x2461, {3}},
      {0x8411, Word(-360)},
      {0x8460, Word(360)},
      {0x845E, Word(720)},
      {0x840F, Word(720)},
      {0x845D, Word(360)},
      {0x840E, Word(360)},
      {0xA413, Word(240)},
      {0xA414, Word(120)},
      {0x6412, Concat({Word(276), Word(1)})},
      {0x242A, {1}},
      {0x240C, {1}},
      {0x246D, {1}},
      {0x2407, {1}},
      {0x245B, {1}},
      {0x245C, {1}},
      {0x2406, {1}},
      {0x2405, {1}},
      {0x2431, {1}},
      {0x2441, {1}},
      {0xC64D, shd},
      {0x442D, Word(0x0421)},
      {0x4600, Word(3)},
      {0x460B, Word(2)},
      {0x260A, {1}},
      {0x2416, {1}},
      {0x2417, {1}},
      {0x244B, {1}},
      {0x244C, {1}},
      {0x6649, {2, 0, 0, 0}},
      {0x664A, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0xC60D, Concat({{1}, Word(720), {1}, Word(1440), {0x0A}})},
      {0xC615, Concat({{1}, Word(720), Word(0), {1}, Word(1440), {0x0A}})},
      {0x646B, {8, 0, 0, 0}},
      {0x6645, {8, 0, 0, 0}},
      {0x6646, {8, 0, 0, 0}},
      {0x6467, {1, 2, 3, 4}},
      {0x6424, {8, 1, 6, 4}},
      {0x6425, {0x10, 3, 1, 2}},
      {0x6426, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0x6427, {0, 0, 0, 0}},
      {0xC64E, brc},
      {0xC64F, brc},
      {0xC650, brc},
      {0xC651, brc},
      {0x2423, {2}},
      {0x442B, Word(0x8168)},
      {0x841A, Word(2880)},
      {0x8418, Word(-4)},
      {0x842E, Word(144)},
      {0x842F, Word(180)},
      {0x8419, Word(360)},
      {0x261B, {0x90}},
      {0x360D, {0x20}},
      {0x2640, {3}},
      {0xD608, Concat({{1}, Word(0), Word(1000), Bytes(20, 0)})},
      {0xB021, Word(1440)},
      {0xB022, Word(1440)},
      {0x9023, Word(720)},
      {0x9024, Word(-720)},
      {0xB025, Word(360)},
      {0xB017, Word(708)},
      {0xB018, Word(708)},
      {0xB01F, Word(12240)},
      {0xB020, Word(15840)},
      {0x3019, {1}},
      {0x3005, {0}},
      {0x900C, Word(720)},
      {0x300A, {1}},
      {0x5007, Word(15)},
      {0x5008, Word(7)},
      {0x3006, {1}},
      {0x3001, {2}},
      {0x300E, {3}},
      {0x3011, {1}},
      {0x501C, Word(5)},
      {0x7044, {5, 0, 1, 0}},
      {0x9016, Word(360)},
      {0x5015, Word(5)},
      {0x303B, {1}},
      {0x303D, {3}},
      {0x303C, {1}},
      {0x303E, {2}},
      {0x503F, Word(3)},
      {0x5041, Word(9)},
      {0x5040, Word(2)},
      {0x5042, Word(4)},
      {0x301D, {2}},
      {0x3009, {0}},
      {0x3228, {1}},
      {0x301A, {1}},
      {0x3000, {1}},
      {0x3013, {2}},
      {0x322A, {1}},
      {0x500B, Word(2)},
      {0x501B, Word(0)},
      {0xF203, {1, 0xD0, 0x02}},
      {0xF204, {1, 0x68, 0x01}},
      {0x563A, Word(3)},
      {0xF614, {3, 0x40, 0x1F}},
      {0xF661, {3, 0x20, 0x00}},
      {0x3615, {1}},
      {0x548A, Word(1)},
      {0x5400, Word(2)},
      {0xD613, borders},
      {0xD633, {0, 1, 0x0F, 3, 0x10, 0}},
      {0xD634, {0, 1, 0x02, 3, 0x6C, 0}},
      {0xD632, {0, 2, 0x08, 3, 0x6C, 0}},
      {0xD660, {0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66, 0, 0, 0}},
      {0x3465, {1}},
      {0x940E, Word(-4)},
      {0x940F, Word(720)},
      {0x9410, Word(180)},
      {0x941E, Word(180)},
      {0x9411, Word(90)},
      {0x941F, Word(90)},
      {0x3488, {2}},
      {0x3489, {1}},
      {0x9407, Word(300)},
      {0x3403, {1}},
      {0x3466, {1}},
      {0x3404, {1}},
      {0x9601, Word(-108)},
      {0x9602, Word(108)},
      {0xF617, {3, 0x64, 0}},
      {0xF618, {3, 0x64, 0}},
      {0x5624, {1, 2}},
      {0x5625, {0, 3}},
      {0xD62B, {1, 3}},
      {0xD635, {0, 2, 3, 0xE8, 0x03}},
      {0x7623, {0, 1, 0xE8, 0x03}},
      {0x7621, {1, 2, 0xE8, 0x03}},
      {0xD62F, {0, 1, 0x0F, 0x10, 0x20, 0x30, 0, 8, 1, 4, 0}},
      {0xD620, {0, 2, 0x0F, 8, 1, 6, 0}},
      {0xD62C, {0, 2, 1}},
      {0xD642, {0, 2, 1}},
      {0xD61A, {1, 2, 3, 0}},
      {0xD61B, {1, 2, 3, 0}},
      {0xD61C, {1, 2, 3, 0}},
      {0xD61D, {1, 2, 3, 0}},
      {0xD612, Shadings(2)},
      {0xD616, Shadings(1)},
      {0xD60C, Shadings(1)},
      {0xD670, Shadings(3)},
      {0xD671, Shadings(1)},
      {0xD672, Shadings(1)},
      {0x740A, {1, 0, 0x0F, 0}},
      {0xD605, borders80},
      {0xD609, shadings80},
  };
  // Both sets are filled only after a case has been parsed and written, and are read after the
  // loop.
  std::set<uint16_t> covered;
  std::set<OperandKind> kinds;
  for (const Case& c : cases) {
    const Bytes modifier = Modifier(c.opcode, c.operand);
    const std::vector<ParsedModifier> modifiers = ParsePropertyModifiers(modifier);
    // Exactly one modifier must come out: a wrong operand size would split the bytes or lose them.
    // The check ends the test on failure, since the next lines use the first element.
    ASSERT_EQ(modifiers.size(), 1u) << std::hex << c.opcode;
    ASSERT_EQ(modifiers[0].entry->opcode, c.opcode) << "not in the table: " << std::hex << c.opcode;
    ByteWriter writer;
    WriteModifier(writer, modifiers[0]);
    // The whole modifier is compared, opcode and size included, so a writer that gets only the
    // operand right still fails. The opcode is printed in hex to find the row.
    EXPECT_EQ(writer.Data(), modifier) << std::hex << c.opcode;
    covered.insert(c.opcode);
    kinds.insert(modifiers[0].entry->kind);
  }
  // Every opcode of the table, and so every operand kind but None, is among the cases.
  for (const auto family :
       {CharacterModifierEntries(), ParagraphModifierEntries(), FrameModifierEntries(),
        SectionModifierEntries(), TableModifierEntries()})
    for (const ModifierEntry& entry : family)
      EXPECT_TRUE(covered.contains(entry.opcode)) << "no case for " << std::hex << entry.opcode;
  // The cast serves as a count of the kinds apart from None. That works only while None is 0, the
  // values have no gaps and TableLook is the last; a kind added behind it means changing this
  // line.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(OperandKind::TableLook));
}

}  // namespace
}  // namespace qw::doc
