// The DOC writer: the registration, the layout of what it writes (stories, tables of the table
// stream, pages, "Data"), the modifiers it makes of model records, and what our reader reads back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/doc/export/property_actions.h"
#include "formats/doc/export/styles_exporter.h"
#include "formats/doc/import/doc_format.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/office_art.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/section_properties_helper.h"
#include "formats/doc/structures/style_sheet.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_properties.h"
#include "model/formatting/styles.h"
#include "model/images/office_image.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/cfb/compound_file.h"
#include "platform/images/picture.h"
#include "support/rtf_document.h"
#include "support/run_tool.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

// A written file taken apart again.
struct WrittenFile {
  // The whole compound file as it was saved. It is kept so that two saves can be compared byte for
  // byte and so that ReadBack can load exactly what was written.
  Bytes file;
  // The stream "WordDocument": the file information block at its start, the text from byte 2048,
  // then the formatting pages, which the bin tables address as page number times 512.
  Bytes main;
  // The stream "1Table". Every TablePlace in fib gives an offset and a size within these bytes, so
  // the two must come from the same save.
  Bytes table;
  // Tells a missing "Data" stream from an empty one, which the data vector alone could not do.
  bool has_data = false;
  Bytes data;
  FileInformationBlock fib;

  // Reads the characters straight from the main stream, two bytes each with the low byte first,
  // without using the writer's own description of the text. It returns all stories one after
  // another, so tests cut it by the lengths in fib: the first main_document_length characters are
  // the main text, and the footnotes follow.
  std::u16string Text() const {
    std::u16string text;
    // The end is a file offset while i counts bytes from the start of the text, so 2048 is taken
    // off. With an end of 2068 the loop covers 20 bytes and gives 10 characters.
    for (int32_t i = 0; i < fib.last_character_file_offset - 2048; i += 2)
      text.push_back(static_cast<char16_t>(main[2048 + i] | main[2049 + i] << 8));
    return text;
  }
  // Returns only the positions of a table made of n + 1 positions followed by n elements of
  // element_size bytes. A caller that wants the elements finds them at place.offset + 4 * (n + 1).
  // The place must have been written: for a size of 0 the subtraction below would wrap around, so
  // tests check sizes first or use tables every document has.
  std::vector<int32_t> Plc(const TablePlace& place, size_t element_size) const {
    ByteReader reader(std::span<const uint8_t>(table).subspan(static_cast<size_t>(place.offset),
                                                              static_cast<size_t>(place.size)));
    // The size is 4 * (n + 1) + n * element_size, so taking off one position and dividing by 4 +
    // element_size gives n. One section with its 12-byte descriptor takes 20 bytes: (20 - 4) / 16
    // is 1, and adding one gives the two positions.
    const size_t count = (static_cast<size_t>(place.size) - 4) / (4 + element_size) + 1;
    std::vector<int32_t> positions;
    for (size_t i = 0; i < count; ++i) positions.push_back(reader.I32());
    return positions;
  }
};

// Saves the model to memory and opens the result again as a compound file, so that tests look at
// the written bytes and not at the exporter's state. The streams are copied into the result, which
// makes it independent of the model once this returns.
WrittenFile Write(DocumentModel& model) {
  MemoryStream stream;
  Exporter exporter(model, std::make_shared<DocDocumentExporterOptions>());
  exporter.Export(stream);
  WrittenFile written;
  // The bytes move into the result first, because the compound file reader on the next line works
  // on them there.
  written.file = stream.TakeData();
  CompoundFileReader reader(written.file);
  written.main = reader.ReadStream(*reader.Find(u"WordDocument"));
  written.table = reader.ReadStream(*reader.Find(u"1Table"));
  // "Data" is looked for rather than expected: a document of plain text is written without it, and
  // then data stays empty and has_data false.
  if (const auto data = reader.Find(u"Data")) {
    written.has_data = true;
    written.data = reader.ReadStream(*data);
  }
  // The file information block lies at the very start of the main stream. Each later look into the
  // table stream goes through the places read here.
  ByteReader main(written.main);
  written.fib.Read(main);
  return written;
}

// Parses the RTF into a new model each time, so two calls with the same text share no model
// objects. TwoSavesGiveTheSameBytes depends on that.
WrittenFile WriteRtf(std::string_view rtf) {
  const auto model = ReadRtfDocument(rtf);
  return Write(*model);
}

// Loads a written file into a new model through the normal import path and hands the model to the
// caller. The order matters: the DOC format is registered and the services are added before the
// load asks for them, and configure runs last before the load, so that capabilities switched off
// there are in force while the file is read.
std::unique_ptr<DocumentModel> ReadBack(const WrittenFile& written,
                                        const std::function<void(DocumentModel&)>& configure = {}) {
  RegisterDocImportFormat();
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  if (configure) configure(*model);
  MemoryStream in(written.file);
  LoadDocument(*model, in, RichEditDocumentFormat::Doc, u"");
  return model;
}

TEST(DocWriter, RegistrationAnswersForDocOnly) {
  DocDocumentExporter exporter;
  // Goes eight values beyond Doc, so that numbers after it are tried as well as those before it.
  // Just the one equal to Doc may be accepted.
  for (int format = 0; format <= static_cast<int>(RichEditDocumentFormat::Doc) + 8; ++format) {
    const auto value = static_cast<RichEditDocumentFormat>(format);
    EXPECT_EQ(exporter.FormatEquals(value), value == RichEditDocumentFormat::Doc) << format;
  }
  EXPECT_FALSE(exporter.FormatEquals(RichEditDocumentFormat::Undefined));
  EXPECT_FALSE(exporter.SupportsEncryption());
  EXPECT_EQ(exporter.Filter().Description(), u"Word 97-2003 Document");
  auto model = DocumentModel::Create();
  // This exporter is given no stream: ExportToOutput is called directly instead of Export(stream),
  // which every other save here uses.
  Exporter writer(*model, std::make_shared<DocDocumentExporterOptions>());
  try {
    writer.ExportToOutput();
    // Reached only when no exception comes. The message is then compared in the handler, so an
    // Exception with another text fails the test too.
    ADD_FAILURE() << "no output stream";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"An internal error occurred");
  }
}

TEST(DocWriter, PlainTextOfTenCharacters) {
  const WrittenFile written = WriteRtf("{\\rtf1 123456789\\par}");
  const FileInformationBlock& fib = written.fib;
  // Nine digits and the paragraph mark make 10 characters. Each takes two bytes from 2048 on,
  // which gives the end 2048 + 2 * 10 = 2068 expected two lines below.
  EXPECT_EQ(fib.main_document_length, 10);
  EXPECT_EQ(written.Text(), u"123456789\r");
  EXPECT_EQ(fib.last_character_file_offset, 2068);
  // One sum covers the other six stories: a story that gained even a single paragraph mark would
  // make it differ from 0.
  EXPECT_EQ(fib.foot_notes_length + fib.headers_footers_length + fib.end_notes_length +
                fib.comments_length + fib.main_document_text_boxes_length +
                fib.header_text_boxes_length,
            0);
  EXPECT_EQ(fib.headers_footers_positions.size, 0);
  EXPECT_FALSE(written.has_data);
  EXPECT_EQ(written.main[10] | written.main[11] << 8, 0x12F0);
  // Large enough to lie in the compound file's regular sectors, where other readers look.
  EXPECT_GE(written.main.size(), 4096u);
  // Both bin tables: one page each, from page 5 (byte 2560), ending after the last character.
  for (const TablePlace* place : {&fib.character_table, &fib.paragraph_table}) {
    // Twelve bytes hold a bin table of a single page: two file offsets, which are the first and
    // the last of the text, and then the page number. The text ends inside page 4, so the two
    // formatting pages are 5 and 6, and the check accepts them in either order.
    ByteReader reader(
        std::span<const uint8_t>(written.table).subspan(static_cast<size_t>(place->offset), 12));
    EXPECT_EQ(reader.I32(), 2048);
    EXPECT_EQ(reader.I32(), 2068);
    const int32_t page = reader.I32();
    EXPECT_GE(page, 5);
    EXPECT_LE(page, 6);
  }
  // A section always has modifiers.
  const std::vector<int32_t> sections = written.Plc(fib.section_table, 12);
  // Section positions count characters, not bytes, so the one section runs from 0 to 10 here and
  // not from 2048 to 2068 as in the bin tables.
  EXPECT_EQ(sections, (std::vector<int32_t>{0, 10}));
  // Its descriptor names no revision modifiers: their place is -1, as Word writes it.
  ByteReader descriptor(std::span<const uint8_t>(written.table)
                            .subspan(static_cast<size_t>(fib.section_table.offset) + 8 + 8, 4));
  EXPECT_EQ(descriptor.I32(), -1);
}

TEST(DocWriter, OneFootnoteWritesItsStoryAndTheHeaderStory) {
  const WrittenFile written = WriteRtf("{\\rtf1 a{\\super\\chftn{\\footnote\\chftn b}}\\par}");
  const FileInformationBlock& fib = written.fib;
  const int32_t length = fib.foot_notes_length;
  ASSERT_GT(length, 0);
  // The reference stands at character 1, right after the "a", and the closing position is the
  // length of the main text, not of the footnote story.
  EXPECT_EQ(written.Plc(fib.foot_notes_reference, 2),
            (std::vector<int32_t>{1, fib.main_document_length}));
  // One note gives three positions: its start, the start of the closing entry and the end of the
  // story. The closing entry is the single paragraph mark that ends the story, hence length - 1.
  const std::vector<int32_t> texts = written.Plc(fib.foot_notes_text, 0);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], 0);
  EXPECT_EQ(texts[1], length - 1);
  EXPECT_EQ(texts[2], length);
  // Six separator stories, six of the one section, the final mark.
  ASSERT_GT(fib.headers_footers_length, 0);
  // The size is divided by 4 because this table is positions alone, with no elements after them.
  // The 14 positions bound 13 stretches of text: six separators, six stories of the section and
  // the closing mark.
  EXPECT_EQ(fib.headers_footers_positions.size / 4, 1 + 6 + 6 + 1);
  // One more paragraph mark after all the stories.
  const std::u16string text = written.Text();
  EXPECT_EQ(static_cast<int32_t>(text.size()),
            fib.main_document_length + length + fib.headers_footers_length + 1);
  EXPECT_EQ(text.back(), u'\r');
  const auto model = ReadBack(written);
  EXPECT_EQ(model->Stories().FootNotes().Count(), 1);
}

// The opcodes of every paragraph group of the paragraph pages, page by page, in file order: a
// page of 512 bytes ends with its run count; each run's byte after the positions gives, in words,
// where its group lies (a size byte in words, or 0 and then the size byte; the style index first).
std::vector<std::vector<uint16_t>> ParagraphOpcodes(const WrittenFile& written) {
  // The bin table has one position more than it has pages, so the loop below runs to bins.size() -
  // 1, and the page numbers start after 4 * bins.size() bytes.
  const std::vector<int32_t> bins = written.Plc(written.fib.paragraph_table, 4);
  ByteReader table(
      std::span<const uint8_t>(written.table)
          .subspan(static_cast<size_t>(written.fib.paragraph_table.offset) + 4 * bins.size()));
  std::vector<std::vector<uint16_t>> groups;
  for (size_t i = 0; i + 1 < bins.size(); ++i) {
    const auto page =
        std::span<const uint8_t>(written.main).subspan(static_cast<size_t>(table.I32()) * 512, 512);
    // The last byte of the page says how many runs it describes. The positions and entries are
    // counted from the front of the page with it.
    const size_t runs = page[511];
    for (size_t run = 0; run < runs; ++run) {
      // There are runs + 1 positions of 4 bytes and then entries of 13 bytes, of which only the
      // first byte is needed here. With 2 runs the entries start at bytes 12 and 25, and a value
      // of 200 there points to byte 400 of the page. The byte counts words because one byte could
      // not reach all 512 bytes otherwise.
      const size_t at = 2 * size_t{page[4 * (runs + 1) + 13 * run]};
      // A word offset of 0 means that the run has no group on the page: byte 0 belongs to the
      // positions, so no group can start there.
      if (at == 0) continue;
      // In the short form the size byte counts words including itself, so n stands for 2 * n - 1
      // bytes after it: 5 gives 9 bytes. That form holds odd sizes only.
      size_t size = 2 * size_t{page[at]} - 1;
      size_t start = at + 1;
      // A size byte of 0 announces the second form, in which the next byte n stands for exactly 2
      // * n bytes. This is how groups of even size are stored without a filler.
      if (page[at] == 0) {
        size = 2 * size_t{page[at + 1]};
        start = at + 2;
      }
      std::vector<uint16_t> opcodes;
      // The first two bytes of a group are the style index and not a modifier, so they are stepped
      // over and taken off the size. Modifiers that the parser has no entry for are left out of
      // the list.
      for (const ParsedModifier& modifier :
           ParsePropertyModifiers(page.subspan(start + 2, size - 2)))
        if (modifier.entry) opcodes.push_back(modifier.entry->opcode);
      // A group with a style index but no modifiers is added as an empty list, so the result has
      // one item for each run that points at a group.
      groups.push_back(opcodes);
    }
  }
  return groups;
}

// A row's modifiers stand in its row mark's paragraph group, as Word writes them, so that every
// reader finds the cells' boundaries there, at each level of nesting; none stays only in "Data".
TEST(DocWriter, RowMarksHoldTheirRowsModifiersAtEveryLevel) {
  // Three tables lie one in the other, each with a single row: the outer one 6000 wide, in it one
  // of 3000 and in that one of 1000. The nested rows close from the inside out, and the outer row
  // comes last.
  const WrittenFile written = WriteRtf(
      "{\\rtf1\\trowd\\cellx6000\\pard\\intbl a\\par"
      "\\pard\\intbl\\itap2 b\\par"
      "\\pard\\intbl\\itap3 c\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
      "{\\nonesttables\\par}\\pard\\intbl\\itap2\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx3000\\nestrow}{\\nonesttables\\par}"
      "\\pard\\intbl\\itap1 d\\cell\\row\\pard after\\par}");
  int rows = 0;
  for (const std::vector<uint16_t>& opcodes : ParagraphOpcodes(written)) {
    // 0x646B must not appear in any group, while each of the three rows must bring one 0xD608. The
    // count runs over all paragraph groups, because each row mark has its own.
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), uint16_t{0x646B}), 0);
    rows += static_cast<int>(std::count(opcodes.begin(), opcodes.end(), uint16_t{0xD608}));
  }
  EXPECT_EQ(rows, 3);
  const auto model = ReadBack(written);
  const TableCollection& tables = TablesOf(*model->MainPieceTable());
  ASSERT_EQ(tables.Count(), 3);
  // The nesting levels are added up, so that the check does not depend on the order in which the
  // collection holds the three tables. Together with the count of 3 it tells that none was
  // flattened.
  int levels = 0;
  for (int32_t i = 0; i < tables.Count(); ++i) levels += tables.GetTable(i)->NestedLevel();
  EXPECT_EQ(levels, 0 + 1 + 2);
}

