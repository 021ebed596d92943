// Field tables, hyperlink data, the bookmark collector and the range permission tables on bytes
// built in the tests: sizes and kinds read, what the writer's collectors put in their tables, and
// permission entries that read back what was written.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/bookmark_tables.h"
#include "formats/doc/structures/field_tables.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/range_permission_tables.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds field, hyperlink, bookmark, permission and drop-down data byte by byte and checks what
// the doc structures read from it or write back. Put16 and Put32 lay down the low byte first, and
// HyperlinkData and DropDownData use them to form whole structures, so that a test can spoil one
// value and expect an exception, an empty table or no result. The bookmark and permission tests
// start from the other end: they fill a collector or a table, write it, and check the entries, the
// sizes or the copy read back. The tests share no state.
void Put16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& bytes, uint32_t value) {
  Put16(bytes, static_cast<uint16_t>(value));
  Put16(bytes, static_cast<uint16_t>(value >> 16));
}

TEST(DocFieldTables, SizeGivesDescriptorsLowBitsGiveKindsAndADamagedTableIsNone) {
  // 28 bytes: five positions and four descriptors; 0x93 is a begin, 0x95 an end.
  Bytes bytes;
  // A table of n descriptors has n + 1 positions of 4 bytes and n descriptors of 2, so 28 bytes
  // give n = (28 - 4) / 6 = 4.
  for (uint32_t cp : {0u, 3u, 7u, 9u, 12u}) Put32(bytes, cp);
  // The kind is in the low bits of a descriptor's first byte: 0x93 and 0x13 both end in 3, a
  // begin, and 0x95 ends in 5, an end. The second byte depends on the kind: the field type 88 for
  // a begin, the properties 0xD0 for an end.
  bytes.insert(bytes.end(), {0x93, 88, 0x13, 3, 0x14, 0xFF, 0x95, 0xD0});
  ByteReader reader(bytes);
  const DocFieldTable table = DocFieldTable::FromStream(reader, 0, 28);
  ASSERT_EQ(table.CharacterPositions().size(), 5u);
  ASSERT_EQ(table.DescriptorCount(), 4u);
  const auto* begin =
      dynamic_cast<const DocFieldBeginDescriptor*>(table.GetFieldDescriptorByIndex(0));
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(begin->CalcFieldType(), FieldType::Hyperlink);
  EXPECT_EQ(table.GetFieldDescriptorByIndex(2)->BoundaryType(), FieldBoundaryType::Separator);
  const auto* end = dynamic_cast<const DocFieldEndDescriptor*>(table.GetFieldDescriptorByIndex(3));
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->Properties(), 0xD0);
  // Four descriptors have the indices 0 to 3; an index past them gives null, not an exception.
  EXPECT_EQ(table.GetFieldDescriptorByIndex(4), nullptr);

  // Written back the same, but for the separator's ignored byte.
  ByteWriter writer;
  table.Write(writer);
  Bytes expected = bytes;
  // Index 20 is the first byte behind the five positions, the kind byte of the first begin: 0x93
  // is written as 0x13, while the end's 0x95 keeps its high bits.
  expected[4 * 5 + 0] = 0x13;
  EXPECT_EQ(writer.Data(), expected);

  // A size of 0 still has its closing position; a kind other than 3, 4 or 5 is a damaged table,
  // which reads as none (the story's field characters are then all marks).
  ByteReader empty(bytes);
  EXPECT_EQ(DocFieldTable::FromStream(empty, 0, 0).CharacterPositions().size(), 1u);
  Bytes bad = bytes;
  // Index 22 is the kind byte of the second descriptor. One bad kind empties the whole table, not
  // just its own entry.
  bad[4 * 5 + 2] = 0x16;
  ByteReader damaged(bad);
  EXPECT_TRUE(DocFieldTable::FromStream(damaged, 0, 28).IsEmpty());
  // A table past the stream reads as none.
  ByteReader past(bytes);
  // Offset 10 and size 28 would need 38 bytes, and the stream has 28.
  EXPECT_TRUE(DocFieldTable::FromStream(past, 10, 28).IsEmpty());
}

