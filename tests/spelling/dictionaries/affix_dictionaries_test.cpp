/*
 * Tests dictionaries stored as a word list plus an affix file, in ISpell and in
 * OpenOffice/Hunspell syntax. A decompressor reads the affix rules and expands a line such as
 * "city/S" into its word forms; a dictionary does this for the whole list on Load and then answers
 * HasWord. Tests either write both files to a temporary folder and load a dictionary, or drive a
 * decompressor directly from memory. Further tests cover cancelled, missing and oversized input,
 * compare the expansions with the hunspell tools where installed, and look the types up by name.
 */
#include "spelling/dictionaries/affix_dictionaries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "base/utf.h"
#include "spelling/dictionaries/suggestions.h"
#include "test_host.h"

namespace qw {
namespace {

using testing::TestHost;
namespace fs = std::filesystem;

// The two files of a dictionary in a folder of the test's own.
class AffixDictionaryTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests of this fixture do not overwrite each
  // other's files.
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("qw-affix-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::u16string Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    // Binary mode keeps line ends as given. The temporary stream is closed at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return Utf8ToUtf16(path.string());
  }
  // Writes the files and sets the paths but loads nothing; the caller still has to call Load. The
  // file names are fixed, so a second call in the same test replaces the first pair.
  template <typename D>
  void Configure(D& d, const std::string& affixes, const std::string& words) {
    d.SetGrammarPath(Write("words.aff", affixes));
    d.SetDictionaryPath(Write("words.dic", words));
  }

  // Dictionaries keep company with this host by pointer; as a fixture member it outlives those
  // created in a test body.
  TestHost host_;
  fs::path folder_;
};

// ISpell: a suffix that turns a consonant and "y" into "ies" (and so leaves "-ay" alone), a
// plain suffix, and a prefix that combines with the suffixes.
constexpr const char* kISpellAffixes = R"(# comment line
allaffixes on
prefixes
flag *U:
    .           >       UN      # not
suffixes
flag *S:
    [^AEIOU]Y   >       -Y,IES  # city > cities
    [AEIOU]Y    >       S       # day > days
    [^Y]        >       S
flag R:
    E           >       R
    [^E]        >       ER
)";

TEST_F(AffixDictionaryTest, ISpellExpandsEveryFormOfTheWordList) {
  CompleteDictionary<ISpellDictionary> d(&host_);
  // The leading 4 is the number of lines that follow, and the last case expects even that line to
  // be found as a word.
  Configure(d, kISpellAffixes, "4\ncity/SU\nday/S\nbake/R\nplain\n");
  d.Load();
  ASSERT_TRUE(d.Loaded());
  struct Case {
    const char16_t* word;
    bool found;
  };
  // In "city" a consonant comes before the y, so flag S drops the y and adds "ies"; its plain S
  // rule needs another last letter, hence no "citys". "uncities" joins the prefix of U with that
  // suffix. "bake" ends in E and takes R alone, so "bakeer" is wrong, and "day" has no flag U, so
  // "unday" is too.
  const Case cases[] = {
      {u"city", true},   {u"cities", true},  {u"uncity", true}, {u"uncities", true},
      {u"citys", false}, {u"day", true},     {u"days", true},   {u"daies", false},
      {u"baker", true},  {u"bakeer", false}, {u"plain", true},  {u"plains", false},
      {u"unday", false}, {u"4", true},
  };
  for (const Case& c : cases) EXPECT_EQ(d.HasWord(c.word), c.found) << Utf16ToUtf8(c.word);
  EXPECT_EQ(d.ClassName(), "ISpell");
  EXPECT_EQ(d.GetDisplayName().find(u"(words.dic)") != std::u16string::npos, true);
}

