// The reader's walk of a story's field table, the fields kept only for older programs, the range
// permissions read from their tables and the comment tables, on tables built in the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/utf.h"
#include "formats/doc/import/bookmark_iterator.h"
#include "formats/doc/import/content_iterator.h"
#include "formats/doc/structures/comment_tables.h"
#include "formats/doc/structures/field_tables.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/range_permission_tables.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"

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

TEST(DocFieldsIterator, HeaderStoriesTakeTheDescriptorsInOrder) {
  // The stories of the header document share one table: a hyperlink in the first, a REF in the
  // second.
  DocFieldsIterator fields(TableOf("bserse"));
  fields.BeginStory();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fields.MoveNext());
  fields.BeginStory();
  EXPECT_TRUE(fields.MoveNext());
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::Ref);
  // A replay of the second story starts at its own first descriptor.
  fields.Reset();
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::None);
  EXPECT_TRUE(fields.MoveNext());
  EXPECT_EQ(fields.GetCurrentFieldType(), FieldType::Ref);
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

// A SHAPE field kept for older programs gives way to its result; a check box stays a field.
TEST(DocFieldsIterator, FieldsKeptForOlderProgramsGiveWayToTheirResultButCheckBoxesStay) {
  struct Case {
    std::u16string_view code;
    bool unwrapped;
    bool shape_field;
  };
  const Case cases[] = {
      {u" SHAPE  \\* MERGEFORMAT ", true, true}, {u" shape  \\* mergeformat ", true, true},
      {u" FORMCHECKBOX ", false, false},         {u" SHAPE \\* MERGEFORMAT ", false, true},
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

// A table stream built in a test and the block that points at its tables.
struct TableFile {
  Bytes table;
  FileInformationBlock fib;

  int32_t Size() const { return static_cast<int32_t>(table.size()); }
  // The bytes added since `start` are the table `target` points at.
  void Place(TablePlace& target, int32_t start) const { target = {start, Size() - start}; }
};

// Permission i covers `ranges[i]`, or [10 i, 10 i + 5) without ranges.
TableFile PermissionTables(const std::vector<uint16_t>& uids,
                           const std::vector<std::pair<std::u16string, uint16_t>>& users,
                           std::vector<std::pair<int32_t, int32_t>> ranges = {}) {
  for (size_t i = ranges.size(); i < uids.size(); ++i)
    ranges.emplace_back(static_cast<int32_t>(10 * i), static_cast<int32_t>(10 * i + 5));
  TableFile file;
  Bytes& t = file.table;
  int32_t start = file.Size();
  Put16(t, 0xFFFF);
  Put32(t, static_cast<uint32_t>(uids.size()));
  Put16(t, 8);
  for (const uint16_t uid : uids) {
    Put16(t, 0);
    Put16(t, uid);
    Put16(t, 1);
    Put32(t, 0);
  }
  file.Place(file.fib.range_edit_permissions_information, start);
  start = file.Size();
  for (size_t i = 0; i < uids.size(); ++i) Put32(t, static_cast<uint32_t>(ranges[i].first));
  Put32(t, 100);
  for (size_t i = 0; i < uids.size(); ++i) {
    Put32(t, static_cast<uint32_t>(i));
    Put16(t, 0);
  }
  file.Place(file.fib.range_edit_permissions_start_info, start);
  start = file.Size();
  for (size_t i = 0; i < uids.size(); ++i) Put32(t, static_cast<uint32_t>(ranges[i].second));
  Put32(t, 100);
  file.Place(file.fib.range_edit_permissions_end_info, start);
  start = file.Size();
  Put16(t, 0xFFFF);
  Put16(t, static_cast<uint16_t>(users.size()));
  Put16(t, 2);
  for (const auto& [name, role] : users) {
    Put16(t, static_cast<uint16_t>(name.size()));
    for (const char16_t c : name) Put16(t, c);
    Put16(t, role);
  }
  file.Place(file.fib.range_edit_permissions_usernames, start);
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
    TableFile file = PermissionTables(
        row.uids, {{u"ann", kEditorsUserId}, {u"bob", 0}, {u"cy", kEditorsUserId}});
    ByteReader reader(file.table);
    const DocRangeEditPermissionIterator iterator(file.fib, reader, true);
    EXPECT_EQ(iterator.PendingCount(), row.permissions) << row.uids.size();
  }
}

// A table stream of the bookmark tables and the block that points at them. Each bookmark names
// its start, the end entry its descriptor points at (`limit`) and whether it selects columns.
struct BookmarkEntry {
  std::u16string name;
  int32_t start;
  int32_t limit;
  bool column = false;
};

TableFile BookmarkTables(const std::vector<BookmarkEntry>& bookmarks,
                         const std::vector<int32_t>& ends, size_t descriptors) {
  TableFile file;
  Bytes& t = file.table;
  int32_t start = file.Size();
  Put16(t, 0xFFFF);
  Put16(t, static_cast<uint16_t>(bookmarks.size()));
  Put16(t, 0);
  for (const BookmarkEntry& bookmark : bookmarks) {
    Put16(t, static_cast<uint16_t>(bookmark.name.size()));
    for (const char16_t c : bookmark.name) Put16(t, c);
  }
  file.Place(file.fib.bookmark_names_table, start);
  start = file.Size();
  for (size_t i = 0; i < descriptors; ++i) Put32(t, static_cast<uint32_t>(bookmarks[i].start));
  Put32(t, 1000);
  for (size_t i = 0; i < descriptors; ++i) {
    Put16(t, static_cast<uint16_t>(bookmarks[i].limit));
    t.push_back(0);
    t.push_back(bookmarks[i].column ? 0x81 : 0x01);
  }
  file.Place(file.fib.bookmark_start_info, start);
  start = file.Size();
  for (const int32_t end : ends) Put32(t, static_cast<uint32_t>(end));
  Put32(t, 1000);
  file.Place(file.fib.bookmark_end_info, start);
  return file;
}

// A document whose main story holds the text of file positions 0-39 but for 10-19, which the
// import left out: 0-9 went to 0-9 and 20-39 to 10-29 (the story has 40 characters all the same).
template <typename Iterator>
std::unique_ptr<DocumentModel> StoryWithAGap(Iterator& iterator) {
  auto model = DocumentModel::Create();
  model->MainPieceTable()->InsertText(0, std::u16string(40, u'x'));
  iterator.BeginEmbeddedContent(0, 39);
  iterator.AdvanceNext(0, 0, 10);
  iterator.AdvanceNext(10, 20, 20);
  return model;
}

std::vector<std::string> BookmarksOf(const PieceTable& story) {
  std::vector<std::string> found;
  for (const Bookmark* bookmark : story.Marks().GetBookmarks(true))
    found.push_back(Utf16ToUtf8(bookmark->Name()) + " " + std::to_string(bookmark->Start()) + "-" +
                    std::to_string(bookmark->End()));
  std::ranges::sort(found);
  return found;
}

TEST(DocBookmarkIterator, BookmarksOfTheStoryJoinItWhereTheirTextWent) {
  const std::vector<BookmarkEntry> bookmarks = {
      {u"plain", 2, 0},   {u"column", 2, 0, true}, {u"past", 2, 10},  {u"endgap", 5, 1},
      {u"gap", 12, 2},    {u"empty", 15, 3},       {u"later", 50, 4}, {u"point", 25, 5},
      {u"nolimit", 2, 8}, {u"nodesc", 2, 0}};
  // Ends: 5, 15, 18, 20, 60, 25 and the final position; the descriptor of "past" points at the
  // number of names, that of "nolimit" below it but past the end table, and "nodesc" has none.
  const std::vector<int32_t> ends = {5, 15, 18, 20, 60, 25};
  struct Case {
    bool keep_removed_ranges;
    std::vector<std::string> bookmarks;
  };
  const Case cases[] = {
      // Left-out text is taken for the next kept position: "gap" becomes a point there.
      {true, {"empty 10-10", "endgap 5-10", "gap 10-10", "plain 2-5", "point 15-15"}},
      // Without: an end on left-out text moves to the next kept position; a bookmark it leaves
      // empty goes, and so does one whose ends both lie there.
      {false, {"endgap 5-10", "plain 2-5", "point 15-15"}},
  };
  for (const Case& c : cases) {
    TableFile file = BookmarkTables(bookmarks, ends, bookmarks.size() - 1);
    ByteReader reader(file.table);
    DocBookmarkIterator iterator(file.fib, reader, c.keep_removed_ranges);
    const std::unique_ptr<DocumentModel> model = StoryWithAGap(iterator);
    PieceTable& story = *model->MainPieceTable();
    iterator.InsertBookmarks(story);
    iterator.EndEmbeddedContent();
    EXPECT_EQ(BookmarksOf(story), c.bookmarks) << c.keep_removed_ranges;
    // The one of a later story waits for it.
    ASSERT_EQ(iterator.PendingCount(), 1u) << c.keep_removed_ranges;
    auto note = DocumentModel::Create();
    PieceTable& later = *note->MainPieceTable();
    later.InsertText(0, std::u16string(20, u'y'));
    iterator.BeginEmbeddedContent(40, 69);
    iterator.AdvanceNext(0, 40, 30);
    iterator.InsertBookmarks(later);
    iterator.EndEmbeddedContent();
    EXPECT_EQ(BookmarksOf(later), (std::vector<std::string>{"later 10-20"}));
    EXPECT_EQ(iterator.PendingCount(), 0u);
  }
}

TEST(DocRangeEditPermissions, StartsOnLeftOutTextApplyFromTheNextKeptPosition) {
  struct Case {
    bool keep_removed_ranges;
    std::pair<int32_t, int32_t> range;
    std::vector<std::pair<int32_t, int32_t>> applied;
  };
  const Case cases[] = {
      {true, {2, 6}, {{2, 6}}},
      {false, {2, 6}, {{2, 6}}},
      // The start on left-out text moves to 10, where the kept text goes on.
      {false, {15, 25}, {{10, 15}}},
      {true, {15, 25}, {{10, 15}}},
      // Both ends on left-out text: nothing is left to edit.
      {false, {12, 18}, {}},
  };
  for (const Case& c : cases) {
    TableFile file = PermissionTables({2}, {{u"ann", 0}, {u"bob", 0}}, {c.range});
    ByteReader reader(file.table);
    DocRangeEditPermissionIterator iterator(file.fib, reader, c.keep_removed_ranges);
    const std::unique_ptr<DocumentModel> model = StoryWithAGap(iterator);
    PieceTable& story = *model->MainPieceTable();
    iterator.InsertRangeEditPermissions(story);
    std::vector<std::pair<int32_t, int32_t>> applied;
    const RangePermissionCollection& permissions = story.Marks().RangePermissions();
    for (int32_t i = 0; i < permissions.Count(); ++i) {
      applied.emplace_back(permissions.GetItem(i)->Start(), permissions.GetItem(i)->End());
      EXPECT_EQ(permissions.GetItem(i)->UserName(), u"bob");
    }
    EXPECT_EQ(applied, c.applied) << c.range.first << "-" << c.range.second << " "
                                  << c.keep_removed_ranges;
  }
}

TEST(DocCommentTables, SizesAndInitials) {
  // All sizes 0: one value is still read at the reference table's offset, no comment comes.
  const Bytes four = {1, 0, 0, 0};
  ByteReader empty(four);
  // Sizes from a damaged file, down to the least there is, give no comment either.
  for (const int32_t size : {0, -1, INT32_MIN})
    EXPECT_EQ(DocCommentsInfoTable::FromStream(empty, 0, size).Count(), 0u) << size;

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
