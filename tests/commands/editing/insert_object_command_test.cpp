// The two halves of an insertion: the delete child with its keep-single-picture and
// keep-last-paragraph rules, the transacted pair as one undo step, and the picture scales.
#include "commands/editing/insert_object_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/editing/delete_commands.h"
#include "commands/editing/insert_commands.h"
#include "editing_fixture.h"
#include "model/core/unit_converters.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "platform/images/picture.h"
#include "view/core/caret_position.h"

namespace qw {
namespace {

using testing::EditingTest;
using testing::EditingViewTest;
using testing::StoryText;

// The bitmap is left as created, since the tests use only its size. It goes through PNG encoding
// so that the image is loaded the way picture data is.
std::shared_ptr<OfficeImage> Picture(int32_t width, int32_t height) {
  return OfficeImage::CreateImage(EncodePng(Bitmap::Create(width, height, PixelFormat::Rgb24)));
}

// The start may be greater than the end, which makes a backward selection.
struct TypeOverCase {
  const char* name;
  std::u16string text;
  int32_t start;
  int32_t end;
  std::u16string typed;
  std::u16string expected;
};

// A mark at the end of the selection survives the typing, while one inside it goes: in "ab", mark,
// "cd", selecting 1 to 3 keeps two paragraphs, but 1 to 4 joins them into "aXd". End 6 lies just
// past the final mark at 5. In the astral row, position 2 falls between the two halves of the
// character, and the deletion widens to cover both.
TEST_F(EditingTest, TypingOverASelectionReplacesItAsOneUndoStep) {
  const TypeOverCase cases[] = {
      {"a word", u"abc def", 4, 7, u"XY", u"abc XY\u00B6"},
      {"a backward selection", u"abc def", 7, 4, u"XY", u"abc XY\u00B6"},
      {"a selection ending with a mark keeps the mark", u"ab\rcd", 1, 3, u"X", u"aX\u00B6cd\u00B6"},
      {"a whole paragraph and its mark keeps the mark", u"ab\rcd", 0, 3, u"X", u"X\u00B6cd\u00B6"},
      {"everything, the final mark included", u"ab\rcd", 0, 6, u"X", u"X\u00B6"},
      {"across paragraphs", u"ab\rcd", 1, 4, u"X", u"aXd\u00B6"},
      {"half of an astral character takes it whole", u"a\U0001F600b", 2, 3, u"X", u"aXb\u00B6"},
  };
  for (const TypeOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    const std::u16string before = StoryText(Story());
    Select(c.start, c.end);
    InsertTextCommand command(*control_, c.typed);
    command.SetCommandSourceType(CommandSourceType::Keyboard);
    command.Execute();
    EXPECT_EQ(StoryText(Story()), c.expected);
    EXPECT_EQ(GetSelection().Length(), 0);
    Story().CheckInvariants();
    // Deletion and insertion must share one history entry; with two, this single undo would leave
    // the old text missing.
    Model().History().Undo();
    EXPECT_EQ(StoryText(Story()), before) << "one undo takes the whole typing back";
    Model().History().Redo();
    EXPECT_EQ(StoryText(Story()), c.expected);
  }
}

// Replacing 4 to 7 with two letters puts the caret at 6. The next letter goes there without a new
// Select, so it also proves that the selection was collapsed.
TEST_F(EditingTest, TheCaretFollowsTheTypedText) {
  SetText(u"abc def");
  Select(4, 7);
  Press("Type:XY");
  EXPECT_EQ(SelectionText(), "6");
  Press("Type:Z");
  EXPECT_EQ(StoryText(Story()), u"abc XYZ\u00B6");
  EXPECT_EQ(SelectionText(), "7");
}

// The story is "a", the picture, "b" and the mark, and the selection covers only the picture. The
// X goes in before it, which moves the final mark from 3 to 4.
TEST_F(EditingTest, TypingOverOneSelectedPictureKeepsThePicture) {
  SetText(u"ab");
  InsertInlinePicture(Story(), 1, Picture(2, 2));
  Model().History().Clear();
  Select(1, 2);
  Press("Type:X");
  EXPECT_EQ(Story().GetPlainText(0, 1), u"a");
  EXPECT_EQ(Story().GetPlainText(1, 1), u"X");
  // The runs from the paragraph's first are "a", "X" and the picture, hence the offset of 2.
  EXPECT_NE(RunAs<InlinePictureRun>(Story().Runs()[Story().FindParagraph(2)->FirstRunIndex() + 2]),
            nullptr)
      << "the picture stays after the typed text";
  EXPECT_EQ(Story().DocumentEndLogPosition(), 4);
}

// One command object is asked again after each change, so it must read the selection and the
// read-only flag at the time of the call and not when it is built.
TEST_F(EditingTest, TheDeleteChildIsEnabledOnlyForASelectionWithALength) {
  SetText(u"abc");
  DeleteNonEmptySelectionCommand command(*control_);
  Select(1, 1);
  EXPECT_FALSE(command.CanExecute());
  Select(1, 2);
  EXPECT_TRUE(command.CanExecute());
  control_->SetReadOnly(true);
  EXPECT_FALSE(command.CanExecute());
}

// Selecting 1 to 6 takes "b", the first mark, "cd" and the second mark. Run on its own, the delete
// child removes that last mark too, whereas typing over such a selection keeps it.
TEST_F(EditingTest, TheDeleteChildDeletesTheWholeSelectionMarksIncluded) {
  SetText(u"ab\rcd\ref");
  Select(1, 6);
  DeleteNonEmptySelectionCommand command(*control_);
  command.Execute();
  EXPECT_EQ(StoryText(Story()), u"aef\u00B6");
  EXPECT_EQ(SelectionText(), "1");
}

// The pair answers with its insert child's caption and is disabled while there is no text. Setting
// the text later enables the same object.
TEST_F(EditingTest, TheTransactedPairShowsItsInsertChild) {
  SetText(u"abc");
  InsertTextCommand command(*control_);
  EXPECT_FALSE(command.CanExecute()) << "nothing to type";
  command.SetText(u"x");
  EXPECT_EQ(command.Text(), u"x");
  EXPECT_TRUE(command.CanExecute());
  EXPECT_EQ(command.GetMenuCaption(), InsertTextCoreCommand(*control_).GetMenuCaption());
  control_->SetReadOnly(true);
  EXPECT_FALSE(command.CanExecute());
}

// The smaller of the two axis ratios decides. For 300x300 in 200x100 they are 66 and 33 percent,
// so the result is 33.
TEST(PictureScale, ScaleToFitTable) {
  struct Case {
    int64_t width, height, bounds_width, bounds_height;
    int32_t expected;
  };
  const Case cases[] = {
      {100, 100, 200, 200, 100},  // fits: never enlarged
      {400, 100, 200, 200, 50},   // wider: one percentage for both axes
      {100, 400, 200, 200, 50},   // taller
      {300, 300, 200, 100, 33},   // the tighter of the two, truncated
      {100000, 100, 50, 50, 1},   // never below 1 percent
      {0, 0, 200, 200, 100},      // an empty picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalculateScaleToFit(c.width, c.height, c.bounds_width, c.bounds_height), c.expected)
        << c.width << "x" << c.height << " in " << c.bounds_width << "x" << c.bounds_height;
}

TEST_F(EditingViewTest, APictureWiderThanTheColumnIsScaledToIt) {
  Open(u"text");
  CaretPosition& caret = fixture_->View().CaretPosition();
  // The column has to be laid out and found before the caret's layout position can be used for
  // scaling.
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Column));
  const std::unique_ptr<OfficeImageReference> wide = Model().CreateImage(Picture(4000, 100));
  const std::unique_ptr<OfficeImageReference> small = Model().CreateImage(Picture(20, 20));
  const int32_t scale = CalculateImageScale(*wide, caret.LayoutPosition());
  EXPECT_LT(scale, 100);
  EXPECT_GE(scale, 1);
  const Rect column = GetColumnBoundsAtCaret(&caret);
  // The scaled picture is no wider than the column (model units are twips).
  const int32_t column_twips = Model().ToDocumentLayoutUnitConverter().ToModelUnits(column.Width());
  EXPECT_LE(int64_t{wide->SizeInTwips().cx} * scale / 100, column_twips);
  // One percent more would be too wide, so together with the check above this proves that the
  // scale is the largest whole percentage that fits.
  EXPECT_GT(int64_t{wide->SizeInTwips().cx} * (scale + 1) / 100, column_twips);
  EXPECT_EQ(CalculateImageScale(*small, caret.LayoutPosition()), 100);
}

// Without a caret the width is the largest 32-bit signed value, so no picture counts as wider than
// the column.
TEST(PictureScale, NoLaidOutColumnMeansFullSize) {
  EXPECT_EQ(GetColumnBoundsAtCaret(nullptr).Width(), 2147483647);
}

}  // namespace
}  // namespace qw
