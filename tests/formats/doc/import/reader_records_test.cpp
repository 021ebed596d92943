// The document properties' flag words, the note words written back, the section table written
// and read again, and the section modifiers over the document's note settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/document_properties.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/section_modifiers.h"
#include "formats/doc/structures/section_properties_helper.h"
#include "model/document/document_model.h"

namespace qw::doc {
namespace {

// Builds small binary blocks in memory, reads or writes them through the DOC structures, and
// compares single words and bytes with the values expected. The document-property tests start from
// a zeroed 616-byte block with one 16-bit word set, low byte first, so a getter's result can come
// only from that word. The section tests go from calls to bytes and back, or from raw modifier
// bytes to section settings. Expected numbers are written out by hand, so a reader and writer that
// share the same mistake still fail. The offset passed in must leave room for two bytes.
DocumentProperties ReadWithWord(size_t offset, uint16_t word) {
  std::vector<uint8_t> bytes(616, 0);
  bytes[offset] = static_cast<uint8_t>(word);
  bytes[offset + 1] = static_cast<uint8_t>(word >> 8);
  ByteReader reader(bytes);
  return DocumentProperties::FromStream(reader, 0, 616);
}

TEST(DocDocumentPropertyFlags, EachFlagIsItsBit) {
  using Flag = bool (DocumentProperties::*)() const;
  struct Case {
    size_t offset;
    uint16_t bit;
    // A pointer to a const member function lets one loop call a different getter for each row.
    Flag flag;
  };
  const Case cases[] = {
      {4, 0x0001, &DocumentProperties::OutlineDirtySave},
      {4, 0x0100, &DocumentProperties::OnlyMacPics},
      {4, 0x0200, &DocumentProperties::OnlyWinPics},
      {4, 0x0400, &DocumentProperties::LabelDoc},
      {4, 0x0800, &DocumentProperties::HyphCapitals},
      {4, 0x1000, &DocumentProperties::AutoHyphen},
      {4, 0x2000, &DocumentProperties::FormNoFields},
      {4, 0x4000, &DocumentProperties::LinkStyles},
      {4, 0x8000, &DocumentProperties::RevisionMarking},
      {6, 0x0001, &DocumentProperties::Backup},
      {6, 0x0002, &DocumentProperties::ExactWordsCount},
      {6, 0x0004, &DocumentProperties::DisplayHiddenContent},
      {6, 0x0008, &DocumentProperties::DisplayFieldResults},
      {6, 0x0010, &DocumentProperties::LockAnnotations},
      {6, 0x0020, &DocumentProperties::MirrorMargins},
      {6, 0x0080, &DocumentProperties::TrueTypeFontsByDefault},
      {6, 0x0200, &DocumentProperties::ProtectedFromEditing},
      {6, 0x0400, &DocumentProperties::DisplayFormFieldsSelection},
      {6, 0x0800, &DocumentProperties::ShowRevisionMarkings},
      {6, 0x1000, &DocumentProperties::PrintRevisionMarkings},
      {6, 0x4000, &DocumentProperties::LockRevisionMarkings},
      {6, 0x8000, &DocumentProperties::ContainsEmbeddedFonts},
      {54, 0x1000, &DocumentProperties::ShadeFormFields},
      {54, 0x8000, &DocumentProperties::IncludeFootnotesAndEndnotesInWordCount},
  };
  // For bit 0x0100 the two words read are 0x0100 and 0xFEFF. A getter testing a wider mask such as
  // 0x0300 passes the first check and fails the second.
  for (const Case& c : cases) {
    const DocumentProperties set = ReadWithWord(c.offset, c.bit);
    EXPECT_TRUE((set.*c.flag)()) << c.offset << " " << c.bit;
    // The other bits of its word leave it unset.
    const DocumentProperties others = ReadWithWord(c.offset, static_cast<uint16_t>(~c.bit));
    EXPECT_FALSE((others.*c.flag)()) << c.offset << " " << c.bit;
    // Written back in the same bit.
    ByteWriter writer;
    set.Write(writer);
    // Masked with the row's bit, because the block may carry other bits in that word.
    EXPECT_EQ(ByteReader(writer.Data()).U16At(c.offset) & c.bit, c.bit) << c.offset;
  }
}

TEST(DocDocumentPropertyFlags, NoteWordsAndTheDocumentType) {
  // Endnotes restarting on each page are written as restarting by section, as Word reads them.
  struct Case {
    RichEditLineNumberingRestart restart;
    int32_t initial;
    // The low two bits hold the restart code and the initial number sits above them: 2 << 2 | 1 is
    // 0x0009, 3 << 2 | 1 is 0x000D.
    uint16_t written;
  };
  for (const Case c : {Case{RichEditLineNumberingRestart::Continuous, 1, 0x0004},
                       Case{RichEditLineNumberingRestart::NewSection, 2, 0x0009},
                       Case{RichEditLineNumberingRestart::NewPage, 3, 0x000D}}) {
    DocumentProperties dop;
    dop.end_note_numbering_restart_type = c.restart;
    dop.endnote_initial_number = c.initial;
    ByteWriter writer;
    dop.Write(writer);
    EXPECT_EQ(ByteReader(writer.Data()).U16At(52), c.written) << c.initial;
  }
  // The shift binds before the or, giving 0x0021: restart code 1 and initial number 8.
  const DocumentProperties endnotes = ReadWithWord(52, 0x0001 | 8 << 2);
  EXPECT_EQ(endnotes.EndnoteInitialNumber(), 8);
  EXPECT_EQ(ReadWithWord(88, 2).DocumentType(), AutoformatDocumentType::Email);
  // Holds the getter and the field to the same value for one word, without fixing which value that
  // is.
  EXPECT_EQ(ReadWithWord(54, 0x0003).EndNotePosition(), ReadWithWord(54, 0x0003).end_note_position);
}

TEST(DocSectionTable, WrittenTablesReadBack) {
  // Two sections starting at 0 and 40, the last position 90, modifiers at the buffer and none.
  SectionPropertiesHelper written;
  written.AddEntry(0, 0);
  // An offset of -1 marks a section without modifiers.
  written.AddEntry(40, -1);
  written.AddLastPosition(90);
  // Must come before Write: it moves the relative offset 0 to 600 and leaves -1 alone, as the
  // read-back below shows.
  written.UpdateOffsets(600);
  ByteWriter writer;
  written.Write(writer);
  // Nothing follows the table: its last descriptor is there whole.
  ASSERT_EQ(writer.Size(), 3u * 4 + 2 * SectionPropertiesHelper::kDescriptorSize);
  ByteReader reader(writer.Data());
  EXPECT_EQ(reader.U32At(0), 0u);
  EXPECT_EQ(reader.U32At(4), 40u);
  EXPECT_EQ(reader.U32At(8), 90u);
  const SectionPropertiesHelper read =
      SectionPropertiesHelper::FromStream(reader, 0, static_cast<int32_t>(writer.Size()));
  EXPECT_EQ(read.SectionStartPositions(), (std::vector<int32_t>{0, 40, 90}));
  EXPECT_EQ(read.SectionPropertyDescriptorOffsets(), (std::vector<int32_t>{600, -1}));
  // A table of 20 bytes: the text's start and end and one descriptor.
  std::vector<uint8_t> one(20, 0);
  one[4] = 12;
  // The two positions fill bytes 0 to 7, so the descriptor starts at byte 8 and its offset field
  // two bytes in, at byte 10.
  one[10] = 0x40;
  ByteReader one_reader(one);
  const SectionPropertiesHelper single = SectionPropertiesHelper::FromStream(one_reader, 0, 20);
  EXPECT_EQ(single.SectionStartPositions(), (std::vector<int32_t>{0, 12}));
  EXPECT_EQ(single.SectionPropertyDescriptorOffsets(), (std::vector<int32_t>{0x40}));
}

class DocSectionNotes : public ::testing::Test {
 protected:
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  // Declared after the model because members are initialised in declaration order and this one
  // dereferences it.
  PropertyContainerFactory factory_{*model_, model_->TableDefaults()};
};

TEST_F(DocSectionNotes, ModifiersOverrideTheDocumentsNoteSettings) {
  DocumentProperties dop;
  dop.footnote_initial_number = 5;
  dop.endnote_initial_number = 7;
  // The factory gets a pointer to the local properties, which therefore have to outlive the read
  // below.
  factory_.SetDocumentProperties(&dop);
  // Footnotes starting at 9; the endnotes keep the document's.
  const std::vector<uint8_t> group = {0x3F, 0x50, 9, 0};
  const auto container = ReadPropertyContainer(group, factory_, nullptr);
  ASSERT_TRUE(container->section_info);
  EXPECT_EQ(container->section_info->foot_note.starting_number, 9);
  EXPECT_EQ(container->section_info->end_note.starting_number, 7);
}

// The file stores the starting line less one, every time it is written, and reads it back whole.
TEST(DocSectionLineNumbers, StartingLineOneIsWrittenAsZeroEveryTime) {
  for (const auto& [start, written] : {std::pair{1, 0}, std::pair{5, 4}}) {
    // The second pass would expose a write that changes the value it was given, turning 5 into 4
    // and then 3.
    for (int time = 0; time < 2; ++time) {
      ByteWriter writer;
      WriteModifier(writer, section_opcodes::kStartLineNumber, int32_t{start});
      ASSERT_EQ(writer.Size(), 4u);
      EXPECT_EQ(ByteReader(writer.Data()).U16At(2), written) << start << " time " << time;
      // Skips the two opcode bytes; decoding adds the one back, so a stored 4 gives 5.
      EXPECT_EQ(IntValue(DecodeOperand(OperandKind::LessOne, std::span(writer.Data()).subspan(2))),
                start);
    }
  }
}

}  // namespace
}  // namespace qw::doc
