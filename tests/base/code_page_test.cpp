/*
 * Checks the choice of an ANSI code page from a language, the conversion between UTF-16 and code
 * page bytes, and the mapping between font character sets and code pages. Conversions report loss
 * through flags instead of failing: `supported` tells whether the code page is known, `complete`
 * whether each character had a counterpart. The UI language and the override are process-wide
 * settings, so the test that changes them sets them back.
 */
#include "base/code_page.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(CodePage, AnsiCodePageFollowsTheUiLanguage) {
  struct Case {
    const char* language;
    int32_t code_page;
  };
  // The region matters for Chinese, 936 against 950, and an unknown language falls back to 1252.
  const Case cases[] = {{"cs", 1250}, {"pl-PL", 1250},   {"sk", 1250},   {"hu", 1250},
                        {"ru", 1251}, {"uk-UA", 1251},   {"de", 1252},   {"en-US", 1252},
                        {"es", 1252}, {"fr", 1252},      {"it", 1252},   {"pt-BR", 1252},
                        {"tr", 1254}, {"el", 1253},      {"zh-CN", 936}, {"zh-TW", 950},
                        {"ja", 932},  {"sr-Latn", 1250}, {"xx", 1252}};
  for (const Case& c : cases)
    EXPECT_EQ(AnsiCodePageForLanguage(c.language), c.code_page) << c.language;

  SetUiLanguageForCodePage("cs");
  EXPECT_EQ(SystemAnsiCodePage(), 1250);
  // The override wins over the language until it is set to 0, after which the language decides
  // again.
  SetSystemAnsiCodePageOverride(1251);
  EXPECT_EQ(SystemAnsiCodePage(), 1251);
  SetSystemAnsiCodePageOverride(0);
  SetUiLanguageForCodePage("en");
  EXPECT_EQ(SystemAnsiCodePage(), 1252);
}

TEST(CodePage, RoundTripsAndReportsWhatDoesNotFit) {
  // "Žluťoučký kůň" in windows-1250.
  const std::string czech_bytes = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";
  DecodedText decoded = DecodeCodePage(1250, czech_bytes);
  ASSERT_TRUE(decoded.supported);
  EXPECT_TRUE(decoded.complete);
  EXPECT_EQ(decoded.text, u"Žluťoučký kůň");

  EncodedBytes encoded = EncodeCodePage(1250, decoded.text);
  EXPECT_TRUE(encoded.complete);
  EXPECT_EQ(std::string(encoded.bytes.begin(), encoded.bytes.end()), czech_bytes);

  // "ť" has no byte in windows-1252, and no best-fit "t" may stand in for it silently.
  EncodedBytes western = EncodeCodePage(1252, u"ťa");
  EXPECT_FALSE(western.complete);
  // A character without a byte still takes one placeholder byte, so "ťa" gives two bytes.
  EXPECT_EQ(western.bytes.size(), 2u);
  EXPECT_NE(western.bytes[0], 't');
  EXPECT_FALSE(CanEncodeInCodePage(1252, u"ť"));
  EXPECT_TRUE(CanEncodeInCodePage(1252, u"é€"));

  // Asked for, a best-fit look-alike stands in; a character with none is still a hole.
  EncodedBytes fitted = EncodeCodePage(1252, u"\uFF21\u0416", CodePageMapping::BestFit);
  EXPECT_FALSE(fitted.complete);
  ASSERT_EQ(fitted.bytes.size(), 2u);
  EXPECT_EQ(fitted.bytes[0], 'A');
  // The default mapping is the strict one: the same fullwidth A does not fit without BestFit.
  EXPECT_FALSE(EncodeCodePage(1252, u"\uFF21").complete);

  // A byte that starts no character, and a lead byte cut off at the end.
  for (int32_t cp : {65001, 932}) {
    // 0xFF occurs nowhere in valid UTF-8, and 0x82 needs a trail byte in 932. Either one becomes a
    // single U+FFFD, and the "a" before it survives.
    DecodedText hole = DecodeCodePage(cp, std::string_view(cp == 932 ? "a\x82" : "a\xFF", 2));
    EXPECT_FALSE(hole.complete) << cp;
    EXPECT_EQ(hole.text, u"a\uFFFD") << cp;
  }
}

TEST(CodePage, CommonWindowsCodePagesAreAvailable) {
  for (int32_t cp : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
                     437, 850, 65001})
    EXPECT_TRUE(IsCodePageSupported(cp)) << cp;
  EXPECT_FALSE(IsCodePageSupported(12345));
  DecodedText none = DecodeCodePage(12345, std::string_view("a"));
  EXPECT_FALSE(none.supported);
  EXPECT_EQ(DecodeCodePage(932, std::string_view("\x82\xA0", 2)).text, u"あ");
}

}  // namespace
}  // namespace qw

namespace qw {

TEST(CodePage, FontCharacterSetsNameTheirCodePages) {
  // Character sets 1 and -1 name no code page and give 0.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 1252},   {2, kSymbolCodePage}, {77, 10000}, {128, 932}, {130, 1361}, {163, 1258},
      {204, 1251}, {222, 874},           {238, 1250}, {255, 437}, {1, 0},      {-1, 0}};
  for (const auto& [charset, code_page] : cases)
    EXPECT_EQ(CharsetToCodePage(charset), code_page) << charset;
  EXPECT_EQ(CodePageToCharset(1250), 238);
  EXPECT_EQ(CodePageToCharset(kSymbolCodePage), 2);
  // An unknown code page gives character set 0, the same one that stands for 1252.
  EXPECT_EQ(CodePageToCharset(12345), 0);
}

}  // namespace qw
