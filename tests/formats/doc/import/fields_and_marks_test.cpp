// The reader's walk of a story's field table, the fields kept only for older programs, the range
// permissions read from their tables and the comment tables, on tables built in the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "formats/doc/import/bookmark_iterator.h"
#include "formats/doc/import/content_iterator.h"
#include "formats/doc/structures/comment_tables.h"
#include "formats/doc/structures/field_tables.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/range_permission_tables.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& bytes, uint32_t value) {
  Put16(bytes, static_cast<uint16_t>(value));
  Put16(bytes, static_cast<uint16_t>(value >> 16));
}

// 'b' begin of a HYPERLINK, 'r' begin of a REF, 's' separator, 'e' end, 'l' end of a locked
// field.
DocFieldTable TableOf(std::string_view kinds) {
  DocFieldTable table;
  int32_t cp = 0;
  for (const char kind : kinds) {
    std::unique_ptr<IDocFieldDescriptor> descriptor;
    if (kind == 'b') descriptor = std::make_unique<DocFieldBeginDescriptor>(88);
    if (kind == 'r') descriptor = std::make_unique<DocFieldBeginDescriptor>(3);
    if (kind == 's') descriptor = std::make_unique<DocFieldSeparatorDescriptor>();
    if (kind == 'e') descriptor = std::make_unique<DocFieldEndDescriptor>(0x80);
    if (kind == 'l') descriptor = std::make_unique<DocFieldEndDescriptor>(0x90);
    table.AddEntry(cp++, std::move(descriptor));
  }
  table.Finish(cp);
  return table;
}

TEST(DocFieldsIterator, MarksFollowTheTable) {
  struct Case {
    const char* table;
    // How many marks the story meets, and for each whether it is a mark and the end's flags.
    size_t marks;
    std::vector<bool> taken;
    std::vector<int> end_flags;
  };
  const Case cases[] = {
      // An end with no open field is no mark.
      {"ebse", 4, {false, true, true, true}, {0, 0, 0, 0x80}},
      // More marks than descriptors: the rest are marks.
      {"bs", 4, {true, true, true, true}, {0, 0, 0, 0}},
      // A locked field nested in another.
      {"bbslse", 6, {true, true, true, true, true, true}, {0, 0, 0, 0x90, 0, 0x80}},
  };
  for (const Case& row : cases) {
    DocFieldsIterator fields(TableOf(row.table));
    std::vector<bool> taken;
    std::vector<int> flags;
    for (size_t i = 0; i < row.marks; ++i) {
      uint8_t end_flags = 0;
      taken.push_back(fields.MoveNext(&end_flags));
      flags.push_back(end_flags);
    }
    EXPECT_EQ(taken, row.taken) << row.table;
    EXPECT_EQ(flags, row.end_flags) << row.table;
  }
}

TEST(DocFieldsIterator, CurrentTypeIsTheInnermostOpenField) {
  DocFieldsIterator fields(TableOf("bsrse"));
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::None);
  fields.MoveNext();
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::Hyperlink);
  fields.MoveNext();
  fields.MoveNext();
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::Ref);
  fields.MoveNext();
  fields.MoveNext();
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::Hyperlink);
  // A replay starts again at the story's first descriptor.
  fields.Reset();
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::None);
  fields.MoveNext();
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::Hyperlink);
}

