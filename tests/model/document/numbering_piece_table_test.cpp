// Paragraph numbering on a story: lists given and removed with undo, Enter on list items, and the
// indent a paragraph keeps when its style's number goes.
#include <string>

#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_fields/piece_table_fields.h"
#include "numbering_test_support.h"

namespace qw::testing_numbering {
namespace {

class NumberingPieceTableTest : public NumberingTest {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
  Paragraph& At(int32_t index) { return *Main().Paragraphs()[index]; }
  // A paragraph break at `position`, as the Enter key makes it.
  void Enter(int32_t position) {
    Main().InsertParagraphs(position, 1);
    Main().Numbering().ApplyNumberingToInsertedParagraph(Main().FindParagraph(position)->Index());
  }
};

TEST_F(NumberingPieceTableTest, EnterAtTheEndOfAListItemContinuesTheList) {
  const int32_t list = AddList();
  Main().InsertText(0, u"abc");
  Abstract(0).Level(1).ListLevelProperties().SetDisplayFormatString(u"%0:s.%1:s.");
  Main().Numbering().AddParagraphToList(0, list, 1);
  Main().Run(At(0).LastRunIndex())->CharacterProperties().SetFontBold(true);
  Enter(3);
  ASSERT_EQ(Main().Paragraphs().Count(), 2);
  // The new item's mark looks like the one it was split from.
  EXPECT_TRUE(Main().Run(At(0).LastRunIndex())->GetMergedCharacterProperties().Info().font_bold);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(At(i).GetNumberingListIndex(), list) << i;
    EXPECT_EQ(At(i).GetListLevelIndex(), 1) << i;
  }
  EXPECT_EQ(At(1).GetNumberingListText(), u"1.2.");
  model_->Undo();  // the new paragraph leaves the list; the item it was split from stays
  EXPECT_FALSE(At(0).IsInList());
  EXPECT_TRUE(At(1).IsInList());
}

// Each story numbers its own paragraphs: Enter on a header's list item continues the list there
// and gives the new item's mark the look of the one it was split from, while the main story's
// item of the same list keeps its number and its mark; undo takes back only the header's step.
// A break that Enter's numbering does not follow (a paste cuts an item so, and a new table row
// the item of the last cell) leaves the number with the second part: the first part shows the
// indent of no list, in the break, its undo and its redo.
TEST_F(NumberingPieceTableTest, APartCutFromAListItemShowsTheIndentOfItsOwnList) {
  const int32_t list = AddList();
  Main().InsertText(0, u"abc");
  Abstract(0).Level(0).SetLeftIndent(1440);
  Main().Numbering().AddParagraphToList(0, list, 0);
  ASSERT_EQ(At(0).MergedParagraphFormatting().left_indent, 1440);
  model_->History().Clear();
  Main().InsertParagraph(1);
  ASSERT_EQ(Main().Paragraphs().Count(), 2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(At(0).IsInList());
    EXPECT_EQ(At(0).MergedParagraphFormatting().left_indent, 0);
    EXPECT_EQ(At(1).MergedParagraphFormatting().left_indent, 1440);
    model_->Undo();
    EXPECT_EQ(At(0).MergedParagraphFormatting().left_indent, 1440);
    model_->Redo();
  }
}

TEST_F(NumberingPieceTableTest, AStoryOtherThanTheMainOneNumbersItsOwnParagraphs) {
  const int32_t list = AddList();
  Abstract(0).Level(0).ListLevelProperties().SetDisplayFormatString(u"%0:s.");
  Main().InsertText(0, u"main");
  Main().Numbering().AddParagraphToList(0, list, 0);
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  header.InsertText(0, u"abc");
  header.Numbering().AddParagraphToList(0, list, 0);
  header.Run(header.Paragraphs()[0]->LastRunIndex())->CharacterProperties().SetFontBold(true);
  ASSERT_EQ(At(0).GetNumberingListText(), u"1.");

  header.InsertParagraphs(3, 1);
  header.Numbering().ApplyNumberingToInsertedParagraph(0);
  ASSERT_EQ(header.Paragraphs().Count(), 2);
  const auto mark_bold = [](const PieceTable& story, int32_t paragraph) {
    const TextRunBase& mark = *story.Run(story.Paragraphs()[paragraph]->LastRunIndex());
    return mark.GetMergedCharacterProperties().Info().font_bold;
  };
  EXPECT_TRUE(mark_bold(header, 0));
  EXPECT_FALSE(mark_bold(Main(), 0));
  EXPECT_EQ(header.Paragraphs()[0]->GetNumberingListText(), u"1.");
  EXPECT_EQ(header.Paragraphs()[1]->GetNumberingListText(), u"2.");
  EXPECT_EQ(At(0).GetNumberingListText(), u"1.");
  model_->Undo();
  EXPECT_FALSE(header.Paragraphs()[0]->IsInList());
  EXPECT_TRUE(header.Paragraphs()[1]->IsInList());
  EXPECT_EQ(At(0).GetOwnNumberingListIndex(), list);
  EXPECT_EQ(At(0).GetNumberingListText(), u"1.");
}

TEST_F(NumberingPieceTableTest, EnterOnAnEmptyListItemEndsTheList) {
  const int32_t list = AddList();
  Main().InsertText(0, u"abc");
  Main().InsertParagraphs(3, 1);
  Main().Numbering().AddParagraphToList(0, list, 0);
  Main().Numbering().AddParagraphToList(1, list, 0);
  Enter(4);
  ASSERT_EQ(Main().Paragraphs().Count(), 3);
  EXPECT_TRUE(At(0).IsInList());
  for (int32_t i = 1; i < 3; ++i) {
    EXPECT_FALSE(At(i).IsInList()) << i;
    EXPECT_EQ(At(i).GetOwnNumberingListIndex(), -1) << i;
  }
  EXPECT_FALSE(List(list).CanRemove());
  Main().Numbering().RemoveParagraphFromList(0);
  EXPECT_TRUE(List(list).CanRemove());  // no paragraph refers to it any more
  model_->Undo();
  EXPECT_TRUE(At(0).IsInList());
}

// A paragraph moved from one list to another: the list it left counts it again when the move is
// undone, and lets it go again on redo; a paragraph of no list counts for none.
TEST_F(NumberingPieceTableTest, UndoAndRedoOfAListChangeKeepEachListsParagraphCount) {
  const int32_t first = AddList();
  const int32_t second = AddList();
  Main().Numbering().AddParagraphToList(0, first, 0);
  Main().Numbering().AddParagraphToList(0, second, 0);
  EXPECT_TRUE(List(first).CanRemove());
  EXPECT_FALSE(List(second).CanRemove());
  for (int round = 0; round < 2; ++round) {
    model_->Undo();
    EXPECT_FALSE(List(first).CanRemove());
    EXPECT_TRUE(List(second).CanRemove());
    model_->Redo();
    EXPECT_TRUE(List(first).CanRemove());
    EXPECT_FALSE(List(second).CanRemove());
  }
  model_->Numbering().NotifyNumberingListParagraphAddedCore(-1);
  model_->Numbering().NotifyNumberingListParagraphRemovedCore(-1);
  EXPECT_TRUE(List(first).CanRemove());
}

// Undo gives back the list and level the paragraph had, so that undoing a Tab on a list item
// keeps its number.
TEST_F(NumberingPieceTableTest, UndoOfALevelChangeGivesBackTheListAndLevelBefore) {
  const int32_t list = AddList();
  Abstract(0).Level(1).ListLevelProperties().SetDisplayFormatString(u"%0:s.%1:s)");
  Main().InsertText(0, u"abc");
  Main().InsertParagraphs(3, 1);
  Main().Numbering().AddParagraphToList(0, list, 0);
  Main().Numbering().AddParagraphToList(1, list, 1);
  const std::u16string shown = At(1).GetNumberingListText();
  ASSERT_FALSE(shown.empty());
  Main().Numbering().AddParagraphToList(1, list, 2);
  ASSERT_EQ(At(1).GetListLevelIndex(), 2);
  for (int round = 0; round < 2; ++round) {
    model_->Undo();
    EXPECT_EQ(At(1).GetOwnNumberingListIndex(), list);
    EXPECT_EQ(At(1).GetOwnListLevelIndex(), 1);
    EXPECT_EQ(At(1).GetNumberingListText(), shown);
    model_->Redo();
    EXPECT_EQ(At(1).GetOwnListLevelIndex(), 2);
  }
}

// Paragraphs that share a list and level, and one that leaves them for another level: each
// keeps the list and level it was given, and undo gives the one that left its own back.
TEST_F(NumberingPieceTableTest, EachParagraphKeepsItsOwnListAndLevelAmongOthersSharingThem) {
  const int32_t first = AddList();
  const int32_t second = AddList();
  Main().InsertText(0, u"abcd");
  for (int32_t position = 4; position > 0; --position) Main().InsertParagraphs(position, 1);
  ASSERT_EQ(Main().Paragraphs().Count(), 5);
  struct Case {
    int32_t list_index;
    int32_t level;
  };
  Case expected[] = {{first, 2}, {first, 2}, {second, 2}, {first, 8}, {-2, 0}};
  for (int32_t i = 0; i < 5; ++i)
    Main().Numbering().AddParagraphToList(i, expected[i].list_index, expected[i].level);
  const auto check = [&](const char* step) {
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(At(i).GetOwnNumberingListIndex(), expected[i].list_index) << step << " " << i;
      EXPECT_EQ(At(i).GetOwnListLevelIndex(), expected[i].level) << step << " " << i;
    }
  };
  check("given");
  Main().Numbering().AddParagraphToList(1, first, 3);
  expected[1].level = 3;
  check("moved");
  model_->Undo();
  expected[1].level = 2;
  check("undone");
}

