// The tables of range permissions: one protection entry (user id and kind) per permission, the
// start and end tables shared with bookmarks, and the user names with their roles. The writer's
// collector builds all four from the permissions met in the text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/doc/structures/bookmark_tables.h"
#include "formats/doc/structures/string_tables.h"
#include "model/formatting/document_protection_properties.h"

namespace qw {
class RangePermission;
}  // namespace qw

namespace qw::doc {

class FileInformationBlock;

// Ids that stand for a list of users rather than one.
inline constexpr uint16_t kEditorsUserId = 0xFFFB;
inline constexpr uint16_t kOwnersUserId = 0xFFFC;
inline constexpr uint16_t kNoUserId = 0xFFFF;

struct DocProtectionInfo {
  // The entry's text (always empty) is skipped, then the 8 bytes the table's extra size gives:
  // user id, kind, 4 reserved.
  static DocProtectionInfo FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;

  uint16_t uid = 0;
  DocumentProtectionType protection_type = DocumentProtectionType::None;
};

class RangeEditPermissionsStringTable : public DocStringTableBase {
 public:
  static RangeEditPermissionsStringTable FromStream(ByteReader& reader, int32_t offset,
                                                    int32_t size);
  void WriteTable(ByteWriter& writer);

  std::vector<DocProtectionInfo> protection_infos;

 protected:
  int32_t ReadCount(ByteReader& reader) override;
  // Another size than 8 ends the import as an invalid file.
  int32_t ReadExtraDataSize(ByteReader& reader) override;
  void ReadString(ByteReader& reader) override;
  void WriteCount(ByteWriter& writer) override;
  void WriteString(ByteWriter& writer, int32_t index) override;
  void WriteExtraData(ByteWriter&, int32_t) override {}
  int32_t MinEntrySize() const override { return 2 + 8; }
};

class UserProtectionStringTable : public DocStringTableBase {
 public:
  static UserProtectionStringTable FromStream(ByteReader& reader, int32_t offset, int32_t size);
  void WriteTable(ByteWriter& writer);

  // The editors for 0xFFFB, the owners for 0xFFFC, none for 0 or an id past the users, else the
  // user the one-based id names.
  std::vector<std::u16string> GetUsersById(int32_t id) const;
  // 0xFFFF for no name; the one-based place of the name, appended with role 0 when new.
  int32_t GetUserIdByName(std::u16string_view name);

  std::vector<std::u16string> users;
  std::vector<uint16_t> roles;

 protected:
  // Another size than 2 ends the import as an invalid file.
  int32_t ReadExtraDataSize(ByteReader& reader) override;
  void ReadString(ByteReader& reader) override;
  void WriteString(ByteWriter& writer, int32_t index) override;
  void WriteExtraData(ByteWriter& writer, int32_t index) override;
  int32_t MinEntrySize() const override { return 2 + 2; }
};

// The writer's side: every permission's start and end position as the text is written.
class DocRangePermissionCollector {
 public:
  // The first start of a permission counts.
  void AddPermissionStart(const RangePermission& permission, int32_t position);
  // An end without a start is ignored.
  void AddPermissionEnd(const RangePermission& permission, int32_t position);
  void Finish(int32_t last_position);
  // Nothing when the text holds no permission.
  void Write(FileInformationBlock& fib, ByteWriter& table_stream);

  const RangeEditPermissionsStringTable& ProtectionTable() const { return protection_; }
  const UserProtectionStringTable& Users() const { return users_; }
  const DocBookmarkFirstTable& FirstTable() const { return first_table_; }
  const DocBookmarkLimTable& LimTable() const { return lim_table_; }

 private:
  // Keyed by the permission itself (the model keeps it alive while the document is written).
  std::map<const RangePermission*, int32_t> starts_;
  RangeEditPermissionsStringTable protection_;
  UserProtectionStringTable users_;
  DocBookmarkFirstTable first_table_;
  DocBookmarkLimTable lim_table_;
};

}  // namespace qw::doc
