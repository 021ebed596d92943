/*
 * Reads and writes the protection entries and user names of range permissions, and turns the
 * permissions met while text is written into linked tables. On loading, the base class walks a
 * table and calls back into the Read overrides. On saving, AddPermissionStart remembers a
 * position, AddPermissionEnd adds the completed permission to the tables, Finish passes on the
 * last position and Write places the tables in the table stream. A user id is a one-based place in
 * the user list, so users must not be reordered once ids are given out.
 */
#include "formats/doc/structures/range_permission_tables.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/doc_errors.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/string_tables.h"
#include "model/marks/bookmark.h"

namespace qw::doc {
namespace {

constexpr int32_t kProtectionExtraDataSize = 8;
constexpr int32_t kUserExtraDataSize = 2;
// Kinds as stored in the file. Loading compares with 4 alone and takes another kind as no
// protection, so 1 matters for writing.
constexpr int16_t kDocNoneProtection = 1;
constexpr int16_t kDocReadOnlyProtection = 4;
constexpr int32_t kPermissionIndexSize = 4;

}  // namespace

DocProtectionInfo DocProtectionInfo::FromStream(ByteReader& reader) {
  DocProtectionInfo info;
  const int32_t length = reader.I16();
  // The sign is tested before the cast, because a negative length would become a huge size_t. A
  // character takes two bytes, so a length of 3 skips 6.
  if (length < 0 || !reader.Skip(2 * static_cast<size_t>(length))) ThrowInvalidDocFile();
  info.uid = reader.U16();
  info.protection_type = reader.I16() == kDocReadOnlyProtection ? DocumentProtectionType::ReadOnly
                                                                : DocumentProtectionType::None;
  reader.Skip(4);
  ThrowIfFailed(reader);
  return info;
}

// Writes 10 bytes: a zero text length, then the 8 bytes of extra data. As those are already out
// here, the table's WriteExtraData has nothing left to do.
void DocProtectionInfo::Write(ByteWriter& writer) const {
  writer.WriteUInt16Le(0);
  writer.WriteUInt16Le(uid);
  writer.WriteUInt16Le(static_cast<uint16_t>(protection_type == DocumentProtectionType::ReadOnly
                                                 ? kDocReadOnlyProtection
                                                 : kDocNoneProtection));
  writer.WriteUInt32Le(0);
}

RangeEditPermissionsStringTable RangeEditPermissionsStringTable::FromStream(ByteReader& reader,
                                                                            int32_t offset,
                                                                            int32_t size) {
  RangeEditPermissionsStringTable table;
  table.Read(reader, offset, size);
  return table;
}

void RangeEditPermissionsStringTable::WriteTable(ByteWriter& writer) {
  // The count and the extra size are set afresh from the vector, because WriteCount works from the
  // field and not from the vector. An empty list writes no bytes at all.
  count = static_cast<int32_t>(protection_infos.size());
  extra_data_size = kProtectionExtraDataSize;
  if (count > 0) Write(writer);
}

// This table keeps its count in 32 bits, and WriteCount has to match. The user table leaves both
// to the base class.
int32_t RangeEditPermissionsStringTable::ReadCount(ByteReader& reader) { return reader.I32(); }

int32_t RangeEditPermissionsStringTable::ReadExtraDataSize(ByteReader& reader) {
  const int32_t size = reader.I16();
  ThrowIfFailed(reader);
  if (size != kProtectionExtraDataSize) ThrowInvalidDocFile();
  return size;
}

// One call consumes the whole entry, the text and the 8 extra bytes together.
void RangeEditPermissionsStringTable::ReadString(ByteReader& reader) {
  protection_infos.push_back(DocProtectionInfo::FromStream(reader));
}

void RangeEditPermissionsStringTable::WriteCount(ByteWriter& writer) {
  writer.WriteUInt32Le(static_cast<uint32_t>(count));
}

void RangeEditPermissionsStringTable::WriteString(ByteWriter& writer, int32_t index) {
  protection_infos[static_cast<size_t>(index)].Write(writer);
}

UserProtectionStringTable UserProtectionStringTable::FromStream(ByteReader& reader, int32_t offset,
                                                                int32_t size) {
  UserProtectionStringTable table;
  table.Read(reader, offset, size);
  return table;
}

void UserProtectionStringTable::WriteTable(ByteWriter& writer) {
  count = static_cast<int32_t>(users.size());
  extra_data_size = kUserExtraDataSize;
  if (count > 0) Write(writer);
}

int32_t UserProtectionStringTable::ReadExtraDataSize(ByteReader& reader) {
  const int32_t size = reader.I16();
  ThrowIfFailed(reader);
  if (size != kUserExtraDataSize) ThrowInvalidDocFile();
  return size;
}

void UserProtectionStringTable::ReadString(ByteReader& reader) {
  const int32_t length = reader.I16();
  // Checks the name and its two-byte role together before reading: a length of 3 needs 8 bytes.
  // The loop below then needs no check of its own.
  if (length < 0 || !reader.Has(2 * static_cast<size_t>(length) + 2)) ThrowInvalidDocFile();
  std::u16string name;
  for (int32_t i = 0; i < length; ++i) {
    const char16_t c = reader.U16();
    // A dropped character is still consumed, so the role is read from the right place even when
    // the kept name is shorter than the stored length.
    if (IsKeptStringCharacter(c)) name.push_back(c);
  }
  users.push_back(std::move(name));
  // Users and roles grow together; the same index in both vectors describes one user.
  roles.push_back(reader.U16());
}

void UserProtectionStringTable::WriteString(ByteWriter& writer, int32_t index) {
  const std::u16string& name = users[static_cast<size_t>(index)];
  writer.WriteUInt16Le(static_cast<uint16_t>(name.size()));
  for (const char16_t c : name) writer.WriteUInt16Le(c);
}

void UserProtectionStringTable::WriteExtraData(ByteWriter& writer, int32_t index) {
  // A user without a role entry gets role 0, so the two bytes of extra data are written for such a
  // name too.
  writer.WriteUInt16Le(static_cast<size_t>(index) < roles.size() ? roles[size_t(index)] : 0);
}

std::vector<std::u16string> UserProtectionStringTable::GetUsersById(int32_t id) const {
  std::vector<std::u16string> result;
  // The two list ids are matched against the roles, not against places, and may give several users
  // or none.
  if (id == kEditorsUserId || id == kOwnersUserId) {
    for (size_t i = 0; i < users.size() && i < roles.size(); ++i)
      if (roles[i] == id) result.push_back(users[i]);
    return result;
  }
  // With three users, id 2 gives users[1], while 0, 4 and kNoUserId give an empty list.
  if (id <= 0 || static_cast<size_t>(id) > users.size()) return result;
  result.push_back(users[static_cast<size_t>(id) - 1]);
  return result;
}

// This lookup can grow the table: with two users, the name of the second gives 2, and an unknown
// name is appended and gives 3. Permissions with the same user name therefore share one id.
int32_t UserProtectionStringTable::GetUserIdByName(std::u16string_view name) {
  if (name.empty()) return kNoUserId;
  const auto found = std::find(users.begin(), users.end(), name);
  if (found != users.end()) return static_cast<int32_t>(found - users.begin()) + 1;
  users.emplace_back(name);
  roles.push_back(0);
  return static_cast<int32_t>(users.size());
}

void DocRangePermissionCollector::AddPermissionStart(const RangePermission& permission,
                                                     int32_t position) {
  // The key is the object's address, so two permissions with equal content stay apart.
  starts_.try_emplace(&permission, position);
}

void DocRangePermissionCollector::AddPermissionEnd(const RangePermission& permission,
                                                   int32_t position) {
  const auto found = starts_.find(&permission);
  if (found == starts_.end()) return;
  // Taken before the push, so it is the place of the new protection entry. The end position lands
  // at the same place in lim_table_, and the start descriptor carries the index. That ties the
  // three together when permissions nest: the inner one ends first and gets the lower index.
  const int32_t index = static_cast<int32_t>(protection_.protection_infos.size());
  DocProtectionInfo info;
  info.uid = static_cast<uint16_t>(users_.GetUserIdByName(permission.UserName()));
  protection_.protection_infos.push_back(info);
  DocBookmarkFirstDescriptor descriptor;
  descriptor.bookmark_limit_descriptor_index = index;
  first_table_.AddEntry(found->second, descriptor);
  lim_table_.character_positions.push_back(position);
  // With the start removed, a second end of the same permission is ignored instead of adding
  // another entry.
  starts_.erase(found);
}

// Both position tables get the same last position. A start still waiting for its end is not added
// here, so it leaves no trace in the tables.
void DocRangePermissionCollector::Finish(int32_t last_position) {
  first_table_.Finish(last_position);
  lim_table_.Finish(last_position);
}

void DocRangePermissionCollector::Write(FileInformationBlock& fib, ByteWriter& table_stream) {
  if (protection_.protection_infos.empty()) return;
  PlaceTable(fib.range_edit_permissions_information, table_stream,
             [&] { protection_.WriteTable(table_stream); });
  PlaceTable(fib.range_edit_permissions_start_info, table_stream,
             [&] { first_table_.Write(table_stream, kPermissionIndexSize); });
  PlaceTable(fib.range_edit_permissions_end_info, table_stream,
             [&] { lim_table_.Write(table_stream); });
  // When no permission named a user, the user list is empty and WriteTable adds nothing for it.
  PlaceTable(fib.range_edit_permissions_usernames, table_stream,
             [&] { users_.WriteTable(table_stream); });
}

}  // namespace qw::doc
