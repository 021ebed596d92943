/*
 * Moves the fields of a Word file information block between fixed byte offsets in the stream and
 * the members of FileInformationBlock. kLongFields and kPairFields tie an offset to a member
 * pointer, and Read and Write walk the same two tables, so both directions use the same offsets.
 * Read takes the counts at 62 and 152 before the values they govern, and checks the reader for
 * failure once at the end. Write surrounds the fields with constant words. TableBytes then turns a
 * place from the block into the bytes of that table, and StoryStart adds up story lengths into
 * character positions.
 */
#include "formats/doc/structures/file_information_block.h"

#include <algorithm>
#include <array>
#include <climits>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/doc_errors.h"

namespace qw::doc {
namespace {

// Any bit of read_mask sets the flag, and every bit of written goes out for it, so one flag can
// cover several bits, as 0x00F0 does.
struct FlagBit {
  FileInformationFlag flag;
  uint16_t read_mask;
  uint16_t written;
};

constexpr std::array<FlagBit, 13> kFlagBits = {{
    {FileInformationFlag::TemplateDocument, 0x0001, 0x0001},
    {FileInformationFlag::GlossaryDocument, 0x0002, 0x0002},
    {FileInformationFlag::ComplexFormat, 0x0004, 0x0004},
    {FileInformationFlag::HasPictures, 0x0008, 0x0008},
    {FileInformationFlag::QuickSaves, 0x00F0, 0x00F0},
    {FileInformationFlag::Encrypted, 0x0100, 0x0100},
    {FileInformationFlag::TableStreamType, 0x0200, 0x0200},
    {FileInformationFlag::ReadOnlyRecommended, 0x0400, 0x0400},
    {FileInformationFlag::WritePreservation, 0x0800, 0x0800},
    {FileInformationFlag::ExtendedCharset, 0x1000, 0x1000},
    {FileInformationFlag::LoadOverride, 0x2000, 0x2000},
    {FileInformationFlag::FarEast, 0x4000, 0x4000},
    {FileInformationFlag::Obfuscated, 0x8000, 0x8000},
}};

using Block = FileInformationBlock;

// The 32-bit values after the count at 62, by byte offset.
struct LongField {
  size_t offset;
  int32_t Block::*field;
};
// Each offset must be 64 plus a multiple of 4, because Read turns it into an index to compare with
// the count. Offsets 68, 72, 108, 120 and 132 are left out: Write fills them with constants and
// Read ignores them.
constexpr LongField kLongFields[] = {
    {64, &Block::last_byte_file_offset},
    {76, &Block::main_document_length},
    {80, &Block::foot_notes_length},
    {84, &Block::headers_footers_length},
    {88, &Block::macro_length},
    {92, &Block::comments_length},
    {96, &Block::end_notes_length},
    {100, &Block::main_document_text_boxes_length},
    {104, &Block::header_text_boxes_length},
    {112, &Block::first_chpx_formatted_disk_page_number},
    {116, &Block::characters_formatted_disk_page_count},
    {124, &Block::first_papx_formatted_disk_page_number},
    {128, &Block::paragraphs_formatted_disk_page_count},
};

// The offset/size pairs after the count at 152, by byte offset. The document file records at 946
// are written only when they have bytes, so they are kept apart.
struct PairField {
  size_t offset;
  TablePlace Block::*place;
};
// A row added here is both read and written. Its offset must be 154 plus a multiple of 8, and the
// row order has no effect because each access seeks to its own offset.
constexpr PairField kPairFields[] = {
    {162, &Block::style_sheet},
    {170, &Block::foot_notes_reference},
    {178, &Block::foot_notes_text},
    {186, &Block::comments_reference},
    {194, &Block::comments_text},
    {202, &Block::section_table},
    {218, &Block::paragraph_heights},
    {242, &Block::headers_footers_positions},
    {250, &Block::character_table},
    {258, &Block::paragraph_table},
    {274, &Block::font_table},
    {282, &Block::main_document_field_table},
    {290, &Block::headers_footers_field_table},
    {298, &Block::foot_notes_field_table},
    {306, &Block::comments_field_table},
    {322, &Block::bookmark_names_table},
    {330, &Block::bookmark_start_info},
    {338, &Block::bookmark_end_info},
    {402, &Block::document_properties},
    {418, &Block::complex_file_information},
    {442, &Block::comments_author_table},
    {450, &Block::comments_name_table},
    {474, &Block::main_document_file_shape_table},
    {482, &Block::headers_footers_file_shape_table},
    {490, &Block::comments_first_table},
    {498, &Block::comments_lim_table},
    {522, &Block::end_notes_reference},
    {530, &Block::endnotes_text},
    {538, &Block::end_notes_field_table},
    {554, &Block::drawing_object_table},
    {602, &Block::main_document_text_boxes_text},
    {610, &Block::main_document_text_boxes_field_table},
    {618, &Block::header_text_boxes_text},
    {626, &Block::header_text_boxes_field_table},
    {634, &Block::document_variables},
    {738, &Block::list_format_information},
    {746, &Block::list_format_override_information},
    {754, &Block::main_text_box_break_table},
    {762, &Block::headers_footers_text_box_break_table},
    {906, &Block::rmd_threading},
    {1282, &Block::range_edit_permissions_information},
    {1290, &Block::range_edit_permissions_start_info},
    {1298, &Block::range_edit_permissions_end_info},
    {1306, &Block::range_edit_permissions_usernames},
};

constexpr size_t kDocumentFileRecordsOffset = 946;

// The counts the file gives of its 32-bit values and of its offset/size pairs: a value beyond
// them is not in the file (a Word 97 block ends its pairs at 898, and its text often begins
// right after, at 1024), so it reads as 0 instead of as whatever bytes lie there.
constexpr size_t kLongCountOffset = 62;
constexpr size_t kFirstLongOffset = 64;
constexpr size_t kPairCountOffset = 152;
// Pairs follow their 2-byte count directly and take 8 bytes each, so pair n starts at 154 + 8n:
// the style sheet at 162 is pair 1.
constexpr size_t kFirstPairOffset = 154;

}  // namespace

// The size is cut to what is left after the offset, without ever adding the two: in a stream of
// 1000 bytes, offset 900 with size 300 gives 100 bytes. An offset equal to the stream's size gives
// an empty reader.
ByteReader TableBytes(ByteReader& table_stream, int32_t offset, int32_t size) {
  if (offset < 0 || size <= 0 || static_cast<size_t>(offset) >= table_stream.Size()) return {};
  const size_t available = table_stream.Size() - static_cast<size_t>(offset);
  return table_stream.SubReaderAt(static_cast<size_t>(offset),
                                  std::min(available, static_cast<size_t>(size)));
}

// `stories` is the index of the last length added, so it must stay within 0 to 6. With lengths
// 100, 20 and 5, StoryStart(2) is 125, the start of the macro story. The header text boxes are
// missing from the list because no start is asked for beyond them.
int32_t FileInformationBlock::StoryStart(int stories) const {
  const int32_t lengths[] = {
      main_document_length, foot_notes_length, headers_footers_length,         macro_length,
      comments_length,      end_notes_length,  main_document_text_boxes_length};
  // Seven 32-bit lengths cannot overflow a 64-bit sum, so the clamp on return sees the true total,
  // negative lengths included.
  int64_t start = 0;
  for (int i = 0; i <= stories; ++i) start += lengths[i];
  return static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX));
}