TEST_F(AffixDictionaryTest, DecompressorExpandsOneDefinition) {
  CompleteDictionary<ISpellDictionary> d(&host_);
  ISpellDecompressor decompressor(d);
  // The length leaves out the terminating zero, which is not part of the affix text.
  decompressor.LoadFromStream(std::span(reinterpret_cast<const uint8_t*>(kISpellAffixes),
                                        std::char_traits<char>::length(kISpellAffixes)));
  // Each expansion replaces the forms of the one before; the forms are joined in list order with a
  // space after each, so the comparisons below check order as well.
  const auto forms = [&](std::u16string_view definition) {
    decompressor.ExpandWordDefinition(definition);
    std::u16string all;
    for (int32_t i = 0; i < decompressor.Wordforms().Count(); ++i)
      all += std::u16string(decompressor.Wordforms().GetItem(i)) + u" ";
    return Utf16ToUtf8(all);
  };
  EXPECT_EQ(forms(u"word"), "word ");  // no "/": the word alone
  // The word comes first, then the prefixed form, the prefixed form with its suffix, and the
  // suffixed form.
  EXPECT_EQ(forms(u"city/US"), "city uncity uncities cities ");
  EXPECT_EQ(forms(u"City/S"), "City Cities ");  // the case of the word is kept
  EXPECT_EQ(forms(u"key/X"), "key ");           // an unknown flag adds nothing
  EXPECT_EQ(forms(u"/S"), "");                  // no word: nothing
  ASSERT_EQ(decompressor.Affixes().Count(), 3);
  // The asterisk before a flag in the affix text lets it combine with the other kind; U has one
  // and R has not. The second argument is true for a prefix and false for a suffix.
  EXPECT_TRUE(decompressor.Affixes().Find(u'U', true)->CanCombine());
  EXPECT_FALSE(decompressor.Affixes().Find(u'R', false)->CanCombine());
}

// OpenOffice: blocks by flag, the header line, REP pairs, SET and TRY.
constexpr const char* kOpenOfficeAffixes = R"(SET ISO8859-1
TRY esianrtolcdugmphbyfvkwz
REP 2
REP f ph
REP ph f
PFX A Y 1
PFX A 0 re .
SFX B Y 3
SFX B 0 ed [^y]
SFX B y ied [^aeiou]y
SFX B Y 3
SFX G N 1
SFX G e ing e
)";

TEST_F(AffixDictionaryTest, OpenOfficeReadsBlocksRepPairsAndTheHeader) {
  CompleteDictionary<OpenOfficeDictionary> d(&host_);
  Configure(d, kOpenOfficeAffixes, "2\ncarry/AB\nmake/G\n");
  d.Load();
  ASSERT_TRUE(d.Loaded());
  // "carry" loses its y for "ied", and since blocks A and B are both marked Y, "re" also goes
  // before that form: "recarried".
  for (const char16_t* word : {u"carry", u"carried", u"recarry", u"recarried", u"making", u"make"})
    EXPECT_TRUE(d.HasWord(word)) << Utf16ToUtf8(word);
  // "ed" needs a last letter other than y, "make" does not carry flag A, and flag G strips the e
  // before adding "ing".
  for (const char16_t* word : {u"carryed", u"remaking", u"makeing"})
    EXPECT_FALSE(d.HasWord(word)) << Utf16ToUtf8(word);
  // 28591 is the Windows code page number of ISO 8859-1, named by the SET line; the TRY line
  // supplies the alphabet.
  EXPECT_EQ(d.CodePage(), 28591u);
  EXPECT_EQ(d.Alphabet(), u"esianrtolcdugmphbyfvkwz");
  // The repeated header of block B is read as a rule of it and dropped: it has no condition.
  ASSERT_EQ(d.Substitutions().Count(), 2);
  EXPECT_EQ(d.Substitutions().GetItem(0).Text(), u"f");  // sorted by text
  EXPECT_EQ(d.Substitutions().GetItem(1).Replacement(), u"f");
}

