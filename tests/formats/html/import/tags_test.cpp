// What the document, block and inline tags do to paragraphs, characters and the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/html/import/html_input_position.h"
#include "formats/html/import/html_read.h"
#include "model/core/document_capabilities_options.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw::html {
namespace {

const Paragraph& ParagraphOf(const HtmlRead& read, int32_t index) {
  return *read.model->MainPieceTable()->Paragraphs()[index];
}

TEST(HtmlTags, BlockTagsSetTheirParagraphs) {
  struct Case {
    const char* html;
    int32_t paragraph;
    ParagraphAlignment alignment;
    int32_t left_indent;
    int32_t spacing;  // before, and after for a p (the others keep the document's)
    int32_t outline_level;
  };
  using enum ParagraphAlignment;
  const std::vector<Case> cases = {
      {"<p>x</p>", 0, Left, 0, 240, 0},
      {"<p align=center>x</p>", 0, Center, 0, 240, 0},
      {"<center>x</center>", 0, Center, 0, 0, 0},
      {"<center><p>x</p></center>", 0, Center, 0, 240, 0},
      // A justified div takes the alignment in force around it.
      {"<div align=justify>x</div>", 0, Left, 0, 0, 0},
      {"<center><div align=justify>x</div></center>", 0, Center, 0, 0, 0},
      {"<div align=right>x</div>", 0, Right, 0, 0, 0},
      {"<h1>x</h1>", 0, Left, 0, 0, 1},
      {"<h6>x</h6>", 0, Left, 0, 0, 6},
      {"<blockquote>x</blockquote>", 0, Left, 600, 0, 0},
      {"<blockquote><blockquote>x</blockquote></blockquote>", 0, Left, 1200, 0, 0},
      {"<blockquote><blockquote>x</blockquote></blockquote>y", 1, Left, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    const ParagraphProperties& properties = ParagraphOf(read, c.paragraph).ParagraphProperties();
    EXPECT_EQ(properties.Alignment(), c.alignment) << c.html;
    EXPECT_EQ(properties.LeftIndent(), c.left_indent) << c.html;
    EXPECT_EQ(properties.SpacingBefore(), c.spacing) << c.html;
    if (c.spacing != 0) {
      EXPECT_EQ(properties.SpacingAfter(), c.spacing) << c.html;
    }
    EXPECT_EQ(properties.OutlineLevel(), c.outline_level) << c.html;
  }
}

TEST(HtmlTags, PreformattedTextKeepsItsSpacesFontAndTabStopsUntilItEnds) {
  const HtmlRead read = ReadHtml("<pre>a  b\tc</pre><p>d</p>");
  EXPECT_EQ(read.text, u"a  b\tc|d");
  EXPECT_EQ(RunFormatting(read, u"a  b\tc").font_name, u"Courier New");
  EXPECT_EQ(RunFormatting(read, u"a  b\tc").double_font_size, 20);
  EXPECT_EQ(ParagraphOf(read, 0).GetOwnTabs()->Count(), 15);
  EXPECT_EQ(ParagraphOf(read, 1).GetOwnTabs()->Count(), 0);
  EXPECT_NE(RunFormatting(read, u"d").font_name, u"Courier New");

  auto options = std::make_shared<HtmlDocumentImporterOptions>();
  options->SetReplaceSpaceWithNonBreakingSpaceInsidePre(true);
  EXPECT_EQ(ReadHtml("<pre>a  b</pre>", options).text, u"a\u00A0\u00A0b");
}

TEST(HtmlTags, InlineTagsSetTheirCharacters) {
  struct Case {
    const char* html;
    const char16_t* run;
    int32_t double_font_size;
    bool bold;
    CharacterFormattingScript script;
    StrikeoutType strikeout;
  };
  using enum CharacterFormattingScript;
  const std::vector<Case> cases = {
      {"<big><big><big><big><big><big><big>x", u"x", 72, false, Normal, StrikeoutType::None},
      {"<small>a<small>b<small>c", u"a", 20, false, Normal, StrikeoutType::None},
      {"<small>a<small>b<small>c", u"bc", 15, false, Normal, StrikeoutType::None},
      {"<h1>x</h1>", u"x", 48, true, Normal, StrikeoutType::None},
      {"<h6>x</h6>", u"x", 15, true, Normal, StrikeoutType::None},
      {"a<sub>x</sub>", u"x", 24, false, Subscript, StrikeoutType::None},
      {"a<sup>x</sup>", u"x", 24, false, Superscript, StrikeoutType::None},
      {"a<s>x</s>", u"x", 24, false, Normal, StrikeoutType::Single},
      {"a<strike>x</strike>", u"x", 24, false, Normal, StrikeoutType::Single},
      {"a<strong>x</strong>", u"x", 24, true, Normal, StrikeoutType::None},
      // Phrase tags hold text only.
      {"a<kbd>x</kbd>", u"ax", 24, false, Normal, StrikeoutType::None},
      {"a<cite>x</cite>", u"ax", 24, false, Normal, StrikeoutType::None},
      // A big or code does not change the root size that rem stands for.
      {"<big>a</big><span style='font-size:1rem'>x</span>", u"x", 24, false, Normal,
       StrikeoutType::None},
      {"<code>a</code><span style='font-size:2rem'>x</span>", u"x", 48, false, Normal,
       StrikeoutType::None},
  };
  for (const Case& c : cases) {
    const HtmlRead read = ReadHtml(c.html);
    const CharacterFormattingInfo& info = RunFormatting(read, c.run);
    EXPECT_EQ(info.double_font_size, c.double_font_size) << c.html;
    EXPECT_EQ(info.font_bold, c.bold) << c.html;
    EXPECT_EQ(info.script, c.script) << c.html;
    EXPECT_EQ(info.font_strikeout_type, c.strikeout) << c.html;
  }
  HtmlFontSize size;
  size.GetSmallerDoubleFontSize();
  EXPECT_EQ(size.GetSmallerDoubleFontSize(), 15);  // from 2
  EXPECT_EQ(size.GetSmallerDoubleFontSize(), 15);
}

TEST(HtmlTags, BodyAndMetaSetTheDocument) {
  const HtmlRead read = ReadHtml("<body bgcolor=#00FF00 text=red>x</body>");
  EXPECT_EQ(read.model->DocumentSettings().PageBackColor(), 0xFF00FF00);
  EXPECT_TRUE(read.model->DocumentSettings().DisplayBackgroundShape());
  EXPECT_EQ(RunFormatting(read, u"x").fore_color, 0xFFFF0000);
  EXPECT_FALSE(ReadHtml("<body>x</body>").model->DocumentSettings().DisplayBackgroundShape());

  struct Case {
    const char* html;
    bool ignore_meta;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"<meta http-equiv=Content-Type content='text/html; charset=windows-1250'><p>\xE8</p>", false,
       u"\u010D"},
      {"<meta http-equiv=Content-Type content='text/html; charset=windows-1250'><p>\xE8</p>", true,
       u"\u00E8"},  // the meta ignored: invalid UTF-8 falls back to windows-1252
      // The later of the two names wins.
      {"<meta charset=utf-8 content='text/html; charset=windows-1250'><p>\xE8</p>", false,
       u"\u010D"},
      {"<meta content='text/html; charset=windows-1250' charset=windows-1252><p>\xE8</p>", false,
       u"\u00E8"},
      // An attribute read before the meta is not converted.
      {"<p title='\xE8'><meta charset=windows-1250>\xE8</p>", false, u"\u010D"},
  };
  for (const Case& c : cases) {
    auto options = std::make_shared<HtmlDocumentImporterOptions>();
    options->SetIgnoreMetaCharset(c.ignore_meta);
    options->SetAutoDetectEncoding(false);
    EXPECT_EQ(ReadHtml(c.html, options).text, c.text) << c.html;
  }
}

TEST(HtmlTags, BreaksSpacesAndBookmarks) {
  // Two breaks at a paragraph's end become 240 after it.
  const HtmlRead breaks = ReadHtml("<p>x<br><br></p><p>y</p>");
  EXPECT_EQ(breaks.text, u"x|y");
  EXPECT_EQ(ParagraphOf(breaks, 0).ParagraphProperties().SpacingAfter(), 240);
  // A break before the fragment's start mark stays.
  EXPECT_EQ(ReadHtml("a<br><!--StartFragment-->b").text, u"a\vb");
  // Without paragraphs a paragraph end is a space.
  auto model = DocumentModel::Create();
  static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities())
      .Set(DocumentCapabilityOption::Paragraphs, DocumentCapability::Disabled);
  HtmlImporter importer(*model, std::make_shared<HtmlDocumentImporterOptions>());
  MemoryStream stream(std::string_view("<p>a</p><p>b</p>"));
  importer.Import(&stream);
  EXPECT_EQ(StoryText(*model), u"a b ");
  // A taken bookmark name makes no second bookmark; a paragraph's id makes one.
  const HtmlRead ids = ReadHtml("<p id=Here>a</p><a name=Here>b</a><a name=other>c</a>");
  EXPECT_EQ(ids.model->MainPieceTable()->Marks().Bookmarks().Count(), 2);
  EXPECT_NE(ids.model->MainPieceTable()->Marks().Bookmarks().FindByName(u"Here"), nullptr);
  // Names compare without case: an id and an anchor name that differ only in case make one.
  for (const char* html : {"<p id=Here>a</p><a name=here>b</a>", "<a name=HERE>a</a><p id=here>b",
                           "<a id=x></a><a name=X></a><a href=#x>to x</a>"}) {
    const HtmlRead read = ReadHtml(html);
    EXPECT_EQ(read.model->MainPieceTable()->Marks().Bookmarks().Count(), 1) << html;
  }
  // Frames and their content are dropped.
  EXPECT_EQ(ReadHtml("<frameset><frame src=a.html>f</frame></frameset>x").text, u"x");
}

