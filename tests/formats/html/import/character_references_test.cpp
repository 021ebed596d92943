/*
 * Checks ReplaceSpecialSymbols against hand-picked inputs, then against a list of entity names
 * read from disk. The first test fixes the edge cases, the second the completeness of the name
 * table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/import/character_references.h"

namespace qw::html {
namespace {

TEST(HtmlCharacterReferences, DecodeOnceAndLeaveTheRest) {
  // Decoded output is not scanned again, so "&amp;lt;" stops at "&lt;". Names match by case:
  // "&Agrave;" and "&agrave;" differ, and "&AMP;" stays as typed.
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"&amp;", u"&"},
      {u"&amp;lt;", u"&lt;"},
      {u"&nbsp x", u"\u00A0 x"},
      {u"&copy2024", u"&copy2024"},
      {u"&AMP;", u"&AMP;"},
      {u"&Agrave;&agrave;", u"\u00C0\u00E0"},
      {u"&#65;&#x41;&#X41;", u"AAA"},
      {u"&#128;&#8364;", u"\u20AC\u20AC"},
      {u"&#0;", u"&#0;"},
      {u"&#;", u"&#;"},
      {u"a & b", u"a & b"},
      {u"a&&b", u"a&&b"},
      {u"a&", u"a&"},
      {u"s&shy;o\u00ADft", u"soft"},
      {u"&sbquo;&lrm;&rlm;", u"&sbquo;&lrm;&rlm;"},
      {u"&apos;", u"'"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&#xD800;&#x110000;", u"\uFFFD\uFFFD"},
      {u"&#99999999999;", u"&#99999999999;"},
      {u"", u""},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(ReplaceSpecialSymbols(input), expected) << Utf16ToUtf8(input);
}

// The oracle lists "name code-point" lines as python3's html.entities.name2codepoint gives them.
TEST(HtmlCharacterReferences, EveryNameDecodesAsHtml401Says) {
  std::ifstream file(std::string(QW_SOURCE_DIR) + "/tests/formats/html/import/entity_oracle.txt");
  ASSERT_TRUE(file);
  std::string name;
  uint32_t code = 0;
  int count = 0;
  // Extraction also stops at a malformed line, which the count after the loop would reveal.
  while (file >> name >> code) {
    ++count;
    std::u16string expected;
    expected += static_cast<char16_t>(code);
    // U+00AD is the one code expected to vanish, as in the "s&shy;o" case above.
    EXPECT_EQ(ReplaceSpecialSymbols(u"&" + Utf8ToUtf16(name) + u";"),
              code == 0xAD ? std::u16string() : expected)
        << name;
  }
  EXPECT_EQ(count, 250);
  EXPECT_EQ(SpecialSymbolTableSize(), 250);
}

}  // namespace
}  // namespace qw::html
