/*
 * Checks word-list dictionaries held in memory, then the user dictionary that keeps its words in a
 * text file, then the functions that encode and decode that file. The in-memory tests fill the
 * list first and complete the load through a handler, because lookups answer only once a
 * dictionary is loaded. The file tests share a fixture that gives each test its own data folder
 * and a fixed ANSI code page, both process-wide settings that have to be put back afterwards.
 * Dictionaries there are destroyed before the bytes are read again, since unloading can write the
 * file too.
 */
#include "spelling/dictionaries/word_list_dictionary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/code_page.h"
#include "base/data_folder.h"
#include "base/utf.h"
#include "spelling/dictionaries/suggestions.h"
#include "test_host.h"

namespace qw {
namespace {

using testing::TestHost;
using Words = std::vector<std::u16string>;
using Option = UserSpellCheckerDictionaryOption;

// A plain word-list dictionary has no file to load; the application fills it and marks it loaded.
void LoadAsFilled(CustomSpellCheckerDictionary& d) {
  // Setting handled makes Load complete without calling the dictionary's own loading step, so
  // words put in beforehand stay.
  d.SetOnLoading([](CustomSpellCheckerDictionary&, bool& handled) { handled = true; });
  d.Load();
}

TEST(SpellCheckerDictionary, CapitalizationCheckFollowsTheStoredSpelling) {
  TestHost host;
  CompleteDictionary<SpellCheckerDictionary> d(&host);
  d.WordList().LoadFromStrings({u"Paris", u"iPhone", u"table", u"NASA", u"McDonald"});
  LoadAsFilled(d);
  struct Case {
    std::u16string word;
    bool with_check;
    bool without_check;
  };
  // With the check on, the stored spelling and its all-capitals form pass, so "Paris" and "PARIS"
  // do but "paris" does not. A word stored in lower case also passes capitalized. The row for
  // "mcdonald" pins an exception: it passes in lower case although stored as "McDonald".
  const Case cases[] = {
      {u"Paris", true, true},    {u"PARIS", true, true},  {u"paris", false, true},
      {u"iPhone", true, true},   {u"IPHONE", true, true}, {u"Iphone", false, true},
      {u"table", true, true},    {u"Table", true, true},  {u"TABLE", true, true},
      {u"NASA", true, true},     {u"Nasa", false, true},  {u"mcdonald", true, true},
      {u"absent", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.HasWord(c.word), c.without_check) << std::string(c.word.begin(), c.word.end());
  }
  d.SetCheckCapitalization(true);
  // The list is filled again after the switch, so the second pass covers words stored with the
  // check on, not words that were there before it.
  d.WordList().LoadFromStrings({u"Paris", u"iPhone", u"table", u"NASA", u"McDonald"});
  for (const Case& c : cases) {
    EXPECT_EQ(d.HasWord(c.word), c.with_check) << std::string(c.word.begin(), c.word.end());
  }
}

TEST(SpellCheckerDictionary, CapitalizationSuggestionComesFirst) {
  TestHost host;
  CompleteDictionary<SpellCheckerDictionary> d(&host);
  d.SetCheckCapitalization(true);
  d.WordList().LoadFromStrings({u"Paris", u"pairs"});
  LoadAsFilled(d);
  SpellCheckerSuggestionList list;
  // "paris" differs from "Paris" only in case, which ranks at distance 1. "pairs" is a swap of two
  // neighbouring letters and must come after it.
  d.CreateSuggestionBuilder()->AddSuggestions(u"paris", &list);
  // An assertion, not an expectation: with fewer than two entries the indexing below must not run.
  ASSERT_GE(list.Count(), 2);
  EXPECT_EQ(list[0].word, u"Paris");
  EXPECT_EQ(list[0].distance, 1);
  EXPECT_EQ(list.IndexOf(u"pairs"), 1);
}

TEST(SpellCheckerDictionary, MetaphoneIndexOnlyForEnglishWithDistanceAboveOne) {
  TestHost host;
  // At distance 1 the index stays off even for English, so the language alone does not decide.
  host.metaphone_distance = 1;
  CompleteDictionary<SpellCheckerDictionary> d(&host);
  d.SetLanguage(1033);
  EXPECT_FALSE(d.UsesMetaphoneSuggestions());
  host.metaphone_distance = 5;
  // The host's value was changed behind the dictionary's back; this call makes it look again.
  // SetLanguage needs no such call, as the last step shows.
  d.UpdateUseDoubleMetaphone();
  EXPECT_TRUE(d.UsesMetaphoneSuggestions());
  d.SetLanguage(1029);
  EXPECT_FALSE(d.UsesMetaphoneSuggestions());
}

TEST(SpellCheckerDictionary, SoundAlikesAreSuggestedWhenNothingElseIs) {
  TestHost host;
  host.metaphone_distance = 5;
  CompleteDictionary<SpellCheckerDictionary> d(&host);
  // The words go in under a non-English language, so no sound index exists yet when they are
  // stored.
  d.SetLanguage(1029);
  d.WordList().LoadFromStrings({u"phonetic", u"table"});
  d.SetLanguage(1033);  // switching the index on indexes the words already stored
  LoadAsFilled(d);
  SpellCheckerSuggestionList list;
  d.CreateSuggestionBuilder()->AddSuggestions(u"fonetik", &list);
  // "fonetik" is more than one edit away from "phonetic", so only the sound index can find it. The
  // distance above 2 ranks it behind near misses, and "table" must not appear.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].word, u"phonetic");
  EXPECT_GT(list[0].distance, 2);

  // Without this the entry from the first search would still be in the list and the check for
  // emptiness would fail.
  list.Clear();
  d.CreateSuggestionBuilder()->AddSuggestions(u"phonetic", &list);  // stored: no sound-alikes
  EXPECT_TRUE(list.Empty());
}

// --- the user word file
// ---------------------------------------------------------------------------

class UserDictionaryFile : public ::testing::Test {
 protected:
  // The process id and test name keep tests running in parallel out of each other's folder, and
  // remove_all clears leftovers of a run that ended early. The fixed code page makes the expected
  // bytes the same on every machine.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("qw-user-dictionary-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Dictionaries");
    SetProgramDataFolder(folder_);
    SetSystemAnsiCodePageOverride(1250);
  }
  // Dictionaries are locals of the test bodies, so they have already unloaded, and written if they
  // had to, before the folder is deleted.
  void TearDown() override {
    SetProgramDataFolder({});
    SetSystemAnsiCodePageOverride(0);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path FilePath() const { return folder_ / "Dictionaries" / "Custom.txt"; }
  // Binary mode keeps line ends and byte order marks exactly as given.
  void WriteBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(FilePath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened gives an empty vector, not an error, so callers check the size or
  // use at().
  std::vector<uint8_t> ReadBytes() const {
    std::ifstream in(FilePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The dictionary keeps a pointer to host_, so it must not outlive the fixture.
  std::unique_ptr<CompleteDictionary<UserSpellCheckerDictionary>> MakeDictionary() {
    auto d = qw::MakeDictionary<UserSpellCheckerDictionary>(&host_);
    d->SetDictionaryPath(u"Dictionaries\\Custom.txt");  // as the main window names it
    return d;
  }
  Words SortedWords(const UserSpellCheckerDictionary& d) const { return Sorted(d.SaveToStrings()); }
  static Words Sorted(Words words) {
    std::sort(words.begin(), words.end());
    return words;
  }

  std::filesystem::path folder_;
  TestHost host_;
};

// Puts the byte order mark first, then two bytes for each code unit: U+016F becomes 6F 01 in
// little-endian and 01 6F in big-endian.
std::vector<uint8_t> Utf16Bytes(std::u16string_view text, bool big_endian) {
  std::vector<uint8_t> bytes =
      big_endian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
  for (char16_t c : text) {
    uint8_t hi = static_cast<uint8_t>(c >> 8);
    uint8_t lo = static_cast<uint8_t>(c & 0xFF);
    bytes.push_back(big_endian ? hi : lo);
    bytes.push_back(big_endian ? lo : hi);
  }
  return bytes;
}

TEST_F(UserDictionaryFile, RoundTripsInEveryEncodingAndFindsAddedWordsAtOnce) {
  // Mixes all three line ends. The doubled \r makes an empty line, which must not count as a word,
  // so four words remain.
  const std::u16string text = u"Žluťoučký\r\nkůň\nQuobrant\r\rpěl\r\n";
  const Words expected = {u"Quobrant", u"kůň", u"pěl", u"Žluťoučký"};  // in code-unit order
  std::string utf8 = "\xEF\xBB\xBF" + Utf16ToUtf8(text);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"UTF-8", {utf8.begin(), utf8.end()}},
      {"UTF-16 LE", Utf16Bytes(text, false)},
      {"UTF-16 BE", Utf16Bytes(text, true)},
      {"ANSI code page", EncodeCodePage(1250, text).bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(c.bytes);
    auto d = MakeDictionary();
    d->Load();
    ASSERT_TRUE(d->Loaded());
    EXPECT_EQ(SortedWords(*d), expected);
    EXPECT_TRUE(d->HasWord(u"ŽLUŤOUČKÝ"));

    d->AddWord(u"Písmenko");
    EXPECT_TRUE(d->HasWord(u"písmenko"));  // at once, and already on disk:
    // Four words from the file plus the added one; the dictionary is still loaded, so AddWord
    // itself must have written them.
    EXPECT_EQ(ReadUserWordFile(ReadBytes()).size(), 5u);
    d.reset();  // unload writes again

    // Every word fits code page 1250, so the file is now in it, without a mark.
    std::vector<uint8_t> bytes = ReadBytes();
    // EF would be the first byte of a UTF-8 mark. at() throws if the file is empty instead of
    // reading past its end.
    EXPECT_NE(bytes.at(0), 0xEF);
    auto again = MakeDictionary();
    again->Load();
    Words with_added = expected;
    with_added.push_back(u"Písmenko");
    EXPECT_EQ(Sorted(again->SaveToStrings()), Sorted(with_added));
  }
}

TEST_F(UserDictionaryFile, WordsTheCodePageLacksAreKeptInUtf8) {
  auto d = MakeDictionary();
  d->Load();
  // Code page 1250 has no Cyrillic, so this one word moves the whole file to UTF-8 with a mark,
  // including "kůň", which would fit.
  d->AddWord(u"слово");
  d->AddWord(u"kůň");
  std::vector<uint8_t> bytes = ReadBytes();
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes[0], 0xEF);
  Words words = ReadUserWordFile(bytes);
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (Words{u"kůň", u"слово"}));
}

TEST_F(UserDictionaryFile, MissingFileLoadsEmptyUnlessItMustExist) {
  auto d = MakeDictionary();
  d->Load();
  EXPECT_TRUE(d->Loaded());
  EXPECT_EQ(d->WordCount(), 0);

  auto strict = MakeDictionary();
  // With FileMustExist the same missing file makes Load throw and leaves the dictionary not
  // loaded.
  strict->SetOptions({Option::FileMustExist, Option::SaveOnUnload});
  EXPECT_THROW(strict->Load(), DictionaryFileError);
  EXPECT_FALSE(strict->Loaded());
}

TEST_F(UserDictionaryFile, DictionaryMadeByClassNameSavesItsWordsWhenDestroyed) {
  // Held through the base class, as the collection holds it: destroying it must still unload
  // through the user dictionary's own tier, which writes the file.
  {
    SpellCheckerDictionaries dictionaries(&host_);
    SpellCheckerDictionaryItem& item = dictionaries.Add();
    item.SetDictionaryTypeClassName("UserSpellCheckerDictionary");
    auto* d = dynamic_cast<UserSpellCheckerDictionary*>(item.DictionaryType());
    ASSERT_NE(d, nullptr);
    d->SetDictionaryPath(u"Dictionaries\\Custom.txt");
    d->SetOptions({Option::SaveOnUnload});
    d->Load();
    d->AddWord(u"kept");
    // Any copy written earlier is removed, so the file read below can only come from the unload
    // when the collection is destroyed.
    std::filesystem::remove(FilePath());
  }
  auto reread = MakeDictionary();
  reread->Load();
  EXPECT_EQ(SortedWords(*reread), Words{u"kept"});
}

TEST_F(UserDictionaryFile, RelativePathIsInTheDataFolderNotTheCurrentDirectory) {
  auto d = MakeDictionary();
  EXPECT_EQ(d->FilePath(), folder_ / "Dictionaries" / "Custom.txt");
  d->Load();
  d->AddWord(u"here");
  EXPECT_TRUE(std::filesystem::exists(FilePath()));
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::current_path() / "Dictionaries" / "Custom.txt"));
}