TEST_F(AffixDictionaryTest, OpenOfficeSuggestsTheRepSubstitutionFirst) {
  CompleteDictionary<OpenOfficeDictionary> d(&host_);
  Configure(d, kOpenOfficeAffixes, "2\nphone\nfine\n");
  d.Load();
  ASSERT_TRUE(d.Loaded());
  SpellCheckerSuggestionList list;
  // The pair "f ph" turns "fone" into "phone". "fine" is also just one letter away from "fone", so
  // the check below is about which of the two comes first.
  d.CreateSuggestionBuilder()->AddSuggestions(u"fone", &list);
  ASSERT_FALSE(list.Empty());
  list.SortByDistance();
  EXPECT_EQ(list[0].word, u"phone");
  EXPECT_EQ(list[0].distance, 1);
}

TEST_F(AffixDictionaryTest, HunspellRuleConditions) {
  CompleteDictionary<OpenOfficeDictionary> d(&host_);
  HunspellDecompressor decompressor(d);
  // "day" fits none of these conditions: its y is excluded from the first rule, and the vowel
  // before it from the second. The dot in "b.t" matches one character of any kind, so "bat" gets
  // "batz" on top of "bats", while "cat" does not.
  const std::string affixes =
      "SFX S Y 4\nSFX S 0 s [^sxy]\nSFX S y ies [^aeiou]y\nSFX S 0 es [sx]\nSFX S 0 z b.t\n";
  // The rules come straight from memory; the dictionary itself is never loaded here.
  decompressor.LoadFromStream(
      std::span(reinterpret_cast<const uint8_t*>(affixes.data()), affixes.size()));
  struct Case {
    const char16_t* definition;
    const char* forms;
  };
  const Case cases[] = {
      {u"cat/S", "cat cats "},  {u"fly/S", "fly flies "},     {u"day/S", "day "},
      {u"box/S", "box boxes "}, {u"bat/S", "bat bats batz "},
  };
  for (const Case& c : cases) {
    decompressor.ExpandWordDefinition(c.definition);
    std::u16string all;
    for (int32_t i = 0; i < decompressor.Wordforms().Count(); ++i)
      all += std::u16string(decompressor.Wordforms().GetItem(i)) + u" ";
    EXPECT_EQ(Utf16ToUtf8(all), c.forms) << Utf16ToUtf8(c.definition);
  }
}

TEST_F(AffixDictionaryTest, CancelledLoadEndsSilently) {
  CompleteDictionary<ISpellDictionary> d(&host_);
  Configure(d, kISpellAffixes, "3\ncity/S\nday/S\n");
  // A load cancelled as it begins: the dictionary is not loaded, and nothing is reported.
  d.SetOnLoading([](CustomSpellCheckerDictionary& self, bool&) { self.StopLoading(); });
  // Must return normally: an exception would fail the test, and the host must have no error
  // recorded either.
  d.Load();
  EXPECT_FALSE(d.Loaded());
  EXPECT_TRUE(host_.errors.empty());
}

