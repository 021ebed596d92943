/*
 * Drives the undo history with small items that write to a journal, then compares the log, the
 * number of live items and the event counts with what each sequence should give. A fixture
 * template ties together a history, a document whose update brackets open transactions on that
 * history, and counters on two events; it runs over the recording, the empty and the disabled
 * history alike. Items belong to the history once added, so a raw pointer to one is good only
 * while the history keeps it. Separate tests cover composite layout changes, notification ids and
 * transaction scopes.
 */
#include "model/core/history.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qw {
namespace {

// Shared record of what items did: "+a" for a redo of a, "-a" for an undo; `alive` counts live
// items so that tests can see when the history frees them.
struct Journal {
  std::string log;
  int alive = 0;
};

// Logs an undo or redo only when it succeeds: a fail flag throws before the log is written, so a
// failed step leaves no mark. The journal is held by reference and must outlive the item, because
// the destructor still writes to it.
class TestItem : public HistoryItem {
 public:
  TestItem(Journal& journal, char name, bool change_modified = true)
      : HistoryItem(nullptr), journal_(journal), name_(name), change_modified_(change_modified) {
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
  CustomPieceTable* MainPieceTableCore() const override { return nullptr; }
  // Filled in after construction, since the history needs the document's address first. Until then
  // BeginUpdate and EndUpdate would go through a null pointer.
  DocumentHistory* history = nullptr;
};

// Member order matters here. The journal is declared before the history and so destroyed after it,
// which lets the destructors of the remaining items still count themselves down; the document
// likewise exists before its address goes to the history.
template <typename History>
class HistoryFixture : public ::testing::Test {
 protected:
  // Closes the circle between the two objects: the history was built with the document's address,
  // and the document now learns the history's.
  HistoryFixture() {
    document_.history = &history_;
    history_.OperationCompleted().Add([this](DocumentHistory*, const EventArgs&) { ++completed_; });
    history_.ModifiedChanged().Add(
        [this](DocumentHistory*, const EventArgs&) { ++modified_changed_; });
  }

  // Gives the item to the history and returns the history's answer, through which tests execute
  // the item or set its fail flags.
  HistoryItem* Add(char name, bool change_modified = true) {
    return history_.Add(std::make_unique<TestItem>(journal_, name, change_modified));
  }