TEST(DocFieldTables, TypeCodesOfFirstWords) {
  struct Case {
    std::u16string_view code;
    uint8_t type;
  };
  // The word is found behind leading spaces and in either case, and it ends at a backslash as well
  // as at a space, so toc\o gives toc. A formula needs no space behind its equals sign. An unknown
  // word and an empty code both give 1, which EQ has too.
  static const Case kRows[] = {
      {u" HYPERLINK \"a\" ", 88},
      {u"hyperlink \"a\"", 88},
      {u"PageRef x", 37},
      {u"=2+3", 34},
      {u" EQ \\f(1,2)", 1},
      {u"NOSUCHFIELD", 1},
      {u"SHAPE  \\* MERGEFORMAT", 95},
      {u"", 1},
      {u"toc\\o", 13},
  };
  for (const Case& row : kRows)
    EXPECT_EQ(FieldTypeCodeFromToken(FirstFieldCodeWord(row.code)), row.type)
        << std::string(row.code.begin(), row.code.end());
}

Bytes HyperlinkData(uint16_t header_size, uint32_t flags, std::u16string_view display,
                    std::u16string_view frame) {
  // Three filler bytes in front make a reader that ignores its offset argument fail.
  Bytes bytes(3, 0xEE);  // the data lies at offset 3
  Put32(bytes, 0);
  Put16(bytes, header_size);
  // The 62 zeros complete the 68-byte header: 4 + 2 + 62. The flag byte 0x03 then comes right
  // behind it.
  bytes.resize(bytes.size() + 62, 0);
  bytes.push_back(0x03);
  bytes.resize(bytes.size() + 20, 0);
  Put32(bytes, flags);
  for (std::u16string_view name : {display, frame}) {
    // An absent name writes nothing at all, not even a length, so the caller must leave its bit
    // out of the flags unless it wants damaged data.
    if (name.empty()) continue;
    // The length counts the closing 0: "top" is written as 4, the three letters and a 0.
    Put32(bytes, static_cast<uint32_t>(name.size() + 1));
    for (char16_t c : name) Put16(bytes, c);
    Put16(bytes, 0);
  }
  return bytes;
}

TEST(DocFieldTables, HyperlinkDataReadsItsNamesAndChecksItsHeader) {
  // 0x90 is 0x10, a display name follows, together with 0x80, a target frame name follows.
  const Bytes both = HyperlinkData(68, 0x90, u"Display", u"_blank");
  ByteReader reader(both);
  const DocHyperlinkInfo info(reader, 3);
  EXPECT_EQ(info.hyperlink_information_flags, 0x03);
  EXPECT_EQ(info.display_name, u"Display");
  EXPECT_EQ(info.target_frame_name, u"_blank");

  // Without 0x10 the first string in the data is the frame name, so the reader has to go by the
  // flags and not by the order of the strings.
  const Bytes frame_only = HyperlinkData(68, 0x80, u"", u"top");
  ByteReader frame_reader(frame_only);
  const DocHyperlinkInfo frame(frame_reader, 3);
  EXPECT_TRUE(frame.display_name.empty());
  EXPECT_EQ(frame.target_frame_name, u"top");

  // The first has a header size other than 68; the second announces a display name by 0x10, but
  // its bytes end right behind the flags.
  for (const Bytes& bad : {HyperlinkData(64, 0, u"", u""), HyperlinkData(68, 0x10, u"", u"")}) {
    ByteReader bad_reader(bad);
    EXPECT_THROW((void)DocHyperlinkInfo(bad_reader, 3), RichEditArgumentException);
  }
}

std::vector<int32_t> Limits(const DocBookmarkFirstTable& table) {
  std::vector<int32_t> limits;
  for (const DocBookmarkFirstDescriptor& d : table.bookmark_first_descriptors)
    limits.push_back(d.bookmark_limit_descriptor_index);
  return limits;
}