// A list that does not exist or a level outside the list is refused before anything is
// recorded: the paragraph keeps its number and every earlier step can still be undone.
TEST_F(NumberingPieceTableTest, AListOrLevelOutsideTheListsIsRefusedBeforeAnythingIsRecorded) {
  const int32_t list = AddList();
  Main().Numbering().AddParagraphToList(0, list, 1);
  struct Case {
    int32_t paragraph;
    int32_t list_index;
    int32_t level;
    std::string message;
  };
  const Case cases[] = {
      {0, list + 5, 0, "List index out of bounds (" + std::to_string(list + 5) + ")"},
      {0, list, 9, "'9' is not a valid value for 'listLevelIndex'"},
      {0, list, -1, "'-1' is not a valid value for 'listLevelIndex'"},
      {0, -3, 0, "'-3' is not a valid value for 'numberingListIndex'"},
      {3, list, 0, "List index out of bounds (3)"},
  };
  const int32_t steps = model_->History().Count();
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] {
                Main().Numbering().AddParagraphToList(c.paragraph, c.list_index, c.level);
              }),
              c.message)
        << c.list_index << " " << c.level;
    EXPECT_EQ(model_->History().Count(), steps);
    EXPECT_EQ(At(0).GetOwnNumberingListIndex(), list);
    EXPECT_EQ(At(0).GetOwnListLevelIndex(), 1);
  }
  model_->Undo();
  EXPECT_FALSE(At(0).IsInList());
}

