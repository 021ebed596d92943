// Reads arbitrary bytes as a Word 97-2003 document structure by structure: compound file, file
// information block, piece table and its text, bin tables, formatted disk pages with the
// properties of their runs, the style sheet, the list tables and file records, and the input itself
// as a group of property modifiers (with itself as the "Data" stream its groups may point into) and
// as a style sheet, field table, hyperlink data, range permission tables and comment tables. A bad
// file ends in "Invalid Doc file" (or the compound file's refusal) or in
// empty structures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_reader.h"
#include "base/exception.h"
#include "formats/doc/structures/bookmark_tables.h"
#include "formats/doc/structures/comment_tables.h"
#include "formats/doc/structures/document_file_records.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/field_tables.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/list_tables.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/range_permission_tables.h"
#include "formats/doc/structures/style_sheet.h"
#include "model/document/document_model.h"

namespace {

// Run properties are looked up at this many borders at most: the work stays small per input.
constexpr size_t kMaxLookups = 256;

qw::doc::PropertyContainerFactory& Factory() {
  static const std::unique_ptr<qw::DocumentModel> kModel = [] {
    return qw::DocumentModel::Create();
  }();
  static qw::doc::PropertyContainerFactory factory(*kModel, kModel->TableDefaults());
  return factory;
}

void ReadStructures(std::span<const uint8_t> bytes) {
  using namespace qw::doc;
  const DocumentStreams streams = ReadDocumentStreams(bytes);
  const FileInformationBlock& fib = streams.fib;
  const PieceDescriptorTable pieces = ReadPieceTable(streams);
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
  for (const TablePlace& place :
       {fib.main_document_field_table, fib.foot_notes_field_table, fib.headers_footers_field_table,
        fib.comments_field_table, fib.end_notes_field_table,
        fib.main_document_text_boxes_field_table, fib.header_text_boxes_field_table})
    (void)DocFieldTable::FromStream(table, place.offset, place.size);
  (void)DocCommentsIterator(fib, table);
  (void)RangeEditPermissionsStringTable::FromStream(table,
                                                    fib.range_edit_permissions_information.offset,
                                                    fib.range_edit_permissions_information.size);
  (void)UserProtectionStringTable::FromStream(table, fib.range_edit_permissions_usernames.offset,
                                              fib.range_edit_permissions_usernames.size);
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
  // The input as each table of fields, permissions and comments, from its start.
  const auto whole = static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
  const auto read_as = [&](auto&& read) {
    try {
      qw::ByteReader reader(bytes);
      read(reader);
    } catch (const qw::RichEditException&) {
      // "Invalid Doc file".
    }
  };
  using namespace qw::doc;
  read_as([&](qw::ByteReader& r) { (void)DocFieldTable::FromStream(r, 0, whole); });
  read_as([&](qw::ByteReader& r) { (void)DocHyperlinkInfo(r, 0); });
  read_as(
      [&](qw::ByteReader& r) { (void)RangeEditPermissionsStringTable::FromStream(r, 0, whole); });
  read_as([&](qw::ByteReader& r) { (void)UserProtectionStringTable::FromStream(r, 0, whole); });
  read_as([&](qw::ByteReader& r) { (void)DocBookmarkFirstTable::FromStream(r, 0, whole, 4); });
  read_as([&](qw::ByteReader& r) { (void)DocCommentsInfoTable::FromStream(r, 0, whole); });
  read_as([&](qw::ByteReader& r) { (void)DocCommentsAuthorTable::FromStream(r, 0, whole); });
  read_as([&](qw::ByteReader& r) { (void)DocCommentsNameTable::FromStream(r, 0, whole); });
  read_as([&](qw::ByteReader& r) { (void)DocCommentsFirstTable::FromStream(r, 0, whole); });
  try {
    ReadStructures(bytes);
  } catch (const qw::RichEditException&) {
    // "Invalid Doc file" or "The stream is not valid OLE Document.": the expected refusals.
  }
  return 0;
}
