/*
 * Runs the Hunspell dictionary type through its life cycle: setting paths, loading, answering,
 * unloading and loading again. Two tests need the en_US and cs_CZ files installed under
 * /usr/share/hunspell, and the streams test works from text in memory. Missing files raise an
 * exception, while unreadable content leaves the dictionary unloaded with an error to query. The
 * last test lets two threads check words while the main thread suggests, unloads and reloads.
 */
#include "spelling/hunspell/hunspell_dictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "hunspell_test_support.h"
#include "spelling/dictionaries/suggestions.h"
#include "spelling/dictionaries/word_list_dictionary.h"

namespace qw::hunspell {
namespace {

using testing::Bytes;

const std::u16string kEnglishAff = u"/usr/share/hunspell/en_US.aff";
const std::u16string kEnglishDic = u"/usr/share/hunspell/en_US.dic";

TEST(HunspellDictionary, LoadsTheInstalledDictionaries) {
  for (const char16_t* name : {u"en_US", u"cs_CZ"}) {
    CompleteDictionary<HunspellDictionary> dictionary(nullptr);
    dictionary.SetGrammarPath(std::u16string(u"/usr/share/hunspell/") + name + u".aff");
    dictionary.SetDictionaryPath(std::u16string(u"/usr/share/hunspell/") + name + u".dic");
    dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
    ASSERT_TRUE(dictionary.Loaded()) << testing::Narrow(name);
    EXPECT_FALSE(dictionary.LastError());
    // 65001 is the code page number of UTF-8.
    EXPECT_EQ(dictionary.CodePage(), 65001u);
    EXPECT_FALSE(dictionary.GetActiveAlphabet().empty());
  }
  CompleteDictionary<HunspellDictionary> english(nullptr);
  english.SetGrammarPath(kEnglishAff);
  english.SetDictionaryPath(kEnglishDic);
  english.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  EXPECT_TRUE(english.HasWord(u"unhappiness"));
  EXPECT_FALSE(english.HasWord(u"unhapiness"));
  EXPECT_NE(english.GetDisplayName().find(u"(en_US.dic)"), std::u16string::npos);
  std::u16string chars = u"'";
  english.AppendMeaningfulCharacters(chars);
  // The digits and the typographic apostrophe are appended to what the caller passed in; the plain
  // apostrophe that was already there appears once.
  EXPECT_EQ(chars, u"'0123456789\u2019");
  // The same path does not unload; a new one does.
  english.SetDictionaryPath(kEnglishDic);
  EXPECT_TRUE(english.Loaded());
  english.SetDictionaryPath(u"/usr/share/hunspell/cs_CZ.dic");
  EXPECT_FALSE(english.Loaded());
  // An unloaded dictionary answers false for every word and does not fail, which the threaded test
  // below depends on.
  EXPECT_FALSE(english.HasWord(u"unhappiness"));
}

TEST(HunspellDictionary, MissingFileRaisesAndLeavesItUnloaded) {
  CompleteDictionary<HunspellDictionary> dictionary(nullptr);
  dictionary.SetGrammarPath(u"/nonexistent/xx.aff");
  dictionary.SetDictionaryPath(kEnglishDic);
  // The word file exists, so one missing file is enough to raise. Afterwards there is no partly
  // loaded content.
  EXPECT_THROW(dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad), DictionaryFileError);
  EXPECT_FALSE(dictionary.Loaded());
  EXPECT_EQ(dictionary.Content(), nullptr);
}

TEST(HunspellDictionary, StreamsServeOneLoad) {
  CompleteDictionary<HunspellDictionary> dictionary(nullptr);
  // Without the word stream nothing is loaded, but unlike a missing file this does not raise.
  dictionary.LoadFromStreams(Bytes("TRY abc\n"), std::nullopt);
  EXPECT_FALSE(dictionary.Loaded());
  dictionary.LoadFromStreams(Bytes("TRYabc\n"), Bytes("1\nfoo\n"));
  EXPECT_FALSE(dictionary.Loaded());
  ASSERT_TRUE(dictionary.LastError());
  EXPECT_EQ(dictionary.LastError()->line, 1);
  // A good load after a failed one works on the same object, without an Unload in between.
  dictionary.LoadFromStreams(Bytes("TRY abc\n"), Bytes("1\nfoo\n"));
  ASSERT_TRUE(dictionary.Loaded());
  EXPECT_TRUE(dictionary.HasWord(u"foo"));
  EXPECT_EQ(dictionary.GetActiveAlphabet(), u"abc");
  dictionary.Unload();
  // A later load reads the paths, which are not set.
  EXPECT_THROW(dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad), DictionaryFileError);
}

TEST(HunspellDictionary, ChecksRunWhileTheInterfaceThreadSuggestsAndUnloads) {
  CompleteDictionary<HunspellDictionary> dictionary(nullptr);
  dictionary.SetGrammarPath(kEnglishAff);
  dictionary.SetDictionaryPath(kEnglishDic);
  dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  ASSERT_TRUE(dictionary.Loaded());
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::atomic<int> right{0};
  auto worker = [&] {
    // Counting "walkking" and "walking" separately matters: an unloaded dictionary rejects both,
    // so a rejected "walking" proves nothing, whereas an accepted "walkking" is wrong at any time.
    while (!stop.load()) {
      // While loaded the answers are exact; while unloaded every word is misspelt.
      if (dictionary.HasWord(u"walkking")) ++wrong;
      if (dictionary.HasWord(u"walking")) ++right;
    }
  };
  std::thread first(worker);
  std::thread second(worker);
  for (int round = 0; round < 2; ++round) {
    // Let the workers check against the loaded content before it goes (bounded, not timed).
    const int seen = right.load();
    // Waits at most 10000 steps of a millisecond for a new correct answer, so a stuck worker
    // cannot hang the test here.
    for (int i = 0; i < 10000 && right.load() == seen; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SpellCheckerSuggestionList list;
    // The suggestions themselves are not examined; the call only has to run alongside the checks.
    dictionary.CreateSuggestionBuilder()->AddSuggestions(u"walkking", &list);
    dictionary.Unload();
    dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
  }
  // The flag must be set before the joins, or the workers would never return. Both joins must come
  // before the end of the test, because the workers use its local variables by reference.
  stop = true;
  first.join();
  second.join();
  EXPECT_EQ(wrong.load(), 0);
  // Without this the test would also pass if no check had ever met loaded content.
  EXPECT_GT(right.load(), 0);
}

}  // namespace
}  // namespace qw::hunspell
