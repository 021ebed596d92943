#include "corpus/corpus_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qw::corpus {
namespace {

using Words = std::vector<std::u16string>;

TEST(CorpusWords, CutAtEverythingButLettersAndDigitsAfterDroppingFormatCharacters) {
  EXPECT_EQ(WordsOf(u"Hello, world 42!"), (Words{u"Hello", u"world", u"42"}));
  // A soft hyphen (Cf) joins the word it sits in; a hard one cuts it.
  EXPECT_EQ(WordsOf(u"hy\u00ADphen co-op"), (Words{u"hyphen", u"co", u"op"}));
  // Decomposed and composed forms are one word.
  EXPECT_EQ(WordsOf(u"Re\u0301sume\u0301"), WordsOf(u"R\u00E9sum\u00E9"));
  EXPECT_EQ(WordsOf(u"\uFEFF\t \n"), Words{});
  // A letter outside the basic plane is one letter.
  EXPECT_EQ(WordsOf(u"a\U0001D400b c"), (Words{u"a\U0001D400b", u"c"}));
}

TEST(CorpusWords, MatchedWordsAreTheLongestCommonSubsequence) {
  struct Case {
    Words a;
    Words b;
    size_t matched;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {{u"a", u"b"}, {}, 0},
      {{u"a", u"b", u"c"}, {u"a", u"b", u"c"}, 3},
      {{u"a", u"b", u"c", u"a", u"b", u"b", u"a"}, {u"c", u"b", u"a", u"b", u"a", u"c"}, 4},
      {{u"x", u"a", u"y"}, {u"a"}, 1},
      {{u"a", u"b"}, {u"b", u"a"}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchedWords(c.a, c.b), c.matched);
    EXPECT_EQ(MatchedWords(c.b, c.a), c.matched);
  }
  // Past the edit limit the words shared in any order stand in: an upper bound.
  EXPECT_EQ(MatchedWords({u"a", u"b", u"c", u"d"}, {u"d", u"c", u"b", u"a"}, 1), 4u);
}

TEST(CorpusWords, SimilarityIsTwiceTheMatchesOverBothLengths) {
  EXPECT_DOUBLE_EQ(TextSimilarity(u"", u"\uFEFF"), 1.0);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"one two", u""), 0.0);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"one two three", u"one, two; three."), 1.0);
  EXPECT_DOUBLE_EQ(TextSimilarity(u"one two three four", u"one three"), 2.0 * 2 / 6);
}

}  // namespace
}  // namespace qw::corpus
