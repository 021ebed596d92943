/*
 * Each test hands a small callback to a fresh builder and compares the finished RTF text with an
 * exact string. The cases fix three kinds of rule: how control words, text and braces are
 * separated and escaped, which fallback follows a Unicode escape under a given code page, and
 * where line breaks may appear. The builder holds the state between calls, so the order of calls
 * inside a callback is part of what is tested.
 */
#include "formats/rtf/export/builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "model/core/chunked_string_builder.h"

namespace qw::rtf {
namespace {

std::string Written(const std::function<void(Builder&)>& write, int32_t code_page = 1252) {
  std::unique_ptr<Builder> builder = Builder::Create(code_page);
  write(*builder);
  return Utf16ToUtf8(builder->RtfContent().ToString());
}

TEST(RtfBuilder, SpellsWordsTextAndEscapes) {
  struct Case {
    const char* name;
    std::function<void(Builder&)> write;
    std::string expected;
  };
  // Signed escapes wrap at 16 bits: U+FEFF is 65279, written as 65279 - 65536 = -257, while the
  // direct form keeps 65279. The shape colour drops its alpha and swaps red and blue, so
  // 0xFF0000FF becomes 0xFF0000 = 16711680.
  const std::vector<Case> cases = {
      {"space before text",
       [](Builder& b) {
         b.WriteCommand("\\b");
         b.WriteText(u"Hello");
       },
       "\\b Hello"},
      {"no space before a brace",
       [](Builder& b) {
         b.WriteCommand("\\b");
         b.OpenGroup();
       },
       "\\b{"},
      {"words in a row",
       [](Builder& b) {
         b.WriteCommand("\\b");
         b.WriteCommand("\\i");
       },
       "\\b\\i"},
      {"text escapes", [](Builder& b) { b.WriteText(u"a{b}\\c"); }, "a\\{b\\}\\\\c"},
      {"pcdata escapes", [](Builder& b) { b.WritePCData(u"a{b}\\c\n"); },
       "a\\'7bb\\'7d\\'5cc\\'0a"},
      {"breaks", [](Builder& b) { b.WriteText(u"\t\v\f\x0E"); }, "\\tab \\line \\page \\column "},
      {"no-break space and hidden hyphen",
       [](Builder& b) {
         // The literal is split because "\x1Fb" would be read as one hex escape, b being a hex
         // digit.
         b.WriteText(
             u"a\xA0\x1F"
             u"b");
       },
       "a\\~b"},
      {"latin letter", [](Builder& b) { b.WriteChar(u'\xE9'); }, "\\u233\\'e9"},
      {"above 7FFF is negative", [](Builder& b) { b.WriteChar(u'\xFEFF'); }, "\\u-257\\'3f"},
      // Outside the code page the fallback is a question mark, not the code page's substitute.
      {"outside the code page", [](Builder& b) { b.WriteChar(u'\x0416'); }, "\\u1046\\'3f"},
      {"a CJK character", [](Builder& b) { b.WriteChar(u'\x683C'); }, "\\u26684\\'3f"},
      {"direct escape is unsigned", [](Builder& b) { b.WriteTextDirect(u"\xFEFF", true); },
       "\\u65279\\'3f"},
      {"negative parameter", [](Builder& b) { b.WriteCommand("\\fs", -4); }, "\\fs-4"},
      {"zero parameter", [](Builder& b) { b.WriteCommand("\\pgnhn", 0); }, "\\pgnhn0"},
      {"shape property", [](Builder& b) { b.WriteShapeColorProperty(u"fillColor", 0xFF0000FF); },
       "{\\sp{\\sn fillColor}{\\sv 16711680}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

// U+3042 takes two bytes in code page 932, so a plain question mark follows; half-width U+FF71 has
// the single byte B1 and keeps it (65393 - 65536 = -143).
TEST(RtfBuilder, DoubleByteCodePagesFallBackToAQuestionMark) {
  EXPECT_EQ(Written([](Builder& b) { b.WriteChar(u'\x3042'); }, 932), "\\u12354?");
  EXPECT_EQ(Written([](Builder& b) { b.WriteChar(u'\xFF71'); }, 932), "\\u-143\\'b1");
}

TEST(RtfBuilder, OnlyHexDataIsBrokenIntoLines) {
  const std::vector<uint8_t> bytes(300, 0xAB);
  const std::string out = Written([&bytes](Builder& b) {
    b.WriteText(u"0123456789");
    b.WriteByteArrayAsHex(bytes);
  });
  // 10 characters, then 94 bytes fill the row to 198; the 95th starts a new line.
  ASSERT_EQ(out.find("\r\n"), 10u + 94 * 2);
  // The search starts behind the first two-character break; the next row holds 100 full bytes, as
  // no text precedes it.
  const size_t second = out.find("\r\n", 10 + 94 * 2 + 2);
  EXPECT_EQ(second, 10u + 94 * 2 + 2 + 100 * 2);
  const std::string text(5000, 'x');
  const std::string long_text =
      Written([&text](Builder& b) { b.WriteText(std::u16string(text.begin(), text.end())); });
  EXPECT_EQ(long_text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace qw::rtf
