#include "formats/doc/structures/bookmark_tables.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/file_information_block.h"

namespace qw::doc {
namespace {

// The bytes of a descriptor besides its index.
constexpr int32_t kDescriptorColumnBytes = 2;
constexpr uint8_t kColumnBit = 0x80;
constexpr uint8_t kColumnIndexMask = 0x7F;

bool TableInStream(const ByteReader& reader, int32_t offset, int32_t size) {
  return size > 0 && offset >= 0 &&
         reader.Contains(static_cast<size_t>(offset), static_cast<size_t>(size));
}

}  // namespace

DocBookmarkFirstDescriptor DocBookmarkFirstDescriptor::FromStream(ByteReader& reader,
                                                                  int32_t index_size) {
  DocBookmarkFirstDescriptor descriptor;
  descriptor.bookmark_limit_descriptor_index = index_size == 4 ? reader.I32() : reader.I16();
  descriptor.first_column_index = reader.U8() & kColumnIndexMask;
  const uint8_t last = reader.U8();
  descriptor.limit_column_index = last & kColumnIndexMask;
  descriptor.column = (last & kColumnBit) != 0;
  return descriptor;
}

void DocBookmarkFirstDescriptor::Write(ByteWriter& writer, int32_t index_size) const {
  if (index_size == 4)
    writer.WriteUInt32Le(static_cast<uint32_t>(bookmark_limit_descriptor_index));
  else
    writer.WriteUInt16Le(static_cast<uint16_t>(bookmark_limit_descriptor_index));
  writer.WriteUInt8(static_cast<uint8_t>(first_column_index & kColumnIndexMask));
  writer.WriteUInt8(
      static_cast<uint8_t>((limit_column_index & kColumnIndexMask) | (column ? kColumnBit : 0)));
}

DocBookmarkFirstTable DocBookmarkFirstTable::FromStream(ByteReader& reader, int32_t offset,
                                                        int32_t size, int32_t index_size) {
  DocBookmarkFirstTable table;
  if (!TableInStream(reader, offset, size)) return table;
  const int32_t count = (size - 4) / (index_size + kDescriptorColumnBytes + 4);
  if (count < 0 || !reader.Seek(static_cast<size_t>(offset))) return table;
  for (int32_t i = 0; i <= count; ++i) table.character_positions.push_back(reader.I32());
  for (int32_t i = 0; i < count; ++i)
    table.bookmark_first_descriptors.push_back(
        DocBookmarkFirstDescriptor::FromStream(reader, index_size));
  return table;
}

void DocBookmarkFirstTable::Write(ByteWriter& writer, int32_t index_size) const {
  if (character_positions.size() < 2) return;
  for (int32_t position : character_positions)
    writer.WriteUInt32Le(static_cast<uint32_t>(position));
  for (size_t i = 0; i + 1 < character_positions.size() && i < bookmark_first_descriptors.size();
       ++i)
    bookmark_first_descriptors[i].Write(writer, index_size);
}

void DocBookmarkFirstTable::AddEntry(int32_t position,
                                     const DocBookmarkFirstDescriptor& descriptor) {
  character_positions.push_back(position);
  bookmark_first_descriptors.push_back(descriptor);
}

DocBookmarkLimTable DocBookmarkLimTable::FromStream(ByteReader& reader, int32_t offset,
                                                    int32_t size) {
  DocBookmarkLimTable table;
  if (!TableInStream(reader, offset, size) || !reader.Seek(static_cast<size_t>(offset)))
    return table;
  for (int32_t i = 0; i < size / 4; ++i) table.character_positions.push_back(reader.I32());
  return table;
}

void DocBookmarkLimTable::Write(ByteWriter& writer) const {
  if (character_positions.size() < 2) return;
  for (int32_t position : character_positions)
    writer.WriteUInt32Le(static_cast<uint32_t>(position));
}

void DocBookmarkCollector::AddBookmarkStart(std::u16string_view name, int32_t position) {
  const size_t order = bookmark_descriptions_.size();
  bookmark_descriptions_.try_emplace(std::u16string(name), Description{position, -1, order});
}

void DocBookmarkCollector::AddBookmarkEnd(std::u16string_view name, int32_t position) {
  const auto found = bookmark_descriptions_.find(name);
  if (found != bookmark_descriptions_.end()) found->second.end = position;
}

void DocBookmarkCollector::Finish(int32_t last_position) {
  struct Entry {
    const std::u16string* name;
    Description description;
  };
  std::vector<Entry> bookmarks;
  std::vector<int32_t> ends;
  for (const auto& [name, description] : bookmark_descriptions_) {
    if (description.end < 0) continue;
    bookmarks.push_back({&name, description});
    ends.push_back(description.end);
  }
  // Equal starts keep the order they were met in, so a document saves to the same bytes.
  std::sort(bookmarks.begin(), bookmarks.end(), [](const Entry& a, const Entry& b) {
    if (a.description.start != b.description.start)
      return a.description.start < b.description.start;
    return a.description.order < b.description.order;
  });
  std::sort(ends.begin(), ends.end());
  names_.is_extended = true;
  std::map<size_t, int32_t> taken;
  for (const Entry& bookmark : bookmarks) {
    names_.data.push_back(*bookmark.name);
    const auto first = static_cast<size_t>(
        std::lower_bound(ends.begin(), ends.end(), bookmark.description.end) - ends.begin());
    DocBookmarkFirstDescriptor descriptor;
    descriptor.bookmark_limit_descriptor_index = static_cast<int32_t>(first) + taken[first]++;
    first_table_.AddEntry(bookmark.description.start, descriptor);
  }
  lim_table_.character_positions = std::move(ends);
  first_table_.Finish(last_position);
  lim_table_.Finish(last_position);
}

void PlaceTable(TablePlace& target, ByteWriter& writer, const std::function<void()>& write) {
  const auto offset = static_cast<int32_t>(writer.Position());
  write();
  const auto size = static_cast<int32_t>(writer.Position()) - offset;
  target = size > 0 ? TablePlace{offset, size} : TablePlace{};
}

void DocBookmarkCollector::Write(FileInformationBlock& fib, ByteWriter& table_stream) {
  PlaceTable(fib.bookmark_names_table, table_stream, [&] { names_.WriteTable(table_stream); });
  PlaceTable(fib.bookmark_start_info, table_stream, [&] { first_table_.Write(table_stream, 2); });
  PlaceTable(fib.bookmark_end_info, table_stream, [&] { lim_table_.Write(table_stream); });
}

}  // namespace qw::doc