  Journal journal_;
  TestDocument document_;
  History history_{&document_};
  int completed_ = 0;
  int modified_changed_ = 0;
};

using History = HistoryFixture<DocumentHistory>;

TEST_F(History, StartsEmptyAndUnmodified) {
  EXPECT_EQ(history_.Count(), 0);
  // The index names the last item that is done, so -1 means none is and 0 is the first item.
  EXPECT_EQ(history_.CurrentIndex(), -1);
  EXPECT_FALSE(history_.Modified());
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(history_.CanRedo());
}

// The state before the first item counts as saved, so the add leaves it, the undo returns to it
// and the redo leaves it again: three crossings, three ModifiedChanged raises. The log begins with
// the undo because adding an item does not run it.
TEST_F(History, UndoAndRedoMoveModifiedAroundTheSavePoint) {
  Add('a');
  EXPECT_TRUE(history_.Modified());
  EXPECT_EQ(modified_changed_, 1);
  EXPECT_EQ(completed_, 1);
  history_.Undo();
  EXPECT_FALSE(history_.Modified());
  EXPECT_EQ(modified_changed_, 2);
  history_.Redo();
  EXPECT_TRUE(history_.Modified());
  EXPECT_EQ(modified_changed_, 3);
  EXPECT_EQ(journal_.log, "-a+a");
  // The add, the undo and the redo each complete one operation.
  EXPECT_EQ(completed_, 3);
}

TEST_F(History, ItemsThatDoNotChangeModifiedLeaveItAlone) {
  Add('v', false);
  EXPECT_FALSE(history_.Modified());
  EXPECT_EQ(modified_changed_, 0);
  // The operation still completes; only the modified state ignores the item.
  EXPECT_EQ(completed_, 1);
}

TEST_F(History, SavePointInsideTheHistory) {
  Add('a');
  Add('b');
  Add('c');
  // Puts the save point at the current index, which is 2 after three adds. Leaving it by an undo
  // is as much a change as leaving it by an add.
  history_.SetModified(false);
  EXPECT_EQ(history_.UnmodifiedIndex(), 2);
  history_.Undo();
  EXPECT_TRUE(history_.Modified());  // the undone item counts
  history_.Redo();
  EXPECT_FALSE(history_.Modified());
}

// With a, b and c saved at index 2, undoing c and adding d puts another item at that index, so the
// saved state can no longer be reached. The value -2 says so; it has to differ from -1, which is a
// reachable index, the one before the first item.
TEST_F(History, CuttingTheRedoTailLosesTheSavePoint) {
  Add('a');
  Add('b');
  Add('c');
  history_.SetModified(false);
  history_.Undo();
  Add('d');
  EXPECT_EQ(history_.UnmodifiedIndex(), -2);
  EXPECT_EQ(history_.Count(), 3);
  EXPECT_FALSE(history_.CanRedo());
  // Leaves a and b done, a state that was not the saved one, so the document stays modified. The
  // undone d waits in the redo tail and is the third live item.
  history_.Undo();
  EXPECT_EQ(history_.CurrentIndex(), 1);
  EXPECT_TRUE(history_.Modified());
  EXPECT_EQ(journal_.alive, 3);  // c was freed with the tail
}

// The current item is extended after the save, so the index does not move and comparing it with
// the save point would show no change. The mark has to make the document modified by itself.
TEST_F(History, MarkCurrentItemChangedMakesTheExtendedItemCount) {
  Add('a');
  history_.SetModified(false);
  // Drops the raises of the setup, so that only the mark is counted.
  modified_changed_ = 0;
  history_.MarkCurrentItemChanged(true);
  EXPECT_TRUE(history_.Modified());
  EXPECT_EQ(modified_changed_, 1);
}

TEST_F(History, NestedTransactionsCommitOneCompositeAtTheOuterEnd) {
  HistoryItem* outer = history_.BeginTransaction();
  Add('a');
  EXPECT_EQ(history_.BeginTransaction(), outer);
  Add('b');
  EXPECT_EQ(history_.EndTransaction(), outer);  // the inner end answers the open composite
  // The inner end only lowers the nesting level; completion is raised once, when the outer end
  // commits.
  EXPECT_EQ(completed_, 0);
  EXPECT_TRUE(history_.HasChangesInCurrentTransaction());
  HistoryItem* committed = history_.EndTransaction();
  EXPECT_EQ(committed, outer);
  EXPECT_EQ(completed_, 1);
  ASSERT_EQ(history_.Count(), 1);
  auto* composite = dynamic_cast<CompositeHistoryItem*>(history_.Item(0));
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->Count(), 2);

