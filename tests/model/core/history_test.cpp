#include "model/core/history.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace qw {
namespace {

// Shared record of what items did: "+a" for a redo of a, "-a" for an undo; `alive` counts live
// items so that tests can see when the history frees them.
struct Journal {
  std::string log;
  int alive = 0;
};

class TestItem : public HistoryItem {
 public:
  TestItem(Journal& journal, char name, bool changeModified = true)
      : HistoryItem(nullptr), journal_(journal), name_(name), change_modified_(changeModified) {
    ++journal_.alive;
  }
  ~TestItem() override { --journal_.alive; }

  bool ChangeModified() const override { return change_modified_; }
  bool fail_undo = false;
  bool fail_redo = false;

 protected:
  void UndoCore() override {
    if (fail_undo) throw std::runtime_error("undo failed");
    journal_.log += '-';
    journal_.log += name_;
  }
  void RedoCore() override {
    if (fail_redo) throw std::runtime_error("redo failed");
    journal_.log += '+';
    journal_.log += name_;
  }

 private:
  Journal& journal_;
  char name_;
  bool change_modified_;
};

// Opens a transaction for every update, as the document model does.
class TestDocument : public IHistoryDocumentModel {
 public:
  void BeginUpdate() override { history->BeginTransaction(); }
  void EndUpdate() override { history->EndTransaction(); }
  CustomPieceTable* MainPieceTable() override { return nullptr; }
  DocumentHistory* history = nullptr;
};

template <typename History>
class HistoryFixture : public ::testing::Test {
 protected:
  HistoryFixture() {
    document.history = &history;
    history.OperationCompleted().Add([this](void*, const EventArgs&) { ++completed; });
    history.ModifiedChanged().Add([this](void*, const EventArgs&) { ++modified_changed; });
  }

  HistoryItem* Add(char name, bool changeModified = true) {
    return history.Add(std::make_unique<TestItem>(journal, name, changeModified));
  }

  Journal journal;
  TestDocument document;
  History history{&document};
  int completed = 0;
  int modified_changed = 0;
};

using History = HistoryFixture<DocumentHistory>;

TEST_F(History, StartsEmptyAndUnmodified) {
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(history.CurrentIndex(), -1);
  EXPECT_FALSE(history.Modified());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
}

TEST_F(History, UndoAndRedoMoveModifiedAroundTheSavePoint) {
  Add('a');
  EXPECT_TRUE(history.Modified());
  EXPECT_EQ(modified_changed, 1);
  EXPECT_EQ(completed, 1);
  history.Undo();
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(modified_changed, 2);
  history.Redo();
  EXPECT_TRUE(history.Modified());
  EXPECT_EQ(modified_changed, 3);
  EXPECT_EQ(journal.log, "-a+a");
  EXPECT_EQ(completed, 3);
}

TEST_F(History, ItemsThatDoNotChangeModifiedLeaveItAlone) {
  Add('v', false);
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(modified_changed, 0);
  EXPECT_EQ(completed, 1);
}

TEST_F(History, SavePointInsideTheHistory) {
  Add('a');
  Add('b');
  Add('c');
  history.SetModified(false);
  EXPECT_EQ(history.UnmodifiedIndex(), 2);
  history.Undo();
  EXPECT_TRUE(history.Modified());  // the undone item counts
  history.Redo();
  EXPECT_FALSE(history.Modified());
}

TEST_F(History, CuttingTheRedoTailLosesTheSavePoint) {
  Add('a');
  Add('b');
  Add('c');
  history.SetModified(false);
  history.Undo();
  Add('d');
  EXPECT_EQ(history.UnmodifiedIndex(), -2);
  EXPECT_EQ(history.Count(), 3);
  EXPECT_FALSE(history.CanRedo());
  history.Undo();
  EXPECT_EQ(history.CurrentIndex(), 1);
  EXPECT_TRUE(history.Modified());
  EXPECT_EQ(journal.alive, 3);  // c was freed with the tail
}

TEST_F(History, MarkCurrentItemChangedMakesTheExtendedItemCount) {
  Add('a');
  history.SetModified(false);
  modified_changed = 0;
  history.MarkCurrentItemChanged(true);
  EXPECT_TRUE(history.Modified());
  EXPECT_EQ(modified_changed, 1);
}

TEST_F(History, NestedTransactionsCommitOneCompositeAtTheOuterEnd) {
  HistoryItem* outer = history.BeginTransaction();
  Add('a');
  EXPECT_EQ(history.BeginTransaction(), outer);
  Add('b');
  EXPECT_EQ(history.EndTransaction(), outer);  // the inner end answers the open composite
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(history.HasChangesInCurrentTransaction());
  HistoryItem* committed = history.EndTransaction();
  EXPECT_EQ(committed, outer);
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(history.Count(), 1);
  auto* composite = dynamic_cast<CompositeHistoryItem*>(history.Item(0));
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->Count(), 2);

