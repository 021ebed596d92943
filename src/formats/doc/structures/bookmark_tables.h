// The position tables of bookmarks (and of range permissions, whose descriptors hold a 32-bit
// index): the starts with one descriptor each, and the ends. Each table ends with a final
// position past the last entry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/doc/structures/string_tables.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

class FileInformationBlock;
struct TablePlace;

// Runs `write` at the writer's position and records where the bytes went; a table that wrote
// nothing gets no place (offset and size 0).
void PlaceTable(TablePlace& target, ByteWriter& writer, const std::function<void()>& write);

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

// The writer's side: collects every bookmark's start and end position as the text is written,
// then builds the names, start and end tables.
class DocBookmarkCollector {
 public:
  // The first start of a name counts.
  void AddBookmarkStart(std::u16string_view name, int32_t position);
  // An end of a name never started is ignored.
  void AddBookmarkEnd(std::u16string_view name, int32_t position);
  // Bookmarks without an end are left out; starts in position order (document order for equal
  // starts), and bookmarks ending together take consecutive end entries in start order.
  void Finish(int32_t last_position);
  // The three tables one after the other; none is written without bookmarks (sizes stay 0).
  void Write(FileInformationBlock& fib, ByteWriter& table_stream);

  const DocStringTable& Names() const { return names_; }
  const DocBookmarkFirstTable& FirstTable() const { return first_table_; }
  const DocBookmarkLimTable& LimTable() const { return lim_table_; }

 private:
  struct Description {
    int32_t start = 0;
    int32_t end = -1;
    size_t order = 0;
  };
  std::map<std::u16string, Description, std::less<>> bookmark_descriptions_;
  DocStringTable names_;
  DocBookmarkFirstTable first_table_;
  DocBookmarkLimTable lim_table_;
};

}  // namespace qw::doc
