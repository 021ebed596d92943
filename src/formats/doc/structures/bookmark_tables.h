// The position tables of bookmarks (and of range permissions, whose descriptors hold a 32-bit
// index): the starts with one descriptor each, and the ends. Each table ends with a final
// position past the last entry.
#pragma once

#include <cstdint>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

// A bookmark start (BKF): which end entry closes it, and the table columns of a column bookmark.
struct DocBookmarkFirstDescriptor {
  static DocBookmarkFirstDescriptor FromStream(ByteReader& reader, int32_t index_size);
  void Write(ByteWriter& writer, int32_t index_size) const;

  int32_t bookmark_limit_descriptor_index = 0;
  int32_t first_column_index = 0;
  int32_t limit_column_index = 0;
  bool column = false;
};

class DocBookmarkFirstTable {
 public:
  // Empty for a size of 0 or less, a negative offset or a table reaching past the stream.
  static DocBookmarkFirstTable FromStream(ByteReader& reader, int32_t offset, int32_t size,
                                          int32_t index_size);
  // Nothing for fewer than two positions.
  void Write(ByteWriter& writer, int32_t index_size) const;
  void AddEntry(int32_t position, const DocBookmarkFirstDescriptor& descriptor);
  void Finish(int32_t last_position) { character_positions.push_back(last_position); }

  std::vector<int32_t> character_positions;
  std::vector<DocBookmarkFirstDescriptor> bookmark_first_descriptors;
};

class DocBookmarkLimTable {
 public:
  static DocBookmarkLimTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  void Write(ByteWriter& writer) const;
  void Finish(int32_t last_position) { character_positions.push_back(last_position); }

  std::vector<int32_t> character_positions;
};

}  // namespace qw::doc