TEST(DocWriter, FieldEndsSayWhereTheyLie) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1 {\\field{\\*\\fldinst PAGE {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 2}}}"
      "{\\fldrslt 1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}}\\par}");
  const TablePlace& place = written.fib.main_document_field_table;
  ASSERT_GT(place.size, 0);
  // A field table holds n + 1 positions of 4 bytes and n descriptors of 2, together 6 * n + 4
  // bytes. Three fields with three marks each (begin, separator, end) make 9 marks and 58 bytes.
  const size_t count = (static_cast<size_t>(place.size) - 4) / 6;
  ASSERT_EQ(count, 9u);
  std::vector<int> ends;
  for (size_t i = 0; i < count; ++i) {
    // The descriptors start after all count + 1 positions. The first byte of each tells the kind
    // of mark and the second holds its flags or type.
    const size_t at = static_cast<size_t>(place.offset) + 4 * (count + 1) + 2 * i;
    // An end is told by the low three bits of its first byte.
    if ((written.table[at] & 0x07) == 0x05) ends.push_back(written.table[at + 1]);
  }
  // The field in the code, the field in the result, the outer field.
  EXPECT_EQ(ends, (std::vector<int>{0xC0, 0x80, 0x80}));
}

// Bold, italic, the font and the size go in their complex-script forms too, which right-to-left
// text is drawn with.
TEST(DocWriter, CharacterModifiersRepeatBoldItalicFontAndSizeForComplexScriptText) {
  // The model is needed although no text is written: the size in a paragraph of the normal style
  // is taken from it when the record does not set one.
  auto model = DocumentModel::Create();
  using O = UsedCharacterFormattingOption;
  struct Case {
    const char* name;
    // Fills the record and marks what is used in it. A null pointer stands for a run without a
    // record, which is passed on as a null info and not as an empty one.
    void (*set)(qw::CharacterFormattingInfo&, CharacterFormattingOptions&);
    // Slot 10 of the style sheet is the default character style, and a run in it writes no style
    // modifier. The first two cases show both sides: 12 gives 0x4A30 with operand 12, and 10 gives
    // nothing.
    int32_t style;
    // The cases that set something use 1 where they can, because a paragraph style of 0 adds a
    // size from the document. Their expected bytes then hold only what the case itself sets.
    int32_t paragraph_style;
    // Each modifier is its opcode with the low byte first and then its operand, so 0x35, 0x08, 1
    // is opcode 0x0835 with the value 1.
    Bytes expected;
  };
  const Case cases[] = {
      {"no record, style 12", nullptr, 12, 0, {0x30, 0x4A, 12, 0}},
      {"no record, style 10", nullptr, 10, 0, {}},
      {"bold",
       [](qw::CharacterFormattingInfo& i, CharacterFormattingOptions& o) {
         // One property gives two modifiers, 0x0835 and its complex-script partner 0x085C, both
         // with 1. Without the second, right-to-left text would lose the bold.
         i.font_bold = true;
         o.SetValue(O::UseFontBold, true);
       },
       10,
       1,
       {0x35, 0x08, 1, 0x5C, 0x08, 1}},
      {"italic, font and size",
       [](qw::CharacterFormattingInfo& i, CharacterFormattingOptions& o) {
         // Italic and size go out in pairs like bold, and the font takes four modifiers with one
         // and the same operand. The doubled size is written as it stands: 24 stays 24 in both
         // 0x4A43 and 0x4A61.
         i.font_italic = true;
         i.double_font_size = 24;
         o.SetValue(O::UseFontItalic, true);
         o.SetValue(O::UseFontName, true);
         o.SetValue(O::UseDoubleFontSize, true);
       },
       10,
       1,
       {0x36, 0x08, 1, 0x5D, 0x08, 1, 0x4F, 0x4A, 0,    0,  0x50, 0x4A, 0,    0,  0x51,
        0x4A, 0,    0, 0x5E, 0x4A, 0, 0,    0x43, 0x4A, 24, 0,    0x61, 0x4A, 24, 0}},
      {"size from the document in a normal paragraph",
       [](qw::CharacterFormattingInfo&, CharacterFormattingOptions&) {},
       10,
       0,
       {0x43, 0x4A, 22, 0}},
      {"words-only single underline twice",
       [](qw::CharacterFormattingInfo& i, CharacterFormattingOptions& o) {
         // Two used options, the type and the words-only flag, both lead to the underline
         // modifier, and each of them writes it with the combined value 2. The repetition is
         // harmless to the result, since a later modifier of the same kind replaces the earlier
         // one with an equal value.
         i.font_underline_type = UnderlineType::Single;
         i.underline_words_only = true;
         o.SetValue(O::UseFontUnderlineType, true);
         o.SetValue(O::UseUnderlineWordsOnly, true);
       },
       10,
       1,
       {0x3E, 0x2A, 2, 0x3E, 0x2A, 2}},
      {"white and empty back colours",
       [](qw::CharacterFormattingInfo& i, CharacterFormattingOptions& o) {
         // This colour is treated as having nothing to say: although the option is marked as used,
         // no modifier is written for it.
         i.back_color = 0x00FFFFFF;
         o.SetValue(O::UseBackColor, true);
       },
       10,
       1,
       {}},
      {"strikeout none used",
       [](qw::CharacterFormattingInfo& i, CharacterFormattingOptions& o) {
         // A used value of None is written out, in two modifiers with operand 0. Leaving it out
         // would mean "as the style has it", and a strikeout set in a style would show through.
         i.font_strikeout_type = StrikeoutType::None;
         o.SetValue(O::UseFontStrikeoutType, true);
       },
       10,
       1,
       {0x37, 0x08, 0, 0x53, 0x2A, 0}},
      {"kept from proofing",
       [](qw::CharacterFormattingInfo& i, CharacterFormattingOptions& o) {
         i.no_proof = true;
         o.SetValue(O::UseNoProof, true);
       },
       10,
       1,
       {0x75, 0x08, 1}},
  };
  for (const Case& c : cases) {
    qw::CharacterFormattingInfo info;
    CharacterFormattingOptions options;
    if (c.set) c.set(info, options);
    const Bytes bytes = CharacterPropertiesActions(*model, c.set ? &info : nullptr, options, 0)
                            .CreateCharacterPropertiesModifiers(c.style, c.paragraph_style);
    // The size comes from the document's defaults in this case, so its value is not fixed in the
    // table. The test checks the two opcodes and that both carry the same operand: bytes 2 and 3
    // against bytes 6 and 7.
    if (std::string(c.name) == "size from the document in a normal paragraph") {
      ASSERT_EQ(bytes.size(), 8u) << c.name;
      EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x4A43) << c.name;
      EXPECT_EQ(bytes[4] | bytes[5] << 8, 0x4A61) << c.name;
      EXPECT_EQ(bytes[6], bytes[2]) << c.name;
      EXPECT_EQ(bytes[7], bytes[3]) << c.name;
    } else {
      EXPECT_EQ(bytes, c.expected) << c.name;
    }
  }
}

TEST(DocWriter, ParagraphModifiers) {
  auto model = DocumentModel::Create();
  using O = UsedParagraphFormattingOption;
  struct Case {
    const char* name;
    // Gets both objects because the list index, the list level and the used options sit in the
    // modifier source, while the values themselves sit in the formatting record it points to.
    void (*set)(ParagraphModifierSource&, ParagraphFormattingInfo&);
    Bytes expected;
  };
  // A list index of -2 means that numbering is taken away and is written as list 0, -1 means that
  // the paragraph says nothing about lists and writes nothing, and a real index is written one
  // higher, so that 0 stays free for "no list".
  const Case cases[] = {
      {"numbering removed",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo&) { s.numbering_list_index = -2; },
       {0x0B, 0x46, 0, 0}},
      {"no own list",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo&) { s.numbering_list_index = -1; },
       {}},
      {"list 0 level 2, the level before the list",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo&) {
         // Index 0 goes out as 1, and the level modifier 0x260A comes before the list modifier
         // 0x460B. The level keeps its value, 2, as levels are counted from 0 on both sides.
         s.numbering_list_index = 0;
         s.list_level_index = 2;
       },
       {0x0A, 0x26, 2, 0x0B, 0x46, 1, 0}},
      {"hanging 360",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo& i) {
         // A hanging indent is a negative first-line indent: -360 is 0xFE98 in 16 bits and appears
         // as 0x98, 0xFE. It is written twice, under 0x8411 and 0x8460.
         i.first_line_indent_type = ParagraphFirstLineIndent::Hanging;
         i.first_line_indent = 360;
         s.options.SetValue(O::UseFirstLineIndent, true);
       },
       {0x11, 0x84, 0x98, 0xFE, 0x60, 0x84, 0x98, 0xFE}},
      {"exactly 300",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo& i) {
         // Exact spacing is told from other spacing by its sign: -300 is 0xFED4, followed by a
         // second word of 0.
         i.line_spacing_type = ParagraphLineSpacing::Exactly;
         i.line_spacing = 300;
         s.options.SetValue(O::UseLineSpacing, true);
       },
       {0x12, 0x64, 0xD4, 0xFE, 0, 0}},
      {"multiple 1.5",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo& i) {
         // Multiples are counted in 240ths of a line, so 1.5 becomes 360, which is 0x0168. The
         // second word is 1 here, which marks the value as a multiple and not as a distance.
         i.line_spacing_type = ParagraphLineSpacing::Multiple;
         i.line_spacing = 1.5f;
         s.options.SetValue(O::UseLineSpacing, true);
       },
       {0x12, 0x64, 0x68, 0x01, 1, 0}},
      {"right to left",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo& i) {
         i.right_to_left = true;
         s.options.SetValue(O::UseRightToLeft, true);
       },
       {0x41, 0x24, 1}},
      {"back colour 0 written",
       [](ParagraphModifierSource& s, ParagraphFormattingInfo& i) {
         // Colour 0 with its option used must still produce a modifier. The expected list stays
         // empty because only the opcode is compared, in the branch of the loop below.
         i.back_color = 0;
         s.options.SetValue(O::UseBackColor, true);
       },
       {}},
  };
  for (const Case& c : cases) {
    ParagraphFormattingInfo info;
    ParagraphModifierSource source;
    // The source only points at the record, so info must live as long as source does. As the
    // pointer is set before the case runs, what the case writes into info is seen through it.
    source.info = &info;
    c.set(source, info);
    const Bytes bytes =
        ParagraphPropertiesActions(*model, source).CreateParagraphPropertyModifiers();
    if (std::string(c.name) == "back colour 0 written") {
      // Stops the test before the two opcode bytes are read if nothing was written at all.
      ASSERT_GE(bytes.size(), 2u);
      EXPECT_EQ(bytes[0] | bytes[1] << 8, 0xC64D);
    } else {
      EXPECT_EQ(bytes, c.expected) << c.name;
    }
  }
}

// The opcodes of a group, in order.
std::vector<uint16_t> Opcodes(const Bytes& grpprl) {
  std::vector<uint16_t> opcodes;
  size_t at = 0;
  while (at + 2 <= grpprl.size()) {
    const uint16_t opcode = static_cast<uint16_t>(grpprl[at] | grpprl[at + 1] << 8);
    opcodes.push_back(opcode);
    // The top three bits of an opcode select the length of its operand: 0x0835 gives 0 and one
    // byte, 0x4A30 gives 2 and two bytes, 0xF203 gives 7 and three bytes. The entry for 6 is not
    // used, because such operands carry their own length.
    static constexpr size_t kSizes[] = {1, 1, 2, 4, 2, 2, 0, 3};
    const size_t spra = opcode >> 13;
    // For kind 6 the byte after the opcode is a length that does not count itself, so the step is
    // 2 for the opcode, 1 for the length byte and then the length.
    at += 2 + (spra == 6 ? 1 + grpprl[at + 2] : kSizes[spra]);
  }
  return opcodes;
}

TEST(DocWriter, SectionModifiers) {
  auto model = ReadRtfDocument("{\\rtf1 a\\par}");
  Section& section = *model->Sections().GetItem(0);
  const std::vector<uint16_t> one = Opcodes(CreateSectionPropertiesModifiers(section));
  ASSERT_GE(one.size(), 4u);
  // Checks the order as well as the presence: these four open the group even for a section that
  // sets nothing of its own.
  EXPECT_EQ((std::vector<uint16_t>(one.begin(), one.begin() + 4)),
            (std::vector<uint16_t>{0x500B, 0x3019, 0x3005, 0x900C}));
  // Without a restart of page numbers in the source, the modifier for it must be missing
  // altogether and not merely be written as off.
  EXPECT_EQ(std::count(one.begin(), one.end(), 0x3011), 0);

  auto three = ReadRtfDocument(
      "{\\rtf1\\sectd\\cols3\\colno1\\colw2000\\colsr100\\colno2\\colw3000\\colsr200\\colno3\\colw4"
      "000"
      "\\pgnrestart\\pgnstarts5\\rtlgutter a\\par}");
  const Bytes grpprl = CreateSectionPropertiesModifiers(*three->Sections().GetItem(0));
  const std::vector<uint16_t> opcodes = Opcodes(grpprl);
  // Three columns of unequal width give one width modifier and one spacing modifier per column,
  // the last column included, although the source states no spacing for it.
  EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0xF203), 3);
  EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0xF204), 3);
  const auto use = std::find(opcodes.begin(), opcodes.end(), 0x3011);
  ASSERT_NE(use, opcodes.end());
  // The restart is followed at once by 0x501C, which goes with the \\pgnstarts5 of the source. The
  // order of the two is part of what is tested.
  EXPECT_EQ(*(use + 1), 0x501C);
}

