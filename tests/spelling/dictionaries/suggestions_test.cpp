#include "spelling/dictionaries/suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/exception.h"
#include "test_dictionary.h"
#include "test_host.h"

namespace qw {
namespace {

using testing::SetDictionary;
using testing::TestHost;

std::vector<std::u16string> Suggest(SetDictionary& d, std::u16string_view word) {
  SpellCheckerSuggestionList list;
  d.CreateSuggestionBuilder()->AddSuggestions(word, &list);
  return list.Words();
}

int64_t CountOf(const std::vector<std::u16string>& words, std::u16string_view word) {
  return std::count(words.begin(), words.end(), word);
}

TEST(NearMissStrategy, ProposesSingleEditsInTheGivenCapitalization) {
  TestHost host;
  SetDictionary d(&host, {u"the", u"hello", u"ab", u"cat", u"act"});
  d.SetAlphabet(u"abcdefghijklmnopqrstuvwxyz");
  d.Load();
  struct Case {
    std::u16string word;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"teh", u"the"},        {u"Teh", u"The"},     // adjacent swap
      {u"TEH", u"THE"},        {u"helo", u"hello"},  // insertion
      {u"helllo", u"hello"},                         // deletion, a run of letters tried once
      {u"abab", u"ab"},                              // repeated pair
      {u"thecat", u"the cat"},                       // split in two
      {u"tca", u"act"},                              // swap of distant letters
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> words = Suggest(d, c.word);
    EXPECT_EQ(CountOf(words, c.expected), 1) << std::string(c.word.begin(), c.word.end());
  }
}

TEST(NearMissStrategy, OneLetterWordTriesOnlyInsertionsAndReplacements) {
  TestHost host;
  SetDictionary d(&host, {u"ax"});
  d.SetAlphabet(u"aBb");  // lower-cased, each letter once: "ab"
  d.Load();
  d.lookups = 0;
  std::vector<std::u16string> words = Suggest(d, u"x");
  EXPECT_EQ(d.lookups, 6);  // "ax" "xa" "bx" "xb", then "a" "b"
  EXPECT_EQ(words, (std::vector<std::u16string>{u"ax"}));
}

TEST(NearMissStrategy, MovesLettersTwoOrMorePlaces) {
  TestHost host;
  SetDictionary d(&host, {u"abcdef", u"fabcde"});
  d.Load();
  EXPECT_EQ(CountOf(Suggest(d, u"bcdaef"), u"abcdef"), 1);  // "a" moves back three places
  EXPECT_EQ(CountOf(Suggest(d, u"abcdef"), u"fabcde"), 0);  // stored words get no search
  EXPECT_EQ(CountOf(Suggest(d, u"abcfde"), u"abcdef"), 1);  // "f" moves forward two places
}

TEST(NearMissStrategy, DistanceAndOrderFollowTheSteps) {
  TestHost host;
  SetDictionary d(&host, {u"the", u"teh"});
  d.SetAlphabet(u"eht");
  d.Load();
  SpellCheckerSuggestionList list;
  d.CreateSuggestionBuilder()->AddSuggestions(u"tteh", &list);
  ASSERT_FALSE(list.Empty());
  for (int32_t i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list[i].distance, 2);
    EXPECT_EQ(list[i].order, static_cast<uint32_t>(i));
    EXPECT_EQ(list[i].dictionary, &d);
  }
}

TEST(SpellCheckerSuggestionBuilder, SpentTimeBudgetEndsTheSearchKeepingWhatWasFound) {
  TestHost host;
  SetDictionary d(&host, {u"hte", u"the cat", u"the", u"cat"});
  d.Load();
  // Every look at the clock moves it 100 ms on: the budget of 250 ms is spent after a few
  // lookups, long before the last step (splitting the word) is reached.
  auto now = std::chrono::steady_clock::time_point{};
  d.SetSteadyClock([&] { return now += std::chrono::milliseconds(100); });
  std::vector<std::u16string> words = Suggest(d, u"hteecat");
  EXPECT_EQ(CountOf(words, u"the ecat"), 0);

  d.SetTimeOut(std::chrono::milliseconds(0));  // no budget: the search runs to its end
  words = Suggest(d, u"thecat");
  EXPECT_EQ(CountOf(words, u"the cat"), 1);
}

