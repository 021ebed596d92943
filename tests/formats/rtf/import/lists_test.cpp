// The list tables: levels, their display formats, overrides, list styles and the paragraphs that
// name a list with \ls and \ilvl.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/utf.h"
#include "formats/rtf/import/list_destinations.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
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
  return read.model->Numbering().AbstractNumberingLists()[list]->Level(0).ListLevelProperties();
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
  const qw::ListLevel& level = read.model->Numbering().AbstractNumberingLists()[0]->Level(0);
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
  EXPECT_FALSE(level.OwnCharacterProperties().Uses(character_value::kFontBold));
  EXPECT_EQ(level.ParagraphProperties().FirstLineIndentType(), ParagraphFirstLineIndent::Hanging);
  EXPECT_GT(level.ParagraphProperties().LeftIndent(), 0);
  // A template code makes the list hybrid.
  EXPECT_TRUE(
      NumberingListHelper::IsHybridList(*read.model->Numbering().AbstractNumberingLists()[0]));

  // A code outside the table keeps the format; \levelfollow1 is a space.
  const RtfRead other = ReadLevel("\\levelnfc300\\levelfollow1");
  EXPECT_EQ(FirstLevel(other).Format(), NumberingFormat::Decimal);
  EXPECT_EQ(FirstLevel(other).Separator(), u' ');
}

TEST(RtfLists, FormatCodes) {
  EXPECT_EQ(NumberingFormatOfCode(23), NumberingFormat::Bullet);
  EXPECT_EQ(NumberingFormatOfCode(56), NumberingFormat::RussianUpper);
  EXPECT_EQ(NumberingFormatOfCode(30), NumberingFormat::None);
  EXPECT_EQ(NumberingFormatOfCode(66), std::nullopt);
  EXPECT_EQ(NumberingFormatOfCode(-1), std::nullopt);
  EXPECT_EQ(NumberingFormatOfCode(254), std::nullopt);
  EXPECT_EQ(NumberingFormatOfCode(256), std::nullopt);
  EXPECT_EQ(ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat::None), 8);
  EXPECT_EQ(ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat::Chicago), -1);
  EXPECT_EQ(ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat::LowerRoman), 2);
}

