/*
 * Checks the history items that change the case of one text run in place. Each test loads a short
 * text as run 0, applies an item through the document's history and reads the raw text back from
 * the piece table's buffer. Undo has to return the exact original text, since a case change cannot
 * be reversed by mapping alone.
 */
#include "model/story/text_run_case_history_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

class TextRunCaseTest : public ::testing::Test {
 protected:
  // "aB1", Deseret small letter long i (outside the basic plane), "z".
  void SetUp() override {
    SetDocumentPlainText(*model_, u"aB1\U00010428z", DocumentModelChangeType::LoadNewDocument);
  }
  std::u16string RunText() {
    const PieceTable& main = *model_->MainPieceTable();
    return main.Run(0)->GetRawText(main.TextBuffer());
  }
  template <typename Item>
  void Change() {
    model_->BeginUpdate();
    // Adding an item to the history does not run it, so Execute has to follow.
    model_->AddHistoryItem(std::make_unique<Item>(model_->MainPieceTable(), 0))->Execute();
    model_->EndUpdate();
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(TextRunCaseTest, CaseChangesMapWholeCodePointsAndUndo) {
  const std::u16string original = RunText();
  Change<TextRunToggleCaseHistoryItem>();
  // The Deseret letter takes two UTF-16 units, so mapping unit by unit would miss it. The digit
  // has no case and stays.
  EXPECT_EQ(RunText(), u"Ab1\U00010400Z");
  model_->Undo();
  EXPECT_EQ(RunText(), original);
  model_->Redo();
  EXPECT_EQ(RunText(), u"Ab1\U00010400Z");
  model_->Undo();

  Change<TextRunMakeUpperCaseHistoryItem>();
  EXPECT_EQ(RunText(), u"AB1\U00010400Z");
  model_->Undo();
  Change<TextRunMakeLowerCaseHistoryItem>();
  EXPECT_EQ(RunText(), u"ab1\U00010428z");
  model_->Undo();
  EXPECT_EQ(RunText(), original);
}

TEST_F(TextRunCaseTest, RunIndexOutsideTheStoryIsRefused) {
  PieceTable* main = model_->MainPieceTable();
  // These are the nearest invalid indexes on either side, and the constructor itself raises.
  for (int32_t index : {-1, main->Runs().Count()})
    EXPECT_THROW(TextRunMakeUpperCaseHistoryItem(main, index), RichEditException) << index;
}

}  // namespace
}  // namespace qw
