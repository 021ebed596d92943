// Run items can come from outside the editing code (importers build them too): each checks the
// indexes it was given against the story before it changes anything.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/chunked_string_builder.h"
#include "model/core/exceptions.h"
#include "model/document/document_model.h"
#include "model/document/run_history_items.h"
#include "model/document/text_runs.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::DumpWithStructure;

class RunHistoryItemChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { model_->MainPieceTable()->InsertText(0, u"ab"); }
  PieceTable* Main() { return model_->MainPieceTable(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(RunHistoryItemChecksTest, JoinRefusesARunAndItsParagraphMark) {
  const std::u16string before = DumpWithStructure(*model_);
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
    TextRunInsertedHistoryItem item(
        Main(), {.paragraph_index = c.paragraph, .run_index = c.run, .start_index = c.start},
        c.length);
    EXPECT_THROW(item.Execute(), Exception);
    EXPECT_EQ(DumpWithStructure(*model_), before);
  }
}

TEST_F(RunHistoryItemChecksTest, ValidIndexesStillWork) {
  TextRunInsertedHistoryItem item(
      Main(), {.paragraph_index = 0, .run_index = 1, .start_index = Main()->Run(0)->StartIndex()},
      1);
  item.Execute();
  EXPECT_EQ(testing_dump::Dump(*model_), u"ab|a|\u00B6 paragraphs=1");
  item.Undo();
  EXPECT_EQ(testing_dump::Dump(*model_), u"ab|\u00B6 paragraphs=1");
}

}  // namespace
}  // namespace qw
