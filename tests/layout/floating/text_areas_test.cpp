// The free stretches of a row that floating objects leave: merged on add, cut on remove.
#include "layout/floating/text_areas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"

namespace qw {
namespace {

// Sorting first makes the text independent of the order in which the areas were added or cut. It
// changes the collection passed in; an empty one gives an empty string.
std::string Areas(TextAreaCollectionEx& areas) {
  areas.Sort();
  std::string text;
  for (int32_t i = 0; i < areas.Count(); ++i) text += Utf16ToUtf8(areas.GetItem(i).ToString());
  return text;
}

TEST(TextAreas, MergeOnAddAndCutOnRemove) {
  TextAreaCollectionEx merged;
  // Areas that only touch, here at 20, become one.
  merged.Add({10, 20});
  merged.Add({20, 30});
  EXPECT_EQ(Areas(merged), "[10 - 30]");
  TextAreaCollectionEx empty;
  // An area without width is not stored.
  empty.Add({15, 15});
  EXPECT_EQ(empty.Count(), 0);

  // A cut in the middle leaves two pieces, a cut over everything leaves none, and one that only
  // touches at 30 changes nothing, though Remove still returns true.
  const struct {
    TextArea removed;
    std::string left;
  } removals[] = {{{12, 18}, "[10 - 12][18 - 30]"}, {{5, 40}, ""}, {{30, 40}, "[10 - 30]"}};
  for (const auto& r : removals) {
    TextAreaCollectionEx areas;
    areas.Add({10, 30});
    EXPECT_TRUE(areas.Remove(r.removed));
    EXPECT_EQ(Areas(areas), r.left) << Utf16ToUtf8(r.removed.ToString());
  }
  // A cut that shares an edge leaves one piece, with no empty second one.
  EXPECT_EQ(TextArea({10, 30}).Subtract({10, 20}), (std::vector<TextArea>{{20, 30}}));
  EXPECT_EQ(TextArea({10, 30}).Subtract({20, 30}), (std::vector<TextArea>{{10, 20}}));
}

}  // namespace
}  // namespace qw
