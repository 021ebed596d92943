// Lists carried into another document, as pasting does.
#include "model/core/document_capabilities_options.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "numbering_test_support.h"

namespace qw::testing_numbering {
namespace {

// The inherited model is the source and target_ the document that receives the lists. Both have
// their own collections and undo history, so an index from one means nothing in the other, and an
// undo in the target leaves the source alone.
class ListCarryTest : public NumberingTest {
 protected:
  std::unique_ptr<DocumentModel> target_ = DocumentModel::Create();
};

// GetNumberingListIndex looks in the target for a list equal to the source list, adds one if it
// finds none, and returns the index there. The last argument is the highest target index that may
// be reused, so INT32_MAX sets no limit in practice.
TEST_F(ListCarryTest, AnEqualListIsReusedAndADifferentStartMakesANewOne) {
  const int32_t source = AddList();
  Abstract(0).Level(0).SetLeftIndent(500);
  EXPECT_EQ(model_->Numbering().GetNumberingListIndex(target_->Numbering(), source, INT32_MAX), 0);
  ASSERT_EQ(target_->Numbering().AbstractNumberingLists().Count(), 1);
  // The copied abstract list keeps the source's identifier, so the two can be matched when the
  // list is carried again.
  EXPECT_EQ(target_->Numbering().AbstractNumberingLists()[0]->GetId(), Abstract(0).Id());
  EXPECT_EQ(target_->Numbering().AbstractNumberingLists()[0]->Level(0).LeftIndent(), 500);

  // The same list again: reused, nothing added.
  EXPECT_EQ(model_->Numbering().GetNumberingListIndex(target_->Numbering(), source, INT32_MAX), 0);
  EXPECT_EQ(target_->Numbering().NumberingLists().Count(), 1);

  // Another start override on one level: a new list over the same abstract list.
  List(source).Levels()[3].SetOverrideStart(true);
  List(source).Levels()[3].SetNewStart(5);
  // The start override makes the list differ from target list 0, so a second one is added at index
  // 1. The abstract list is unchanged and is shared by both.
  EXPECT_EQ(model_->Numbering().GetNumberingListIndex(target_->Numbering(), source, INT32_MAX), 1);
  EXPECT_EQ(target_->Numbering().AbstractNumberingLists().Count(), 1);
  EXPECT_EQ(target_->Numbering().NumberingLists()[1]->AbstractNumberingListIndex(), 0);
  EXPECT_EQ(target_->Numbering().NumberingLists()[1]->GetId(), 2);
  EXPECT_EQ(target_->Numbering().NumberingLists()[1]->Levels()[3].NewStart(), 5);
  // Reuse is limited to the lists up to the given index.
  List(source).Levels()[3].SetOverrideStart(false);
  List(source).Levels()[3].SetNewStart(0);
  // A limit of -1 lies below the first index, so no list may be reused and a third one is added at
  // index 2.
  EXPECT_EQ(model_->Numbering().GetNumberingListIndex(target_->Numbering(), source, -1), 2);

  // Undo in the target takes the copies out again.
  target_->Undo();
  target_->Undo();
  // Of the lists 0 to 2, the two steps take out 2 and then 1; the first copy stays.
  EXPECT_EQ(target_->Numbering().NumberingLists().Count(), 1);
}

// The first undo takes out the list, the second its abstract list. The object taken out still
// exists and is marked as deleted, so the next carry must not hand it out as a match: it puts a
// live one with the same identifier at index 0.
TEST_F(ListCarryTest, AListTakenOutByUndoIsCopiedAgain) {
  const int32_t source = AddList();
  model_->Numbering().GetNumberingListIndex(target_->Numbering(), source, INT32_MAX);
  AbstractNumberingList* copied = target_->Numbering().AbstractNumberingLists()[0];
  target_->Undo();
  target_->Undo();
  ASSERT_EQ(target_->Numbering().AbstractNumberingLists().Count(), 0);
  EXPECT_TRUE(copied->Deleted());
  EXPECT_EQ(model_->Numbering().GetAbstractNumberingListIndex(target_->Numbering(), source), 0);
  EXPECT_FALSE(target_->Numbering().AbstractNumberingLists()[0]->Deleted());
  EXPECT_EQ(target_->Numbering().AbstractNumberingLists()[0]->GetId(), Abstract(0).GetId());
}

void SetCapability(DocumentModel& model, DocumentCapabilityOption option, bool allowed) {
  // The cast is not checked at run time, so the model's options object must really be a
  // DocumentCapabilitiesOptions.
  static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
      .Set(option, allowed ? DocumentCapability::Enabled : DocumentCapability::Disabled);
}

// CopyNumberingListProperties is called on the source paragraph and writes to the target one. It
// brings the list over, translates the list index into the target's, keeps the level, and stores
// the number text the paragraph had at home.
TEST_F(ListCarryTest, AParagraphsOwnNumberingGoesWithItIntoAnotherDocument) {
  const int32_t list = AddList();
  Abstract(0).Level(2).ListLevelProperties().SetDisplayFormatString(u"%0:s.%1:s.%2:s");
  PieceTable& source = *model_->MainPieceTable();
  // Two paragraphs are added to the one a new document has, giving the indexes 0 to 2 used below.
  source.InsertParagraphs(0, 2);
  source.Numbering().AddParagraphToList(0, list, 0);
  source.Numbering().AddParagraphToList(1, list, 2);
  source.Numbering().AddParagraphToList(2, -2, 3);
  PieceTable& target = *target_->MainPieceTable();
  target.InsertParagraphs(0, 2);
  // The texts are keyed by the paragraph's address, so an entry belongs to that one paragraph
  // object and not to a position in the story.
  target.Numbering().SetPreCalculatedNumberingListTexts(
      std::make_unique<PreCalculatedNumberingListTextMap>());

  source.Paragraphs()[1]->CopyNumberingListProperties(*target.Paragraphs()[0]);
  const Paragraph& carried = *target.Paragraphs()[0];
  // The target had no lists, so the carried one gets index 0 there.
  EXPECT_EQ(carried.GetOwnNumberingListIndex(), 0);
  EXPECT_EQ(carried.GetListLevelIndex(), 2);
  EXPECT_EQ(target_->Numbering().NumberingLists()[0]->AbstractNumberingList().GetId(),
            Abstract(0).GetId());
  // The number the paragraph had in its own document is kept beside it.
  EXPECT_EQ(source.Paragraphs()[1]->GetNumberingListText(), u"1.1.1");
  // Paragraph 0 counts level 0 to 1, no paragraph stands on level 1, which shows its start of 1,
  // and this is the first paragraph on level 2: "1.1.1".
  EXPECT_EQ((*target.Numbering().PreCalculatedNumberingListTexts())[&carried], u"1.1.1");
  (*target.Numbering().PreCalculatedNumberingListTexts())[&carried] = u"7.";
  // A stored text wins over counting, so the paragraph shows "7." though its list would give
  // another number.
  EXPECT_EQ(carried.GetNumberingListText(), u"7.");

  // The index -2 points to no list; it goes over unchanged, together with the level set beside it.
  source.Paragraphs()[2]->CopyNumberingListProperties(*target.Paragraphs()[1]);
  EXPECT_EQ(target.Paragraphs()[1]->GetOwnNumberingListIndex(), -2);
  EXPECT_EQ(target.Paragraphs()[1]->GetOwnListLevelIndex(), 3);

  // Where one kind of list is not allowed, nothing is carried.
  SetCapability(*target_, DocumentCapabilityOption::Bulleted, false);
  // This list is a multilevel one, yet forbidding bulleted lists alone is enough to stop it: the
  // check looks at all kinds allowed in the target, not at the kind carried. The target paragraph
  // stays at -1, without a list.
  source.Paragraphs()[0]->CopyNumberingListProperties(*target.Paragraphs()[2]);
  EXPECT_EQ(target.Paragraphs()[2]->GetOwnNumberingListIndex(), -1);
}

// The three lists start out alike as multilevel ones. A template code on a level turns the second
// into a simple list, and the bullet format on the first level turns the third into a bulleted
// one.
TEST_F(NumberingTest, NumbersAreExportedWhenTheDocumentAllowsTheirKind) {
  const int32_t multi = AddList();
  const int32_t simple = AddList();
  Abstract(1).Level(0).ListLevelProperties().SetTemplateCode(777);
  const int32_t bullet = AddList();
  Abstract(2).Level(0).ListLevelProperties().SetFormat(NumberingFormat::Bullet);
  PieceTable& story = *model_->MainPieceTable();
  Paragraph& paragraph = *story.Paragraphs()[0];
  struct Case {
    int32_t list;
    DocumentCapabilityOption forbidden;
  };
  for (const Case& c : {Case{simple, DocumentCapabilityOption::Simple},
                        Case{bullet, DocumentCapabilityOption::Bulleted},
                        Case{multi, DocumentCapabilityOption::MultiLevel}}) {
    paragraph.SetNumberingListIndex(c.list);
    EXPECT_TRUE(paragraph.ShouldExportNumbering()) << c.list;
    SetCapability(*model_, c.forbidden, false);
    EXPECT_FALSE(paragraph.ShouldExportNumbering()) << c.list;
    // The kind is allowed again before the next round, so that one forbidden kind is tested at a
    // time.
    SetCapability(*model_, c.forbidden, true);
  }
  // Switched off here, the style's list decides; without any list, nothing to write.
  paragraph.SetNumberingListIndex(-2);
  EXPECT_FALSE(paragraph.ShouldExportNumbering());
  // The answer is worked out on each call: a change in the style alone is enough, with the
  // paragraph left as it was.
  model_->ParagraphStyles().GetItem(0)->SetNumberingListIndex(bullet);
  EXPECT_TRUE(paragraph.ShouldExportNumbering());
}

// Parent tabs join those of the paragraph's list level with those of its style: 720 from the style
// alone gives one, and 1440 from the level makes two. The paragraph has no tabs of its own, so
// GetTabs gives the same two.
TEST_F(NumberingTest, AListLevelsTabsComeBeforeTheStylesTabs) {
  const int32_t list = AddList();
  PieceTable& story = *model_->MainPieceTable();
  Paragraph& paragraph = *story.Paragraphs()[0];
  // Outside a list there is no level to ask and the result is null, so callers must test it before
  // reading the tabs.
  EXPECT_EQ(paragraph.GetListLevelTabs(), nullptr);
  TabFormattingInfo level_tabs;
  level_tabs.Add(TabInfo(1440));
  Abstract(0).Level(0).Tabs().SetTabs(level_tabs);
  TabFormattingInfo style_tabs;
  style_tabs.Add(TabInfo(720));
  model_->ParagraphStyles().GetItem(0)->Tabs().SetTabs(style_tabs);
  EXPECT_EQ(paragraph.GetParentTabs()->Count(), 1);
  story.Numbering().AddParagraphToList(0, list, 0);
  ASSERT_NE(paragraph.GetListLevelTabs(), nullptr);
  EXPECT_EQ(paragraph.GetListLevelTabs()->Count(), 1);
  EXPECT_EQ(paragraph.GetParentTabs()->Count(), 2);
  EXPECT_EQ(paragraph.GetTabs()->Count(), 2);
}

}  // namespace
}  // namespace qw::testing_numbering