// The masks cover all 16 bits between them, so the quick-save count is the one thing lost: 0x0230
// decodes to TableStreamType and QuickSaves, and EncodeFlags turns that into 0x02F0.
FileInformationFlags DecodeFlags(uint16_t word) {
  FileInformationFlags flags;
  for (const FlagBit& bit : kFlagBits)
    if (word & bit.read_mask) flags.Include(bit.flag);
  return flags;
}

uint16_t EncodeFlags(FileInformationFlags flags) {
  uint16_t word = 0;
  for (const FlagBit& bit : kFlagBits)
    if (flags.Contains(bit.flag)) word |= bit.written;
  return word;
}

// Reads at absolute offsets, so the reader's position on entry does not matter. The version is
// stored without being compared with kWord97Version.
void FileInformationBlock::Read(ByteReader& reader) {
  version = reader.U16At(2);
  flags = DecodeFlags(reader.U16At(10));
  first_character_file_offset = reader.I32At(24);
  last_character_file_offset = reader.I32At(28);

  const size_t long_count = reader.U16At(kLongCountOffset);
  for (const LongField& field : kLongFields) {
    // The count must exceed the value's index: offset 76 has index (76 - 64) / 4 = 3, so it is
    // read only when the count is at least 4.
    const bool present = (field.offset - kFirstLongOffset) / 4 < long_count;
    this->*field.field = present ? reader.I32At(field.offset) : 0;
  }

  const size_t pair_count = reader.U16At(kPairCountOffset);
  auto read_pair = [&](size_t offset) {
    // With a count of 93, the pair at 762 (index 76) is read, while those at 906 (index 94) and
    // 946 (index 99) come back as empty places.
    if ((offset - kFirstPairOffset) / 8 >= pair_count) return TablePlace{};
    TablePlace place;
    place.offset = reader.I32At(offset);
    place.size = reader.I32At(offset + 4);
    return place;
  };
  for (const PairField& pair : kPairFields) this->*pair.place = read_pair(pair.offset);
  document_file_records = read_pair(kDocumentFileRecordsOffset);
  // One check covers all the reads above. When it throws, the members have already been
  // overwritten, so the block must not be used afterwards.
  ThrowIfFailed(reader);
}

