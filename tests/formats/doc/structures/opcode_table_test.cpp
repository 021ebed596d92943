// The opcode table of the property modifiers, whole: every opcode the reader knows has an entry,
// and its target is the kind of formatting its group names (the walk over a group relies on it to
// make the records before any modifier applies).
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "formats/doc/structures/modifier_table.h"

namespace qw::doc {
namespace {

using Action = ChangeActionType;

// One expected row of the table: an opcode and the formatting kind its modifier must act on. The
// rows are a second, hand-kept statement of the table, so a change to a target in the table fails
// the test until the matching row here changes too.
struct TargetEntry {
  // The full 16-bit value is the key. Rows can differ in the low byte alone, as 0xD608 and 0xD609
  // do, and still have different targets.
  uint16_t opcode;
  // Action::None is an expected value like the others, not a mark for a missing entry: such an
  // opcode must still be found, with a target of None.
  ChangeActionType target;
};

// The target can't be worked out from the high byte, which is why it is spelled out for each
// opcode. For example, 0x2403 is Paragraph while 0x2423 is Frame, and 0xD605 is Table, 0xD609
// TableRow and 0xD670 TableCell. Row order doesn't matter to the test, since each row is looked up
// by itself and the sets compare without regard to order. An opcode added to the table needs a row
// here and a new value in the three count checks.
const TargetEntry kModifierTargets[] = {
    {0x4A50, Action::None},      {0x4A51, Action::None},      {0x0800, Action::None},
    {0x6815, Action::None},      {0x6816, Action::None},      {0x083B, Action::Character},
    {0xCA71, Action::Character}, {0x2A0C, Action::Character}, {0x0835, Action::Character},
    {0x0836, Action::Character}, {0x4A4F, Action::Character}, {0x4A43, Action::Character},
    {0xCA49, Action::Character}, {0x0837, Action::Character}, {0x2A53, Action::Character},
    {0x2A3E, Action::Character}, {0x6870, Action::Character}, {0x2A42, Action::Character},
    {0x083C, Action::Character}, {0x2A48, Action::Character}, {0x6877, Action::Character},
    {0x4A30, Action::Character}, {0x6A03, Action::Character}, {0x6887, Action::Character},
    {0x4888, Action::Character}, {0x6A09, Action::Character}, {0x0855, Action::Character},
    {0x0856, Action::Character}, {0x0806, Action::Character}, {0x080A, Action::Character},
    {0x0875, Action::Character}, {0x646B, Action::None},      {0x6645, Action::None},
    {0x6646, Action::None},      {0x6467, Action::None},      {0x2403, Action::Paragraph},
    {0x2461, Action::Paragraph}, {0x8411, Action::Paragraph}, {0x8460, Action::Paragraph},
    {0x845E, Action::Paragraph}, {0x840F, Action::Paragraph}, {0x6412, Action::Paragraph},
    {0x845D, Action::Paragraph}, {0x840E, Action::Paragraph}, {0xA414, Action::Paragraph},
    {0xA413, Action::Paragraph}, {0x242A, Action::Paragraph}, {0x240C, Action::Paragraph},
    {0x246D, Action::Paragraph}, {0x2407, Action::Paragraph}, {0x245B, Action::Paragraph},
    {0x245C, Action::Paragraph}, {0x2406, Action::Paragraph}, {0x2405, Action::Paragraph},
    {0x2431, Action::Paragraph}, {0x2441, Action::Paragraph}, {0x2640, Action::Paragraph},
    {0xC64D, Action::Paragraph}, {0x442D, Action::Paragraph}, {0x6424, Action::Paragraph},
    {0x6425, Action::Paragraph}, {0x6426, Action::Paragraph}, {0x6427, Action::Paragraph},
    {0xC64E, Action::Paragraph}, {0xC64F, Action::Paragraph}, {0xC650, Action::Paragraph},
    {0xC651, Action::Paragraph}, {0x4600, Action::Paragraph}, {0xC60D, Action::Paragraph},
    {0xC615, Action::Paragraph}, {0x460B, Action::Paragraph}, {0x260A, Action::Paragraph},
    {0x2416, Action::Paragraph}, {0x2417, Action::Paragraph}, {0x6649, Action::Paragraph},
    {0x664A, Action::Paragraph}, {0x244B, Action::Paragraph}, {0x244C, Action::Paragraph},
    {0x261B, Action::Table},     {0x360D, Action::Table},     {0x2423, Action::Frame},
    {0x442B, Action::Frame},     {0x841A, Action::Frame},     {0x8418, Action::Frame},
    {0x8419, Action::Frame},     {0xB021, Action::Section},   {0xB022, Action::Section},
    {0x9023, Action::Section},   {0x9024, Action::Section},   {0xB025, Action::Section},
    {0xB017, Action::Section},   {0xB018, Action::Section},   {0x322A, Action::Section},
    {0x500B, Action::Section},   {0xF203, Action::Section},   {0xF204, Action::Section},
    {0x3019, Action::Section},   {0x3005, Action::Section},   {0x900C, Action::Section},
    {0xB020, Action::Section},   {0x301D, Action::Section},   {0xB01F, Action::Section},
    {0x300A, Action::Section},   {0x5007, Action::Section},   {0x3006, Action::Section},
    {0x5008, Action::Section},   {0x3009, Action::Section},   {0x3228, Action::Section},
    {0x301A, Action::Section},   {0x9016, Action::Section},   {0x3013, Action::Section},
    {0x501B, Action::Section},   {0x5015, Action::Section},   {0x3001, Action::Section},
    {0x3000, Action::Section},   {0x300E, Action::Section},   {0x3011, Action::Section},
    {0x501C, Action::Section},   {0x7044, Action::Section},   {0x303B, Action::Section},
    {0x303C, Action::Section},   {0x503F, Action::Section},   {0x5040, Action::Section},
    {0x303D, Action::Section},   {0x303E, Action::Section},   {0x5041, Action::Section},
    {0x5042, Action::Section},   {0x563A, Action::Table},     {0xF614, Action::Table},
    {0x3615, Action::Table},     {0xD605, Action::Table},     {0xD613, Action::Table},
    {0xF661, Action::Table},     {0x548A, Action::Table},     {0xD633, Action::Table},
    {0xD634, Action::Table},     {0xD660, Action::Table},     {0x3465, Action::Table},
    {0x940E, Action::Table},     {0x940F, Action::Table},     {0x941F, Action::Table},
    {0x9410, Action::Table},     {0x941E, Action::Table},     {0x9411, Action::Table},
    {0x3488, Action::Table},     {0x3489, Action::Table},     {0xD608, Action::Table},
    {0x9407, Action::TableRow},  {0xD635, Action::TableRow},  {0x5624, Action::TableRow},
    {0x5625, Action::TableRow},  {0xD62B, Action::TableRow},  {0x7621, Action::TableRow},
    {0x7623, Action::TableRow},  {0x9601, Action::TableRow},  {0x9602, Action::TableRow},
    {0xF617, Action::TableRow},  {0xF618, Action::TableRow},  {0xD632, Action::TableRow},
    {0xD62F, Action::TableRow},  {0xD620, Action::TableRow},  {0xD62C, Action::TableRow},
    {0xD642, Action::TableRow},  {0xD61A, Action::TableRow},  {0xD61B, Action::TableRow},
    {0xD61C, Action::TableRow},  {0xD61D, Action::TableRow},  {0xD612, Action::TableRow},
    {0xD616, Action::TableRow},  {0xD60C, Action::TableRow},  {0xD609, Action::TableRow},
    {0x740A, Action::TableRow},  {0xD670, Action::TableCell}, {0xD671, Action::TableCell},
    {0xD672, Action::TableCell}, {0x5400, Action::Table},     {0x3403, Action::TableRow},
    {0x3466, Action::TableRow},  {0x3404, Action::TableRow},  {0x842E, Action::Frame},
    {0x842F, Action::Frame},
};

// Checks both directions: each row here must be found by the lookup with the right target, and the
// family lists together must hold exactly these opcodes. The first direction alone would not
// notice an extra opcode in a family.
TEST(DocOpcodeTable, EveryOpcodeHasItsEntryAndTarget) {
  // Guards the expected list itself, so that a row dropped by accident stops the test instead of
  // quietly narrowing what it covers.
  ASSERT_EQ(std::size(kModifierTargets), 181u);
  std::set<uint16_t> opcodes;
  for (const TargetEntry& entry : kModifierTargets) {
    // The set ignores a repeated opcode, which is what lets the size check after the loop reveal
    // one.
    opcodes.insert(entry.opcode);
    const ModifierEntry* found = FindModifierEntry(entry.opcode);
    // This has to be an ASSERT, because the lines below dereference the pointer and a failed
    // ASSERT leaves the test at once. The hex output makes the message match the rows: 0x4A50
    // would otherwise print as 19024.
    ASSERT_NE(found, nullptr) << std::hex << entry.opcode;
    // Catches a lookup that returns some other entry, such as a neighbour, instead of the one
    // asked for.
    EXPECT_EQ(found->opcode, entry.opcode);
    EXPECT_EQ(found->target, entry.target) << std::hex << entry.opcode;
    // Holds for rows with target None as well: having no formatting target doesn't excuse an entry
    // from naming its operand kind.
    EXPECT_NE(found->kind, OperandKind::None) << std::hex << entry.opcode;
  }
  // With 181 rows, a smaller set means an opcode is listed twice; one repeat would give 180.
  EXPECT_EQ(opcodes.size(), 181u);
  // The families' parts hold each opcode once, and no opcode beside these.
  std::set<uint16_t> in_families;
  // Counts entries with repeats, unlike the set beside it.
  size_t entries = 0;
  // There are five families but more targets than that, so the loop compares opcodes only and
  // doesn't tie a family to one target. The braced list needs all five functions to return the
  // same type.
  for (const auto family :
       {CharacterModifierEntries(), ParagraphModifierEntries(), FrameModifierEntries(),
        SectionModifierEntries(), TableModifierEntries()})
    for (const ModifierEntry& entry : family) {
      in_families.insert(entry.opcode);
      ++entries;
    }
  // An opcode held by two families would leave the set unchanged but raise this count to 182.
  EXPECT_EQ(entries, 181u);
  // Needed beside the count: if one opcode were replaced by a repeat of another, the count would
  // still be 181, but the set would have 180 members and differ.
  EXPECT_EQ(in_families, opcodes);
  // Opcodes the table lacks are no error: they change nothing.
  for (const uint16_t missing : {uint16_t{0}, uint16_t{0xD606}, uint16_t{0xFFFF}, uint16_t{0x0001}})
    EXPECT_EQ(FindModifierEntry(missing), nullptr) << std::hex << missing;
}

}  // namespace
}  // namespace qw::doc
