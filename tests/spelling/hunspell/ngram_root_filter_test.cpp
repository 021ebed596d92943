#include "spelling/hunspell/ngram_root_filter.h"

#include <gtest/gtest.h>

#include "hunspell_test_support.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {
namespace {

using testing::MakeContent;

TEST(NgramRootFilter, KeysHoldLengthCaseAndWhetherAnEntryMayBeARoot) {
  auto content = MakeContent("FORBIDDENWORD F\nNOSUGGEST N\n", "4\nabc\nAbd\nxyzzy/F\nquux/N\n");
  const NgramRootFilter& filter = content->RootFilter();
  ASSERT_EQ(filter.EntryCount(), content->Words().Stems().size());
  for (size_t i = 0; i < filter.EntryCount(); ++i) {
    const WordStem& stem = content->Words().Stems()[i];
    const std::u16string_view word = content->Words().Word(stem);
    const uint64_t key = filter.Key(i);
    SCOPED_TRACE(testing::Narrow(word));
    EXPECT_EQ(NgramRootFilter::Length(key), word.size());
    EXPECT_EQ(NgramRootFilter::LoweringChanges(key), word == u"Abd");
    EXPECT_EQ(NgramRootFilter::NeverRoot(key), word == u"xyzzy" || word == u"quux");
    for (char16_t c : word) {
      EXPECT_NE(NgramRootFilter::Characters(key) & filter.CharacterBit(ToLowerChar(c)), 0u);
    }
  }
}

TEST(NgramRootFilter, WordBoundsCountSubstringsAsTheTrigramScoreDoes) {
  auto content = MakeContent("", "5\nabc\nbd\nxyz\nab\nefghijklmnopq\n");
  const NgramRootFilter& filter = content->RootFilter();
  auto characters = [&](std::u16string_view entry) {
    uint64_t set = 0;
    for (char16_t c : entry) set |= filter.CharacterBit(c);
    return set;
  };
  NgramRootFilter::WordBounds bounds;
  ASSERT_TRUE(bounds.Prepare(filter, u"abcd"));
  struct Case {
    std::u16string_view entry;
    int32_t bound;
  };
  // "abc": a, b, c; ab, bc; abc. "bd": b and d match, but no pair of them is adjacent in the
  // word. "ab": one pair, so no three-character substring counts.
  for (const Case& c : {Case{u"abc", 6}, Case{u"bd", 2}, Case{u"xyz", 0}, Case{u"ab", 3}}) {
    EXPECT_EQ(bounds.Bound(characters(c.entry)), c.bound) << testing::Narrow(c.entry);
  }
  // Words too long or with too many distinct characters get no bounds: every entry is scored.
  // Characters the list does not hold share one bit, and so count once.
  EXPECT_FALSE(bounds.Prepare(filter, std::u16string(64, u'a')));
  EXPECT_FALSE(bounds.Prepare(filter, u"abcdefghijklmnopq"));
  EXPECT_TRUE(bounds.Prepare(filter, std::u16string(63, u'a')));
  EXPECT_TRUE(bounds.Prepare(
      filter, u"abcd\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00E9\u00EA"));
}

}  // namespace
}  // namespace qw::hunspell
