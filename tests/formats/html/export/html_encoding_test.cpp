/*
 * Runs tables of input and expected output through the text conversions of the HTML export:
 * element text, attribute values, references back to characters, URL paths, and CSS colours and
 * sizes. The two HTML encoders exist in a returning and an appending form, and the same rows go
 * through both. The last test covers StateBag, the case-blind store for attribute values.
 */
#include "formats/html/export/html_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace qw::html {
namespace {

struct Case {
  std::u16string input;
  std::u16string expected;
};

TEST(HtmlEncoding, EncodesElementText) {
  // Characters such as U+00E9 and U+00A0 become decimal references, while U+20AC and a valid
  // surrogate pair pass unchanged. A surrogate without its partner becomes U+FFFD.
  const Case cases[] = {
      {u"a<b", u"a&lt;b"},
      {u"\"&\"", u"&quot;&amp;&quot;"},
      {u"\u00E9", u"&#233;"},
      {u"\u20AC", u"\u20AC"},
      {u"<>", u"&lt;&gt;"},
      {u"\u00A0x", u"&#160;x"},
      {u"plain", u"plain"},
      // Characters an XML document cannot hold never reach the output.
      {u"a\u0001b\u001Ec", u"abc"},
      {u"t\tn\nr\r", u"t\tn\nr\r"},
      {std::u16string(u"x") + char16_t(0xD800) + u"y", u"x\uFFFDy"},
      {u"\U0001F600", u"\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeHtmlText(c.input), c.expected);
    // The text already in the buffer shows that this form appends and does not overwrite.
    std::u16string out = u"pre";
    EncodeHtmlText(c.input, out);
    EXPECT_EQ(out, u"pre" + c.expected);
  }
}

TEST(HtmlEncoding, EncodesAttributeValues) {
  // Attribute values need less escaping than element text: > and U+00E9 stay as they are. The last
  // row gives its length because the string would otherwise end at the null character.
  const Case cases[] = {
      {u"a&b c", u"a&amp;b c"},
      {u"x>y", u"x>y"},
      {u"\"<\u00E9", u"&quot;&lt;\u00E9"},
      {std::u16string(u"a\0b", 3), u"ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeHtmlAttributeValue(c.input), c.expected);
    std::u16string out;
    EncodeHtmlAttributeValue(c.input, out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(HtmlEncoding, DecodesReferences) {
  // A reference needs its semicolon, so &amp directly before &lt; stays as text. Zero, surrogates
  // and numbers above U+10FFFF turn into U+FFFD.
  const Case cases[] = {
      {u"&lt;p&gt;", u"<p>"},
      {u"&#65;&#x42;", u"AB"},
      {u"&unknown;", u"&unknown;"},
      {u"a & b", u"a & b"},
      {u"&#zz;", u"&zz;"},
      {u"&Dagger;&dagger;", u"\u2021\u2020"},
      // A number beyond U+FFFF is its character, not its low 16 bits.
      {u"&#128512;", u"\U0001F600"},
      {u"&#xD800;&#0;&#x110000;", u"\uFFFD\uFFFD\uFFFD"},
      {u"&#99999999999999999999;", u"&99999999999999999999;"},
      {u"&amp&lt;", u"&amp<"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHtmlText(c.input), c.expected);
  EXPECT_EQ(LookupHtmlEntity(u"quot"), U'"');
  EXPECT_EQ(LookupHtmlEntity(u"nosuchname"), 0u);
}

TEST(HtmlEncoding, EncodesUrlPaths) {
  // Only the part before the question mark is encoded, byte by byte in UTF-8, so U+00FC becomes
  // %c3%bc. An existing % is left alone, which keeps %20 from being encoded twice.
  const Case cases[] = {
      {u"my pic.png", u"my%20pic.png"}, {u"a/\u00FC.png", u"a/%c3%bc.png"},
      {u"x y?q=a b", u"x%20y?q=a b"},   {u"%20", u"%20"},
      {u"a\u0001\u007F", u"a%01%7f"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeUrlPath(c.input), c.expected);
  EXPECT_TRUE(IsUncLikePath(u"\\\\server"));
  EXPECT_TRUE(IsUncLikePath(u"//x"));
  // Two slashes are not enough; something has to follow them.
  EXPECT_FALSE(IsUncLikePath(u"//"));
  EXPECT_TRUE(IsUrlSafeChar(u'_'));
  EXPECT_FALSE(IsUrlSafeChar(u'/'));
  EXPECT_EQ(HexDigitLower(11), u'b');
}

TEST(HtmlEncoding, WritesCssColoursAndSizes) {
  EXPECT_EQ(ColorToCss(0xFFFF0000u), u"#FF0000");
  EXPECT_EQ(ColorToCss(0x00FFFFFFu), u"transparent");
  EXPECT_EQ(ColorToCss(0), u"#FFFFFF");
  // Partly transparent colours are blended onto white: black at alpha 128 leaves 255 - 128 = 127,
  // or 7F. By the same sum alpha 0 black is white, while 00FFFFFF is singled out as transparent.
  EXPECT_EQ(ColorToCss(0x80000000u), u"#7F7F7F");
  EXPECT_EQ(ColorToCss(0xFF000000u), u"#000000");
  EXPECT_EQ(FontSizeToCss(12, GraphicUnit::Point), u"12pt");
  EXPECT_EQ(FontSizeToCss(10.5f, GraphicUnit::Point), u"10.5pt");
  EXPECT_EQ(FontSizeToCss(10.5f, GraphicUnit::Document), u"10.5pt");
  // A pixel font size is cut to a whole number, but the layout conversion rounds: 11 * 96 / 72 =
  // 14.67 gives 15px.
  EXPECT_EQ(FontSizeToCss(12.5f, GraphicUnit::Pixel), u"12px");
  EXPECT_EQ(FontSizeToCss(2, GraphicUnit::Inch), u"2in");
  EXPECT_EQ(LayoutSizeToCssPixels(12, GraphicUnit::Point), u"16px");
  EXPECT_EQ(LayoutSizeToCssPixels(11, GraphicUnit::Point), u"15px");
}

TEST(HtmlEncoding, StateBagIgnoresCaseAndDropsEmptyValues) {
  StateBag bag;
  bag.SetItem(u"Href", u"x.html");
  EXPECT_EQ(bag.GetItem(u"href"), u"x.html");
  bag.SetItem(u"HREF", u"y.html");
  EXPECT_EQ(bag.Count(), 1u);
  EXPECT_EQ(bag.GetItem(u"href"), u"y.html");
  // Storing empty text removes the entry. GetItem returns empty text for a missing name as well,
  // so only Contains tells whether one is there.
  bag.SetItem(u"href", u"");
  EXPECT_FALSE(bag.Contains(u"Href"));
  EXPECT_EQ(bag.GetItem(u"missing"), u"");
}

}  // namespace
}  // namespace qw::html