// Code 255 is a level without a number, as in binary Word files.
TEST(RtfLists, LevelOfCode255HasNoNumber) {
  EXPECT_EQ(NumberingFormatOfCode(255), NumberingFormat::None);
  const RtfRead read = ReadLevel("\\levelnfc255{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}",
                                 "\\pard\\ls1 a\\par");
  ASSERT_EQ(read.error, u"");
  EXPECT_EQ(FirstLevel(read).Format(), NumberingFormat::None);
  EXPECT_FALSE(read.model->MainPieceTable()->Paragraphs()[0]->IsInList());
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

// A paragraph with the same own formatting as a list paragraph but no list is normalised against
// its own parent (without the level's indents): its resolved formatting does not depend on the
// order of the paragraphs.
TEST(RtfLists, AParagraphOutsideTheListKeepsItsIndentsWhateverCameBefore) {
  const std::string level =
      "\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720";
  const std::string in_list = "\\pard\\ls1\\fi-360\\li720 L1\\par";
  const std::string plain = "\\pard\\fi-360\\li720 A2\\par";
  const RtfRead alone = ReadLevel(level, plain);
  const RtfRead after = ReadLevel(level, in_list + plain);
  const RtfRead before = ReadLevel(level, plain + in_list);
  ASSERT_EQ(after.error, u"");
  ASSERT_EQ(before.error, u"");
  const qw::ParagraphFormattingInfo& expected =
      alone.model->MainPieceTable()->Paragraphs()[0]->MergedParagraphFormatting();
  EXPECT_EQ(expected.left_indent, alone.model->UnitConverter().TwipsToModelUnits(720));
  EXPECT_EQ(expected.first_line_indent_type, ParagraphFirstLineIndent::Hanging);
  const qw::ParagraphFormattingInfo& a2_after =
      after.model->MainPieceTable()->Paragraphs()[1]->MergedParagraphFormatting();
  const qw::ParagraphFormattingInfo& a2_before =
      before.model->MainPieceTable()->Paragraphs()[0]->MergedParagraphFormatting();
  EXPECT_TRUE(a2_after == expected);
  EXPECT_TRUE(a2_before == expected);
  EXPECT_EQ(a2_after.left_indent, expected.left_indent);
  EXPECT_EQ(a2_after.spacing_after, expected.spacing_after);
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
  const AbstractNumberingListCollection& abstract_lists =
      model.Numbering().AbstractNumberingLists();
  ASSERT_EQ(abstract_lists.Count(), 5);
  EXPECT_FALSE(NumberingListHelper::IsHybridList(*abstract_lists[0]));
  // \listhybrid makes a hybrid list, \listsimple alone does not change the type.
  EXPECT_NE(NumberingListHelper::GetListType(*abstract_lists[1]),
            NumberingListHelper::GetListType(*abstract_lists[2]));
  // The list style: defined by list 7, used by list 8.
  ASSERT_EQ(model.Numbering().NumberingListStyles().Count(), 1);
  const NumberingListStyle& style = *model.Numbering().NumberingListStyles().GetItem(0);
  EXPECT_EQ(style.StyleName(), u"Outline");
  EXPECT_EQ(abstract_lists[3]->StyleLinkIndex(), 0);
  EXPECT_EQ(abstract_lists[4]->NumberingStyleReferenceIndex(), 0);
  ASSERT_GE(style.NumberingListIndex(), 0);
  // An override of a style-defining list keeps the abstract list's levels.
  const qw::NumberingList& style_list =
      *model.Numbering().NumberingLists()[style.NumberingListIndex()];
  EXPECT_FALSE(style_list.Levels()[0].OverrideStart());

  const PieceTable& main = *model.MainPieceTable();
  const int32_t x_list = main.Paragraphs()[0]->GetNumberingListIndex();
  ASSERT_GE(x_list, 0);
  EXPECT_EQ(model.Numbering().NumberingLists()[x_list]->AbstractNumberingListIndex(), 2);
  EXPECT_FALSE(main.Paragraphs()[1]->IsInList());
  // Override 1: level 0 restarts at 5; override 5: a level of its own.
  bool restart_found = false;
  bool format_found = false;
  for (int32_t i = 0; i < model.Numbering().NumberingLists().Count(); ++i) {
    const AbstractListLevel& level = model.Numbering().NumberingLists()[i]->Levels()[0];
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
      "{\\list" + levels +
          "\\listid1}{\\list\\listid1}{\\list\\listid-5\\liststyleid-5}"
          // A negative start keeps the level's own.
          "{\\list{\\listlevel\\levelstartat-5}\\listid9}",
      "{\\listoverride\\listid1" + override_levels +
          "\\ls1}{\\listoverride\\ls1\\listid-5}{\\listoverride}{\\lfolevel{\\listlevel}}",
      "\\pard\\ls1\\ilvl8 x\\par\\pard\\ls1\\ilvl-3 y\\par");
  ASSERT_EQ(read.error, u"");
  const AbstractNumberingList& first = *read.model->Numbering().AbstractNumberingLists()[0];
  EXPECT_EQ(first.Levels().Count(), kListLevelCount);
  // The ninth group is the last level; later ones are dropped.
  EXPECT_EQ(first.Level(8).ListLevelProperties().Start(), 8);
  EXPECT_EQ(
      read.model->Numbering().AbstractNumberingLists()[3]->Level(0).ListLevelProperties().Start(),
      1);
  const PieceTable& main = *read.model->MainPieceTable();
  EXPECT_EQ(main.Paragraphs()[0]->GetListLevelIndex(), 8);
  EXPECT_EQ(main.Paragraphs()[1]->GetListLevelIndex(), 0);
}

}  // namespace
}  // namespace qw::rtf

namespace qw::rtf {
namespace {

// Paragraphs numbered the old way, each with its own "\pn" group.
RtfRead ReadOld(const std::string& body) {
  return ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}" + body + "}");
}

const Paragraph& ParagraphAt(const RtfRead& read, int32_t index) {
  return *read.model->MainPieceTable()->Paragraphs()[index];
}

// The levels of the numbering list of its own that `paragraph` has.
const ListLevelCollection& OwnListLevels(const DocumentModel& model, const Paragraph& paragraph) {
  return model.Numbering().NumberingLists()[paragraph.GetOwnNumberingListIndex()]->Levels();
}

TEST(RtfOldNumbering, SimpleListsContinueAndSkip) {
  const std::string pn = "{\\pn\\pnlvlbody\\pndec{\\pntxta .}}";
  const RtfRead read = ReadOld("\\pard" + pn + " one\\par\\pard" + pn +
                               " two\\par\\pard{\\pn\\pnlvlcont} more\\par" + "\\pard" + pn +
                               " three\\par\\pard plain\\par");
  ASSERT_EQ(read.error, u"");
  DocumentModel& model = *read.model;
  EXPECT_EQ(ParagraphAt(read, 0).GetNumberingListText(), u"1.");
  EXPECT_EQ(ParagraphAt(read, 1).GetNumberingListText(), u"2.");
  // The second paragraph's list continues the first's abstract list and keeps its start.
  const int32_t first = ParagraphAt(read, 0).GetOwnNumberingListIndex();
  const int32_t second = ParagraphAt(read, 1).GetOwnNumberingListIndex();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(model.Numbering().NumberingLists()[first]->AbstractNumberingListIndex(),
            model.Numbering().NumberingLists()[second]->AbstractNumberingListIndex());
  EXPECT_FALSE(model.Numbering().NumberingLists()[second]->Levels()[0].OverrideStart());
  // A continuation paragraph is unnumbered and makes no list; the list goes on after it.
  EXPECT_EQ(ParagraphAt(read, 2).GetOwnNumberingListIndex(), -2);
  EXPECT_EQ(ParagraphAt(read, 3).GetNumberingListText(), u"3.");
  EXPECT_FALSE(ParagraphAt(read, 4).IsInList());
  EXPECT_EQ(model.Numbering().NumberingLists().Count(), 3);
}