  history_.Undo();
  history_.Redo();
  // A composite undoes its items last to first and redoes them first to last, so b, which may
  // build on a, is never undone after it.
  EXPECT_EQ(journal_.log, "-b-a+a+b");
}

// A transaction with a single item is unwrapped: the end answers the item itself and the history
// stores it without a composite. The empty transaction that follows adds neither an item nor a
// completion, so both counts stay at 1.
TEST_F(History, TransactionWithOneItemRecordsTheItemAndWithNoneNothing) {
  history_.BeginTransaction();
  HistoryItem* a = Add('a');
  EXPECT_EQ(history_.EndTransaction(), a);
  ASSERT_EQ(history_.Count(), 1);
  EXPECT_EQ(history_.Item(0), a);

  history_.BeginTransaction();
  EXPECT_FALSE(history_.HasChangesInCurrentTransaction());
  EXPECT_EQ(history_.EndTransaction(), nullptr);
  EXPECT_EQ(history_.Count(), 1);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(history_.EndTransaction(), nullptr);  // unmatched: nothing happens
  EXPECT_EQ(history_.TransactionLevel(), 0);
}

TEST_F(History, ItemsRecordedDuringUndoAreDropped) {
  // The document's update bracket around the undo commits into the disabled slot.
  // Undoing this item records another one, as undoing a real edit does.
  class RecordingItem : public TestItem {
   public:
    RecordingItem(Journal& journal, DocumentHistory& history)
        : TestItem(journal, 'r'), journal_(journal), history_(history) {}

   protected:
    // Adds an item while the undo is still running, then lets the base write its mark.
    void UndoCore() override {
      history_.Add(std::make_unique<TestItem>(journal_, 'x'));
      TestItem::UndoCore();
    }

   private:
    // The base keeps its own reference private, so the subclass holds another to the same journal.
    Journal& journal_;
    DocumentHistory& history_;
  };
  auto item = std::make_unique<RecordingItem>(journal_, history_);
  history_.Add(std::move(item));
  history_.Undo();
  EXPECT_EQ(history_.Count(), 1);
  // Only the recorded item is left: x was freed and never reached the history.
  EXPECT_EQ(journal_.alive, 1);
  EXPECT_FALSE(history_.IsHistoryDisabled());
}

TEST_F(History, ItemsRecordedDuringARedoInACommandsUpdateKeepTheRedoTail) {
  // Redoing this item records another one, as redoing an inserted run that takes its
  // neighbour's formatting does; the redo command's own update holds a transaction open.
  class RecordingItem : public TestItem {
   public:
    RecordingItem(Journal& journal, DocumentHistory& history, char name)
        : TestItem(journal, name), journal_(journal), history_(history) {}

   protected:
    void RedoCore() override {
      history_.Add(std::make_unique<TestItem>(journal_, 'x'));
      TestItem::RedoCore();
    }

   private:
    Journal& journal_;
    DocumentHistory& history_;
  };
  history_.Add(std::make_unique<RecordingItem>(journal_, history_, 'a'));
  history_.Add(std::make_unique<RecordingItem>(journal_, history_, 'b'));
  history_.Undo();
  history_.Undo();
  history_.BeginTransaction();
  history_.Redo();
  history_.EndTransaction();
  // Had x been committed at the end of the transaction, it would have followed a, cut the redo
  // tail and freed b. Both items are still there and b can be redone.
  EXPECT_EQ(history_.Count(), 2);
  EXPECT_TRUE(history_.CanRedo());
  history_.Redo();
  // The two undos give -b-a, the redo inside the transaction +a and the later one +b. The two live
  // items are a and b, so neither x survived.
  EXPECT_EQ(journal_.log, "-b-a+a+b");
  EXPECT_EQ(journal_.alive, 2);
}

// While disabled, the history holds one item at a time: an add frees the item before it, and
// enabling frees the last one. Operations still complete, but nothing enters the history.
TEST_F(History, DisabledAddKeepsOnlyTheLastItemUntilEnabled) {
  history_.DisableHistory();
  Add('a');
  EXPECT_EQ(journal_.alive, 1);
  Add('b');
  EXPECT_EQ(journal_.alive, 1);  // a was freed
  EXPECT_EQ(completed_, 2);
  EXPECT_EQ(history_.Count(), 0);
  history_.EnableHistory();
  EXPECT_EQ(journal_.alive, 0);
}

TEST_F(History, ClearInsideATransactionKeepsItOpenAndEmpty) {
  history_.BeginTransaction();
  Add('a');
  // Frees what the transaction has gathered but leaves its level at 1, so the caller's matching
  // end is still due and commits only what is added from here on.
  history_.Clear();
  EXPECT_EQ(journal_.alive, 0);
  EXPECT_EQ(history_.TransactionLevel(), 1);
  Add('b');  // must not write into a freed composite
  Add('c');
  history_.EndTransaction();
  ASSERT_EQ(history_.Count(), 1);
  EXPECT_EQ(static_cast<CompositeHistoryItem*>(history_.Item(0))->Count(), 2);
}

TEST_F(History, ClearMakesTheDocumentUnmodified) {
  Add('a');
  Add('b');
  history_.Clear();
  EXPECT_EQ(journal_.alive, 0);
  EXPECT_EQ(history_.CurrentIndex(), -1);
  EXPECT_FALSE(history_.Modified());
  // The first add raises the event and the clear raises it again; adding b to an already modified
  // document does not.
  EXPECT_EQ(modified_changed_, 2);
}

TEST_F(History, FailedUndoOfACompositeLeavesItWhollyDone) {
  history_.BeginTransaction();
  Add('a');
  // The composite owns the item after the commit, so this pointer stays usable for switching the
  // failure on and off.
  auto* b = static_cast<TestItem*>(Add('b'));
  Add('c');
  history_.EndTransaction();

  b->fail_undo = true;
  EXPECT_THROW(history_.Undo(), std::runtime_error);
  EXPECT_EQ(journal_.log, "-c+c");  // c was undone, then redone when b failed
  // Index, enabled state and transaction level must be back where they were before the call, or
  // the retry below would start from a half-undone step.
  EXPECT_EQ(history_.CurrentIndex(), 0);
  EXPECT_FALSE(history_.IsHistoryDisabled());
  EXPECT_EQ(history_.TransactionLevel(), 0);

  b->fail_undo = false;
  // Forgets the failed attempt, so that the log shows the retry alone.
  journal_.log.clear();
  history_.Undo();
  EXPECT_EQ(journal_.log, "-c-b-a");  // nothing undone twice
}

// When the redo throws, the index must not move: it stays at -1, which leaves the item ahead of it
// to be redone and nothing behind it to undo.
TEST_F(History, FailedRedoLeavesTheItemInTheRedoTail) {
  auto* a = static_cast<TestItem*>(Add('a'));
  history_.Undo();
  a->fail_redo = true;
  EXPECT_THROW(history_.Redo(), std::runtime_error);
  EXPECT_EQ(history_.CurrentIndex(), -1);
  EXPECT_TRUE(history_.CanRedo());
  EXPECT_FALSE(history_.CanUndo());
}

// An item whose undo and redo change `change` of the layout; nullopt keeps the default.
class LayoutItem : public HistoryItem {
 public:
  explicit LayoutItem(std::optional<HistoryLayoutChange> change)
      : HistoryItem(nullptr), change_(change) {}
  // With no value set, the answer comes from the base class, which the last row of the table below
  // expects to be the whole document.
  HistoryLayoutChange LayoutChange() const override {
    return change_ ? *change_ : HistoryItem::LayoutChange();
  }