// Seeks to every value, relative to the writer's start and not to its current position. The last
// row of kPairFields leaves the writer at 1314, so a caller must seek before writing anything
// else.
void FileInformationBlock::Write(ByteWriter& writer) const {
  auto word_at = [&](size_t offset, uint16_t value) {
    writer.Seek(offset);
    writer.WriteUInt16Le(value);
  };
  auto long_at = [&](size_t offset, int32_t value) {
    writer.Seek(offset);
    writer.WriteUInt32Le(static_cast<uint32_t>(value));
  };
  auto pair_at = [&](size_t offset, const TablePlace& place) {
    long_at(offset, place.offset);
    long_at(offset + 4, place.size);
  };
  word_at(0, 0xA5EC);
  // The constant is written instead of the `version` member, so a version taken from a file is not
  // carried over.
  word_at(2, kWord97Version);
  word_at(4, 0x6027);
  word_at(6, 0x0419);
  word_at(10, EncodeFlags(flags));
  word_at(12, 191);
  writer.Seek(19);
  writer.WriteUInt8(0x10);
  word_at(32, 14);
  word_at(34, 0x6A62);
  word_at(36, 0x6A62);
  word_at(38, 0x554C);
  word_at(40, 0x554C);
  word_at(60, 0x0409);
  // 22 values of 4 bytes run from 64 to 152, exactly where the pair count sits. The count has to
  // cover every row of kLongFields, whose highest index is 16, or Read would return 0 for it.
  word_at(62, 22);
  // 164 pairs of 8 bytes run from 154 to 1466, where the next word is written. The highest row of
  // kPairFields, at 1306, has index 144.
  word_at(kPairCountOffset, 164);
  word_at(1466, 2);
  word_at(1468, 0x010C);
  word_at(1470, 0);

  long_at(24, first_character_file_offset);
  long_at(28, last_character_file_offset);
  long_at(68, 147246);
  long_at(72, 147246);
  for (const LongField& field : kLongFields) long_at(field.offset, this->*field.field);
  for (size_t offset : {108, 120, 132}) long_at(offset, 0xFFFFF);

  // The style sheet is given twice; readers take the second copy.
  pair_at(kFirstPairOffset, style_sheet);
  // Only the size decides: with a size of 0 the bytes at 946 stay untouched, whereas the pairs of
  // kPairFields are written even when empty.
  if (document_file_records.size != 0) pair_at(kDocumentFileRecordsOffset, document_file_records);
  for (const PairField& pair : kPairFields) pair_at(pair.offset, this->*pair.place);
}

}  // namespace qw::doc
