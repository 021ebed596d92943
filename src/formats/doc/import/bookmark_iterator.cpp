#include "formats/doc/import/bookmark_iterator.h"

#include "base/byte_reader.h"
#include "base/exception.h"
#include "formats/doc/structures/bookmark_tables.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/range_permission_tables.h"
#include "formats/doc/structures/string_tables.h"
#include "model/document/piece_table.h"
#include "model/marks/piece_table_marks.h"

namespace qw::doc {
namespace {

constexpr int32_t kBookmarkIndexSize = 2;
constexpr int32_t kPermissionIndexSize = 4;

}  // namespace

DocBookmarkIterator::DocBookmarkIterator(const FileInformationBlock& fib, ByteReader& table_stream,
                                         bool keep_bookmarks_for_removed_ranges)
    : keep_bookmarks_for_removed_ranges_(keep_bookmarks_for_removed_ranges) {
  // A damaged table of names gives no bookmarks: the text reads on without them.
  const DocStringTable names = [&] {
    try {
      return DocStringTable::FromStream(table_stream, fib.bookmark_names_table.offset,
                                        fib.bookmark_names_table.size);
    } catch (const Exception&) {
      return DocStringTable();
    }
  }();
  const DocBookmarkFirstTable starts =
      DocBookmarkFirstTable::FromStream(table_stream, fib.bookmark_start_info.offset,
                                        fib.bookmark_start_info.size, kBookmarkIndexSize);
  const DocBookmarkLimTable ends = DocBookmarkLimTable::FromStream(
      table_stream, fib.bookmark_end_info.offset, fib.bookmark_end_info.size);
  const auto name_count = static_cast<int32_t>(names.data.size());
  for (int32_t i = 0; i < name_count; ++i) {
    // A name without a start or an end the tables hold gives no bookmark.
    if (static_cast<size_t>(i) >= starts.bookmark_first_descriptors.size()) break;
    const DocBookmarkFirstDescriptor& descriptor = starts.bookmark_first_descriptors[i];
    if (descriptor.column) continue;
    const int32_t limit = descriptor.bookmark_limit_descriptor_index;
    if (limit < 0 || limit >= name_count ||
        static_cast<size_t>(limit) >= ends.character_positions.size())
      continue;
    const int32_t start = starts.character_positions[static_cast<size_t>(i)];
    bookmarks_.emplace(start,
                       DocBookmark{start, ends.character_positions[static_cast<size_t>(limit)],
                                   names.data[static_cast<size_t>(i)]});
  }
  converter_.BeginInit();
  converter_.AppendPositions(starts.character_positions);
  converter_.AppendPositions(ends.character_positions);
  converter_.EndInit();
}

void DocBookmarkIterator::InsertBookmarks(qw::PieceTable& piece_table) {
  int32_t range_start = 0;
  int32_t range_end = 0;
  if (!converter_.CurrentRange(range_start, range_end)) return;
  const bool skip_deleted = !keep_bookmarks_for_removed_ranges_;
  auto it = bookmarks_.lower_bound(range_start);
  while (it != bookmarks_.end() && it->first <= range_end) {
    const DocBookmark& bookmark = it->second;
    // One that ends in a later story waits for it.
    if (!converter_.ContainsPosition(bookmark.original_end_position)) {
      ++it;
      continue;
    }
    int32_t start = 0;
    int32_t end = 0;
    bool has_start = converter_.TryConvert(bookmark.original_start_position, skip_deleted, start);
    bool has_end = converter_.TryConvert(bookmark.original_end_position, skip_deleted, end);
    bool keep = true;
    if (has_start != has_end) {
      // An end on left-out text moves to the next kept position; the bookmark goes when that
      // leaves it empty.
      has_start =
          has_start || converter_.TryConvert(bookmark.original_start_position, false, start);
      has_end = has_end || converter_.TryConvert(bookmark.original_end_position, false, end);
      keep = has_start && has_end && start < end;
    }
    // A bookmark of one position (a place in the text) is kept; a reversed one is not.
    if (keep && has_start && has_end && start <= end)
      piece_table.Marks().CreateBookmarkCore(start, end - start, bookmark.name, false);
    it = bookmarks_.erase(it);
  }
}

bool DocImportRangePermissionInfo::Validate() const {
  return (!permission_info.UserName().empty() || !permission_info.Group().empty()) &&
         original_end_position >= original_start_position;
}

DocRangeEditPermissionIterator::DocRangeEditPermissionIterator(
    const FileInformationBlock& fib, ByteReader& table_stream,
    bool keep_permissions_for_removed_ranges)
    : keep_permissions_for_removed_ranges_(keep_permissions_for_removed_ranges) {
  const RangeEditPermissionsStringTable protection = RangeEditPermissionsStringTable::FromStream(
      table_stream, fib.range_edit_permissions_information.offset,
      fib.range_edit_permissions_information.size);
  const DocBookmarkFirstTable starts = DocBookmarkFirstTable::FromStream(
      table_stream, fib.range_edit_permissions_start_info.offset,
      fib.range_edit_permissions_start_info.size, kPermissionIndexSize);
  const DocBookmarkLimTable ends =
      DocBookmarkLimTable::FromStream(table_stream, fib.range_edit_permissions_end_info.offset,
                                      fib.range_edit_permissions_end_info.size);
  const UserProtectionStringTable users = UserProtectionStringTable::FromStream(
      table_stream, fib.range_edit_permissions_usernames.offset,
      fib.range_edit_permissions_usernames.size);
  for (size_t i = 0; i < protection.protection_infos.size(); ++i) {
    // An entry without a start and an end in the tables gives nothing.
    if (i >= starts.bookmark_first_descriptors.size() || i >= ends.character_positions.size())
      break;
    if (starts.bookmark_first_descriptors[i].column) continue;
    const DocProtectionInfo& entry = protection.protection_infos[i];
    DocImportRangePermissionInfo info;
    info.original_start_position = starts.character_positions[i];
    info.original_end_position = ends.character_positions[i];
    info.protection_type = entry.protection_type;
    const std::vector<std::u16string> names = users.GetUsersById(entry.uid);
    if (names.empty()) {
      info.permission_info.SetGroup(kEveryoneGroup);
      permissions_.emplace(info.original_start_position, info);
    }
    for (const std::u16string& name : names) {
      info.permission_info.SetUserName(name);
      permissions_.emplace(info.original_start_position, info);
    }
  }
  converter_.BeginInit();
  converter_.AppendPositions(starts.character_positions);
  converter_.AppendPositions(ends.character_positions);
  converter_.EndInit();
}

void DocRangeEditPermissionIterator::InsertRangeEditPermissions(qw::PieceTable& piece_table) {
  int32_t range_start = 0;
  int32_t range_end = 0;
  if (!converter_.CurrentRange(range_start, range_end)) return;
  const bool skip_deleted = !keep_permissions_for_removed_ranges_;
  auto it = permissions_.lower_bound(range_start);
  while (it != permissions_.end() && it->first <= range_end) {
    const DocImportRangePermissionInfo& permission = it->second;
    if (!converter_.ContainsPosition(permission.original_end_position) || !permission.Validate()) {
      ++it;
      continue;
    }
    int32_t start = 0;
    int32_t end = 0;
    bool has_start = converter_.TryConvert(permission.original_start_position, skip_deleted, start);
    bool has_end = converter_.TryConvert(permission.original_end_position, skip_deleted, end);
    if (!has_start || !has_end) {
      // A start on left-out text applies from the next kept position when the range stays.
      has_start =
          has_start || converter_.TryConvert(permission.original_start_position, false, start);
      has_end = has_end || converter_.TryConvert(permission.original_end_position, false, end);
      if (!has_start || !has_end || start >= end) {
        ++it;
        continue;
      }
    }
    piece_table.Marks().ApplyDocumentPermission(start, end, permission.permission_info);
    it = permissions_.erase(it);
  }
}

}  // namespace qw::doc
