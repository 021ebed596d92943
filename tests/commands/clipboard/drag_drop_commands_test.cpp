// Moving and copying the selection by drag and drop, and drops from other programs.
#include "commands/clipboard/drag_drop_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "base/exception.h"
#include "clipboard_test_support.h"
#include "commands/clipboard/clipboard_commands.h"
#include "model/core/document_model_position.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/formatting/range_permission_properties.h"
#include "model/images/office_image.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "platform/input/drag_data_objects.h"

namespace qw {
namespace {

using testing::ClipboardTest;
using testing::RunsWithBold;
using testing::StoryText;

// Both helpers work on the document that Open has loaded. They select the source first and then
// turn the target offset into a position of that story, so source and target are both counted in
// the text as it stands before anything is moved.
class DragDropCommandsTest : public ClipboardTest {
 protected:
  // Drags the selection [start, end) to `target`, moving or copying it.
  void Drag(int32_t start, int32_t end, int32_t target, bool copy) {
    Select(start, end);
    DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&Story(), target);
    std::unique_ptr<Command> command;
    if (copy)
      command = std::make_unique<DragCopyContentCommand>(*control_, position);
    else
      command = std::make_unique<DragMoveContentCommand>(*control_, position);
    // Execute runs without asking CanExecute, so a test can also pass a drop that is disabled and
    // check that it leaves the text and the history alone.
    command->Execute();
  }
  bool CanDrop(int32_t start, int32_t end, int32_t target) {
    Select(start, end);
    DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&Story(), target);
    DragMoveContentCommand command(*control_, position);
    // Only the move command is asked, and nothing is executed; the selection stays on [start, end)
    // afterwards.
    return command.CanExecute();
  }
};

TEST_F(DragDropCommandsTest, MovingLaterInTheParagraphLandsWhereDroppedAndUndoesAtOnce) {
  Open(u"abc def ghi");
  testing::MakeBold(Story(), 0, 3);
  // The bold formatting is cleared from the history, so the count of 1 below is the move alone,
  // and its undo returns to the bold text rather than to the plain one.
  Model().History().Clear();
  Drag(0, 4, 8, false);  // "abc " before "ghi"
  // The target 8 counts the four characters that the move takes away: without them the drop lies
  // at 4, after "def ", which gives "def " + "abc " + "ghi".
  EXPECT_EQ(StoryText(Story()), u"def abc ghi\u00B6");
  // The moved text keeps its bold, and the moved space stays a run of its own although neither it
  // nor "ghi" is bold. Undo has to join " def ghi" into one run again.
  EXPECT_EQ(RunsWithBold(Story()), u"def |*abc| |ghi|\u00B6");
  // The deletion at the source and the insertion at the target form one undo step; as two, a
  // single undo would leave the document half moved.
  EXPECT_EQ(Model().History().Count(), 1);
  Model().History().Undo();
  EXPECT_EQ(StoryText(Story()), u"abc def ghi\u00B6");
  EXPECT_EQ(RunsWithBold(Story()), u"*abc| def ghi|\u00B6");
}

TEST_F(DragDropCommandsTest, MovingBeforeItselfLeavesTheDropPositionAlone) {
  Open(u"abc def ghi");
  Drag(8, 11, 0, false);
  // The source lies behind the target, so deleting it does not shift offset 0. The space that
  // stood before "ghi" is not part of the selection and stays at the end.
  EXPECT_EQ(StoryText(Story()), u"ghiabc def \u00B6");
  Model().History().Undo();
  EXPECT_EQ(StoryText(Story()), u"abc def ghi\u00B6");
}

TEST_F(DragDropCommandsTest, ADropOnTheSelectionOrItsEdgesIsDisabled) {
  Open(u"abc def ghi");
  struct Case {
    int32_t target;
    bool allowed;
  };
  // The selection 4-7 is "def". Both edges, 4 and 7, count as part of it, so 3 and 8 are the
  // nearest targets that are allowed.
  for (const Case c :
       {Case{4, false}, Case{6, false}, Case{7, false}, Case{3, true}, Case{8, true}}) {
    EXPECT_EQ(CanDrop(4, 7, c.target), c.allowed) << c.target;
  }
  Drag(4, 7, 5, false);
  EXPECT_EQ(StoryText(Story()), u"abc def ghi\u00B6");
  EXPECT_EQ(Model().History().Count(), 0);
}

TEST_F(DragDropCommandsTest, ACopyDragLeavesTheSourceAndInsertsASecondCopy) {
  Open(u"abc def");
  // Offset 7 is the end of the text, just before the paragraph mark, so the copy lands inside the
  // paragraph.
  Drag(0, 3, 7, true);
  EXPECT_EQ(StoryText(Story()), u"abc defabc\u00B6");
  Model().History().Undo();
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
}