// A search that starts just before the clock's counter would wrap still gets its whole budget:
// elapsed time is compared, not a start-plus-budget sum that could wrap to a small number.
TEST(SpellCheckerSuggestionBuilder, StartNearTheClockLimitDoesNotEndTheSearchAtOnce) {
  TestHost host;
  SetDictionary d(&host, {u"the", u"cat"});
  d.Load();
  auto near_end = std::chrono::steady_clock::time_point::max() - std::chrono::milliseconds(100);
  d.SetSteadyClock([&] { return near_end; });
  EXPECT_EQ(CountOf(Suggest(d, u"thecat"), u"the cat"), 1);
}

TEST(SpellCheckerSuggestionBuilder, NothingForAnEmptyWordOrAnUnloadedDictionary) {
  TestHost host;
  SetDictionary d(&host, {u"a"});
  EXPECT_TRUE(Suggest(d, u"b").empty());  // not loaded
  d.Load();
  EXPECT_TRUE(Suggest(d, u"").empty());
  d.CreateSuggestionBuilder()->AddSuggestions(u"b", nullptr);  // no list: nothing happens
}

// Suggestions asked on the interface thread while another thread unloads and reloads: a search
// holds the content until it ends, so it never reads freed words (the address sanitizer checks).
TEST(SpellCheckerSuggestionBuilder, SearchesSurviveUnloadOnAnotherThread) {
  TestHost host;
  SetDictionary d(&host, {u"the", u"cat", u"hello"});
  d.Load();
  std::atomic<bool> stop{false};
  std::thread unloader([&] {
    while (!stop) {
      d.Unload();
      d.Load();
    }
  });
  for (int i = 0; i < 300; ++i) {
    // Either the dictionary was loaded for the whole search, or the search found it unloaded.
    EXPECT_LE(CountOf(Suggest(d, u"teh"), u"the"), 1);
  }
  stop = true;
  unloader.join();
  EXPECT_EQ(CountOf(Suggest(d, u"teh"), u"the"), 1);
}

TEST(SpellCheckerSuggestionList, RemoveDuplicatesComparesExactlyAfterSortingIgnoringCase) {
  SpellCheckerSuggestionList list;
  list.Add(u"Paris", nullptr, 2);
  list.Add(u"paris", nullptr, 2);
  list.Add(u"Paris", nullptr, 2);
  list.RemoveDuplicates();
  EXPECT_EQ(list.Count(), 3);

  SpellCheckerSuggestionList plain;
  plain.Add(u"cat", nullptr, 3);
  plain.Add(u"dog", nullptr, 1);
  plain.Add(u"cat", nullptr, 2);
  plain.RemoveDuplicates();
  EXPECT_EQ(plain.Words(), (std::vector<std::u16string>{u"dog", u"cat"}));
}

TEST(SpellCheckerSuggestionList, SortsByDistanceThenOrder) {
  SpellCheckerSuggestionList list;
  list.Add(u"b", nullptr, 2);
  list.Add(u"a", nullptr, 1);
  list.Insert(0, u"c", nullptr, 2);  // order 2, though first in the list
  list.SortByDistance();
  EXPECT_EQ(list.Words(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  list.SortByWord();
  EXPECT_EQ(list.Words(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_THROW(list.Insert(9, u"x", nullptr, 0), ListIndexError);
  EXPECT_THROW(list.Delete(3), ListIndexError);

  SpellCheckerSuggestionList cased;
  cased.Add(u"paris", nullptr, 2);
  cased.FixCapitalization(u"mIxed");
  EXPECT_EQ(cased[0].word, u"paris");
  cased.FixCapitalization(u"Abc");
  EXPECT_EQ(cased[0].word, u"Paris");
  cased.FixCapitalization(u"XY");
  EXPECT_EQ(cased[0].word, u"PARIS");
}

TEST(SpellCheckerSuggestionCache, ReusesTheLeastUsedEntryAtCapacity) {
  SpellCheckerSuggestionCache cache(2);
  SpellCheckerSuggestionList list;
  list.Add(u"x", nullptr, 2);
  cache.Add(u"a", list);
  cache.Add(u"b", list);
  SpellCheckerSuggestionList out;
  EXPECT_TRUE(cache.GetSuggestions(u"a", out));
  EXPECT_TRUE(cache.GetSuggestions(u"a", out));
  EXPECT_EQ(out.Words(), list.Words());
  cache.Add(u"c", list);
  EXPECT_TRUE(cache.GetSuggestions(u"a", out));
  EXPECT_FALSE(cache.GetSuggestions(u"b", out));
  EXPECT_TRUE(cache.GetSuggestions(u"c", out));
  EXPECT_FALSE(cache.GetSuggestions(u"C", out));  // case-sensitive
  EXPECT_EQ(cache.Count(), 2);
  cache.Reset();
  EXPECT_EQ(cache.Count(), 0);
}

}  // namespace
}  // namespace qw
