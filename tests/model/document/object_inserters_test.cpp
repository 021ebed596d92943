#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/rich_edit_history.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/inline_custom_object_run.h"
#include "model/story/run_history_items.h"
#include "model_dump.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_dump::DumpWithStructure;
using testing_support::MessageOf;

class ObjectInsertersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(model_, u"abc\r\nde", DocumentModelChangeType::LoadNewDocument);
    model_.History().Clear();
  }
  PieceTable& Main() { return *model_.MainPieceTable(); }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  DocumentModel& model_ = *owned_model_;
};

TEST_F(ObjectInsertersTest, OnlyTypingExtendsARun) {
  ParagraphInserter paragraph(Main());
  SeparatorTextRunInserter separator(Main());
  for (ObjectInserter* inserter :
       {static_cast<ObjectInserter*>(&paragraph), static_cast<ObjectInserter*>(&separator)}) {
    EXPECT_FALSE(inserter->CanMerge(3));
    EXPECT_EQ(MessageOf([&] { inserter->Merge(3, 0); }), u"An internal error occurred");
  }
  EXPECT_EQ(model_.History().Count(), 0);
}

// Counts its redo steps.
class CountingItem : public HistoryItem {
 public:
  CountingItem(CustomPieceTable* piece_table, int32_t& redo_count)
      : HistoryItem(piece_table), redo_count_(&redo_count) {}

 protected:
  void UndoCore() override {}
  void RedoCore() override { ++*redo_count_; }

 private:
  int32_t* redo_count_;
};

TEST_F(ObjectInsertersTest, AppendedTextJoinsTheOpenTransactionOnly) {
  DocumentHistory& history = model_.History();
  ASSERT_NE(dynamic_cast<RichEditDocumentHistory*>(&history), nullptr);
  int32_t redo_count = 0;
  // Outside a transaction the item only does its work; the saved state is left behind.
  history.AddRangeTextAppendedHistoryItem(std::make_unique<CountingItem>(&Main(), redo_count));
  EXPECT_EQ(redo_count, 1);
  EXPECT_EQ(history.Count(), 0);
  EXPECT_TRUE(history.Modified());
  // Inside one it is recorded with the transaction's other items.
  history.SetModified(false);
  history.BeginTransaction();
  history.AddRangeTextAppendedHistoryItem(std::make_unique<CountingItem>(&Main(), redo_count));
  EXPECT_EQ(history.Transaction()->Count(), 1);
  history.EndTransaction();
  EXPECT_EQ(redo_count, 2);
}

TEST_F(ObjectInsertersTest, TypedCharactersGrowOneRunAndUndoAsOneStep) {
  const std::u16string before = DumpWithStructure(model_);
  const int32_t runs = Main().Runs().Count();
  Main().InsertText(3, u"x");
  Main().InsertText(4, u"y");
  EXPECT_EQ(Main().Runs().Count(), runs + 1);
  EXPECT_EQ(Main().GetPlainText(0, 5), u"abcxy");
  testing_dump::ExpectOneUndoStep(model_, before);
}

class FixedSizeObject : public IInlineCustomObject {
 public:
  Size GetOriginalSize(const SimpleDocumentModel&) const override { return {20, 10}; }
};

// Outside objects cannot be placed yet: the insertion fails and the text stays as it was, also
// where the object would have cut a run in two, and what the history holds undoes cleanly.
TEST_F(ObjectInsertersTest, ACustomObjectCannotBeInsertedAndLeavesTheTextAlone) {
  FixedSizeObject object;
  for (int32_t position : {0, 1, 3, 6}) {
    SCOPED_TRACE(position);
    const std::u16string before = DumpWithStructure(model_);
    PieceTableInsertInlineCustomObjectAtLogPositionCommand command(Main(), position, object, 50, 50,
                                                                   false);
    EXPECT_EQ(command.ChangeType(), DocumentModelChangeType::InsertInlineCustomObject);
    EXPECT_EQ(MessageOf<NotImplemented>([&] { command.Execute(); }), u"Not implemented");
    EXPECT_EQ(Main().GetPlainText(0, 7), u"abc\r\nde\r\n");
    Main().CheckInvariants();
    EXPECT_FALSE(model_.IsUpdateLocked());
    while (model_.History().CanUndo()) model_.Undo();
    EXPECT_EQ(DumpWithStructure(model_), before);
    model_.History().Clear();
  }
}

TEST_F(ObjectInsertersTest, ACustomObjectOutsideTheStoryIsRefusedFirst) {
  FixedSizeObject object;
  EXPECT_THROW(
      PieceTableInsertInlineCustomObjectAtLogPositionCommand(Main(), -1, object, 100, 100, false),
      std::exception);
}

}  // namespace
}  // namespace qw