// Appending text leaves the position's font size as the tags made it: text whose tags set no
// size carries none of its own, before and after a sized run.
TEST(HtmlTags, TextSetsNoFontSizeOfItsOwn) {
  const HtmlRead read = ReadHtml("<p>a<b>b</b><font size=5>c</font>d<br>e</p><p>f</p>");
  const PieceTable& story = *read.model->MainPieceTable();
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    const std::u16string text = run->GetRawText(story.TextBuffer());
    if (dynamic_cast<const ParagraphRun*>(run) || text == u"\v") continue;
    EXPECT_EQ(run->CharacterProperties().Uses(character_value::kDoubleFontSize), text == u"c")
        << Utf16ToUtf8(text);
  }
  EXPECT_EQ(RunFormatting(read, u"c").double_font_size, 36);
}

// Attributes written without a value that still mean something.
TEST(HtmlTags, NowrapAndNoshadeWithoutValueReachTheirTags) {
  const HtmlRead read = ReadHtml("<table><tr><td nowrap>a</td><td>b</td></tr></table><hr noshade>");
  const TableRow& row = *TablesOf(*read.model->MainPieceTable()).GetTable(0)->Rows().GetItem(0);
  EXPECT_TRUE(row.GetCell(0)->NoWrap());
  EXPECT_FALSE(row.GetCell(1)->NoWrap());
  EXPECT_EQ(read.text.find(u"noshade"), std::u16string::npos);
}

// A tag's saved position gives back formatting only: where the text goes stays.
TEST(HtmlTags, APositionCopyKeepsWhereTheTextGoes) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"ab");
  story.InsertParagraph(2);
  HtmlInputPosition saved(story);
  saved.CharacterFormatting().SetFontBold(true);
  saved.SetNextTableRowHeight(100);
  HtmlInputPosition position(story);
  position.SetLogPosition(3);
  position.SetParagraphIndex(1);
  position.SetNextTableRowHeight(7);
  position.CopyFrom(saved);
  EXPECT_EQ(position.LogPosition(), 3);
  EXPECT_EQ(position.ParagraphIndex(), 1);
  EXPECT_EQ(position.NextTableRowHeight(), 7);
  EXPECT_TRUE(position.CharacterFormatting().Info().font_bold);
}

}  // namespace
}  // namespace qw::html