TEST(RtfOldNumbering, TextsBulletsAndLevels) {
  const RtfRead read = ReadOld(
      "\\pard{\\pn\\pnlvlbody\\pnlcltr{\\pntxtb (}{\\pntxta )}} a\\par"
      "\\pard{\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}} b\\par"
      "{\\*\\pnseclvl1\\pnucrm\\pnindent720{\\pntxta .}}{\\*\\pnseclvl3\\pndec{\\pntxtb [}}"
      // A paragraph without numbers ends the bullet list: the next level makes a new list.
      "\\pard plain\\par"
      "\\pard{\\pn\\pnlvl1} c\\par\\pard{\\pn\\pnlvl3} d\\par\\pard{\\pn\\pnlvl12} e\\par");
  ASSERT_EQ(read.error, u"");
  DocumentModel& model = *read.model;
  const ListLevelCollection& simple = OwnListLevels(model, ParagraphAt(read, 0));
  EXPECT_EQ(simple[0].ListLevelProperties().DisplayFormatString(), u"(%0:s)");
  EXPECT_EQ(simple[1].ListLevelProperties().DisplayFormatString(), u"(%1:s)");
  EXPECT_EQ(simple[0].ListLevelProperties().Format(), NumberingFormat::LowerLetter);
  EXPECT_EQ(ParagraphAt(read, 0).GetNumberingListText(), u"(a)");
  const ListLevelCollection& bullets = OwnListLevels(model, ParagraphAt(read, 1));
  for (int32_t i = 0; i < kListLevelCount; ++i)
    EXPECT_EQ(bullets[i].ListLevelProperties().DisplayFormatString(), u"\u00B7");
  EXPECT_EQ(bullets[0].CharacterProperties().FontName(), u"Symbol");
  // The multi-level list of the descriptions: made once, "\pnlvl3" is its level 2.
  EXPECT_FALSE(ParagraphAt(read, 2).IsInList());
  const int32_t multi = ParagraphAt(read, 3).GetOwnNumberingListIndex();
  ASSERT_GE(multi, 0);
  EXPECT_EQ(ParagraphAt(read, 4).GetOwnNumberingListIndex(), multi);
  EXPECT_EQ(ParagraphAt(read, 4).GetListLevelIndex(), 2);
  const ListLevelCollection& levels = model.Numbering().NumberingLists()[multi]->Levels();
  EXPECT_EQ(levels[0].ListLevelProperties().DisplayFormatString(), u"%0:s.");
  EXPECT_EQ(levels[2].ListLevelProperties().DisplayFormatString(), u"[%2:s");
  EXPECT_GT(levels[0].ParagraphProperties().LeftIndent(), 0);
  // A level beyond the ninth is the ninth.
  EXPECT_EQ(ParagraphAt(read, 5).GetListLevelIndex(), 8);
}

TEST(RtfOldNumbering, DescriptionWords) {
  struct Case {
    const char* words;
    std::function<bool(const AbstractListLevel&)> check;
  };
  const Case cases[] = {
      {"\\pnstrike",
       [](const AbstractListLevel& l) { return l.FontStrikeoutType() == StrikeoutType::Single; }},
      {"\\pnstrike0",
       [](const AbstractListLevel& l) { return l.FontStrikeoutType() == StrikeoutType::None; }},
      {"\\pnfs", [](const AbstractListLevel& l) { return l.DoubleFontSize() == 24; }},
      {"\\pnfs18\\pnb\\pni0",
       [](const AbstractListLevel& l) {
         return l.DoubleFontSize() == 18 && l.FontBold() && !l.FontItalic();
       }},
      {"\\pnuldb",
       [](const AbstractListLevel& l) { return l.FontUnderlineType() == UnderlineType::Double; }},
  };
  for (const Case& c : cases) {
    const RtfRead read = ReadOld(std::string("\\pard{\\pn\\pnlvlbody") + c.words + "} x\\par");
    ASSERT_EQ(read.error, u"") << c.words;
    const Paragraph& p = ParagraphAt(read, 0);
    ASSERT_GE(p.GetOwnNumberingListIndex(), 0) << c.words;
    EXPECT_TRUE(c.check(OwnListLevels(*read.model, p)[0])) << c.words;
  }
  // "\pnindent-360": a hanging indent of 360 twips, the list's left indent.
  const RtfRead read = ReadOld("\\pard{\\pn\\pnlvlbody\\pnindent-360} x\\par");
  const AbstractListLevel& level = OwnListLevels(*read.model, ParagraphAt(read, 0))[0];
  EXPECT_EQ(level.LeftIndent(), read.model->UnitConverter().TwipsToModelUnits(360));
}

