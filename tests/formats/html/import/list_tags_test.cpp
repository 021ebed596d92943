#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/html/import/html_read.h"
#include "model/core/document_capabilities_options.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/story/simple_paragraph.h"

namespace qw::html {
namespace {

// What one paragraph shows of its numbering: list (-1 for none), level, number text, the
// level's display pattern and number font.
struct Item {
  int32_t list = -1;
  int32_t level = -1;
  std::u16string label;
  std::u16string pattern;
  std::u16string font;
};

std::vector<Item> Items(const HtmlRead& read) {
  std::vector<Item> items;
  const PieceTable& piece_table = *read.model->MainPieceTable();
  for (int32_t i = 0; i < piece_table.Paragraphs().Count(); ++i) {
    const Paragraph& paragraph = *piece_table.Paragraphs()[i];
    Item item;
    if (paragraph.IsInList()) {
      item.list = paragraph.GetNumberingListIndex();
      item.level = paragraph.GetListLevelIndex();
      item.label = paragraph.GetNumberingListText();
      const AbstractListLevel& level =
          read.model->Numbering().NumberingLists()[item.list]->Levels()[item.level];
      item.pattern = level.ListLevelProperties().DisplayFormatString();
      item.font = level.CharacterProperties().FontName();
    }
    items.push_back(item);
  }
  return items;
}

std::vector<std::u16string> Labels(const HtmlRead& read) {
  std::vector<std::u16string> labels;
  for (const Item& item : Items(read)) labels.push_back(item.label);
  return labels;
}

TEST(HtmlListTags, NumberTextsOfOrderedLists) {
  const std::vector<std::pair<std::string, std::vector<std::u16string>>> cases = {
      {"<ol><li>a<li>b</ol>", {u"1.", u"2."}},
      {"<ol type=A><li>a<li>b</ol>", {u"A.", u"B."}},
      {"<ol type=i><li>a<li>b</ol>", {u"i.", u"ii."}},
      {"<ol start=5><li>a<li>b</ol>", {u"5.", u"6."}},
      // Two lists one after the other count apart.
      {"<ol><li>a<li>b</ol><ol><li>c</ol>", {u"1.", u"2.", u"1."}},
      // A value continues from there on a list of its own; earlier items keep their numbers.
      {"<ol><li>a<li value=7>b<li>c</ol>", {u"1.", u"7.", u"8."}},
      // Attributes that are no number of at least 0 change nothing, and lose nothing.
      {"<ol start=x><li>a<li value=-3>b<li value=q>c</ol>", {u"1.", u"2.", u"3."}},
      {"<ol start=-2><li>a</ol>", {u"1."}},
      {"<p>x</p><ol><li>a</ol><p>y</p>", {u"", u"1.", u""}},
      // A list that opens before any text of its item takes the item's paragraph, and the item
      // still counts; an item left empty otherwise keeps a paragraph of its own.
      {"<ol><li><ol><li>a</ol><li>b</ol>", {u"1.", u"2."}},
      {"<ol><li style='list-style-type:none'><ol><li><ol><li>a</ol></ol><li>b</ol>",
       {u"1.", u"2."}},
      {"<ol><li><li>b</ol>", {u"1.", u"2."}},
  };
  for (const auto& [input, labels] : cases) EXPECT_EQ(Labels(ReadHtml(input)), labels) << input;
}

// An item's value numbers it, and the items after it, whatever start its list has, as browsers
// show it: the list's start once won over the item's value, and after a value the next item
// took the list's start again and counted anew.
TEST(HtmlListTags, AnItemsValueWinsOverItsListsStart) {
  const auto own = [](const std::string& format, const std::string& value,
                      const std::string& label) {
    return "<li" + value + " style=\"list-style-type:none;--list-level-text:'%0:s';" +
           "--list-level-format:" + format + "\"><span style=\"--list-label:1\">" + label +
           "\t</span>x</li>";
  };
  const std::vector<std::pair<std::string, std::vector<std::u16string>>> cases = {
      {"<ol start=1><li>a<li value=5>b<li>c</ol>", {u"1.", u"5.", u"6."}},
      {"<ol start=2><li value=7>a<li>b</ol>", {u"7.", u"8."}},
      {"<ol start=3><li>a<li>b</ol>", {u"3.", u"4."}},
      // Our page: an item whose level shows another format says its number.
      {"<ol start=1>" + own("0", "", "1") + own("57", " value=2", "B") + own("57", "", "C") +
           "</ol>",
       {u"1", u"B", u"C"}},
  };
  for (const auto& [input, labels] : cases) EXPECT_EQ(Labels(ReadHtml(input)), labels) << input;
}

// Our page writes a number no list-style-type shows as the item's text, in a marked span, and
// the level's pattern and format beside it: the number comes back from the pattern, the span's
// text goes. A pattern naming a deeper level, or a format out of range, is not taken.
TEST(HtmlListTags, NumbersOurPageWroteAsTextComeBackFromTheirPattern) {
  const auto item = [](const std::string& style, const std::string& label) {
    return "<li style=\"list-style-type:none;" + style + "\"><span style=\"--list-label:1\">" +
           label + "</span>x";
  };
  struct Case {
    std::string html;
    std::vector<std::u16string> labels;
  };
  const std::vector<Case> cases = {
      {"<ol>" + item("--list-level-text:'%0:s)';--list-level-format:0", "1)") +
           item("--list-level-text:'%0:s)';--list-level-format:0", "2)") + "</ol>",
       {u"1)", u"2)"}},
      {"<ol>" + item("--list-level-text:'(%0:s\\27 '", "(a'") + "</ol>", {u"(1'"}},
      {"<ol>" +
           item("--list-level-text:'%0:s';--list-level-format:" +
                    std::to_string(static_cast<int>(NumberingFormat::LowerLetter)),
                "a") +
           "</ol>",
       {u"a"}},
      {"<ol>" + item("--list-level-text:'%1:s.';--list-level-format:999", "?") + "</ol>", {u"1."}},
      {"<ol>" + item("--list-level-text:'%0:x'", "?") + "</ol>", {u"1."}},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    EXPECT_EQ(Labels(read), c.labels) << c.html;
    EXPECT_EQ(read.text, c.labels.size() == 1 ? u"x" : u"x|x") << c.html;
  }
}

TEST(HtmlListTags, NestedListsUseTheNextLevelOfTheSameList) {
  const HtmlRead read = ReadHtml("<ol><li>a<ol><li>b<li>c</ol><li>d</ol>");
  EXPECT_EQ(read.text, u"a|b|c|d");
  const std::vector<Item> items = Items(read);
  ASSERT_EQ(items.size(), 4u);
  for (const Item& item : items) EXPECT_EQ(item.list, items[0].list);
  EXPECT_EQ(items[0].level, 0);
  EXPECT_EQ(items[0].pattern, u"%0:s.");
  EXPECT_EQ(items[1].level, 1);
  EXPECT_EQ(items[1].pattern, u"%1:s.");
  EXPECT_EQ(items[1].label, u"1.");
  EXPECT_EQ(items[2].label, u"2.");
  EXPECT_EQ(items[3].level, 0);
  EXPECT_EQ(items[3].label, u"2.");
}

TEST(HtmlListTags, BulletsByDepth) {
  const HtmlRead read = ReadHtml("<ul><li>a<ul><li>b<ul><li>c<ul><li>d</ul></ul></ul><li>e</ul>");
  const std::vector<Item> items = Items(read);
  ASSERT_EQ(items.size(), 5u);
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"\u00B7", u"Symbol"},
      {u"o", u"Courier New"},
      {u"\u00A7", u"Wingdings"},
      {u"\u00B7", u"Symbol"},
      {u"\u00B7", u"Symbol"}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].list, items[0].list) << i;
    EXPECT_EQ(items[i].pattern, expected[i].first) << i;
    EXPECT_EQ(items[i].font, expected[i].second) << i;
  }
  EXPECT_EQ(items[2].level, 2);
  EXPECT_EQ(items[4].level, 0);
  // A type on the list wins over the depth's bullet.
  EXPECT_EQ(Items(ReadHtml("<ul type=square><li>a</ul>"))[0].font, u"Wingdings");
}

