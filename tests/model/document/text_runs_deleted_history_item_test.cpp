// A run deletion records the bookmark and permission ends its runs held and an undo writes them
// back whole, without losing what the intervals keep for undoing the edits before it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"
#include "model/story/text_runs_deleted_history_item.h"
#include "model_dump.h"

namespace qw {
namespace {

using testing_dump::DumpIntervals;
using testing_dump::DumpPosition;

class PlainInterval : public DocumentInterval {
 public:
  using DocumentInterval::DocumentInterval;

 protected:
  void OnChangedCore() override {}
};

class TextRunsDeletedHistoryItemTest : public ::testing::Test {
 protected:
  // Runs "ab", "cd", "ef" and the paragraph mark: each insertion at 0 starts a run of its own.
  void SetUp() override {
    Main()->InsertText(0, u"ef");
    Main()->InsertText(0, u"cd");
    Main()->InsertText(0, u"ab");
    ASSERT_EQ(Main()->Runs().Count(), 4);
    model_->History().Clear();
  }
  PieceTable* Main() { return model_->MainPieceTable(); }
  static void AddInterval(DocumentIntervalCollection& collection, int32_t start, int32_t end) {
    auto interval = std::make_unique<PlainInterval>(collection.PieceTable());
    interval->SetStart(start);
    interval->SetEnd(end);
    collection.Add(std::move(interval));
  }
  // Deletes the runs `first` .. `first + count - 1` of paragraph 0 as one undo step.
  TextRunsDeletedHistoryItem* DeleteRuns(int32_t first, int32_t count,
                                         AffectedIntervalCollections collections) {
    auto* item = static_cast<TextRunsDeletedHistoryItem*>(model_->History().Add(
        std::make_unique<TextRunsDeletedHistoryItem>(Main(), 0, first, count, collections)));
    item->Execute();
    return item;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The collections here hear no notifications, so every end stays where it was put: after the
// deletion all ends are moved to 0 by hand, and the undo must give back exactly the recorded
// ends (those in the deleted run "cd", positions 2 and 3) and leave the others at 0.
TEST_F(TextRunsDeletedHistoryItemTest, UndoWritesBackTheRecordedEndsOfBothCollections) {
  struct Case {
    const char* name;
    int32_t start;
    int32_t end;
    bool start_recorded;
    bool end_recorded;
  };
  const Case cases[] = {
      {"end in the deleted run", 0, 3, false, true},
      {"start in the deleted run", 2, 5, true, false},
      {"both ends in the deleted run", 2, 3, true, true},
      {"around the deleted run", 1, 5, false, false},
      {"after the deleted run", 4, 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentIntervalCollection bookmarks(Main());
    DocumentIntervalCollection permissions(Main());
    AddInterval(bookmarks, c.start, c.end);
    AddInterval(permissions, c.start, c.end);
    const RunInfo before = bookmarks.GetItem(0)->Interval();
    const int32_t expected_count = c.start_recorded || c.end_recorded ? 1 : 0;

    TextRunsDeletedHistoryItem* item = DeleteRuns(1, 1, {&bookmarks, &permissions});
    EXPECT_EQ(static_cast<int32_t>(item->AffectedBookmarks().size()), expected_count);
    EXPECT_EQ(static_cast<int32_t>(item->AffectedRangePermissions().size()), expected_count);
    for (DocumentIntervalCollection* collection : {&bookmarks, &permissions}) {
      collection->GetItem(0)->SetStart(0);
      collection->GetItem(0)->SetEnd(0);
    }
    model_->Undo();

    for (DocumentIntervalCollection* collection : {&bookmarks, &permissions}) {
      const RunInfo& ends = collection->GetItem(0)->Interval();
      EXPECT_EQ(DumpPosition(ends.Start()),
                c.start_recorded ? DumpPosition(before.Start()) : u"0(p0 r0@0)");
      EXPECT_EQ(DumpPosition(ends.End()),
                c.end_recorded ? DumpPosition(before.End()) : u"0(p0 r0@0)");
    }
    model_->History().Clear();
  }
}

// An interval that follows the story: a deletion first cuts into "cd" and moves the end from 3
// to 2, then the item deletes the run "ef" that now holds the end. Undoing both gives the end
// back at 3: writing back the recorded end must keep what the interval remembers for the first.
TEST_F(TextRunsDeletedHistoryItemTest, RestoringAnEndKeepsWhatEarlierEditsNeedForTheirUndo) {
  DocumentIntervalCollection bookmarks(Main());
  StructureChangedSubscription subscription = Main()->AddStructureListener(bookmarks);
  AddInterval(bookmarks, 1, 3);
  const std::u16string before = DumpIntervals(bookmarks);

  Main()->DeleteContent(2, 2);
  const std::u16string after_first = DumpIntervals(bookmarks);
  ASSERT_EQ(Main()->Runs().Count(), 3);
  DeleteRuns(1, 1, {.bookmarks = &bookmarks});

  model_->Undo();
  EXPECT_EQ(DumpIntervals(bookmarks), after_first);
  model_->Undo();
  EXPECT_EQ(DumpIntervals(bookmarks), before);
}

// An interval taken out of its collection after the deletion is not written to on undo.
TEST_F(TextRunsDeletedHistoryItemTest, UndoSkipsAnIntervalNoLongerInItsCollection) {
  DocumentIntervalCollection bookmarks(Main());
  AddInterval(bookmarks, 2, 3);
  DeleteRuns(1, 1, {.bookmarks = &bookmarks});
  std::unique_ptr<CustomDocumentInterval> taken = bookmarks.Delete(0, /*free=*/false);
  taken->SetStart(0);
  taken->SetEnd(0);
  model_->Undo();
  EXPECT_EQ(taken->Start(), 0);
  EXPECT_EQ(taken->End(), 0);
}

// A model built for export is never undone: the deletion records nothing there.
TEST_F(TextRunsDeletedHistoryItemTest, AModelForExportRecordsNothing) {
  DocumentIntervalCollection bookmarks(Main());
  AddInterval(bookmarks, 2, 3);
  model_->SetModelForExport(true);
  EXPECT_TRUE(DeleteRuns(1, 1, {.bookmarks = &bookmarks})->AffectedBookmarks().empty());
}

}  // namespace
}  // namespace qw