// Before, the field (begin, code, separator, an unsupported object, text, end), after.
DocObjectCollection FieldObjects(std::u16string_view code, DocFieldsIterator& fields,
                                 bool& shape_field) {
  DocObjectCollection objects;
  objects.push_back(std::make_unique<DocTextRun>(DocObjectInfo{0, u"ab"}, nullptr));
  objects.push_back(std::make_unique<DocFieldBegin>(DocObjectInfo{2, u"\x13"}, nullptr));
  fields.FieldBeginAdded(objects);
  const auto length = static_cast<int32_t>(code.size());
  objects.push_back(std::make_unique<DocTextRun>(DocObjectInfo{3, std::u16string(code)}, nullptr));
  objects.push_back(
      std::make_unique<DocFieldSeparator>(DocObjectInfo{3 + length, u"\x14"}, nullptr));
  fields.SetShapeField(objects);
  shape_field = fields.ShapeField();
  objects.push_back(std::make_unique<UnsupportedObject>(4 + length, nullptr));
  objects.push_back(std::make_unique<DocTextRun>(DocObjectInfo{5 + length, u"r"}, nullptr));
  objects.push_back(std::make_unique<DocFieldEnd>(DocObjectInfo{6 + length, u"\x15"}, nullptr));
  fields.CheckFieldCompatibility(objects);
  fields.ResetShapeField();
  return objects;
}

TEST(DocFieldsIterator, FieldsKeptForOlderProgramsGiveWayToTheirResult) {
  struct Case {
    std::u16string_view code;
    bool unwrapped;
    bool shape_field;
  };
  const Case cases[] = {
      {u" SHAPE  \\* MERGEFORMAT ", true, true}, {u" shape  \\* mergeformat ", true, true},
      {u" FORMCHECKBOX ", true, false},          {u" SHAPE \\* MERGEFORMAT ", false, true},
      {u"SHAPE  \\* MERGEFORMAT", false, true},  {u" PAGE ", false, false},
  };
  for (const Case& row : cases) {
    DocFieldsIterator fields;
    bool shape_field = false;
    const DocObjectCollection objects = FieldObjects(row.code, fields, shape_field);
    const std::string name(row.code.begin(), row.code.end());
    EXPECT_EQ(shape_field, row.shape_field) << name;
    EXPECT_FALSE(fields.ShapeField()) << name;
    if (!row.unwrapped) {
      EXPECT_EQ(objects.size(), 7u) << name;
      continue;
    }
    // The text before, the unsupported object over the whole former field, the result text.
    ASSERT_EQ(objects.size(), 3u) << name;
    EXPECT_EQ(objects[1]->GetDocObjectType(), DocObjectType::UnsupportedObject);
    EXPECT_EQ(objects[1]->Position(), 2);
    EXPECT_EQ(objects[1]->GetLength(), 5 + static_cast<int32_t>(row.code.size()));
    EXPECT_EQ(static_cast<const DocTextRun&>(*objects[2]).Text(), u"r");
  }
}

// A table stream of the permission tables and the block that points at them.
struct PermissionFile {
  Bytes table;
  FileInformationBlock fib;
};

PermissionFile PermissionTables(const std::vector<uint16_t>& uids,
                                const std::vector<std::pair<std::u16string, uint16_t>>& users) {
  PermissionFile file;
  Bytes& t = file.table;
  const auto begin = [&] { return static_cast<int32_t>(t.size()); };
  const auto place = [&](TablePlace& target, int32_t start) { target = {start, begin() - start}; };
  int32_t start = begin();
  Put16(t, 0xFFFF);
  Put32(t, static_cast<uint32_t>(uids.size()));
  Put16(t, 8);
  for (const uint16_t uid : uids) {
    Put16(t, 0);
    Put16(t, uid);
    Put16(t, 1);
    Put32(t, 0);
  }
  place(file.fib.range_edit_permissions_information, start);
  // Permission i covers [10 i, 10 i + 5).
  start = begin();
  for (size_t i = 0; i <= uids.size(); ++i) Put32(t, static_cast<uint32_t>(10 * i));
  for (size_t i = 0; i < uids.size(); ++i) {
    Put32(t, static_cast<uint32_t>(i));
    Put16(t, 0);
  }
  place(file.fib.range_edit_permissions_start_info, start);
  start = begin();
  for (size_t i = 0; i < uids.size(); ++i) Put32(t, static_cast<uint32_t>(10 * i + 5));
  Put32(t, 100);
  place(file.fib.range_edit_permissions_end_info, start);
  start = begin();
  Put16(t, 0xFFFF);
  Put16(t, static_cast<uint16_t>(users.size()));
  Put16(t, 2);
  for (const auto& [name, role] : users) {
    Put16(t, static_cast<uint16_t>(name.size()));
    for (const char16_t c : name) Put16(t, c);
    Put16(t, role);
  }
  place(file.fib.range_edit_permissions_usernames, start);
  return file;
}

