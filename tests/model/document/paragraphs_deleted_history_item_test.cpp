#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/exception.h"
#include "followed_intervals.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/paragraphs_deleted_history_item.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::Dump;
using testing_dump::DumpWithStructure;

// "ab¶cd¶ef¶gh¶": paragraphs at 0, 3, 6 and 9.
class ParagraphsDeletedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(*model_, u"ab\r\ncd\r\nef\r\ngh",
                         DocumentModelChangeType::LoadNewDocument);
    model_->History().Clear();
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  // Empties `count` paragraphs from `first` on and takes them out, as one undo step.
  void DeleteWholeParagraphs(int32_t first, int32_t count) {
    model_->BeginUpdate();
    for (int32_t i = first; i < first + count; ++i)
      model_->UnsafeEditor().DeleteAllRunsInParagraph(Main(), i);
    model_->UnsafeEditor().DeleteParagraphs(Main(), first, count);
    model_->EndUpdate();
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(ParagraphsDeletedTest, RemovesEmptiedParagraphsAndUndoPutsThemBackExactly) {
  const struct {
    int32_t first;
    int32_t count;
    std::u16string text;
  } cases[] = {
      {0, 1, u"cd|\u00B6|ef|\u00B6|gh|\u00B6 paragraphs=3"},
      {1, 2, u"ab|\u00B6|gh|\u00B6 paragraphs=2"},
      {2, 1, u"ab|\u00B6|cd|\u00B6|gh|\u00B6 paragraphs=3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.count);
    SetUp();
    const std::u16string before = DumpWithStructure(*model_);
    DeleteWholeParagraphs(c.first, c.count);
    Main().CheckInvariants();
    EXPECT_EQ(Dump(*model_), c.text);
    EXPECT_EQ(model_->Sections().First()->LastParagraphIndex(), 3 - c.count);
    const std::u16string after = DumpWithStructure(*model_);
    for (int round = 0; round < 2; ++round) {
      model_->Undo();
      Main().CheckInvariants();
      EXPECT_EQ(DumpWithStructure(*model_), before);
      model_->Redo();
      Main().CheckInvariants();
      EXPECT_EQ(DumpWithStructure(*model_), after);
    }
  }
}

// An interval ending in the last paragraph must land where it was, paragraph index included,
// when the removal is undone.
TEST_F(ParagraphsDeletedTest, UndoRestoresAnIntervalAfterTheRemovedParagraphs) {
  testing_dump::FollowedIntervals intervals(Main());
  intervals.Add(10, 11);
  const CustomDocumentInterval& interval = *intervals.Collection().GetItem(0);
  DeleteWholeParagraphs(1, 2);
  EXPECT_EQ(interval.Start(), 4);
  EXPECT_EQ(interval.End(), 5);
  EXPECT_EQ(interval.Interval().Start().ParagraphIndex(), 1);
  model_->Undo();
  EXPECT_EQ(interval.Start(), 10);
  EXPECT_EQ(interval.End(), 11);
  EXPECT_EQ(interval.Interval().Start().ParagraphIndex(), 3);
}

// Ends at the start of each paragraph, and inside them, among many of one collection: an end kept
// at the start of an emptied paragraph shares its run with the paragraphs after it until they go,
// and undo gives it back to its own paragraph, not to the next one.
TEST_F(ParagraphsDeletedTest, UndoGivesEveryEndBackToItsOwnParagraph) {
  const struct {
    int32_t first;
    int32_t count;
  } cases[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.count);
    SetUp();
    testing_dump::FollowedIntervals intervals(Main());
    for (const auto& [start, end] : {std::pair{0, 0}, {3, 3}, {6, 6}, {9, 9}, {0, 1}, {4, 7}})
      intervals.Add(start, end);
    const DocumentIntervalCollection& collection = intervals.Collection();
    const std::u16string before = testing_dump::DumpIntervals(collection);
    DeleteWholeParagraphs(c.first, c.count);
    EXPECT_EQ(testing_dump::IntervalFaults(collection), u"");
    const std::u16string after = testing_dump::DumpIntervals(collection);
    for (int round = 0; round < 2; ++round) {
      model_->Undo();
      EXPECT_EQ(testing_dump::DumpIntervals(collection), before);
      model_->Redo();
      EXPECT_EQ(testing_dump::DumpIntervals(collection), after);
    }
  }
}

TEST_F(ParagraphsDeletedTest, RefusesBadRangesAndParagraphsThatStillHoldRunsChangingNothing) {
  model_->BeginUpdate();
  model_->UnsafeEditor().DeleteAllRunsInParagraph(Main(), 2);
  const std::u16string before = DumpWithStructure(*model_);
  const int32_t history_count = model_->History().Count();
  const struct {
    int32_t first;
    int32_t count;
  } cases[] = {{-1, 1}, {2, 0}, {2, -1}, {2, 3}, {4, 1}, {2, INT32_MAX}, {1, 2}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.count);
    EXPECT_THROW(model_->UnsafeEditor().DeleteParagraphs(Main(), c.first, c.count), Exception);
    EXPECT_EQ(DumpWithStructure(*model_), before);
    EXPECT_EQ(model_->History().Count(), history_count);
  }
  model_->UnsafeEditor().DeleteParagraphs(Main(), 2, 1);
  model_->EndUpdate();
  Main().CheckInvariants();
}

}  // namespace
}  // namespace qw
