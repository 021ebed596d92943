// The structures the reader core reads besides the text: font records, the document properties,
// the section table and its modifiers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/font_family_name.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/section_modifiers.h"
#include "formats/doc/structures/section_properties_helper.h"
#include "model/document/document_model.h"

namespace qw::doc {
namespace {

// Builds by hand the byte records that a DOC reader meets outside the text, runs them through the
// readers and writers, and compares fields and bytes. FontRecord makes one font entry: the first
// byte counts the bytes after it, byte 5 holds the index of the alternate name, and UTF-16 names
// start at byte 40, cut where the record ends. The SectionModifiers fixture joins opcode and
// operand bytes into one group and reads a property container from it. Damaged input is tried
// beside good input; there the tests expect empty names, defaults or clamped values.
std::vector<uint8_t> FontRecord(uint8_t total, uint8_t alternate, std::u16string_view names) {
  std::vector<uint8_t> bytes(static_cast<size_t>(total) + 1, 0);
  bytes[0] = total;
  bytes[5] = alternate;
  for (size_t i = 0; i < names.size() && 40 + 2 * i + 1 < bytes.size(); ++i) {
    bytes[40 + 2 * i] = static_cast<uint8_t>(names[i]);
    bytes[41 + 2 * i] = static_cast<uint8_t>(names[i] >> 8);
  }
  return bytes;
}

// The two good cases are sized exactly: 40 fixed bytes, 5 letters of 2 bytes and a 2-byte
// terminator make 52, so the size byte is 51. With both names it is 40 + 22 + 2 = 64, size byte
// 63. The alternate index 6 counts UTF-16 units and lands just after the first terminator.
TEST(DocFontFamilyName, ReadsNamesAndSkipsDamagedRecordsWhole) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::u16string name;
    std::u16string alternate;
  };
  const Case cases[] = {
      {FontRecord(51, 0, u"Arial"), u"Arial", u""},
      {FontRecord(63, 6, std::u16string(u"Arial\0Arimo", 11)), u"Arial", u"Arimo"},
      // Too short for its fixed part, or an alternate index past the record: empty names.
      {FontRecord(30, 0, u""), u"", u""},
      {FontRecord(45, 9, u"ab"), u"", u""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    // One byte of foreign data follows the record. The position check below fails if the reader
    // runs into it or stops early, either of which would misread the next font of a table.
    bytes.push_back(0xAA);
    ByteReader reader(bytes);
    const DocFontFamilyName font = DocFontFamilyName::FromStream(reader);
    EXPECT_EQ(font.FontName(), c.name);
    EXPECT_EQ(font.AlternateFontName(), c.alternate);
    EXPECT_EQ(reader.Position(), c.bytes.size());
  }
  DocFontFamilyName arial;
  arial.SetFontName(u"Arial");
  ByteWriter writer;
  arial.Write(writer);
  EXPECT_EQ(writer.Size(), 52u);
  EXPECT_EQ(writer.Data()[0], 51);
  // A long name is cut before its first comma.
  std::u16string long_name = std::u16string(19, u'a') + u',' + std::u16string(30, u'b');
  EXPECT_EQ(NormalizeFontName(long_name), std::u16string(19, u'a'));
}

TEST(DocFontFamilyName, FontTableCountIsBoundedByItsBytes) {
  std::vector<uint8_t> table = {0xFF, 0x7F, 0, 0};  // 32767 fonts claimed
  const std::vector<uint8_t> record = FontRecord(51, 0, u"Arial");
  table.insert(table.end(), record.begin(), record.end());
  ByteReader reader(table);
  EXPECT_EQ(ReadFontTable(reader, 0, static_cast<int32_t>(table.size())).size(), 1u);
  // Taken as a signed 16-bit number this count is -1, which has to give an empty list.
  const std::vector<uint8_t> negative = {0xFF, 0xFF, 0, 0};
  ByteReader negative_reader(negative);
  EXPECT_TRUE(ReadFontTable(negative_reader, 0, 4).empty());
}

TEST(DocDocumentProperties, ReadsAndWritesTheRecord) {
  std::vector<uint8_t> bytes(616, 0);
  bytes[0] = 0x23;  // facing pages, widow control, notes below the text
  // The low two bits hold the restart kind and the bits above them the first footnote number: 5 >>
  // 2 = 1.
  bytes[2] = 0x05;
  // These four bytes come out in reverse order in password_hash.
  bytes[78] = 0x11;
  bytes[79] = 0x22;
  bytes[80] = 0x33;
  bytes[81] = 0x44;
  bytes[82] = 0x64;
  bytes[83] = 0x30;
  bytes[598] = 0x08 | 0x30 | 0x80;
  ByteReader reader(bytes);
  const DocumentProperties dop = DocumentProperties::FromStream(reader, 0, 616);
  EXPECT_TRUE(dop.different_odd_and_even_pages);
  EXPECT_EQ(dop.widow_control, 2);
  EXPECT_EQ(dop.footnote_initial_number, 1);
  EXPECT_EQ(dop.password_hash, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
  EXPECT_TRUE(dop.enforce_protection);
  EXPECT_TRUE(dop.display_background_shape);
  EXPECT_TRUE(dop.date_created.IsEmpty());
  ByteWriter writer;
  DocumentProperties written = dop;
  written.password_hash = {0x11, 0x22, 0x33, 0x44};
  written.foot_note_numbering_restart_type = RichEditLineNumberingRestart::NewPage;
  written.footnote_initial_number = 3;
  written.Write(writer);
  ASSERT_EQ(writer.Size(), 616u);
  ByteReader back(writer.Data());
  // The first number 3 gives 3 << 2 = 12, and the restart on each page adds 2, so the word is 14.
  EXPECT_EQ(back.U16At(2), 0x000E);
  EXPECT_EQ(back.U16At(8), 0xF000);
  EXPECT_EQ(back.U16At(82), 0x3064);
  EXPECT_EQ(back.U32At(84), 0x0010F000u);
  EXPECT_EQ(back.U32At(508), 0x0010F000u);
  EXPECT_EQ(back.U8At(598) & 0x88, 0x88);
  // No record, or one the stream cannot hold, keeps the defaults.
  ByteReader empty(bytes);
  EXPECT_FALSE(DocumentProperties::FromStream(empty, 0, 0).different_odd_and_even_pages);
  // Byte 598 with its flags is still inside these 599 bytes, yet enforce_protection has to stay at
  // its default.
  std::vector<uint8_t> short_bytes(bytes.begin(), bytes.begin() + 599);
  ByteReader short_reader(short_bytes);
  EXPECT_FALSE(DocumentProperties::FromStream(short_reader, 0, 599).enforce_protection);
}

TEST(DocDocumentProperties, DateTimes) {
  EXPECT_TRUE(ReadDTTM(0).IsEmpty());
  // The 31st of February is no date.
  EXPECT_TRUE(ReadDTTM(31u << 11 | 2u << 16 | 100u << 20).IsEmpty());
  // From the low end: 6 bits of minutes, 5 of hours, 5 of days, 4 of months, then the years since
  // 1900, so 101 gives 2001.
  const DocDateTime date = ReadDTTM(5u | 3u << 6 | 7u << 11 | 4u << 16 | 101u << 20);
  EXPECT_EQ(date, (DocDateTime{2001, 4, 7, 3, 5}));
  ByteWriter writer;
  // An empty date is written as 0, the value that ReadDTTM takes as empty.
  WriteDTTM(writer, DocDateTime{});
  EXPECT_EQ(ByteReader(writer.Data()).U32At(0), 0u);
}

class SectionModifiers : public ::testing::Test {
 protected:
  // Members are initialised in declaration order and factory_ is built from *model_, so model_ has
  // to stay above it.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  PropertyContainerFactory factory_{*model_, model_->TableDefaults()};
  DocumentProperties dop_;

  std::unique_ptr<PropertyContainer> Read(const std::vector<std::vector<uint8_t>>& modifiers) {
    std::vector<uint8_t> group;
    // Modifiers lie end to end without separators, so a wrong operand length in one shifts the
    // reading of those after it.
    for (const auto& m : modifiers) group.insert(group.end(), m.begin(), m.end());
    return ReadPropertyContainer(group, factory_, nullptr);
  }
  static std::vector<uint8_t> Short(uint16_t opcode, int16_t value) {
    // The unsigned cast keeps the bit pattern of negative values: -5 goes out as FB FF, low byte
    // first.
    const auto v = static_cast<uint16_t>(value);
    return {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8),
            static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  }
  static std::vector<uint8_t> Byte(uint16_t opcode, uint8_t value) {
    return {static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8), value};
  }
};

TEST_F(SectionModifiers, ApplyToTheSectionInfo) {
  auto margins = Read({Short(0xB021, 1440), Short(0xB01F, 12240)});
  EXPECT_EQ(margins->section_info->section_margins.left, 1440);
  EXPECT_EQ(margins->section_info->section_page.paper_kind, RichEditPaperKind::Custom);
  // Three columns, then the second one's width; an index past them changes nothing.
  auto columns = Read({Short(0x500B, 2), {0x03, 0xF2, 1, 0x10, 0x00}, {0x03, 0xF2, 3, 0x20, 0}});
  ASSERT_EQ(columns->section_info->section_columns.columns.size(), 3u);
  EXPECT_EQ(columns->section_info->section_columns.columns[1].width, 16);
  EXPECT_EQ(columns->section_info->section_columns.columns[0].width, 0);
  // A column count from a damaged file stays within 1 to 63.
  EXPECT_EQ(Read({Short(0x500B, -5)})->section_info->section_columns.column_count, 1);
  EXPECT_EQ(Read({Short(0x500B, 30000)})->section_info->section_columns.column_count, 63);
  auto equal = Read({Byte(0x3005, 0)});
  EXPECT_TRUE(equal->section_info->section_columns.equal_width_columns);
  EXPECT_EQ(Read({Short(0x501B, 0)})->section_info->section_line_numbering.starting_line_number, 1);
  auto separator = Read({Byte(0x3000, 1), Byte(0x3000, 7)});
  EXPECT_EQ(separator->section_info->section_page_numbering.chapter_separator, u'.');
  EXPECT_EQ(Read({Byte(0x3009, 0)})->section_info->section_general_settings.start_type,
            RichEditSectionStartType::Continuous);
}

TEST_F(SectionModifiers, WriteClampsColumnValues) {
  struct Case {
    bool width;
    int32_t value;
    int32_t written;
  };
  // Opcode 0xF203 raises 100 to 720; opcode 0xF204 lifts -5 to 0 and cuts 40000 to 31680.
  for (const Case c : {Case{true, 100, 720}, Case{false, -5, 0}, Case{false, 40000, 31680}}) {
    ByteWriter writer;
    WriteModifier(writer, c.width ? 0xF203 : 0xF204, ColumnValueOperand{0, c.value});
    ASSERT_EQ(writer.Size(), 5u);
    // The value follows two opcode bytes and one column index, hence byte 3.
    EXPECT_EQ(static_cast<int16_t>(ByteReader(writer.Data()).U16At(3)), c.written);
  }
}

TEST(SectionPropertiesHelper, ReadsOneOffsetPerNonEmptySection) {
  ByteWriter writer;
  for (const int32_t cp : {0, 0, 40, 90}) writer.WriteUInt32Le(static_cast<uint32_t>(cp));
  for (const int32_t fc : {111, 222, -1}) {
    // A descriptor takes 12 bytes: 2 skipped here, the 4-byte offset, and 6 skipped after it.
    writer.Seek(writer.Position() + 2);
    writer.WriteUInt32Le(static_cast<uint32_t>(fc));
    writer.Seek(writer.Position() + 6);
  }
  // Writing a byte after the last Seek makes sure that the stream really covers the 52 bytes of
  // the table.
  writer.WriteUInt8(0);
  ByteReader reader(writer.Data());
  const SectionPropertiesHelper helper =
      SectionPropertiesHelper::FromStream(reader, 0, 4 * 4 + 3 * 12);
  // The positions 0, 0, 40, 90 bound three sections. The first runs from 0 to 0, so its offset 111
  // is dropped with it.
  EXPECT_EQ(helper.SectionPropertyDescriptorOffsets(), (std::vector<int32_t>{222, -1}));
  // A size past the stream reads what the stream holds.
  ByteReader again(writer.Data());
  EXPECT_LE(SectionPropertiesHelper::FromStream(again, 0, 1 << 30).SectionStartPositions().size(),
            writer.Size() / 4);
  SectionPropertiesHelper offsets;
  for (const int32_t offset : {0, -1, 24}) offsets.AddEntry(0, offset);
  // The base is added to real offsets, so 24 becomes 1024; -1 marks a section without a descriptor
  // and must survive unchanged.
  offsets.UpdateOffsets(1000);
  EXPECT_EQ(offsets.SectionPropertyDescriptorOffsets(), (std::vector<int32_t>{1000, -1, 1024}));
}

// An empty section is written without its start and its descriptor, so that every later section
// keeps its own descriptor, and the table reads back as written.
TEST(SectionPropertiesHelper, AnEmptySectionIsWrittenWithoutShiftingTheOthers) {
  struct Case {
    std::vector<int32_t> starts;
    std::vector<int32_t> offsets;
    std::vector<int32_t> written_starts;
    std::vector<int32_t> written_offsets;
  };
  // A section is empty when its start equals the next start or, for the last one, the closing 90.
  // In {0, 40, 40} the second runs from 40 to 40, so 20 goes and 30 stays with the section from 40
  // to 90.
  const Case cases[] = {
      {{0, 40}, {10, -1}, {0, 40, 90}, {10, -1}},
      {{0, 40, 40}, {10, 20, 30}, {0, 40, 90}, {10, 30}},
      {{0, 0, 40}, {10, 20, 30}, {0, 40, 90}, {20, 30}},
      {{0, 90}, {10, 20}, {0, 90}, {10}},
  };
  for (const Case& c : cases) {
    SectionPropertiesHelper helper;
    for (size_t i = 0; i < c.starts.size(); ++i) helper.AddEntry(c.starts[i], c.offsets[i]);
    // The closing position gives the last section its end, and it comes back as the last of the
    // start positions.
    helper.AddLastPosition(90);
    ByteWriter writer;
    helper.Write(writer);
    ByteReader reader(writer.Data());
    const SectionPropertiesHelper read =
        SectionPropertiesHelper::FromStream(reader, 0, static_cast<int32_t>(writer.Size()));
    EXPECT_EQ(read.SectionStartPositions(), c.written_starts) << c.starts.size();
    EXPECT_EQ(read.SectionPropertyDescriptorOffsets(), c.written_offsets) << c.starts.size();
  }
}

}  // namespace
}  // namespace qw::doc