  history.Undo();
  history.Redo();
  EXPECT_EQ(journal.log, "-b-a+a+b");
}

TEST_F(History, TransactionWithOneItemRecordsTheItemAndWithNoneNothing) {
  history.BeginTransaction();
  HistoryItem* a = Add('a');
  EXPECT_EQ(history.EndTransaction(), a);
  ASSERT_EQ(history.Count(), 1);
  EXPECT_EQ(history.Item(0), a);

  history.BeginTransaction();
  EXPECT_FALSE(history.HasChangesInCurrentTransaction());
  EXPECT_EQ(history.EndTransaction(), nullptr);
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(history.EndTransaction(), nullptr);  // unmatched: nothing happens
  EXPECT_EQ(history.TransactionLevel(), 0);
}

TEST_F(History, ItemsRecordedDuringUndoAreDropped) {
  // The document's update bracket around the undo commits into the disabled slot.
  // Undoing this item records another one, as undoing a real edit does.
  class RecordingItem : public TestItem {
   public:
    RecordingItem(Journal& journal, DocumentHistory& history)
        : TestItem(journal, 'r'), journal_(journal), history_(history) {}

   protected:
    void UndoCore() override {
      history_.Add(std::make_unique<TestItem>(journal_, 'x'));
      TestItem::UndoCore();
    }

   private:
    Journal& journal_;
    DocumentHistory& history_;
  };
  auto item = std::make_unique<RecordingItem>(journal, history);
  history.Add(std::move(item));
  history.Undo();
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(journal.alive, 1);
  EXPECT_FALSE(history.IsHistoryDisabled());
}

TEST_F(History, DisabledAddKeepsOnlyTheLastItemUntilEnabled) {
  history.DisableHistory();
  Add('a');
  EXPECT_EQ(journal.alive, 1);
  Add('b');
  EXPECT_EQ(journal.alive, 1);  // a was freed
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(history.Count(), 0);
  history.EnableHistory();
  EXPECT_EQ(journal.alive, 0);
}

TEST_F(History, ClearInsideATransactionKeepsItOpenAndEmpty) {
  history.BeginTransaction();
  Add('a');
  history.Clear();
  EXPECT_EQ(journal.alive, 0);
  EXPECT_EQ(history.TransactionLevel(), 1);
  Add('b');  // must not write into a freed composite
  Add('c');
  history.EndTransaction();
  ASSERT_EQ(history.Count(), 1);
  EXPECT_EQ(static_cast<CompositeHistoryItem*>(history.Item(0))->Count(), 2);
}

TEST_F(History, ClearMakesTheDocumentUnmodified) {
  Add('a');
  Add('b');
  history.Clear();
  EXPECT_EQ(journal.alive, 0);
  EXPECT_EQ(history.CurrentIndex(), -1);
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(modified_changed, 2);
}

TEST_F(History, FailedUndoOfACompositeLeavesItWhollyDone) {
  history.BeginTransaction();
  Add('a');
  auto* b = static_cast<TestItem*>(Add('b'));
  Add('c');
  history.EndTransaction();

  b->fail_undo = true;
  EXPECT_THROW(history.Undo(), std::runtime_error);
  EXPECT_EQ(journal.log, "-c+c");  // c was undone, then redone when b failed
  EXPECT_EQ(history.CurrentIndex(), 0);
  EXPECT_FALSE(history.IsHistoryDisabled());
  EXPECT_EQ(history.TransactionLevel(), 0);

  b->fail_undo = false;
  journal.log.clear();
  history.Undo();
  EXPECT_EQ(journal.log, "-c-b-a");  // nothing undone twice
}