TEST_F(UserDictionaryFile, SavingLeavesNoTemporaryFilesBehind) {
  WriteBytes({'o', 'l', 'd', '\r', '\n'});
  auto d = MakeDictionary();
  d->Load();
  d->AddWord(u"new");
  d->RemoveWord(u"old");
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(folder_ / "Dictionaries")) {
    ++files;
  }
  // Only Custom.txt may remain after two saves, one for the added word and one for the removed.
  EXPECT_EQ(files, 1);
  EXPECT_EQ(ReadUserWordFile(ReadBytes()), (Words{u"new"}));
}

TEST_F(UserDictionaryFile, FailedWriteIsReportedAndTheWordKept) {
  // A file where the folder should be: no temporary file can be made there.
  std::ofstream(folder_ / "NotAFolder") << "x";
  auto d = qw::MakeDictionary<UserSpellCheckerDictionary>(&host_);
  d->SetDictionaryPath(u"NotAFolder/Custom.txt");
  // Succeeds because a missing file loads as empty; only writing fails.
  d->Load();
  EXPECT_THROW(d->AddWord(u"kept"), DictionaryFileError);
  EXPECT_TRUE(d->HasWord(u"kept"));
  EXPECT_THROW(d->Unload(), DictionaryFileError);
  EXPECT_TRUE(d->Loaded());  // nothing was lost: the words are still there
  d.reset();                 // the last try at shutdown goes to the spell checker
  // Exactly one error: the two failures above were thrown to the caller, while the one during
  // destruction is reported to the host.
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_NE(host_.errors[0].find("NotAFolder"), std::string::npos);
}

