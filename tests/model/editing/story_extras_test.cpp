// What a full story keeps beside its text: the caret's filter, the note collections by kind and
// the comments it never has.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/images/office_image.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/inline_picture_run.h"
#include "model/story/visible_text_filter.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

struct HideModifier : RunPropertyModifierBase {
  void ModifyTextRun(RunBase& run, int32_t) override {
    static_cast<TextRunBase&>(run).CharacterProperties().SetHidden(true);
  }
};

// The text of the runs the filter lets the caret stop on, "|" between runs, "P" for a picture
// and "A" for an anchor.
std::u16string VisibleRuns(const PieceTable& story, const VisibleTextFilterBase& filter) {
  std::u16string result;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    if (!filter.IsRunVisible(i)) continue;
    if (!result.empty()) result += u"|";
    if (RunIs<InlinePictureRun>(story.Run(i))) {
      result += u"P";
    } else if (RunIs<FloatingObjectAnchorRun>(story.Run(i))) {
      result += u"A";
    } else {
      result += story.GetRunPlainText(i);
    }
  }
  return result;
}

// "a", a picture, "b", an anchor, "c", a hidden "d", the paragraph mark.
TEST(NavigationVisibleTextFilter, SkipsFloatingObjectAnchorsWhateverHiddenTextDoes) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"abcd");
  InsertInlinePicture(
      story, 1, OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
  InsertFloatingObjectAnchor(story, 3);
  HideModifier hide;
  story.Formatting().ApplyCharacterFormatting(5, 1, hide);
  ASSERT_EQ(story.Runs().Count(), 7);

  const struct {
    bool show_hidden_text;
    const char16_t* expected;
  } cases[] = {
      {false, u"a|P|b|c|\r\n"},
      {true, u"a|P|b|c|d|\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show_hidden_text);
    story.SetShowHiddenText(c.show_hidden_text);
    EXPECT_EQ(VisibleRuns(story, story.NavigationVisibleTextFilter()), c.expected);
    // The story's own filter keeps the anchor: only the caret skips it.
    EXPECT_TRUE(story.GetVisibleTextFilter().IsRunVisible(3));
    // A copy for another story is of the same kind.
    auto& other = static_cast<PieceTable&>(*model->Stories().CreateFootNote()->PieceTable());
    other.InsertText(0, u"xy");
    InsertFloatingObjectAnchor(other, 1);
    EXPECT_EQ(VisibleRuns(other, *story.NavigationVisibleTextFilter().Clone(&other)), u"x|y|\r\n");
  }
}

TEST(NoteCollections, HoldEachKindApart) {
  auto model = DocumentModel::Create();
  FootNote* foot = model->Stories().CreateFootNote();
  EndNote* end = model->Stories().CreateEndNote();
  FootNote* second = model->Stories().CreateFootNote();
  EXPECT_EQ(model->Stories().FootNotes().Count(), 2);
  EXPECT_EQ(model->Stories().FootNotes().GetItem(1), second);
  EXPECT_EQ(model->Stories().FootNotes().IndexOf(second), 1);
  EXPECT_EQ(model->Stories().FootNotes().IndexOf(end), -1);
  EXPECT_EQ(model->Stories().EndNotes().GetItem(0), end);
  EXPECT_EQ(model->Stories().EndNotes().IndexOf(foot), -1);
}

TEST(Comments, AStoryNeverHasThem) {
  auto model = DocumentModel::Create();
  PieceTable& story = *model->MainPieceTable();
  story.InsertText(0, u"abc");
  EXPECT_THROW(story.Marks().CreateComment(0, 2), Exception);
  EXPECT_EQ(story.Marks().Comments(), nullptr);
}

}  // namespace
}  // namespace qw
