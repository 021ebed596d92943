// Reads arbitrary bytes as a Word 97-2003 document structure by structure: compound file, file
// information block, piece table and its text, bin tables, formatted disk pages with the
// properties of their runs, the style sheet, the list tables and file records, and the input itself
// as a group of property modifiers (with itself as the "Data" stream its groups may point into) and
// as a style sheet. A bad file ends in "Invalid Doc file" (or the compound file's refusal) or in
// empty structures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_reader.h"
#include "base/exception.h"
#include "formats/doc/structures/command_factory.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/style_sheet.h"
#include "model/document/document_model.h"

namespace {

// Run properties are looked up at this many borders at most: the work stays small per input.
constexpr size_t kMaxLookups = 256;

qw::doc::CommandFactory& Factory() {
  static const std::unique_ptr<qw::DocumentModel> kModel = [] {
    qw::doc::RegisterDocCommands();
    return qw::DocumentModel::Create();
  }();
  static qw::doc::CommandFactory factory(*kModel);
  return factory;
}

void ReadStructures(std::span<const uint8_t> bytes) {
  using namespace qw::doc;
  const DocumentStreams streams = ReadDocumentStreams(bytes);
  const FileInformationBlock& fib = streams.fib;
  const PieceTable pieces = ReadPieceTable(streams);
  (void)ReadPieceTableText(pieces, streams.word_document, 0, fib.main_document_length);
  qw::ByteReader main_stream(streams.word_document);
  qw::ByteReader table(streams.table);
  qw::ByteReader data(streams.data);
  FormattedDiskPageHelper helper(
      main_stream, &data,
      BinTable::FromStream(table, fib.paragraph_table.offset, fib.paragraph_table.size,
                           streams.word_document.size()),
      BinTable::FromStream(table, fib.character_table.offset, fib.character_table.size,
                           streams.word_document.size()));
  if (fib.style_sheet.offset >= 0 && fib.style_sheet.size >= 0)
    (void)DocStyleSheet::FromStream(table, static_cast<uint32_t>(fib.style_sheet.offset),
                                    static_cast<uint32_t>(fib.style_sheet.size));
  const DocListFormatInformation lists = DocListFormatInformation::FromStream(
      table, fib.list_format_information.offset, fib.list_format_information.size);
  for (const DocListData& list : lists.list_data)
    for (const DocListLevel& level : list.levels_formatting) (void)level.GetDisplayFormatString();
  (void)DocListOverrideFormatInformation::FromStream(table,
                                                     fib.list_format_override_information.offset,
                                                     fib.list_format_override_information.size);
  (void)DocumentFileRecords::FromStream(table, fib.document_file_records.offset,
                                        fib.document_file_records.size);
  const std::vector<TextRunBorder> borders = helper.GetTextRunBorders();
  for (size_t i = 0; i < std::min(borders.size(), kMaxLookups); ++i) {
    PropertyContainer& container = helper.UpdateCharacterProperties(borders[i].offset, Factory());
    helper.UpdateParagraphProperties(borders[i].offset, container);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  qw::ByteReader self(bytes);
  (void)qw::doc::ReadPropertyContainer(bytes, Factory(), &self);
  try {
    (void)qw::doc::DocStyleSheet::FromStream(self, 0, static_cast<uint32_t>(size));
  } catch (const qw::RichEditException&) {
    // A description of an unknown kind: "Invalid Doc file".
  }
  try {
    ReadStructures(bytes);
  } catch (const qw::RichEditException&) {
    // "Invalid Doc file" or "The stream is not valid OLE Document.": the expected refusals.
  }
  return 0;
}