TEST(DocRangeEditPermissions, UserIdsGiveOnePermissionPerUser) {
  struct Case {
    std::vector<uint16_t> uids;
    size_t permissions;
  };
  // Two editors among three users; ids 0 and past the users give "everyone".
  const Case cases[] = {{{kEditorsUserId}, 2},          {{0}, 1}, {{4}, 1}, {{2}, 1}, {{}, 0},
                        {{kOwnersUserId, 1, 0xFFFF}, 3}};
  for (const Case& row : cases) {
    PermissionFile file = PermissionTables(
        row.uids, {{u"ann", kEditorsUserId}, {u"bob", 0}, {u"cy", kEditorsUserId}});
    ByteReader reader(file.table);
    const DocRangeEditPermissionIterator iterator(file.fib, reader, true);
    EXPECT_EQ(iterator.PendingCount(), row.permissions) << row.uids.size();
  }
}

TEST(DocCommentTables, SizesAndInitials) {
  // All sizes 0: one value is still read at the reference table's offset, no comment comes.
  const Bytes four = {1, 0, 0, 0};
  ByteReader empty(four);
  EXPECT_EQ(DocCommentsInfoTable::FromStream(empty, 0, 0).Count(), 0u);

  // Three comments without ranges (tag -1), the first with 12 initials.
  Bytes t;
  for (uint32_t cp : {4u, 9u, 15u, 20u}) Put32(t, cp);
  for (int i = 0; i < 3; ++i) {
    const std::u16string initials = i == 0 ? u"ABCDEFGHIJKL" : u"XY";
    Put16(t, static_cast<uint16_t>(initials.size()));
    for (size_t k = 0; k < 9; ++k) Put16(t, k < initials.size() ? initials[k] : 0);
    Put16(t, static_cast<uint16_t>(i));
    Put32(t, 0);
    Put32(t, 0xFFFFFFFF);
  }
  const auto size = static_cast<int32_t>(t.size());
  for (int i = 0; i < 3; ++i) {
    Put32(t, 0x1234);
    Put16(t, 0);
    Put32(t, 0);
    Put32(t, 0);
    Put32(t, 0);
  }
  FileInformationBlock fib;
  fib.comments_reference = {0, size};
  ByteReader reader(t);
  const DocCommentsIterator comments(fib, reader);
  ASSERT_EQ(comments.Info().Count(), 3u);
  EXPECT_EQ(comments.Info().initials_table[0], u"ABCDEFGHI");
  EXPECT_EQ(comments.Info().initials_table[1], u"XY");
  EXPECT_EQ(comments.Info().reference_name_table[2], u"dxcomment2");
  EXPECT_EQ(comments.Info().date_time_dttm_table[1], 0x1234);
  EXPECT_EQ(comments.CommentsReferences(), (std::vector<int32_t>{4, 9, 15}));
  // Empty ranges at the reference marks, in comment order.
  EXPECT_EQ(comments.FirstTable().character_positions, (std::vector<int32_t>{4, 9, 15}));
  EXPECT_EQ(comments.LimTable().character_positions, (std::vector<int32_t>{4, 9, 15}));
}

TEST(DocCommentTables, RangeStartsAreSortedByTheirDescriptors) {
  Bytes t;
  for (uint32_t cp : {30u, 10u, 20u, 99u}) Put32(t, cp);
  for (uint32_t descriptor : {2u, 0u, 1u}) Put32(t, descriptor);
  ByteReader reader(t);
  const DocCommentsFirstTable table =
      DocCommentsFirstTable::FromStream(reader, 0, static_cast<int32_t>(t.size()));
  EXPECT_EQ(table.character_positions, (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(table.index_character_positions, (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace qw::doc
