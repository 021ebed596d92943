/*
 * Builds small trees of controls, renders them and compares the exact markup, line breaks and tabs
 * included. A parent owns the children given to Controls().Add, which hands back a reference for
 * building further down. The later tests cover the style sheet, which gives out class names first
 * and writes their rules when rendered, and the image control with its source and alternate text.
 */
#include "formats/html/export/element_controls.h"

#include <gtest/gtest.h>

#include "base/exception.h"
#include "formats/html/export/test_element.h"

namespace qw::html {
namespace {

using Tag = HtmlTextWriterTag;
using testing::RenderToText;

TEST(ElementControls, EmptyControlRendersOnlyItsChildren) {
  EmptyWebControl holder;
  holder.Controls().Add(std::make_unique<HtmlGenericControl>(Tag::P));
  auto& second = holder.Controls().Add(std::make_unique<HtmlGenericControl>(Tag::P));
  // A literal is written as it stands, so its text has to be markup already; the &amp; is not
  // escaped again.
  second.Controls().Add(std::make_unique<HtmlLiteralControl>(u"a&amp;<br/>"));
  EXPECT_EQ(RenderToText(holder), u"<p></p><p>a&amp;<br/></p>");
  EXPECT_TRUE(second.HoldsSingleLiteral());
}

TEST(ElementControls, AnchorsListsAndLiterals) {
  HtmlAnchor anchor;
  anchor.SetHRef(u"#bm");
  anchor.SetName(u"n\"m");
  EXPECT_EQ(anchor.HRef(), u"#bm");
  // An attribute that was not set reads as empty text, and the markup below has no title for it.
  EXPECT_EQ(anchor.Title(), u"");
  EXPECT_EQ(RenderToText(anchor), u"<a href=\"#bm\" name=\"n&quot;m\"></a>");

  NumberingListWebControl list(Tag::Ol, 3, 1);
  list.Controls().Add(std::make_unique<ListItemWebControl>());
  EXPECT_EQ(list.AbstractListIndex(), 3);
  EXPECT_EQ(RenderToText(list), u"<ol>\r\n\t<li></li></ol>\r\n");

  // A literal has no place for children and refuses them with an exception instead of dropping
  // them.
  HtmlLiteralControl literal(u"x");
  EXPECT_THROW(literal.Controls().Add(std::make_unique<HtmlLiteralControl>(u"y")), NotImplemented);

  HtmlGenericControl body(Tag::Body, std::make_unique<HtmlGenericControl>(Tag::Div));
  EXPECT_EQ(body.DataControl()->TagKey(), Tag::Div);
  EXPECT_EQ(body.ToString(), u"HtmlGenericControl <body>");
}

}  // namespace
}  // namespace qw::html

namespace qw::html {
namespace {

TEST(StyleWebControl, NamesClassesByTheHashOfTheirText) {
  StyleWebControl sheet;
  EXPECT_EQ(sheet.RegisterCssClass(u""), u"cs");
  EXPECT_EQ(sheet.RegisterCssClass(u"abc"), u"cs4563");
  EXPECT_EQ(sheet.RegisterCssClass(u"abc"), u"cs4563");
  // Same hash once upper-cased, different text: a class of its own.
  EXPECT_EQ(sheet.RegisterCssClass(u"ABC"), u"cs4563_2");
  sheet.RegisterCommonCssStyle(u"margin:0", u"p");
  // The second registration with the same text adds no rule: the sheet below has one for p and
  // none for h1.
  sheet.RegisterCommonCssStyle(u"margin:0", u"h1");
  sheet.RegisterCssClass(u"font-family:'a</style>&b'");
  TextOutput out;
  HtmlTextWriter writer(out);
  sheet.RenderControl(writer);
  EXPECT_EQ(out.Text(),
            u"<style type=\"text/css\">\r\n\tp {margin:0}\r\n\t.cs{}\r\n\t.cs4563{abc}\r\n"
            u"\t.cs4563_2{ABC}\r\n\t.cs" +
                sheet.RegisterCssClass(u"font-family:'a</style>&b'").substr(2) +
                u"{font-family:'a\\3c /style>\\26 b'}\r\n</style>\r\n");
  // The walk sees the sheet as its class registry; pages carry no script blocks.
  IScriptContainer& registry = sheet;
  // Answering true tells callers that the script block is already there, so they have no need to
  // call the registration, which throws.
  EXPECT_TRUE(registry.IsClientScriptBlockRegistered());
  // Caught by hand because the message is checked too, which EXPECT_THROW alone would not do.
  try {
    registry.RegisterClientScriptBlock();
    FAIL();
  } catch (const NotImplemented& e) {
    EXPECT_EQ(e.Message(), u"RegisterClientScriptBlock");
  }
  EXPECT_EQ(registry.RegisterCssClass(u"abc"), u"cs4563");
}

}  // namespace
}  // namespace qw::html

namespace qw::html {
namespace {

TEST(WebImageControl, WritesSourcesAndAlternateText) {
  struct Case {
    std::u16string url;
    bool empty_alt;
    std::u16string expected;
  };
  // A file URL keeps its space, and its scheme is recognised in upper case, while a relative path
  // gets %20. An empty URL writes no src at all.
  const Case cases[] = {
      {u"FILE:///a b.png", false, u"<img src=\"FILE:///a b.png\" style=\"border-width:0px;\" />"},
      {u"pics/a b.png", true,
       u"<img src=\"pics/a%20b.png\" alt=\"\" style=\"border-width:0px;\" />"},
      {u"", false, u"<img style=\"border-width:0px;\" />"},
  };
  for (const Case& c : cases) {
    WebImageControl image;
    image.SetImageUrl(c.url);
    image.SetGenerateEmptyAlternateText(c.empty_alt);
    TextOutput out;
    HtmlTextWriter writer(out);
    image.RenderControl(writer);
    EXPECT_EQ(out.Text(), c.expected);
  }
  WebImageControl described;
  described.SetAlternateText(u"a \"b\"");
  // The flag only fills a gap: with a real alternate text set, that text is written.
  described.SetGenerateEmptyAlternateText(true);
  EXPECT_EQ(described.AlternateText(), u"a \"b\"");
  TextOutput out;
  HtmlTextWriter writer(out);
  described.RenderControl(writer);
  EXPECT_EQ(out.Text(), u"<img alt=\"a &quot;b&quot;\" style=\"border-width:0px;\" />");
}

}  // namespace
}  // namespace qw::html