TEST_F(UserDictionaryFile, AddingBeforeLoadingNeverOverwritesTheFile) {
  WriteBytes({'o', 'l', 'd', '\r', '\n'});
  auto d = MakeDictionary();
  d->AddWord(u"early");  // not loaded: kept in memory only
  // Had AddWord written here, the file would hold "early" and "old" would be lost.
  EXPECT_EQ(ReadUserWordFile(ReadBytes()), (Words{u"old"}));
}

TEST_F(UserDictionaryFile, ChecksOnAnotherThreadWhileWordsChange) {
  auto d = MakeDictionary();
  d->Load();
  d->AddWord(u"steady");
  std::atomic<bool> stop{false};
  std::atomic<int> misses{0};
  std::thread checker([&] {
    while (!stop) {
      if (!d->HasWord(u"steady")) ++misses;
    }
  });
  for (int i = 0; i < 50; ++i) {
    // Runs through "wa" to "wz" and starts over at i = 26, so words are also added twice, and most
    // removals ask for a "wa" that is not there. "steady" is never touched, so a miss means a
    // check saw the list half changed.
    d->AddWord(u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    d->RemoveWord(u"wa");
  }
  stop = true;
  checker.join();
  EXPECT_EQ(misses, 0);
}

TEST(UserSpellCheckerDictionary, DisplayNameNamesTheFile) {
  CompleteDictionary<UserSpellCheckerDictionary> d(nullptr);
  EXPECT_EQ(d.GetDisplayName(), u"User");
  d.SetDictionaryPath(u"Dictionaries\\Custom.txt");
  // The backslash has to count as a separator on every platform, or the whole path would show.
  EXPECT_EQ(d.GetDisplayName(), u"User (Custom.txt)");
  SpellCheckerDictionaries dictionaries(nullptr);
  SpellCheckerDictionaryItem& item = dictionaries.Add();
  item.SetDictionaryTypeClassName("UserSpellCheckerDictionary");
  ASSERT_NE(dynamic_cast<UserSpellCheckerDictionary*>(item.DictionaryType()), nullptr);
}

TEST(UserWordFile, WhatIsWrittenReadsBackAsTheSameWords) {
  struct Case {
    int32_t code_page;
    Words words;
  };
  // In the first four cases plain code page bytes would start like a byte order mark: "ÿþx" in
  // 1252 is FF FE 78, which a reader would take for UTF-16. The writer has to avoid that form.
  // Words are compared unsorted, so their order must survive too.
  const Case cases[] = {
      {1252, {u"\u00FF\u00FEx", u"b"}},     // FF FE: a UTF-16 LE mark in 1252
      {1252, {u"\u00FE\u00FFx"}},           // FE FF: UTF-16 BE
      {1252, {u"\u00EF\u00BB\u00BFword"}},  // EF BB BF: UTF-8
      {1250, {u"\u0163\u02D9\u02D9"}},      // FE FF in 1250
      {1252, {u"caf\u00E9", u"\u00FF"}},    // no mark: stays in the code page
  };
  for (const Case& c : cases) {
    SetSystemAnsiCodePageOverride(c.code_page);
    const std::vector<uint8_t> bytes = WriteUserWordFile(c.words);
    EXPECT_EQ(ReadUserWordFile(bytes), c.words) << Utf16ToUtf8(c.words.front());
  }
  SetSystemAnsiCodePageOverride(1252);
  EXPECT_EQ(WriteUserWordFile({u"caf\u00E9"}),
            (std::vector<uint8_t>{'c', 'a', 'f', 0xE9, '\r', '\n'}));
  // There is no fixture here to undo the override, and it would carry over into later tests.
  SetSystemAnsiCodePageOverride(0);
}

TEST(UserWordFile, ReaderSplitsLinesAndSkipsEmptyOnes) {
  std::string utf8 = "\xEF\xBB\xBF";
  EXPECT_TRUE(ReadUserWordFile({reinterpret_cast<const uint8_t*>(utf8.data()), 3}).empty());
  // Gives "a b", an empty line that is dropped, " c" with its leading space kept, and "d"; a lone
  // \r ends a line as well.
  std::string text = "a b\r\n\r\n c\rd\n";
  Words words = ReadUserWordFile({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(words, (Words{u"a b", u" c", u"d"}));  // lines are taken whole
}

}  // namespace
}  // namespace qw
