/*
 * Loads small dictionaries written as text and checks what the reader made of them: flags, single
 * values, block tables, conversion and phonetic rules, affix conditions and word entries. Most
 * tests pass an affix text and a word text through MakeContent and then query the content's
 * Affixes() or Words(). Tests of failing input look at the `ok` flag, and some also at the error's
 * message and line. The word text opens with a count line even where only the affix side matters,
 * because a load without one fails.
 */
#include <gtest/gtest.h>

#include "hunspell_test_support.h"

namespace qw::hunspell {
namespace {

using testing::MakeContent;

// Returns a copy of the flags stored for the word's first entry. An unknown word gives an empty
// list, so a failed load shows up as a mismatch and not as a null access.
std::vector<Flag> FlagsOf(const HunspellContent& content, std::u16string_view word) {
  const WordStem* stem = content.Words().Lookup(word);
  if (stem == nullptr) return {};
  FlagSpan flags = content.Words().AffixFlags(*stem);
  return std::vector<Flag>(flags.begin(), flags.end());
}

TEST(AffixReader, FlagModesDecodeWordFlags) {
  // In long mode two characters form one flag, the first in the high byte: "AB" is 65 * 256 + 66 =
  // 16706.
  EXPECT_EQ(FlagsOf(*MakeContent("FLAG long\n", "1\nfoo/AB\n"), u"foo"),
            (std::vector<Flag>{'A' * 256 + 'B'}));
  // Flags are stored in ascending order, not in the order of the file: "20,1" reads back as 1, 20.
  EXPECT_EQ(FlagsOf(*MakeContent("FLAG num\n", "1\nfoo/20,1\n"), u"foo"),
            (std::vector<Flag>{1, 20}));
  // The bytes C4 8D are one character, U+010D. The literal is split before "A" because a hex
  // escape takes in every hex digit that follows, and "A" is one.
  EXPECT_EQ(FlagsOf(*MakeContent("FLAG UTF-8\n",
                                 "1\nfoo/\xC4\x8D"
                                 "A\n"),
                    u"foo"),
            (std::vector<Flag>{'A', 0x10D}));
  // An unknown FLAG mode is no error; the flags are read one character each.
  EXPECT_EQ(FlagsOf(*MakeContent("FLAG something\n", "1\nfoo/BA\n"), u"foo"),
            (std::vector<Flag>{'A', 'B'}));
}

TEST(AffixReader, SingleKeywordsKeepTheirFirstValue) {
  auto content =
      MakeContent("COMPOUNDFLAG X\nCOMPOUNDFLAG Y\nFORBIDDENWORD !\nKEY abc\n", "1\nx\n");
  // The second COMPOUNDFLAG line neither replaces the first value nor fails the load.
  EXPECT_EQ(content->Affixes().CompoundFlag(), 'X');
  EXPECT_EQ(content->Affixes().ForbiddenWordFlag(), '!');
  EXPECT_EQ(content->Affixes().KeyboardString(), u"abc");
  EXPECT_EQ(content->Affixes().CompoundPartMin(), 3);
  EXPECT_EQ(MakeContent("", "1\nx\n")->Affixes().KeyboardString(), u"qwertyuiop|asdfghjkl|zxcvbnm");
  // The minimum part length is 3 when the file names none, and a given 0 is raised to 1.
  EXPECT_EQ(MakeContent("COMPOUNDMIN 0\n", "1\nx\n")->Affixes().CompoundPartMin(), 1);
  EXPECT_TRUE(MakeContent("LANG hu_HU\n", "1\nx\n")->Affixes().IsHungarian());
  // An unknown LANG value leaves the language that was passed to the constructor, here 1029.
  EXPECT_EQ(MakeContent("LANG xx\n", "1\nx\n", nullptr, 1029)->Words().Language(), 1029);
  EXPECT_EQ(MakeContent("VERSION  1.2 beta\n", "1\nx\n")->Affixes().Version(), u"1.2 beta");
}

TEST(AffixReader, LinesThatMatchNoKeywordAreIgnored) {
  std::optional<ReadError> error;
  // A keyword counts only at the very start of its line, so the indented TRY is skipped like the
  // other two lines.
  auto content = MakeContent("  TRY abc\n# TRY abc\nUNKNOWN 1\n", "1\nx\n", nullptr, 1033, &error);
  EXPECT_EQ(content->Affixes().TryChars(), u"");
  EXPECT_FALSE(error);
}

TEST(AffixReader, ErrorsFailTheLoadWithKeywordAndLine) {
  struct Case {
    const char* aff;
    const char16_t* message;
    int32_t line;
  };
  const Case cases[] = {
      {"NEEDAFFIX A\n\nPSEUDOROOT B\n", u"Error: attribute PSEUDOROOT has wrong data", 3},
      {"TRYabc\n", u"Error: attribute TRY has wrong data", 1},
      {"REP 2\nREP a b\nTRY x\n", u"Error: attribute REP has wrong data", 3},
      {"SFX A Y 0\n", u"Error: attribute SFX has wrong data", 1},
      // Reading goes on after an error: the stray entry line fails too and its error is the last.
      {"SFX A Y 1\nSFX A 0 s .\nSFX A Y 1\nSFX A 0 x .\n", u"Error: attribute SFX has wrong data",
       4},
      {"SFX A Y 1\nSFX B 0 s .\n", u"Error: attribute SFX has wrong data", 2},
      {"SFX A Y 1\nSFX A y ies [^y\n", u"Error: attribute SFX has wrong data", 2},
      {"COMPOUNDRULE 1\nCOMPOUNDRULE ()\n", u"Error: attribute COMPOUNDRULE has wrong data", 2},
      {"AF 1\nAF A\nAF 1\nAF B\n", u"Error: attribute AF has wrong data", 4},
  };
  for (const Case& c : cases) {
    bool ok = true;
    std::optional<ReadError> error;
    auto content = MakeContent(c.aff, "1\nx\n", &ok, 1033, &error);
    EXPECT_FALSE(ok) << c.aff;
    // This must stop the test on failure, since the next lines dereference the optional.
    ASSERT_TRUE(error) << c.aff;
    EXPECT_EQ(error->message, c.message) << c.aff;
    EXPECT_EQ(error->line, c.line) << c.aff;
  }
}

TEST(AffixReader, WordFileWithoutItsCountFailsWithItsOwnError) {
  // An empty file, a line that is no number and a count of zero are all refused. The affix text is
  // valid in each case, so the error can only come from the word file.
  for (const char* dic : {"", "x\n", "0\nx\n"}) {
    bool ok = true;
    std::optional<ReadError> error;
    MakeContent("TRY abc\n", dic, &ok, 1033, &error);
    EXPECT_FALSE(ok) << dic;
    ASSERT_TRUE(error) << dic;
    EXPECT_EQ(error->line, 1) << dic;
    EXPECT_NE(error->message.find(u"word count"), std::u16string::npos) << dic;
  }
}

TEST(AffixReader, LargeWordFilesKeepEveryLineAcrossDecodingBlocks) {
  // Far more than one decoding block, with carriage return and line feed endings, UTF-8 words and
  // one line longer than a block (read as an empty line), so that block ends fall everywhere.
  std::string dic = "30001\r\n";
  std::vector<std::string> words;
  for (int i = 0; i < 30000; ++i) {
    // Each word holds a two-byte character and a number of one to five digits, so line lengths
    // vary and a block may end inside a character.
    std::string word = "w\xC4\x8D" + std::to_string(i);
    words.push_back(word);
    dic += word + "\r\n";
    // The overlong line is the extra one in the count of 30001. It yields no stem, so the number
    // of stems must still equal the 30000 words.
    if (i == 15000) dic += std::string(70000, 'x') + "\r\n";
  }
  bool ok = false;
  auto content = MakeContent("SET UTF-8\n", dic, &ok);
  ASSERT_TRUE(ok);
  size_t found = 0;
  for (const std::string& word : words)
    found += content->Words().Lookup(Utf8ToUtf16(word)) != nullptr;
  EXPECT_EQ(found, words.size());
  // Lookups alone would miss surplus entries, such as halves of a line cut at a block end;
  // comparing the totals finds them.
  EXPECT_EQ(content->Words().Stems().size(), words.size());
}

TEST(AffixReader, ErrorRecordBelongsToOneLoad) {
  bool ok = true;
  std::optional<ReadError> broken_error;
  std::optional<ReadError> good_error;
  auto broken = MakeContent("TRYabc\n", "1\nx\n", &ok, 1033, &broken_error);
  EXPECT_FALSE(ok);
  auto good = MakeContent("TRY abc\n", "1\nx\n", &ok, 1033, &good_error);
  EXPECT_TRUE(ok);
  // The second load leaves its own record empty and does not clear the record of the first.
  EXPECT_FALSE(good_error);
  EXPECT_TRUE(broken_error);
}

TEST(AffixReader, BlockTables) {
  auto content = MakeContent(
      "REP 2\nREP a_b c\nREP a_b_c x\nBREAK 0\nMAP 1\nMAP a(b)\n"
      "COMPOUNDRULE 2\nCOMPOUNDRULE (A)*(B)?\nCOMPOUNDRULE AB*\n"
      "PHONE 1\nPHONE AH _\nAF 2\nAF BA\nAF C\n",
      "1\nx/2\n");
  const AffixManager& m = content->Affixes();
  ASSERT_EQ(m.Replacements().size(), 2u);
  // Only the first underscore of a replacement's text becomes a space: "a_b" gives "a b", but
  // "a_b_c" gives "a b_c".
  EXPECT_EQ(m.Replacements()[0].text, u"a b");
  EXPECT_EQ(m.Replacements()[1].text, u"a b_c");
  // BREAK 0 leaves the pattern list empty; it does not fall back to a built-in one.
  EXPECT_TRUE(m.BreakPatterns().empty());
  ASSERT_EQ(m.Maps().size(), 1u);
  EXPECT_EQ(m.Maps()[0].character_set, u"a(b)");
  ASSERT_EQ(m.CompoundRules().size(), 2u);
  // Parentheses are dropped, and the operators stay in the pattern as ordinary elements after
  // their flag.
  EXPECT_EQ(m.CompoundRules()[0].pattern, (std::vector<Flag>{'A', '*', 'B', '?'}));
  EXPECT_EQ(m.CompoundRules()[1].pattern, (std::vector<Flag>{'A', 'B', '*'}));
  EXPECT_EQ(m.Phone().Count(), 1u);
  // With an AF table the text after the slash is a number counted from 1, so "/2" means the second
  // alias, C.
  EXPECT_EQ(FlagsOf(*content, u"x"), (std::vector<Flag>{'C'}));
  // Begin and end come from two separate calls, so this range is valid only because both return
  // the same stored flags.
  EXPECT_EQ(std::vector<Flag>(content->Words().InitializeByAlias(u"1")->begin(),
                              content->Words().InitializeByAlias(u"1")->end()),
            (std::vector<Flag>{'A', 'B'}));
}

TEST(AffixReader, ConversionUsesTheLongestMatchingEntry) {
  auto content = MakeContent("ICONV 3\nICONV b 2\nICONV a 1\nICONV ab 3\n", "1\nx\n");
  const ConvertTable& table = content->Affixes().InputConvertTable();
  ASSERT_EQ(table.Data().size(), 3u);
  // The entries come as b, a, ab and are stored sorted, which the search relies on.
  EXPECT_EQ(table.Data()[0].text, u"a");
  EXPECT_EQ(table.Data()[1].text, u"ab");
  EXPECT_EQ(table.Data()[2].text, u"b");
  std::u16string out;
  // At "a" the entry "ab" wins over "a", giving 3; "x" matches nothing and is copied.
  EXPECT_TRUE(table.Convert(u"abx", out));
  EXPECT_EQ(out, u"3x");
  // The search lands on "ab", which does not begin "ac"; the shorter "a" still applies.
  EXPECT_TRUE(table.Convert(u"ac", out));
  EXPECT_EQ(out, u"1c");
  // Without a match the result is false and the output text is not touched.
  out = u"unchanged";
  EXPECT_FALSE(table.Convert(u"xyz", out));
  EXPECT_EQ(out, u"unchanged");
}

TEST(PhoneTable, PhoneticCodes) {
  struct Case {
    const char* rules;
    std::u16string_view word;
    std::u16string_view code;
  };
  // Letters without a rule drop out of the code. A rule with ^ applies only at the start of the
  // word, so SCHULE gives S and U, while BUSCH gives only U. With < the result is put back and
  // read again: in BAEB, AE becomes E, which the next rule turns into I.
  const Case cases[] = {
      {"PHONE 1\nPHONE A X\n", u"AB", u"X"},
      {"PHONE 1\nPHONE AH- A\n", u"AHA", u"A"},
      {"PHONE 2\nPHONE SCH^ S\nPHONE U U\n", u"SCHULE", u"SU"},
      {"PHONE 2\nPHONE SCH^ S\nPHONE U U\n", u"BUSCH", u"U"},
      {"PHONE 3\nPHONE AE< E\nPHONE E I\nPHONE B B\n", u"BAEB", u"BIB"},
  };
  for (const Case& c : cases) {
    auto content = MakeContent(c.rules, "1\nx\n");
    std::u16string code;
    content->Affixes().Phone().Phonetic(c.word, code);
    EXPECT_EQ(code, c.code) << c.rules;
  }
  auto content = MakeContent("PHONE 1\nPHONE A X\n", "1\nx\n");
  std::u16string code = u"untouched";
  // A word of 257 characters is refused with 0, and the output keeps its old text.
  EXPECT_EQ(content->Affixes().Phone().Phonetic(std::u16string(257, u'A'), code), 0);
  EXPECT_EQ(code, u"untouched");
}

TEST(AffixReader, SuffixConditionsAreStoredReversed) {
  auto content = MakeContent(
      "SFX A Y 2\nSFX A y ies [^aeiou]y\nSFX A 0 s .\nPFX B Y 1\nPFX B 0 re [^r]\n", "1\nx\n");
  const auto& suffixes = content->Affixes().Suffixes();
  ASSERT_EQ(suffixes.size(), 2u);
  // The order of the elements is reversed so that matching can start at the last letter of the
  // word, while a bracket group itself stays readable. The length counts a group as one character,
  // so "y[^aeiou]" is 2, and "." counts as 0.
  EXPECT_EQ(suffixes[0].condition, u"y[^aeiou]");
  EXPECT_EQ(suffixes[0].condition_length, 2);
  EXPECT_EQ(suffixes[1].condition_length, 0);
  EXPECT_EQ(content->Affixes().Prefixes()[0].condition, u"[^r]");
}

TEST(AffixReader, SecondPrefixBlockOfAFlagIsAccepted) {
  bool ok = false;
  MakeContent("PFX A Y 1\nPFX A 0 a .\nPFX A Y 1\nPFX A 0 b .\n", "1\nx\n", &ok);
  EXPECT_TRUE(ok);
  // The same repeated prefix block fails once the flag also names a suffix block.
  MakeContent("SFX A Y 1\nSFX A 0 a .\nPFX A Y 1\nPFX A 0 b .\nPFX A Y 1\nPFX A 0 c .\n", "1\nx\n",
              &ok);
  EXPECT_FALSE(ok);
}

TEST(WordFile, CountLineAndEntries) {
  bool ok = true;
  MakeContent("", "0\nx\n", &ok);
  EXPECT_FALSE(ok);
  MakeContent("", "abc\nx\n", &ok);
  EXPECT_FALSE(ok);
  MakeContent("", "", &ok);
  EXPECT_FALSE(ok);
  // The description may follow a tab or a space. The count says 3 but four entries follow, and the
  // last is still read. Both "bank" lines are kept as homonyms in file order, A before B.
  auto content = MakeContent("", "3\nwork\tst:work po:verb\nplay st:play\nbank/A\nbank/B\n", &ok);
  ASSERT_TRUE(ok);
  const WordStemManager& words = content->Words();
  EXPECT_EQ(words.Morphology(*words.Lookup(u"work")), u"st:work po:verb");
  EXPECT_EQ(words.Morphology(*words.Lookup(u"play")), u"st:play");
  const WordStem* bank = words.Lookup(u"bank");
  ASSERT_NE(bank, nullptr);
  ASSERT_NE(words.NextHomonym(*bank), nullptr);
  EXPECT_EQ(words.AffixFlags(*words.NextHomonym(*bank))[0], 'B');
}

TEST(WordFile, HostileCountsAreBounded) {
  bool ok = false;
  auto content = MakeContent("AM 2147483647\nAM x\n", "4000000000\na\nb\n", &ok);
  EXPECT_FALSE(ok);  // the AM block runs out of lines
  // A count far beyond the real number of lines is accepted for the word file, which simply ends
  // early; an affix block with missing entries fails.
  content = MakeContent("", "4000000000\na\nb\n", &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(content->HasWord(u"b"));
  content = MakeContent("REP 2000000000\nREP a b\n", "1\nx\n", &ok);
  EXPECT_FALSE(ok);
}

TEST(WordFile, LongStripTextsAreBoundsChecked) {
  // A strip text far longer than any stem buffer: the entry can never apply, and never writes
  // past its buffer.
  std::string strip(3000, 'q');
  bool ok = false;
  auto content =
      MakeContent("SFX A Y 1\nSFX A " + strip + " s .\nPFX B Y 1\nPFX B " + strip + " un .\n",
                  "1\nfoo/AB\n", &ok);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(content->HasWord(u"foos"));
  EXPECT_FALSE(content->HasWord(u"unfoo"));
  // This word of 99 characters ends in the suffix and otherwise consists of the strip text's own
  // letter.
  EXPECT_FALSE(content->HasWord(std::u16string(98, u'q') + u"s"));
}

TEST(WordFile, BreakChecksOfManyDashesEnd) {
  auto content = MakeContent("", "1\nx\n");
  // The word has 50 dashes and parts that are not in the list, so each dash is one more place to
  // split in vain.
  std::u16string word;
  for (int i = 0; i < 49; ++i) word += u"-y";
  word += u"-";
  // Every split fails; the depth limit and the budget end the search instead of 2^n checks.
  EXPECT_FALSE(content->HasWord(word));
  // Splitting still works within the limits: each part is the listed word "x".
  EXPECT_TRUE(content->HasWord(u"x-x-x-x-x"));
}

}  // namespace
}  // namespace qw::hunspell