TEST(DocWriter, OnlyASideGutterIsWrittenAsRightToLeft) {
  struct Case {
    SectionGutterAlignment alignment;
    // One item for each time the modifier occurs, so an empty list means that it is not written at
    // all, which differs from being written with operand 0.
    std::vector<Bytes> operands;  // of 0x322A
  };
  const Case cases[] = {{SectionGutterAlignment::Left, {{0}}},
                        {SectionGutterAlignment::Right, {{1}}},
                        {SectionGutterAlignment::Top, {}},
                        {SectionGutterAlignment::Bottom, {}}};
  for (const Case& c : cases) {
    auto model = ReadRtfDocument("{\\rtf1 a\\par}");
    Section& section = *model->Sections().GetItem(0);
    section.Margins().SetGutterAlignment(c.alignment);
    const Bytes grpprl = CreateSectionPropertiesModifiers(section);
    std::vector<Bytes> operands;
    // The same walk as in Opcodes, but it keeps the operands, since left and right gutters differ
    // only in the operand and not in the opcode.
    for (size_t at = 0; at + 2 < grpprl.size();) {
      const auto opcode = static_cast<uint16_t>(grpprl[at] | grpprl[at + 1] << 8);
      static constexpr size_t kSizes[] = {1, 1, 2, 4, 2, 2, 0, 3};
      const size_t spra = opcode >> 13;
      // For operands that carry their length, the length byte is counted as part of the operand
      // here, so that the step at the end of the loop is 2 + size for all kinds.
      const size_t size = spra == 6 ? 1 + grpprl[at + 2] : kSizes[spra];
      if (opcode == 0x322A)
        operands.emplace_back(grpprl.begin() + static_cast<std::ptrdiff_t>(at + 2),
                              grpprl.begin() + static_cast<std::ptrdiff_t>(at + 2 + size));
      at += 2 + size;
    }
    EXPECT_EQ(operands, c.operands) << static_cast<int>(c.alignment);
  }
}

TEST(DocWriter, FontsShareTheFirstSpelling) {
  FontsExportHelper fonts;
  // Arial gets 1 because index 0 already belongs to Times New Roman before any name is asked for.
  // The lookup ignores case, so a second spelling returns the index of the first and adds nothing
  // to the list.
  EXPECT_EQ(fonts.GetFontIndexByName(u"Arial"), 1);
  EXPECT_EQ(fonts.GetFontIndexByName(u"ARIAL"), 1);
  EXPECT_EQ(fonts.GetFontIndexByName(u"times new roman"), 0);
  EXPECT_EQ(fonts.Names(), (std::vector<std::u16string>{u"Times New Roman", u"Arial"}));
  // An index past the last font gives an empty name instead of an exception.
  EXPECT_EQ(fonts.GetFontNameByIndex(2), u"");
}

TEST(DocWriter, StyleSheetHasTheFixedSlots) {
  auto model = ReadRtfDocument(
      "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}{\\s5\\sbasedon0 heading 5;}"
      "{\\s20 Child;}{\\s21 Parent;}{\\*\\cs22 Parent;}}a\\par}");
  ParagraphStyleCollection& paragraphs = model->ParagraphStyles();
  // Child stands before Parent in the collection, so its base is a style that a single pass in
  // collection order would not have reached yet. The link is set by hand to produce that order.
  paragraphs.GetStyleByNameBase(u"Child")->SetParentStyleCore(
      paragraphs.GetStyleByNameBase(u"Parent"));
  StylesExporter styles(*model, model->Numbering());
  // The indexes asked for below are those given out while the sheet is created, so this call has
  // to come before the lookups.
  styles.CreateStyleSheet();
  const DocStyleSheet& sheet = styles.StyleSheet();
  EXPECT_EQ(styles.GetStyleIndexByName(u"Normal"), 0);
  // The document has heading 1 and heading 5 but not heading 4. The missing heading's slot is left
  // empty rather than closed up, because the fixed slots are known by their position.
  EXPECT_EQ(sheet.styles[4], nullptr);
  EXPECT_EQ(styles.GetStyleIndexByName(u"Default Paragraph Font"), 10);
  // This slot stays empty as long as the document has no table style for it.
  // TableStylesAreInTheStyleSheetAndNamedByTheirRows shows it filled by "Table Normal".
  EXPECT_EQ(sheet.styles[11], nullptr);
  // Slots 0 to 14 are reserved, so styles without a fixed place, such as Child and Parent, have to
  // start at 15.
  EXPECT_EQ(sheet.styles_information.fixed_index_styles_count, 15);
  // A parent later in the collection keeps its index; the character style keeps its runs apart.
  const int32_t child = styles.GetStyleIndexByName(u"Child");
  const int32_t parent = styles.GetStyleIndexByName(u"Parent");
  ASSERT_GE(child, 15);
  ASSERT_GE(parent, 15);
  EXPECT_EQ(sheet.styles[static_cast<size_t>(child)]->base_style_index, parent);
  // The paragraph style and the character style are both called Parent. Names in the sheet have to
  // differ, so the second one goes in as "Parent (1)" with an index of its own.
  EXPECT_GE(styles.GetStyleIndexByName(u"Parent (1)"), 15);
}

TEST(DocWriter, ListLevelsRestartAsTheModelSays) {
  struct Case {
    std::u16string format;
    // Holds the level numbers as characters with the values 0, 1 and so on. The literals are built
    // with an explicit length, because the first placeholder is a NUL, which would otherwise end
    // the string.
    std::u16string text;
    // The place of each placeholder in the text, counted from 1, with 0 for levels that do not
    // occur. In "%0:s.%1:s)" the stored text is four characters long and the placeholders are its
    // first and third, hence 1 and 3.
    std::array<uint8_t, 9> placeholders;
  };
  const Case cases[] = {
      {u"%0:s.", std::u16string(u"\0.", 2), {1}},
      {u"%0:s.%1:s)", std::u16string(u"\0.\1)", 4), {1, 3}},
      {u"100%%", u"100%", {}},
  };
  for (const Case& c : cases) {
    DocListLevel level;
    level.SetDisplayFormatString(c.format);
    // The stored string has one character in front of the text. That is why positions counted from
    // 1 can be used directly as indexes into it.
    EXPECT_EQ(level.display_text_place_holder, u" " + c.text);
    EXPECT_EQ(level.list_level_properties.placeholder_indices, c.placeholders);
    // Going back must restore the format exactly, including the doubled percent sign that was
    // stored as a single one in "100%".
    EXPECT_EQ(level.GetDisplayFormatString(), c.format);
  }
}

TEST(DocWriter, TextAndFormattingReadBack) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\stylesheet{\\s0 Normal;}"
      "{\\s1\\sbasedon0\\b heading 1;}}\\s1 Title\\par\\pard\\plain\\f1\\fs28\\i Italic "
      "\\b\\ul bold\\par\\pard\\qc\\li720 centred\\sect\\sectd\\landscape second\\par}");
  const auto model = ReadBack(written);
  const PieceTable& main = *model->MainPieceTable();
  // Title, the italic and bold line, the centred paragraph and the one of the second section. The
  // section break ends the third paragraph, so it adds no empty one.
  ASSERT_EQ(main.Paragraphs().Count(), 4);
  EXPECT_EQ(model->Sections().Count(), 2);
  const Paragraph& title = *main.Paragraphs()[0];
  EXPECT_EQ(model->ParagraphStyles().GetItemBase(title.ParagraphStyleIndex())->StyleName(),
            u"heading 1");
  // The first run of the second paragraph is "Italic " alone, since bold starts a new run after
  // it. The size is compared in its doubled form, the same 28 that \\fs28 gives.
  const TextRunBase& italic = *main.Run(main.Paragraphs()[1]->FirstRunIndex());
  EXPECT_EQ(italic.FontName(), u"Courier New");
  EXPECT_EQ(italic.DoubleFontSize(), 28);
  EXPECT_TRUE(italic.FontItalic());
  // The merged formatting is read and not the paragraph's own, so the test does not mind whether
  // the values come back on the paragraph or through its style.
  const ParagraphFormattingInfo& centred = main.Paragraphs()[2]->MergedParagraphFormatting();
  EXPECT_EQ(centred.alignment, ParagraphAlignment::Center);
  EXPECT_EQ(centred.left_indent, 720);
  EXPECT_TRUE(model->Sections().GetItem(1)->Page().Info().landscape);
}

// Each cell's four borders as "table/row/cell side: style width colour" lines, of every table of
// the main story.
std::vector<std::string> CellBorders(DocumentModel& model) {
  std::vector<std::string> lines;
  const TableCollection& tables = TablesOf(*model.MainPieceTable());
  for (int32_t t = 0; t < tables.Count(); ++t) {
    const Table& table = *tables.GetTable(t);
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCell& cell = *row.GetCell(c);
        // Nil and none draw nothing alike.
        const auto side = [&](const char* name, const BorderBase& border) {
          const bool drawn =
              border.Style() != BorderLineStyle::Nil && border.Style() != BorderLineStyle::None;
          lines.push_back(std::to_string(t) + "/" + std::to_string(r) + "/" + std::to_string(c) +
                          " " + name + ": " +
                          (drawn ? std::to_string(static_cast<int>(border.Style())) + " " +
                                       std::to_string(border.Width()) + " " +
                                       std::to_string(border.Color())
                                 : std::string("none")));
        };
        // The actual borders are asked for, those that the cell ends up with, so a border that
        // moves from the table to the cell on the way through the file is not counted as a change.
        side("top", cell.GetActualTopCellBorder());
        side("left", cell.GetActualLeftCellBorder());
        side("bottom", cell.GetActualBottomCellBorder());
        side("right", cell.GetActualRightCellBorder());
      }
    }
  }
  return lines;
}

// The borders every cell shows come back from the DOC written from a DOCX form of bordered rows
// of merged and split cells.
TEST(DocWriter, CellBordersOfADocxFormComeBack) {
  // The source is a DOCX, so its import format has to be registered here; ReadBack registers only
  // the DOC one.
  RegisterOpenXmlImportFormat();
  auto source = DocumentModel::Create();
  AddDocumentFormatServices(*source);
  LoadDocument(*source, std::filesystem::path(QW_CORPUS_DIR) / "docx/poi-form_footnotes.docx",
               RichEditDocumentFormat::OpenXml);
  const auto model = ReadBack(Write(*source));
  const std::vector<std::string> before = CellBorders(*source);
  const std::vector<std::string> after = CellBorders(*model);
  // The lists must be of equal length before they are walked together. A lost table, row or cell
  // stops the test here.
  ASSERT_EQ(before.size(), after.size());
  // All differences are gathered before the check, so one failing run shows every border that
  // changed and what it changed to.
  std::vector<std::string> lost;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) lost.push_back(before[i] + " -> " + after[i]);
  EXPECT_TRUE(lost.empty()) << ::testing::PrintToString(lost);
}

