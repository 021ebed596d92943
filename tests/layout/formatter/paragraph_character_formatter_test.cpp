// The character pass: which boxes a paragraph's characters become.
#include "layout/formatter/paragraph_character_formatter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "formatter_support.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/piece_table_tables.h"

namespace qw {
namespace {

// One letter per box kind: t text, - dash box, s single space, S spaces, T tab, L line break,
// P page break, C column break, M paragraph mark, X section mark, ? anything else.
char KindOf(const Box& box) {
  if (box.IsParagraphMarkBox()) return 'M';
  if (box.IsSectionMarkBox()) return 'X';
  if (box.IsTabSpaceBox()) return 'T';
  if (box.IsPageBreakBox()) return 'P';
  if (box.IsColumnBreakBox()) return 'C';
  if (dynamic_cast<const LineBreakBox*>(&box)) return 'L';
  if (dynamic_cast<const SingleSpaceBox*>(&box)) return 's';
  if (dynamic_cast<const SpaceBoxa*>(&box)) return 'S';
  if (dynamic_cast<const TextBox*>(&box)) return 't';
  return '?';
}

class CharacterPassTest : public ::testing::Test {
 protected:
  PieceTable& Story() { return *model_->MainPieceTable(); }
  ParagraphBoxCollection& Boxes(int32_t paragraph = 0) {
    return static_cast<ParagraphBoxCollection&>(*BoxCollectionOf(*Story().Paragraphs()[paragraph]));
  }
  std::string Kinds(int32_t paragraph = 0) {
    std::string kinds;
    for (int32_t i = 0; i < Boxes(paragraph).Count(); ++i)
      kinds += KindOf(*Boxes(paragraph).GetItem(i));
    return kinds;
  }
  std::u16string TextOf(int32_t index) { return Boxes().GetItem(index)->GetText(Story()); }

  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
};

TEST_F(CharacterPassTest, CharactersBecomeBoxesOfTheirKind) {
  const struct {
    std::u16string text;
    std::string kinds;
  } cases[] = {
      {u"", "M"},
      {u"a--b", "ttttM"},  // the first dash alone, the next dashes together
      {u"a---b", "ttttM"},
      {u"a b", "tstM"},
      {u"a   b", "tStM"},
      {u"a\tb\vc\fd\x0E"
       u"e",
       "tTtLtPtCtM"},
      {u"word, more", "tstM"},
  };
  for (const auto& c : cases) {
    model_ = MakeLayoutModel();
    SetStoryText(*model_, c.text);
    StoryLayout layout(*model_, {0, 0, 10000, 10000});
    layout.FormatCharacters(0);
    EXPECT_EQ(Kinds(), c.kinds) << Utf16ToUtf8(c.text);
    EXPECT_TRUE(Boxes().IsValid());
  }
  // Three hyphens: the first alone, the other two in one box.
  model_ = MakeLayoutModel();
  SetStoryText(*model_, u"a---b");
  StoryLayout layout(*model_, {0, 0, 10000, 10000});
  layout.FormatCharacters(0);
  EXPECT_EQ(TextOf(1), u"-");
  EXPECT_EQ(TextOf(2), u"--");
  model_ = MakeLayoutModel();
  SetStoryText(*model_, u"a--b");
  StoryLayout two(*model_, {0, 0, 10000, 10000});
  two.FormatCharacters(0);
  EXPECT_EQ(TextOf(1), u"-");
  EXPECT_EQ(TextOf(2), u"-");
}

TEST_F(CharacterPassTest, RunsMakeTheirOwnBoxesAndHiddenRunsNone) {
  SetStoryText(*model_, u"abcdef");
  Story().Formatting().ApplyCharacterFormatting(3, 3, *CreateRunFontBoldModifier(true));
  StoryLayout layout(*model_, {0, 0, 10000, 10000});
  layout.FormatCharacters(0);
  EXPECT_EQ(Kinds(), "ttM");
  EXPECT_EQ(TextOf(0), u"abc");
  EXPECT_EQ(TextOf(1), u"def");

  static_cast<TextRunBase*>(Story().Runs()[0])->CharacterProperties().SetHidden(true);
  layout.FormatCharacters(0);
  EXPECT_EQ(Kinds(), "tM");
  EXPECT_EQ(TextOf(0), u"def");
}

TEST_F(CharacterPassTest, ALongRunIsCutEvery3001Characters) {
  SetStoryText(*model_, std::u16string(7000, u'x'));
  StoryLayout layout(*model_, {0, 0, 10000, 10000});
  layout.FormatCharacters(0);
  ASSERT_EQ(Kinds(), "tttM");
  EXPECT_EQ(TextOf(0).size(), 3001u);
  EXPECT_EQ(TextOf(1).size(), 3001u);
  EXPECT_EQ(TextOf(2).size(), 998u);
  // Text boxes are measured at the end, together, and each holds its own width.
  EXPECT_GT(Boxes().GetItem(0)->Bounds().Width(), Boxes().GetItem(2)->Bounds().Width());
}

TEST_F(CharacterPassTest, BreaksInACellAreSpaces) {
  SetStoryText(*model_, u"x");
  InsertTable(Story(), 0, 1, 1);
  Story().InsertText(0,
                     u"a\fb\x0E"
                     u"c");
  ASSERT_NE(Story().Paragraphs()[0]->GetCellCore(), nullptr);
  StoryLayout layout(*model_, {0, 0, 10000, 10000});
  layout.FormatCharacters(0);
  EXPECT_EQ(Kinds(), "tststM");
}

TEST_F(CharacterPassTest, AListItemGetsItsNumberBoxWithASeparator) {
  model_->Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model_->Numbering()));
  model_->Numbering().AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(model_->Numbering(), 0));
  SetStoryText(*model_, u"item");
  Story().Paragraphs()[0]->SetNumberingListIndex(0);
  Story().Paragraphs()[0]->SetListLevelIndex(0);
  ListLevelProperties& level =
      model_->Numbering().AbstractNumberingLists()[0]->Level(0).ListLevelProperties();
  StoryLayout layout(*model_, {0, 0, 10000, 10000});
  for (const char16_t separator : {u'\t', u' '}) {
    level.SetSeparator(separator);
    layout.FormatCharacters(0);
    EXPECT_EQ(Kinds(), "tM");
    auto* number = dynamic_cast<NumberingListBoxWithSeparator*>(Boxes().GetNumberingListBox());
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(number->NumberingListText().empty());
    EXPECT_GT(number->InitialBounds().Width(), 0);
    const int32_t space = GetRunFontInfo(*Story().Runs()[0]).SpaceWidth();
    if (separator == u'\t') {
      EXPECT_TRUE(number->GetSeparatorBox()->IsTabSpaceBox());
      EXPECT_EQ(number->GetSeparatorBox()->Bounds().Width(), 0);
    } else {
      EXPECT_EQ(number->GetSeparatorBox()->Bounds().Width(), space);
    }
  }
  // A paragraph of only its mark is one box, plus the number of a list item.
  model_ = MakeLayoutModel();
  StoryLayout empty(*model_, {0, 0, 10000, 10000});
  empty.FormatCharacters(0);
  EXPECT_EQ(Kinds(), "M");
  EXPECT_EQ(Boxes().GetNumberingListBox(), nullptr);
}

}  // namespace
}  // namespace qw
