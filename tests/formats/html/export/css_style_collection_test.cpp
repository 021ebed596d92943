/*
 * Checks how style declarations are stored, parsed and written out. CssStyleCollection takes a
 * property either by name or by HtmlTextWriterStyle value and still has to give one declaration
 * for it. Over a StateBag its text lives under "style", where WebAttributeCollection presents it
 * as one more attribute. The font helpers at the end fill such a collection from font data.
 */
#include "formats/html/export/css_style_collection.h"

#include <gtest/gtest.h>

#include "base/exception.h"

namespace qw::html {
namespace {

using Style = HtmlTextWriterStyle;
using Keys = std::vector<std::u16string>;

// Both orders are tried because the two kinds of key have to replace each other: whichever Add
// comes last decides the value, and the count stays 1.
TEST(CssStyleCollection, KeepsOneDeclarationPerProperty) {
  CssStyleCollection named_last;
  named_last.Add(Style::Color, u"red");
  named_last.Add(u"color", u"blue");
  EXPECT_EQ(named_last.Keys(), Keys{u"color"});
  EXPECT_EQ(named_last.Value(), u"color:blue;");

  CssStyleCollection key_last;
  key_last.Add(u"color", u"blue");
  key_last.Add(Style::Color, u"red");
  EXPECT_EQ(key_last.Count(), 1u);
  EXPECT_EQ(key_last.GetItem(u"color"), u"red");
  EXPECT_THROW(key_last.Add(u"", u"x"), ArgumentException);
}

// Removing the last declaration leaves an empty text in the bag, whereas Clear takes the entry
// out. Code that looks for a null pointer can therefore tell the two apart.
TEST(CssStyleCollection, EmptyTextDiffersFromNoStyleInTheBag) {
  StateBag bag;
  CssStyleCollection style(&bag);
  style.Add(u"margin", u"0");
  style.Remove(u"margin");
  EXPECT_EQ(style.Value(), u"");
  ASSERT_NE(bag.Find(u"style"), nullptr);
  EXPECT_EQ(*bag.Find(u"style"), std::u16string());
  style.Clear();
  EXPECT_EQ(bag.Find(u"style"), nullptr);
}

TEST(CssStyleCollection, ParsesItsText) {
  struct Case {
    std::u16string text;
    Keys keys;
    std::vector<std::u16string> values;
  };
  // Blanks around a name and before a value are dropped, but those after a value stay, as in "red
  // ". Empty pieces between semicolons are skipped and the later duplicate wins. One piece without
  // a colon discards everything, including the a:1 that was read before it.
  const Case cases[] = {
      {u"color : red ;margin:0", {u"color", u"margin"}, {u"red ", u"0"}},
      {u" ; ;a:1;;b: 2 ; ", {u"a", u"b"}, {u"1", u"2 "}},
      {u"a:1;a:2", {u"a"}, {u"2"}},
      {u"no colon", {}, {}},
      {u"a:1;broken", {}, {}},
      {u"", {}, {}},
  };
  for (const Case& c : cases) {
    CssStyleCollection style;
    style.SetValue(c.text);
    EXPECT_EQ(style.Keys(), c.keys) << std::string(c.text.begin(), c.text.end());
    for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(style.GetItem(c.keys[i]), c.values[i]);
  }
}

TEST(CssStyleCollection, WritingTheTextKeepsEnumeratedEntries) {
  CssStyleCollection style;
  style.Add(Style::Width, u"5px");
  // Setting the text replaces what is stored by name only, so the width added under its enumerated
  // key is still there afterwards.
  style.SetValue(u"color:red");
  EXPECT_EQ(style.Keys(), (Keys{u"color", u"width"}));
  // A name present only under its key is not removed by name.
  style.Remove(u"width");
  EXPECT_EQ(style.GetItem(Style::Width), u"5px");
  style.Remove(Style::Width);
  EXPECT_EQ(style.BuildString(), u"color:red;");
}

TEST(WebAttributeCollection, KeepsBareAttributesAndTheStyleText) {
  StateBag bag;
  WebAttributeCollection attributes(bag);
  attributes.Add(u"nowrap", std::nullopt);
  attributes.Add(u"Title", u"a\"b");
  attributes.Add(u"alt", u"");
  EXPECT_EQ(attributes.Count(), 3u);
  // The order ignores case; an ordinal sort would put Title first. A bare attribute reads as
  // nullopt and an empty one as empty text.
  EXPECT_EQ(attributes.Keys(), (Keys{u"alt", u"nowrap", u"Title"}));
  EXPECT_EQ(attributes.GetItem(u"NOWRAP"), std::nullopt);
  EXPECT_EQ(attributes.GetItem(u"alt"), std::u16string());

  attributes.CssStyle().Add(u"color", u"red");
  EXPECT_EQ(attributes.GetItem(u"Style"), u"color:red;");
  // Writing the attribute replaces the declarations set through CssStyle(): the color added above
  // is missing from both outputs below.
  attributes.Add(u"STYLE", u"margin:0");
  EXPECT_EQ(attributes.CssStyle().GetItem(u"margin"), u"0");

  TextOutput out;
  HtmlTextWriter writer(out);
  attributes.AddAttributes(writer);
  writer.RenderBeginTag(HtmlTextWriterTag::Img);
  // The two ways out differ. Through AddAttributes the empty alt is written as alt="" and the
  // style comes last; Render writes alt bare and keeps the style in its sorted place. The
  // valueless nowrap appears in neither.
  EXPECT_EQ(out.Text(), u"<img alt=\"\" Title=\"a&quot;b\" style=\"margin:0\" />");

  TextOutput direct;
  HtmlTextWriter direct_writer(direct);
  attributes.Render(direct_writer);
  EXPECT_EQ(direct.Text(), u" alt style=\"margin:0\" Title=\"a&quot;b\"");

  StateBag other_bag;
  WebAttributeCollection other(other_bag);
  EXPECT_FALSE(attributes.Equals(other));
  attributes.Remove(u"style");
  // Once removed, the style still reads as empty text and not as nullopt.
  EXPECT_EQ(attributes.GetItem(u"style"), std::u16string());
  attributes.Clear();
  EXPECT_EQ(attributes.Count(), 0u);
  EXPECT_TRUE(attributes.Equals(other));
}

TEST(CssFont, TurnsFontsIntoDeclarations) {
  struct Case {
    std::u16string name;
    std::u16string expected;
  };
  const Case quoting[] = {
      {u"Arial", u"Arial"},
      {u"Times New Roman", u"Times New Roman"},
      {u"Font 2", u"'Font 2'"},
      {u"Win95", u"Win95"},
      {u"a;b}</style>", u"'a;b}\\3c /style>'"},
      {u"O'Neil\\", u"'O\\'Neil\\\\'"},
      {u"", u"''"},
  };
  for (const Case& c : quoting) EXPECT_EQ(QuoteFontFamily(c.name), c.expected);
  // Each decoration brings its own leading space, which is why the declaration further down reads
  // "text-decoration: underline".
  EXPECT_EQ(CssTextDecoration(false, true), u" underline");
  EXPECT_EQ(CssTextDecoration(true, true), u" line-through underline");
  EXPECT_EQ(CssTextDecoration(false, false), u"");

  CssStyleCollection style;
  SetCssColorsAndFont(u"Calibri", 11, GraphicUnit::Point, true, false, false, true, 0xFFFF0000u,
                      0x00FFFFFFu, false, style);
  EXPECT_EQ(style.Value(),
            u"color:#FF0000;background-color:transparent;font-family:Calibri;font-size:11pt;"
            u"font-weight:bold;font-style:normal;text-decoration: underline;");
  CssStyleCollection pixels;
  // The last flag asks for pixels: 12pt * 96 / 72 = 16px.
  SetCssFont(u"Calibri", 12, GraphicUnit::Point, false, true, false, false, true, pixels);
  EXPECT_EQ(pixels.GetItem(u"font-size"), u"16px");
  EXPECT_EQ(pixels.GetItem(u"text-decoration"), u"");
}

}  // namespace
}  // namespace qw::html