TEST(HtmlListTags, ItemsAndTheirParagraphs) {
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      // Outside a list an item is a bullet in the text.
      {"<li>a</li>", u"\u2022  a"},
      // An empty item keeps its paragraph.
      {"<ol><li><li>b</ol>", u"|b"},
      {"<ol><li>   a b</ol>", u"a b"},
      // A closing list ends the item left open inside it.
      {"<ol><li>a</ol>b", u"a|b"},
      {"<dl><dt>t<dd>d</dl>", u"td"},
      {"<ul><li><p>a</p><p>b</p></ul>", u"a|b"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(ReadHtml(input).text, expected) << input;
  EXPECT_EQ(Items(ReadHtml("<li>a</li>"))[0].list, -1);
}

TEST(HtmlListTags, TenNestedListsStayAtTheLastLevel) {
  std::string html;
  for (int i = 0; i < 10; ++i) html += "<ol><li>x";
  const std::vector<Item> items = Items(ReadHtml(html));
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[7].level, 7);
  EXPECT_EQ(items[8].level, 8);
  EXPECT_EQ(items[9].level, 8);
}

TEST(HtmlListTags, ParagraphInsideAnItemTakesTheItemsIndent) {
  const HtmlRead read = ReadHtml("<ul><li><p>a</p></ul><p>b</p>");
  const PieceTable& piece_table = *read.model->MainPieceTable();
  const ParagraphProperties& item = piece_table.Paragraphs()[0]->ParagraphProperties();
  EXPECT_GT(item.LeftIndent(), 0);
  EXPECT_EQ(piece_table.Paragraphs()[1]->ParagraphProperties().LeftIndent(), 0);
}