TEST_F(DragDropCommandsTest, ADraggedPictureKeepsItsScaleThatIsNotStoredWithIt) {
  Open(u"ab");
  Bitmap bitmap = Bitmap::Create(4, 4, PixelFormat::Rgb24);
  std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(EncodePng(bitmap));
  // The picture takes one position between "a" and "b", so it is the selection 1-2 and offset 3 is
  // the end of the text. The two scales differ, so exchanging them would show.
  InlinePictureRun* picture = InsertInlinePicture(Story(), 1, image, 40, 60);
  picture->Image().Image().SetSuppressStore(true);
  Drag(1, 2, 3, true);
  int found = 0;
  for (int32_t i = 0; i < Story().Runs().Count(); ++i)
    if (auto* run = RunAs<InlinePictureRun>(Story().Run(i))) {
      ++found;
      EXPECT_FLOAT_EQ(run->ScaleX(), 40);
      EXPECT_FLOAT_EQ(run->ScaleY(), 60);
    }
  // The count keeps the loop from passing on the source picture alone: without it, a copy that
  // inserted no picture would go unnoticed.
  EXPECT_EQ(found, 2);
}

TEST_F(DragDropCommandsTest, AnExternalDropEndsSelected) {
  Open(u"abc def");
  auto data = std::make_shared<DragAndDropDataObject>();
  data->SetData(u"UnicodeText", std::u16string(u"XYZ"));
  // The selection starts empty and away from the target, so the "4-7" checked below can only come
  // from the drop: three characters inserted at 4.
  Select(0, 0);
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&Story(), 4);
  DragCopyExternalContentCommand drop(*control_, position, data);
  ASSERT_TRUE(drop.CanExecute());
  drop.Execute();
  EXPECT_EQ(StoryText(Story()), u"abc XYZdef\u00B6");
  EXPECT_EQ(SelectionText(), "4-7");
  Model().History().Undo();
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
}

TEST_F(DragDropCommandsTest, ADroppedDocumentThatFailsToLoadIsReportedAndChangesNothing) {
  Open(u"abc");
  control_->SetLoadError(u"The file is damaged.");
  auto data = std::make_shared<DragAndDropDataObject>();
  data->SetData(u"FileDrop", MakeFileDropBlock({u"/tmp/broken.rtf"}));
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&Story(), 1);
  DragCopyExternalContentCommand drop(*control_, position, data);
  EXPECT_THROW(drop.Execute(), Exception);
  EXPECT_EQ(StoryText(Story()), u"abc\u00B6");
  // The log shows that the load was attempted, so the exception does not come from a drop that was
  // turned down before it.
  EXPECT_EQ(control_->Log(), "load /tmp/broken.rtf ");
}

// Seeded walk: moves and copies to random places, each undone and redone, against the text a
// plain string predicts.
TEST_F(DragDropCommandsTest, RandomMovesAndCopiesAgreeWithAStringAndUndo) {
  Open(u"The quick brown fox jumps over the lazy dog");
  std::u16string expected = StoryText(Story());
  // The paragraph mark is taken off so that random offsets stay within the letters; each
  // comparison adds it again.
  expected.pop_back();
  // A fixed seed gives the same drags on each run. The draws depend on their order, so one more
  // call to random() changes the steps after it.
  std::mt19937 random(56);
  for (int step = 0; step < 60; ++step) {
    const auto length = static_cast<int32_t>(expected.size());
    const int32_t start = static_cast<int32_t>(random() % length);
    // The piece has one to five characters and ends within the text: with length 43 and start 41,
    // the end is 42 or 43.
    const int32_t end = start + 1 + static_cast<int32_t>(random() % std::min(5, length - start));
    const int32_t target = static_cast<int32_t>(random() % (length + 1));
    const bool copy = random() % 2 == 0;
    const std::u16string before = expected;
    // The string follows the same rule as the commands, for copies too: a target from start to
    // end, edges included, changes nothing.
    const bool allowed = target < start || target > end;
    Drag(start, end, target, copy);
    if (allowed) {
      const std::u16string piece = expected.substr(start, end - start);
      if (copy) {
        expected.insert(target, piece);
      } else {
        expected.erase(start, end - start);
        // A target behind the source moves back by the length erased. In "abcdef", moving 1-3 to 5
        // erases "bc" to give "adef" and inserts at 5 - 2 = 3, which gives "adebcf".
        expected.insert(target > start ? target - (end - start) : target, piece);
      }
    }
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(StoryText(Story()), expected + u"\u00B6");
    // About a third of the allowed drags are undone. Each is redone as well, so the document
    // matches the string again when the next step starts.
    if (!allowed || random() % 3 != 0) continue;
    Model().History().Undo();
    ASSERT_EQ(StoryText(Story()), before + u"\u00B6");
    Model().History().Redo();
    ASSERT_EQ(StoryText(Story()), expected + u"\u00B6");
  }
}