TEST_F(History, FailedRedoLeavesTheItemInTheRedoTail) {
  auto* a = static_cast<TestItem*>(Add('a'));
  history.Undo();
  a->fail_redo = true;
  EXPECT_THROW(history.Redo(), std::runtime_error);
  EXPECT_EQ(history.CurrentIndex(), -1);
  EXPECT_TRUE(history.CanRedo());
  EXPECT_FALSE(history.CanUndo());
}

TEST(NotificationIdGenerator, SkipsZeroAndWraps) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(NotificationIdGenerator().GenerateId(), kMin + 1);
  NotificationIdGenerator aroundZero(-2);
  EXPECT_EQ(aroundZero.GenerateId(), -1);
  EXPECT_EQ(aroundZero.GenerateId(), 1);
  NotificationIdGenerator atTheTop(kMax - 1);
  EXPECT_EQ(atTheTop.GenerateId(), kMax);
  EXPECT_EQ(atTheTop.GenerateId(), kMin);
  EXPECT_EQ(EmptyNotificationIdGenerator().GenerateId(), 0);
}

TEST_F(History, NotificationIdsComeFromTheHistorysGenerator) {
  EXPECT_EQ(history.GetNotificationId(), std::numeric_limits<int32_t>::min() + 1);
  EXPECT_EQ(history.GetNotificationId(), std::numeric_limits<int32_t>::min() + 2);
}

TEST_F(History, TransactionScopeCommitsAtTheOutermostEnd) {
  {
    HistoryTransaction outer(&history);
    Add('a');
    {
      HistoryTransaction inner(&history);
      Add('b');
    }
    EXPECT_EQ(history.Count(), 0);
  }
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(History, TransactionScopeCanSuppressTheCompletionEvent) {
  {
    HistoryTransaction scope(&history);
    scope.SetSuppressRaiseOperationComplete(true);
    Add('a');
  }
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(history.SuppressRaiseOperationComplete());
}

TEST(HistoryTransaction, OutlivingItsHistoryDoesNothing) {
  TestDocument document;
  auto history = std::make_unique<DocumentHistory>(&document);
  document.history = history.get();
  auto scope = std::make_unique<HistoryTransaction>(history.get());
  history.reset();
  scope.reset();  // the sanitizers catch any touch of the freed history
}

using EmptyHistoryTest = HistoryFixture<EmptyHistory>;

TEST_F(EmptyHistoryTest, RecordsNothingAndFreesItemsWhenTheBatchEnds) {
  history.BeginTransaction();
  Add('a')->Execute();
  Add('b')->Execute();
  EXPECT_TRUE(history.HasChangesInCurrentTransaction());
  EXPECT_EQ(journal.alive, 2);  // alive until the batch ends
  EXPECT_EQ(history.EndTransaction(), nullptr);
  EXPECT_EQ(journal.alive, 0);
  Add('c');
  Add('d');
  EXPECT_EQ(journal.alive, 1);  // outside a batch only the last item is kept
  EXPECT_EQ(history.Count(), 0);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(history.GetNotificationId(), 0);
  history.Clear();
  EXPECT_EQ(journal.alive, 0);  // nothing outlives the content it may refer to
}

using DisabledHistoryTest = HistoryFixture<DisabledHistory>;

TEST_F(DisabledHistoryTest, OffersNeitherUndoNorRedo) {
  history.BeginTransaction();
  EXPECT_FALSE(history.HasChangesInCurrentTransaction());
  Add('a')->Execute();
  EXPECT_TRUE(history.HasChangesInCurrentTransaction());
  EXPECT_EQ(history.EndTransaction(), nullptr);
  Add('b')->Execute();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  history.Redo();
  history.Undo();
  EXPECT_EQ(journal.log, "+a+b");  // nothing applied twice
  EXPECT_EQ(journal.alive, 1);
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace qw
