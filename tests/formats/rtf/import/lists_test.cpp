// The list tables: levels, their display formats, overrides, list styles and the paragraphs that
// name a list with \ls and \ilvl.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "formats/rtf/import/list_destinations.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/simple_paragraph.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// A document whose list table holds `lists` and whose override table holds `overrides`.
RtfRead ReadLists(const std::string& lists, const std::string& overrides,
                  const std::string& body = "x") {
  return ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}{\\*\\listtable" + lists +
                 "}{\\*\\listoverridetable" + overrides + "}" + body + "}");
}

// One list (id 1) of one level with the given words, and override 1 of it.
RtfRead ReadLevel(const std::string& level_words, const std::string& body = "x") {
  return ReadLists("{\\list\\listtemplateid5{\\listlevel" + level_words + "}\\listid1}",
                   "{\\listoverride\\listid1\\listoverridecount0\\ls1}", body);
}

const ListLevelProperties& FirstLevel(const RtfRead& read, int32_t list = 0) {
  return read.model->AbstractNumberingLists()[list]->Level(0).ListLevelProperties();
}

TEST(RtfLists, LevelTextAndNumbersGiveTheDisplayFormat) {
  struct Case {
    const char* text;
    const char* numbers;
    const char16_t* expected;
  };
  const Case cases[] = {
      {"\\'02\\'00.", "\\'01", u"%0:s."},
      {"\\'06\\'00.\\'01.\\'02.", "\\'01\\'03\\'05", u"%0:s.%1:s.%2:s."},
      {"\\'03(\\'00)", "\\'02", u"(%0:s)"},
      {"\\'01\\u-3913 ?", "", u"\u00B7"},
      {"\\'02\\'00%", "\\'01", u"%0:s%%"},
      {"", "", u""},
      // A level number beyond the ninth level is no placeholder; the control character goes.
      {"\\'03\\'00.\\'0c", "\\'01\\'03", u"%0:s."},
      // Offsets out of order or beyond the text are dropped.
      {"\\'04\\'01.\\'00.", "\\'03\\'01\\'09", u"\u0001.%0:s."},
  };
  for (const Case& c : cases) {
    const RtfRead read =
        ReadLevel(std::string("{\\leveltext ") + c.text + ";}{\\levelnumbers" + c.numbers + ";}");
    ASSERT_EQ(read.error, u"") << c.text;
    std::u16string expected = c.expected;
    std::erase(expected, u'\u0001');
    EXPECT_EQ(FirstLevel(read).DisplayFormatString(), expected) << c.text;
  }
}

TEST(RtfLists, LevelWordsFormatTheLevel) {
  const RtfRead read = ReadLevel(
      "\\levelnfc23\\levelnfcn23\\leveljc1\\levelfollow2\\levelstartat5\\levellegal1"
      "\\levelnorestart1{\\leveltext\\leveltemplateid67567\\'01\\u-3913 ?;}{\\levelnumbers;}"
      "\\f1\\fs20\\fi-360\\li720");
  ASSERT_EQ(read.error, u"");
  const qw::ListLevel& level = read.model->AbstractNumberingLists()[0]->Level(0);
  const ListLevelProperties& p = level.ListLevelProperties();
  EXPECT_EQ(p.Format(), NumberingFormat::Bullet);
  EXPECT_EQ(p.Alignment(), ListNumberAlignment::Center);
  EXPECT_EQ(p.Separator(), u'\0');
  EXPECT_EQ(p.Start(), 5);
  EXPECT_TRUE(p.ConvertPreviousLevelNumberingToDecimal());
  EXPECT_TRUE(p.SuppressRestart());
  EXPECT_EQ(p.TemplateCode(), 67567);
  EXPECT_EQ(level.CharacterProperties().FontName(), u"Symbol");
  EXPECT_EQ(level.CharacterProperties().DoubleFontSize(), 20);
  // Only what the level says is its own.
  EXPECT_FALSE(level.OwnCharacterProperties().UseFontBold());
  EXPECT_EQ(level.ParagraphProperties().FirstLineIndentType(), ParagraphFirstLineIndent::Hanging);
  EXPECT_GT(level.ParagraphProperties().LeftIndent(), 0);
  // A template code makes the list hybrid.
  EXPECT_TRUE(NumberingListHelper::IsHybridList(*read.model->AbstractNumberingLists()[0]));

  // A code outside the table keeps the format; \levelfollow1 is a space.
  const RtfRead other = ReadLevel("\\levelnfc255\\levelfollow1");
  EXPECT_EQ(FirstLevel(other).Format(), NumberingFormat::Decimal);
  EXPECT_EQ(FirstLevel(other).Separator(), u' ');
}

