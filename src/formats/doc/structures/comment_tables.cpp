/*
 * Decodes the comment tables of a document's table stream into parallel vectors, where one index
 * stands for one comment. Each FromStream cuts its own window out of the stream with TableBytes
 * and works out the entry count from the table's byte size, a stored count or the bytes left.
 * DocCommentsIterator reads the five tables, then uses the names from the info table to rebuild
 * the range starts and ends so that they line up with the comments. That last step relies on the
 * starts having been sorted by descriptor already.
 */
#include "formats/doc/structures/comment_tables.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "base/byte_reader.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/string_tables.h"

namespace qw::doc {
namespace {

// A name table that opens with any other value is returned empty.
constexpr uint16_t kExtendedMarker = 0xFFFF;
constexpr int32_t kMaxNameEntries = 16379;
constexpr int32_t kNameEntrySize = 12;
// A 4-byte position and a 30-byte record; the 18 extra bytes per comment lie after the table and
// are not part of this size.
constexpr int32_t kReferenceEntrySize = 34;
constexpr int32_t kReferenceRecordSize = 30;
constexpr int32_t kReferenceExtraSize = 18;
constexpr size_t kInitialsCapacity = 9;

// The count is in UTF-16 units before filtering, so the text can come out shorter than the count.
// Dropped characters still use up their two bytes, which keeps the reader in step with the next
// field.
std::u16string ReadText(ByteReader& reader, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count && reader.Has(2); ++i) {
    const char16_t c = reader.U16();
    if (IsKeptStringCharacter(c)) text.push_back(c);
  }
  return text;
}

}  // namespace

DocCommentsAuthorTable DocCommentsAuthorTable::FromStream(ByteReader& reader, int32_t offset,
                                                          int32_t size) {
  DocCommentsAuthorTable table;
  ByteReader bytes = TableBytes(reader, offset, size);
  while (bytes.Has(2)) {
    const size_t count = bytes.U16() & 0xFF;
    // A name cut off by the table's end is dropped whole. A count of 0 still adds an empty name,
    // so the later names keep their index.
    if (!bytes.Has(2 * count)) break;
    table.data.push_back(ReadText(bytes, count));
  }
  return table;
}

DocCommentsNameTable DocCommentsNameTable::FromStream(ByteReader& reader, int32_t offset,
                                                      int32_t size) {
  DocCommentsNameTable table;
  ByteReader bytes = TableBytes(reader, offset, size);
  if (!bytes.Has(6)) return table;
  if (bytes.U16() != kExtendedMarker) return table;
  const int32_t count = std::min<int32_t>(bytes.U16(), kMaxNameEntries);
  bytes.U16();  // extra size, not checked
  for (int32_t i = 0; i < count && bytes.Has(kNameEntrySize); ++i) {
    // An entry's 12 bytes are 4 skipped, the tag, and 4 skipped.
    bytes.Skip(4);
    const int32_t tag = bytes.I32();
    bytes.Skip(4);
    const std::string digits = std::to_string(tag);
    table.extra_data.emplace_back(digits.begin(), digits.end());
  }
  return table;
}

DocCommentsFirstTable DocCommentsFirstTable::FromStream(ByteReader& reader, int32_t offset,
                                                        int32_t size) {
  DocCommentsFirstTable table;
  ByteReader bytes = TableBytes(reader, offset, size);
  // The table holds n + 1 positions and n descriptors of 4 bytes each, so 28 bytes give (28 - 4) /
  // 8 = 3 entries.
  const int32_t count = (static_cast<int32_t>(bytes.Size()) - 4) / 8;
  if (count <= 0) return table;
  std::vector<int32_t> positions;
  std::vector<int32_t> descriptors;
  for (int32_t i = 0; i < count; ++i) positions.push_back(bytes.I32());
  // Steps over the closing position, which has no descriptor; without this it would be read as the
  // first one.
  bytes.Skip(4);
  for (int32_t i = 0; i < count; ++i) descriptors.push_back(bytes.I32());
  // Sorted once (stable: equal values keep their order).
  std::vector<size_t> order(static_cast<size_t>(count));
  // The indexes are sorted instead of the values, so that both vectors are reordered alike:
  // positions 10, 20, 30 with descriptors 2, 0, 1 become 20, 30, 10 with 0, 1, 2.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return descriptors[a] < descriptors[b]; });
  for (const size_t i : order) {
    table.character_positions.push_back(positions[i]);
    table.index_character_positions.push_back(descriptors[i]);
  }
  return table;
}

DocCommentsLimTable DocCommentsLimTable::FromStream(ByteReader& reader, int32_t offset,
                                                    int32_t size) {
  DocCommentsLimTable table;
  ByteReader bytes = TableBytes(reader, offset, size);
  // The last position is left out: 16 bytes give 3 ends. An empty table gives -1, and the loop
  // does not run.
  const int32_t count = (static_cast<int32_t>(bytes.Size()) - 4) / 4;
  for (int32_t i = 0; i < count; ++i) table.character_positions.push_back(bytes.I32());
  return table;
}

