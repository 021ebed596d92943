// The text, paragraph and tab texts of the HTML writer, and the side-file locations of a target.
#include "formats/html/export/html_export_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/utf.h"
#include "formats/html/export/html_content_exporter.h"
#include "formats/html/export/html_exporter.h"

namespace qw::html {
namespace {

// Views into string literals, which outlive the tables of both tests using this type.
struct TextCase {
  std::u16string_view in;
  std::u16string_view out;
};

TEST(HtmlContentText, EscapedWithTheCharacterTable) {
  // Some characters get a named entity and others a decimal one: U+03D1 is 977, hence &#977;. The
  // paired surrogates of U+1F600 pass through as they are.
  const TextCase cases[] = {
      {u"a&b", u"a&amp;b"},
      {u"a<b>c", u"a&lt;b&gt;c"},
      {u"it's", u"it&#39;s"},
      {u"say \"x\"", u"say &quot;x&quot;"},
      {u"\u00A0\u00E9\u20AC", u"&nbsp;&eacute;&euro;"},
      {u"line\u000Bbreak", u"line<br/>break"},
      {u"page\u000Cbreak\u000Ecolumn", u"page break column"},
      {u"soft\u001Fhyphen", u"soft&shy;hyphen"},
      {u"\u03D1", u"&#977;"},
      {u"tab\there", u"tab\there"},
      // Characters XML cannot hold never reach the page; a lone surrogate is replaced.
      {u"a\u0001\u0008\u0010\u001Eb", u"ab"},
      {u"x\xD800y", u"x\uFFFDy"},
      {u"\U0001F600", u"\U0001F600"},
      {u"", u""},
  };
  // With a tab as the marker, tabs in the text stay unchanged.
  for (const TextCase& c : cases)
    EXPECT_EQ(PreprocessHtmlContentText(c.in, u"\t"), c.out) << Utf16ToUtf8(c.in);
  // The marker goes in verbatim: its own ampersand is not escaped again.
  EXPECT_EQ(PreprocessHtmlContentText(u"a\tb", u"&#9;"), u"a&#9;b");
}

TEST(HtmlContentText, ReplacementsAreFoundFromTheLastCharacterAndTheBuffersServeEveryText) {
  const FastCharacterMultiReplacement::ReplaceTable table = {{u'&', u"&amp;"}, {u'<', u"&lt;"}};
  FastCharacterMultiReplacement replacement;
  struct Case {
    std::u16string_view in;
    std::u16string_view marker;
    // Offsets into the input in descending order. Replacing from the end keeps the earlier offsets
    // valid, although each replacement changes the length.
    std::vector<size_t> positions;
    std::u16string_view out;
  };
  // A tab is listed when the marker differs from it: "->" adds positions 2 and 0 to the
  // ampersand's 1. In the surrogate case the pair fills units 1 and 2, so 3 and 0 are replaced.
  const Case cases[] = {
      {u"a&b<c", u"\t", {3, 1}, u"a&amp;b&lt;c"},
      {u"\t&\t", u"\t", {1}, u"\t&amp;\t"},
      {u"\t&\t", u"->", {2, 1, 0}, u"->&amp;->"},
      // A pair stays whole; a high surrogate before it, and a low one after it, are alone.
      {u"\xD800\xD800\xDC00\xDC00", u"\t", {3, 0}, u"\uFFFD\U00010000\uFFFD"},
      {u"plain", u"\t", {}, u"plain"},
  };
  // One object serves all the cases, so positions or text left from an earlier case would show in
  // a later one, such as "plain", which expects no positions.
  for (const Case& c : cases) {
    std::vector<size_t> positions;
    for (const auto& r : replacement.CreateReplacementInfo(c.in, table, c.marker))
      positions.push_back(r.position);
    EXPECT_EQ(positions, c.positions) << Utf16ToUtf8(c.in);
    EXPECT_EQ(replacement.PerformReplacements(c.in, table, c.marker), c.out) << Utf16ToUtf8(c.in);
  }
  StyleHelper helper;
  EXPECT_EQ(helper.PreprocessHtmlContentText(u"a<b", u"\t"), u"a&lt;b");
  // The second text is shorter than the first, so leftovers of "a&lt;b" would show here.
  EXPECT_EQ(helper.PreprocessHtmlContentText(u"c", u"\t"), u"c");
}

TEST(HtmlContentText, BlankRunsBecomeSpacerunSpans) {
  const std::u16string span = u"<span style='mso-spacerun:yes'>";
  const TextCase cases[] = {
      {u"a b", u"a b"},
      {u"ab", u"ab"},
      {u"", u""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ReplaceSpaceRuns(c.in), c.out) << Utf16ToUtf8(c.in);
  // A single blank between letters stays plain. Two or more, or one at the start of the text,
  // become a span with one no-break space per blank, since HTML would otherwise collapse or drop
  // them.
  EXPECT_EQ(ReplaceSpaceRuns(u"a  b"), u"a" + span + u"\u00A0\u00A0</span>b");
  EXPECT_EQ(ReplaceSpaceRuns(u" a"), span + u"\u00A0</span>a");
  EXPECT_EQ(ReplaceSpaceRuns(u"a b   c"), u"a b" + span + u"\u00A0\u00A0\u00A0</span>c");
}

TEST(HtmlCssTexts, NumbersLengthsAndLineHeights) {
  EXPECT_EQ(FormatTwoDecimals(12), u"12");
  EXPECT_EQ(FormatTwoDecimals(10.5f), u"10.5");
  EXPECT_EQ(FormatTwoDecimals(1.0f / 3), u"0.33");
  EXPECT_EQ(FormatTwoDecimals(-18), u"-18");
  // 0.125 is exact in binary, so this is a true tie, and it rounds up.
  EXPECT_EQ(FormatTwoDecimals(0.125f), u"0.13");
  EXPECT_EQ(GetHtmlSizeInPercents(50), u"50%");
  // Indents come in twentieths of a point: 360 gives 18, negated for a hanging indent. 710 gives
  // 35.5, which is written as a whole 36.
  EXPECT_EQ(GetTextIndentValue(ParagraphFirstLineIndent::Hanging, 360), u"-18pt");
  EXPECT_EQ(GetTextIndentValue(ParagraphFirstLineIndent::Indented, 710), u"36pt");
  EXPECT_EQ(GetTextIndentValue(ParagraphFirstLineIndent::None, 360), u"0pt");
  struct LineCase {
    ParagraphLineSpacing type;
    float spacing;
    std::u16string_view value;
  };
  // AtLeast 200 is 10pt, less than the 11 passed below, and gives a plain 1; 280 is 14pt, exceeds
  // it and is written. The last two types carry their own factor, so their spacing is 0.
  const LineCase lines[] = {
      {ParagraphLineSpacing::Exactly, 240, u"12pt;mso-line-height-rule:exactly"},
      {ParagraphLineSpacing::AtLeast, 200, u"1"},
      {ParagraphLineSpacing::AtLeast, 280, u"14pt"},
      {ParagraphLineSpacing::Multiple, 1.15f, u"1.15"},
      {ParagraphLineSpacing::Sesquialteral, 0, u"1.5"},
      {ParagraphLineSpacing::Double, 0, u"2"},
  };
  for (const LineCase& c : lines)
    EXPECT_EQ(GetLineSpacingValue(c.type, c.spacing, 11), c.value) << Utf16ToUtf8(c.value);
}

TEST(HtmlCssTexts, TabStopsAndHeadings) {
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(2880, TabAlignmentType::Center));
  tabs.Add(TabInfo(8640, TabAlignmentType::Right, TabLeaderType::Dots, {}));
  TabInfo deleted(5000);
  // A deleted tab stays in the collection but must not be written; it would show as 250pt.
  deleted.deleted = true;
  tabs.Add(deleted);
  EXPECT_EQ(CreateTabStops(tabs), u"center 144pt right dotted 432pt");
  // Tab positions keep their fraction, 30 / 20 = 1.5, unlike the text indent above.
  EXPECT_EQ(CreateTabStopAttribute(TabInfo(30, TabAlignmentType::Decimal)), u"decimal 1.5pt");
  EXPECT_EQ(GetParagraphTag(2, false), HtmlTextWriterTag::H2);
  EXPECT_EQ(GetParagraphTag(6, false), HtmlTextWriterTag::H6);
  // HTML has headings h1 to h6, so levels outside 1 to 6 fall back to a paragraph.
  EXPECT_EQ(GetParagraphTag(7, false), HtmlTextWriterTag::P);
  EXPECT_EQ(GetParagraphTag(0, false), HtmlTextWriterTag::P);
  EXPECT_EQ(GetParagraphTag(2, true), HtmlTextWriterTag::P);
}

TEST(HtmlCssTexts, CssStyleTextSkipsEmptyValues) {
  // Values are trimmed before the test for emptiness, so a lone tab is dropped too and leaves no
  // doubled separator.
  EXPECT_EQ(CreateCssStyle({u" a ", u"", u"\t", u"b"}, u' '), u"a b");
  CssStyleCollection style;
  style.Add(u"color", u" red ");
  style.Add(u"margin", u" ");
  style.Add(u"width", u"5px");
  // A blank value takes its property name with it, and no separator follows the last pair.
  EXPECT_EQ(CreateCssStyle(style, u';'), u"color:red;width:5px");
}

TEST(HtmlNotes, NumberFormats) {
  // Index 0 is the text, 1 and 2 are the two numbers in argument order.
  EXPECT_EQ(FormatNoteNumber(u"[%0:s]", u"iv", 4, 3), u"[iv]");
  EXPECT_EQ(FormatNoteNumber(u"%1:d/%2:d %%", u"", 4, 3), u"4/3 %");
  // An unknown index and a lone percent sign are copied unchanged.
  EXPECT_EQ(FormatNoteNumber(u"%9:s %", u"x", 1, 0), u"%9:s %");
}

TEST(HtmlExporterLocations, SideFilesOfATarget) {
  EXPECT_EQ(InitializeUris(u"/docs/report.html", false).files_path, u"/docs/report_files/");
  EXPECT_EQ(InitializeUris(u"/docs/report.html", false).relative_uri, u"report_files/");
  EXPECT_EQ(InitializeUris(u"/docs/report.html", true).relative_uri, u"");
  // A bare name lies in the working directory; an empty target has no side files at all.
  const std::u16string cwd = Utf8ToUtf16(std::filesystem::current_path().string());
  EXPECT_EQ(InitializeUris(u"report.htm", false).files_path,
            cwd + (cwd.ends_with(u"/") ? u"" : u"/") + u"report_files/");
  EXPECT_EQ(InitializeUris(u"", false).files_path, u"");
  EXPECT_EQ(InitializeUris(u"", false).relative_uri, u"");
  EXPECT_EQ(EncodingWebName(65001), u"utf-8");
  EXPECT_EQ(EncodingWebName(1251), u"windows-1251");
  // An unknown code page gives an empty name, not a default encoding.
  EXPECT_EQ(EncodingWebName(12345), u"");
}

}  // namespace
}  // namespace qw::html
