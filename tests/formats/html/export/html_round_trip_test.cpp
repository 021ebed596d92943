// Pages read, written and read again: the formatting our page carries in class rules, style
// attributes and around hyperlinks comes back, and writing the read page again gives the same
// bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "formats/html/export/html_exporter.h"
#include "formats/html/import/html_read.h"
#include "html_page_support.h"
#include "model/document/document_model.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"

namespace qw::html {
namespace {

struct RunCase {
  std::u16string_view text;
  std::u16string_view font;
  int32_t double_size;
  bool bold;
  std::optional<AlphaColor> color;  // a link's colour may come from its character style
};

void ExpectRuns(const HtmlRead& read, const std::vector<RunCase>& cases, const std::string& page) {
  for (const RunCase& c : cases) {
    const CharacterFormattingInfo& run = RunFormatting(read, c.text);
    EXPECT_EQ(Utf16ToUtf8(run.font_name), Utf16ToUtf8(c.font)) << Utf16ToUtf8(c.text) << page;
    EXPECT_EQ(run.double_font_size, c.double_size) << Utf16ToUtf8(c.text);
    EXPECT_EQ(run.font_bold, c.bold) << Utf16ToUtf8(c.text);
    if (c.color) {
      EXPECT_EQ(run.fore_color, *c.color) << Utf16ToUtf8(c.text);
    }
  }
}

// A colour beside a font, text after a font, and a hyperlink inside a formatted span once
// cleared the font name (and the size and weight) of what followed.
TEST(HtmlRoundTrip, FontsSurviveColoursTextAndHyperlinks) {
  constexpr AlphaColor kRed = 0xFFFF0000;
  constexpr AlphaColor kBlack = 0xFF000000;
  const std::string page =
      "<html><head><style>.c{color:#FF0000;font-family:Calibri;font-size:12pt}</style></head>"
      "<body><p><span class=c>red</span><span style='color:#000000;font-family:Arial;"
      "font-size:10pt'>one<b>two</b><a href='http://example.com/'>link</a></span></p></body>"
      "</html>";
  const std::vector<RunCase> runs = {
      {u"red", u"Calibri", 24, false, kRed},
      {u"one", u"Arial", 20, false, kBlack},
      {u"two", u"Arial", 20, true, kBlack},
      {u"link", u"Arial", 20, false, std::nullopt},
  };
  const HtmlRead first = ReadHtml(page);
  ExpectRuns(first, runs, page);
  const std::string written = WritePage(*first.model);
  const HtmlRead second = ReadHtml(written);
  EXPECT_EQ(second.text, first.text);
  ExpectRuns(second, runs, written);
  EXPECT_EQ(WritePage(*second.model), written);
}

// A font is written by its name alone: with a generic family after it, a reader without the font
// takes the family's stand-in (serif gives Times New Roman), so a font not installed where the
// page is read would come back changed.
TEST(HtmlRoundTrip, AFontNameComesBackWithoutAGenericFamily) {
  const std::u16string_view names[] = {u"Zzyzx Not Installed", u"Font 2", u"Times New Roman",
                                       u"a;b"};
  std::string body;
  for (size_t i = 0; i < std::size(names); ++i)
    body += "<span style=\"font-family:'" + Utf16ToUtf8(names[i]) + "'\">" +
            std::string(1, static_cast<char>('a' + i)) + "</span>";
  const HtmlRead first = ReadHtml("<html><body><p>" + body + "</p></body></html>");
  const std::string written = WritePage(*first.model);
  const HtmlRead second = ReadHtml(written);
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::u16string text(1, static_cast<char16_t>(u'a' + i));
    EXPECT_EQ(Utf16ToUtf8(RunFormatting(second, text).font_name), Utf16ToUtf8(names[i])) << written;
  }
  for (size_t at = written.find("font-family:"); at != std::string::npos;
       at = written.find("font-family:", at + 1)) {
    const std::string value = written.substr(at, written.find_first_of(";\"}", at) - at);
    EXPECT_EQ(value.find(','), std::string::npos) << value;
  }
}

// A link's span has the formatting around the anchor: at a paragraph's start it once took the
// paragraph mark's, so a smaller link came back in a span of the default size; a superscripted
// link (written outside its sup element) once made the second page differ from the first, and so
// did a link going on into the next paragraph, whose anchor there had neither its span nor its
// formatting, and one going over an empty line, whose mark came back as a paragraph in the link.
// A link holding a heading starts at the end of the paragraph before and ends after the
// heading's mark: it once opened as an empty anchor at the end of the one paragraph and again
// at the start of the next, which the reader drops, and a paragraph holding nothing but such an
// end was written as an element no reader keeps.
TEST(HtmlRoundTrip, LinkSpansWriteAgainAlike) {
  const std::string pages[] = {
      "<html><body><p><span style='font-size:11pt'><a href='#x' style='font-size:11pt'>"
      "<span>t</span></a></span></p></body></html>",
      "<html><body><p><span style='font-size:11pt'>a<a href='#x'>t</a></span></p></body></html>",
      "<html><body><p>text.<sup><a href='#n1'>[1]</a></sup> more</p></body></html>",
      "<html><body><p>a <a href='/u'>one<p>two <a href='/v'>three</a></p></body></html>",
      "<html><body><p>a<a href='/u'>b</p><p><br></p><p>c</a>d</p></body></html>",
      "<html><body><div><a href='/v'><h2>one</h2></a></div><div><a href='/w'><h2>two</h2></a>"
      "</div><p>end</p></body></html>",
      "<html><body><table><tr><td><a href='/v'><p>one</p><p>two</p></a></td></tr></table>"
      "</body></html>",
      "<html><body><p>x<a href='/v'><h2>one</h2></a>y</p></body></html>",
  };
  for (const std::string& page : pages) {
    const HtmlRead first = ReadHtml(page);
    const std::string written = WritePage(*first.model);
    const HtmlRead second = ReadHtml(written);
    EXPECT_EQ(second.text, first.text) << page;
    EXPECT_EQ(second.model->MainPieceTable()->Paragraphs().Count(),
              first.model->MainPieceTable()->Paragraphs().Count())
        << page;
    EXPECT_EQ(written.find("\"></a>"), std::string::npos) << written;
    EXPECT_EQ(WritePage(*second.model), written) << page;
  }
  const std::string written = WritePage(*ReadHtml(pages[0]).model);
  EXPECT_NE(written.find("font-size:11pt"), std::string::npos);
  EXPECT_EQ(written.find("font-size:12pt"), std::string::npos) << written;
}

// A bookmark over exactly a link (a note reference's <a name="fnref1" href="#fn1">) is written on
// the link's own anchor; written empty after the link, it came back covering nothing.
TEST(HtmlRoundTrip, ABookmarkOverALinkNamesTheLinksAnchor) {
  struct Case {
    std::string page;
    std::u16string name;
    bool on_link;  // written on the link's anchor
  };
  const Case cases[] = {
      {"<html><body><p>text<a name='fnref1' href='#fn1'><sup>1</sup></a> more</p></body></html>",
       u"fnref1", true},
      {"<html><body><p><a id='sdfootnote1anc' href='#sdfootnote1sym'>1</a></p></body></html>",
       u"sdfootnote1anc", true},
  };
  for (const Case& c : cases) {
    const HtmlRead first = ReadHtml(c.page);
    const Bookmark* before = first.model->MainPieceTable()->Marks().Bookmarks().FindByName(c.name);
    ASSERT_NE(before, nullptr) << c.page;
    const std::string written = WritePage(*first.model);
    const size_t name = written.find(" name=\"" + Utf16ToUtf8(c.name) + "\"");
    ASSERT_NE(name, std::string::npos) << written;
    const size_t tag = written.rfind("<a ", name);
    EXPECT_EQ(
        written.substr(tag, written.find('>', name) - tag).find(" href=") != std::string::npos,
        c.on_link)
        << written;
    const HtmlRead second = ReadHtml(written);
    const Bookmark* after = second.model->MainPieceTable()->Marks().Bookmarks().FindByName(c.name);
    ASSERT_NE(after, nullptr) << written;
    EXPECT_EQ(after->Length(), before->Length()) << written;
    EXPECT_EQ(after->Start(), before->Start()) << written;
    EXPECT_EQ(WritePage(*second.model), written) << c.page;
  }
}

// A bookmark over more than a link keeps an anchor of its own, which ends where the link starts:
// an a element cannot hold another, and HTML parsers end the bookmark's there.
TEST(HtmlRoundTrip, ABookmarkAroundALinkEndsWhereTheLinkStarts) {
  const std::string page =
      "<html><body><p><a name='wide'>a <a href='#x'>link</a> b</a></p></body></html>";
  const HtmlRead first = ReadHtml(page);
  const Bookmark* before = first.model->MainPieceTable()->Marks().Bookmarks().FindByName(u"wide");
  ASSERT_NE(before, nullptr);
  const std::string written = WritePage(*first.model);
  EXPECT_NE(written.find("<a name=\"wide\"><span"), std::string::npos) << written;
  const HtmlRead second = ReadHtml(written);
  const Bookmark* after = second.model->MainPieceTable()->Marks().Bookmarks().FindByName(u"wide");
  ASSERT_NE(after, nullptr) << written;
  EXPECT_EQ(after->Start(), before->Start()) << written;
  EXPECT_EQ(after->Length(), 2) << written;
  EXPECT_EQ(second.text, first.text);
  EXPECT_EQ(second.model->MainPieceTable()->Fields().Count(), 1);
  EXPECT_EQ(WritePage(*second.model), written);
}

// A page's fragment matches an id with case, while a link of the document finds its bookmark
// without: a link to #intro of a bookmark named Intro was written as it stood, and led nowhere
// in a browser. A link into another page keeps its fragment.
TEST(HtmlRoundTrip, ALinkNamesItsBookmarkAsTheBookmarkIsNamed) {
  const struct {
    std::string_view body;
    std::string_view href;
  } cases[] = {
      {"<p><a href='#intro'>go</a></p><p><a name='Intro'>x</a></p>", "#Intro"},
      {"<p><a name='Top'>x</a><a name='TOP2'>y</a></p><p><a href='#top2'>go</a></p>", "#TOP2"},
      {"<p><a href='#Nowhere'>go</a></p><p><a name='intro'>x</a></p>", "#Nowhere"},
      {"<p><a href='http://example.com/p#intro'>go</a></p><p><a name='Intro'>x</a></p>",
       "http://example.com/p#intro"},
  };
  for (const auto& c : cases) {
    const HtmlRead first = ReadHtml("<html><body>" + std::string(c.body) + "</body></html>");
    const std::string written = WritePage(*first.model);
    EXPECT_NE(written.find("href=\"" + std::string(c.href) + "\""), std::string::npos)
        << c.body << "\n"
        << written;
    EXPECT_EQ(WritePage(*ReadHtml(written).model), written) << c.body;
  }
}

// The cell that holds a run's paragraph; null outside tables.
const TableCell* CellOfRun(PieceTable& story, int32_t run) {
  if (!FindStoryTables(story)) return nullptr;
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p)
    if (story.Paragraphs()[p]->LastRunIndex() >= run) return TableCellsManagerOf(story).GetCell(p);
  return nullptr;
}