TEST_F(AffixDictionaryTest, MissingTooLargeAndExplodingFilesAreRefused) {
  {
    CompleteDictionary<ISpellDictionary> d(&host_);
    d.SetGrammarPath(Utf8ToUtf16((folder_ / "absent.aff").string()));
    d.SetDictionaryPath(Write("words.dic", "word\n"));
    // The word list exists, so the absent affix file alone makes the load fail, and the dictionary
    // stays unloaded.
    EXPECT_THROW(d.Load(), DictionaryFileError);
    EXPECT_FALSE(d.Loaded());
  }
  {
    // Two combining flags of 40 rules each make 1,600 forms of one word, more than the budget.
    std::string affixes = "PFX A Y 40\n";
    // The strings p0 to p39 differ, so every rule makes a form of its own.
    for (int i = 0; i < 40; ++i) affixes += "PFX A 0 p" + std::to_string(i) + " .\n";
    affixes += "SFX B Y 40\n";
    for (int i = 0; i < 40; ++i) affixes += "SFX B 0 s" + std::to_string(i) + " .\n";
    CompleteDictionary<OpenOfficeDictionary> d(&host_);
    HunspellDecompressor decompressor(d);
    decompressor.SetMaxWordForms(1000);
    decompressor.LoadFromStream(
        std::span(reinterpret_cast<const uint8_t*>(affixes.data()), affixes.size()));
    SpellCheckerWordList words(1033, 64);
    // One flag gives the word and 40 prefixed forms, 41 in all, which fits the budget of 1,000.
    EXPECT_TRUE(decompressor.PopulateWordForms(u"word/A", words));
    // Both flags give 1 + 40 + 40 + 1,600 = 1,681 forms, so this line throws.
    EXPECT_THROW(decompressor.PopulateWordForms(u"word/AB", words), AffixDictionaryTooLargeError);
  }
  {
    // 300 × 300 combined forms of one word stop at the cap of one word's forms.
    std::string affixes = "PFX A Y 300\n";
    for (int i = 0; i < 300; ++i) affixes += "PFX A 0 p" + std::to_string(i) + " .\n";
    affixes += "SFX B Y 300\n";
    for (int i = 0; i < 300; ++i) affixes += "SFX B 0 s" + std::to_string(i) + " .\n";
    CompleteDictionary<OpenOfficeDictionary> d(&host_);
    HunspellDecompressor decompressor(d);
    decompressor.LoadFromStream(
        std::span(reinterpret_cast<const uint8_t*>(affixes.data()), affixes.size()));
    // Unlike the budget above, the cap on one word does not throw: the expansion just ends. Uncut,
    // there would be 301 × 301 = 90,601 forms.
    decompressor.ExpandWordDefinition(u"w/AB");
    EXPECT_GE(decompressor.Wordforms().Count(), CustomAffixDecompressor::kMaxFormsPerWord);
    // The count may run past the cap, but by fewer than 300 forms, the number of rules in one
    // flag.
    EXPECT_LT(decompressor.Wordforms().Count(), CustomAffixDecompressor::kMaxFormsPerWord + 300);
  }
}

// The standard output of a command, one set entry per line; nullopt when it did not run.
std::optional<std::set<std::string>> CommandLines(const std::string& command) {
  // The shell runs the command, and its error output is thrown away so that it does not clutter
  // the test's own.
  std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::set<std::string> lines;
  char line[512];
  // fgets reads at most 511 characters at a time, so a longer line would end up as several
  // entries.
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) lines.insert(text);
  }
  // A failing exit status gives nullopt, so that a broken command is not taken for one that
  // printed nothing.
  if (pclose(pipe) != 0) return std::nullopt;
  return lines;
}

// Asks the shell whether it can find the command, without running it.
bool HaveCommand(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// Hunspell syntax with combining and non-combining blocks, a strip, bracket conditions, and a word
// without flags.
constexpr const char* kOracleAffixes = R"(SET UTF-8
TRY esianrtolcdugmphbyfvkwz
PFX A Y 1
PFX A 0 re .
PFX I N 1
PFX I 0 in .
SFX B Y 3
SFX B 0 ed [^y]
SFX B y ied [^aeiou]y
SFX B 0 ed [aeiou]y
SFX G Y 2
SFX G e ing e
SFX G 0 ing [^e]
SFX N N 1
SFX N 0 ness .
)";
// There is no count line here, because Expanded would take it for a word; the test puts the count
// in front when it writes the files.
constexpr const char* kOracleWords = "carry/AB\nmake/AG\nplay/BG\nkind/IN\nopen/AGI\nword\n";