TEST(RtfLists, FormatCodes) {
  EXPECT_EQ(NumberingFormatOfCode(23), NumberingFormat::Bullet);
  EXPECT_EQ(NumberingFormatOfCode(56), NumberingFormat::RussianUpper);
  EXPECT_EQ(NumberingFormatOfCode(30), NumberingFormat::None);
  EXPECT_EQ(NumberingFormatOfCode(66), std::nullopt);
  EXPECT_EQ(NumberingFormatOfCode(-1), std::nullopt);
  EXPECT_EQ(ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat::None), 8);
  EXPECT_EQ(ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat::Chicago), -1);
  EXPECT_EQ(ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat::LowerRoman), 2);
}

TEST(RtfLists, ParagraphsJoinTheOverridesList) {
  const RtfRead read =
      ReadLevel("\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}",
                "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl12 b\\par\\pard c\\par\\pard\\ls7 d\\par");
  ASSERT_EQ(read.error, u"");
  const PieceTable& main = *read.model->MainPieceTable();
  const Paragraph& a = *main.Paragraphs()[0];
  const Paragraph& b = *main.Paragraphs()[1];
  EXPECT_EQ(a.GetNumberingListIndex(), 0);
  EXPECT_EQ(a.GetListLevelIndex(), 0);
  EXPECT_EQ(a.GetNumberingListText(), u"1.");
  // A level beyond the ninth counts as the first.
  EXPECT_EQ(b.GetNumberingListIndex(), 0);
  EXPECT_EQ(b.GetListLevelIndex(), 0);
  EXPECT_EQ(b.GetNumberingListText(), u"2.");
  EXPECT_FALSE(main.Paragraphs()[2]->IsInList());
  // An override number the table lacks numbers nothing.
  EXPECT_FALSE(main.Paragraphs()[3]->IsInList());
}