// Metafile pictures come back at their size and scale: the blip records the metafile's own size,
// not its pixels at 96 per inch (which read back as another natural size and so another scale),
// and the scale is kept unrounded, within what the per-mille factor holds.
TEST(DocWriter, MetafilePicturesComeBackAtTheirSizeAndScale) {
  RegisterOpenXmlImportFormat();
  RegisterRtfImportFileFormat();
  struct Case {
    const char* file;
    RichEditDocumentFormat format;
  };
  const Case cases[] = {{"docx/poi-tika-3388.docx", RichEditDocumentFormat::OpenXml},
                        {"rtf/tika-testRTFEmbeddedLink.rtf", RichEditDocumentFormat::Rtf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto source = DocumentModel::Create();
    AddDocumentFormatServices(*source);
    LoadDocument(*source, std::filesystem::path(QW_CORPUS_DIR) / c.file, c.format);
    const auto model = ReadBack(Write(*source));
    // Returns the inline pictures in text order. The pointers belong to the document passed in, so
    // source and model both have to stay alive until the comparison is done.
    const auto pictures = [](DocumentModel& document) {
      std::vector<const InlinePictureRun*> found;
      const PieceTable& main = *document.MainPieceTable();
      for (int32_t i = 0; i < main.Runs().Count(); ++i)
        if (auto* run = dynamic_cast<const InlinePictureRun*>(main.Runs()[i])) found.push_back(run);
      return found;
    };
    const std::vector<const InlinePictureRun*> before = pictures(*source);
    const std::vector<const InlinePictureRun*> after = pictures(*model);
    ASSERT_EQ(before.size(), after.size());
    // Guards against a test that passes without looking at anything: a source whose pictures were
    // not read would have made both lists empty and equal.
    ASSERT_FALSE(before.empty());
    for (size_t i = 0; i < before.size(); ++i) {
      // The natural size must match exactly, while the scale may differ by a tenth of a percent,
      // the step of a factor counted in thousandths.
      EXPECT_EQ(after[i]->Image().Image().SizeInTwips(), before[i]->Image().Image().SizeInTwips());
      EXPECT_NEAR(after[i]->ScaleX(), before[i]->ScaleX(), 0.1);
      EXPECT_NEAR(after[i]->ScaleY(), before[i]->ScaleY(), 0.1);
    }
  }
}

TEST(DocWriter, TwoSavesGiveTheSameBytes) {
  struct Case {
    const char* rtf;
    // Says whether bookmarks and permissions are expected, so that the second case cannot pass
    // with their tables silently left out.
    bool marks;
  };
  // A list; bookmarks and permissions with equal starts (their order must not depend on where
  // the objects lie in memory).
  const Case cases[] = {{"{\\rtf1 {\\pntext 1.}\\ls1 item\\par}", false},
                        {"{\\rtf1{\\*\\protusertbl{alice}{bob}}{\\*\\bkmkstart b}{\\*\\bkmkstart a}"
                         "{\\*\\protstart 0200000000000000}{\\*\\protstart 0100000000000000}ab"
                         "{\\*\\bkmkend a}{\\*\\protend 0100000000000000}c{\\*\\bkmkend b}"
                         "{\\*\\protend 0200000000000000}\\par}",
                         true}};
  for (const Case& c : cases) {
    const WrittenFile first = WriteRtf(c.rtf);
    const WrittenFile second = WriteRtf(c.rtf);
    // Compares the complete compound files and not only the text, so anything that changes between
    // two saves, in whichever stream or in the container itself, is found.
    EXPECT_EQ(first.file, second.file) << c.rtf;
    EXPECT_EQ(first.fib.bookmark_names_table.size > 0, c.marks) << c.rtf;
    EXPECT_EQ(first.fib.range_edit_permissions_information.size > 0, c.marks) << c.rtf;
  }
}

TEST(DocWriter, ProtectionReadsBackAndOnlyAFourByteHashIsWritten) {
  struct Case {
    Bytes hash;
    // Empty for the hash of five bytes: it is dropped, neither cut to four bytes nor padded. The
    // protection and its type must survive all the same.
    Bytes read_back;
  };
  const Case cases[] = {{{0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
                        {{1, 2, 3, 4, 5}, {}}};
  for (const Case& c : cases) {
    auto model = ReadRtfDocument("{\\rtf1 a\\par}");
    DocumentProtectionProperties& protection = model->Protection().ProtectionProperties();
    protection.SetEnforceProtection(true);
    protection.SetProtectionType(DocumentProtectionType::ReadOnly);
    protection.SetWord2003PasswordHash(c.hash);
    const auto again = ReadBack(Write(*model));
    const DocumentProtectionProperties& read = again->Protection().ProtectionProperties();
    EXPECT_TRUE(read.EnforceProtection());
    EXPECT_EQ(read.ProtectionType(), DocumentProtectionType::ReadOnly);
    EXPECT_EQ(read.Word2003PasswordHash(), c.read_back);
  }
}

// Makes a PNG of the given size and returns it as hexadecimal digits, the form in which RTF
// carries pictures within its text.
std::string HexPng(int32_t width, int32_t height) {
  const Bytes png = EncodePng(Bitmap::Create(width, height, PixelFormat::Rgba32));
  std::string hex;
  for (const uint8_t b : png) {
    constexpr char kDigits[] = "0123456789abcdef";
    // The high half of the byte goes first: 0x89, the first byte of a PNG, becomes "89".
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// A floating picture read where the document takes no floating objects stands in the line with
// the formatting of its character, as an inline picture does.
TEST(DocWriter, AFloatingPictureReadIntoTheLineKeepsItsFormatting) {
  const auto source = ReadRtfDocument(
      "{\\rtf1 A{\\shp{\\*\\shpinst\\shpleft1440\\shptop720\\shpright4320\\shpbottom2160"
      "\\shpwr3{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
      HexPng(8, 4) + "}}}}}C\\par}");
  PieceTable& story = *source->MainPieceTable();
  // The anchor's character alone is bold and italic, not the text beside it.
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    // Skips everything that is not the anchor, so the letters A and C on both sides stay plain and
    // can show whether formatting has spread.
    if (dynamic_cast<const FloatingObjectAnchorRun*>(story.Runs()[i]) == nullptr) continue;
    story.Run(i)->CharacterProperties().SetFontBold(true);
    story.Run(i)->CharacterProperties().SetFontItalic(true);
  }
  // Switches floating objects off before the file is loaded. The file itself still holds a
  // floating picture; only the reading model refuses it, which is what forces the picture into the
  // line.
  const auto model = ReadBack(Write(*source), [](DocumentModel& m) {
    static_cast<DocumentCapabilitiesOptions&>(m.DocumentCapabilities())
        .Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
  });
  const PieceTable& main = *model->MainPieceTable();
  const InlinePictureRun* picture = nullptr;
  for (int32_t i = 0; i < main.Runs().Count(); ++i)
    if (auto* run = dynamic_cast<const InlinePictureRun*>(main.Runs()[i])) picture = run;
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->MergedCharacterFormatting().font_bold);
  EXPECT_TRUE(picture->MergedCharacterFormatting().font_italic);
  // Run 0 is the letter A. It must not have picked up the bold of the picture that follows it.
  EXPECT_FALSE(main.Run(0)->MergedCharacterFormatting().font_bold);
}

// A field's marks keep their own formatting through a save and a read, not their neighbours'.
TEST(DocWriter, FieldMarksKeepTheirOwnFormatting) {
  const auto source = ReadRtfDocument("{\\rtf1 A{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}B\\par}");
  PieceTable& story = *source->MainPieceTable();
  ASSERT_EQ(story.Fields().Count(), 1);
  const Field& field = *story.Fields().GetItem(0);
  // The runs of the three marks: the code starts at the begin mark and ends at the separator, and
  // the result ends at the end mark. Only these are made bold, so that any mixing with the text
  // between them shows.
  const int32_t marks[] = {field.Code().Start(), field.Code().End(), field.Result().End()};
  for (const int32_t mark : marks) story.Run(mark)->CharacterProperties().SetFontBold(true);
  const auto model = ReadBack(Write(*source));
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(main.Fields().Count(), 1);
  const Field& read = *main.Fields().GetItem(0);
  for (const int32_t mark : {read.Code().Start(), read.Code().End(), read.Result().End()})
    EXPECT_TRUE(main.Run(mark)->MergedCharacterFormatting().font_bold) << "run " << mark;
  // One run after the begin mark is the code's text, and the result starts with its own text, as
  // the separator belongs to the code's end. Neither was made bold.
  for (const int32_t text : {read.Code().Start() + 1, read.Result().Start()})
    EXPECT_FALSE(main.Run(text)->MergedCharacterFormatting().font_bold) << "run " << text;
}

TEST(DocWriter, InlineAndFloatingPicturesReadBack) {
  const std::string png = HexPng(8, 4);
  const WrittenFile written =
      WriteRtf("{\\rtf1 A{\\pict\\pngblip\\picw8\\pich4\\picscalex200\\picscaley100 " + png +
               "}B{\\shp{\\*\\shpinst\\shpleft1440\\shptop720\\shpright4320\\shpbottom2160"
               "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
               png + "}}}}}C\\par}");
  EXPECT_TRUE(written.has_data);
  EXPECT_GT(written.fib.drawing_object_table.size, 0);
  // One shape gives two positions of 4 bytes and one record of 26. The inline picture has no
  // record here, as it is not a floating shape.
  EXPECT_EQ(written.fib.main_document_file_shape_table.size, 4 * 2 + 26);
  const auto model = ReadBack(written);
  const PieceTable& main = *model->MainPieceTable();
  const InlinePictureRun* inline_picture = nullptr;
  const FloatingObjectAnchorRun* anchor = nullptr;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    if (auto* run = dynamic_cast<const InlinePictureRun*>(main.Runs()[i])) inline_picture = run;
    if (auto* run = dynamic_cast<const FloatingObjectAnchorRun*>(main.Runs()[i])) anchor = run;
  }
  ASSERT_NE(inline_picture, nullptr);
  EXPECT_EQ(inline_picture->Image().RawFormat(), OfficeImageFormat::Png);
  // The size in pixels comes from the image itself, so the scale of 200 percent across must not
  // have been worked into it.
  EXPECT_EQ(inline_picture->Image().SizeInPixels(), (Size{8, 4}));
  EXPECT_NEAR(inline_picture->ScaleX(), 200, 1);
  EXPECT_NEAR(inline_picture->ScaleY(), 100, 1);
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(anchor->PictureContent(), nullptr);
  EXPECT_EQ(anchor->PictureContent()->Image().SizeInPixels(), (Size{8, 4}));
  const FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
  EXPECT_EQ(properties.Offset(), (Point{1440, 720}));
  // The size follows from the edges in the source: 4320 - 1440 is 2880 across and 2160 - 720 is
  // 1440 down.
  EXPECT_EQ(properties.ActualSize(), (Size{2880, 1440}));
  EXPECT_EQ(properties.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Page);
  EXPECT_EQ(properties.TextWrapType(), DrawingObjectTextWrapType::None);
  EXPECT_TRUE(properties.IsBehindDoc());
  // Both pictures share one image in the cache.
  EXPECT_EQ(&inline_picture->Image().Image(), &anchor->PictureContent()->Image().Image());
}

// For each file: its streams (paths joined by "/") as python3-olefile lists them, then the offset
// of the first PNG signature in its "Data" stream (-1 for none, or no such stream).
constexpr const char* kOleStreamsScript = R"(
import sys, olefile
for path in sys.argv[1:]:
    ole = olefile.OleFileIO(path)
    data = ole.openstream('Data').read() if ole.exists('Data') else b''
    print(' '.join(sorted('/'.join(entry) for entry in ole.listdir())))
    print(data.find(b'\x89PNG\r\n\x1a\n'))
)";

TEST(DocWriter, OleFileFindsTheDataStreamOfAnInlinePicture) {
  constexpr const char* kPython = "/usr/bin/python3";
  // The module is tried first, so that a machine without it skips the test instead of reporting a
  // fault of the writer.
  if (qw::testing::RunTool({kPython, "-c", "import olefile"}).exit_code != 0)
    GTEST_SKIP() << "python3-olefile is not installed";
  const Bytes png = EncodePng(Bitmap::Create(8, 4, PixelFormat::Rgba32));
  const WrittenFile with_picture =
      WriteRtf("{\\rtf1 A{\\pict\\pngblip\\picw8\\pich4 " + HexPng(8, 4) + "}B\\par}");
  // Nothing but text needs no "Data" stream (this writer leaves it out), so none is asked for;
  // only that no picture lies in one.
  const WrittenFile text_only = WriteRtf("{\\rtf1 AB\\par}");
  // The process number in the name keeps test processes that run at the same time out of each
  // other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw-doc-writer-ole-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::vector<std::string> arguments = {kPython, "-c", kOleStreamsScript};
  // The script prints its lines in the order of its arguments, so the picture document has to come
  // first here to match the order in which the lines are read below.
  for (const auto& [name, written] :
       {std::pair{"picture.doc", &with_picture}, std::pair{"text.doc", &text_only}}) {
    // The stream is a temporary that is closed at the end of this statement. The file is therefore
    // complete on disk before the tool is started.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(written->file.data()),
               static_cast<std::streamsize>(written->file.size()));
    arguments.push_back((folder / name).string());
  }
  const qw::testing::ToolResult listed = qw::testing::RunTool(arguments);
  // The folder goes before the exit code is asserted. An assertion that fails leaves the function
  // at once and would otherwise leave the files behind.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(listed.exit_code, 0) << listed.output;
  std::istringstream lines(listed.output);
  // Two lines for each document: the names of its streams and then the offset of the PNG
  // signature.
  std::string picture_streams, picture_png, text_streams, text_png;
  std::getline(lines, picture_streams);
  std::getline(lines, picture_png);
  std::getline(lines, text_streams);
  std::getline(lines, text_png);
  // Splits a line at its spaces into a set, so that the checks look for whole names. A plain
  // search in the line would also find a name inside a longer one.
  const auto names = [](const std::string& line) {
    std::istringstream words(line);
    return std::set<std::string>(std::istream_iterator<std::string>(words),
                                 std::istream_iterator<std::string>());
  };
  EXPECT_TRUE(names(picture_streams).contains("Data")) << picture_streams;
  EXPECT_TRUE(names(picture_streams).contains("WordDocument")) << picture_streams;
  EXPECT_TRUE(names(picture_streams).contains("1Table")) << picture_streams;
  // The picture's own bytes, where olefile finds them, as our reader of compound files reads them.
  ASSERT_TRUE(with_picture.has_data);
  const size_t at = static_cast<size_t>(std::stoll(picture_png));
  ASSERT_LE(at + png.size(), with_picture.data.size()) << picture_png;
  // The offset was found by the other reader, but the bytes compared are those that our own reader
  // took from the stream. A match shows that both see the same contents at the same place.
  EXPECT_TRUE(std::equal(png.begin(), png.end(), with_picture.data.begin() + at));
  EXPECT_TRUE(names(text_streams).contains("WordDocument")) << text_streams;
  EXPECT_TRUE(names(text_streams).contains("1Table")) << text_streams;
  EXPECT_EQ(text_png, "-1");
}

// A picture in the font of its run, the paragraph mark after it in that font too, and then
// text in the style's font: each comes back in its own font. The picture's character is written
// as a special one, and the fall-back the reader keeps for the run after a symbol must neither
// give the picture another font nor reach past the paragraph mark to the text.
TEST(DocWriter, ARightToLeftParagraphReadsBackAndTheNextStaysLeftToRight) {
  const auto model = ReadBack(WriteRtf("{\\rtf1\\pard\\rtlpar\\qr one\\par\\pard two\\par}"));
  const ParagraphCollection& paragraphs = model->MainPieceTable()->Paragraphs();
  ASSERT_GE(paragraphs.Count(), 2);
  EXPECT_TRUE(paragraphs.GetItem(0)->RightToLeft());
  // The alignment is compared together with the direction, because a file can count sides from the
  // start of the line. Right in the source has to be right again, not left.
  EXPECT_EQ(paragraphs.GetItem(0)->Alignment(), ParagraphAlignment::Right);
  EXPECT_FALSE(paragraphs.GetItem(1)->RightToLeft());
}

TEST(DocWriter, FontsAroundAnInlinePictureReadBack) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
      "{\\stylesheet{\\s0\\f0 Normal;}}\\f1 A{\\pict\\pngblip\\picw8\\pich4 " +
      HexPng(8, 4) + "}\\par\\pard\\plain B\\par}");
  const auto model = ReadBack(written);
  const PieceTable& main = *model->MainPieceTable();
  std::vector<std::pair<std::u16string, std::u16string>> fonts;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const TextRunBase& run = *main.Run(i);
    const bool picture = dynamic_cast<const InlinePictureRun*>(&run) != nullptr;
    // A picture is given a fixed label, as it has no text to compare, but its font is still read
    // like that of any other run.
    fonts.emplace_back(picture ? u"picture" : run.GetPlainText(main.TextBuffer()), run.FontName());
  }
  // The first paragraph is in Courier New up to and including its mark. The \\plain before B goes
  // back to the style's font, so everything after it is Arial.
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"A", u"Courier New"},
      {u"picture", u"Courier New"},
      {u"\r\n", u"Courier New"},
      {u"B", u"Arial"},
      {u"\r\n", u"Arial"}};
  EXPECT_EQ(fonts, expected);
}

// The text of a story's runs.
std::u16string StoryText(const PieceTable& story) {
  std::u16string text;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (const auto* run = dynamic_cast<const TextRunBase*>(story.Runs()[i]))
      text += run->GetPlainText(story.TextBuffer());
  return text;
}

// A picture, then two text boxes, each between letters of the main text.
std::string PictureAndTwoTextBoxesRtf() {
  const std::string box =
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000\\shpwr2"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt ";
  return "{\\rtf1 A{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom720"
         "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
         HexPng(2, 2) + "}}}}}B" + box + "First box\\par}}}C" + box + "Second box\\par}}}D\\par}";
}

