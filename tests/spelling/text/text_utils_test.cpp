/*
 * Checks the text helpers under the spelling code: letter case, code pages, address recognition
 * and small searches, then the string list built for word files. The helpers are free functions
 * tried on single values. The list is tested first in memory, for how it splits and joins lines,
 * and then through files written and read back in the same code page.
 */
#include "spelling/text/text_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/exception.h"

namespace qw {
namespace {

TEST(TextUtils, CapitalizationTypes) {
  struct Case {
    std::u16string_view text;
    CapitalizationType type;
  };
  // Digits do not count against a case, so "1A" is upper, and text without letters falls to lower.
  // A lone "A" is capitalized, not upper. The sharp s has no single-character capital and does not
  // spoil an upper-case word.
  const Case cases[] = {
      {u"ABC", CapitalizationType::Upper},
      {u"A", CapitalizationType::Capitalized},
      {u"1A", CapitalizationType::Upper},
      {u"aBC", CapitalizationType::Mixed},
      {u"AbC", CapitalizationType::MixedCapitalized},
      {u"123", CapitalizationType::Lower},
      {u"Abc", CapitalizationType::Capitalized},
      {u"abc", CapitalizationType::Lower},
      {u"STRA\u00DFE", CapitalizationType::Upper},
      {u"\u010Cesko", CapitalizationType::Capitalized},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCapitalizationType(c.text), c.type) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(TextUtils, CaseMappingKeepsLengthAndHonoursTurkish) {
  // The sharp s stays as it is instead of growing to "SS", which keeps the length.
  EXPECT_EQ(ToUpper(u"stra\u00DFe"), u"STRA\u00DFE");
  EXPECT_EQ(ToLower(u"\u010CESKO"), u"\u010Desko");
  EXPECT_EQ(ToUpperChar(u'i', 1055), u'\u0130');
  EXPECT_EQ(ToUpperChar(u'i', 1033), u'I');
  EXPECT_EQ(Capitalize(u"hELLO"), u"Hello");
  EXPECT_EQ(CopyCase(u"Abc", u"xyz"), u"Xyz");
  EXPECT_EQ(CopyCase(u"ABC", u"xyz"), u"XYZ");
  // A mixed pattern is not copied letter by letter: the result is simply lower case.
  EXPECT_EQ(CopyCase(u"aBc", u"XyZ"), u"xyz");
}

TEST(TextUtils, TurkicCaseMapsBothIs) {
  // Turkish (1055) and Azeri (1068) pair dotted i with İ and dotless ı with I, in both
  // directions; other languages keep the ASCII pair.
  struct Case {
    char16_t c;
    int32_t language;
    char16_t lower;
    char16_t upper;
  };
  // Each row gives both mappings of one character. Under 1033 the dotted capital still lowers to
  // i, although i does not rise to it.
  const Case cases[] = {
      {u'I', 1055, u'\u0131', u'I'},      {u'i', 1055, u'i', u'\u0130'},
      {u'\u0130', 1055, u'i', u'\u0130'}, {u'\u0131', 1055, u'\u0131', u'I'},
      {u'I', 1068, u'\u0131', u'I'},      {u'I', 1033, u'i', u'I'},
      {u'\u0130', 1033, u'i', u'\u0130'}, {u'A', 1055, u'a', u'A'},
  };
  for (const Case& c : cases) {
    // The cast prints the character's code in a failure message.
    EXPECT_EQ(ToLowerChar(c.c, c.language), c.lower) << int(c.c) << " " << c.language;
    EXPECT_EQ(ToUpperChar(c.c, c.language), c.upper) << int(c.c) << " " << c.language;
  }
  EXPECT_EQ(ToLower(u"ALKI\u015E", 1055), u"alk\u0131\u015F");
}

// Names match by exact case, so "utf-8" is unknown and gives 0. Narrow and wide names are both
// taken.
TEST(TextUtils, CharsetNamesAreExact) {
  EXPECT_EQ(CodePageOfCharsetName(std::string_view("UTF-8")), 65001u);
  EXPECT_EQ(CodePageOfCharsetName(std::string_view("utf-8")), 0u);
  EXPECT_EQ(CodePageOfCharsetName(std::u16string_view(u"ISO8859-2")), 28592u);
  EXPECT_EQ(CodePageOfCharsetName(std::u16string_view(u"microsoft-cp1251")), 1251u);
}

TEST(TextUtils, DecodesCodePages) {
  const uint8_t latin2[] = {0xE8, 0x61};  // "ča" in ISO 8859-2
  EXPECT_EQ(DecodeText(latin2, 28592), u"\u010Da");
  // The same byte 0xE8 is a different letter in another code page, so the number passed in decides
  // the text.
  EXPECT_EQ(DecodeText(latin2, 28591), u"\u00E8a");
  // These three bytes are the UTF-8 byte order mark, which ReadText drops, leaving no text.
  const uint8_t bom_only[] = {0xEF, 0xBB, 0xBF};
  EXPECT_EQ(ReadText(bom_only, 65001), u"");
  std::vector<uint8_t> encoded = EncodeText(u"\u010Da", 1250);
  EXPECT_EQ(encoded, (std::vector<uint8_t>{0xE8, 0x61}));
}

TEST(TextUtils, AlphabetIsUpperCaseLettersOnce) {
  std::u16string alphabet = GetAlphabet(1250, false);
  EXPECT_EQ(alphabet.substr(0, 3), u"ABC");
  EXPECT_NE(alphabet.find(u'\u010C'), std::u16string::npos);  // Č
  EXPECT_EQ(alphabet.find(u'a'), std::u16string::npos);
  EXPECT_EQ(alphabet.find(u'-'), std::u16string::npos);
  // The code page holds this letter in both cases, yet it is listed once.
  EXPECT_EQ(std::count(alphabet.begin(), alphabet.end(), u'\u010C'), 1);
  // The flag adds the lower-case letters.
  EXPECT_NE(GetAlphabet(1250, true).find(u'a'), std::u16string::npos);
}

// The "www" prefix needs more after it and is matched in any case. An e-mail address may have
// blanks around it but not inside, takes exactly one @ and must not end in a dot.
TEST(TextUtils, WebAndEmailAddresses) {
  EXPECT_FALSE(IsWebAddress(u"www"));
  EXPECT_TRUE(IsWebAddress(u"WWW.X"));
  EXPECT_TRUE(IsWebAddress(u"https://example.org"));
  EXPECT_FALSE(IsWebAddress(u"ab"));
  EXPECT_TRUE(IsEmailAddress(u"john@example.org"));
  EXPECT_TRUE(IsEmailAddress(u"  jo_hn-x@example.org "));
  EXPECT_FALSE(IsEmailAddress(u"john@ex@ample.org"));
  EXPECT_FALSE(IsEmailAddress(u"john@example."));
  EXPECT_FALSE(IsEmailAddress(u"john.example.org"));
  EXPECT_FALSE(IsEmailAddress(u"jo hn@example.org"));
}

TEST(TextUtils, SmallStringHelpers) {
  // Positions count from 1, which leaves 0 to mean that the character is absent.
  EXPECT_EQ(CharPosition(u'b', u"abcb"), 2);
  EXPECT_EQ(CharPosition(u'z', u"abc"), 0);
  EXPECT_EQ(CharCount(u'b', u"abcb"), 2);
  EXPECT_TRUE(StartsWithText(u"ab", u"abc"));
  // The part sought comes first, and an empty part does not match, unlike starts_with of the
  // standard library.
  EXPECT_FALSE(StartsWithText(u"", u"abc"));
  EXPECT_TRUE(EndsWithText(u"bc", u"abc"));
  EXPECT_FALSE(EndsWithText(u"", u"abc"));
}

TEST(SpellCheckerStrings, TextSplitsOnEveryLineEnd) {
  SpellCheckerStrings list;
  // "\r\n" is one line end but "\r\r" is two, so the item between them, at index 3, is empty.
  list.SetText(u"one\r\ntwo\nthree\r\rfour");
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.GetItem(3), u"");
  EXPECT_EQ(list.GetItem(4), u"four");
  EXPECT_EQ(list.GetLength(2), 5);
  // Add refuses an empty string although SetText keeps empty lines, so the list still has five
  // items. Text ends each of them, the last included, with "\r\n".
  EXPECT_FALSE(list.Add(u""));
  EXPECT_EQ(list.Text(), u"one\r\ntwo\r\nthree\r\n\r\nfour\r\n");
}

TEST(SpellCheckerStrings, FilesRoundTripInTheirCodePage) {
  const std::filesystem::path dir = std::filesystem::path(QW_BINARY_DIR) / "spelling_text_tmp";
  std::filesystem::create_directories(dir);
  // The letters of both words exist in all three code pages; a letter missing from one could not
  // survive the round trip.
  for (uint32_t code_page : {65001u, 1250u, 28592u}) {
    const std::string path = (dir / ("words" + std::to_string(code_page) + ".txt")).string();
    SpellCheckerStrings out(code_page);
    out.Add(u"\u017Elu\u0165ou\u010Dk\u00FD");
    out.Add(u"k\u016F\u0148");
    ASSERT_TRUE(out.SaveToFile(path));
    // A finished save leaves no .tmp file beside the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::optional<SpellCheckerStrings> in = SpellCheckerStrings::LoadFromFile(path, code_page);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->Count(), 2);
    EXPECT_EQ(in->GetItem(0), u"\u017Elu\u0165ou\u010Dk\u00FD");
    EXPECT_EQ(in->GetItem(1), u"k\u016F\u0148");
    // With two items the valid indexes are 0 and 1; an index past the end or below zero throws.
    EXPECT_THROW((void)in->GetItem(2), ListIndexError);
    EXPECT_THROW((void)in->GetLength(-1), ListIndexError);
  }
  SpellCheckerStrings missing;
  // A file that cannot be opened is reported through the result, an empty optional or false, not
  // by an exception.
  EXPECT_FALSE(SpellCheckerStrings::LoadFromFile((dir / "absent.txt").string()));
  EXPECT_FALSE(missing.SaveToFile((dir / "no_such_dir" / "x.txt").string()));
}

}  // namespace
}  // namespace qw
