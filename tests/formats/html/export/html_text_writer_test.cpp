/*
 * Compares the exact text that HtmlTextWriter and CssTextWriter leave in a TextOutput, tabs and
 * line ends included. Attributes and styles are added first and wait in the writer until
 * RenderBeginTag puts them into the tag; RenderEndTag then closes the tag opened last. Each test,
 * and each round of a table loop, takes a fresh output and writer, so no pending attribute, open
 * tag or indent carries over.
 */
#include "formats/html/export/html_text_writer.h"

#include <gtest/gtest.h>

#include "base/exception.h"

namespace qw::html {
namespace {

using Tag = HtmlTextWriterTag;
using Attribute = HtmlTextWriterAttribute;
using Style = HtmlTextWriterStyle;

TEST(HtmlTextWriter, IndentsBlockTagsWithTabsAndCrLf) {
  TextOutput out;
  HtmlTextWriter writer(out);
  writer.RenderBeginTag(Tag::Div);
  writer.Write(u"x");
  writer.RenderEndTag();
  // The end tag follows "x" directly because tabs are written only at the start of a line, and "x"
  // ended none.
  EXPECT_EQ(out.Text(), u"<div>\r\n\tx</div>\r\n");
  EXPECT_EQ(writer.Indent(), 0);

  TextOutput nested_out;
  HtmlTextWriter nested(nested_out);
  nested.RenderBeginTag(Tag::Div);
  nested.RenderBeginTag(Tag::Div);
  nested.Write(u"x");
  nested.RenderEndTag();
  nested.RenderEndTag();
  // The outer end tag does start a line, yet has no tab: the indent is already back at 0 when it
  // is written.
  EXPECT_EQ(nested_out.Text(), u"<div>\r\n\t<div>\r\n\t\tx</div>\r\n</div>\r\n");
}

TEST(HtmlTextWriter, WritesInlineAndEmptyElements) {
  TextOutput out;
  HtmlTextWriter writer(out);
  writer.AddStyleAttribute(Style::Color, u"red");
  writer.RenderBeginTag(Tag::Span);
  writer.Write(u"t");
  writer.RenderEndTag();
  writer.AddAttribute(Attribute::Src, u"a b.png");
  writer.RenderBeginTag(Tag::Img);
  // An image has no end tag in the output, but the pair of calls still leaves the count of open
  // tags at 0.
  writer.RenderEndTag();
  EXPECT_EQ(out.Text(), u"<span style=\"color:red;\">t</span><img src=\"a%20b.png\" />");
  EXPECT_EQ(writer.OpenTagCount(), 0u);
}

TEST(HtmlTextWriter, WritesAttributeValues) {
  struct Case {
    Attribute key;
    std::u16string value;
    std::u16string expected;
  };
  // Href values are escaped for HTML only: & becomes &amp;, while the space in the server path
  // stays, unlike the one in the Src value above, which becomes %20.
  const Case cases[] = {
      {Attribute::Href, u"javascript:go()", u"<a href=\"javascript:go()\">"},
      {Attribute::Href, u"x?a=1&b=2", u"<a href=\"x?a=1&amp;b=2\">"},
      {Attribute::Href, u"\\\\server\\a b", u"<a href=\"\\\\server\\a b\">"},
      // Values the table does not mark for escaping are escaped too: they carry document text.
      {Attribute::Id, u"a\"b<c&d", u"<a id=\"a&quot;b&lt;c&amp;d\">"},
      {Attribute::Name, u"n", u"<a Name=\"n\">"},
      {Attribute::Value, u"v", u"<a Value=\"v\">"},
  };
  for (const Case& c : cases) {
    TextOutput out;
    HtmlTextWriter writer(out);
    writer.AddAttribute(c.key, c.value);
    writer.RenderBeginTag(Tag::A);
    EXPECT_EQ(out.Text(), c.expected);
  }
}

TEST(HtmlTextWriter, RepeatedAttributeKeepsFirstPlaceAndLastValue) {
  TextOutput out;
  HtmlTextWriter writer(out);
  writer.AddAttribute(u"id", u"1");
  writer.AddAttribute(u"class", u"c");
  writer.AddAttribute(u"id", u"2");
  writer.AddValuelessAttribute(u"nowrap");
  writer.AddStyleAttribute(Style::Margin, u"0");
  writer.AddStyleAttribute(Style::Margin, u"0");
  writer.RenderBeginTag(u"td");
  // Setting id again replaces 1 with 2 but keeps its place before class. Styles are not merged
  // that way, so margin appears twice.
  EXPECT_EQ(out.Text(), u"<td id=\"2\" class=\"c\" nowrap style=\"margin:0;margin:0;\">");
}

TEST(HtmlTextWriter, StyleAttributeFollowsPendingStyles) {
  TextOutput out;
  HtmlTextWriter writer(out);
  writer.AddStyleAttribute(Style::Color, u"red");
  writer.AddStyleAttribute(u"margin", u"0");
  // A style given as an attribute makes no second style attribute. Its text goes last, even after
  // the font family added later, and gets no closing semicolon; the empty width is left out.
  writer.AddAttribute(Attribute::Style, u"width:5px");
  writer.AddStyleAttribute(Style::FontFamily, u"\"Times New Roman\"");
  writer.AddStyleAttribute(Style::Width, u"");
  writer.RenderBeginTag(Tag::P);
  EXPECT_EQ(out.Text(),
            u"<p style=\"color:red;margin:0;font-family:&quot;Times New Roman&quot;;width:5px\">");
}

TEST(HtmlTextWriter, UnbalancedEndAndEmptyTextAreErrors) {
  TextOutput out;
  HtmlTextWriter writer(out);
  try {
    writer.RenderEndTag();
    // Reached only if nothing was thrown; FAIL also leaves the test, so the checks below do not
    // run.
    FAIL();
  } catch (const InvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"HTMLTextWriterUnbalancedPop");
  }
  EXPECT_THROW(writer.WriteEncodedText(u""), ArgumentException);
  EXPECT_EQ(out.Text(), u"");
}

TEST(HtmlTextWriter, UnknownTagRendersOnlyItsContent) {
  TextOutput out;
  HtmlTextWriter writer(out);
  writer.AddAttribute(u"id", u"x");
  writer.RenderBeginTag(u"blink");
  writer.Write(u"c");
  writer.RenderEndTag();
  writer.RenderBeginTag(u"EmptyP");
  // Neither the tags nor the pending id reach the output, only the content.
  EXPECT_EQ(out.Text(), u"c");
  EXPECT_EQ(HtmlTextWriter::TagKeyOfName(u"O:P"), Tag::EmptyP);
  EXPECT_EQ(HtmlTextWriter::AttributeKeyOfName(u""), Attribute::Invalid);
  EXPECT_EQ(HtmlTextWriter::TagTypeOfKey(Tag::Li), HtmlTextWriter::TagType::Inline);
  EXPECT_EQ(HtmlTextWriter::TagTypeOfKey(Tag::Br), HtmlTextWriter::TagType::Other);
}

TEST(HtmlTextWriter, WritesTextUrlsAndBreaks) {
  TextOutput out;
  HtmlTextWriter writer(out);
  writer.WriteEncodedText(u"a\u00A0<b>\u00A0");
  writer.WriteBreak();
  writer.WriteEncodedUrl(u"a b/\u00FC?x y");
  writer.Write(u'|');
  writer.WriteEncodedUrlParameter(u"a b/c");
  // This call leaves the tag open for attributes, so the caller writes the closing bracket itself.
  // WriteEndTag adds no line end, unlike RenderEndTag for a div.
  writer.WriteBeginTag(u"div");
  writer.WriteAttribute(u"title", u"\"q\"");
  writer.Write(u'>');
  writer.WriteEndTag(u"div");
  EXPECT_EQ(
      out.Text(),
      u"a&nbsp;&lt;b&gt;&nbsp;<br />a%20b/%c3%bc?x y|a+b%2fc<div title=\"&quot;q&quot;\"></div>");
}

TEST(HtmlTextWriter, WritesLayoutDivs) {
  struct Case {
    WebHorizontalAlign align;
    bool wrap;
    std::u16string expected;
  };
  // NotSet writes no style at all, and Justify comes out as left.
  const Case cases[] = {
      {WebHorizontalAlign::NotSet, true, u"<div>"},
      {WebHorizontalAlign::Center, true, u"<div style=\"text-align:center\">"},
      {WebHorizontalAlign::Right, false, u"<div style=\"text-align:right\" mode=\"nowrap\">"},
      {WebHorizontalAlign::Justify, true, u"<div style=\"text-align:left\">"},
  };
  for (const Case& c : cases) {
    TextOutput out;
    HtmlTextWriter writer(out);
    writer.CurrentLayout().align = c.align;
    writer.CurrentLayout().wrap = c.wrap;
    writer.WriteLayoutDiv();
    EXPECT_EQ(out.Text(), c.expected);
  }
}

TEST(CssTextWriter, WritesDeclarationsRulesAndUrls) {
  TextOutput out;
  CssTextWriter css(out);
  // Blanks just inside the brackets are dropped and the inner one becomes %20; the bare x.png for
  // the list image below gets its url() added.
  css.WriteAttribute(u"background-image", u"url( my pic.png )");
  css.WriteAttribute(Style::Color, u"red");
  css.WriteAttribute(Style::ListStyleImage, u"x.png");
  EXPECT_EQ(out.Text(),
            u"background-image:url(my%20pic.png);color:red;list-style-image:url(x.png);");

  TextOutput rule_out;
  CssTextWriter rule(rule_out);
  rule.WriteBeginCssRule(u"p");
  rule.WriteAttribute(Style::Color, u"red");
  rule.WriteAttribute(Style::MarginTop, u"0pt");
  rule.WriteEndCssRule();
  EXPECT_EQ(rule_out.Text(), u"p { color:red;margin-top:0pt; }\r\n");
  // Style names are matched without regard to case, and an empty name gives Invalid instead of an
  // error.
  EXPECT_EQ(CssTextWriter::GetStyleKey(u"Z-INDEX"), Style::ZIndex);
  EXPECT_EQ(CssTextWriter::GetStyleKey(u""), Style::Invalid);
  EXPECT_TRUE(CssTextWriter::IsStyleEncoded(Style::FontFamily));
}

}  // namespace
}  // namespace qw::html