// A link left open when a table begins once went on into the table's first cell (a field across
// a cell's start, written as an empty anchor there), and one that showed nothing once stayed in
// the document: reading the written page dropped it, so the third read lost a field.
TEST(HtmlRoundTrip, ALinkEndsBeforeATableAndAnEmptyLinkIsDropped) {
  const std::string pages[] = {
      "<p>a <a href='/u'>t<table><tr><td>X</td></tr></table>",
      "<p><a href='/u'>t</th></tr></table><hr/><table><tr><th>X</th></tr></table>y</a>z",
      "<table><tr><td><a href='/u'>t<table><tr><td>X</td></tr></table></a></td></tr></table>",
      "<p>a<a href='/u'><b></b></a>b</p><table><tr><td><a href='/u'></a></td></tr></table>"
      "<p><a href='/v'>",
  };
  for (const std::string& page : pages) {
    const HtmlRead first = ReadHtml(page);
    PieceTable& story = *first.model->MainPieceTable();
    for (int32_t f = 0; f < story.Fields().Count(); ++f) {
      const Field& field = *story.Fields().GetItem(f);
      EXPECT_LT(field.Code().End() + 1, field.Result().End()) << page << ": an empty link";
      EXPECT_EQ(CellOfRun(story, field.Code().Start()), CellOfRun(story, field.Result().End()))
          << page << ": a link across a cell's edge";
    }
    const std::string written = WritePage(*first.model);
    const HtmlRead second = ReadHtml(written);
    EXPECT_EQ(second.text, first.text) << page;
    EXPECT_EQ(second.model->MainPieceTable()->Fields().Count(), story.Fields().Count()) << page;
    EXPECT_EQ(WritePage(*second.model), written) << page;
  }
}

