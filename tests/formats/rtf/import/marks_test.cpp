// Bookmarks, editable ranges and the user table.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "formats/rtf/import/mark_destinations.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// Each bookmark as "name start-end".
std::vector<std::string> Bookmarks(const RtfRead& read) {
  // The order follows the collection's own indexing, so expected lists with several bookmarks
  // would have to match it. Positions are offsets in the main story: "intro 0-5" spans the five
  // letters of "Hello".
  std::vector<std::string> result;
  const BookmarkCollection& bookmarks = read.model->MainPieceTable()->Marks().Bookmarks();
  for (int32_t i = 0; i < bookmarks.Count(); ++i) {
    const Bookmark& bookmark = *bookmarks.GetItem(i);
    result.push_back(Utf16ToUtf8(bookmark.Name()) + " " + std::to_string(bookmark.Start()) + "-" +
                     std::to_string(bookmark.End()));
  }
  return result;
}

// Annotations are not kept: their groups leave no trace, and the model counts them for the
// window to tell.
TEST(RtfAnnotations, AreCountedAndLeaveNoTrace) {
  // Five starred groups and two \chatn words yield a count of two, so the identifier and author
  // groups add nothing to the tally.
  const RtfRead read = ReadRtf(
      "{\\rtf1 a{\\*\\atnid JD}{\\*\\atnauthor Me}\\chatn{\\*\\annotation one}b"
      "{\\*\\atnauthor Me}\\chatn{\\*\\annotation two}c}");
  ASSERT_TRUE(read.error.empty());
  EXPECT_EQ(read.text, u"abc");
  EXPECT_EQ(read.model->Flags().UnkeptContent().comments, 2);
  EXPECT_TRUE(ReadRtf("{\\rtf1 plain}").model->Flags().UnkeptContent().Empty());
}

TEST(RtfBookmarks, MarksMakeBookmarks) {
  // In the second case the first space ends the control word and the second belongs to the name;
  // it is dropped, as is everything from the semicolon on, so the end mark "a" finds its start.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"{\\*\\bkmkstart intro}Hello{\\*\\bkmkend intro}", {"intro 0-5"}},
      {"{\\*\\bkmkstart  a;b}Hi{\\*\\bkmkend a}", {"a 0-2"}},
      // An end before its start is swapped; an end without a start makes nothing.
      {"{\\*\\bkmkend r}ab{\\*\\bkmkstart r}", {"r 0-2"}},
      {"ab{\\*\\bkmkend lone}", {}},
  };
  for (const auto& [body, expected] : cases) {
    const RtfRead read = ReadRtf(std::string("{\\rtf1 ") + body + "}");
    ASSERT_EQ(read.error, u"") << body;
    EXPECT_EQ(Bookmarks(read), expected) << body;
  }
}

TEST(RtfRangePermissions, UsersAndGroups) {
  // The first digits of an identifier choose the user: 02 is the second table entry, "bob", and
  // ffff is the group "Everyone". The third range has an identifier shorter than sixteen digits
  // and makes no permission.
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\*\\protusertbl{alice}{bob}}"
      "{\\*\\protstart 0200000000000000}a{\\*\\protend 0200000000000000}"
      "{\\*\\protstart ffff000000000000}b{\\*\\protend ffff000000000000}"
      "{\\*\\protstart 0100000000000}c{\\*\\protend 0100000000000}}");
  ASSERT_EQ(read.error, u"");
  const RangePermissionCollection& permissions =
      read.model->MainPieceTable()->Marks().RangePermissions();
  // This has to stop the test on failure, because the checks below index two elements.
  ASSERT_EQ(permissions.Count(), 2);
  std::vector<std::pair<std::u16string, std::u16string>> found;
  for (int32_t i = 0; i < permissions.Count(); ++i)
    found.emplace_back(permissions.GetItem(i)->UserName(), permissions.GetItem(i)->Group());
  // Sorting frees the checks from the collection's order; the empty user name of "Everyone" comes
  // before "bob".
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found[0], (std::pair<std::u16string, std::u16string>{u"", u"Everyone"}));
  EXPECT_EQ(found[1], (std::pair<std::u16string, std::u16string>{u"bob", u""}));
  // Sixteen characters that are not all hexadecimal digits give INT32_MIN, the result for an
  // identifier that cannot be read.
  EXPECT_EQ(RangePermissionDestinationBase::GetIdFromIdentifier(u"zz00000000000000"), INT32_MIN);
}

}  // namespace
}  // namespace qw::rtf