// The level's indent is `indent`, marked as set, in the very record the indent's setter gives a
// new level.
void ExpectSetterIndent(DocumentModel& model, const AbstractListLevel& level, int32_t indent) {
  const ParagraphProperties& properties = level.ParagraphProperties();
  EXPECT_EQ(properties.LeftIndent(), indent);
  EXPECT_TRUE(properties.GetUse(paragraph_value::kLeftIndent.option));
  ListLevel set(model);
  set.OwnParagraphProperties().SetLeftIndent(indent);
  EXPECT_EQ(properties.Index(), set.OwnParagraphProperties().Index());
}

// The levels of the lists the old scheme makes get their indents before the list is added: each
// level holds the record that the indent's setter gives, in every kind of list.
TEST(RtfOldNumbering, LevelIndentsAreThoseTheSetterGives) {
  const RtfRead read = ReadOld(
      "\\pard before\\par"
      "{\\*\\pnseclvl1\\pndec\\pnindent720{\\pntxta .}}{\\*\\pnseclvl2\\pnlcltr\\pnindent1440}"
      "\\pard{\\pn\\pnlvl2} multi\\par"
      "\\pard\\fi-360{\\pn\\pnlvlbody\\pndec} simple\\par"
      "\\pard\\fi-360{\\pn\\pnlvlblt{\\pntxtb \\'b7}} bullet\\par");
  ASSERT_EQ(read.error, u"");
  DocumentModel& model = *read.model;
  const DocumentModelUnitConverter& units = model.UnitConverter();
  // The single-level lists step 150 documents a level from the paragraph's first line indent.
  const auto stepped = [&](int32_t level) {
    return units.TwipsToModelUnits(360) + units.DocumentsToModelUnits(150 * level);
  };
  struct Case {
    int32_t paragraph;
    std::function<int32_t(int32_t)> indent;  // of each level
  };
  const Case cases[] = {
      {1,
       [&](int32_t level) {
         if (level > 1) return 0;
         return units.TwipsToModelUnits(level == 0 ? 720 : 1440);
       }},
      {2, stepped},
      {3, stepped},
  };
  for (const Case& c : cases) {
    const Paragraph& paragraph = ParagraphAt(read, c.paragraph);
    ASSERT_GE(paragraph.GetOwnNumberingListIndex(), 0) << c.paragraph;
    const ListLevelCollection& levels = OwnListLevels(model, paragraph);
    for (int32_t i = 0; i < kListLevelCount; ++i) {
      SCOPED_TRACE(testing::Message() << c.paragraph << " level " << i);
      ExpectSetterIndent(model, levels[i], c.indent(i));
    }
  }
  EXPECT_FALSE(ParagraphAt(read, 0).IsInList());
}

TEST(RtfOldNumbering, LevelsIndentedAlikeHaveTheIndentOfTheirOwnDescription) {
  // Indents that come back after another one, and levels that keep the default between them.
  const RtfRead read = ReadOld(
      "{\\*\\pnseclvl1\\pndec\\pnindent720}{\\*\\pnseclvl2\\pndec\\pnindent1440}"
      "{\\*\\pnseclvl3\\pndec\\pnindent720}{\\*\\pnseclvl5\\pndec\\pnindent1440}"
      "{\\*\\pnseclvl9\\pndec\\pnindent360}"
      "\\pard{\\pn\\pnlvl1} multi\\par");
  ASSERT_EQ(read.error, u"");
  DocumentModel& model = *read.model;
  const DocumentModelUnitConverter& units = model.UnitConverter();
  const int32_t twips[kListLevelCount] = {720, 1440, 720, 0, 1440, 0, 0, 0, 360};
  ASSERT_GE(ParagraphAt(read, 0).GetOwnNumberingListIndex(), 0);
  const ListLevelCollection& levels = OwnListLevels(model, ParagraphAt(read, 0));
  for (int32_t i = 0; i < kListLevelCount; ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    ExpectSetterIndent(model, levels[i], units.TwipsToModelUnits(twips[i]));
    EXPECT_EQ(levels[i].ListLevelProperties().DisplayFormatString(),
              u"%" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u":s");
  }
}

}  // namespace
}  // namespace qw::rtf
