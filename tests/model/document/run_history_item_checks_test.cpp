// Run items can come from outside the editing code (importers build them too): each checks the
// indexes it was given against the story before it changes anything.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "model/core/chunked_string_builder.h"
#include "model/core/exceptions.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/run_history_items.h"
#include "model/story/text_runs.h"
#include "model_dump.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

using testing_dump::DumpWithStructure;

class RunHistoryItemChecksTest : public ::testing::Test {
 protected:
  // Leaves two runs in paragraph 0: run 0 is "ab" and run 1 is the paragraph mark. The indexes in
  // the tests below build on this.
  void SetUp() override { model_->MainPieceTable()->InsertText(0, u"ab"); }
  PieceTable* Main() { return model_->MainPieceTable(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(RunHistoryItemChecksTest, JoinRefusesARunAndItsParagraphMark) {
  const std::u16string before = DumpWithStructure(*model_);
  // Run index 0 names the left run of the pair, so the item would merge "ab" with the mark in run
  // 1.
  TextRunsJoinedHistoryItem item(Main(), /*paragraph_index=*/0, /*run_index=*/0);
  EXPECT_THROW(item.Execute(), Exception);
  EXPECT_EQ(DumpWithStructure(*model_), before);
}

TEST_F(RunHistoryItemChecksTest, InsertionRefusesIndexesOutsideTheStory) {
  struct Case {
    const char* name;
    int32_t paragraph;
    int32_t run;
    int32_t start;
    int32_t length;
  };
  const int32_t buffer = Main()->TextBuffer().Length();
  // The valid run indexes for an insertion are 0 and 1, that is, up to right before the mark; 2
  // would put text behind it. For the buffer both ends count: a start of length minus 1 is valid
  // by itself, but with two characters it reads one past the end.
  const Case cases[] = {
      {"text far past the buffer", 0, 0, 1000, 1},
      {"text past the buffer", 0, 0, buffer, 1},
      {"text reaching past the buffer", 0, 0, buffer - 1, 2},
      {"negative start", 0, 0, -1, 1},
      {"empty run", 0, 0, 0, 0},
      {"no such paragraph", 1, 0, 0, 1},
      {"after the paragraph mark", 0, 2, 0, 1},
      {"negative run", 0, -1, 0, 1},
  };
  const std::u16string before = DumpWithStructure(*model_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Building the item with bad indexes must not raise; the check belongs to Execute, where the
    // story is about to change.
    TextRunInsertedHistoryItem item(
        Main(), {.paragraph_index = c.paragraph, .run_index = c.run, .start_index = c.start},
        c.length);
    EXPECT_THROW(item.Execute(), Exception);
    EXPECT_EQ(DumpWithStructure(*model_), before);
  }
}

TEST_F(RunHistoryItemChecksTest, DeletionRefusesRunsOutsideItsParagraph) {
  struct Case {
    const char* name;
    int32_t paragraph;
    int32_t run;
    int32_t count;
  };
  // Run 1 plus this count does not fit in 32 bits. A bounds check that simply adds the two would
  // overflow, so the limit has to be compared without that sum.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The story has two runs: starting at run 1, a count of 2 would end at 3. Zero and negative
  // counts are refused as well, even where the start is valid.
  const Case cases[] = {
      {"no runs", 0, 0, 0},
      {"negative count", 0, 0, -1},
      {"negative run", 0, -1, 1},
      {"past the story", 0, 2, 1},
      {"reaching past the story", 0, 1, 2},
      {"no such paragraph", 1, 0, 1},
      {"count at the 32-bit limit", 0, 1, kMax},
      {"run at the 32-bit limit", 0, kMax, 1},
  };
  const std::u16string before = DumpWithStructure(*model_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleTextRunsDeletedHistoryItem item(Main(), c.paragraph, c.run, c.count);
    EXPECT_THROW(item.Execute(), Exception);
    EXPECT_EQ(DumpWithStructure(*model_), before);
  }
}

// The counterpart to the refusals: the new run reuses the buffer position of run 0, so its one
// character is a, and no text is added to the buffer. Undo takes the run out again.
TEST_F(RunHistoryItemChecksTest, ValidIndexesStillWork) {
  TextRunInsertedHistoryItem item(
      Main(), {.paragraph_index = 0, .run_index = 1, .start_index = Main()->Run(0)->StartIndex()},
      1);
  item.Execute();
  EXPECT_EQ(testing_dump::Dump(*model_), u"ab|a|\u00B6 paragraphs=1");
  item.Undo();
  EXPECT_EQ(testing_dump::Dump(*model_), u"ab|\u00B6 paragraphs=1");
}

// Splits and joins that the story refuses change nothing and leave no undo step behind, so that
// undo and redo go on with the steps before them. Each story starts as "ab".
TEST(RefusedRunEdits, ChangeNothingAndLeaveNoUndoStep) {
  using Edit = std::function<void(DocumentModel&, PieceTable&)>;
  struct Case {
    const char* name;
    Edit prepare;
    Edit refused;
  };
  const Edit nothing = [](DocumentModel&, PieceTable&) {};
  // Asks for runs 0 and 1 to become one. The prepare step of each case decides what these two runs
  // are.
  const Edit join = [](DocumentModel&, PieceTable& story) { story.JoinTextRuns(0, 0); };
  // A split must leave characters on both sides. In the two-character run only offset 1 does; 0
  // and 2 would each leave an empty run, and so would offset 1 in the one-character paragraph
  // mark.
  const Case cases[] = {
      // "cd" typed before "ab" lies after it in the buffer: one run over both would read past it.
      {"characters apart in the buffer",
       [](DocumentModel& model, PieceTable& story) {
         model.ResetMerging();
         story.InsertText(0, u"cd");
       },
       join},
      {"differently formatted runs",
       [](DocumentModel&, PieceTable& story) {
         // Splitting "ab" at 1 leaves two runs that adjoin in the buffer, so the bold set next is
         // the only thing that keeps them from being joined.
         story.SplitTextRun(0, 0, 1);
         story.Run(1)->CharacterProperties().SetFontBold(true);
       },
       join},
      // The picture's character follows the text's in the buffer.
      {"a run and a picture after it",
       [](DocumentModel& model, PieceTable& story) {
         const std::unique_ptr<OfficeImageReference> image =
             model.CreateImage(EncodePng(Bitmap::Create(1, 1, PixelFormat::Rgb24)));
         InsertInlinePicture(story, 2, *image);
       },
       join},
      {"a run and its paragraph mark", nothing, join},
      {"a split at the run's start", nothing,
       [](DocumentModel&, PieceTable& story) { story.SplitTextRun(0, 0, 0); }},
      {"a split at the run's end", nothing,
       [](DocumentModel&, PieceTable& story) { story.SplitTextRun(0, 0, 2); }},
      {"a split of the paragraph mark", nothing,
       [](DocumentModel&, PieceTable& story) { story.SplitTextRun(0, 1, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    PieceTable& story = *model->MainPieceTable();
    story.InsertText(0, u"ab");
    c.prepare(*model, story);
    const std::u16string before = DumpWithStructure(*model);
    // Counted after the preparation, because its steps and the typing of "ab" belong to the
    // history that must survive.
    const int32_t steps = model->History().Count();
    EXPECT_THROW(c.refused(*model, story), Exception);
    EXPECT_EQ(DumpWithStructure(*model), before);
    EXPECT_EQ(model->History().Count(), steps);
    // If the refused edit had left a step, this pair would undo and redo that one. It has to work
    // on the last step of the preparation, or on the typing of "ab" where there is none, and
    // return to the same structure.
    model->Undo();
    model->Redo();
    EXPECT_EQ(DumpWithStructure(*model), before);
  }
}

}  // namespace
}  // namespace qw
