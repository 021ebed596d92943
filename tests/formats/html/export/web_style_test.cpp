/*
 * Checks how a style turns its assigned properties into CSS declarations, how styles merge and
 * copy, and how controls and the writer put them into tags. What runs through the tests is the
 * difference between a property that was assigned and one that merely has its default value:
 * assigned ones are written, survive a merge and count against IsEmpty(). Most tests walk a table
 * whose cases hold a setter as a function, applied to a fresh style or control so that no case
 * affects the next.
 */
#include "formats/html/export/web_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/exception.h"
#include "formats/html/export/test_element.h"
#include "formats/html/export/web_controls.h"

namespace qw::html {
namespace {

using Key = HtmlTextWriterStyle;
using Tag = HtmlTextWriterTag;

// Comparing the whole string also pins the order in which the declarations are written.
std::u16string Declarations(const WebStyle& style) {
  return style.GetStyleAttributes().BuildString();
}

TEST(WebStyle, BorderDeclarations) {
  struct Case {
    WebUnit width;
    WebBorderStyle style;
    const char16_t* expected_width;
    const char16_t* expected_style;
  };
  const Case kCases[] = {
      // A visible width without a style would draw nothing: it gets "solid".
      {WebUnit::Pixel(1), WebBorderStyle::NotSet, u"1px", u"solid"},
      {WebUnit::Pixel(0), WebBorderStyle::NotSet, u"0px", u""},
      {WebUnit(2.5, WebUnitKind::Point), WebBorderStyle::Dotted, u"2.5pt", u"Dotted"},
      {WebUnit(), WebBorderStyle::Double, u"", u"Double"},
  };
  for (const Case& c : kCases) {
    WebStyle style;
    // An empty width or an unset style skips its setter, so the property stays unassigned rather
    // than being assigned its default.
    if (!c.width.IsEmpty()) style.SetBorderWidth(c.width);
    if (c.style != WebBorderStyle::NotSet) style.SetBorderStyle(c.style);
    CssStyleCollection css = style.GetStyleAttributes();
    EXPECT_EQ(css.GetItem(Key::BorderWidth), c.expected_width);
    EXPECT_EQ(css.GetItem(Key::BorderStyle), c.expected_style);
  }
}

TEST(WebStyle, FontDeclarations) {
  struct Case {
    std::function<void(WebFontInfo&)> set;
    const char16_t* decoration;
  };
  // The decoration is put together from the flags that were assigned. The words after "underline"
  // bring their own leading space, which is why "overline" alone starts with one. Flags assigned
  // but all false give "none", while a style whose decoration flags were never touched gives
  // nothing.
  const Case kCases[] = {
      {[](WebFontInfo& f) { f.SetUnderline(true); }, u"underline"},
      {[](WebFontInfo& f) {
         f.SetUnderline(false);
         f.SetOverline(true);
       },
       u" overline"},
      {[](WebFontInfo& f) {
         f.SetUnderline(true);
         f.SetStrikeout(true);
       },
       u"underline line-through"},
      {[](WebFontInfo& f) {
         f.SetUnderline(false);
         f.SetOverline(false);
         f.SetStrikeout(false);
       },
       u"none"},
      {[](WebFontInfo& f) { f.SetBold(false); }, u""},
  };
  for (const Case& c : kCases) {
    WebStyle style;
    c.set(style.Font());
    EXPECT_EQ(style.GetStyleAttributes().GetItem(Key::TextDecoration), c.decoration);
  }

  WebStyle style;
  style.Font().SetNames({u"Arial", u"Times New Roman"});
  // A bare number in a font size means points, so "12" is written as 12pt.
  style.Font().SetSize(WebFontUnit::Parse(u"12"));
  style.Font().SetBold(true);
  // False is an assigned value here, so it is written as "normal" instead of being left out.
  style.Font().SetItalic(false);
  // Colours are ARGB; the alpha byte is dropped on writing, so 0xFFFF0000 becomes #FF0000.
  style.SetForeColor(0xFFFF0000);
  style.SetBackColor(0);  // assigned, but "no colour": nothing is written
  style.SetHeight(WebUnit::Pixel(5));
  EXPECT_EQ(Declarations(style),
            u"color:#FF0000;font-family:Arial,Times New Roman;font-size:12pt;font-style:normal;"
            u"font-weight:bold;height:5px;");
}

TEST(WebStyle, SettersRefuseWhatIsNoSize) {
  struct Case {
    std::function<void(WebStyle&)> set;
    const char16_t* message;
  };
  // A border width refuses a percentage as well as a negative length. The messages are compared
  // literally, including "AValue", which only the height uses.
  const Case kCases[] = {
      {[](WebStyle& s) { s.SetBorderWidth(WebUnit::Percentage(5)); }, u"value"},
      {[](WebStyle& s) { s.SetBorderWidth(WebUnit::Pixel(-1)); }, u"value"},
      {[](WebStyle& s) { s.SetHeight(WebUnit::Pixel(-1)); }, u"AValue"},
      {[](WebStyle& s) { s.SetWidth(WebUnit(-0.5, WebUnitKind::Point)); }, u"value"},
      {[](WebStyle& s) { s.Font().SetSize(WebFontUnit(WebUnit(-2, WebUnitKind::Point))); },
       u"value"},
  };
  for (const Case& c : kCases) {
    WebStyle style;
    try {
      c.set(style);
      // ADD_FAILURE records the miss and lets the remaining cases run, where FAIL would end the
      // test.
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // A setter has to check its value before it marks the property as assigned; otherwise the
    // refused call would leave the style non-empty.
    EXPECT_TRUE(style.IsEmpty());
  }
}

TEST(WebStyle, MergeFillsGapsAndCopyOverwrites) {
  WebStyle source;
  source.SetForeColor(0xFF00FF00);
  source.SetBackColor(0xFF0000FF);
  source.SetWidth(WebUnit::Pixel(7));
  source.SetCssClass(u"from");
  source.Font().SetBold(true);

  WebStyle merged;
  merged.SetForeColor(0xFF112233);
  merged.SetBackColor(0);  // assigned as "no colour": a gap
  merged.Font().SetBold(false);
  // Merging fills only what the target has not assigned. Its own colour stays and so does bold,
  // because false was set on purpose, while background, width and class come from the source.
  merged.MergeWith(&source);
  EXPECT_EQ(merged.ForeColor(), 0xFF112233u);
  EXPECT_EQ(merged.BackColor(), 0xFF0000FFu);
  EXPECT_EQ(merged.Width(), WebUnit::Pixel(7));
  EXPECT_EQ(merged.CssClass(), u"from");
  EXPECT_FALSE(merged.Font().Bold());

  WebStyle copied;
  copied.SetForeColor(0xFF112233);
  // Copying lets the source win wherever it has a value, so the colour set just before is
  // replaced.
  copied.CopyFrom(&source);
  EXPECT_EQ(copied.ForeColor(), 0xFF00FF00u);
  EXPECT_TRUE(copied.Font().Bold());
  // A null source is accepted without an exception.
  copied.MergeWith(nullptr);
  copied.Reset();
  EXPECT_TRUE(copied.IsEmpty());
  EXPECT_EQ(copied.ForeColor(), 0u);

  // A style with a registered class is read-only; one supplying a registered class only adds it.
  WebStyle registered;
  registered.SetRegisteredCssClass(u"cs1");
  EXPECT_THROW(registered.CopyFrom(&source), InvalidOperation);
  EXPECT_THROW(registered.MergeWith(&source), InvalidOperation);
  WebStyle own;
  own.SetCssClass(u"mine");
  own.SetForeColor(0xFF112233);
  own.MergeWith(&registered);
  // The classes are joined with a space, the target's own first.
  EXPECT_EQ(own.CssClass(), u"mine cs1");
  EXPECT_EQ(own.ForeColor(), 0xFF112233u);
}

TEST(WebStyle, FontTextAndDefaults) {
  WebStyle style;
  WebFontInfo& font = style.Font();
  EXPECT_EQ(font.ToString(), u"");
  font.SetName(u"Arial");
  EXPECT_EQ(font.ToString(), u"Arial");
  font.SetSize(WebFontUnit(WebFontSize::XXSmall));
  EXPECT_EQ(font.ToString(), u"Arial, xx-small");
  font.SetName(u"");
  EXPECT_EQ(font.ToString(), u"xx-small");
  // An empty name drops out of the text, but the property still counts as assigned. ClearDefaults
  // is what removes assignments equal to the default: the empty name and the false italic go, the
  // size stays.
  EXPECT_TRUE(style.IsSet(WebStyle::AssignedValue::FontNames));
  font.SetItalic(false);
  font.ClearDefaults();
  EXPECT_FALSE(style.IsSet(WebStyle::AssignedValue::FontNames));
  EXPECT_FALSE(style.IsSet(WebStyle::AssignedValue::FontItalic));
  EXPECT_TRUE(style.IsSet(WebStyle::AssignedValue::FontSize));
}

TEST(WebStyle, ControlsRenderTheirControlStyle) {
  struct Case {
    Tag tag;
    std::function<void(HtmlControl&)> set;
    const char16_t* expected;
  };
  // A width, height or border style on a span or anchor adds display:inline-block in front of the
  // other declarations; a class alone does not.
  const Case kCases[] = {
      {Tag::Span, [](HtmlControl&) {}, u"<span></span>"},
      {Tag::Span, [](HtmlControl& c) { c.SetWidth(WebUnit::Pixel(10)); },
       u"<span style=\"display:inline-block;width:10px;\"></span>"},
      {Tag::A, [](HtmlControl& c) { c.SetBorderStyle(WebBorderStyle::Dashed); },
       u"<a style=\"display:inline-block;border-style:Dashed;\"></a>"},
      // Only spans and anchors are inline elements that need the block to take a size.
      {Tag::Div, [](HtmlControl& c) { c.SetHeight(WebUnit::Pixel(3)); },
       u"<div style=\"height:3px;\">\r\n</div>\r\n"},
      {Tag::Span, [](HtmlControl& c) { c.SetCssClass(u"k"); }, u"<span class=\"k\"></span>"},
      {Tag::Span,
       [](HtmlControl& c) {
         // With a registered class the control writes only that class; the bold set afterwards
         // does not appear as a declaration.
         c.ControlStyle().SetRegisteredCssClass(u"cs9");
         c.Font().SetBold(true);
       },
       u"<span class=\"cs9\"></span>"},
  };
  for (const Case& c : kCases) {
    testing::Element element(c.tag);
    c.set(element);
    EXPECT_EQ(testing::RenderToText(element), c.expected);
  }
  // Reading a style property gives its default without creating the control style, so looking at a
  // control does not change it.
  HtmlControl plain(Tag::Span);
  EXPECT_TRUE(plain.Width().IsEmpty());
  EXPECT_EQ(plain.CssClass(), u"");
  EXPECT_FALSE(plain.ControlStyleCreated());
}

TEST(WebStyle, WriterEntersAStyleAroundATag) {
  struct Case {
    Tag tag;
    bool bold;
    const char16_t* expected;
  };
  // A span that would carry no style is left out altogether, begin and end tag alike, while any
  // other tag is written even when the style is empty.
  const Case kCases[] = {
      {Tag::Span, false, u"x"},
      {Tag::Span, true, u"<span style=\"font-weight:bold;\">x</span>"},
      {Tag::B, false, u"<b>x</b>"},
  };
  for (const Case& c : kCases) {
    WebStyle style;
    if (c.bold) style.Font().SetBold(true);
    TextOutput out;
    HtmlTextWriter writer(out);
    writer.EnterStyle(style, c.tag);
    writer.Write(u"x");
    // Leaving takes the same style and tag as entering, and the count of open tags must be back at
    // 0 even when no tag was written.
    writer.ExitStyle(style, c.tag);
    EXPECT_EQ(out.Text(), c.expected);
    EXPECT_EQ(writer.OpenTagCount(), 0u);
  }
}

}  // namespace
}  // namespace qw::html
