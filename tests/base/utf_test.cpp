#include "base/utf.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(Utf, RoundTripsWellFormedText) {
  const std::u16string text = u"Příliš žluťoučký kůň \U0001F600 Ωμέγα";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

TEST(Utf, ReplacesMalformedUtf8) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},          // stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong lead bytes are never valid
      {"\xE2\x82", u"\uFFFD"},          // truncated at the end
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
      {"\xE2\x82\xAC", u"\u20AC"},      // the euro sign itself is fine
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected) << c.bytes;
}

TEST(Utf, ReplacesUnpairedSurrogates) {
  std::u16string text = u"a";
  text.push_back(0xD800);
  text += u"b";
  text.push_back(0xDC00);
  EXPECT_EQ(Utf16ToUtf8(text),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(Utf, CodePointAtReportsLength) {
  const std::u16string text = u"x\U0001D11E";
  int length = 0;
  EXPECT_EQ(CodePointAt(text, 1, &length), U'\U0001D11E');
  EXPECT_EQ(length, 2);
  EXPECT_EQ(CodePointAt(text, 2, &length), 0xDD1Eu);  // a lone low half stands for itself
  EXPECT_EQ(length, 1);
}

}  // namespace
}  // namespace qw