// A page ending in an empty paragraph, as every saved document whose last paragraph is empty
// does: the paragraph the reader adds at the end, and removes again, once left the last one its
// defaults instead of the formatting read for it.
TEST(HtmlRoundTrip, AnEmptyLastParagraphKeepsItsFormatting) {
  const std::string pages[] = {
      "<p>a</p><p style='margin:0pt 0pt 10pt 36pt;line-height:1.15'><o:p>&nbsp;</o:p></p>",
      "<p>a</p><p style='margin:0pt 0pt 10pt 36pt;line-height:1.15'><span style='color:red'>"
      "<o:p>&nbsp;</o:p></span></p>",
      "<p style='margin:0pt 0pt 10pt 36pt;line-height:1.15'><o:p>&nbsp;</o:p></p>",
  };
  const std::string office = "<html xmlns:o='urn:schemas-microsoft-com:office:office'><body>";
  for (const std::string& body : pages) {
    const HtmlRead read = ReadHtml(office + body + "</body></html>");
    PieceTable& story = *read.model->MainPieceTable();
    const Paragraph& last = *story.Paragraphs()[story.Paragraphs().Count() - 1];
    EXPECT_EQ(last.Length(), 1) << body;
    EXPECT_EQ(last.LeftIndent(), 720) << body;
    EXPECT_EQ(last.SpacingAfter(), 200) << body;
    EXPECT_EQ(last.LineSpacingType(), ParagraphLineSpacing::Multiple) << body;
  }
}

