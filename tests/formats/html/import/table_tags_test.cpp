#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/html/import/html_read.h"
#include "model/core/document_capabilities_options.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_invariants.h"

namespace qw::html {
namespace {

// A table as rows of cells: a cell shows its paragraphs' text joined by "/", "^n" for a column
// span above 1, "+" for the start of a vertical merge and "=" for a cell continuing one; rows are
// separated by ";" and a row's grid after shows as ">n".
std::string Describe(const DocumentModel& model, const Table& table) {
  const PieceTable& piece_table = *model.MainPieceTable();
  std::string result;
  for (int32_t r = 0; r < table.Rows().Count(); ++r) {
    const TableRow& row = *table.Rows().GetItem(r);
    if (r > 0) result += ";";
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      const TableCell& cell = *row.GetCell(c);
      if (c > 0) result += ",";
      if (cell.VerticalMerging() == MergingState::Continue) {
        result += "=";
        continue;
      }
      for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p) {
        if (p > cell.StartParagraphIndex()) result += "/";
        const Paragraph& paragraph = *piece_table.Paragraphs()[p];
        std::u16string text;
        for (int32_t i = paragraph.FirstRunIndex(); i < paragraph.LastRunIndex(); ++i)
          text += piece_table.Run(i)->GetRawText(piece_table.TextBuffer());
        result += Utf16ToUtf8(text);
      }
      if (cell.ColumnSpan() > 1) result += "^" + std::to_string(cell.ColumnSpan());
      if (cell.VerticalMerging() == MergingState::Restart) result += "+";
    }
    if (row.GridAfter() > 0) result += ">" + std::to_string(row.GridAfter());
  }
  return result;
}

std::vector<std::string> Tables(const HtmlRead& read) {
  std::vector<std::string> tables;
  auto& collection = TablesOf(*read.model->MainPieceTable());
  for (int32_t i = 0; i < collection.Count(); ++i) {
    const Table& table = *collection.GetTable(i);
    const std::optional<std::string> fault = CheckTableInvariants(table);
    EXPECT_FALSE(fault) << *fault;
    tables.push_back(Describe(*read.model, table));
  }
  return tables;
}

TEST(HtmlTableTags, BuildTablesWithSpansAndMerges) {
  struct Case {
    const char* html;
    std::vector<std::string> tables;
    const char* text;  // the story's paragraphs joined by "|"
  };
  const std::vector<Case> cases = {
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
       {"a,b;c,d"},
       "a|b|c|d|"},
      {"<table><tr><td colspan=1>a</td><td colspan=0>b</td><td colspan=x>c</td></tr></table>",
       {"a,b,c"},
       "a|b|c|"},
      {"<table><tr><td colspan=3>a</td></tr><tr><td>b</td><td>c</td><td>d</td></tr></table>",
       {"a^3;b,c,d"},
       "a|b|c|d|"},
      // The covered cell of a merge owns a paragraph of its own.
      {"<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
       {"a+,b;=,c"},
       "a|b||c|"},
      {"<table><tr><td rowspan=3>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr>"
       "</table>",
       {"a+,b;=,c;=,d"},
       "a|b||c||d|"},
      // A short row is padded after its last cell.
      {"<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr>"
       "<tr><td>f</td><td>g</td><td>h</td></tr></table>",
       {"a,b,c;d,e>1;f,g,h"},
       "a|b|c|d|e|f|g|h|"},
      // A short row ends where its cells end: its last cell once widened to the next column
      // another row starts, which merged a column only this row's end marks off (colspan=6
      // came back as 5), in a nested table too.
      {"<table><tr><td colspan=6>w</td><td>a</td></tr><tr><td>1</td><td>2</td><td>3</td>"
       "<td>4</td><td>5</td></tr></table>",
       {"w^6,a;1,2,3,4,5>2"},
       "w|a|1|2|3|4|5|"},
      {"<table><tr><td>o<table><tr><td colspan=3>w</td></tr><tr><td>1</td><td>2</td></tr>"
       "</table></td></tr></table>",
       {"o/w/1/2/", "w^3;1,2>1"},
       "o|w|1|2||"},
      // Paragraphs inside a cell, an empty cell, text after the table.
      {"<table><tr><td><p>a</p><p>b</p></td><td></td></tr></table>after", {"a/b,"}, "a|b||after"},
      // A nested table: the outer cell ends with a paragraph after it.
      {"<table><tr><td>a<table><tr><td>i</td></tr></table></td></tr></table>",
       {"a/i/", "i"},
       "a|i||"},
      // The caption spans the first data row: 1 + 2 + 1.
      {"<table><caption>c</caption><tr><td>a</td><td colspan=2>b</td><td>d</td></tr>"
       "<tr><td>e</td><td>f</td><td>g</td><td>h</td></tr></table>",
       {"c^4;a,b^2,d;e,f,g,h"},
       "c|a|b|d|e|f|g|h|"},
      {"<table><caption>c</caption><tr><td>a</td></tr></table>", {"c;a"}, "c|a|"},
      // A table directly in a caption joins the outer table.
      {"<table><caption>c<table><tr><td>i</td></tr></table></caption><tr><td>a</td></tr>"
       "</table>",
       {"c;i;a"},
       "c|i|a|"},
      // Adjacent tables stay two, with a paragraph between them; also inside a cell.
      {"<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>", {"a", "b"}, "a||b|"},
      {"<table><tr><td><table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>"
       "</td></tr></table>",
       {"a//b/", "a", "b"},
       "a||b||"},
      // Stray cells outside tables are text.
      {"x<td>a</td>y", {}, "xay"},
      // A cell opening in one left open (a th ended by "</td>") starts beside it: the open
      // one once stayed open over its sibling, which began at the story's start.
      {"<table><tr><th>a</td><td>b</td></tr></table>", {"a,b"}, "a|b|"},
      {"<table><tr><td>x<table><tr><th>a</td><td>b</td></tr></table>",
       {"x/a/b/", "a,b"},
       "x|a|b||"},
      // A row that ends before a column still covered from above: an empty cell fills the free
      // columns, a covered cell continues the merge (the merge once broke off there, leaving a
      // covered cell below with no merge above it).
      {"<table><tr><td colspan=2>a</td><td rowspan=3>b</td></tr><tr><td rowspan=2>c</td></tr>"
       "<tr></tr></table>",
       {"a^2,b+;c+,,=;=,,="},
       "a|b|c||||||"},
      {"<table><tr><td colspan=2>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr></table>after",
       {"a^2,b+;c,,="},
       "a|b|c|||after"},
      {"<table><th colspan=2 <td rowspan=3 <tr><td rowspan=7><tr>", {"^2,+;+,,=;=,,="}, "||||||||"},
      // A cell after a covered one in a row whose later columns lie inside a span above starts
      // beside the covered cell (it was counted at the row's end).
      {"<table><th colspan=2 <tr><td rowspan=3 <tr><td rowspan=3 <tr>", {"^2;+>1;=,"}, "||||"},
      // Rows and spans the repair narrows leave no covered cell without a merge above it, in the
      // last row too.
      {"<table </tr><th rowspan=3 </td><td <td <tr><td>", {">4;+,+,+>2;=,=,=,,"}, "|||||||||"},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    EXPECT_EQ(Tables(read), c.tables) << c.html;
    EXPECT_EQ(Utf16ToUtf8(read.text), c.text) << c.html;
  }
}