TEST(DocBookmarkCollector, StartsInOrderAndEqualEndsTakeConsecutiveEntries) {
  DocBookmarkCollector collector;
  // The starts come in out of order on purpose: the collector has to sort them by position, as the
  // tables need rising positions.
  collector.AddBookmarkStart(u"late", 8);
  collector.AddBookmarkStart(u"b", 2);
  collector.AddBookmarkStart(u"a", 2);
  collector.AddBookmarkStart(u"open", 1);
  collector.AddBookmarkStart(u"b", 5);  // a second start of a name is ignored
  collector.AddBookmarkEnd(u"a", 6);
  collector.AddBookmarkEnd(u"b", 6);
  collector.AddBookmarkEnd(u"late", 9);
  // An end whose name was never started is dropped without an error.
  collector.AddBookmarkEnd(u"unknown", 9);
  // The position given to Finish closes both position lists, which is why 20 stands last in each.
  collector.Finish(20);
  // Equal starts keep the order they were met in; the never-ended bookmark is left out.
  EXPECT_EQ(collector.Names().data, (std::vector<std::u16string>{u"b", u"a", u"late"}));
  EXPECT_EQ(collector.FirstTable().character_positions, (std::vector<int32_t>{2, 2, 8, 20}));
  // b and a both end at 6. They take the end entries 0 and 1 in the order of their starts,
  // although a was ended first.
  EXPECT_EQ(Limits(collector.FirstTable()), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(collector.LimTable().character_positions, (std::vector<int32_t>{6, 6, 9, 20}));

  FileInformationBlock fib;
  ByteWriter writer;
  collector.Write(fib, writer);
  EXPECT_GT(fib.bookmark_names_table.size, 0);
  // Three bookmarks make four positions of 4 bytes and three descriptors of 4, 28 bytes in all;
  // the end table has positions only, 16 bytes.
  EXPECT_EQ(fib.bookmark_start_info.size, 4 * 4 + 3 * 4);
  EXPECT_EQ(fib.bookmark_end_info.size, 4 * 4);
}

TEST(DocBookmarkCollector, NoBookmarksWriteNoTables) {
  DocBookmarkCollector collector;
  // A bookmark without an end does not count, so this collector is as good as empty when it is
  // written.
  collector.AddBookmarkStart(u"never ended", 1);
  collector.Finish(10);
  FileInformationBlock fib;
  ByteWriter writer;
  collector.Write(fib, writer);
  EXPECT_EQ(writer.Size(), 0u);
  EXPECT_EQ(fib.bookmark_names_table, TablePlace{});
  EXPECT_EQ(fib.bookmark_start_info, TablePlace{});
  EXPECT_EQ(fib.bookmark_end_info, TablePlace{});
}

TEST(DocRangePermissionTables, EntriesReadBackWhatIsWritten) {
  RangeEditPermissionsStringTable written;
  written.protection_infos = {{3, DocumentProtectionType::None},
                              {kEditorsUserId, DocumentProtectionType::ReadOnly}};
  ByteWriter writer;
  written.WriteTable(writer);
  // Marker, 32-bit count, extra size 8, then 10 bytes an entry.
  ASSERT_EQ(writer.Size(), 8u + 2 * 10);
  ByteReader reader(writer.Data());
  const RangeEditPermissionsStringTable read =
      RangeEditPermissionsStringTable::FromStream(reader, 0, static_cast<int32_t>(writer.Size()));
  ASSERT_EQ(read.protection_infos.size(), 2u);
  EXPECT_EQ(read.protection_infos[0].uid, 3);
  EXPECT_EQ(read.protection_infos[0].protection_type, DocumentProtectionType::None);
  EXPECT_EQ(read.protection_infos[1].uid, kEditorsUserId);
  EXPECT_EQ(read.protection_infos[1].protection_type, DocumentProtectionType::ReadOnly);

  // Another extra size is a damaged file, for both tables.
  Bytes bad(writer.Data().begin(), writer.Data().end());
  // Byte 6 is the low byte of the extra size, behind the 2-byte marker and the 4-byte count.
  bad[6] = 10;
  ByteReader bad_reader(bad);
  EXPECT_THROW((void)RangeEditPermissionsStringTable::FromStream(bad_reader, 0, 28),
               RichEditArgumentException);
  // The marker, a count of 1, the extra size 4, then the one-letter name a with two more bytes
  // behind it.
  const Bytes users = {0xFF, 0xFF, 1, 0, 4, 0, 1, 0, 'a', 0, 0, 0};
  ByteReader users_reader(users);
  EXPECT_THROW((void)UserProtectionStringTable::FromStream(users_reader, 0, 12),
               RichEditArgumentException);
}

TEST(DocRangePermissionTables, UsersByIdAndIdsByName) {
  UserProtectionStringTable table;
  // The lookup also adds: an unknown name is appended with role 0 and gets its one-based index as
  // id, a known one gets the id it has, and an empty name adds nothing.
  EXPECT_EQ(table.GetUserIdByName(u"ann"), 1);
  EXPECT_EQ(table.GetUserIdByName(u"bob"), 2);
  EXPECT_EQ(table.GetUserIdByName(u"ann"), 1);
  EXPECT_EQ(table.GetUserIdByName(u""), kNoUserId);
  EXPECT_EQ(table.roles, (std::vector<uint16_t>{0, 0}));
  // Users and roles are parallel lists, so a user added by hand needs a push to both; cy becomes
  // id 3 and di id 4.
  table.users.push_back(u"cy");
  table.roles.push_back(kEditorsUserId);
  table.users.push_back(u"di");
  table.roles.push_back(kEditorsUserId);

  // Written and read back: names (control characters dropped) with their roles.
  table.users[1] = u"b\x01ob";
  ByteWriter writer;
  table.WriteTable(writer);
  ByteReader reader(writer.Data());
  const UserProtectionStringTable read =
      UserProtectionStringTable::FromStream(reader, 0, static_cast<int32_t>(writer.Size()));
  EXPECT_EQ(read.users, (std::vector<std::u16string>{u"ann", u"bob", u"cy", u"di"}));
  EXPECT_EQ(read.roles, table.roles);

  struct Case {
    int32_t id;
    std::vector<std::u16string> users;
  };
  // A positive id picks one user by its one-based index, so 0 and 5 find nobody among four. A role
  // id finds all users holding that role, here two editors and no owner.
  const Case cases[] = {{1, {u"ann"}},
                        {4, {u"di"}},
                        {0, {}},
                        {5, {}},
                        {-1, {}},
                        {kEditorsUserId, {u"cy", u"di"}},
                        {kOwnersUserId, {}}};
  for (const Case& row : cases) EXPECT_EQ(read.GetUsersById(row.id), row.users) << row.id;
}

// Form field data of a drop-down: the 68-byte header, the kind with the chosen entry, the texts
// (empty: a length and a closing 0), the default entry, then the entries.
Bytes DropDownData(uint16_t kind, uint16_t chosen, uint16_t default_entry,
                   const std::vector<std::u16string>& entries) {
  Bytes data;
  Put32(data, 0);
  Put16(data, 0x44);
  data.resize(68, 0);
  Put32(data, 0xFFFFFFFF);
  // The kind fills the low two bits and the chosen entry starts at bit 2: kind 2 with entry 2
  // gives 2 | 8 = 10.
  Put16(data, static_cast<uint16_t>(kind | chosen << 2));
  Put32(data, 0);
  Put32(data, 0);  // the name
  Put16(data, default_entry);
  // Each 32-bit zero is one empty text, a 16-bit length of 0 and its closing 0.
  for (int i = 0; i < 5; ++i) Put32(data, 0);
  Put16(data, 0xFFFF);
  Put16(data, static_cast<uint16_t>(entries.size()));
  Put16(data, 0);
  for (const std::u16string& entry : entries) {
    // Entries have a length but no closing 0, unlike the texts before them.
    Put16(data, static_cast<uint16_t>(entry.size()));
    for (const char16_t c : entry) Put16(data, c);
  }
  return data;
}

TEST(DocFormFieldData, ADropDownShowsItsChosenEntry) {
  const std::vector<std::u16string> fruit = {u"Apple", u"Orange", u"Watermelon"};
  struct Case {
    const char* what;
    Bytes data;
    int32_t offset;
    std::optional<std::u16string> shown;
  };
  Bytes later(10, 0);
  const Bytes third = DropDownData(2, 2, 0, fruit);
  later.insert(later.end(), third.begin(), third.end());
  // Dropping 4 bytes takes the last two letters of Watermelon; the result is then none, not a
  // shortened entry.
  Bytes cut = third;
  cut.resize(cut.size() - 4);
  // The entry index is zero-based, so 2 is the third fruit. 25 stands for no choice made and falls
  // back to the default entry, 1, while 5 is just past the three entries and shows nothing.
  const Case cases[] = {
      {"the chosen entry", third, 0, u"Watermelon"},
      {"at its offset", later, 10, u"Watermelon"},
      {"25 chooses the default", DropDownData(2, 25, 1, fruit), 0, u"Orange"},
      {"an entry past the list", DropDownData(2, 5, 0, fruit), 0, std::nullopt},
      {"a check box", DropDownData(1, 1, 0, {}), 0, std::nullopt},
      {"entries cut short", cut, 0, std::nullopt},
      {"an offset past the stream", third, 4000, std::nullopt},
      {"an offset below 0", third, -1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDropDownResult(c.data, c.offset), c.shown) << c.what;
}

}  // namespace
}  // namespace qw::doc