// A page's body margins are kept by the document and written on the body again, in pixels (in
// the order of the style collection's keys); a margin of 0 is not written.
TEST(HtmlRoundTrip, BodyMarginsAreWrittenAgain) {
  const struct {
    std::string body;
    std::string expected;  // the body's style attribute; empty for none
  } cases[] = {
      {"<body style='margin-top:10px;margin-left:20px'>", "margin-left:20px;margin-top:10px;"},
      {"<body style='margin:0px 8px 4px 0px'>", "margin-bottom:4px;margin-right:8px;"},
      {"<body style='margin:0'>", ""},
      {"<body>", ""},
  };
  for (const auto& c : cases) {
    const std::string page = "<html>" + c.body + "<p>a</p></body></html>";
    const std::string written = WritePage(*ReadHtml(page).model);
    const size_t body = written.find("<body");
    ASSERT_NE(body, std::string::npos) << written;
    const std::string tag = written.substr(body, written.find('>', body) - body + 1);
    EXPECT_EQ(tag, c.expected.empty() ? "<body>" : "<body style=\"" + c.expected + "\">") << c.body;
    EXPECT_EQ(WritePage(*ReadHtml(written).model), written) << c.body;
  }
}

// A numbered heading (a list paragraph with an outline level) was written as a bare list item
// and came back as ordinary text. It is written as its heading element inside the item, with the
// item's spacing and size, and comes back a heading in the same list, at the item's indent and
// spacing; html5lib finds the heading in the item.
TEST(HtmlRoundTrip, NumberedHeadingsStayHeadingsInTheirItems) {
  const std::string page =
      "<html><body><ol><li style='margin:12pt 0pt 6pt 0pt'><h1 style='margin:12pt 0pt 6pt 0pt;"
      "font-size:16pt'>One</h1><ol><li style='margin:0pt'><h3 style='margin:0pt'>Two</h3></li>"
      "</ol></li><li style='margin:0pt'>Item</li></ol><p>Text</p></body></html>";
  struct Expected {
    int32_t outline_level;
    int32_t list_level;  // -1: not in a list
  };
  const Expected expected[] = {{1, 0}, {3, 1}, {0, 0}, {0, -1}};
  const HtmlRead first = ReadHtml(page);
  const std::string written = WritePage(*first.model);
  EXPECT_NE(written.find("<h1 style="), std::string::npos) << written;
  const HtmlRead second = ReadHtml(written);
  EXPECT_EQ(Utf16ToUtf8(second.text), "One|Two|Item|Text") << written;
  for (const HtmlRead* read : {&first, &second}) {
    const PieceTable& story = *read->model->MainPieceTable();
    ASSERT_EQ(story.Paragraphs().Count(), 4) << written;
    for (int32_t i = 0; i < 4; ++i) {
      const Paragraph& paragraph = *story.Paragraphs()[i];
      EXPECT_EQ(paragraph.MergedParagraphFormatting().outline_level, expected[i].outline_level)
          << i << written;
      EXPECT_EQ(paragraph.IsInList() ? paragraph.GetListLevelIndex() : -1, expected[i].list_level)
          << i << written;
    }
  }
  // What the first reading made of the items comes back.
  for (int32_t i = 0; i < 4; ++i) {
    const ParagraphFormattingInfo& a =
        first.model->MainPieceTable()->Paragraphs()[i]->MergedParagraphFormatting();
    const ParagraphFormattingInfo& b =
        second.model->MainPieceTable()->Paragraphs()[i]->MergedParagraphFormatting();
    EXPECT_EQ(b.left_indent, a.left_indent) << i << written;
    EXPECT_EQ(b.spacing_before, a.spacing_before) << i << written;
    EXPECT_EQ(b.spacing_after, a.spacing_after) << i << written;
  }
  EXPECT_EQ(WritePage(*second.model), written);
  constexpr const char* kScript = R"(
import sys, html5lib
tree = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
for li in tree.iter('li'):
    heading = [h.tag for h in li if h.tag in ('h1', 'h2', 'h3', 'h4', 'h5', 'h6')]
    print(''.join(t.strip() for t in li.itertext()), *heading)
)";
  if (const auto lines = RunScriptOnPage(written, kScript, "qw-numbered-headings")) {
    EXPECT_EQ(*lines, (std::vector<std::string>{"OneTwo h1", "Two h3", "Item"})) << written;
  }
}

