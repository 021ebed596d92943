/*
 * Tests a document model through its main story: edits go in through the piece table, and the
 * checks read back marks, positions, properties and undo history. The fixture loads one
 * two-paragraph text and clears the history, so a test's undo steps are its own. Position tests
 * rely on a paragraph mark taking one log position, just like a character. The tests on
 * capabilities and section columns use no fixture and build their own models, because a changed
 * option would otherwise carry over into the next case.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "model/core/document_capabilities_options.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/section_properties.h"
#include "model/marks/custom_mark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/text_runs.h"
#include "model/story_fields/piece_table_fields.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::DumpWithStructure;

// "abc¶def¶": a0 b1 c2 ¶3 d4 e5 f6 ¶7.
class PieceTableMaintenanceTest : public ::testing::Test {
 protected:
  // The line break pair in the text becomes one paragraph mark, so "def" starts at 4 and not at 5.
  // Clearing the history afterwards lets tests expect a count of 0 and keeps Undo from reaching
  // back into the loading.
  void SetUp() override {
    SetDocumentPlainText(*model_, u"abc\r\ndef", DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  DocumentModelPosition At(int32_t log_position) {
    return DocumentModelPosition::FromLogPosition(&Main(), log_position);
  }
  // The mark collection takes ownership and the returned pointer only borrows. It must not be used
  // once the collection has dropped the mark, for instance after the text is loaded anew.
  CustomMark* AddMark(int32_t log_position, int user_data) {
    return Main().Marks().CustomMarks().Add(
        std::make_unique<CustomMark>(At(log_position), user_data));
  }

  // The test framework builds a new fixture object for each test, so no test sees the edits of
  // another.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The mark starts on e at 5. "XY" at 0 pushes it to 7 and the first paragraph mark to 5; deleting
// that mark pulls it back to 6 and into paragraph 0. The two undos walk the same values backwards.
// The position caches paragraph and run indexes next to the log position, so these are checked as
// well.
TEST_F(PieceTableMaintenanceTest, CustomMarksFollowEditsAndTheirUndo) {
  CustomMark* mark = AddMark(5, 42);
  EXPECT_EQ(std::any_cast<int>(mark->UserData()), 42);
  Main().InsertText(0, u"XY");
  EXPECT_EQ(mark->Position().LogPosition(), 7);
  // Joining the paragraphs takes one character out before the mark.
  Main().DeleteContent(5, 1);
  EXPECT_EQ(mark->Position().LogPosition(), 6);
  EXPECT_EQ(mark->Position().ParagraphIndex(), 0);
  model_->Undo();
  EXPECT_EQ(mark->Position().LogPosition(), 7);
  EXPECT_EQ(mark->Position().ParagraphIndex(), 1);
  model_->Undo();
  EXPECT_EQ(mark->Position().LogPosition(), 5);
  // With both edits undone, "def" is one run again, so e must lie in the first run of its
  // paragraph.
  EXPECT_EQ(mark->Position().RunIndex(), Main().FindParagraph(5)->FirstRunIndex());
}

// One mark lies in each paragraph, so dropping only those of the first or the last paragraph would
// leave a count of 1.
TEST_F(PieceTableMaintenanceTest, ClearingTheStoryDropsItsCustomMarks) {
  AddMark(1, 1);
  AddMark(6, 2);
  SetDocumentPlainText(*model_, u"x", DocumentModelChangeType::LoadNewDocument);
  EXPECT_EQ(Main().Marks().CustomMarks().Count(), 0);
}

// These operations exist but are not supported: each must refuse without touching the story or
// its marks.
TEST_F(PieceTableMaintenanceTest, UnsupportedOperationsRaiseAndChangeNothing) {
  // Adding a mark through the collection records no undo step: the history count is still expected
  // to be 0 after the calls below.
  AddMark(2, 7);
  const std::u16string before = DumpWithStructure(*model_);
  // The lambdas that call At capture by reference to reach the fixture; the others need nothing
  // but the piece table they are given.
  const std::function<void(PieceTable&)> calls[] = {
      [](PieceTable& pt) { pt.Marks().CreateCustomMark(1, 0); },
      [](PieceTable& pt) { pt.Marks().CreateCustomMarkCore(1, 0); },
      [](PieceTable& pt) { pt.Marks().DeleteCustomMark(0); },
      [](PieceTable& pt) { pt.Marks().DeleteCustomMarkCore(0); },
      [&](PieceTable& pt) {
        pt.Marks().InsertCustomMark(0, std::make_unique<CustomMark>(At(1), 0));
      },
      [](PieceTable& pt) { pt.GetPlainText2(0, 2); },
      [&](PieceTable& pt) { pt.GetPlainText2(At(0), At(2)); },
      [](PieceTable& pt) { pt.MultipleSplitTextRun(SortedRunIndexCollection(&pt)); },
      [](PieceTable& pt) { pt.Marks().CreateComment(0, 2); },
      [](PieceTable& pt) { pt.Marks().CreateCommentCore(0, 2); },
      [](PieceTable& pt) { pt.Marks().DeleteComment(0); },
      [](PieceTable& pt) { pt.Marks().DeleteCommentCore(0); },
      [](PieceTable& pt) { pt.Marks().GetEntireComments(0, 2); },
      [](PieceTable& pt) { pt.FieldOperations().GetFieldsInsideInterval(0, 2); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    // The index in the trace is the place of the failing call in the array, as the lambdas have no
    // names.
    SCOPED_TRACE(i);
    // A try block is used because the message is compared too. An exception of another type is not
    // caught here and ends the test as failed.
    try {
      calls[i](Main());
      ADD_FAILURE() << "no error";
    } catch (const NotImplemented& e) {
      EXPECT_STREQ(e.what(), "Not implemented");
    }
    EXPECT_EQ(DumpWithStructure(*model_), before);
    EXPECT_EQ(Main().Marks().CustomMarks().Count(), 1);
    EXPECT_EQ(model_->History().Count(), 0);
  }
}

// A paragraph mark belongs to the paragraph it ends: 3 still answers 0, and 4 is the first
// position of paragraph 1. The final mark at 7 is the last valid position listed, and a negative
// position raises.
TEST_F(PieceTableMaintenanceTest, FindParagraphAnswersForEveryPositionOfTheStory) {
  const struct {
    int32_t log_position;
    int32_t paragraph_index;
  } cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(Main().FindParagraph(c.log_position)->Index(), c.paragraph_index) << c.log_position;
  EXPECT_THROW(Main().FindParagraph(-1), Exception);
}

// Zero and negative counts leave the position alone. From 2, two steps pass the mark at 3 and land
// on d at 4, in paragraph 1. From 5, a count of 100 stops at 7, and from 7 nothing moves.
TEST_F(PieceTableMaintenanceTest, MovePositionToNextStepsCharactersAndStopsAtTheLastMark) {
  const struct {
    int32_t from;
    int32_t count;
    int32_t to;
    int32_t paragraph_index;
  } cases[] = {{0, 0, 0, 0}, {0, -3, 0, 0},  {1, 2, 3, 0}, {2, 2, 4, 1},
               {5, 2, 7, 1}, {5, 100, 7, 1}, {7, 1, 7, 1}};
  for (const auto& c : cases) {
    // Packs both inputs into one number: from 5 with count 100 shows as 5100.
    SCOPED_TRACE(c.from * 1000 + c.count);
    DocumentModelPosition position = At(c.from);
    Main().MovePositionToNext(position, c.count);
    // A position looked up afresh serves as the reference, so stepping must leave the same run
    // index and run start as a direct lookup, not just the right log position.
    const DocumentModelPosition expected = At(c.to);
    EXPECT_EQ(position.LogPosition(), c.to);
    EXPECT_EQ(position.ParagraphIndex(), c.paragraph_index);
    EXPECT_EQ(position.RunIndex(), expected.RunIndex());
    EXPECT_EQ(position.RunStartLogPosition(), expected.RunStartLogPosition());
  }
}

TEST_F(PieceTableMaintenanceTest, OnlyACommentCannotHoldCompositeContent) {
  EXPECT_TRUE(Main().CanContainCompositeContent());
  EXPECT_TRUE(DocumentModel::PieceTableOf(*model_->Stories().CreateFootNote())
                  .CanContainCompositeContent());
  // A minimal content type that reports itself as a comment, which is the property the story's
  // answer depends on here.
  class CommentContentType : public ContentTypeBase {
   public:
    using ContentTypeBase::ContentTypeBase;
    void FixLastParagraphOfLastSection(int32_t) override {}

   protected:
    bool GetIsMain() const override { return false; }
    bool GetIsComment() const override { return true; }
  };
  // Declared before the story that is given its address, so it is destroyed after that story.
  CommentContentType comment(*model_);
  auto story = CustomPieceTable::Create<PieceTable>(model_.get(), &comment);
  EXPECT_FALSE(story->CanContainCompositeContent());
}

TEST(DocumentModelCapabilities, NumberingHyperlinksAndPicturesFollowTheCapabilities) {
  using O = DocumentCapabilityOption;
  // Multi-level numbering stays on in these rows. That is why any numbering is still allowed with
  // both bulleted and simple off, and it shows that the two "only" answers compare just bulleted
  // with simple: each is true when its own kind is on and the other is off.
  const struct {
    O bulleted_off;  // Undo stands for "nothing off"
    O simple_off;
    bool any, only_bulleted, only_simple;
  } cases[] = {
      {O::Undo, O::Undo, true, false, false},
      {O::Bulleted, O::Undo, true, false, true},
      {O::Undo, O::Simple, true, true, false},
      {O::Bulleted, O::Simple, true, false, false},
  };
  for (const auto& c : cases) {
    auto model = DocumentModel::Create();
    // The cast gives access to Set, which the checks below do not need.
    auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities());
    for (O option : {c.bulleted_off, c.simple_off})
      if (option != O::Undo) capabilities.Set(option, DocumentCapability::Disabled);
    EXPECT_EQ(model->DocumentCapabilities().AnyNumberingAllowed(), c.any);
    EXPECT_EQ(model->DocumentCapabilities().OnlyBulletedNumberingAllowed(), c.only_bulleted);
    EXPECT_EQ(model->DocumentCapabilities().OnlySimpleNumberingAllowed(), c.only_simple);
  }
  auto model = DocumentModel::Create();
  auto& capabilities = static_cast<DocumentCapabilitiesOptions&>(model->DocumentCapabilities());
  // Hidden must count as not allowed, just as Disabled does above. With the three numbering kinds
  // hidden, no numbering is left.
  for (O option : {O::Bulleted, O::Simple, O::MultiLevel, O::Hyperlinks, O::InlinePictures})
    capabilities.Set(option, DocumentCapability::Hidden);
  EXPECT_FALSE(model->DocumentCapabilities().AnyNumberingAllowed());
  EXPECT_FALSE(model->DocumentCapabilities().HyperlinksAllowed());
  EXPECT_FALSE(model->DocumentCapabilities().InlinePicturesAllowed());
  // Turning one kind back on is enough to make numbering allowed again.
  capabilities.Set(O::MultiLevel, DocumentCapability::Enabled);
  EXPECT_TRUE(model->DocumentCapabilities().MultiLevelAllowed());
  EXPECT_TRUE(model->DocumentCapabilities().AnyNumberingAllowed());
}

TEST(SectionColumnsDefaults, DiffersFromDefaultComparesTheFourWrittenValues) {
  const std::function<void(SectionColumns&)> changes[] = {
      [](SectionColumns& c) { c.SetEqualWidthColumns(!c.EqualWidthColumns()); },
      [](SectionColumns& c) { c.SetColumnCount(c.ColumnCount() + 1); },
      [](SectionColumns& c) { c.SetSpace(c.Space() + 10); },
      [](SectionColumns& c) { c.SetDrawVerticalSeparator(!c.DrawVerticalSeparator()); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    // A new model for each change, so that exactly one value differs from the default when the
    // second check runs.
    auto model = DocumentModel::Create();
    SectionColumns& columns = model->Sections().First()->Columns();
    EXPECT_FALSE(columns.DiffersFromDefault());
    changes[i](columns);
    EXPECT_TRUE(columns.DiffersFromDefault());
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Both the value and its use flag are checked: after a reset the run must no longer claim bold as
// its own setting, and one undo must bring both back.
TEST_F(PieceTableMaintenanceTest, ResettingARunsCharacterPropertiesIsOneUndoableChange) {
  TextRunBase& run = *Main().Run(0);
  run.CharacterProperties().SetFontBold(true);
  // Drops the step that set bold, so the undo below can only take back the reset.
  model_->History().Clear();
  run.ResetCharacterProperties();
  EXPECT_FALSE(run.CharacterProperties().FontBold());
  EXPECT_FALSE(run.CharacterProperties().Uses(character_value::kFontBold));
  model_->Undo();
  EXPECT_TRUE(run.CharacterProperties().FontBold());
  EXPECT_TRUE(run.CharacterProperties().Uses(character_value::kFontBold));
}

// Covers the range from the first position to the final mark and an empty range; both give an
// empty optional.
TEST_F(PieceTableMaintenanceTest, NoRangeCarriesALanguage) {
  EXPECT_FALSE(Main().GetLanguageInfo(At(0), At(7)).has_value());
  EXPECT_FALSE(Main().GetLanguageInfo(At(5), At(5)).has_value());
}

// While an update runs, the change range follows the main story's edits through its anchors.
TEST_F(PieceTableMaintenanceTest, TheChangeAnchorsHoldTheChangeRangeOfTheUpdate) {
  model_->BeginUpdate();
  Main().InsertText(5, u"XY");
  Main().InsertText(1, u"Z");
  // Read while the update is still open. The second insertion lies before the first and moves it
  // from 5 to 6, so the anchors have to follow a range that has grown at its start and shifted at
  // its end.
  const DocumentModelDeferredChanges& deferred = *model_->DeferredChanges();
  EXPECT_EQ(deferred.StartAnchor().Position().LogPosition(), deferred.ChangeStart().LogPosition());
  EXPECT_EQ(deferred.EndAnchor().Position().LogPosition(), deferred.ChangeEnd().LogPosition());
  // "Z" stays in paragraph 0 and "XY" in paragraph 1, so the end of the range must still lie in
  // paragraph 1.
  EXPECT_EQ(deferred.EndAnchor().Position().ParagraphIndex(), 1);
  model_->EndUpdate();
}

// No story holds tables yet, so no paragraph is the special one, wherever the caret rests.
TEST_F(PieceTableMaintenanceTest, NoParagraphIsTheSpecialEmptyOneWithoutTables) {
  SetDocumentPlainText(*model_, u"abc\r\n\r\ndef", DocumentModelChangeType::LoadNewDocument);
  // The marks are at 3, 4 and 8. Position 4 is the empty paragraph, 5 is d right after it, and 9
  // is one past the final mark.
  for (int32_t position : {0, 4, 5, 9}) {
    model_->Selection().SetStart(position);
    model_->Selection().SetEnd(position);
    EXPECT_FALSE(model_->Selections().ShouldFormatSpecialEmptyParagraph()) << position;
  }
}

}  // namespace
}  // namespace qw
