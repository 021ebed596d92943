#include "model/document/rich_edit_history.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/text_runs.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::Dump;

class RichEditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(*model_, u"one\r\ntwo", DocumentModelChangeType::LoadNewDocument);
  }
  void Type(int32_t log_position, std::u16string_view text) {
    for (char16_t c : text) model_->MainPieceTable()->InsertText(log_position++, {&c, 1});
  }
  // Undo and redo restore exactly the dumps from before and after the edit.
  void ExpectUndoRedoRestores(const std::u16string& before, int32_t steps) {
    const std::u16string after = Dump(*model_);
    for (int32_t i = 0; i < steps; ++i) model_->Undo();
    EXPECT_EQ(Dump(*model_), before);
    EXPECT_FALSE(model_->History().CanUndo());
    for (int32_t i = 0; i < steps; ++i) model_->Redo();
    EXPECT_EQ(Dump(*model_), after);
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(RichEditHistoryTest, ATypedWordIsOneUndoItem) {
  ASSERT_TRUE(dynamic_cast<RichEditDocumentHistory*>(&model_->History()));
  const std::u16string before = Dump(*model_);
  ASSERT_FALSE(model_->Modified());
  Type(3, u" word");
  EXPECT_EQ(Dump(*model_), u"one| word|\u00B6|two|\u00B6 paragraphs=2");
  EXPECT_EQ(model_->History().Count(), 1);
  EXPECT_TRUE(model_->Modified());
  ExpectUndoRedoRestores(before, 1);
}

TEST_F(RichEditHistoryTest, EnterAndTypingUndoAndRedoExactly) {
  const std::u16string before = Dump(*model_);
  model_->MainPieceTable()->InsertParagraph(2);  // "on" | "e"
  Type(3, u"xy");
  EXPECT_EQ(Dump(*model_), u"on|\u00B6|xy|e|\u00B6|two|\u00B6 paragraphs=3");
  EXPECT_EQ(model_->History().Count(), 2);
  ExpectUndoRedoRestores(before, 2);
}

// Lines put in as plain text are no typing: typing right before or after them is an undo step of
// its own, so undo never takes the lines and the typed text back together.
TEST_F(RichEditHistoryTest, PlainTextLinesAndTypingNextToThemAreSeparateSteps) {
  struct Case {
    const char* name;
    bool lines_first;
  };
  for (const Case& c : {Case{"typing after the lines", true}, Case{"lines after typing", false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    model_->History().Clear();
    PieceTable& story = *model_->MainPieceTable();
    // "one" + "p" + mark + "q" puts the lines' end at 6; typing "x" at 3 ends where they start.
    if (c.lines_first)
      story.InsertPlainText(3, u"p\r\nq");
    else
      Type(3, u"x");
    const std::u16string after_first = Dump(*model_);
    if (c.lines_first)
      Type(6, u"x");
    else
      story.InsertPlainText(4, u"p\r\nq");
    EXPECT_EQ(model_->History().Count(), 2);
    model_->Undo();
    EXPECT_EQ(Dump(*model_), after_first);
  }
}

TEST_F(RichEditHistoryTest, PositionsOutsideTheStoryAreRefusedBeforeAnythingChanges) {
  const std::u16string before = Dump(*model_);
  PieceTable& main = *model_->MainPieceTable();
  const int32_t buffer_length = main.TextBuffer().Length();
  const int32_t end = main.DocumentEndLogPosition();
  for (int32_t position : {-1, end + 1, end + 1000}) {
    EXPECT_THROW(main.InsertText(position, u"x"), RichEditException) << position;
    EXPECT_THROW(main.InsertParagraph(position), RichEditException) << position;
  }
  EXPECT_EQ(Dump(*model_), before);
  EXPECT_EQ(main.TextBuffer().Length(), buffer_length);
  EXPECT_FALSE(model_->History().CanUndo());
  main.InsertText(end, u"!");  // before the final mark is still fine
  EXPECT_EQ(Dump(*model_), u"one|\u00B6|two|!|\u00B6 paragraphs=2");
}

}  // namespace
}  // namespace qw