TEST(HtmlListTags, WhatTheCapabilitiesAllow) {
  struct Row {
    DocumentCapability bulleted, simple, multi_level;
    const char* html;
    NumberingFormat format;
    int32_t level;
  };
  const std::vector<Row> rows = {
      // Only simple numbers: a bulleted list counts in the default font.
      {DocumentCapability::Disabled, DocumentCapability::Enabled, DocumentCapability::Disabled,
       "<ul><li>a<ul><li>b</ul></ul>", NumberingFormat::Decimal, 0},
      {DocumentCapability::Enabled, DocumentCapability::Disabled, DocumentCapability::Disabled,
       "<ol><li>a<ol><li>b</ol></ol>", NumberingFormat::Decimal, 0},
  };
  for (const Row& row : rows) {
    auto model = DocumentModel::Create();
    NumberingOptions& numbering =
        dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities()).Numbering();
    numbering.SetBulleted(row.bulleted);
    numbering.SetSimple(row.simple);
    numbering.SetMultiLevel(row.multi_level);
    HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
    MemoryStream stream(std::string_view(row.html));
    importer.Import(&stream);
    const PieceTable& piece_table = *model->MainPieceTable();
    ASSERT_EQ(piece_table.Paragraphs().Count(), 2) << row.html;
    for (int32_t i = 0; i < 2; ++i) {
      const Paragraph& paragraph = *piece_table.Paragraphs()[i];
      ASSERT_TRUE(paragraph.IsInList()) << row.html;
      EXPECT_EQ(paragraph.GetListLevelIndex(), row.level) << row.html;
      const AbstractListLevel& level = model->Numbering()
                                           .NumberingLists()[paragraph.GetNumberingListIndex()]
                                           ->Levels()[row.level];
      if (row.simple == DocumentCapability::Enabled) {
        EXPECT_EQ(level.ListLevelProperties().Format(), row.format) << row.html;
      }
    }
  }
  // No numbering at all: the items are plain paragraphs.
  auto model = DocumentModel::Create();
  NumberingOptions& numbering =
      dynamic_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities()).Numbering();
  numbering.SetBulleted(DocumentCapability::Disabled);
  numbering.SetSimple(DocumentCapability::Disabled);
  numbering.SetMultiLevel(DocumentCapability::Disabled);
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  MemoryStream stream(std::string_view("<ol><li>a<li>b</ol><li>c"));
  importer.Import(&stream);
  EXPECT_EQ(StoryText(*model), u"a|b|c");
  EXPECT_FALSE(model->MainPieceTable()->Paragraphs()[0]->IsInList());
}

}  // namespace
}  // namespace qw::html
