// What a run and a paragraph show: the first level that sets a value wins, from the run or
// paragraph itself through the character style chain and the paragraph style chain to the
// document defaults.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Which levels set the value; the expected answer names the most specific of them.
struct Levels {
  bool own;
  bool style;
  bool style_parent;
  bool paragraph_style;
  bool paragraph_style_parent;
  const char16_t* expected;
  const char* name;
};

void PrintTo(const Levels& c, std::ostream* out) { *out << c.name; }

class MergedFormattingTest : public ::testing::TestWithParam<Levels> {};

TEST_P(MergedFormattingTest, FirstLevelThatSetsAValueWins) {
  const Levels& c = GetParam();
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"abc");

  CharacterStyleCollection& characters = model->CharacterStyles();
  auto* char_parent = characters.GetItem(
      characters.Add(std::make_unique<CharacterStyle>(model.get(), nullptr, u"Char parent")));
  auto* char_style = characters.GetItem(
      characters.Add(std::make_unique<CharacterStyle>(model.get(), char_parent, u"Char")));
  ParagraphStyleCollection& paragraphs = model->ParagraphStyles();
  auto* para_parent = paragraphs.GetItem(
      paragraphs.Add(std::make_unique<ParagraphStyle>(model.get(), nullptr, u"Para parent")));
  auto* para_style = paragraphs.GetItem(
      paragraphs.Add(std::make_unique<ParagraphStyle>(model.get(), para_parent, u"Para")));

  // The font name follows the character levels, the left indent the paragraph levels; each level
  // writes its own value so that the answer tells which level won.
  model->DefaultCharacterProperties().SetFontName(u"defaults");
  model->DefaultParagraphProperties().SetLeftIndent(1);
  if (c.paragraph_style_parent) {
    para_parent->CharacterProperties().SetFontName(u"paragraph style parent");
    para_parent->ParagraphProperties().SetLeftIndent(2);
  }
  if (c.paragraph_style) {
    para_style->CharacterProperties().SetFontName(u"paragraph style");
    para_style->ParagraphProperties().SetLeftIndent(3);
  }
  if (c.style_parent) char_parent->CharacterProperties().SetFontName(u"style parent");
  if (c.style) char_style->CharacterProperties().SetFontName(u"style");

  SimpleParagraph* paragraph = main.Paragraphs()[0];
  TextRunBase* run = main.Run(0);
  paragraph->SetParagraphStyleIndex(paragraphs.IndexOf(para_style));
  run->SetCharacterStyleIndex(characters.IndexOf(char_style));
  if (c.own) {
    run->CharacterProperties().SetFontName(u"own");
    paragraph->ParagraphProperties().SetLeftIndent(4);
  }

  EXPECT_EQ(run->FontName(), c.expected);
  const int32_t indent = c.own ? 4 : c.paragraph_style ? 3 : c.paragraph_style_parent ? 2 : 1;
  EXPECT_EQ(paragraph->LeftIndent(), indent);
  // The paragraph mark has no character style of its own but follows the paragraph's chain.
  const std::u16string mark_font = c.paragraph_style          ? u"paragraph style"
                                   : c.paragraph_style_parent ? u"paragraph style parent"
                                                              : u"defaults";
  EXPECT_EQ(main.Run(1)->FontName(), mark_font);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MergedFormattingTest,
    ::testing::Values(Levels{true, true, true, true, true, u"own", "Own"},
                      Levels{false, true, true, true, true, u"style", "Style"},
                      Levels{false, false, true, true, true, u"style parent", "StyleParent"},
                      Levels{false, false, false, true, true, u"paragraph style", "ParagraphStyle"},
                      Levels{false, false, false, false, true, u"paragraph style parent",
                             "ParagraphStyleParent"},
                      Levels{false, false, false, false, false, u"defaults", "Defaults"}),
    [](const ::testing::TestParamInfo<Levels>& info) { return std::string(info.param.name); });

TEST(MergedFormatting, AStyleChangeReachesRunsAlreadyResolved) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"abc");
  CharacterStyleCollection& characters = model->CharacterStyles();
  auto* style = characters.GetItem(
      characters.Add(std::make_unique<CharacterStyle>(model.get(), nullptr, u"Char")));
  main.Run(0)->SetCharacterStyleIndex(characters.IndexOf(style));
  EXPECT_FALSE(main.Run(0)->FontBold());
  style->CharacterProperties().SetFontBold(true);
  EXPECT_TRUE(main.Run(0)->FontBold());
}

TEST(MergedFormatting, AStyleIndexThatNamesNoStyleFallsBackToTheNextLevel) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"abc");
  model->DefaultCharacterProperties().SetFontName(u"defaults");
  main.Run(0)->SetCharacterStyleIndexCore(1000);  // as a damaged file may leave it
  main.Paragraphs()[0]->SetParagraphStyleIndexCore(-5);
  EXPECT_EQ(main.Run(0)->FontName(), u"defaults");
}

}  // namespace
}  // namespace qw