 protected:
  void UndoCore() override {}
  void RedoCore() override {}

 private:
  std::optional<HistoryLayoutChange> change_;
};

// A step tells layout the widest change of its items; an item that says nothing of its range
// makes it the whole document.
TEST(CompositeHistoryItem, TellsTheWidestLayoutChangeOfItsItems) {
  using C = HistoryLayoutChange;
  // The rows fix the order from narrow to wide as Nothing, InParagraphs, ToStoryEnd,
  // WholeDocument. The widest item wins wherever it stands among the others, and a step without
  // items tells Nothing.
  struct Case {
    std::vector<std::optional<C>> items;
    C want;
  };
  const Case cases[] = {
      {{}, C::Nothing},
      {{C::Nothing, C::Nothing}, C::Nothing},
      {{C::Nothing, C::InParagraphs, C::InParagraphs}, C::InParagraphs},
      {{C::InParagraphs, C::ToStoryEnd, C::Nothing}, C::ToStoryEnd},
      {{C::ToStoryEnd, C::WholeDocument, C::InParagraphs}, C::WholeDocument},
      {{C::InParagraphs, std::nullopt}, C::WholeDocument},
  };
  for (const Case& c : cases) {
    CompositeHistoryItem step(nullptr);
    for (const std::optional<C>& item : c.items) step.AddItem(std::make_unique<LayoutItem>(item));
    EXPECT_EQ(step.LayoutChange(), c.want) << c.items.size();
  }
}

// The seed counts as the id handed out last, so a seed of -2 gives -1 first. Zero is then passed
// over and 1 follows, which keeps these ids apart from the 0 that the empty generator answers.
// After the largest value the ids go on from the smallest instead of overflowing.
TEST(NotificationIdGenerator, SkipsZeroAndWraps) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(NotificationIdGenerator().GenerateId(), kMin + 1);
  NotificationIdGenerator around_zero(-2);
  EXPECT_EQ(around_zero.GenerateId(), -1);
  EXPECT_EQ(around_zero.GenerateId(), 1);
  NotificationIdGenerator at_the_top(kMax - 1);
  EXPECT_EQ(at_the_top.GenerateId(), kMax);
  EXPECT_EQ(at_the_top.GenerateId(), kMin);
  EXPECT_EQ(EmptyNotificationIdGenerator().GenerateId(), 0);
}

TEST_F(History, NotificationIdsComeFromTheHistorysGenerator) {
  EXPECT_EQ(history_.GetNotificationId(), std::numeric_limits<int32_t>::min() + 1);
  EXPECT_EQ(history_.GetNotificationId(), std::numeric_limits<int32_t>::min() + 2);
}

TEST_F(History, TransactionScopeCommitsAtTheOutermostEnd) {
  {
    HistoryTransaction outer(&history_);
    Add('a');
    {
      HistoryTransaction inner(&history_);
      Add('b');
    }
    // The inner scope has ended but the outer one still holds the transaction open, so nothing is
    // committed yet.
    EXPECT_EQ(history_.Count(), 0);
  }
  EXPECT_EQ(history_.Count(), 1);
  EXPECT_EQ(completed_, 1);
}