// A paragraph that skips a list level (level 0, then 2) was written one list deeper than the
// open one and came back a level too high, with the pattern of its level refused; an item whose
// number is not the one its list element counts to came back counted anew. Each level between
// gets its list in an item without marker, and such an item says its number.
TEST(HtmlRoundTrip, SkippedListLevelsComeBackAtTheirLevelsAndNumbers) {
  const std::vector<std::vector<int32_t>> cases = {
      {0, 2, 1, 0},
      {0, 1, 3, 3, 1, 0},
      {0, 2, 0, 2, 2},
  };
  for (const std::vector<int32_t>& levels : cases) {
    std::string page = "<ol>";
    for (size_t i = 0; i < levels.size(); ++i) page += "<li>x";
    page += "</ol>";
    HtmlRead first = ReadHtml(page);
    PieceTable& story = *first.model->MainPieceTable();
    ASSERT_EQ(story.Paragraphs().Count(), static_cast<int32_t>(levels.size()));
    const int32_t list = story.Paragraphs()[0]->GetNumberingListIndex();
    for (size_t i = 0; i < levels.size(); ++i) {
      Paragraph& paragraph = *story.Paragraphs()[static_cast<int32_t>(i)];
      story.Numbering().RemoveNumberingFromParagraph(paragraph);
      story.Numbering().AddNumberingListToParagraph(paragraph, list, levels[i]);
    }
    const std::string written = WritePage(*first.model);
    const HtmlRead second = ReadHtml(written);
    const PieceTable& back = *second.model->MainPieceTable();
    ASSERT_EQ(back.Paragraphs().Count(), story.Paragraphs().Count()) << written;
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
      const Paragraph& a = *story.Paragraphs()[i];
      const Paragraph& b = *back.Paragraphs()[i];
      ASSERT_TRUE(b.IsInList()) << i << written;
      EXPECT_EQ(b.GetListLevelIndex(), a.GetListLevelIndex()) << i << written;
      EXPECT_EQ(Utf16ToUtf8(b.GetNumberingListText()), Utf16ToUtf8(a.GetNumberingListText()))
          << i << written;
    }
  }
}

