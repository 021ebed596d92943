#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/html/import/html_corrector.h"
#include "formats/html/import/html_parser.h"

namespace qw::html {
namespace {

// The table tags by name, so that synthetic tags (which have no source text) show too; every
// other element shows its source text.
std::string Show(const HtmlElement& element) {
  if (element.ElementType() == HtmlElementType::Comment)
    return "<!--" + Utf16ToUtf8(static_cast<const Comment&>(element).CommentText()) + "-->";
  if (element.ElementType() == HtmlElementType::Content) return Utf16ToUtf8(element.RawText());
  const auto& tag = static_cast<const Tag&>(element);
  const char* name = nullptr;
  switch (tag.NameId()) {
    case HtmlTagNameId::Table:
      name = "table";
      break;
    case HtmlTagNameId::TR:
      name = "tr";
      break;
    case HtmlTagNameId::TD:
      name = "td";
      break;
    case HtmlTagNameId::TH:
      name = "th";
      break;
    case HtmlTagNameId::Caption:
      name = "caption";
      break;
    case HtmlTagNameId::Thead:
      name = "thead";
      break;
    case HtmlTagNameId::Tbody:
      name = "tbody";
      break;
    case HtmlTagNameId::Tfoot:
      name = "tfoot";
      break;
    default:
      return Utf16ToUtf8(element.RawText());
  }
  return std::string(tag.ElementType() == HtmlElementType::CloseTag ? "</" : "<") + name + ">";
}

HtmlElementList Parse(const std::string& html) {
  const std::u16string text = Utf8ToUtf16(html);
  HtmlCharReader reader(text);
  HtmlParser parser;
  HtmlElementList elements;
  for (HtmlElementPtr e = parser.ParseNext(reader); e; e = parser.ParseNext(reader))
    elements.push_back(std::move(e));
  return elements;
}

std::string Repair(const std::string& html, bool* html_tag_present = nullptr) {
  bool present = false;
  std::string result;
  for (const HtmlElementPtr& e : HtmlCorrector().GetCorrectedHtmlElements(Parse(html), present))
    result += Show(*e);
  if (html_tag_present) *html_tag_present = present;
  return result;
}

TEST(HtmlTableRepair, RewritesTableStructure) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const std::vector<Case> cases = {
      // Stray cell tags outside tables go, their text stays.
      {"<td>a</td>", "a"},
      {"<table><tr><td>a</td></tr></table>", "<table><tr><td>a</td></tr></table>"},
      {"<table><tbody><tr><td>a</td></tr></tbody></table>",
       "<table><tbody><tr><td>a</td></tr></tbody></table>"},
      // Blank text between rows moves up to the table's start.
      {"<table><tr><td>a</td></tr> </table>", "<table> <tr><td>a</td></tr></table>"},
      {"<table></table>", "<table><tr><td></td></tr></table>"},
      {"<table><tr></tr><tr></tr></table>", "<table><tr><td></td></tr><tr></tr></table>"},
      // Misplaced text: into the next cell before any ended, else the end of the last one.
      {"<table>x<tr><td>a</td></tr></table>", "<table><tr><td>xa</td></tr></table>"},
      {"<table><tr><td>a</td>x<td>b</td></tr></table>",
       "<table><tr><td>ax</td><td>b</td></tr></table>"},
      {"<table><tr><td>a</td></tr>x</table>", "<table><tr><td>ax</td></tr></table>"},
      {"<table><tr><td>a</td>x<i>y</i>z</tr></table>",
       "<table><tr><td>ax<i>y</i>z</td></tr></table>"},
      // Text before a section's first cell, outside the section.
      {"<table>x<tbody><tr><td>a</td></tr></tbody></table>",
       "<table><tbody><tr><td>xa</td></tr></tbody></table>"},
      {"<table><tfoot><tr><td>f</td></tr></tfoot><tbody><tr><td>b</td></tr></tbody>"
       "<thead><tr><td>h</td></tr></thead><caption>c</caption></table>",
       "<table><caption>c</caption><thead><tr><td>h</td></tr></thead>"
       "<tbody><tr><td>b</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>"},
      {"<table><caption> </caption><tr><td>a</td></tr></table>",
       "<table><tr><td>a</td></tr></table>"},
      // A caption holding only a table keeps it.
      {"<table><caption><table><tr><td>i</td></tr></table></caption><tr><td>a</td></tr></table>",
       "<table><caption><table><tr><td>i</td></tr></table></caption><tr><td>a</td></tr></table>"},
      // A table between cells moves into the cell before it.
      {"<table><tr><td>a</td><table><tr><td>i</td></tr></table></tr></table>",
       "<table><tr><td>a<table><tr><td>i</td></tr></table></td></tr></table>"},
      // Outer ends inside an open inner table are dropped.
      {"<table><tr><td><table><tr><td>i</td></tr></td></tr></table>",
       "<table><tr><td><table><tr><td>i</td></tr></table></td></tr></table>"},
      {"<table><tr><td>a</td></tr><table><tr><td>b</td></tr></table>",
       "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>"},
      {"<table><tbody><tr><td>a</td></tr><table><tr><td>b</td></tr></table>",
       "<table><tbody><tr><td>a</td></tr></tbody></table><table><tr><td>b</td></tr></table>"},
      // Everything left open closes in order.
      {"<table><tr><td>a", "<table><tr><td>a</td></tr></table>"},
      {"<table><tr><th>a", "<table><tr><th>a</th></tr></table>"},
      {"<table><thead><tr><td>a", "<table><thead><tr><td>a</td></tr></thead></table>"},
      {"<table><caption>c", "<table><caption>c</caption></table>"},
      {"<table><tr><td/>x</tr></table>", "<table><tr><td>x</td></tr></table>"},
      {"<table><colgroup><col></colgroup><tr><td>a</td></tr></table>",
       "<table><tr><td>a</td></tr></table>"},
      // A stray caption end counts as rows: no synthetic row.
      {"<table></caption></table>", "<table></table>"},
      {"<table><thead><tr><td>h</td></tr><tfoot><tr><td>f</td></tr></tfoot></thead></table>",
       "<table><thead><tr><td>h</td></tr><tr><td>f</td></tr></thead></table>"},
      {"a<!--x--><!--StartFragment-->b<!--EndFragment-->c",
       "a<!--StartFragment-->b<!--EndFragment-->c"},
      {"<!--EndFragment--> <!--StartFragment--> ", "<!--StartFragment-->  <!--EndFragment-->"},
  };
  for (const Case& c : cases) EXPECT_EQ(Repair(c.input), c.expected) << c.input;
}

TEST(HtmlTableRepair, TellsWhetherTheDocumentOpenedHtml) {
  bool present = true;
  Repair("<html/>text", &present);
  EXPECT_FALSE(present);
  Repair("<html>text</html>", &present);
  EXPECT_TRUE(present);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(HtmlTableRepair, CapsNestingAndClosesDeepMarkupWithoutRecursion) {
  // Far deeper than the cap and left open: the end of input unwinds it all.
  std::string html;
  for (int i = 0; i < 5000; ++i) html += "<table><tr><td>";
  html += "x";
  const std::string repaired = Repair(html);
  const auto cap = static_cast<size_t>(HtmlCorrector::kMaxTableNesting);
  EXPECT_EQ(Count(repaired, "<table>"), cap);
  EXPECT_EQ(Count(repaired, "</table>"), cap);
  EXPECT_EQ(Count(repaired, "</td>"), cap);
  EXPECT_EQ(Count(repaired, "x"), 1u);
  // Closed properly past the cap, the tables after the deep part are read again.
  html.clear();
  for (int i = 0; i < 70; ++i) html += "<table><tr><td>";
  for (int i = 0; i < 70; ++i) html += "</td></tr></table>";
  html += "<table><tr><td>y</td></tr></table>";
  EXPECT_EQ(Count(Repair(html), "<table>"), cap + 1);
}

}  // namespace
}  // namespace qw::html