TEST(DocWriter, TextBoxesGetTheirStoryAndTableEntriesAfterAPicture) {
  const WrittenFile written = WriteRtf(PictureAndTwoTextBoxesRtf());
  // Three positions of shape addresses and four of text-box boundaries (two boxes, the closing
  // entry, the end), with their FTXBXS records.
  const std::vector<int32_t> positions = written.Plc(written.fib.main_document_text_boxes_text, 22);
  ASSERT_EQ(positions.size(), 4u);
  // Four positions of 4 bytes stand before the records, hence 16. Each record is 4 + 4 + 2 + 4 + 4
  // + 4 = 22 bytes, which is the element size given above and the order of the reads below.
  const size_t records = static_cast<size_t>(written.fib.main_document_text_boxes_text.offset) + 16;
  ByteReader reader(std::span<const uint8_t>(written.table).subspan(records, 3 * 22));
  // The fifth column names the shape: the boxes are 1027 and 1028, as the picture before them took
  // 1026. The closing record names no shape and starts with -1.
  const std::array<std::array<int32_t, 6>, 3> kRows = {
      {{1, 0, 0, -1, 1027, 0}, {1, 0, 0, -1, 1028, 0}, {-1, 0, 0, -1, 0, 0}}};
  for (const auto& row : kRows) {
    const int32_t next = reader.I32();
    const int32_t chain = reader.I32();
    const int16_t reusable = reader.I16();
    const int32_t minus_one = reader.I32();
    const int32_t shape = reader.I32();
    const int32_t zero = reader.I32();
    EXPECT_EQ((std::array<int32_t, 6>{next, chain, reusable, minus_one, shape, zero}), row);
  }
  // Three shapes and so four positions: here the picture counts, while it does not in the table of
  // text boxes.
  EXPECT_EQ(written.Plc(written.fib.main_document_file_shape_table, 26).size(), 4u);
  const auto model = ReadBack(written);
  const PieceTable& main = *model->MainPieceTable();
  std::vector<std::u16string> boxes;
  for (int32_t i = 0; i < main.Runs().Count(); ++i) {
    const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(main.Runs()[i]);
    if (anchor == nullptr || anchor->Content().TextBox() == nullptr) continue;
    const PieceTable& story = anchor->Content().TextBox()->PieceTable();
    boxes.push_back(StoryText(story));
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].substr(0, 9), u"First box");
  EXPECT_EQ(boxes[1].substr(0, 10), u"Second box");
  const std::u16string text = StoryText(main);
  // The text of a box belongs to its own story. If the stories were cut at the wrong places, part
  // of it would turn up in the main text.
  EXPECT_EQ(text.find(u"box"), std::u16string::npos);
}

// A shape container of the written drawing as its records give it.
struct WrittenShape {
  int32_t type = 0;
  int32_t identifier = 0;
  int32_t text_identifier = 0;              // property 0x0080, 0 when absent
  // Optional, because a shape without the record must be told from one whose record holds 0.
  std::optional<uint32_t> client_text_box;  // the body of the record 0xF00D
};

// Reads records up to end and goes into containers by calling itself. The last argument is the
// shape whose container is being read, or null outside of one, and in that case shape data is
// passed over. Shapes are added to the list when their container has been read to its end.
void CollectShapes(ByteReader& reader, size_t end, std::vector<WrittenShape>& shapes,
                   WrittenShape* shape) {
  // A record needs its 8-byte header: two bytes of version and instance, two of kind and four of
  // length. Fewer bytes left before end cannot hold another one.
  while (reader.Position() + 8 <= end) {
    const uint16_t version_instance = reader.U16();
    const uint16_t kind = reader.U16();
    const auto length = static_cast<size_t>(reader.U32());
    const size_t body_end = reader.Position() + length;
    // The low four bits are the version and the upper twelve the instance. What the instance means
    // depends on the kind: the shape type in a shape record, the number of properties in a
    // property table.
    const int instance = version_instance >> 4;
    if (kind == office_art::kShapeContainer) {
      WrittenShape collected;
      CollectShapes(reader, body_end, shapes, &collected);
      shapes.push_back(collected);
    } else if ((version_instance & 15) == 15) {
      CollectShapes(reader, body_end, shapes, nullptr);
    } else if (shape != nullptr && kind == office_art::kShapeRecord) {
      shape->type = instance;
      shape->identifier = reader.I32();
    } else if (shape != nullptr && kind == office_art::kProperties) {
      // Each property is a two-byte id and a four-byte value. Longer data that belongs to some of
      // them follows the whole list, and the seek at the end of the loop steps over it.
      for (int i = 0; i < instance; ++i) {
        const uint16_t id = reader.U16();
        const int32_t value = reader.I32();
        // The top two bits of the id are flags, not part of the number, and are masked off before
        // it is compared.
        if ((id & 0x3FFF) == 0x0080) shape->text_identifier = value;
      }
    } else if (shape != nullptr && kind == office_art::kClientTextbox) {
      shape->client_text_box = reader.U32();
    }
    // Goes to the end that the header gave, however much of the body was read. Unknown kinds are
    // skipped this way, and the position is right again after a partly read one.
    reader.Seek(body_end);
  }
}

// The shape containers of every drawing, the drawing group's first and then each location's.
std::vector<WrittenShape> WrittenShapes(const WrittenFile& written) {
  const TablePlace& place = written.fib.drawing_object_table;
  ByteReader reader(
      std::span<const uint8_t>(written.table)
          .subspan(static_cast<size_t>(place.offset), static_cast<size_t>(place.size)));
  std::vector<WrittenShape> shapes;
  // Bytes 4 to 7 are the length in the header of the drawing group. The group ends 8 header bytes
  // plus that length from the start, and the seek on the next line goes there.
  reader.Seek(4);
  reader.Seek(8 + reader.U32());  // the drawing group
  // Each drawing is one byte for its location and then a container with an 8-byte header, so fewer
  // than 9 bytes left cannot hold another drawing.
  while (reader.Position() + 9 <= reader.Size()) {
    reader.U8();  // the location
    const size_t start = reader.Position();
    // Looks ahead at the length in the container's header to find its end. The reader then returns
    // to the start, because CollectShapes has to read that header itself.
    reader.Seek(start + 4);
    const size_t end = start + 8 + reader.U32();
    reader.Seek(start);
    CollectShapes(reader, end, shapes, nullptr);
  }
  return shapes;
}

TEST(DocWriter, TextBoxesAreTextBoxShapesThatNameTheirStoryEntryTwice) {
  const WrittenFile written = WriteRtf(PictureAndTwoTextBoxesRtf());
  // A picture frame's text is not shown by other readers: a box is a text box shape, and its
  // client text box record repeats the text identifier (story entry in the high word).
  struct Expected {
    int32_t identifier;
    int32_t type;
    int32_t text_identifier;
  };
  // The high word of the text identifier is the number of the story entry, counted from 1: 0x10000
  // for the first box and 0x20000 for the second. The picture has none, and then the client record
  // must be missing too.
  const Expected kShapes[] = {{1026, 75, 0}, {1027, 202, 0x10000}, {1028, 202, 0x20000}};
  const std::vector<WrittenShape> shapes = WrittenShapes(written);
  for (const Expected& expected : kShapes) {
    SCOPED_TRACE(expected.identifier);
    // Shapes are looked up by number and not by place, since the list also holds shapes that are
    // not from the text.
    const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const WrittenShape& shape) {
      return shape.identifier == expected.identifier;
    });
    ASSERT_NE(found, shapes.end());
    EXPECT_EQ(found->type, expected.type);
    EXPECT_EQ(found->text_identifier, expected.text_identifier);
    if (expected.text_identifier == 0)
      EXPECT_FALSE(found->client_text_box.has_value());
    else
      EXPECT_EQ(found->client_text_box, static_cast<uint32_t>(expected.text_identifier));
  }
  const auto model = ReadBack(written);
  int32_t text_boxes = 0;
  const PieceTable& main = *model->MainPieceTable();
  for (int32_t i = 0; i < main.Runs().Count(); ++i)
    if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(main.Runs()[i]))
      text_boxes += anchor->Content().TextBox() != nullptr ? 1 : 0;
  EXPECT_EQ(text_boxes, 2);
}

// The text boxes of the first section's odd header.
std::vector<const FloatingObjectAnchorRun*> HeaderTextBoxAnchors(const DocumentModel& model) {
  std::vector<const FloatingObjectAnchorRun*> anchors;
  const Section& section = *model.Sections().GetItem(0);
  if (section.InnerOddPageHeader() == nullptr) return anchors;
  const PieceTable& header = *AsPieceTable(section.InnerOddPageHeader()->PieceTable());
  for (int32_t i = 0; i < header.Runs().Count(); ++i) {
    const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(header.Runs()[i]);
    if (anchor != nullptr && anchor->Content().TextBox() != nullptr) anchors.push_back(anchor);
  }
  return anchors;
}

TEST(DocWriter, HeaderTextBoxesGetTheirOwnStoryAndComeBack) {
  const std::string box =
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000\\shpwr2"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt ";
  const WrittenFile written =
      WriteRtf("{\\rtf1{\\header Head" + box + "Header box\\par}}}\\par}Body" + box +
               "Main box\\par}}}\\par}");
  const FileInformationBlock& fib = written.fib;
  EXPECT_GT(fib.main_document_text_boxes_length, 0);
  ASSERT_GT(fib.header_text_boxes_length, 0);
  // The box's start, the closing entry's, the end of its story; the box's and the closing FTXBXS.
  EXPECT_EQ(written.Plc(fib.header_text_boxes_text, 22).size(), 3u);
  // The header's boxes need their own break table besides the text table; the tables of the main
  // text do not cover them.
  EXPECT_GT(fib.headers_footers_text_box_break_table.size, 0);
  ASSERT_EQ(written.Plc(fib.headers_footers_file_shape_table, 26).size(), 2u);
  // One shape gives two positions, and the address record after them begins with the number of the
  // shape.
  const size_t first_address =
      static_cast<size_t>(fib.headers_footers_file_shape_table.offset) + 2 * 4;
  ByteReader address(std::span<const uint8_t>(written.table).subspan(first_address, 4));
  // Header shapes are numbered in a range of their own: 2049 here, against 1026 and upwards in the
  // main text. Numbers from one common range could name a shape of the other story.
  EXPECT_EQ(address.I32(), 2049);
  const std::u16string text = written.Text();
  // Adds up the stories that lie before the one of the header's boxes. The text found at that
  // place shows both that the lengths are right and that the stories are in this order.
  const auto header_text_boxes_start = static_cast<size_t>(
      fib.main_document_length + fib.foot_notes_length + fib.headers_footers_length +
      fib.end_notes_length + fib.main_document_text_boxes_length);
  EXPECT_EQ(text.substr(header_text_boxes_start, 10), u"Header box");

  const auto model = ReadBack(written);
  const std::vector<const FloatingObjectAnchorRun*> anchors = HeaderTextBoxAnchors(*model);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(StoryText(anchors[0]->Content().TextBox()->PieceTable()).substr(0, 10), u"Header box");
  const Section& section = *model->Sections().GetItem(0);
  EXPECT_EQ(StoryText(*AsPieceTable(section.InnerOddPageHeader()->PieceTable())).find(u"box"),
            std::u16string::npos);
}

TEST(DocWriter, ATextBoxInANoteIsLeftOutAndTheNoteKeepsItsText) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1 a{\\super\\chftn{\\footnote\\chftn Note"
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt Boxed\\par}}} text}} c\\par}");
  const FileInformationBlock& fib = written.fib;
  // The box is left out with all that belongs to it: no story, no shape address and, checked
  // further down, no anchor character 0x08 left in the note.
  EXPECT_EQ(fib.main_document_text_boxes_length, 0);
  EXPECT_EQ(fib.main_document_file_shape_table.size, 0);
  const std::u16string notes = written.Text().substr(static_cast<size_t>(fib.main_document_length),
                                                     static_cast<size_t>(fib.foot_notes_length));
  EXPECT_NE(notes.find(u"Note"), std::u16string::npos);
  EXPECT_NE(notes.find(u"text"), std::u16string::npos);
  EXPECT_EQ(notes.find(u'\x08'), std::u16string::npos);
  const auto model = ReadBack(written);
  EXPECT_EQ(model->Stories().FootNotes().Count(), 1);
}

TEST(DocWriter, ThePageColourGoesToTheBackgroundShapeAndComesBack) {
  // Colour 0 stands for no page colour and must come back as 0, not as an opaque black. The other
  // value has full opacity in its top byte, which has to survive as well.
  for (const AlphaColor colour : {AlphaColor{0}, AlphaColor{0xFF336699}}) {
    auto model = ReadRtfDocument("{\\rtf1 Text\\par}");
    model->DocumentSettings().SetPageBackColor(colour);
    const auto again = ReadBack(Write(*model));
    EXPECT_EQ(again->DocumentSettings().PageBackColor(), colour);
  }
}

namespace qw::doc {
namespace {

TEST(DocWriter, FieldBeginsCarryTheTypeOfTheirFirstWord) {
  // A locked field in another field's code ends with 0x80 + 0x40 + 0x10.
  const WrittenFile written = WriteRtf(
      "{\\rtf1 {\\field{\\*\\fldinst hyperlink \"x\" {\\field\\fldlock{\\*\\fldinst PAGE}"
      "{\\fldrslt 1}}}{\\fldrslt link}} {\\field{\\*\\fldinst = 2+3}{\\fldrslt 5}}"
      " {\\field{\\*\\fldinst NOSUCH}{\\fldrslt n}}\\par}");
  const TablePlace& place = written.fib.main_document_field_table;
  ASSERT_GT(place.size, 0);
  const size_t count = (static_cast<size_t>(place.size) - 4) / 6;
  std::vector<int> begins;
  std::vector<int> ends;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(place.offset) + 4 * (count + 1) + 2 * i;
    // The first byte tells the mark: 0x13 begins a field, 0x14 separates code and result, and 0x95
    // ends it. The byte after it is the field type, 0xFF or the flags of the end, in that order.
    if (written.table[at] == 0x13) begins.push_back(written.table[at + 1]);
    if (written.table[at] == 0x95) ends.push_back(written.table[at + 1]);
    if (written.table[at] == 0x14) {
      EXPECT_EQ(written.table[at + 1], 0xFF);
    }
  }
  // Begins are in text order, so the outer link, 88, comes before the PAGE in its code, 33. The
  // formula, whose code starts with "=", gives 34 and the unknown word 1. The lower-case
  // "hyperlink" is recognised like the upper-case one.
  EXPECT_EQ(begins, (std::vector<int>{88, 33, 34, 1}));
  // The inner field ends first, and 0xD0 is 0x80 + 0x40 + 0x10. The other three are neither locked
  // nor inside a code and carry 0x80 alone.
  EXPECT_EQ(ends, (std::vector<int>{0xD0, 0x80, 0x80, 0x80}));
  // Read back, the inner field is locked again.
  const auto model = ReadBack(written);
  int locked = 0;
  const FieldCollection& fields = model->MainPieceTable()->Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) locked += fields.GetItem(i)->Locked() ? 1 : 0;
  EXPECT_EQ(fields.Count(), 4);
  EXPECT_EQ(locked, 1);
}

