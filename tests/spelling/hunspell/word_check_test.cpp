#include <gtest/gtest.h>

#include "hunspell_test_support.h"

namespace qw::hunspell {
namespace {

using testing::MakeContent;

struct CheckCase {
  const char* name;
  const char* aff;
  const char* dic;
  std::vector<const char*> accepted;
  std::vector<const char*> rejected;
};

// Each case is a small dictionary and the words it must accept and reject.
const CheckCase kCases[] = {
    {"Suffix", "SFX S Y 1\nSFX S 0 s .\n", "1\ncat/S\n", {"cat", "cats"}, {"catss", "cas", "ca"}},
    {"PrefixWithSuffixCrossProduct",
     "PFX U Y 1\nPFX U 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
     "1\ndo/US\n",
     {"undo", "dos", "undos"},
     {"unun", "undoss"}},
    {"NoCrossProduct",
     "PFX U N 1\nPFX U 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
     "1\ndo/US\n",
     {"undo", "dos"},
     {"undos"}},
    {"TwoSuffixes",
     "SFX T Y 1\nSFX T 0 ing/S .\nSFX S Y 1\nSFX S 0 s .\n",
     "1\nwalk/T\n",
     {"walk", "walking", "walkings"},
     {"walks"}},
    {"NeedAffix", "NEEDAFFIX X\nSFX S Y 1\nSFX S 0 s .\n", "1\nfoo/XS\n", {"foos"}, {"foo"}},
    {"FullStripOn", "FULLSTRIP\nSFX A Y 1\nSFX A foo bar foo\n", "1\nfoo/A\n", {"bar"}, {}},
    {"FullStripOff", "SFX A Y 1\nSFX A foo bar foo\n", "1\nfoo/A\n", {"foo"}, {"bar"}},
    {"Condition",
     "SFX Y Y 1\nSFX Y y ies [^aeiou]y\n",
     "2\ntry/Y\nplay/Y\n",
     {"tries"},
     {"plaies"}},
    {"Circumfix",
     "CIRCUMFIX X\nPFX A Y 1\nPFX A 0 leg/X .\nSFX B Y 1\nSFX B 0 obb/X .\n",
     "1\nnagy/AB\n",
     {"legnagyobb"},
     {"nagyobb"}},
    // An entry with a dot is an abbreviation: it is found only for a word that had its dot, in
    // any capitalization that reaches the entry ("Inc." of cs_CZ, "Dr." of de_DE).
    {"AbbreviationOnlyWithItsDot",
     "",
     "1\nHello.\n",
     {"Hello.", "HELLO."},
     {"Hello", "HELLO", "hello", "hello."}},
    {"UpperCaseOfLowerWord", "", "1\nhello\n", {"hello", "Hello", "HELLO", "hello."}, {"hELLo"}},
    {"KeepCase", "KEEPCASE K\n", "1\nhello/K\n", {"hello"}, {"Hello", "HELLO"}},
    {"ForbiddenBeatsAffix",
     "FORBIDDENWORD !\nSFX S Y 1\nSFX S 0 s .\n",
     "2\ncat/S\ncats/!\n",
     {"cat"},
     {"cats", "Cats"}},
    {"Numbers", "BREAK 0\n", "1\nx\n", {"12.5", "1,000", "3-4", "5."}, {"-5", "1..2", "5-"}},
    {"BreakOnlyDash",
     "BREAK 1\nBREAK -\n",
     "2\nfoo\nbar\n",
     {"foo-bar"},
     {"-foo", "foo-", "foo-baz"}},
    // Only a pattern's first occurrence splits the word: "dag-os-szel" is not "dag-os" (a word)
    // and "szel", as the hunspell command, which also tries the last occurrence, reads it.
    {"BreakAtTheFirstOccurrenceOnly",
     "BREAK 1\nBREAK -\n",
     "3\ndag\ndag-os\nszel\n",
     {"dag-os", "dag-szel"},
     {"dag-os-szel"}},
    {"DefaultBreakPatterns", "", "2\nfoo\nbar\n", {"foo-bar", "-foo", "foo-", "foo--"}, {"fo-bar"}},
    {"NoBreakPatterns", "BREAK 0\n", "2\nfoo\nbar\n", {"foo"}, {"foo-bar"}},
    {"HiddenCapitalizedForm", "", "1\nNASA\n", {"NASA"}, {"Nasa", "nasa"}},
    {"HiddenFormReplacedByWord", "", "2\nNASA\nNasa\n", {"NASA", "Nasa"}, {"nasa"}},
    {"IgnoredCharacters", "IGNORE -\n", "1\nco-op\n", {"coop", "co-op"}, {"cop"}},
    {"InputConversion",
     "SET UTF-8\nICONV 1\nICONV \xE2\x80\x99 '\n",
     "1\ndon't\n",
     {"don't", "don\xE2\x80\x99t"},
     {}},
    {"CompoundFlag",
     "COMPOUNDFLAG X\nCOMPOUNDMIN 3\n",
     "2\nfoo/X\nbar/X\n",
     {"foobar", "foobarfoo"},
     {"fobar", "foob"}},
    {"CompoundWordMax",
     "COMPOUNDFLAG X\nCOMPOUNDWORDMAX 2\n",
     "2\nfoo/X\nbar/X\n",
     {"foobar"},
     {"foobarfoo"}},
    {"CompoundSyllable",
     "COMPOUNDFLAG X\nCOMPOUNDWORDMAX 2\nCOMPOUNDSYLLABLE 6 aeiou\n",
     "2\nfoo/X\nbar/X\n",
     {"foobarfoo"},
     {}},
    {"CompoundDup",
     "COMPOUNDFLAG X\nCHECKCOMPOUNDDUP\n",
     "2\nfoo/X\nbar/X\n",
     {"foobar"},
     {"foofoo"}},
    {"CompoundTriple",
     "COMPOUNDFLAG X\nCHECKCOMPOUNDTRIPLE\n",
     "2\nbass/X\nsaw/X\n",
     {"sawbass"},
     {"basssaw", "bassaw"}},
    {"SimplifiedTriple",
     "COMPOUNDFLAG X\nCOMPOUNDMIN 2\nCHECKCOMPOUNDTRIPLE\nSIMPLIFIEDTRIPLE\n",
     "2\nbass/X\nsaw/X\n",
     {"bassaw"},
     {"basssaw"}},
    {"CompoundCase",
     "COMPOUNDFLAG X\nCHECKCOMPOUNDCASE\n",
     "3\nfoo/X\nfoo-/X\nBar/X\n",
     {"foo-Bar"},
     {"fooBar"}},
    {"CompoundPattern",
     "COMPOUNDFLAG X\nCOMPOUNDMIN 2\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN o b\n",
     "2\nfoo/X\nbar/X\n",
     {"barfoo"},
     {"foobar"}},
    {"CompoundPatternReplacement",
     "COMPOUNDFLAG X\nCOMPOUNDMIN 2\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN o b z\n",
     "2\nfoo/X\nbar/X\n",
     {"fozar"},
     {}},
    {"CompoundRep",
     "COMPOUNDFLAG X\nCHECKCOMPOUNDREP\nREP 1\nREP tt t\n",
     "3\nbat/X\ntail/X\nbatail\n",
     {"batail", "tailbat"},
     {"battail"}},
    {"CompoundRepOnFirstTwoParts",
     // "tailbat" with a for e is the word "tailbet": no compound may begin with those two parts.
     "COMPOUNDFLAG X\nCOMPOUNDMIN 1\nCHECKCOMPOUNDREP\nREP 1\nREP a e\n",
     "5\nbat/X\ntail/X\nball/X\nbet\ntailbet\n",
     {"battail", "ballbattail", "tailball"},
     {"tailbat", "tailbatball"}},
    {"CompoundRule",
     "COMPOUNDMIN 1\nCOMPOUNDRULE 1\nCOMPOUNDRULE AB*C\n",
     "3\na/A\nb/B\nc/C\n",
     {"abc", "abbc", "ac"},
     {"ab", "bc", "acb"}},
    {"CompoundRulesAndFlagsInTurn",
     // "andra" begins only by a rule; "andra" + "grads" needs "grads" to go on with the rule
     // (it cannot end by its flag), and a failed rule start leaves the flags to later joints.
     "COMPOUNDMIN 1\nCOMPOUNDBEGIN X\nCOMPOUNDEND Y\nONLYINCOMPOUND Z\n"
     "COMPOUNDRULE 1\nCOMPOUNDRULE 4?78\nSFX A Y 1\nSFX A 0 s .\n",
     "4\nandra/7\ngrad/AXY\nandragrads/XZ\nregent/AY\n",
     {"andragradsregent", "gradregent", "grads"},
     {"andragrads", "andragrad"}},
    {"CompoundBeginMiddleEnd",
     "COMPOUNDBEGIN B\nCOMPOUNDMIDDLE M\nCOMPOUNDEND E\n",
     "3\nfoo/B\nbar/M\nbaz/E\n",
     {"foobaz", "foobarbaz", "foobarbarbaz"},
     {"bazfoo", "foobar", "barbaz"}},
    {"CompoundBeginThroughSuffixCarryingMiddle",
     "COMPOUNDBEGIN B\nCOMPOUNDMIDDLE M\nCOMPOUNDEND E\nCOMPOUNDPERMITFLAG P\n"
     "SFX S Y 1\nSFX S 0 s/BMP .\n",
     "2\ntijd/S\nlimiet/E\n",
     {"tijdslimiet", "tijdstijdslimiet", "tijds"},
     {"tijdlimiet", "limiettijds"}},
    {"SuffixedFirstPartNeedsPermitFlag",
     "COMPOUNDBEGIN B\nCOMPOUNDMIDDLE M\nCOMPOUNDEND E\nSFX S Y 1\nSFX S 0 s/BM .\n",
     "2\ntijd/S\nlimiet/E\n",
     {"tijds"},
     {"tijdslimiet", "tijdstijdslimiet"}},
    {"Utf8FlagBytesStayDistinct",
     // \xA1 and \x9F start no UTF-8 sequence: each is a flag of its own.
     "SET UTF-8\nSFX \xA1 Y 1\nSFX \xA1 0 a .\nSFX \x9F Y 1\nSFX \x9F 0 b .\n",
     "2\nfoo/\xA1\nbar/\x9F\n",
     {"fooa", "barb"},
     {"foob", "bara"}},
    {"Utf8FlagsAreBytes",
     // One-character flags of a UTF-8 file are its bytes: "\xC4\x8D" carries the flags \xC4
     // and \x8D of the two blocks.
     "SET UTF-8\nSFX \xC4 Y 1\nSFX \xC4 0 a .\nSFX \x8D Y 1\nSFX \x8D 0 b .\n",
     "2\nfoo/\xC4\x8D\nbar/\xC4\n",
     {"fooa", "foob", "bara"},
     {"barb"}},
    {"TurkishDotlessI",
     "LANG tr_TR\nSET UTF-8\n",
     "3\nalk\xC4\xB1\xC5\x9F\n\xC4\xB1\xC5\x9F\xC4\xB1k\nbilgi\n",
     {"ALKI\xC5\x9E", "I\xC5\x9F\xC4\xB1k", "I\xC5\x9EIK", "B\xC4\xB0LG\xC4\xB0", "Bilgi"},
     {"BILGI", "alkis"}},
    // The two cases below differ from the hunspell command by rule. FORCEUCASE is no keyword of
    // ours: its line is ignored, and a compound ending in a part with its flag is correct in
    // lower case too (the command asks for "Foobar"; Dutch "kostuumdramastraat").
    {"ForceUpperCaseIsNotRead",
     "COMPOUNDFLAG X\nFORCEUCASE U\n",
     "2\nfoo/X\nbar/XU\n",
     {"foobar", "Foobar", "barfoo"},
     {}},
    // A suffix marked ONLYINCOMPOUND is refused only outside compounds, so it may end one: the
    // command keeps it inside ("tijdlimiets" rejected; Dutch "lijnverbindings").
    {"SuffixOnlyInCompoundsMayEndACompound",
     "COMPOUNDBEGIN B\nCOMPOUNDEND E\nONLYINCOMPOUND X\nSFX S Y 1\nSFX S 0 s/BX .\n",
     "2\ntijd/B\nlimiet/ES\n",
     {"tijdlimiets", "tijdlimiet"},
     {"limiets"}},
    // A "ph:" field serves suggestions only; it is no replacement that CHECKCOMPOUNDREP tries
    // (the command rejects "barbaz" and "foobarbaz" by it; Danish "typebesaettermagt").
    {"PhoneticFieldIsNoCompoundReplacement",
     "COMPOUNDFLAG X\nCHECKCOMPOUNDREP\n",
     "4\nfoo/X\nbar/X\nbaz/X\nbarbez/X ph:barbaz\n",
     {"barbaz", "foobarbaz", "barbazfoo"},
     {}},
    // Hungarian syllables: a compound's last part counts less the syllables of its last suffix
    // only when that suffix takes no further suffix, so "kulalak" + "i" keeps the "i" and, with
    // the root's extra part, goes over six (the command subtracts it and accepts both; Hungarian
    // "ittlevokulalakinal").
    {"HungarianSyllablesLessOnlyAFinalSuffix",
     "LANG hu_HU\nCOMPOUNDFLAG Y\nCOMPOUNDWORDMAX 2\nCOMPOUNDROOT y\n"
     "COMPOUNDSYLLABLE 6 aeiou\nSFX U Y 1\nSFX U 0 nal .\nSFX I Y 1\nSFX I 0 i/U .\n",
     "2\nittlevo/Y\nkulalak/YyI\n",
     {"ittlevokulalak", "kulalakinal"},
     {"ittlevokulalaki", "ittlevokulalakinal"}},
    {"ForbiddenCompoundPart",
     "COMPOUNDFLAG X\nFORBIDDENWORD !\n",
     "3\nfoo/X\nbar/X\nfoobar/!\n",
     {"barfoo"},
     {"foobar"}},
    {"ForbiddenWordIsNotSplitAtBreaks",
     "FORBIDDENWORD w\nBREAK 1\nBREAK -\n",
     "4\nfoo\nbar\nfoo-bar/w\nbaz\n",
     {"bar-foo", "foo-baz"},
     {"foo-bar", "Foo-bar", "FOO-BAR"}},
    {"OnlyInCompound",
     "COMPOUNDFLAG X\nONLYINCOMPOUND O\n",
     "2\nfoo/XO\nbar/X\n",
     {"foobar"},
     {"foo"}},
    {"LongFlags", "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\n", "1\ncat/AaBb\n", {"cats"}, {}},
    {"NumericFlags", "FLAG num\nSFX 1000 Y 1\nSFX 1000 0 s .\n", "1\ncat/7,1000\n", {"cats"}, {}},
    // Flag 0 is a flag like any other where the dictionary uses it (as Turkish does): "yapa".
    {"NumericFlagZero",
     "FLAG num\nSFX 0 N 1\nSFX 0 0 a .\nSFX 12 N 1\nSFX 12 0 s .\n",
     "2\nyap/0\nkal/12\n",
     {"yap", "yapa", "kals"},
     {"yaps", "kala"}},
    {"FlagAliases", "AF 1\nAF S\nSFX S Y 1\nSFX S 0 s .\n", "1\ncat/1\n", {"cats"}, {}},
    {"EscapedSlash", "", "1\na\\/b/X\n", {"a/b"}, {"a"}},
    {"Latin2Encoding",
     "SET ISO8859-2\n",
     "1\n\xE8\x61j\n",
     {"\xC4\x8D"
      "aj"},
     {"caj"}},
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; }

class WordCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WordCheck, AcceptsAndRejects) {
  const CheckCase& c = GetParam();
  bool ok = false;
  auto content = MakeContent(c.aff, c.dic, &ok);
  ASSERT_TRUE(ok) << c.name;
  for (const char* word : c.accepted) EXPECT_TRUE(content->HasWord(Utf8ToUtf16(word))) << word;
  for (const char* word : c.rejected) EXPECT_FALSE(content->HasWord(Utf8ToUtf16(word))) << word;
}

INSTANTIATE_TEST_SUITE_P(Cases, WordCheck, ::testing::ValuesIn(kCases), CaseName);

TEST(WordCheckLimits, LongWordsAreMisspeltWithoutLookup) {
  std::string word99(99, 'a');
  auto content = MakeContent("", "2\n" + word99 + "\n" + word99 + "a\n");
  EXPECT_TRUE(content->HasWord(Utf8ToUtf16(word99)));
  EXPECT_FALSE(content->HasWord(Utf8ToUtf16(word99 + "a")));
}

TEST(WordCheckLimits, EmptyAndBlankWordsAreCorrect) {
  auto content = MakeContent("", "1\nx\n");
  EXPECT_TRUE(content->HasWord(u""));
  EXPECT_TRUE(content->HasWord(u"  x  "));
  EXPECT_TRUE(content->HasWord(u"..."));
}

}  // namespace
}  // namespace qw::hunspell
