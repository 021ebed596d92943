// The tables of comments: the authors, the bookmark tags that tie a comment to its range, the
// range starts and ends, and per comment its reference position, initials, author, tag, date and
// reply links. They are read so that the comment story's text falls into one collection per
// comment; the document model takes no comments from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {
class ByteReader;
}  // namespace qw

namespace qw::doc {

class FileInformationBlock;

struct DocCommentsAuthorTable {
  // Names up to the table's end, each a 16-bit count (its low byte used) and UTF-16 text.
  static DocCommentsAuthorTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  std::vector<std::u16string> data;
};

struct DocCommentsNameTable {
  // An extended string table of 12-byte entries; only each entry's 32-bit tag is kept.
  static DocCommentsNameTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  std::vector<std::u16string> extra_data;
};

struct DocCommentsFirstTable {
  // The starts sorted by their descriptor values, so that start i belongs to end i.
  static DocCommentsFirstTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  std::vector<int32_t> character_positions;
  std::vector<int32_t> index_character_positions;
};

struct DocCommentsLimTable {
  static DocCommentsLimTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  std::vector<int32_t> character_positions;
};

struct DocCommentsInfoTable {
  static constexpr const char16_t* kNoRangeName = u"dxcomment";

  // A table without entries still reads the first position; a comment with the tag -1 is named
  // "dxcomment" and its index.
  static DocCommentsInfoTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  size_t Count() const { return reference_lim_table.size(); }

  std::vector<int32_t> reference_lim_table;
  std::vector<std::u16string> initials_table;
  std::vector<int32_t> author_index_table;
  std::vector<std::u16string> reference_name_table;
  std::vector<int32_t> date_time_dttm_table;
  std::vector<int32_t> parent_table;
  std::vector<int32_t> offset_parent_table;
};

// Reads the five tables; a comment without a range gets an empty one at its reference mark.
class DocCommentsIterator {
 public:
  DocCommentsIterator(const FileInformationBlock& fib, ByteReader& table_stream);

  const std::vector<int32_t>& CommentsReferences() const { return info_.reference_lim_table; }
  const DocCommentsAuthorTable& Authors() const { return authors_; }
  const DocCommentsNameTable& Names() const { return names_; }
  const DocCommentsFirstTable& FirstTable() const { return first_; }
  const DocCommentsLimTable& LimTable() const { return lim_; }
  const DocCommentsInfoTable& Info() const { return info_; }

 private:
  DocCommentsAuthorTable authors_;
  DocCommentsNameTable names_;
  DocCommentsFirstTable first_;
  DocCommentsLimTable lim_;
  DocCommentsInfoTable info_;
};

}  // namespace qw::doc