// Every form the decompressor makes of the word list's lines.
template <typename Decompressor>
std::set<std::string> Expanded(Decompressor& decompressor, const std::string& affixes,
                               const std::string& words) {
  // The rules must be loaded before a line can be expanded.
  decompressor.LoadFromStream(
      std::span(reinterpret_cast<const uint8_t*>(affixes.data()), affixes.size()));
  std::set<std::string> forms;
  size_t begin = 0;
  while (begin < words.size()) {
    const size_t end = words.find('\n', begin);
    // When the last line has no newline, end is npos and substr stops at the end of the text;
    // begin is then set to the size, which ends the loop.
    decompressor.ExpandWordDefinition(Utf8ToUtf16(words.substr(begin, end - begin)));
    for (int32_t i = 0; i < decompressor.Wordforms().Count(); ++i)
      forms.insert(Utf16ToUtf8(std::u16string(decompressor.Wordforms().GetItem(i))));
    begin = end == std::string::npos ? words.size() : end + 1;
  }
  return forms;
}

// The hunspell tools are the oracle: unmunch expands a word list, ispellaff2myspell converts an
// ISpell affix file to Hunspell syntax.
TEST_F(AffixDictionaryTest, ExpansionsAgreeWithTheHunspellTools) {
  // Both tools are needed, so a machine that lacks either skips the test instead of failing it.
  if (!HaveCommand("unmunch") || !HaveCommand("ispellaff2myspell"))
    GTEST_SKIP() << "hunspell-tools is not installed";
  const std::string count = "6\n";
  {
    SCOPED_TRACE("OpenOffice against unmunch");
    Write("oo.aff", kOracleAffixes);
    Write("oo.dic", count + kOracleWords);
    const auto expected = CommandLines("unmunch '" + (folder_ / "oo.dic").string() + "' '" +
                                       (folder_ / "oo.aff").string() + "'");
    ASSERT_TRUE(expected.has_value());
    CompleteDictionary<OpenOfficeDictionary> d(&host_);
    HunspellDecompressor decompressor(d);
    // Comparing sets ignores order and repeats but catches missing as well as surplus forms.
    EXPECT_EQ(Expanded(decompressor, kOracleAffixes, kOracleWords), *expected);
    // The loaded dictionary knows every form.
    Configure(d, kOracleAffixes, count + kOracleWords);
    // Now the same data goes through the files and the full dictionary. This part checks only that
    // no expected form is missing.
    d.Load();
    ASSERT_TRUE(d.Loaded());
    for (const std::string& word : *expected) EXPECT_TRUE(d.HasWord(Utf8ToUtf16(word))) << word;
  }
  {
    SCOPED_TRACE("ISpell against its conversion");
    const std::string words = "city/SU\nday/S\nbake/R\nplain\n";
    Write("is.aff", kISpellAffixes);
    Write("is.dic", "4\n" + words);
    // The output goes to conv.aff, so the returned set is empty; only whether the command
    // succeeded is of interest.
    const auto converted =
        CommandLines("ispellaff2myspell --charset=latin1 '" + (folder_ / "is.aff").string() +
                     "' > '" + (folder_ / "conv.aff").string() + "'");
    ASSERT_TRUE(converted.has_value());
    const auto expected = CommandLines("unmunch '" + (folder_ / "is.dic").string() + "' '" +
                                       (folder_ / "conv.aff").string() + "'");
    ASSERT_TRUE(expected.has_value());
    // No output at all would mean that the tool made nothing of the converted file, which is
    // better reported here than as a long set difference.
    ASSERT_FALSE(expected->empty());
    CompleteDictionary<ISpellDictionary> d(&host_);
    ISpellDecompressor decompressor(d);
    EXPECT_EQ(Expanded(decompressor, kISpellAffixes, words), *expected);
  }
}

TEST(AffixDictionaryTypes, BothAreRegisteredByName) {
  TestHost host;
  // The lookup ignores case, so both spellings of each name must give a type that can create a
  // dictionary.
  for (const char* name : {"ISpell", "OpenOffice", "ispell", "openoffice"}) {
    const SpellCheckerDictionaryType* type = FindSpellCheckerDictionaryType(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_NE(type->create(&host), nullptr);
  }
}

}  // namespace
}  // namespace qw