DocCommentsInfoTable DocCommentsInfoTable::FromStream(ByteReader& reader, int32_t offset,
                                                      int32_t size) {
  DocCommentsInfoTable table;
  // A size of 72 gives (72 - 4) / 34 = 2 comments. The 64-bit subtraction cannot overflow, and a
  // size too small for one entry gives 0.
  const auto count =
      static_cast<int32_t>(std::max<int64_t>(0, (int64_t{size} - 4) / kReferenceEntrySize));
  // The table with the records that follow it, as far as the stream holds them.
  const int64_t span = int64_t{std::max(size, 4)} + int64_t{count} * kReferenceExtraSize;
  ByteReader bytes =
      TableBytes(reader, offset, static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX)));
  // For 2 comments this is 3 positions and 2 * 48 bytes of records, 108 in all, the same as the
  // span of 72 + 2 * 18.
  const size_t needed =
      4 * (size_t(count) + 1) + size_t(count) * (kReferenceRecordSize + kReferenceExtraSize);
  if (!bytes.Has(4)) return table;
  // All or nothing: a table cut short yields no comments, so the seven vectors have the same
  // length whenever they are filled.
  if (count == 0 || !bytes.Has(needed)) {
    (void)bytes.I32();
    return table;
  }
  for (int32_t i = 0; i < count; ++i) table.reference_lim_table.push_back(bytes.I32());
  bytes.Skip(4);
  for (int32_t i = 0; i < count; ++i) {
    const size_t length = bytes.U16() & 0xFF;
    // The initials take a fixed field of 18 bytes whatever their length, so the whole field is cut
    // out and the author index is read from behind it.
    ByteReader initials = bytes.SubReader(2 * kInitialsCapacity);
    table.initials_table.push_back(ReadText(initials, std::min(length, kInitialsCapacity)));
    table.author_index_table.push_back(bytes.U16());
    bytes.Skip(4);
    const int32_t tag = bytes.I32();
    std::string name = std::to_string(tag);
    // The constructor of DocCommentsIterator looks for this name to tell the comments that have no
    // range.
    if (tag == -1) name = "dxcomment" + std::to_string(i);
    table.reference_name_table.emplace_back(name.begin(), name.end());
  }
  // The 18-byte records follow as a block of their own after the last 30-byte record, hence the
  // second loop.
  for (int32_t i = 0; i < count; ++i) {
    table.date_time_dttm_table.push_back(bytes.I32());
    bytes.Skip(2);
    table.parent_table.push_back(bytes.I32());
    table.offset_parent_table.push_back(bytes.I32());
    bytes.Skip(4);
  }
  return table;
}

DocCommentsIterator::DocCommentsIterator(const FileInformationBlock& fib, ByteReader& table_stream)
    : authors_(DocCommentsAuthorTable::FromStream(table_stream, fib.comments_author_table.offset,
                                                  fib.comments_author_table.size)),
      names_(DocCommentsNameTable::FromStream(table_stream, fib.comments_name_table.offset,
                                              fib.comments_name_table.size)),
      first_(DocCommentsFirstTable::FromStream(table_stream, fib.comments_first_table.offset,
                                               fib.comments_first_table.size)),
      lim_(DocCommentsLimTable::FromStream(table_stream, fib.comments_lim_table.offset,
                                           fib.comments_lim_table.size)),
      info_(DocCommentsInfoTable::FromStream(table_stream, fib.comments_reference.offset,
                                             fib.comments_reference.size)) {
  // A comment without a range gets an empty one at its reference mark, at its own index; the
  // ranges read fill the other places in their order.
  std::vector<int32_t> starts;
  std::vector<int32_t> descriptors;
  std::vector<int32_t> ends;
  size_t next_first = 0;
  size_t next_lim = 0;
  // Starts and ends advance separately, so when one list is shorter it adds nothing while the
  // other goes on.
  const auto take_read = [&] {
    if (next_first < first_.character_positions.size()) {
      starts.push_back(first_.character_positions[next_first]);
      descriptors.push_back(first_.index_character_positions[next_first++]);
    }
    if (next_lim < lim_.character_positions.size())
      ends.push_back(lim_.character_positions[next_lim++]);
  };
  const std::u16string_view no_range = DocCommentsInfoTable::kNoRangeName;
  // With tags 5, -1, 6, starts 10 and 40, ends 15 and 45, and the second comment's mark at 30, the
  // starts become 10, 30, 40 and the ends 15, 30, 45.
  for (size_t i = 0; i < info_.Count(); ++i) {
    if (info_.reference_name_table[i].find(no_range) == std::u16string::npos) {
      take_read();
      continue;
    }
    starts.push_back(info_.reference_lim_table[i]);
    descriptors.push_back(-1);
    ends.push_back(info_.reference_lim_table[i]);
  }
  // Ranges beyond the number of comments are kept at the end. Each turn uses up at least one
  // entry, so the loop ends.
  while (next_first < first_.character_positions.size() ||
         next_lim < lim_.character_positions.size())
    take_read();
  // The members are replaced last because take_read reads from them until here.
  first_.character_positions = std::move(starts);
  first_.index_character_positions = std::move(descriptors);
  lim_.character_positions = std::move(ends);
}

}  // namespace qw::doc
