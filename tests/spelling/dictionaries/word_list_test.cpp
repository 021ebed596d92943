/*
 * Checks a hashed set of words that is searched without regard to case but hands back the spelling
 * it stored. Each test builds its own list, fills it by adding or loading, and judges it by
 * counts, lookups and the saved vector, so no test depends on another. The second constructor
 * argument is the bucket count: 257 normally, 1 where collisions are wanted.
 */
#include "spelling/dictionaries/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qw {
namespace {

using Words = std::vector<std::u16string>;

TEST(SpellCheckerWordList, StoresEachWordOnceIgnoringCase) {
  SpellCheckerWordList list(1033, 257);
  list.Add(u"Word");
  list.Add(u"WORD");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.Find(u"word"));
  EXPECT_EQ(list.FindWord(u"wORd"), u"Word");  // the first spelling stays
  // An empty word is ignored on adding, so the count stays 1.
  list.Add(u"");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FALSE(list.Find(u""));
  EXPECT_EQ(list.FindWord(u"other"), std::nullopt);
}

TEST(SpellCheckerWordList, KeepsTheMostValidCapitalizationWhenAsked) {
  struct Case {
    std::u16string stored;
    std::u16string added;
    std::u16string kept;
  };
  const Case cases[] = {
      {u"Word", u"word", u"word"},  // all lower case replaces any other form
      {u"WORD", u"Word", u"Word"},  // initial capital replaces all capitals
      {u"Word", u"WORD", u"Word"},
      {u"word", u"Word", u"word"},
  };
  for (const Case& c : cases) {
    SpellCheckerWordList list(1033, 257);
    list.SetFindMostValidCapitalizationInDuplicates(true);
    list.Add(c.stored);
    list.Add(c.added);
    EXPECT_EQ(list.FindWord(c.stored), c.kept) << std::string(c.added.begin(), c.added.end());
  }
}

TEST(SpellCheckerWordList, RemovingFromASharedBucketKeepsTheOthers) {
  SpellCheckerWordList list(1033, 1);  // one bucket: every word collides
  list.LoadFromStrings({u"alpha", u"beta", u"gamma", u"beta"});
  EXPECT_EQ(list.Count(), 3);
  // Beta sits between alpha and gamma in the one chain, so removing it has to link its neighbours
  // together.
  list.Remove(u"BETA");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.Find(u"alpha"));
  EXPECT_FALSE(list.Find(u"beta"));
  EXPECT_TRUE(list.Find(u"gamma"));
  list.Remove(u"absent");
  EXPECT_EQ(list.Count(), 2);
  list.Add(u"delta");  // reuses the freed slot, stays at the chain's end
  EXPECT_EQ(list.SaveToStrings(), (Words{u"alpha", u"gamma", u"delta"}));
}

TEST(SpellCheckerWordList, SaveToStringsGivesEveryWordOnceInBucketOrder) {
  SpellCheckerWordList list(1033, 257);
  Words input = {u"zebra", u"apple", u"Mango", u"kiwi", u"apple", u"pear"};
  list.LoadFromStrings(input);
  Words saved = list.SaveToStrings();
  ASSERT_EQ(saved.size(), 5u);
  // Bucket order depends on the hash, so a sorted copy is compared with the fixed list; capital M
  // sorts before the small letters.
  Words sorted = saved;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Words{u"Mango", u"apple", u"kiwi", u"pear", u"zebra"}));
  SpellCheckerWordList again(1033, 257);
  again.LoadFromStrings(saved);
  EXPECT_EQ(again.SaveToStrings(), saved);  // the order is the table's, not the input's
}

TEST(SpellCheckerWordList, LongWordsStillCompareExactly) {
  SpellCheckerWordList list(1033, 257);
  std::u16string long_word(300, u'a');
  std::u16string other = long_word;
  // The words differ only in the last of 300 characters, so comparing just a prefix would confuse
  // them.
  other.back() = u'b';
  list.Add(long_word);
  EXPECT_TRUE(list.Find(std::u16string(300, u'A')));
  EXPECT_FALSE(list.Find(other));
  list.SetUseDoubleMetaphone(true);  // a word past the hashed length is keyed safely
  list.Add(other);
  EXPECT_EQ(list.Count(), 2);
}

TEST(SpellCheckerWordList, ConcurrentReadersAndWritersAgree) {
  SpellCheckerWordList list(1033, 257);
  list.Add(u"stable");
  std::atomic<bool> stop{false};
  std::atomic<int> misses{0};
  std::thread reader([&] {
    while (!stop) {
      // This word is never removed, so a miss means that the writer's changes disturbed an
      // unrelated entry.
      if (!list.Find(u"STABLE")) ++misses;
      (void)list.FindWord(u"churn");
    }
  });
  for (int i = 0; i < 2000; ++i) {
    list.Add(u"churn");
    list.Remove(u"churn");
  }
  stop = true;
  // Joining comes before misses is read and before the list goes out of scope, as the reader uses
  // both.
  reader.join();
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace qw