TEST(DocWriter, TextKeptFromProofingReadsBackSo) {
  const auto model = ReadBack(WriteRtf("{\\rtf1 checked {\\noproof kept}\\par}"));
  const PieceTable& story = *model->MainPieceTable();
  std::vector<std::pair<std::u16string, bool>> runs;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase& run = *story.Run(i);
    // Leaves out the paragraph mark, so the comparison is between the two pieces of text alone.
    if (run.Kind() != RunKind::Text) continue;
    runs.emplace_back(story.GetRunText(i), run.MergedCharacterFormatting().no_proof);
  }
  EXPECT_EQ(runs,
            (std::vector<std::pair<std::u16string, bool>>{{u"checked ", false}, {u"kept", true}}));
}

// A paragraph mark without formatting of its own takes no character style from the text before
// it: the code paragraphs of these files end in styled text and an unstyled mark.
TEST(DocWriter, AParagraphMarkWithoutFormattingTakesNoCharacterStyleFromTheTextBeforeIt) {
  RegisterOpenXmlImportFormat();
  // Takes the last run of each paragraph, which is its mark, and notes the font and size that it
  // ends up with. A character style carried over from the styled text before it would change one
  // of them.
  const auto marks = [](const DocumentModel& model) {
    const PieceTable& story = *model.MainPieceTable();
    std::vector<std::string> found;
    for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
      const ::qw::CharacterFormattingInfo& mark =
          story.Run(story.Paragraphs()[p]->LastRunIndex())->MergedCharacterFormatting();
      found.push_back(Utf16ToUtf8(mark.font_name) + " " + std::to_string(mark.double_font_size));
    }
    return found;
  };
  for (const char* name : {"docx/pandoc-codeblock.docx", "docx/pandoc-definition_list.docx"}) {
    SCOPED_TRACE(name);
    auto source = DocumentModel::Create();
    AddDocumentFormatServices(*source);
    LoadDocument(*source, std::filesystem::path(QW_CORPUS_DIR) / name,
                 RichEditDocumentFormat::OpenXml);
    // The source itself is the measure, so nothing about the corpus files is written down here.
    // Paragraphs that were lost or added would show as well, as the lists would differ in length.
    EXPECT_EQ(marks(*ReadBack(Write(*source))), marks(*source));
  }
}

TEST(DocWriter, HyperlinkFieldsReadBackAsLinks) {
  // The file keeps a link only as its field's code: the reader gives the story the link from it,
  // with no field update after loading (the model here has no field services).
  struct Case {
    // A backslash of the field code is doubled in RTF and doubled again in C++, so \\\\\\\\l in
    // the source line is the switch \\l in the field.
    const char* code;
    std::u16string uri, anchor, tool_tip, target;
  };
  const Case cases[] = {
      {"HYPERLINK \"http://example.com/a\"", u"http://example.com/a", u"", u"", u""},
      {"HYPERLINK \\\\l \"mark\"", u"", u"mark", u"", u""},
      {"HYPERLINK \"http://example.com\" \\\\l \"top\" \\\\o \"tip\" \\\\t \"_blank\"",
       u"http://example.com", u"top", u"tip", u"_blank"},
      {"hyperlink \"mailto:a@example.com\"", u"mailto:a@example.com", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto model =
        ReadBack(WriteRtf(std::string("{\\rtf1 {\\field{\\*\\fldinst ") + c.code +
                          "}{\\fldrslt link}} {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"));
    const PieceTable& story = *model->MainPieceTable();
    ASSERT_EQ(story.Fields().Count(), 2);
    const Field& link = *story.Fields().GetItem(0);
    // Asserted before the link is fetched, because GetHyperlinkInfo needs a field that has one.
    ASSERT_TRUE(story.HyperlinkInfos().IsHyperlink(link.Index()));
    const HyperlinkInfo& info = story.GetHyperlinkInfo(link);
    EXPECT_EQ(info.navigate_uri, c.uri);
    EXPECT_EQ(info.anchor, c.anchor);
    EXPECT_EQ(info.tool_tip, c.tool_tip);
    EXPECT_EQ(info.target, c.target);
    EXPECT_FALSE(story.HyperlinkInfos().IsHyperlink(story.Fields().GetItem(1)->Index()));
  }
}

TEST(DocWriter, BookmarksAndRangePermissionsComeBack) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1{\\*\\protusertbl{alice}{bob}}"
      "{\\*\\bkmkstart one}{\\*\\bkmkstart two}ab{\\*\\bkmkend two}c{\\*\\bkmkend one}"
      "{\\*\\protstart 0200000000000000}de{\\*\\protend 0200000000000000}"
      "{\\*\\protstart ffff000000000000}fg{\\*\\protend ffff000000000000}"
      "{\\*\\protstart 0200010000000000}hi{\\*\\protend 0200010000000000}\\par}");
  EXPECT_GT(written.fib.bookmark_names_table.size, 0);
  // One protection entry a permission: the marker, the count, extra size 8, 10 bytes an entry.
  EXPECT_EQ(written.fib.range_edit_permissions_information.size, 8 + 3 * 10);
  // The users table names bob once, with role 0.
  const size_t users = static_cast<size_t>(written.fib.range_edit_permissions_usernames.offset);
  // Six bytes of header, two for the length of the name, three characters of two bytes and two for
  // the role make 16. That alice is in the source's list but in no permission keeps her out of
  // this table.
  ASSERT_EQ(written.fib.range_edit_permissions_usernames.size, 6 + 2 + 3 * 2 + 2);
  EXPECT_EQ(written.table[users + 2], 1);
  EXPECT_EQ(written.table[users + 6 + 2 + 6], 0);

  const auto model = ReadBack(written);
  const PieceTableMarks& marks = model->MainPieceTable()->Marks();
  ASSERT_EQ(marks.Bookmarks().Count(), 2);
  std::vector<std::tuple<std::u16string, int32_t, int32_t>> bookmarks;
  for (int32_t i = 0; i < marks.Bookmarks().Count(); ++i) {
    const Bookmark& bookmark = *marks.Bookmarks().GetItem(i);
    bookmarks.emplace_back(bookmark.Name(), bookmark.Start(), bookmark.End());
  }
  // Sorted by name first, because the order within the collection is not part of what is promised
  // here. Both bookmarks start at 0; "one" ends after "abc" at 3 and "two" after "ab" at 2.
  std::sort(bookmarks.begin(), bookmarks.end());
  EXPECT_EQ(bookmarks[0], std::make_tuple(std::u16string(u"one"), 0, 3));
  EXPECT_EQ(bookmarks[1], std::make_tuple(std::u16string(u"two"), 0, 2));
  // The group-only permission went out with user id 0xFFFF and comes back for everyone.
  std::vector<std::tuple<int32_t, std::u16string, std::u16string>> permissions;
  for (int32_t i = 0; i < marks.RangePermissions().Count(); ++i) {
    const RangePermission& permission = *marks.RangePermissions().GetItem(i);
    permissions.emplace_back(permission.Start(), permission.UserName(), permission.Group());
  }
  // The starts follow from the text: "abc" puts the first at 3, "de" the second at 5 and "fg" the
  // third at 7. As the start is the first part of the tuple, sorting puts them in text order.
  std::sort(permissions.begin(), permissions.end());
  EXPECT_EQ(permissions, (std::vector<std::tuple<int32_t, std::u16string, std::u16string>>{
                             {3, u"bob", u""}, {5, u"", u"Everyone"}, {7, u"bob", u""}}));
}

}  // namespace
}  // namespace qw::doc

TEST(DocWriter, ParagraphPagesKeepEveryEntryAndSendOversizedGroupsToData) {
  ByteWriter data;
  // The page writer keeps writing to data for groups that do not fit on a page, so data has to
  // outlive it. Data is still empty here, which is why the offset expected below is 0.
  FkpWriter fkp(data);
  const Bytes in_table = {0x16, 0x24, 0x01};
  fkp.WriteParagraph(0, 0, in_table);
  fkp.WriteParagraph(0, 1, in_table);  // a second entry at the same position
  // 600 bytes can never fit on a page of 512, whatever else is on it, so this group has to take
  // the way through "Data".
  const Bytes oversized(600, 0x01);
  fkp.WriteParagraph(1, 0, oversized);
  // Closes the pages with the position after the last character. Pages() is read only after this
  // call.
  fkp.Finish(2);
  ByteReader reader(fkp.Pages());
  // One page of characters, then one of paragraphs.
  ASSERT_EQ(fkp.Pages().size(), 1024u);
  const PAPXFormattedDiskPage page = PAPXFormattedDiskPage::FromStream(reader, 512);
  // Positions become file offsets by 2048 + 2 * position: 0, 0, 1 and the end 2 give 2048, 2048,
  // 2050 and 2052. The double 2048 shows that the second entry at position 0 did not replace the
  // first.
  EXPECT_EQ(page.FileOffsets(), (std::vector<int32_t>{2048, 2048, 2050, 2052}));
  // The page holds where in "Data" the group went: 0x6645 with its offset, 0.
  const Bytes place = {0x45, 0x66, 0, 0, 0, 0};
  EXPECT_NE(std::search(fkp.Pages().begin(), fkp.Pages().end(), place.begin(), place.end()),
            fkp.Pages().end());
  const Bytes& stored = data.Data();
  // In "Data" a group has its length in front, in two bytes with the low one first, and then its
  // bytes unchanged.
  ASSERT_EQ(stored.size(), 2 + oversized.size());
  EXPECT_EQ(stored[0] | stored[1] << 8, 600);
  EXPECT_TRUE(std::equal(oversized.begin(), oversized.end(), stored.begin() + 2));
}

TEST(DocWriter, NoteTablesCountTheNotes) {
  struct Case {
    const char* rtf;
    size_t references;  // reference CPs with the final one
  };
  const Case cases[] = {
      {"{\\rtf1 a\\par}", 0},
      {"{\\rtf1 a{\\super\\chftn{\\footnote\\chftn b}} c{\\super\\chftn{\\footnote\\chftn d}}"
       " e{\\super\\chftn{\\footnote\\chftn f}}\\par}",
       4},
  };
  for (const Case& c : cases) {
    const WrittenFile written = WriteRtf(c.rtf);
    const FileInformationBlock& fib = written.fib;
    if (c.references == 0) {
      for (const TablePlace* place : {&fib.foot_notes_reference, &fib.foot_notes_text,
                                      &fib.end_notes_reference, &fib.endnotes_text}) {
        // The two numbers are joined with "or" so that one comparison checks both: without notes
        // neither an offset nor a size may be recorded.
        EXPECT_EQ(place->offset | place->size, 0) << c.rtf;
      }
      continue;
    }
    const std::vector<int32_t> references = written.Plc(fib.foot_notes_reference, 2);
    ASSERT_EQ(references.size(), c.references);
    // One FRD per note after the CPs: the note's number.
    const size_t frds = static_cast<size_t>(fib.foot_notes_reference.offset) + 4 * c.references;
    for (size_t i = 0; i + 1 < c.references; ++i)
      EXPECT_EQ(written.table[frds + 2 * i] | written.table[frds + 2 * i + 1] << 8, i + 1);
    // The text table has one position more than the reference table: 5 for three notes, because
    // the closing paragraph of the story has an entry of its own.
    EXPECT_EQ(written.Plc(fib.foot_notes_text, 0).size(), c.references + 1);
  }
}

TEST(DocWriter, NestedCellsEndWithAParagraphMarkAndOuterCellsWithACellMark) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1\\trowd\\cellx3000\\pard\\intbl a\\par"
      "\\pard\\intbl\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
      "{\\nonesttables\\par}\\pard\\intbl\\itap1 b\\cell\\row\\pard\\par}");
  // Read in order: the paragraph "a", the nested cell "n" and its mark, the mark of the nested
  // row, the outer cell "b" with its cell mark, and the mark of the outer row. The nested marks
  // are plain paragraph marks, so only formatting tells them from the one after "a".
  EXPECT_EQ(written.Text().substr(0, 8), u"a\rn\r\rb\a\a");
  const auto model = ReadBack(written);
  const TableCollection& tables = TablesOf(*model->MainPieceTable());
  ASSERT_EQ(tables.Count(), 2);
  EXPECT_EQ(tables.GetTable(0)->NestedLevel() + tables.GetTable(1)->NestedLevel(), 1);
}