// Suppression silences the event but not the commit, and the history's flag is down again once the
// scope has ended.
TEST_F(History, TransactionScopeCanSuppressTheCompletionEvent) {
  {
    HistoryTransaction scope(&history_);
    scope.SetSuppressRaiseOperationComplete(true);
    Add('a');
  }
  EXPECT_EQ(history_.Count(), 1);
  EXPECT_EQ(completed_, 0);
  EXPECT_FALSE(history_.SuppressRaiseOperationComplete());
}

TEST(HistoryTransaction, OutlivingItsHistoryDoesNothing) {
  TestDocument document;
  auto history = std::make_unique<DocumentHistory>(&document);
  document.history = history.get();
  auto scope = std::make_unique<HistoryTransaction>(history.get());
  // The scope is still open here, so its destructor has to find out that the history is gone
  // before it ends the transaction. document.history dangles from now on, so the document must not
  // be updated any more.
  history.reset();
  scope.reset();  // the sanitizers catch any touch of the freed history
}

using EmptyHistoryTest = HistoryFixture<EmptyHistory>;

TEST_F(EmptyHistoryTest, RecordsNothingAndFreesItemsWhenTheBatchEnds) {
  history_.BeginTransaction();
  // Execute runs through the pointer that Add returned, so even a history that records nothing
  // must keep the item alive past the add.
  Add('a')->Execute();
  Add('b')->Execute();
  EXPECT_TRUE(history_.HasChangesInCurrentTransaction());
  EXPECT_EQ(journal_.alive, 2);  // alive until the batch ends
  EXPECT_EQ(history_.EndTransaction(), nullptr);
  EXPECT_EQ(journal_.alive, 0);
  Add('c');
  Add('d');
  EXPECT_EQ(journal_.alive, 1);  // outside a batch only the last item is kept
  EXPECT_EQ(history_.Count(), 0);
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_EQ(completed_, 0);
  EXPECT_EQ(history_.GetNotificationId(), 0);
  history_.Clear();
  EXPECT_EQ(journal_.alive, 0);  // nothing outlives the content it may refer to
}

// Membership goes by the item's address: inside a batch the items gathered so far belong to the
// newest step, outside it only the one kept item does.
TEST_F(EmptyHistoryTest, TheNewestStepIsTheBatchsKeptItems) {
  // A live item that was never added, so a lookup that accepts just any item would fail.
  TestItem stranger(journal_, 'x');
  EXPECT_FALSE(history_.IsInNewestStep(nullptr));
  history_.BeginTransaction();
  HistoryItem* first = Add('a');
  HistoryItem* second = Add('b');
  EXPECT_TRUE(history_.IsInNewestStep(first));
  EXPECT_TRUE(history_.IsInNewestStep(second));
  EXPECT_FALSE(history_.IsInNewestStep(&stranger));
  history_.EndTransaction();
  HistoryItem* later = Add('c');
  EXPECT_TRUE(history_.IsInNewestStep(later));
  Add('d');  // outside a batch the previous item is released
  // The item behind this pointer is already freed, so the lookup may compare the address but must
  // not read through it. d was created while c was still alive, so the two addresses cannot be the
  // same.
  EXPECT_FALSE(history_.IsInNewestStep(later));
  history_.Clear();
  EXPECT_FALSE(history_.IsInNewestStep(later));
}

using DisabledHistoryTest = HistoryFixture<DisabledHistory>;

TEST_F(DisabledHistoryTest, OffersNeitherUndoNorRedo) {
  history_.BeginTransaction();
  EXPECT_FALSE(history_.HasChangesInCurrentTransaction());
  Add('a')->Execute();
  EXPECT_TRUE(history_.HasChangesInCurrentTransaction());
  EXPECT_EQ(history_.EndTransaction(), nullptr);
  Add('b')->Execute();
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(history_.CanRedo());
  history_.Redo();
  history_.Undo();
  // Both marks come from the Execute calls; the Redo and Undo that follow must leave the log
  // alone.
  EXPECT_EQ(journal_.log, "+a+b");  // nothing applied twice
  // a went with its batch, and b is the single item kept outside one.
  EXPECT_EQ(journal_.alive, 1);
  EXPECT_EQ(completed_, 0);
}

}  // namespace
}  // namespace qw