// Under protection with "def" the only editable range, a drag is allowed only when the user may
// change every place it touches: a move's source and target, a copy's target. A refused drop
// changes nothing and leaves no undo step.
TEST_F(DragDropCommandsTest, ADropAcrossAProtectionBoundaryIsRefusedWhole) {
  struct Case {
    int32_t start, end, target;
    bool copy;
    const char16_t* expected;  // null: refused
  };
  const Case cases[] = {
      {4, 5, 0, false, nullptr},          // permitted to protected
      {0, 2, 5, false, nullptr},          // protected to permitted
      {4, 5, 0, true, nullptr},           // a copy into the protected part
      {0, 2, 5, true, u"abc dabef ghi"},  // a copy of protected text into the permitted range
      {4, 5, 6, false, u"abc edf ghi"},   // a move inside the permitted range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end) + " to " +
                 std::to_string(c.target) + (c.copy ? " copy" : " move"));
    Open(u"abc def ghi");
    RangePermissionInfo everyone;
    everyone.SetGroup(u"Everyone");
    // The range 4-7 covers "def". In the cases above, "ab" copied to 5 lands after "d", and "d"
    // moved to 6 lands between "e" and "f".
    Story().Marks().ApplyDocumentPermission(4, 7, everyone);
    Model().Protection().EnforceDocumentProtection(u"pw");
    // Clearing the history here lets a refused drop be checked by a count of 0, whatever the setup
    // has recorded.
    Model().History().Clear();
    Select(c.start, c.end);
    DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&Story(), c.target);
    std::unique_ptr<Command> command;
    if (c.copy)
      command = std::make_unique<DragCopyContentCommand>(*control_, position);
    else
      command = std::make_unique<DragMoveContentCommand>(*control_, position);
    EXPECT_EQ(command->CanExecute(), c.expected != nullptr);
    command->Execute();
    if (!c.expected) {
      EXPECT_EQ(StoryText(Story()), u"abc def ghi\u00B6");
      EXPECT_EQ(Model().History().Count(), 0);
      // Run without asking first, it still changes nothing.
      command->ForceExecute(*command->CreateDefaultCommandUIState());
      EXPECT_EQ(StoryText(Story()), u"abc def ghi\u00B6");
      // A refused drop has left no step, so there is nothing for the undo below to take back.
      continue;
    }
    EXPECT_EQ(StoryText(Story()), std::u16string(c.expected) + u"\u00B6");
    Model().History().Undo();
    EXPECT_EQ(StoryText(Story()), u"abc def ghi\u00B6");
  }
}

// When the rich text cannot be saved (the export fails), the move must not delete the source.
TEST_F(DragDropCommandsTest, AMoveWithNothingSavedIsRefused) {
  Open(u"abc def");
  const EventToken failing =
      Model().Events().BeforeExport().Add([](DocumentModel*, const BeforeExportEventArgs&) {
        ThrowInvalidOperationException(u"no export");
      });
  // The handler's exception must not escape from the drag: nothing here catches it, so it would
  // fail the test.
  Drag(0, 3, 7, false);
  EXPECT_EQ(StoryText(Story()), u"abc def\u00B6");
  // The source also stays selected, as it was before the drag.
  EXPECT_EQ(SelectionText(), "0-3");
  // The handler is taken off again so that it does not outlive the test's use of it and make a
  // later export of this model throw.
  Model().Events().BeforeExport().Remove(failing);
}

// A move of part of a table whose last copied row holds only cells that continue a merge from
// above (the selection ended in them): the pasted table keeps that row's text.
TEST_F(DragDropCommandsTest, APastedRowOfContinuedMergesKeepsItsText) {
  struct Case {
    const char* second_row;
    std::u16string text;
  };
  // The first row's cells "a" and "b" start the merges that the second row continues. Each cell or
  // paragraph adds one mark to the expected text, so "x", "y" and "z" give three; when the empty
  // row goes, its two marks go too.
  const Case cases[] = {
      {"\\trowd\\clvmrg\\cellx1000\\clvmrg\\cellx2000\\pard\\intbl x\\par y\\cell z\\cell\\row",
       u"ab\u00B6a\u00B6b\u00B6x\u00B6y\u00B6z\u00B6\u00B6"},
      {"\\trowd\\clvmrg\\cellx1000\\pard\\intbl x\\cell\\row",
       u"ab\u00B6a\u00B6b\u00B6x\u00B6\u00B6"},
      // Nothing to keep: the row of continuations goes.
      {"\\trowd\\clvmrg\\cellx1000\\clvmrg\\cellx2000\\pard\\intbl\\cell\\cell\\row",
       u"ab\u00B6a\u00B6b\u00B6\u00B6"},
  };
  for (const Case& c : cases) {
    Open(u"ab");
    // In RTF the space after a control word only ends that word, so "\intbl a" puts "a" in the
    // cell without a leading space.
    const std::string rtf = std::string("{\\rtf1\\trowd\\clvmgf\\cellx1000\\clvmgf\\cellx2000") +
                            "\\pard\\intbl a\\cell b\\cell\\row" + c.second_row + "\\pard\\par}";
    PutOnClipboard({{u"Rich Text Format", Bytes(rtf)}});
    // The empty selection at the end of "ab" means that the paste replaces nothing, and "ab" stays
    // in front of the table.
    Select(2, 2);
    PasteSelectionCommand(*control_).Execute();
    EXPECT_EQ(StoryText(Story()), c.text) << c.second_row;
  }
}

}  // namespace
}  // namespace qw