TEST(DocWriter, TableStylesAreInTheStyleSheetAndNamedByTheirRows) {
  auto model = ReadRtfDocument(
      "{\\rtf1 \\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row after\\par}");
  TableStyleCollection& styles = TableStylesOf(*model);
  auto grid = std::make_unique<TableStyle>(model.get(), nullptr, u"Grid");
  // The root style carries the document's defaults in the file (alignment among them), which
  // would outrank the table style's: cell paragraphs carry what the table style gives them.
  grid->ParagraphProperties().SetLeftIndent(720);
  grid->ParagraphProperties().SetAlignment(ParagraphAlignment::Center);
  grid->CharacterProperties().SetFontItalic(true);
  grid->TableProperties().SetTableAlignment(RichEditTableRowAlignment::Center);
  // The collection takes ownership, so grid is empty after this line and the style is known by its
  // index from here on.
  const int32_t grid_index = styles.Add(std::move(grid));
  styles.Add(std::make_unique<TableStyle>(model.get(), nullptr, u"Table Normal"));
  // Named like the document's paragraph style: kept apart under a name of its own.
  styles.Add(std::make_unique<TableStyle>(model.get(), nullptr, u"Normal"));
  TablesOf(*model->MainPieceTable()).GetTable(0)->SetTableStyleIndexCore(grid_index);
  {
    // Makes sure that the table style really reaches the cell in the model before anything is
    // written. Otherwise a failure after reading back could not be blamed on the file.
    const Paragraph& cell = *model->MainPieceTable()->Paragraphs()[0];
    ASSERT_EQ(cell.MergedParagraphFormatting().left_indent, 720);
    ASSERT_EQ(cell.MergedParagraphFormatting().alignment, ParagraphAlignment::Center);
    ASSERT_TRUE(model->MainPieceTable()->Run(cell.FirstRunIndex())->FontItalic());
  }

  StylesExporter exporter(*model, model->Numbering());
  exporter.CreateStyleSheet();
  const DocStyleSheet& sheet = exporter.StyleSheet();
  // "Table Normal" belongs in the fixed slot 11, which is otherwise empty; Grid has no fixed place
  // and goes to 15 or above.
  ASSERT_NE(sheet.styles[11], nullptr);
  EXPECT_EQ(sheet.styles[11]->style_name, u"Table Normal");
  EXPECT_EQ(sheet.styles[11]->style_identifier, 105);
  EXPECT_EQ(sheet.styles[11]->style_type, StyleType::TableStyle);
  const int32_t istd = exporter.GetTableStyleIndex(grid_index);
  ASSERT_GE(istd, 15);
  // The lookup by name and the one by the model's index must agree, because rows are written with
  // the index from the latter.
  EXPECT_EQ(exporter.GetStyleIndexByName(u"Grid"), istd);
  const auto& described = static_cast<const TableStyleDescription&>(*sheet.styles[istd]);
  // A table style can carry three separate groups of modifiers. Grid sets something for each of
  // them, so none may be empty.
  EXPECT_FALSE(described.table_upx.empty());
  EXPECT_FALSE(described.paragraph_upx.empty());
  EXPECT_FALSE(described.character_upx.empty());
  // The paragraph style keeps slot 0 and its name, and it is the table style of the same name that
  // gets a number added.
  EXPECT_EQ(exporter.GetStyleIndexByName(u"Normal"), 0);
  EXPECT_GE(exporter.GetStyleIndexByName(u"Normal (1)"), 15);

  const auto again = ReadBack(Write(*model));
  const Table& table = *TablesOf(*again->MainPieceTable()).GetTable(0);
  ASSERT_GE(table.StyleIndex(), 0);
  EXPECT_EQ(TableStylesOf(*again).GetItem(table.StyleIndex())->StyleName(), u"Grid");
  const Paragraph& cell = *again->MainPieceTable()->Paragraphs()[0];
  EXPECT_EQ(cell.MergedParagraphFormatting().left_indent, 720);
  EXPECT_EQ(cell.MergedParagraphFormatting().alignment, ParagraphAlignment::Center);
  // Italic is checked twice, in the style and on the text of the cell. The first would also hold
  // if the row had lost its link to the style, and the second if the formatting had merely been
  // copied to the text.
  EXPECT_TRUE(
      TableStylesOf(*again).GetItem(table.StyleIndex())->CharacterProperties().FontItalic());
  EXPECT_TRUE(again->MainPieceTable()->Run(cell.FirstRunIndex())->FontItalic());
  EXPECT_EQ(static_cast<TableStyle*>(TableStylesOf(*again).GetItemBase(table.StyleIndex()))
                ->TableProperties()
                .TableAlignment(),
            RichEditTableRowAlignment::Center);
}

TEST(DocWriter, ListsGoInIdOrderWithTheirRestartLimits) {
  auto model = DocumentModel::Create();
  DocumentNumbering& numbering = model->Numbering();
  // The list with Id 7 is added before the one with Id 3, so the order in the model is the reverse
  // of the order expected in the file.
  for (const int32_t id : {7, 3}) {
    numbering.AddAbstractNumberingListUsingHistory(
        std::make_unique<AbstractNumberingList>(numbering));
    // The Id is set after the list was added, on the last item of the collection.
    numbering.AbstractNumberingLists()[numbering.AbstractNumberingLists().Count() - 1]->SetId(id);
    numbering.AddNumberingListUsingHistory(
        std::make_unique<NumberingList>(numbering, numbering.AbstractNumberingLists().Count() - 1));
  }
  // The list with Id 3 defines a list style; its record names the list's place in the file.
  auto style = std::make_unique<NumberingListStyle>(numbering, u"Outline");
  // Index 1 is the second numbering list, the one built on the abstract list with Id 3. In the
  // file that list moves to place 0, which the record is expected to show further down.
  style->SetNumberingListIndex(1);
  const int32_t style_index = numbering.NumberingListStyles().Add(std::move(style));
  AbstractNumberingList& second = *numbering.AbstractNumberingLists()[1];
  second.SetStyleLinkIndex(style_index);
  struct Case {
    int32_t level;
    bool suppress;
    int32_t relative;
    bool after_limit;
    int32_t limit;
  };
  // A restart limit is the level less the relative value. Level 3 with 2 gives 1, level 4 with 5
  // would go below zero and stops at 0, a suppressed restart gives 0, and a relative value of 0
  // sets no limit at all.
  const Case cases[] = {{1, true, 0, true, 0},
                        {3, false, 2, true, 1},
                        {4, false, 5, true, 0},
                        {5, false, 0, false, 0}};
  for (const Case& c : cases) {
    ListLevelProperties& properties = second.Level(c.level).ListLevelProperties();
    properties.SetSuppressRestart(c.suppress);
    properties.SetRelativeRestartLevel(c.relative);
  }

  StylesExporter styles(*model, model->Numbering());
  styles.CreateStyleSheet();
  // The lists exporter is given the styles exporter, from which list styles take their index, so
  // the style sheet has to be created first.
  ListsExporter lists(*model, model->Numbering(), styles);
  lists.CreateLists();
  ByteWriter writer;
  lists.WriteListFormatInformation(writer);
  ByteReader reader(writer.Data());
  // The written bytes are read with the structure that the importer uses, from offset 0 and with
  // their full size, as this table is not inside a file here.
  const DocListFormatInformation read =
      DocListFormatInformation::FromStream(reader, 0, static_cast<int32_t>(writer.Data().size()));
  ASSERT_EQ(read.list_data.size(), 2u);
  EXPECT_EQ(read.list_data[0].list_formatting.list_identifier, 3);
  EXPECT_EQ(read.list_data[1].list_formatting.list_identifier, 7);
  ASSERT_EQ(lists.ListStyles().size(), 1u);
  EXPECT_EQ(lists.ListStyles()[0].list_index, 0);
  EXPECT_EQ(lists.ListStyles()[0].style_index, styles.GetNumberingStyleIndex(style_index));
  EXPECT_TRUE(lists.ListStyles()[0].style_definition);
  for (const Case& c : cases) {
    // list_data[0] is the list with Id 3, where the cases were set, as the lists were put in order
    // of their Ids.
    const DocListLevelProperties& level =
        read.list_data[0].levels_formatting[static_cast<size_t>(c.level)].list_level_properties;
    EXPECT_EQ(level.restart_after_level_limit, c.after_limit) << c.level;
    EXPECT_EQ(level.restart_level_limit, c.limit) << c.level;
  }
}

// Every list override says -1 where Word's files do: a reader that finds the level overrides of
// a list by skipping the -1 of the lists before it took the position of an earlier used list
// for a start and lost the overrides. Whether a paragraph uses the list still decides whether its
// level overrides are kept.
TEST(DocWriter, ListOverridesSayNoPositionAndKeepTheStartsOfUsedLists) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
      "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid100}}"
      "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid100\\listoverridecount1{\\lfolevel\\listoverridestartat"
      "\\levelstartat5}\\ls2}"
      "{\\listoverride\\listid100\\listoverridecount1{\\lfolevel\\listoverridestartat"
      "\\levelstartat7}\\ls3}}"
      "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls2 c\\par}");
  ByteReader reader(written.table);
  const DocListOverrideFormatInformation read = DocListOverrideFormatInformation::FromStream(
      reader, written.fib.list_format_override_information.offset,
      written.fib.list_format_override_information.size);
  ASSERT_EQ(read.format_override.size(), 3u);
  // There is one block of level data for each override, including those without any level, so both
  // vectors can be walked with one index.
  ASSERT_EQ(read.format_override_data.size(), 3u);
  for (const DocListOverrideLevelInformation& data : read.format_override_data) {
    EXPECT_EQ(data.character_position, -1);
  }
  struct Case {
    size_t list;
    // The number of level overrides expected in the file, which can be lower than in the source:
    // the third list has one there, but no paragraph uses it.
    size_t levels;
    int32_t start;
  };
  // The first list has no level override, the second restarts at 5, the third (no paragraph
  // uses it) keeps no level override.
  const Case cases[] = {{0, 0, 0}, {1, 1, 5}, {2, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<DocListOverrideLevelFormat>& levels =
        read.format_override_data[c.list].level_format_override_data;
    // The count stands in one table and the levels themselves in another. They have to agree,
    // since a reader uses the count to know how many levels to take.
    EXPECT_EQ(read.format_override[c.list].levels_count, c.levels) << c.list;
    ASSERT_EQ(levels.size(), c.levels) << c.list;
    if (c.levels == 0) continue;
    EXPECT_EQ(levels[0].overridden_level, 0) << c.list;
    EXPECT_TRUE(levels[0].override_start) << c.list;
    EXPECT_EQ(levels[0].start_at, c.start) << c.list;
  }
  const auto model = ReadBack(written);
  const NumberingListCollection& lists = model->Numbering().NumberingLists();
  // The unused list is still there after reading. Only its level override is gone, so the list
  // indexes of the paragraphs do not shift.
  ASSERT_EQ(lists.Count(), 3);
  EXPECT_TRUE(lists[1]->Levels()[0].OverrideStart());
  EXPECT_EQ(lists[1]->Levels()[0].NewStart(), 5);
}

// A list that paragraphs take from their style is used too: its restart was dropped with the
// level overrides of lists no paragraph uses.
TEST(DocWriter, AListParagraphsTakeFromTheirStyleKeepsItsRestart) {
  auto model = ReadRtfDocument(
      "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1 Numbered;}}"
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
      "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid100}}"
      "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid100\\listoverridecount1{\\lfolevel\\listoverridestartat"
      "\\levelstartat5}\\ls2}}"
      "\\pard\\ls1 a\\par\\pard\\s1 b\\par}");
  ASSERT_EQ(model->Numbering().NumberingLists().Count(), 2);
  ParagraphStyle* numbered = model->ParagraphStyles().GetStyleByName(u"Numbered");
  ASSERT_NE(numbered, nullptr);
  // Gives the style list index 1, the second list. The paragraph "b" names only the style, so
  // nothing in its own formatting points to that list.
  numbered->SetNumberingListIndex(1);
  const WrittenFile written = Write(*model);
  ByteReader reader(written.table);
  const DocListOverrideFormatInformation read = DocListOverrideFormatInformation::FromStream(
      reader, written.fib.list_format_override_information.offset,
      written.fib.list_format_override_information.size);
  ASSERT_EQ(read.format_override_data.size(), 2u);
  const std::vector<DocListOverrideLevelFormat>& levels =
      read.format_override_data[1].level_format_override_data;
  // Asserted before levels[0] is used. An empty list here would mean that the list was taken for
  // an unused one.
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_TRUE(levels[0].override_start);
  EXPECT_EQ(levels[0].start_at, 5);
}

TEST(DocWriter, ListLevelCharactersAlwaysCarryThePictureBulletModifiers) {
  auto model = DocumentModel::Create();
  ::qw::CharacterFormattingInfo bold;
  bold.font_bold = true;
  CharacterFormattingOptions bold_used;
  bold_used.SetValue(UsedCharacterFormattingOption::UseFontBold, true);
  struct Case {
    const ::qw::CharacterFormattingInfo* info;
    CharacterFormattingOptions options;
    // Opcodes only, without operands. The last two are the same in both cases, and bold puts its
    // two modifiers in front of them.
    std::vector<uint16_t> opcodes;
  };
  const Case cases[] = {{nullptr, {}, {0x6887, 0x4888}},
                        {&bold, bold_used, {0x0835, 0x085C, 0x6887, 0x4888}}};
  for (const Case& c : cases) {
    // The same opcodes are expected for both values: the flag may change what the modifiers say,
    // but not whether they are written.
    for (const bool suppress : {false, true}) {
      const Bytes bytes = CharacterPropertiesActions(*model, c.info, c.options, 0)
                              .CreateListLevelModifiers(suppress);
      EXPECT_EQ(Opcodes(bytes), c.opcodes);
      // Never a character style: a list level has none.
      EXPECT_EQ(std::count(c.opcodes.begin(), c.opcodes.end(), 0x4A30), 0);
    }
  }
}

TEST(DocWriter, NotesFollowTheCapabilitiesAndTheirReferences) {
  struct Case {
    const char* name;
    bool allowed;
    bool referenced;
    int32_t note_paragraphs;  // paragraphs of the footnote story, -1 for no story
    bool reference_mark;
  };
  // The unreferenced note keeps its run here (a model drops it with the reference); only its
  // story is looked at.
  const Case cases[] = {{"referenced", true, true, 2, true},
                        {"unreferenced", true, false, 1, true},
                        {"forbidden", false, true, -1, false}};
  for (const Case& c : cases) {
    auto model = ReadRtfDocument("{\\rtf1 a{\\super\\chftn{\\footnote\\chftn b}} c\\par}");
    ASSERT_EQ(model->Stories().FootNotes().Count(), 1);
    // Cuts the link from the note to its run while the run stays in the text. The mark in the main
    // text is therefore still written, but the note's own text is not.
    if (!c.referenced) model->Stories().FootNotes().GetItem(0)->SetReferenceRun(nullptr);
    if (!c.allowed)
      dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
          .SetFootNotes(DocumentCapability::Disabled);
    const WrittenFile written = Write(*model);
    const FileInformationBlock& fib = written.fib;
    const std::u16string text = written.Text();
    const std::u16string main = text.substr(0, static_cast<size_t>(fib.main_document_length));
    // 0x02 is the character that stands for a note reference in the text. When footnotes are not
    // allowed it has to go together with the story.
    EXPECT_EQ(main.find(u'\x02') != std::u16string::npos, c.reference_mark) << c.name;
    if (c.note_paragraphs < 0) {
      EXPECT_EQ(fib.foot_notes_length, 0) << c.name;
      EXPECT_EQ(fib.foot_notes_reference.size | fib.foot_notes_text.size, 0) << c.name;
      continue;
    }
    const std::u16string notes = text.substr(static_cast<size_t>(fib.main_document_length),
                                             static_cast<size_t>(fib.foot_notes_length));
    // Two marks with a reference: the end of the note's paragraph and the one that closes the
    // story. Without a reference only the closing one is left, which the check below compares
    // exactly.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), u'\r'), c.note_paragraphs) << c.name;
    if (!c.referenced) {
      EXPECT_EQ(notes, u"\r") << c.name;
    }
  }
}

