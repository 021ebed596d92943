/*
 * Feeds short pieces of markup to the importer and checks the model that results: the story's
 * text, the formatting of single runs, fields, bookmarks and paragraph properties. ReadHtml does
 * the import for most tests, and RunFormatting then finds a run by its exact text, which is why
 * the markup uses a different letter or digit for each run. Tests that need marks or lowered
 * budgets create the importer themselves, as those must be set before Import. The file also checks
 * how the format rates a stream as HTML and which message refuses an oversized page.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/html/import/html_format.h"
#include "formats/html/import/html_importer.h"
#include "formats/html/import/html_read.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::html {
namespace {

TEST(HtmlImporter, TextAndParagraphs) {
  // In the expected text "|" separates paragraphs and "\v" is a line break inside one. Some
  // literals are split after a hex escape, because \x takes every hex digit that follows: "\x01a"
  // would be a single character.
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"", u""},
      {"<b>x</b>", u"x"},
      {"<p>x<p>y", u"x|y"},
      {"<p>x</p><p>y</p>", u"x|y"},
      {"a</p>b", u"a|b"},
      {"lost<html>kept", u"kept"},
      {"<p> x  y </p>", u"x y "},
      {"<style>p{color:red}</style><p>x</p>", u"x"},
      {"<style/><p>x</p>", u"x"},
      {"<script>if (a<b) x();</script>y", u"y"},
      {"<noscript>n</noscript>", u"n"},
      {"<title>T</title>x", u"x"},
      {"<iframe>i</iframe>x", u"x"},
      {"<select><option>One<option>Two</select>", u"OneTwo"},
      {"x<br>", u"x"},
      {"a<br>b", u"a\vb"},
      {"<q>x</q>", u"\"x\""},
      {"<hr>x<hr/>", u"x"},
      {"<pre>a  b\n  c</pre>", u"a  b|  c"},
      {"&amp;lt; &#65;", u"&lt; A"},
      {"<p>a &nbsp b</p>", u"a \u00A0 b"},
      {"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><o:p>&nbsp;</o:p>x", u"|x"},
      {"<o:p>&nbsp;</o:p>x", u"\u00A0x"},
      // Control characters, raw or as references, are no text; a tab is a space.
      {"<p>\x01"
       "a\x07\x13"
       "b&#1;&#x15;\tc</p>",
       u"ab c"},
      {"<pre>\x08"
       "a\x05</pre>",
       u"a"},
  };
  // The input is printed with a failure, since all cases share this one line.
  for (const auto& [input, expected] : cases) EXPECT_EQ(ReadHtml(input).text, expected) << input;
}

TEST(HtmlImporter, LineBreakSubstitutes) {
  const std::vector<std::pair<LineBreakSubstitute, std::u16string>> cases = {
      {LineBreakSubstitute::None, u"a\vb"},
      {LineBreakSubstitute::Space, u"a b"},
      {LineBreakSubstitute::Paragraph, u"a|b"},
  };
  // The same markup is read with each setting: the br becomes a break in the line, a space, or the
  // end of the paragraph.
  for (const auto& [substitute, expected] : cases) {
    auto options = std::make_shared<HtmlDocumentImporterOptions>();
    options->SetLineBreakSubstitute(substitute);
    EXPECT_EQ(ReadHtml("a<br>b", options).text, expected);
  }
}

TEST(HtmlImporter, InlineTagsInterleave) {
  // The tags close in the wrong order. The </b> must end bold alone and leave italic on, so "2"
  // has both and "3" is italic only; treating the tags as a strict tree would end both at "2".
  const HtmlRead read = ReadHtml("<b>1<i>2</b>3</i>");
  EXPECT_TRUE(RunFormatting(read, u"1").font_bold);
  EXPECT_FALSE(RunFormatting(read, u"1").font_italic);
  EXPECT_TRUE(RunFormatting(read, u"2").font_bold);
  EXPECT_TRUE(RunFormatting(read, u"2").font_italic);
  EXPECT_FALSE(RunFormatting(read, u"3").font_bold);
  EXPECT_TRUE(RunFormatting(read, u"3").font_italic);
}

TEST(HtmlImporter, FontSizes) {
  const HtmlRead read = ReadHtml(
      "<font size=5 color=red face=' ,Arial,Helvetica'>a</font><font size=+2>b</font>"
      "<font size=+1>c</font><font size=abc>d</font><code>e</code>");
  // Sizes are stored doubled: 36 is 18 points. The default is 24, and size=abc on "d" leaves it.
  // "b" at +2 is two steps above the default, 36, while "c" at +1 is 48, one step above the 36 of
  // "b".
  EXPECT_EQ(RunFormatting(read, u"a").double_font_size, 36);
  // The list starts with a blank name, which is passed over for the first real one.
  EXPECT_EQ(RunFormatting(read, u"a").font_name, u"Arial");
  EXPECT_EQ(RunFormatting(read, u"b").double_font_size, 36);
  EXPECT_EQ(RunFormatting(read, u"c").double_font_size, 48);
  EXPECT_EQ(RunFormatting(read, u"d").double_font_size, 24);
  EXPECT_EQ(RunFormatting(read, u"e").font_name, u"Courier New");
  EXPECT_EQ(RunFormatting(read, u"e").double_font_size, 20);

  // Each call moves the object one step up from where the last call left it. Five calls show the
  // top: after 72 the size stays at 72.
  HtmlFontSize size;
  std::vector<int32_t> larger;
  for (int i = 0; i < 5; ++i) larger.push_back(size.GetLargerDoubleFontSize());
  EXPECT_EQ(larger, (std::vector<int32_t>{27, 36, 48, 72, 72}));
}

TEST(HtmlImporter, AnchorsMakeLinksAndBookmarks) {
  const HtmlRead read = ReadHtml(
      "<a href=other.htm#top title=T target=_blank>t</a> <a name=here>u</a>"
      "<a id=Sec2 /><a href=x></a>v");
  const PieceTable& piece_table = *read.model->MainPieceTable();
  EXPECT_EQ(read.text, u"t uv");
  // The page has two tags with href, but the second encloses nothing and leaves no field.
  EXPECT_EQ(piece_table.Fields().Count(), 1);
  EXPECT_NE(piece_table.Marks().Bookmarks().FindByName(u"here"), nullptr);
  // An id names a bookmark as a name attribute does, even on an anchor without content, and keeps
  // its capitals.
  EXPECT_NE(piece_table.Marks().Bookmarks().FindByName(u"Sec2"), nullptr);
}

TEST(HtmlImporter, HyperlinksKeepTheirAnchorToolTipAndTarget) {
  struct Case {
    const char* html;
    // The address is split at "#": "other.htm#top" gives "other.htm" here and "top" as the anchor,
    // and "#sec2" leaves this empty. Attributes the tag lacks are expected as empty strings.
    const char16_t* navigate_uri;
    const char16_t* anchor;
    const char16_t* tool_tip;
    const char16_t* target;
  };
  const Case cases[] = {
      {"<a href=#sec2>x</a>", u"", u"sec2", u"", u""},
      {"<a href=other.htm#top title=T target=_blank>x</a>", u"other.htm", u"top", u"T", u"_blank"},
      {"<a href='https://example.test/a b'>x</a>", u"https://example.test/a b", u"", u"", u""},
      // A script address stays an inert link: nothing runs it while the page opens.
      {"<a href='javascript:alert(1)'>x</a>", u"javascript:alert(1)", u"", u"", u""},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    const PieceTable& story = *read.model->MainPieceTable();
    // An assertion, because the next line takes the first field of the story.
    ASSERT_EQ(story.Fields().Count(), 1) << c.html;
    const HyperlinkInfo& info = story.GetHyperlinkInfo(*story.Fields()[0]);
    EXPECT_EQ(info.navigate_uri, c.navigate_uri) << c.html;
    EXPECT_EQ(info.anchor, c.anchor) << c.html;
    EXPECT_EQ(info.tool_tip, c.tool_tip) << c.html;
    EXPECT_EQ(info.target, c.target) << c.html;
    // The link is a field, and StoryText leaves its code out, so the text must be just what the
    // reader of the page would see.
    EXPECT_EQ(read.text, u"x") << c.html;
  }
}

TEST(HtmlImporter, TitlesAndUnreadableFontValuesLeaveTheText) {
  // A title written as an empty element must not swallow what follows it as if it were still open;
  // "x" has to survive.
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"<title/>x", u"x"},
      {"<head><title/></head><body>x</body>", u"x"},
      {"<title>dropped</title><p>x</p>", u"x"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(ReadHtml(input).text, expected) << input;
  // An unknown color name and a size that is no number are both dropped: the color stays unset, 0,
  // and the size stays at the default 24, which is 12 points.
  const HtmlRead read = ReadHtml("<font color=nonsense size=abc>x</font>");
  EXPECT_EQ(RunFormatting(read, u"x").fore_color, 0);
  EXPECT_EQ(RunFormatting(read, u"x").double_font_size, 24);
}

TEST(HtmlImporter, NestedLinkInsideNamedAnchorKeepsTheOuterBookmark) {
  // The inner anchor opens while the outer one is still open. Closing it must not lose the outer
  // name, and "c" after it still belongs to the text.
  const HtmlRead read = ReadHtml("<a name=outer>a<a href=#x>b</a>c</a>");
  const PieceTable& piece_table = *read.model->MainPieceTable();
  EXPECT_EQ(read.text, u"abc");
  EXPECT_NE(piece_table.Marks().Bookmarks().FindByName(u"outer"), nullptr);
}

TEST(HtmlImporter, ByteOrderMarkWinsOverMeta) {
  // After the mark the bytes C5 A1 are one UTF-8 character, U+0161. Had the meta tag's
  // windows-1250 been used, they would have come out as two characters.
  const HtmlRead utf8 = ReadHtml("\xEF\xBB\xBF<meta charset=windows-1250><p>\xC5\xA1</p>");
  EXPECT_EQ(utf8.text, u"\u0161");
  // Without the mark the meta tag decides, and byte 9A of windows-1250 is the same U+0161.
  const HtmlRead meta = ReadHtml("<meta charset=windows-1250><p>\x9A</p>");
  EXPECT_EQ(meta.text, u"\u0161");
}

TEST(HtmlImporter, FragmentMarks) {
  auto model = DocumentModel::Create();
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  // The marks have to be registered before the import, as their positions are noted while the page
  // is read.
  importer.RegisterCommentMarksToCollectPositions({u"StartFragment", u"EndFragment"});
  MemoryStream stream(std::string_view("<p>a<!--StartFragment-->bc<!--EndFragment-->d"));
  importer.Import(&stream);
  // Positions count characters of the text "abcd": the first comment stands after "a", so 1, and
  // the second after "abc", so 3. The comments themselves take no room. A name that was not
  // registered gives -1.
  EXPECT_EQ(importer.GetMarkPosition(u"StartFragment"), 1);
  EXPECT_EQ(importer.GetMarkPosition(u"EndFragment"), 3);
  EXPECT_EQ(importer.GetMarkPosition(u"Other"), -1);
}

TEST(HtmlFormat, RatesByTheFirstElement) {
  // The rating looks at the very start of the stream: a comment, an html tag or a doctype counts,
  // while even one space before the html tag brings it down to 0. The empty stream is rated 0 as
  // well.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"<!-- c -->", 16383},
      {"<html>", 16383},
      {"<!DOCTYPE html>", 16383},
      {"text", 0},
      {" <html>", 0},
      {"<br/>", 0},
      {"", 0},
  };
  HtmlDocumentImporter importer;
  for (const auto& [input, rating] : cases) {
    MemoryStream stream(std::string_view(input.data(), input.size()));
    EXPECT_EQ(importer.Calculate(stream), rating) << input;
  }
}

}  // namespace
}  // namespace qw::html

namespace qw::html {
namespace {

// The empty paragraph a closing block leaves at the end goes, and the block's paragraph keeps
// its own properties.
TEST(HtmlImporter, TrailingEmptyParagraphGoesAndTheLastBlockKeepsItsProperties) {
  struct Case {
    const char* html;
    const char16_t* text;
    // 0 stands for a paragraph that is no heading.
    int32_t outline_level;
    ParagraphAlignment alignment;
  };
  // In the last case the final paragraph is plain text after a heading, so the heading's level
  // must not spill over to it. In the others the last block's own level or alignment has to
  // survive the removal of the empty paragraph behind it.
  const std::vector<Case> cases = {
      {"<h1>x</h1>", u"x", 1, ParagraphAlignment::Left},
      {"<p>a</p><h2 align=right>x</h2>", u"a|x", 2, ParagraphAlignment::Right},
      {"<p align=center>x</p>", u"x", 0, ParagraphAlignment::Center},
      {"<p style='text-align:center'>x</p><p></p>", u"x", 0, ParagraphAlignment::Center},
      {"<h1>a</h1>x", u"a|x", 0, ParagraphAlignment::Left},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    EXPECT_EQ(read.text, c.text) << c.html;
    const PieceTable& piece_table = *read.model->MainPieceTable();
    // Taken by count, so that it is the paragraph left at the end after the import has tidied up.
    const Paragraph& last = *piece_table.Paragraphs()[piece_table.Paragraphs().Count() - 1];
    EXPECT_EQ(last.ParagraphProperties().OutlineLevel(), c.outline_level) << c.html;
    EXPECT_EQ(last.ParagraphProperties().Alignment(), c.alignment) << c.html;
  }
  // The temporary read lives until the end of the full expression, so the reference into its model
  // is still valid when the field is read. It must not be kept in a variable.
  EXPECT_TRUE(RunFormatting(ReadHtml("<h1>x</h1>"), u"x").font_bold);
  EXPECT_EQ(RunFormatting(ReadHtml("<h1>x</h1>"), u"x").double_font_size, 48);
}

}  // namespace
}  // namespace qw::html

namespace qw::html {
namespace {

// What reading the page answers with the paragraph and cell budgets lowered: the refusal, or
// nothing.
std::u16string ErrorWithBudgets(const std::string& html, int64_t paragraphs, int64_t cells) {
  auto model = DocumentModel::Create();
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  // Both budgets must be in place before Import, which checks them while it reads.
  importer.SetMaxParagraphCount(paragraphs);
  importer.SetMaxTableCellCount(cells);
  MemoryStream stream(std::string_view(html.data(), html.size()));
  // Only the program's own exception counts as a refusal; any other leaves the function and fails
  // the test.
  try {
    importer.Import(&stream);
  } catch (const Exception& e) {
    return e.Message();
  }
  // An empty string means that the page was read to its end.
  return u"";
}

// A page keeps the budgets every reader has: paragraphs, table cells (nested ones too), and
// cells in one row as the DOCX reader bounds them.
TEST(HtmlImporter, PagesBeyondTheBudgetsAreRefusedWithTheReason) {
  const std::u16string paragraphs =
      u"The document holds more than 3 paragraphs, more than a document can open.";
  const std::u16string cells =
      u"The document holds more than 3 table cells, more than a document can open.";
  std::string wide_row = "<table><tr>";
  // Counting up to and including the limit makes one cell too many, 4097.
  for (int32_t i = 0; i <= HtmlImporter::kMaxRowCells; ++i) wide_row += "<td>x";
  // A full row whose last cell holds a table of its own, and cells outside any table.
  std::string full_row = "<table><tr>";
  // Starting at 1 gives 4095 cells, and the one added below makes exactly 4096. The two cells of
  // the inner table belong to a row of their own, so the outer row stays within the limit.
  for (int32_t i = 1; i < HtmlImporter::kMaxRowCells; ++i) full_row += "<td>x";
  full_row += "<td><table><tr><td>a<td>b</table></table>";
  std::string stray_cells = "<p>";
  // Again 4097 cells, but with no table around them they belong to no row and must not be refused.
  for (int32_t i = 0; i <= HtmlImporter::kMaxRowCells; ++i) stray_cells += "<td>x";
  // The number is written out, so a change of kMaxRowCells needs a change here.
  const std::u16string wide =
      u"A table row of the page holds more than 4096 cells, more than a "
      u"document can open.";
  struct Case {
    std::string html;
    int64_t paragraphs;
    int64_t cells;
    std::u16string error;
  };
  // A page that just reaches a budget opens: three paragraphs with a limit of 3. Four lines in a
  // pre count as paragraphs, which takes that page over it. The nested case has two outer and two
  // inner cells, 4 against 3. The last three rows have budgets of a million, so that nothing but
  // the row limit can refuse them.
  const std::vector<Case> cases = {
      {"<p>a<p>b<p>c", 3, 100, u""},
      {"<p>a<p>b<p>c<p>d<p>e", 3, 100, paragraphs},
      {"a<br>b<pre>c\nd\ne\nf</pre>", 3, 100, paragraphs},
      {"<table><tr><td>a<td>b<td>c</table>", 100, 3, u""},
      {"<table><tr><td>a<td>b</tr><tr><td>c<td>d</table>", 100, 3, cells},
      {"<table><tr><td><table><tr><td>a<td>b</table><td>c</table>", 100, 3, cells},
      {wide_row, 1'000'000, 1'000'000, wide},
      {full_row, 1'000'000, 1'000'000, u""},
      {stray_cells, 1'000'000, 1'000'000, u""},
  };
  // The wide rows run to thousands of cells, so a failure prints just the first 60 characters of
  // the page.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorWithBudgets(c.html, c.paragraphs, c.cells), c.error) << c.html.substr(0, 60);
}

// Without a byte-order mark the markup is read a byte at a time: NUL bytes and bytes that are
// not UTF-8 never make the page UTF-16. What the input cuts short of a tag or a comment is read
// as the text it holds, as the tokenizer's rule for an element the input ends in says.
TEST(HtmlImporter, StrayBytesAndCutMarkupAtTheEndReadAsText) {
  using namespace std::string_literals;
  // The s suffix makes strings that keep their length; built from a plain literal they would end
  // at the first NUL. In the second case the bytes C3 A9 come out as two characters and not as one
  // accented letter. A tag or comment without its end is expected back character by character, its
  // opening bracket included.
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      // A NUL is white space to the tokenizer.
      {"<p>a\0b\0c\0d caf\xE9 \xFF\xFE</p>"s, u"a b c d caf\u00E9 \u00FF\u00FE"},
      {"<p>t\0e\0x\0t\0 \xC3\xA9\xC3</p>"s, u"t e x t \u00C3\u00A9\u00C3"},
      {"<p>text<!-- a note that never ends", u"text<!-- a note that never ends"},
      {"<p>text<img alt=x", u"text<img alt=x"},
      {"<p>1 < 2", u"1 < 2"},
  };
  for (const auto& [html, text] : cases) EXPECT_EQ(ReadHtml(html).text, text) << html;
}

}  // namespace
}  // namespace qw::html