TEST(HtmlTableTags, TablesForbiddenGiveConsecutiveParagraphs) {
  auto model = DocumentModel::Create();
  dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
      .SetTables(DocumentCapability::Disabled);
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  MemoryStream stream(std::string_view("<table><tr><td>a</td><td>b</td></tr></table>c"));
  importer.Import(&stream);
  EXPECT_EQ(TablesOf(*model->MainPieceTable()).Count(), 0);
  EXPECT_EQ(StoryText(*model), u"a|b|c");
}

Table& FirstTable(const HtmlRead& read) {
  return *TablesOf(*read.model->MainPieceTable()).GetTable(0);
}

const TextRunBase& FirstRunOf(const HtmlRead& read, const TableCell& cell) {
  const PieceTable& story = *read.model->MainPieceTable();
  return *story.Run(story.Paragraphs()[cell.StartParagraphIndex()]->FirstRunIndex());
}

TEST(HtmlTableTags, RowHeightsAndTheFontSizeTheyLimit) {
  struct Case {
    const char* html;
    int32_t height;       // twips, Minimum; 0 for none
    int32_t double_size;  // of the first cell's text
  };
  const std::vector<Case> cases = {
      {"<table><tr height=20><td>a</td></tr></table>", 300, 24},
      {"<table><tr height=20><td height=10>a</td></tr></table>", 150, 14},
      {"<table><tr height=50%><td>a</td></tr></table>", 1000, 24},
      {"<table><tr><td height=50%>a</td></tr></table>", 0, 24},
      {"<table><tr height=10><td>a</td></tr></table>", 150, 14},
      {"<table><tr><td>a</td></tr></table>", 0, 24},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    const TableRow& row = *FirstTable(read).Rows().GetItem(0);
    if (c.height == 0) {
      EXPECT_FALSE(row.Properties().UseHeight() && row.Properties().Height().Value() > 0) << c.html;
    } else {
      EXPECT_EQ(row.Properties().Height().Value(), c.height) << c.html;
      EXPECT_EQ(row.Properties().Height().Type(), HeightUnitType::Minimum) << c.html;
    }
    EXPECT_EQ(FirstRunOf(read, *row.GetCell(0)).CharacterProperties().DoubleFontSize(),
              c.double_size)
        << c.html;
  }
}