// The six stories of a section in the header story (even and odd header, even and odd footer,
// first header and footer) follow the six note separators.
std::u16string HeaderStory(const WrittenFile& written, int32_t section, int32_t slot) {
  const std::vector<int32_t> positions = written.Plc(written.fib.headers_footers_positions, 0);
  const auto index = static_cast<size_t>(6 + 6 * section + slot);
  const int32_t start = written.fib.main_document_length + written.fib.foot_notes_length;
  return written.Text().substr(static_cast<size_t>(start + positions[index]),
                               static_cast<size_t>(positions[index + 1] - positions[index]));
}

TEST(DocWriter, ASectionSharingTheHeaderBeforeWritesAnEmptyStoryAndOneWithoutAnEmptyParagraph) {
  using Type = RichEditHeaderFooterType;
  struct Case {
    const char* name;
    const char* second_header;  // the second section's own header, nullptr for none
    bool remove;                // the second section shows no header at all
    std::u16string story;       // its odd header story as written
    bool linked;                // read back linked to the first section's
    std::u16string text;        // read back as its text
  };
  // An empty story means "as in the section before", so a section that shows no header cannot be
  // written that way. It gets an empty paragraph instead, and the second paragraph mark that
  // closes each story with content.
  const Case cases[] = {
      {"shared", nullptr, false, u"", true, u"First"},
      {"own", "{\\header Second\\par}", false, u"Second\r\r", false, u"Second"},
      {"none", nullptr, true, u"\r\r", false, u""},
  };
  for (const Case& c : cases) {
    auto model = ReadRtfDocument(std::string("{\\rtf1{\\header First\\par}a\\sect\\sectd ") +
                                 (c.second_header ? c.second_header : "") + "b\\par}");
    ASSERT_EQ(model->Sections().Count(), 2) << c.name;
    Section& second = *model->Sections().GetItem(1);
    // Checks the starting point: without a header of its own the second section shares the first
    // one's. Only then does removing it below make the difference between "shared" and "none".
    ASSERT_EQ(second.Headers().IsLinkedToPrevious(Type::Odd), c.second_header == nullptr) << c.name;
    if (c.remove) second.Headers().Remove(Type::Odd);
    const WrittenFile written = Write(*model);
    EXPECT_EQ(HeaderStory(written, 0, 1), u"First\r\r") << c.name;
    EXPECT_EQ(HeaderStory(written, 1, 1), c.story) << c.name;
    // What neither section has is empty in both.
    for (const int32_t slot : {0, 2, 3, 4, 5})
      EXPECT_EQ(HeaderStory(written, 1, slot), u"") << c.name << " slot " << slot;

    const auto back = ReadBack(written);
    ASSERT_EQ(back->Sections().Count(), 2) << c.name;
    const Section& read = *back->Sections().GetItem(1);
    EXPECT_EQ(read.Headers().IsLinkedToPrevious(Type::Odd), c.linked) << c.name;
    ASSERT_NE(read.InnerOddPageHeader(), nullptr) << c.name;
    // The text has to begin with what is expected, since a paragraph mark follows it. For the
    // removed header the expected text is empty, which any story begins with, so that case rests
    // on the two checks before this one.
    EXPECT_EQ(StoryText(*AsPieceTable(read.InnerOddPageHeader()->PieceTable())).find(c.text), 0u)
        << c.name;
  }
}

TEST(DocWriter, NotesWithoutAReferenceInTheMainTextLeaveNoStory) {
  // Notes in the collections that no run references, as a file's separators are kept.
  auto model = ReadRtfDocument("{\\rtf1 a\\par}");
  // Creates notes in the collections without putting a reference into the text, so writing every
  // note of the collection would produce stories here.
  model->Stories().CreateFootNote();
  model->Stories().CreateEndNote();
  const WrittenFile written = Write(*model);
  const FileInformationBlock& fib = written.fib;
  EXPECT_EQ(fib.foot_notes_length, 0);
  EXPECT_EQ(fib.end_notes_length, 0);
  // A story made only of its closing mark is not written either, and both tables of each kind of
  // note keep offset and size 0.
  for (const TablePlace* place : {&fib.foot_notes_reference, &fib.foot_notes_text,
                                  &fib.end_notes_reference, &fib.endnotes_text})
    EXPECT_EQ(place->offset | place->size, 0);
  const auto back = ReadBack(written);
  EXPECT_EQ(back->Stories().FootNotes().Count(), 0);
  EXPECT_EQ(back->Stories().EndNotes().Count(), 0);
}

TEST(DocWriter, TheNoteNumberFormatsOfTheFirstSectionAlsoGoInTheDocumentProperties) {
  struct Case {
    const char* rtf;
    // Footnotes are in arabic numbers by default, 0, and endnotes in lower-case roman ones, 2. In
    // the third case the second section asks for other formats, which must not reach this word.
    uint16_t foot;  // the number formats in the word at byte 54: bits 2-5 and 6-9
    uint16_t end;
  };
  const Case cases[] = {
      {"{\\rtf1 a\\par}", 0, 2},
      {"{\\rtf1\\sectd\\sftnnrlc\\saftnnalc a\\par}", 2, 4},
      {"{\\rtf1\\sectd\\sftnnalc\\saftnnar a\\sect\\sectd\\sftnnar\\saftnnrlc b\\par}", 4, 0},
  };
  for (const Case& c : cases) {
    const WrittenFile written = WriteRtf(c.rtf);
    const auto at = static_cast<size_t>(written.fib.document_properties.offset) + 54;
    const auto word = static_cast<uint16_t>(written.table[at] | written.table[at + 1] << 8);
    // The shift drops the lower fields and the mask keeps four bits. Footnotes with 2 and endnotes
    // with 4 add 2 << 2 and 4 << 6 to the word.
    EXPECT_EQ((word >> 2) & 0x0F, c.foot) << c.rtf;
    EXPECT_EQ((word >> 6) & 0x0F, c.end) << c.rtf;
    // The flags beside them stay.
    EXPECT_EQ(word & 0x9000, 0x9000) << c.rtf;
    // And at full width at the end of the Word 97 part.
    const size_t full = at - 54 + 492;
    EXPECT_EQ(written.table[full] | written.table[full + 1] << 8, c.foot) << c.rtf;
    EXPECT_EQ(written.table[full + 2] | written.table[full + 3] << 8, c.end) << c.rtf;
  }
}

TEST(DocWriter, ADropCapFrameSaysItsKindAndLines) {
  struct Case {
    DropCapLocation drop_cap;
    int32_t lines;
    // The kind is in the low three bits and the number of lines above them: a dropped capital over
    // 3 lines gives 1 | 24 = 25, and one in the margin over 2 lines gives 2 | 16 = 18. The lines
    // alone, without a kind, write nothing.
    int expected;  // the modifier's operand, -1 for no modifier
  };
  const Case cases[] = {{DropCapLocation::None, 3, -1},
                        {DropCapLocation::Drop, 3, 1 | 3 << 3},
                        {DropCapLocation::Margin, 2, 2 | 2 << 3}};
  for (const Case& c : cases) {
    auto model = ReadRtfDocument("{\\rtf1 D\\par rop cap.\\par}");
    PieceTable& main = *model->MainPieceTable();
    FrameProperties& frame = main.Paragraphs()[0]->CreateFrameProperties();
    frame.SetWidth(400);
    frame.SetDropCap(c.drop_cap);
    frame.SetDropCapVerticalHeightInLines(c.lines);
    const WrittenFile written = Write(*model);
    // The one paragraph page, whose number follows the two positions of the bin table; the
    // drop-cap modifier is 0x442C.
    const TablePlace& bins = written.fib.paragraph_table;
    // Twelve bytes are two positions and one page number. The test looks at that page only, so a
    // second page would have to be searched as well.
    ASSERT_EQ(bins.size, 12) << static_cast<int>(c.drop_cap);
    const auto at = static_cast<size_t>(bins.offset) + 8;
    const size_t page = written.table[at] | written.table[at + 1] << 8;
    const auto pages = std::span<const uint8_t>(written.main).subspan(512 * page, 512);
    int found = -1;
    // Searches the raw page for the opcode with its low byte first instead of taking the groups
    // apart. found stays -1 when it does not occur.
    for (size_t i = 0; i + 4 <= pages.size(); ++i)
      if (pages[i] == 0x2C && pages[i + 1] == 0x44) found = pages[i + 2] | pages[i + 3] << 8;
    EXPECT_EQ(found, c.expected) << static_cast<int>(c.drop_cap);
  }
}

TEST(DocWriter, AFramesDistancesFromTheTextReadBack) {
  auto model = ReadRtfDocument("{\\rtf1 Framed\\par after\\par}");
  FrameProperties& frame = model->MainPieceTable()->Paragraphs()[0]->CreateFrameProperties();
  // The width is set along with the distances and is checked with them, so that a distance written
  // in the wrong place shows as a changed width.
  frame.SetWidth(2000);
  frame.SetHorizontalPadding(180);
  frame.SetVerticalPadding(144);
  const auto read = ReadBack(Write(*model));
  const FrameProperties* back = read->MainPieceTable()->Paragraphs()[0]->FrameProperties();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->HorizontalPadding(), 180);
  EXPECT_EQ(back->VerticalPadding(), 144);
  EXPECT_EQ(back->Width(), 2000);
}

TEST(DocWriter, HiddenContentIsWritten) {
  const WrittenFile written =
      WriteRtf("{\\rtf1 a{\\v secret}b\\par{\\v hidden paragraph\\par}c\\par}");
  const std::u16string text = written.Text();
  // Hidden text counts in the length of the main text, and its paragraph mark is written too. If
  // it were left out, every position after it would differ from the model's.
  EXPECT_EQ(text.substr(0, static_cast<size_t>(written.fib.main_document_length)),
            u"asecretb\rhidden paragraph\rc\r");
  const auto model = ReadBack(written);
  const PieceTable& main = *model->MainPieceTable();
  ASSERT_EQ(main.Paragraphs().Count(), 3);
  // The text must not only be there but still be hidden after reading.
  EXPECT_TRUE(main.Run(main.Paragraphs()[1]->FirstRunIndex())->Hidden());
}

TEST(DocWriter, OnlyTheStoriesWithFieldsGetAFieldTable) {
  const WrittenFile written = WriteRtf(
      "{\\rtf1 a{\\super\\chftn{\\footnote\\chftn {\\field{\\*\\fldinst PAGE}{\\fldrslt "
      "1}}}}\\par}");
  const FileInformationBlock& fib = written.fib;
  EXPECT_EQ(fib.main_document_field_table.size, 0);
  EXPECT_EQ(fib.headers_footers_field_table.size, 0);
  EXPECT_EQ(fib.end_notes_field_table.size, 0);
  // Three marks: begin, separator, end.
  EXPECT_EQ(fib.foot_notes_field_table.size, 4 * 4 + 3 * 2);
}

TEST(DocWriter, ADocumentWithoutNormalWritesItsDefaultStyleFirst) {
  auto model = ReadRtfDocument("{\\rtf1 a\\par}");
  ParagraphStyleCollection& paragraphs = model->ParagraphStyles();
  ASSERT_EQ(paragraphs.GetItemBase(0)->StyleName(), u"Normal");
  // Renames the first style, so that no style is called Normal any more. Slot 0 must still be
  // filled, by the style the document uses by default, under its own name but with the identifier
  // 0.
  paragraphs.GetItemBase(0)->SetStyleNameCore(u"Body");
  StylesExporter styles(*model, model->Numbering());
  styles.CreateStyleSheet();
  EXPECT_EQ(styles.GetStyleIndexByName(u"Body"), 0);
  EXPECT_EQ(styles.StyleSheet().styles[0]->style_name, u"Body");
  EXPECT_EQ(styles.StyleSheet().styles[0]->style_identifier, 0);
}

TEST(DocWriter, NamesFromOtherDocumentsAreCleanedAndTheSaveSucceeds) {
  auto model = ReadRtfDocument("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a\\par}");
  std::u16string bad = u"Odd";
  // Three characters that cannot stand in a name: a control character, half of a surrogate pair
  // and 0xFFFF. They are dropped one by one, so the name that comes back is "OddName" and not a
  // cut or replaced one.
  bad += u'\x01';
  bad += u'\xD800';  // unpaired
  bad += u'\xFFFF';
  bad += u"Name";
  // Longer than a style name in the file may be. It is cut to 253 characters and not refused.
  const std::u16string long_name(300, u'x');
  model->ParagraphStyles().Add(std::make_unique<ParagraphStyle>(model.get(), nullptr, bad));
  model->ParagraphStyles().Add(std::make_unique<ParagraphStyle>(model.get(), nullptr, long_name));
  // Font names have a limit of their own, much shorter than that of style names. The control
  // character added below comes after the part that is kept.
  const std::u16string long_font = std::u16string(60, u'F');
  PieceTable& main = *model->MainPieceTable();
  main.Run(main.Paragraphs()[0]->FirstRunIndex())
      ->CharacterProperties()
      .SetFontName(long_font + u"\x02");
  const WrittenFile written = Write(*model);
  const auto again = ReadBack(written);
  const ParagraphStyleCollection& read = again->ParagraphStyles();
  EXPECT_GE(read.GetStyleIndexByName(u"OddName"), 0);
  EXPECT_GE(read.GetStyleIndexByName(std::u16string(253, u'x')), 0);
  const std::u16string font = again->MainPieceTable()->Run(0)->FontName();
  // Only an upper bound and the first ten letters are checked, so the exact place where the name
  // is cut stays open to the writer.
  EXPECT_LE(font.size(), 42u);
  EXPECT_EQ(font.find(u'\x02'), std::u16string::npos);
  EXPECT_EQ(font.substr(0, 10), std::u16string(10, u'F'));
}

}  // namespace
}  // namespace qw::doc
