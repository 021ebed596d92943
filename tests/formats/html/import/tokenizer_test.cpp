/*
 * Runs short pieces of markup through HtmlParser and compares the elements it returns with
 * expected ones, mostly as one line of text per element. The reader holds the place in the input
 * and the parser gathers the bytes for encoding detection, so every case starts with a new pair.
 * ParseNext is called until it returns null, and a script body is read by a separate call made
 * right after its opening tag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/import/html_parser.h"

namespace qw::html {
namespace {

// One element as a line: the kind, the identifier, the attributes and the texts.
std::string Describe(const HtmlElement& element) {
  // An anchor with href=/x becomes "O", its number and " HREF=/x". An attribute without a value
  // still gets its "=", as in "NOWRAP=".
  std::u16string out;
  switch (element.ElementType()) {
    case HtmlElementType::Content:
      out = u"C[" + static_cast<const Content&>(element).ContentText() + u"]";
      break;
    case HtmlElementType::Comment:
      out = u"!" + static_cast<const Comment&>(element).CommentText() + u"!";
      break;
    // The cast isn't checked: a new element kind that doesn't derive from Tag needs its own case
    // above. One that does derive from it would be written as "E" until it is told apart here.
    default: {
      const auto& tag = static_cast<const Tag&>(element);
      out = element.ElementType() == HtmlElementType::OpenTag    ? u"O"
            : element.ElementType() == HtmlElementType::CloseTag ? u"/"
                                                                 : u"E";
      out += Utf8ToUtf16(std::to_string(static_cast<int>(tag.NameId())));
      for (const Attribute& a : tag.Attributes()) out += u" " + a.name + u"=" + a.value;
    }
  }
  return Utf16ToUtf8(out);
}

std::vector<std::string> Tokens(std::u16string_view text) {
  HtmlParser parser;
  HtmlCharReader reader(text);
  std::vector<std::string> result;
  while (HtmlElementPtr element = parser.ParseNext(reader)) result.push_back(Describe(*element));
  return result;
}

// Formats the number as Describe does, so the expected lines don't depend on the enumerators'
// values.
std::string Id(HtmlTagNameId id) { return std::to_string(static_cast<int>(id)); }

struct TokenCase {
  std::u16string input;
  std::vector<std::string> expected;
};

TEST(HtmlTokenizer, TurnsMarkupIntoElements) {
  using enum HtmlTagNameId;
  // A slash closes the tag only outside an unquoted value: "id=here/" keeps it, "id=here /" makes
  // the tag self-closed. A "<" that begins no tag starts a new piece of text, so "x < y" gives
  // two. Inside an unquoted value "<" ends the tag and the value is lost, while quotes keep both
  // "<" and ">".
  const std::vector<TokenCase> cases = {
      {u"<b>x</b>", {"O" + Id(Bold), "C[x]", "/" + Id(Bold)}},
      {u"<BR/>", {"E" + Id(LineBreak)}},
      {u"<br />", {"E" + Id(LineBreak)}},
      {u"<br/ >", {"E" + Id(LineBreak)}},
      {u"</br/>", {"/" + Id(Unknown)}},
      {u"<img src=\"a b.png\" alt=x>", {"O" + Id(Img) + " SRC=a b.png ALT=x"}},
      // A "/" that begins an unquoted value is part of it: root-relative links survive.
      {u"<a href=/x>", {"O" + Id(Anchor) + " HREF=/x"}},
      {u"<a id=here/>", {"O" + Id(Anchor) + " ID=here/"}},
      {u"<a id=here />", {"E" + Id(Anchor) + " ID=here"}},
      {u"<p  align = center >", {"O" + Id(Paragraph) + " ALIGN=center"}},
      {u"<td nowrap>", {"O" + Id(TD) + " NOWRAP="}},
      {u"<p class=a class=b>", {"O" + Id(Paragraph) + " CLASS=a CLASS=b"}},
      {u"<!-- a > b -->", {"! a  b !"}},
      {u"<!---->", {"!!"}},
      {u"<!DOCTYPE html>", {"!DOCTYPE html!"}},
      {u"<!-->", {"!--!"}},
      {u"a  \r\n b<br>", {"C[a b]", "O" + Id(LineBreak)}},
      {u" x <br>", {"C[ x ]", "O" + Id(LineBreak)}},
      {u"x < y", {"C[x ]", "C[< y]"}},
      {u"a<<b", {"C[a]", "C[<]", "C[<b]"}},
      {u"<o:p>", {"O" + Id(Namespace)}},
      {u"<xml>", {"O" + Id(Unknown)}},
      {u"<?xml version=\"1.0\"?>", {"O" + Id(Unknown) + " VERSION=1.0 ?="}},
      {u"<p title=\"a<b>\">", {"O" + Id(Paragraph) + " TITLE=a<b>"}},
      {u"<p title=x<b>", {"O" + Id(Paragraph) + " TITLE=", "O" + Id(Bold)}},
      {u"", {}},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Tokens(c.input), c.expected) << Utf16ToUtf8(c.input);
}

// The content text of the same input is "a b", with the run of white space folded into one space.
// The raw text must keep every character read.
TEST(HtmlTokenizer, KeepsRawTextAsRead) {
  HtmlParser parser;
  const std::u16string text = u"a  \r\n b<b class=x>";
  HtmlCharReader reader(text);
  EXPECT_EQ(parser.ParseNext(reader)->RawText(), u"a  \r\n b");
  EXPECT_EQ(parser.ParseNext(reader)->RawText(), u"<b class=x>");
}

TEST(HtmlTokenizer, ReadsScriptBodiesWhole) {
  struct ScriptCase {
    std::u16string input;
    bool has_content;
    std::u16string body;
    bool has_close;
  };
  // An empty body before a closing tag still gives a content element, but input that ends right
  // after the opening tag gives null. Other closing tags such as "</b" stay in the body, and the
  // script's own is found in any case and with a space before its ">".
  const std::vector<ScriptCase> cases = {
      {u"<script>if (a</b) x();</SCRIPT >", true, u"if (a</b) x();", true},
      {u"<script>x < y", true, u"x < y", false},
      {u"<script></script>", true, u"", true},
      {u"<script>", false, u"", false},
  };
  for (const ScriptCase& c : cases) {
    HtmlParser parser;
    HtmlCharReader reader(c.input);
    // Takes the opening script tag, so that the body is read from just behind it.
    ASSERT_TRUE(parser.ParseNext(reader));
    const HtmlParser::ScriptBody body = parser.ParseNextScript(reader);
    EXPECT_EQ(body.content != nullptr, c.has_content) << Utf16ToUtf8(c.input);
    if (body.content) {
      EXPECT_EQ(body.content->ContentText(), c.body);
    }
    EXPECT_EQ(body.close_tag != nullptr, c.has_close) << Utf16ToUtf8(c.input);
    // The body and its closing tag were consumed together, so nothing is left to parse.
    EXPECT_FALSE(parser.ParseNext(reader));
  }
}

TEST(HtmlTokenizer, DetectionBufferKeepsTheFirstTenThousandBytes) {
  std::u16string text(20000, u'a');
  // Index 9999 is the last one kept. The buffer holds one byte per character, so 0x0142 is stored
  // as 0x42.
  text[9999] = u'\u0142';  // low byte 0x42
  HtmlParser parser;
  HtmlCharReader reader(text);
  // The buffer fills while the parser reads, so the elements themselves can be dropped.
  while (parser.ParseNext(reader)) {
  }
  ASSERT_EQ(parser.DetectionBuffer().size(), HtmlParser::kDetectionBufferSize);
  EXPECT_EQ(parser.DetectionBuffer()[9999], 0x42);
}

TEST(HtmlTokenizer, BoundsTheAttributesOfOneTag) {
  std::u16string text = u"<p";
  // Ten more than the limit. The repeated name shows that duplicates count separately.
  for (size_t i = 0; i < HtmlParser::kMaxAttributes + 10; ++i) text += u" a=1";
  text += u">x";
  HtmlParser parser;
  HtmlCharReader reader(text);
  const auto tag = std::dynamic_pointer_cast<Tag>(parser.ParseNext(reader));
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->Attributes().size(), HtmlParser::kMaxAttributes);
  // The surplus attributes are dropped but still read up to the ">", so they don't turn into text.
  EXPECT_EQ(Describe(*parser.ParseNext(reader)), "C[x]");
}

TEST(HtmlTokenizer, KnowsNinetyThreeTagNames) {
  EXPECT_EQ(TagNameTableSize(), 93);
  EXPECT_EQ(GetTagNameId(u"TBODY"), HtmlTagNameId::Tbody);
  // The lookup is by upper-case name only, so callers must convert the name first.
  EXPECT_EQ(GetTagNameId(u"tbody"), HtmlTagNameId::Unknown);
}

}  // namespace
}  // namespace qw::html
