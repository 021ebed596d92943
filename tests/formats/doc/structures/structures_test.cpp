// The structures of the Word 97-2003 format case by case: file information block, piece table,
// bin tables and pages, modifier groups, the property containers and the value conversions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/modifier_table.h"
#include "formats/doc/structures/piece_table.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/core/border_line_style.h"
#include "model/document/document_model.h"
#include "model/formatting/border_info.h"
#include "model/number_formats/numbering_format.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;
using F = FileInformationFlag;

// Checks the binary structures of a DOC file from small byte arrays whose expected values can be
// worked out by hand. Word, Long and PutLong access little-endian numbers at fixed offsets without
// a bounds check, so callers must stay inside the array. Most tests either write a structure and
// read it back or feed damaged bytes and expect an empty result, a clamped value or an exception.
// The DocModifierGroups fixture supplies a model and a container factory to the tests that turn
// modifier groups into property records, up to the lookup by file position, which joins bin table,
// page and group.
uint16_t Word(const Bytes& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
uint32_t Long(const Bytes& bytes, size_t at) {
  return Word(bytes, at) | static_cast<uint32_t>(Word(bytes, at + 2)) << 16;
}
// The counterpart of Long: the lowest byte goes first, so 0x400 is stored as 00 04 00 00.
void PutLong(Bytes& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// ---------------------------------------------------------------------------------------------
// File information block

TEST(FileInformationBlock, FlagWordCases) {
  EXPECT_EQ(DecodeFlags(0x0040), FileInformationFlags{F::QuickSaves});
  // Decoding keeps only the fact of quick saves, not their number: the 4 in bits 4 to 7 comes back
  // as 15.
  EXPECT_EQ(EncodeFlags(DecodeFlags(0x0040)), 0x00F0);
  EXPECT_EQ(DecodeFlags(0x0200), FileInformationFlags{F::TableStreamType});
  // The table stream bit depends on its own flag alone; a complex file does not switch it on.
  EXPECT_EQ(EncodeFlags({F::ComplexFormat}) & 0x0200, 0);
  // One bit each: 0x0200 for the table stream, and 0x0100 and 0x8000 for the other two flags.
  EXPECT_EQ(EncodeFlags({F::TableStreamType, F::Encrypted, F::Obfuscated}), 0x8300);
}

TEST(FileInformationBlock, WrittenBlockCarriesItsConstantsAndReadsBack) {
  FileInformationBlock fib;
  fib.flags = {F::TableStreamType, F::ExtendedCharset};
  fib.first_character_file_offset = 2048;
  fib.last_character_file_offset = 4000;
  fib.last_byte_file_offset = 9000;
  fib.main_document_length = 976;
  fib.end_notes_length = 3;
  fib.first_papx_formatted_disk_page_number = 7;
  fib.style_sheet = {100, 200};
  fib.complex_file_information = {300, 21};
  fib.range_edit_permissions_usernames = {17, 19};
  fib.rmd_threading = {5, 6};
  ByteWriter writer;
  // The filler shows which bytes Write leaves alone. It also shows that Write places its fields
  // from byte 0 and does not append at the current position.
  writer.WriteBytes(Bytes(1472, 0xAB));
  fib.Write(writer);
  const Bytes& bytes = writer.Data();
  // The counts fix the layout: 14 words from byte 34 end at 62, where the 22 stands; 22 values of
  // 4 bytes from 64 end at 152, where the 164 stands; 164 pairs of 8 bytes from 154 end at 1466.
  // The flag word at byte 10 is 0x0200 | 0x1000. Changing a count without moving the fields breaks
  // this chain.
  const std::pair<size_t, uint16_t> words[] = {
      {0, 0xA5EC},  {2, 193},     {4, 0x6027},    {6, 0x0419},  {12, 191},    {32, 14},
      {34, 0x6A62}, {36, 0x6A62}, {38, 0x554C},   {40, 0x554C}, {60, 0x0409}, {62, 22},
      {152, 164},   {1466, 2},    {1468, 0x010C}, {1470, 0},    {10, 0x1200}};
  for (const auto& [at, value] : words) EXPECT_EQ(Word(bytes, at), value) << at;
  EXPECT_EQ(bytes[19], 0x10);
  for (size_t at : {68, 72}) EXPECT_EQ(Long(bytes, at), 147246u) << at;
  for (size_t at : {108, 120, 132}) EXPECT_EQ(Long(bytes, at), 0xFFFFFu) << at;
  EXPECT_EQ(Long(bytes, 154), 100u);
  EXPECT_EQ(Long(bytes, 158), 200u);
  // The next pair starts with the style sheet's offset again, so the place is written twice.
  EXPECT_EQ(Long(bytes, 162), 100u);
  // These eight bytes still hold the filler, so this one pair of values is not written.
  for (size_t at = 946; at < 954; ++at) EXPECT_EQ(bytes[at], 0xAB) << at;

  // The counts the writer gives cover 164 pairs: every place reads back.
  ByteReader reader(bytes);
  FileInformationBlock read;
  read.Read(reader);
  EXPECT_EQ(read.version, 193);
  EXPECT_EQ(read.flags, fib.flags);
  EXPECT_EQ(read.first_character_file_offset, 2048);
  EXPECT_EQ(read.last_byte_file_offset, 9000);
  EXPECT_EQ(read.main_document_length, 976);
  EXPECT_EQ(read.end_notes_length, 3);
  EXPECT_EQ(read.first_papx_formatted_disk_page_number, 7);
  EXPECT_EQ(read.style_sheet, fib.style_sheet);
  EXPECT_EQ(read.complex_file_information, fib.complex_file_information);
  EXPECT_EQ(read.range_edit_permissions_usernames, fib.range_edit_permissions_usernames);
  EXPECT_EQ(read.rmd_threading, fib.rmd_threading);
  // No other story length before the end notes was set, so they start right after the 976
  // characters of the main document.
  EXPECT_EQ(read.EndnotesStart(), 976);
}

TEST(FileInformationBlock, EveryTablePlaceReadsBack) {
  using B = FileInformationBlock;
  // Pointers to members let one loop fill the places and another compare them. A place that is
  // missing from this list is not checked by this test.
  TablePlace B::*const places[] = {&B::complex_file_information,
                                   &B::headers_footers_positions,
                                   &B::character_table,
                                   &B::paragraph_table,
                                   &B::section_table,
                                   &B::paragraph_heights,
                                   &B::style_sheet,
                                   &B::foot_notes_reference,
                                   &B::foot_notes_text,
                                   &B::comments_reference,
                                   &B::comments_text,
                                   &B::comments_name_table,
                                   &B::comments_first_table,
                                   &B::comments_lim_table,
                                   &B::comments_author_table,
                                   &B::main_document_text_boxes_text,
                                   &B::header_text_boxes_text,
                                   &B::font_table,
                                   &B::main_document_field_table,
                                   &B::foot_notes_field_table,
                                   &B::headers_footers_field_table,
                                   &B::comments_field_table,
                                   &B::end_notes_field_table,
                                   &B::main_document_text_boxes_field_table,
                                   &B::header_text_boxes_field_table,
                                   &B::bookmark_names_table,
                                   &B::bookmark_start_info,
                                   &B::bookmark_end_info,
                                   &B::main_document_file_shape_table,
                                   &B::end_notes_reference,
                                   &B::endnotes_text,
                                   &B::headers_footers_file_shape_table,
                                   &B::drawing_object_table,
                                   &B::document_variables,
                                   &B::list_format_information,
                                   &B::range_edit_permissions_information,
                                   &B::range_edit_permissions_start_info,
                                   &B::range_edit_permissions_end_info,
                                   &B::range_edit_permissions_usernames,
                                   &B::list_format_override_information,
                                   &B::main_text_box_break_table,
                                   &B::headers_footers_text_box_break_table,
                                   &B::document_properties,
                                   &B::rmd_threading,
                                   &B::document_file_records};
  FileInformationBlock fib;
  int32_t value = 1;
  for (TablePlace B::*place : places) {
    // Each place gets numbers of its own, {1, 2}, {3, 4} and so on, so two places swapped between
    // Write and Read cannot pass unnoticed.
    fib.*place = {value, value + 1};
    value += 2;
  }
  ByteWriter writer;
  fib.Write(writer);
  ByteReader reader(writer.Data());
  FileInformationBlock read;
  read.Read(reader);
  for (TablePlace B::*place : places) EXPECT_EQ(read.*place, fib.*place) << (fib.*place).offset;
}

TEST(FileInformationBlock, ValuesBeyondTheFilesCountsReadAsZero) {
  FileInformationBlock fib;
  fib.headers_footers_length = 44;
  fib.font_table = {10, 20};
  fib.range_edit_permissions_information = {1, 2};
  ByteWriter writer;
  fib.Write(writer);
  Bytes bytes = writer.TakeData();
  bytes[62] = 4;    // 32-bit values 0 to 3: the header and footer length (index 5) is not there
  bytes[152] = 93;  // a Word 97 count of pairs: the fonts (15) are, the range permissions not
  bytes[153] = 0;
  ByteReader reader(bytes);
  FileInformationBlock read;
  read.Read(reader);
  EXPECT_EQ(read.headers_footers_length, 0);
  // The fonts still read back although the first count fell from 22 to 4 and no byte moved. The
  // counts decide only which values are present; the offsets stay fixed, and a reader that derived
  // them from the counts would fail here.
  EXPECT_EQ(read.font_table, fib.font_table);
  EXPECT_EQ(read.range_edit_permissions_information, TablePlace{});
}

TEST(FileInformationBlock, ShortStreamIsAnInvalidFile) {
  // The stream ends before the count of pairs at byte 152, and Read answers with an exception
  // instead of defaults.
  const Bytes bytes(100, 0);
  ByteReader reader(bytes);
  FileInformationBlock fib;
  EXPECT_THROW(fib.Read(reader), RichEditArgumentException);
}

// ---------------------------------------------------------------------------------------------
// Piece table

TEST(PieceDescriptorTable, DescriptorsSayWhereAndHowTheTextIsStored) {
  // With the compressed flag the stored offset is twice the real one: 0x800 = 2048 gives byte 1024
  // and one byte a character. Without it 2048 is taken as it is, with two bytes a character.
  // GetLength counts bytes, so ten characters are 10 in the first piece and 20 in the second.
  PieceDescriptorTable table;
  table.AddEntry(0, PieceDescriptor::FromFileOffset(0x800 | PieceDescriptor::kCompressedFlag));
  table.AddEntry(10, PieceDescriptor::FromFileOffset(0x800));
  // The last piece has no length until this closing position is added: 20 - 10 = 10 characters.
  table.AddLastPosition(20);
  EXPECT_EQ(table.GetOffset(0), 1024);
  EXPECT_EQ(table.GetEncoding(0), PieceEncoding::CodePage1252);
  EXPECT_EQ(table.GetLength(0), 10);
  EXPECT_EQ(table.GetOffset(1), 2048);
  EXPECT_EQ(table.GetEncoding(1), PieceEncoding::Utf16LittleEndian);
  EXPECT_EQ(table.GetLength(1), 20);

  const PieceDescriptorTable parsed = PieceDescriptorTable::FromByteArray(table.ToByteArray());
  EXPECT_EQ(parsed.CharacterPositions(), table.CharacterPositions());
  EXPECT_EQ(parsed.PieceDescriptors()[0].FC(), table.PieceDescriptors()[0].FC());
}

TEST(PieceDescriptorTable, DefaultTableBytes) {
  const PieceDescriptorTable table = PieceDescriptorTable::CreateDefault(2048, 5);
  EXPECT_TRUE(table.IsDefault());
  // Two positions, 0 and 5, then one 8-byte descriptor: two zero bytes, the file offset 0x0800 =
  // 2048 and two more zero bytes.
  EXPECT_EQ(table.ToByteArray(), (Bytes{0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}));
  // Without a piece table the 8-bit reading counts one byte a character.
  const PieceDescriptorTable narrow =
      PieceDescriptorTable::CreateDefault(1024, 5, PieceEncoding::CodePage1252);
  EXPECT_EQ(narrow.GetEncoding(0), PieceEncoding::CodePage1252);
  EXPECT_EQ(narrow.GetLength(0), 5);
  EXPECT_EQ(table.GetLength(0), 10);
}

TEST(PieceDescriptorTable, ComplexFileInformationWalk) {
  const Bytes plc = PieceDescriptorTable::CreateDefault(2048, 5).ToByteArray();
  // Tag 1 opens a block with a 16-bit size, here 6, and its bytes are skipped. Tag 2 opens the
  // piece table with a 32-bit size, here 16, the length of plc.
  Bytes clx = {1, 6, 0, 9, 9, 9, 9, 9, 9, 2, 16, 0, 0, 0};
  clx.insert(clx.end(), plc.begin(), plc.end());
  EXPECT_EQ(ExtractPieceTable(clx), plc);  // the Pcdt at byte 9

  struct Case {
    const char* name;
    Bytes clx;
  };
  // In each of these the walk must stop without a piece table and without reading outside the
  // bytes. The first size is -2: followed blindly, it would lead from byte 3 back to byte 1,
  // inside the same block.
  const Case broken[] = {
      {"negative Prc size", {1, 0xFE, 0xFF, 2, 0, 0, 0, 0}},
      {"Prc past the end", {1, 40, 0, 1, 2}},
      {"Pcdt longer than the bytes", {2, 100, 0, 0, 0, 1, 2, 3}},
      {"Pcdt with a negative length", {2, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"truncated size", {1, 6}},
  };
  for (const Case& c : broken) EXPECT_TRUE(ExtractPieceTable(c.clx).empty()) << c.name;

  ByteReader stream(clx);
  EXPECT_EQ(ComplexFileInformation::FromStream(stream, 0, static_cast<int32_t>(clx.size()))
                .PieceTableBytes(),
            plc);
  // The arguments are offset and size. An empty range, one reaching past the end and one starting
  // behind it each give no piece table instead of an exception.
  EXPECT_TRUE(ComplexFileInformation::FromStream(stream, 0, 0).PieceTableBytes().empty());
  EXPECT_TRUE(ComplexFileInformation::FromStream(stream, 4, 1000).PieceTableBytes().empty());
  EXPECT_TRUE(ComplexFileInformation::FromStream(stream, 1000, 4).PieceTableBytes().empty());

  ByteWriter writer;
  ComplexFileInformation::FromPieceTable(plc).Write(writer);
  EXPECT_EQ(ExtractPieceTable(writer.Data()), plc);
  // A PlcPcd shorter than a piece has none.
  EXPECT_EQ(PieceDescriptorTable::FromByteArray(Bytes(15, 0)).PcdCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Modifier groups and the records of their containers.

struct DocModifierGroups : ::testing::Test {
  // The factory is built from *model, so the model has to be declared first.
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PropertyContainerFactory factory{*model, model->TableDefaults()};
};

// The number called spra is the top three bits of the opcode and sets the operand's size: 0x0835
// >> 13 = 0 and 0x260A >> 13 = 1 take one byte, 2 and 4 take two, and 0xD670 >> 13 = 6 has a size
// byte in front.
constexpr uint16_t kCharacterTest = 0x0835;     // spra 0: bold
constexpr uint16_t kParagraphTest = 0x260A;     // spra 1: list level
constexpr uint16_t kNoneTest = 0x4A50;          // spra 2: a font the model does not keep
constexpr uint16_t kShortTest = 0x5007;         // spra 2: the first page's paper source
constexpr uint16_t kSectionTwipsTest = 0x900C;  // spra 4: the space between columns
constexpr uint16_t kXasTest = 0x9601;           // spra 4: a row's left edge, at most 22 inches
constexpr uint16_t kTableTest = 0x3615;         // spra 1: table autofit
constexpr uint16_t kVariableTest = 0xD670;      // spra 6: cell shadings

// The size byte of a variable opcode is added by BuildPropertyModifier, so the operand is passed
// without it.
Bytes Modifier(uint16_t opcode, Bytes operand) { return BuildPropertyModifier(opcode, operand); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(DocModifierGroups, OpcodesTheTableLacksChangeNothing) {
  for (uint16_t opcode : {uint16_t{0}, uint16_t{0xD606}}) {
    EXPECT_EQ(FindModifierEntry(opcode), nullptr) << opcode;
    const std::vector<ParsedModifier> parsed = ParsePropertyModifiers(Modifier(opcode, {0}));
    ASSERT_EQ(parsed.size(), 1u) << opcode;
    // An unknown opcode still gets an entry, one that targets nothing and has no function to
    // apply. Code that walks the parsed list can therefore read entry without a null check, while
    // FindModifierEntry does return null.
    EXPECT_EQ(parsed[0].entry->target, ChangeActionType::None) << opcode;
    EXPECT_EQ(parsed[0].entry->apply, nullptr) << opcode;
    ByteWriter writer;
    WriteModifier(writer, parsed[0]);
    // Writing back a parsed modifier that is unknown yields no bytes, but asking for the same
    // opcode by number throws.
    EXPECT_EQ(writer.Size(), 0u) << opcode;
    EXPECT_THROW(WriteModifier(writer, opcode, int32_t{0}), Exception) << opcode;
  }
  EXPECT_EQ(FindModifierEntry(kShortTest)->target, ChangeActionType::Section);
  // A value of another kind than the opcode's is refused.
  ByteWriter writer;
  EXPECT_THROW(WriteModifier(writer, kShortTest, ColorReference(0)), Exception);
}

TEST_F(DocModifierGroups, ContainersGetTheRecordsTheirGroupsTouch) {
  const auto none = ReadPropertyContainer(
      Join({Modifier(kNoneTest, {1, 2}), Modifier(0, {0}), Modifier(0xD606, {})}), factory,
      nullptr);
  // Known opcodes without a target and unknown ones must not create empty records, because the
  // presence of a record tells which properties a group touched.
  EXPECT_FALSE(none->character_info || none->paragraph_info || none->section_info ||
               none->table_info || none->frame_info || none->table_row_info ||
               none->table_cell_info);

  const auto both = ReadPropertyContainer(
      Join({Modifier(kCharacterTest, {1}), Modifier(kParagraphTest, {7})}), factory, nullptr);
  EXPECT_TRUE(both->character_info && both->paragraph_info);
  EXPECT_FALSE(both->section_info || both->table_info || both->frame_info);
  EXPECT_EQ(both->paragraph_info->list_level, 7);
  // The level alone was set; the list index keeps its starting value -1, not 0, which would read
  // as the first list.
  EXPECT_EQ(both->paragraph_info->list_info_index, -1);

  const auto table = ReadPropertyContainer(Modifier(kTableTest, {1}), factory, nullptr);
  // A table modifier brings a frame record along with the table record.
  EXPECT_TRUE(table->table_info && table->frame_info);
  EXPECT_EQ(table->table_info->table_style_index, -1);

  // A later group keeps the records there are and adds the ones it needs.
  CharacterInfo* kept = both->character_info.get();
  UpdatePropertyContainerFromModifiers(Modifier(kSectionTwipsTest, {1, 0}), *both, nullptr);
  EXPECT_EQ(both->character_info.get(), kept);
  EXPECT_TRUE(both->section_info);
}

TEST_F(DocModifierGroups, NewSectionsStartWithTheDocumentsNoteSettings) {
  DocumentProperties properties;
  properties.footnote_initial_number = 5;
  properties.foot_note_position = FootNotePosition::BelowText;
  properties.end_note_numbering_restart_type = RichEditLineNumberingRestart::NewSection;
  properties.endnote_initial_number = 9;
  // The properties have to be handed over before the container is created, because a new section
  // record takes its note settings from them.
  factory.SetDocumentProperties(&properties);
  const auto container = factory.CreatePropertyContainer({ChangeActionType::Section});
  EXPECT_EQ(container->section_info->foot_note.starting_number, 5);
  EXPECT_EQ(container->section_info->foot_note.position, FootNotePosition::BelowText);
  EXPECT_EQ(container->section_info->end_note.numbering_restart_type,
            RichEditLineNumberingRestart::NewSection);
  EXPECT_EQ(container->section_info->end_note.starting_number, 9);
  EXPECT_EQ(container->section_info->section_general_settings.vertical_text_alignment,
            VerticalAlignment::Top);
}

TEST_F(DocModifierGroups, ValueKindsReadAndWriteTheirOperands) {
  // Operands of this kind are signed: FF FF is -1 and not 65535, and writing it gives the same two
  // bytes.
  const ModifierValue minus_one = DecodeOperand(OperandKind::Short, Bytes{0xFF, 0xFF});
  EXPECT_EQ(IntValue(minus_one), -1);
  ByteWriter short_bytes;
  WriteModifier(short_bytes, kShortTest, minus_one);
  EXPECT_EQ(short_bytes.Data(), (Bytes{0x07, 0x50, 0xFF, 0xFF}));

  ByteWriter xas_bytes;
  WriteModifier(xas_bytes, kXasTest, int32_t{40000});
  // The value is limited to 22 inches of 1440 twips: 40000 becomes 31680 = 0x7BC0, stored as C0
  // 7B.
  EXPECT_EQ(xas_bytes.Data(), (Bytes{0x01, 0x96, 0xC0, 0x7B}));

  // A variable-size opcode writes its size byte.
  ByteWriter variable_bytes;
  WriteModifier(variable_bytes, kVariableTest, std::vector<AlphaColor>{});
  EXPECT_EQ(variable_bytes.Data(), (Bytes{0x70, 0xD6, 0}));
}

TEST_F(DocModifierGroups, TableDepthIsAtLeastOneInATable) {
  ParagraphInfo info;
  EXPECT_EQ(info.TableDepth(), 0);
  info.in_table = true;
  // Being in a table counts as depth 1 even when no depth was set; an explicit depth of 3 then
  // takes over.
  EXPECT_EQ(info.TableDepth(), 1);
  info.SetTableDepth(3);
  EXPECT_EQ(info.TableDepth(), 3);
}

TEST(CharacterFormattingInfo, TogglesAndMerge) {
  using Info = CharacterFormattingInfo;
  Info info = Info::CreateDefault();
  EXPECT_EQ(info.font_name, u"Times New Roman");
  // The size is kept in half points, so 24 means 12 points.
  EXPECT_EQ(info.DoubleFontSize(), 24);
  // All six toggles follow the style first, which does not count as inverted. Setting a single one
  // to the inverted value is then enough to change the answer.
  for (uint8_t* toggle : {&info.all_caps, &info.font_bold, &info.font_italic, &info.hidden,
                          &info.strike, &info.double_strike})
    *toggle = Info::kToggleStyleValue;
  EXPECT_FALSE(info.ContainsInvertedProperties());
  info.hidden = Info::kToggleInvertedStyleValue;
  EXPECT_TRUE(info.ContainsInvertedProperties());

  // The qualified name matters: this is the model's type with plain bool values, while the
  // unqualified name here is the one whose toggles are bytes.
  qw::CharacterFormattingInfo bold_style;
  bold_style.font_bold = true;
  // With a bold style, 0x81 inverts it to false, 0x80 takes it over and 1 is bold by itself. The
  // undefined value 7 counts as not bold instead of as any nonzero value.
  const std::pair<uint8_t, bool> cases[] = {{0x81, false}, {0x80, true}, {1, true}, {7, false}};
  for (const auto& [toggle, bold] : cases) {
    Info run = Info::CreateDefault();
    run.font_bold = toggle;
    EXPECT_EQ(run.MergeWithCharacterFormattingInfo(bold_style).font_bold, bold) << int{toggle};
  }
  Info upper = Info::CreateDefault();
  upper.font_name = u"ARIAL";
  Info lower = Info::CreateDefault();
  lower.font_name = u"arial";
  EXPECT_TRUE(upper.Equals(lower));
  EXPECT_THROW(upper.SetDoubleFontSize(0), RichEditException);
}

// ---------------------------------------------------------------------------------------------
// Modifier groups

TEST_F(DocModifierGroups, GroupWalkCases) {
  // The opcode needs one operand byte; without it the modifier is dropped, not read with a
  // default.
  EXPECT_TRUE(ParsePropertyModifiers(Bytes{0x01, 0x08}).empty());
  EXPECT_EQ(ParsePropertyModifiers(Bytes{0x01, 0x08, 1}).size(), 1u);

  // Tabs with close tolerances, size byte 255: 2 deleted, 1 added tab give 4n + 3m + 2 bytes.
  Bytes tabs = {0x15, 0xC6, 255, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  tabs.resize(3 + 13);
  const auto tab_modifiers = ParsePropertyModifiers(tabs);
  EXPECT_EQ(tab_modifiers.size(), 1u);
  // With 12 of the 13 bytes left the computed length runs past the group, and the modifier is
  // dropped.
  tabs.pop_back();
  EXPECT_TRUE(ParsePropertyModifiers(tabs).empty());

  // The walk ends after the table properties kept in the data stream.
  const Bytes data_table = Join({Modifier(kCharacterTest, {1}), Modifier(0x646B, {0, 0, 0, 0}),
                                 Modifier(kCharacterTest, {1})});
  // The first bold modifier and the 0x646B one are kept; the bold modifier behind it is not.
  EXPECT_EQ(ParsePropertyModifiers(data_table).size(), 2u);

  // A table definition with a length word of 0 ends the walk; the modifiers before it stay.
  const Bytes zero_length =
      Join({Modifier(kCharacterTest, {1}), Bytes{0x08, 0xD6, 0, 0}, Modifier(kCharacterTest, {1})});
  EXPECT_EQ(ParsePropertyModifiers(zero_length).size(), 1u);
  // A length word counts itself minus one byte.
  const auto definition = ParsePropertyModifiers(Bytes{0x06, 0xD6, 3, 0, 9, 9});
  EXPECT_EQ(definition.size(), 1u);
  // A modifier running past the group is dropped.
  EXPECT_EQ(
      ParsePropertyModifiers(Join({Modifier(kCharacterTest, {1}), Bytes{0x01, 0x50, 1}})).size(),
      1u);
  EXPECT_EQ(BuildPropertyModifier(0xC601, Bytes{1, 2}), (Bytes{0x01, 0xC6, 2, 1, 2}));
}

// ---------------------------------------------------------------------------------------------
// Bin tables, pages and lookup

Bytes BinTableBytes(std::initializer_list<uint32_t> positions,
                    std::initializer_list<uint32_t> pages) {
  Bytes bytes;
  for (uint32_t v : positions)
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<uint8_t>(v >> s));
  for (uint32_t v : pages)
    for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<uint8_t>(v >> s));
  return bytes;
}

TEST(BinTable, ReadingCases) {
  const Bytes bytes = BinTableBytes({100, 200, 300, 400}, {1, 2, 90});
  ByteReader stream(bytes);
  // Even 4 bytes hold just a single position and no page, so the table stays empty.
  for (int32_t size : {0, 1, 3, 4})
    EXPECT_TRUE(BinTable::FromStream(stream, 0, size, 4096).SectorsOffsets().empty()) << size;
  EXPECT_TRUE(BinTable::FromStream(stream, 20, 100, 4096).SectorsOffsets().empty());

  // The last argument is the size of the main stream. Page 90 would start at 90 * 512 = 46080, far
  // past 4096, so it is replaced by 1024 + 512 = 1536.
  const BinTable table = BinTable::FromStream(stream, 0, static_cast<int32_t>(bytes.size()), 4096);
  // Page 90 lies past the main stream: it takes the place after page 2.
  EXPECT_EQ(table.SectorsOffsets(), (std::vector<int32_t>{512, 1024, 1536}));
  // A position on a boundary belongs to the page that starts there. The closing position 400 still
  // finds the last page, while one before the first position finds nothing.
  EXPECT_EQ(table.GetFKPOffset(200), 1024);
  EXPECT_EQ(table.GetFKPOffset(250), 1024);
  EXPECT_EQ(table.GetFKPOffset(400), 1536);
  EXPECT_EQ(table.GetFKPOffset(99), std::nullopt);

  ByteWriter writer;
  table.Write(writer);
  // Offsets are written as page numbers again, 1536 / 512 = 3, so the replaced page is saved in
  // its new place.
  EXPECT_EQ(writer.Data(), BinTableBytes({100, 200, 300, 400}, {1, 2, 3}));
}

TEST(FormattedDiskPage, WrittenPagesReadBack) {
  CHPXFormattedDiskPage characters;
  ASSERT_TRUE(characters.TryToAddGrpprlAndPosition(1024, Bytes{0x35, 0x08, 1}));
  // A run without properties takes no room for a group; its inner offset is 0, which later means
  // "nothing to apply".
  ASSERT_TRUE(characters.TryToAddGrpprlAndPosition(1030, {}));
  ASSERT_TRUE(characters.TryToAddGrpprlAndPosition(1040, Bytes{0x36, 0x08, 0}));
  characters.AddLastPosition(1050);
  EXPECT_EQ(characters.InnerOffsets()[1], 0);

  PAPXFormattedDiskPage paragraphs;
  ASSERT_TRUE(paragraphs.TryToAddGrpprlAndPosition(1024, 3, Bytes{0x0A, 0x26, 1}));
  // Inner offsets count units of two bytes, as one byte could not address a page of 512: 252 * 2 =
  // 504. The entry of 6 bytes ends at 510, clear of the run count in the last byte.
  EXPECT_EQ(paragraphs.InnerOffsets()[0], 252);  // at byte 504
  // Two style bytes and four bytes of group make an even total, unlike the five bytes of the
  // paragraph above, so both parities are written and read.
  ASSERT_TRUE(paragraphs.TryToAddGrpprlAndPosition(1040, 0, Bytes{0x0A, 0x26, 1, 0}));
  paragraphs.AddLastPosition(1050);

  ByteWriter writer;
  characters.Write(writer);
  paragraphs.Write(writer);
  ASSERT_EQ(writer.Size(), 2 * kFormattedDiskPageSize);
  ByteReader reader(writer.Data());
  const CHPXFormattedDiskPage read_characters = CHPXFormattedDiskPage::FromStream(reader, 0);
  EXPECT_EQ(read_characters.FileOffsets(), characters.FileOffsets());
  EXPECT_EQ(read_characters.InnerOffsets(), characters.InnerOffsets());
  // The second page starts at byte 512, so the reading has to work from the page's offset and not
  // from the start of the stream.
  const PAPXFormattedDiskPage read_paragraphs = PAPXFormattedDiskPage::FromStream(reader, 512);
  EXPECT_EQ(read_paragraphs.FileOffsets(), paragraphs.FileOffsets());
  EXPECT_EQ(read_paragraphs.InnerOffsets(), paragraphs.InnerOffsets());
  EXPECT_EQ(read_characters.GetInnerOffset(1024), characters.InnerOffsets()[0]);
  // 1035 falls in the run from 1030 to 1040, which has no properties. Position 10 lies before the
  // page's first run and gets that run's offset.
  EXPECT_EQ(read_characters.GetInnerOffset(1035), 0);
  EXPECT_EQ(read_characters.GetInnerOffset(10), characters.InnerOffsets()[0]);
  // The property bytes where the offsets say.
  const Bytes& page = writer.Data();
  const size_t chpx = 2 * size_t{characters.InnerOffsets()[0]};
  EXPECT_EQ(Bytes(page.begin() + chpx, page.begin() + chpx + 4), (Bytes{3, 0x35, 0x08, 1}));
  // The size byte 3 stands for 3 * 2 - 1 = 5 bytes: the style index 3 in two bytes and the three
  // bytes of the group.
  EXPECT_EQ(Bytes(page.begin() + 512 + 504, page.begin() + 512 + 510),
            (Bytes{3, 3, 0, 0x0A, 0x26, 1}));
  // A page past the stream has one position and no runs.
  EXPECT_EQ(ReadFkpFileOffsets(reader, 1000), std::vector<int32_t>{0});
}

TEST(FormattedDiskPage, CrunIsClampedToWhatAPageHolds) {
  Bytes page(kFormattedDiskPageSize, 0);
  // The last byte of a page is its run count. With 4 bytes a position and 1 byte a run, 101 runs
  // need 4 * 102 + 101 = 509 bytes and 102 would need 514. Paragraph runs take 13 bytes each: 29
  // need 497 and 30 would need 514.
  page[511] = 250;
  ByteReader reader(page);
  EXPECT_LE(CHPXFormattedDiskPage::FromStream(reader, 0).InnerOffsets().size(), 101u);
  EXPECT_LE(PAPXFormattedDiskPage::FromStream(reader, 0).InnerOffsets().size(), 29u);
}

TEST_F(DocModifierGroups, LookupByFilePosition) {
  // Page 1 of the main stream: paragraphs at 0x400 and 0x410; page 2: characters.
  Bytes main_stream(3 * kFormattedDiskPageSize, 0);
  // Three positions bound two paragraphs and fill bytes 512 to 523. The paragraph entries follow
  // at 524 and, 13 bytes on, at 537; the first byte of each is the inner offset, 100 and 120,
  // meaning bytes 200 and 240 of the page.
  PutLong(main_stream, 512, 0x400);
  PutLong(main_stream, 516, 0x410);
  PutLong(main_stream, 520, 0x420);
  main_stream[524] = 100;  // first paragraph's PAPX at 200: size byte 1, style 0x0102
  main_stream[537] = 120;  // second one at 240: a group past the page? no, a group too long
  main_stream[512 + 511] = 2;
  main_stream[512 + 200] = 1;
  main_stream[512 + 201] = 0x02;
  main_stream[512 + 202] = 0x01;
  // A size byte of 0 says that the next byte holds the size in units of two bytes.
  main_stream[512 + 240] = 0;
  main_stream[512 + 241] = 200;  // 398 bytes of group: past the stream's end
  main_stream[512 + 242] = 0x05;
  const Bytes table = BinTableBytes({0x400, 0x420}, {1});
  ByteReader tables(table);
  ByteReader main_reader(main_stream);
  // The first table leads to the paragraph pages. The one for characters is empty, which is why no
  // character record is expected below.
  FormattedDiskPageHelper helper(
      main_reader, nullptr,
      BinTable::FromStream(tables, 0, static_cast<int32_t>(table.size()), main_stream.size()),
      BinTable());
  // Each call makes a new container, even for the same position. Both references are used further
  // down, so the second call must not invalidate the first.
  PropertyContainer& first = helper.UpdateCharacterProperties(0x400, factory);
  PropertyContainer& second = helper.UpdateCharacterProperties(0x400, factory);
  EXPECT_NE(&first, &second);
  EXPECT_FALSE(first.character_info);
  helper.UpdateParagraphProperties(0x400, first);
  EXPECT_EQ(first.paragraph_info->paragraph_style_index, 0x0102);
  helper.UpdateParagraphProperties(0x410, second);
  // The style index stands before the group and is kept; the group that does not fit contributes
  // nothing, so the level stays 0.
  EXPECT_EQ(second.paragraph_info->paragraph_style_index, 5);
  EXPECT_EQ(second.paragraph_info->list_level, 0);

  const std::vector<TextRunBorder> borders = helper.GetTextRunBorders();
  const TextRunStartReasons paragraph{TextRunStartReason::ParagraphMark};
  // The end of the last paragraph, 0x420, is a border too, so every run has an end.
  EXPECT_EQ(borders, (std::vector<TextRunBorder>{
                         {0x400, paragraph}, {0x410, paragraph}, {0x420, paragraph}}));
}

TEST(TextRunBorders, MergeJoinsReasonsOfOnePosition) {
  // Lists and reasons go by index. Both lists contain 100, so five positions give four borders, 0,
  // 50, 100 and 200, and the one at 100 carries both reasons.
  const std::vector<int32_t> positions[] = {{0, 50, 100}, {100, 200}};
  const TextRunStartReason reasons[] = {TextRunStartReason::TextRunMark,
                                        TextRunStartReason::ParagraphMark};
  const std::vector<TextRunBorder> merged = MergeTextRunBorders(positions, reasons);
  ASSERT_EQ(merged.size(), 4u);
  EXPECT_EQ(merged[2].offset, 100);
  EXPECT_EQ(merged[2].reason, (TextRunStartReasons{TextRunStartReason::TextRunMark,
                                                   TextRunStartReason::ParagraphMark}));
  // The result is negative when the given border, here at 50, lies before the position searched
  // for, here 100. A search relying on this order would go the wrong way if the sign were turned.
  EXPECT_LT(TextRunBorderComparable(100).CompareTo(merged[1]), 0);
}

// ---------------------------------------------------------------------------------------------
// Conversions

TEST(Conversions, ColoursShadingsAndBorders) {
  // Colours are looked up with alpha on top. One outside the palette gives -1, which callers must
  // tell apart from index 0, the result for no colour.
  EXPECT_EQ(FindDocColorIndex(0xFF0000FF), 2);
  EXPECT_EQ(FindDocColorIndex(0xFF123456), -1);
  EXPECT_EQ(FindDocColorIndex(0), 0);
  EXPECT_EQ(ColorReference::FromByteArray(Bytes{0x11, 0x22, 0x33, 0}, 0).Color(), 0xFF112233u);
  // A fourth byte of 0xFF means no colour, whatever the other three say.
  EXPECT_EQ(ColorReference::FromByteArray(Bytes{0x11, 0x22, 0x33, 0xFF}, 0).Color(), 0u);
  // White with a fourth byte of 0 is a real white; only with the fourth byte at 0xFF as well is
  // there no colour.
  EXPECT_EQ(TableBorderColorReference::FromByteArray(Bytes{0xFF, 0xFF, 0xFF, 0}, 0).Color(),
            0xFFFFFFFFu);
  EXPECT_EQ(TableBorderColorReference::FromByteArray(Bytes{0xFF, 0xFF, 0xFF, 0xFF}, 0).Color(), 0u);

  // The word is 0x0422. The low five bits give the foreground index 2, the next five the
  // background index 1, and the rest, 0x0422 >> 10, the pattern 1.
  const ShadingDescriptor80 shading = ShadingDescriptor80::FromByteArray(Bytes{0x22, 0x04});
  EXPECT_EQ(shading.ForeColor(), 0xFF0000FFu);
  EXPECT_EQ(shading.BackgroundColor(), 0xFF000000u);
  EXPECT_EQ(shading.ShadingPattern(), 1);
  EXPECT_EQ(shading.ToWord(), 0x0422);

  // A width of 1 is raised to 2 on reading.
  EXPECT_EQ(BorderDescriptor97::FromByteArray(Bytes{1, 1, 0, 0}, 0).width, 2);
  const BorderDescriptor97 spaced = BorderDescriptor97::FromByteArray(Bytes{4, 1, 0, 0x25}, 0);
  // The distance is the low five bits of the last byte: 0x25 & 0x1F = 5.
  EXPECT_EQ(spaced.distance, 5);
  EXPECT_TRUE(BorderDescriptor97::FromByteArray(Bytes{0, 0, 0, 0}, 0).not_use_border);
  EXPECT_EQ(BorderDescriptor97().GetBytes(), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));

  // Here the last four bytes are all 0xFF: the colour is still taken, but 0xFF must not end up as
  // width or style.
  const BorderDescriptor colour_only =
      BorderDescriptor::FromByteArray(Bytes{1, 2, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0);
  EXPECT_EQ(colour_only.Color(), 0xFF010203u);
  EXPECT_EQ(colour_only.width, 0);
  EXPECT_EQ(colour_only.style, 0);
  const BorderDescriptor full =
      BorderDescriptor::FromByteArray(Bytes{1, 2, 3, 0, 8, 3, 0x65, 0}, 0);
  // 0x65 packs three values: 5 in the low five bits, and the bits 0x20 and 0x40 for shadow and
  // frame.
  EXPECT_EQ(full.offset, 5);
  EXPECT_TRUE(full.shadow && full.frame);
  EXPECT_EQ(full.GetBytes(), (std::array<uint8_t, 8>{1, 2, 3, 0, 8, 3, 0x65, 0}));
  // No border keeps its colour and writes no space, shadow or frame; it reads back as none.
  BorderDescriptor none;
  none.offset = 4;
  none.shadow = true;
  none.SetColor(0xFF010203u);
  EXPECT_EQ(none.GetBytes(), (std::array<uint8_t, 8>{1, 2, 3, 0, 0, 0, 0, 0}));
  const auto written = none.GetBytes();
  const BorderDescriptor read =
      BorderDescriptor::FromByteArray(Bytes(written.begin(), written.end()), 0);
  EXPECT_EQ((std::array{read.width, read.style, read.offset}), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_FALSE(read.shadow || read.frame);
  EXPECT_EQ(read.Color(), 0xFF010203u);
}

TEST(Conversions, CodeMaps) {
  EXPECT_EQ(DocToTextDirection(2), TextDirection::LeftToRightTopToBottom);
  // None has the code 255 and not 0, in both directions. The unassigned code 40 falls back to
  // Decimal.
  EXPECT_EQ(NumberingFormatToDoc(NumberingFormat::None), 255);
  EXPECT_EQ(DocToNumberingFormat(255), NumberingFormat::None);
  EXPECT_EQ(DocToNumberingFormat(40), NumberingFormat::Decimal);
  EXPECT_EQ(DocToNumberingFormat(59), NumberingFormat::RussianUpper);
  // The cast relies on the formats being numbered from 0 without gaps. The round trip holds only
  // while each format has a code of its own, so a new format needs an entry in both maps.
  for (int i = 0; i < kNumberingFormatCount; ++i) {
    const auto format = static_cast<NumberingFormat>(i);
    EXPECT_EQ(DocToNumberingFormat(NumberingFormatToDoc(format)), format) << i;
  }
  EXPECT_EQ(DocToBorderLineStyle(2), BorderLineStyle::Single);
  EXPECT_EQ(DocToBorderLineStyle(6), BorderLineStyle::Dotted);
  EXPECT_EQ(DocToBorderLineStyle(21), BorderLineStyle::DoubleWave);
  // A thick border is saved as a line that reads back, not as "no border".
  EXPECT_EQ(BorderLineStyleToDoc(BorderLineStyle::Thick), 2);
  // The way back is lossy: Thick is stored as 2, and 2 reads as Single.
  EXPECT_EQ(DocToBorderLineStyle(BorderLineStyleToDoc(BorderLineStyle::Thick)),
            BorderLineStyle::Single);
  EXPECT_EQ(BorderLineStyleToDoc(BorderLineStyle::Nil), 0);
  EXPECT_EQ(BorderLineStyleToDoc(BorderLineStyle::Wave), 20);
  // 0x81 inverts the style's value and 0x80 keeps it. With no strikeout in the style the inversion
  // gives Single; with Double in the style, keeping it leaves Double.
  EXPECT_TRUE(ApplyDocToggleProperty(false, 0x81));
  EXPECT_EQ(CalculateDocStrikeoutType(0x81, 0, StrikeoutType::None), StrikeoutType::Single);
  EXPECT_EQ(CalculateDocStrikeoutType(0x80, 0, StrikeoutType::Double), StrikeoutType::Double);
}

}  // namespace
}  // namespace qw::doc
