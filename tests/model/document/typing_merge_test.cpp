// Typing folds into the run it extends only while that run's insertion is still the last thing
// recorded, its characters still end the text buffer, and no save point lies in between.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "model/core/exceptions.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::Dump;

class TypingMergeTest : public ::testing::Test {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
  std::u16string Text() { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The replacement appended its characters to the text buffer, and undo takes them out of the story
// only. If "Z" merely lengthened the run of "ab", that run would read on into the buffer's
// leftover "c" and show "abc", so the expected "abZ" proves that a new run was made.
TEST_F(TypingMergeTest, UndoneAppendDoesNotExtendARunThatNoLongerEndsTheBuffer) {
  Main().InsertText(0, u"ab");
  Main().ReplaceText(1, 1, u"cd");
  ASSERT_EQ(Text(), u"acd");
  model_->Undo();
  ASSERT_EQ(Text(), u"ab");
  Main().InsertText(2, u"Z");
  EXPECT_EQ(Text(), u"abZ");
  // The new typing is a new step: what was undone before it can no longer be redone onto it.
  EXPECT_FALSE(model_->History().CanRedo());
  model_->Undo();
  EXPECT_EQ(Text(), u"ab");
  model_->Redo();
  EXPECT_EQ(Text(), u"abZ");
}

// Each change falls between typing "x" and typing "y" right after it, where the two would
// otherwise merge. The first undo must take away "y" alone and give the dump taken after the
// change, and the second must take away the change alone and give the dump taken after "x". A
// merged "y" would break this order.
TEST_F(TypingMergeTest, AnyOtherChangeEndsTheMerge) {
  struct Case {
    const char* name;
    void (*change)(DocumentModel&);
  };
  const Case cases[] = {
      {"paragraph indent",
       [](DocumentModel& m) {
         m.MainPieceTable()->Paragraphs()[0]->ParagraphProperties().SetLeftIndent(720);
       }},
      {"bold elsewhere",
       [](DocumentModel& m) {
         // The last run is the story's final mark, so Count() - 2 picks the "def" run, away from
         // the typing in the first paragraph. A change there still has to end the merge.
         m.MainPieceTable()
             ->Run(m.MainPieceTable()->Runs().Count() - 2)
             ->CharacterProperties()
             .SetFontBold(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = DocumentModel::Create();
    PieceTable& main = *model->MainPieceTable();
    SetDocumentPlainText(*model, u"abc\r\ndef", DocumentModelChangeType::LoadNewDocument);
    main.InsertText(3, u"x");
    const std::u16string typed = Dump(*model);
    c.change(*model);
    const std::u16string changed = Dump(*model);
    main.InsertText(4, u"y");
    // A paragraph mark takes one position but reads as two characters, "\r\n": the nine positions
    // are five letters, one mark and three letters, and give a ten-character string.
    EXPECT_EQ(main.GetPlainText(0, 9), u"abcxy\r\ndef");
    model->Undo();
    EXPECT_EQ(main.GetPlainText(0, 8), u"abcx\r\ndef");
    EXPECT_EQ(Dump(*model), changed);
    model->Undo();
    EXPECT_EQ(Dump(*model), typed);
  }
}

TEST_F(TypingMergeTest, MovingTheCaretAwayEndsTheMerge) {
  auto& selection = dynamic_cast<qw::Selection&>(model_->Selection());
  Main().InsertText(0, u"ab");
  selection.SetStart(2);
  selection.SetEnd(2);
  Main().InsertText(2, u"c");
  EXPECT_EQ(model_->History().Count(), 1) << "the caret at the typing end keeps the step open";
  // The caret leaves and comes back to 3, exactly where the typing ended. Comparing positions at
  // the next insertion would find nothing changed, so the move itself has to end the merge.
  selection.SetStart(0);
  selection.SetEnd(0);
  selection.SetStart(3);
  selection.SetEnd(3);
  Main().InsertText(3, u"d");
  EXPECT_EQ(model_->History().Count(), 2);
  model_->Undo();
  EXPECT_EQ(Text(), u"abc");
}

// In all three cases "ab" is in the story but has no step in the history by the time "c" is typed.
// "c" therefore needs a step of its own: one undo gives "ab" back, and nothing is left to undo
// after it.
TEST_F(TypingMergeTest, ClearedOrSwitchedOffHistoryEndsTheMerge) {
  struct Case {
    const char* name;
    void (*before)(DocumentHistory&);
    void (*after)(DocumentHistory&);
  };
  const Case cases[] = {
      {"clear", [](DocumentHistory&) {}, [](DocumentHistory& h) { h.Clear(); }},
      {"smart clear", [](DocumentHistory&) {}, [](DocumentHistory& h) { h.SmartClear(); }},
      {"typed while disabled", [](DocumentHistory& h) { h.DisableHistory(); },
       [](DocumentHistory& h) { h.EnableHistory(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = DocumentModel::Create();
    PieceTable& main = *model->MainPieceTable();
    c.before(model->History());
    main.InsertText(0, u"ab");
    c.after(model->History());
    main.InsertText(2, u"c");
    EXPECT_EQ(main.GetPlainText(0, 3), u"abc");
    model->Undo();
    EXPECT_EQ(main.GetPlainText(0, 2), u"ab");
    EXPECT_FALSE(model->History().CanUndo());
  }
}

TEST_F(TypingMergeTest, ModifiedIsTrueExactlyAwayFromTheSavePoint) {
  Main().InsertText(0, u"a");
  Main().InsertText(1, u"b");
  // The save point falls between "b" and "c", which splits the typing into two steps, "ab" and
  // "c". Were "c" merged into the first step, undo would jump from "abc" to the empty story and
  // never stop at the saved text.
  model_->SetModified(false);
  Main().InsertText(2, u"c");
  EXPECT_TRUE(model_->Modified());
  model_->Undo();
  EXPECT_EQ(Text(), u"ab");
  EXPECT_FALSE(model_->Modified());
  // Undoing past the save point makes the document modified again, and the redo that returns to
  // "ab" clears the flag. It follows the distance from the saved state in both directions, not
  // merely whether something was edited.
  model_->Undo();
  EXPECT_EQ(Text(), u"");
  EXPECT_TRUE(model_->Modified());
  model_->Redo();
  EXPECT_FALSE(model_->Modified());
  model_->Redo();
  EXPECT_EQ(Text(), u"abc");
  EXPECT_TRUE(model_->Modified());
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

TEST(Reinitialize, IsRefusedInsideAnUpdateAndChangesNothing) {
  auto model = DocumentModel::Create();
  model->BeginUpdate();
  model->MainPieceTable()->InsertText(0, u"ab");
  // The refusal must leave the open update usable: the insertion made before it survives,
  // EndUpdate still closes it, and the text can be undone as usual.
  EXPECT_THROW(model->Reinitialize(), Exception);
  model->EndUpdate();
  EXPECT_EQ(testing_dump::Dump(*model), u"ab|\u00B6 paragraphs=1");
  model->Undo();
  EXPECT_EQ(testing_dump::Dump(*model), u"\u00B6 paragraphs=1");
  // With no update open the call succeeds, and it drops the undone insertion that could have been
  // redone until now.
  model->Reinitialize();
  EXPECT_FALSE(model->History().CanRedo());
}

// A replacement that joins the typing before it: undo puts the selection back on positions
// that agree with the story.
TEST_F(TypingMergeTest, UndoOfAReplacementJoinedToTypingLeavesTheSelectionInItsRuns) {
  Main().InsertText(0, u"Y");
  Main().ReplaceText(0, 1, u"b");
  auto& selection = static_cast<Selection&>(model_->Selection());
  selection.SetStart(0);
  selection.SetEnd(1);
  model_->Undo();
  // A position keeps paragraph and run indexes beside its log position, and undo changes the runs
  // under both ends. An end whose log position was corrected but whose indexes were not would fail
  // here.
  for (const DocumentModelPosition* end :
       {&selection.Interval().Start(), &selection.Interval().End()})
    EXPECT_EQ(testing_dump::PositionFault(*end), u"")
        << Utf16ToUtf8(testing_dump::DumpPosition(*end));
}

}  // namespace
}  // namespace qw