TEST_F(NumberingPieceTableTest, RemovingAStyleNumberKeepsTheVisibleIndent) {
  const int32_t list = AddList();
  Abstract(0).Level(0).SetLeftIndent(720);
  ParagraphStyle& style = *model_->ParagraphStyles().GetItem(0);
  style.SetNumberingListIndex(list);
  style.SetNumberingListLevelIndex(0);
  At(0).ResetCachedIndices(ResetFormattingCacheType::All);
  ASSERT_TRUE(At(0).IsInList());
  EXPECT_EQ(At(0).LeftIndent(), 720);

  Main().Numbering().RemoveNumberingFromParagraph(At(0));
  EXPECT_EQ(At(0).GetOwnNumberingListIndex(), -2);
  EXPECT_FALSE(At(0).IsInList());
  EXPECT_EQ(At(0).LeftIndent(), 720);
  model_->Undo();
  EXPECT_EQ(At(0).GetOwnNumberingListIndex(), -1);
  EXPECT_TRUE(At(0).IsInList());

  Main().Numbering().RemoveNumberingFromParagraph(At(0));
  EXPECT_EQ(MessageOf([&] { Main().Numbering().RemoveNumberingFromParagraph(At(0)); }),
            "'0' is not a valid value for 'paragraph'");
}

TEST_F(NumberingPieceTableTest, AnOwnListOutranksTheStyleAndAStyleListRanksBelowIt) {
  const int32_t list = AddList();
  Abstract(0).Level(0).SetSpacingAfter(100);
  ParagraphStyle& style = *model_->ParagraphStyles().GetItem(0);
  style.ParagraphProperties().SetSpacingAfter(50);
  style.SetNumberingListIndex(list);
  At(0).ResetCachedIndices(ResetFormattingCacheType::All);
  EXPECT_EQ(At(0).SpacingAfter(), 50);
  Main().Numbering().AddParagraphToList(0, list, 0);
  EXPECT_EQ(At(0).SpacingAfter(), 100);
}

TEST_F(NumberingPieceTableTest, LevelAndListIndexesAreChecked) {
  const int32_t list = AddList();
  struct Case {
    int32_t list_index;
    int32_t level;
    bool valid;
  };
  const Case cases[] = {{list, 8, true}, {list, 9, false}, {list, -1, false},
                        {-1, 0, false},  {-2, 0, true},    {list + 1, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Main().Numbering().IsNumberingListLevelIndexValid(At(0), c.list_index, c.level),
              c.valid)
        << c.list_index << " " << c.level;
  EXPECT_TRUE(PieceTableNumbering::IsValidNumberingListIndex(-2));
  EXPECT_FALSE(PieceTableNumbering::IsValidNumberingListIndex(-1));
  EXPECT_TRUE(PieceTableFields::IsTocFieldName(u"TOC"));
  EXPECT_FALSE(PieceTableFields::IsTocFieldName(u"toc"));
  EXPECT_EQ(MessageOf([&] { Main().Numbering().ApplyListLevelIndexToParagraph(At(0), 1); }),
            "Not implemented");
}

}  // namespace
}  // namespace qw::testing_numbering