TEST(HtmlTableTags, TableAndCellProperties) {
  {
    // Spacing and margins default to 15 twips; border 1 is one pixel, single, inside too.
    const HtmlRead read = ReadHtml("<table border=1><tr><td>a</td></tr></table>");
    TableProperties& properties = FirstTable(read).TableProperties();
    EXPECT_EQ(properties.CellSpacing().Value(), 15);
    EXPECT_EQ(properties.CellMargins().Left().Value(), 15);
    EXPECT_EQ(properties.Borders().TopBorder().Width(), 15);
    EXPECT_EQ(properties.Borders().TopBorder().Style(), BorderLineStyle::Single);
    EXPECT_EQ(properties.Borders().InsideHorizontalBorder().Style(), BorderLineStyle::Single);
  }
  {
    const HtmlRead read = ReadHtml("<table border=0 cellspacing=0><tr><td>a</td></tr></table>");
    TableProperties& properties = FirstTable(read).TableProperties();
    EXPECT_EQ(properties.Borders().TopBorder().Width(), 0);
    EXPECT_EQ(properties.CellSpacing().Value(), 0);
  }
  for (const auto& [html, alignment] :
       std::vector<std::pair<std::string, RichEditTableRowAlignment>>{
           {"<div align=center><table><tr><td>a</td></tr></table></div>",
            RichEditTableRowAlignment::Center},
           {"<div align=right><table><tr><td>a</td></tr></table></div>",
            RichEditTableRowAlignment::Right},
           {"<table align=center><tr><td>a</td></tr></table>",
            RichEditTableRowAlignment::Center}}) {
    const HtmlRead read = ReadHtml(html);
    EXPECT_EQ(FirstTable(read).TableProperties().TableAlignment(), alignment) << html;
  }
  {
    // An unreadable cell colour blocks the row's; th is bold and centred.
    const HtmlRead read = ReadHtml(
        "<table><tr bgcolor=red><td bgcolor=nocolour>a</td><td>b</td><th>c</th></tr></table>");
    const TableRow& row = *FirstTable(read).Rows().GetItem(0);
    EXPECT_EQ(row.GetCell(0)->Properties().BackgroundColor(), 0u);
    EXPECT_EQ(row.GetCell(1)->Properties().BackgroundColor(), 0xFFFF0000u);
    EXPECT_TRUE(FirstRunOf(read, *row.GetCell(2)).CharacterProperties().FontBold());
    const PieceTable& story = *read.model->MainPieceTable();
    EXPECT_EQ(story.Paragraphs()[row.GetCell(2)->StartParagraphIndex()]
                  ->ParagraphProperties()
                  .Alignment(),
              ParagraphAlignment::Center);
  }
}

TEST(HtmlTableTags, OuterBorderShowsOverCellsThatSayNone) {
  struct Case {
    const char* html;
    bool cell_keeps_none;
  };
  const std::vector<Case> cases = {
      {"<table border=1 cellspacing=0><tr><td style=\"border:none\">a</td></tr></table>", false},
      {"<table border=1 cellspacing=2><tr><td style=\"border:none\">a</td></tr></table>", true},
      {"<table border=0 cellspacing=0><tr><td style=\"border:none\">a</td></tr></table>", true},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    const TableCellBorders& borders =
        FirstTable(read).Rows().GetItem(0)->GetCell(0)->Properties().Borders();
    for (const bool uses : {borders.UseLeftBorder(), borders.UseTopBorder(),
                            borders.UseRightBorder(), borders.UseBottomBorder()})
      EXPECT_EQ(uses, c.cell_keeps_none) << c.html;
  }
}

TEST(HtmlTableTags, HostileSpansAndNestingStayBounded) {
  // Spans far beyond any grid are held to the caps; deep nesting to its cap.
  const HtmlRead spans = ReadHtml(
      "<table><tr><td colspan=2147483647 rowspan=99999999999>a</td><td>b</td></tr>"
      "<tr><td>c</td></tr></table>");
  ASSERT_EQ(TablesOf(*spans.model->MainPieceTable()).Count(), 1);
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<table><tr><td>";
  deep += "x";
  const HtmlRead read = ReadHtml(deep);
  EXPECT_EQ(TablesOf(*read.model->MainPieceTable()).Count(), 64);
  EXPECT_NE(read.text.find(u'x'), std::u16string::npos);
}

// Broken markup once gave a cell of a nested table the paragraphs of a cell around it: the
// outer table was moved into the inner one's cell, each then held the other, and the next table
// looking up its depth never came back.
TEST(HtmlTableTags, NoTableEndsUpInsideATableItHolds) {
  const std::string page(
      "<table </tr><td>a\0\0jips<table><<th oa</td><td /tr><td>af\1ips<table><trd", 71);
  const HtmlRead read = ReadHtml(page);
  auto& tables = TablesOf(*read.model->MainPieceTable());
  ASSERT_GE(tables.Count(), 2);
  for (int32_t i = 0; i < tables.Count(); ++i) {
    const Table* table = tables.GetTable(i);
    int32_t depth = 0;
    for (const TableCell* cell = table->ParentCell(); cell != nullptr && depth <= tables.Count();
         cell = cell->Table()->ParentCell())
      ++depth;
    EXPECT_LE(depth, tables.Count() - 1) << "table " << i;
  }
  Tables(read);
}

}  // namespace
}  // namespace qw::html
