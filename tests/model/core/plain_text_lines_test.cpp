/*
 * Feeds short strings with mixed line breaks to the two line functions and compares exact results.
 * Both take CR LF and LF CR as one break but a doubled CR as two, so blank lines are not lost.
 */
#include "model/core/plain_text_lines.h"

#include <gtest/gtest.h>

#include "base/utf.h"

namespace qw {
namespace {

TEST(PlainTextLines, LinesEndAtEveryKindOfBreak) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  // A break ends a line without opening another: "a\r" gives one line and "a\r\r" adds one empty
  // line, yet empty text still gives one line.
  const Case cases[] = {
      {u"", {u""}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\n\rb", {u"a", u"b"}},
      {u"a\r\rb", {u"a", u"", u"b"}},
      {u"a\n\nb", {u"a", u"", u"b"}},
      {u"a\r", {u"a"}},
      {u"a\r\r", {u"a", u""}},
      {u"\r\n", {u""}},
      {u"x\u00A0y", {u"x y"}},
      {u"a\n\r\n", {u"a", u""}},
      // Controls below CR that end no line.
      {std::u16string(u"\t\v\f\0\x0E|\r", 7), {std::u16string(u"\t\v\f\0\x0E|", 6)}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPlainTextLines(c.text), c.lines) << Utf16ToUtf8(c.text);
}

TEST(PlainTextLines, NoBreakSpacesStayWhenAsked) {
  EXPECT_EQ(GetPlainTextLines(u"x\u00A0y\n\u00A0", NoBreakSpaces::Keep),
            (std::vector<std::u16string>{u"x\u00A0y", u"\u00A0"}));
}

TEST(PlainTextLines, LineBreaksBecomeSpacesWhenParagraphsAreNotAllowed) {
  EXPECT_EQ(ReplaceLineBreaksWithSpaces(u"a\r\nb\n\rc\rd\ne"), u"a b c d e");
  EXPECT_EQ(ReplaceLineBreaksWithSpaces(u"a\r\rb"), u"a  b");
  // The CR made from U+001D must not then be taken for a line break and become a space.
  EXPECT_EQ(ReplaceLineBreaksWithSpaces(u"a\u001Db"), u"a\rb");
  EXPECT_EQ(ReplaceLineBreaksWithSpaces(u""), u"");
}

}  // namespace
}  // namespace qw