// White space at the start of a list item shows nothing, as at the start of a paragraph: a
// heading the writer puts on a line of its own in an item once came back with a blank before it.
TEST(HtmlRoundTrip, WhiteSpaceStartingAListItemIsDropped) {
  const struct {
    std::string_view body;
    std::string_view text;
  } cases[] = {
      {"<ol><li> a</li></ol>", "a"},
      {"<ol><li>\n\t<span>a</span></li></ol>", "a"},
      {"<ol><li><h2>\n\t\t<span>a</span> b</h2></li></ol>", "a b"},
      {"<ol><li><b>a</b> b</li></ol>", "a b"},
  };
  for (const auto& c : cases) {
    const std::string page = "<html><body>" + std::string(c.body) + "</body></html>";
    EXPECT_EQ(Utf16ToUtf8(ReadHtml(page).text), c.text) << c.body;
  }
}

// The column spans and grid after of every row of every table, in story order.
std::vector<std::string> RowGrids(const DocumentModel& model) {
  std::vector<std::string> rows;
  auto& tables = TablesOf(*model.MainPieceTable());
  for (int32_t t = 0; t < tables.Count(); ++t) {
    tables.GetTable(t)->Rows().ForEach([&](TableRow& row) {
      std::string grid;
      row.ForEachCell([&](TableCell& cell) { grid += std::to_string(cell.ColumnSpan()) + " "; });
      rows.push_back(grid + ">" + std::to_string(row.GridAfter()));
    });
  }
  return rows;
}

// A nested table whose wide first row spans six columns over a shorter row of five cells: the
// short row's end marks off the sixth column, and the span came back as 5 with that column gone.
TEST(HtmlRoundTrip, AShortRowKeepsTheColumnsItMarksOff) {
  const std::string page =
      "<html><body><table><tr><td>outer<table><tr><td colspan=6>wide</td><td>a</td></tr>"
      "<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td></tr></table></td></tr></table>"
      "</body></html>";
  const HtmlRead first = ReadHtml(page);
  const std::vector<std::string> expected = {"1 >0", "6 1 >0", "1 1 1 1 1 >2"};
  EXPECT_EQ(RowGrids(*first.model), expected);
  const std::string written = WritePage(*first.model);
  EXPECT_NE(written.find("colspan=\"6\""), std::string::npos) << written;
  const HtmlRead second = ReadHtml(written);
  EXPECT_EQ(RowGrids(*second.model), expected) << written;
  EXPECT_EQ(second.text, first.text);
}

// Pages of the corpus read, written, read and written again give the same page the second time,
// but where what the page says cannot come back as it was read.
TEST(HtmlRoundTrip, CorpusPagesWriteAgainAlike) {
  namespace fs = std::filesystem;
  const std::map<std::string, std::string> exceptions = {
      // A paragraph's shading is written as "background-color", which the reader gives to the
      // characters, cells and tables only.
      {"lo-poi-bug57031.html", "paragraph shading"},
      // Items holding paragraphs and sublists come back at other indents (lists), and the tab
      // stops of preformatted text are written as "tab-stops", which the reader does not read.
      {"pandoc-html-reader.html", "list items, tab stops"},
      {"pandoc-writer-html4.html", "list items, tab stops"},
      // Links whose code is underlined around text that is not: the anchor's underline is drawn
      // through its spans, so the text comes back underlined; a cell's empty last paragraph
      // after a nested table is not read back.
      {"tika-big-preamble.html", "underlined anchors, a cell's last paragraph"},
      // Floating pictures of a table cell come back as inline pictures in paragraphs.
      {"lo-poi-form_footnotes.html", "floating pictures in a cell"},
  };
  int compared = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(QW_CORPUS_DIR) / "html")) {
    const std::string name = entry.path().filename().string();
    if (exceptions.count(name) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string page = WritePage(*ReadHtml(bytes).model);
    EXPECT_EQ(WritePage(*ReadHtml(page).model), page) << name;
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace qw::html
