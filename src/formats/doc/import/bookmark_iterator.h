// The bookmarks of a Word 97-2003 document: read from the names and the start and end tables,
// they wait until the story whose text holds them has been imported, and then join its piece
// table at the positions the text went to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/doc/structures/position_converter.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/range_permission_properties.h"

namespace qw {
class ByteReader;
class PieceTable;
}  // namespace qw

namespace qw::doc {

class FileInformationBlock;

struct DocBookmark {
  int32_t original_start_position = 0;
  int32_t original_end_position = 0;
  std::u16string name;
};

class DocBookmarkIterator {
 public:
  DocBookmarkIterator(const FileInformationBlock& fib, ByteReader& table_stream,
                      bool keep_bookmarks_for_removed_ranges);

  // The file positions of the story now imported, and where each object's text went.
  void BeginEmbeddedContent(int32_t start, int32_t end) {
    converter_.BeginEmbeddedContent(start, end);
  }
  void EndEmbeddedContent() { converter_.EndEmbeddedContent(); }
  void AdvanceNext(int32_t log_position, int32_t original_position, int32_t length) {
    converter_.AdvanceNext(log_position, original_position, length);
  }
  // The pending bookmarks of the current story join it; the others keep waiting.
  void InsertBookmarks(qw::PieceTable& piece_table);

  size_t PendingCount() const { return bookmarks_.size(); }

 private:
  PositionConverter converter_;
  // By start position, in the file's order for equal starts: a story takes those of its range
  // without a walk over the others.
  std::multimap<int32_t, DocBookmark> bookmarks_;
  bool keep_bookmarks_for_removed_ranges_;
};

struct DocImportRangePermissionInfo {
  // A user name or a group, and an end not before the start.
  bool Validate() const;

  RangePermissionInfo permission_info;
  int32_t original_start_position = 0;
  int32_t original_end_position = 0;
  DocumentProtectionType protection_type = DocumentProtectionType::None;
};

// The range permissions, read like the bookmarks: they wait for the story that holds them.
class DocRangeEditPermissionIterator {
 public:
  // The group of a permission whose user id names no user.
  static constexpr const char16_t* kEveryoneGroup = u"Everyone";

  DocRangeEditPermissionIterator(const FileInformationBlock& fib, ByteReader& table_stream,
                                 bool keep_permissions_for_removed_ranges);

  void BeginEmbeddedContent(int32_t start, int32_t end) {
    converter_.BeginEmbeddedContent(start, end);
  }
  void EndEmbeddedContent() { converter_.EndEmbeddedContent(); }
  void AdvanceNext(int32_t log_position, int32_t original_position, int32_t length) {
    converter_.AdvanceNext(log_position, original_position, length);
  }
  // The pending permissions of the current story are applied; the others keep waiting.
  void InsertRangeEditPermissions(qw::PieceTable& piece_table);

  size_t PendingCount() const { return permissions_.size(); }

 private:
  PositionConverter converter_;
  // By start position, in the file's order for equal starts.
  std::multimap<int32_t, DocImportRangePermissionInfo> permissions_;
  bool keep_permissions_for_removed_ranges_;
};

}  // namespace qw::doc