TEST(RtfLists, OverridesAndListStyles) {
  const RtfRead read = ReadLists(
      "{\\list{\\listlevel{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid1}"
      "{\\list\\listhybrid{\\listlevel}\\listid2}"
      "{\\list\\listsimple{\\listlevel}\\listid3}"
      "{\\list{\\listlevel}\\listid7{\\*\\liststylename Outline;}}"
      "{\\list\\liststyleid7{\\listlevel}\\listid8}",
      // Override 1 restarts level 0 at 5; 2 comes twice, the later wins; 9 names no list.
      "{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverridestartat"
      "\\levelstartat5}\\ls1}"
      "{\\listoverride\\listid2\\ls2}{\\listoverride\\listid3\\ls2}"
      "{\\listoverride\\listid99\\ls9}"
      "{\\listoverride\\listid7\\listoverridecount1{\\lfolevel\\listoverridestartat"
      "\\levelstartat3}\\ls4}"
      "{\\listoverride\\listid1{\\lfolevel\\listoverrideformat{\\listlevel\\levelnfc4"
      "{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}}}\\ls5}",
      "\\pard\\ls2 x\\par\\pard\\ls9 y\\par");
  ASSERT_EQ(read.error, u"");
  DocumentModel& model = *read.model;
  const AbstractNumberingListCollection& abstract_lists = model.AbstractNumberingLists();
  ASSERT_EQ(abstract_lists.Count(), 5);
  EXPECT_FALSE(NumberingListHelper::IsHybridList(*abstract_lists[0]));
  // \listhybrid makes a hybrid list, \listsimple alone does not change the type.
  EXPECT_NE(NumberingListHelper::GetListType(*abstract_lists[1]),
            NumberingListHelper::GetListType(*abstract_lists[2]));
  // The list style: defined by list 7, used by list 8.
  ASSERT_EQ(model.NumberingListStyles().Count(), 1);
  const NumberingListStyle& style = *model.NumberingListStyles().GetItem(0);
  EXPECT_EQ(style.StyleName(), u"Outline");
  EXPECT_EQ(abstract_lists[3]->StyleLinkIndex(), 0);
  EXPECT_EQ(abstract_lists[4]->NumberingStyleReferenceIndex(), 0);
  ASSERT_GE(style.NumberingListIndex(), 0);
  // An override of a style-defining list keeps the abstract list's levels.
  const qw::NumberingList& style_list = *model.NumberingLists()[style.NumberingListIndex()];
  EXPECT_FALSE(style_list.Levels()[0].OverrideStart());

  const PieceTable& main = *model.MainPieceTable();
  const int32_t x_list = main.Paragraphs()[0]->GetNumberingListIndex();
  ASSERT_GE(x_list, 0);
  EXPECT_EQ(model.NumberingLists()[x_list]->AbstractNumberingListIndex(), 2);
  EXPECT_FALSE(main.Paragraphs()[1]->IsInList());
  // Override 1: level 0 restarts at 5; override 5: a level of its own.
  bool restart_found = false;
  bool format_found = false;
  for (int32_t i = 0; i < model.NumberingLists().Count(); ++i) {
    const AbstractListLevel& level = model.NumberingLists()[i]->Levels()[0];
    if (level.OverrideStart() && level.NewStart() == 5) restart_found = true;
    if (level.ListLevelProperties().DisplayFormatString() == u"(%0:s)") {
      format_found = true;
      EXPECT_EQ(level.ListLevelProperties().Format(), NumberingFormat::LowerLetter);
      EXPECT_FALSE(level.OverrideStart());
    }
  }
  EXPECT_TRUE(restart_found);
  EXPECT_TRUE(format_found);
}

TEST(RtfLists, HostileTablesStayBounded) {
  std::string levels;
  for (int i = 0; i < 40; ++i) levels += "{\\listlevel\\levelstartat" + std::to_string(i) + "}";
  std::string override_levels;
  for (int i = 0; i < 40; ++i)
    override_levels += "{\\lfolevel\\listoverridestartat\\levelstartat" + std::to_string(i) + "}";
  const RtfRead read = ReadLists(
      "{\\list" + levels + "\\listid1}{\\list\\listid1}{\\list\\listid-5\\liststyleid-5}",
      "{\\listoverride\\listid1" + override_levels +
          "\\ls1}{\\listoverride\\ls1\\listid-5}{\\listoverride}{\\lfolevel{\\listlevel}}",
      "\\pard\\ls1\\ilvl8 x\\par\\pard\\ls1\\ilvl-3 y\\par");
  ASSERT_EQ(read.error, u"");
  const AbstractNumberingList& first = *read.model->AbstractNumberingLists()[0];
  EXPECT_EQ(first.Levels().Count(), kListLevelCount);
  // The ninth group is the last level; later ones are dropped.
  EXPECT_EQ(first.Level(8).ListLevelProperties().Start(), 8);
  const PieceTable& main = *read.model->MainPieceTable();
  EXPECT_EQ(main.Paragraphs()[0]->GetListLevelIndex(), 8);
  EXPECT_EQ(main.Paragraphs()[1]->GetListLevelIndex(), 0);
}

}  // namespace
}  // namespace qw::rtf
