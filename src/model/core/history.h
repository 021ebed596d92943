// Undo history: items that undo and redo themselves, grouped per batch of edits into one
// composite (a transaction), with a save point that tells whether the document is modified.
//
// Invariants of DocumentHistory:
//  - items_[0 .. current_index_] are done, items_[current_index_ + 1 ..] are undone (the redo
//  tail);
//    current_index_ is -1 when nothing is done.
//  - unmodified_index_ is the value of current_index_ at the save point; -2 means the save point
//    was cut off with a redo tail and can no longer be reached.
//  - transaction_ exists exactly while transaction_level_ > 0.
//  - Every item is owned by exactly one place: the list, the open transaction, or the slot for the
//    last item offered while the history is disabled.
//
// The history is driven by the document that owns it (begin/end update open and commit the
// transaction); undo and redo run inside that document's update bracket with the history disabled,
// so whatever they record themselves is dropped.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/core/events.h"

namespace qw {

// The story a history item belongs to; defined by the document model.
class CustomPieceTable;

// What the history needs of the document that owns it.
class IHistoryDocumentModel {
 public:
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The main story. Each tier of the model also has a MainPieceTable() of its own story type.
  virtual CustomPieceTable* MainPieceTableCore() const = 0;
  // Forgets the run that typing would extend: the step that recorded it is being freed, or a save
  // point or another change now lies after it.
  virtual void ResetMerging() {}

 protected:
  ~IHistoryDocumentModel() = default;
};

// What layout has to lay out again once an item is undone or redone, widest last.
enum class HistoryLayoutChange : uint8_t {
  // Nothing that is laid out (the selection, for example).
  Nothing,
  // Runs inside paragraphs of the item's story, each put in, taken out or changed with the
  // structure notification that the edit itself told, so that layout starts at their paragraph.
  InParagraphs,
  // Paragraphs put in or taken out, each told as well: everything after them moves.
  ToStoryEnd,
  // Whatever is not told run by run (styles, numbering, sections, page setup, a table's
  // structure, fields, notes): the whole document is laid out again.
  WholeDocument,
};

class HistoryItem {
 public:
  explicit HistoryItem(CustomPieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~HistoryItem() = default;

  HistoryItem(const HistoryItem&) = delete;
  HistoryItem& operator=(const HistoryItem&) = delete;

  CustomPieceTable* PieceTable() const { return piece_table_; }

  void Undo() { UndoCore(); }
  void Redo() { RedoCore(); }
  // Applies the change the first time; items are usually added to the history, then executed.
  virtual void Execute() { RedoCore(); }

  // False for an item that does not make the document count as modified (a change of view state
  // recorded for undo, for example).
  virtual bool ChangeModified() const { return true; }
  virtual bool NeedStoreSelection() const { return true; }
  // What the item's undo and redo change in layout; only kinds of item that say otherwise tell
  // less than the whole document.
  virtual HistoryLayoutChange LayoutChange() const { return HistoryLayoutChange::WholeDocument; }

 protected:
  // Undo and Redo are what callers call; UndoCore and RedoCore are the steps each item changes.
  virtual void UndoCore() = 0;
  virtual void RedoCore() = 0;

 private:
  CustomPieceTable* piece_table_;  // not owned
};

// Several items undone and redone as one.
//
// When a child fails, the children already handled in that call are rolled back, so the composite
// is always either wholly done or wholly undone and a failed undo can be retried without undoing a
// child twice.
class CompositeHistoryItem : public HistoryItem {
 public:
  using HistoryItem::HistoryItem;

  void AddItem(std::unique_ptr<HistoryItem> item) { items_.push_back(std::move(item)); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  HistoryItem* Item(int32_t index) const { return items_[static_cast<size_t>(index)].get(); }
  // Takes the item out of the composite without freeing it.
  std::unique_ptr<HistoryItem> ExtractItem(int32_t index);

  // Frees all children.
  virtual void Clear() { items_.clear(); }
  bool Contains(const HistoryItem* item) const;

  // True when any child changes the modified state (false without children).
  bool ChangeModified() const override;
  // The widest change of its children; a child of another story than the composite's changes
  // the whole document. Nothing without children.
  HistoryLayoutChange LayoutChange() const override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  std::vector<std::unique_ptr<HistoryItem>> items_;  // in recording order
};

// Issues the ids that history items pass with their notifications, so that positions at an
// insertion point return to the same side on undo and redo. Never issues 0; wraps from the
// largest to the smallest value.
class NotificationIdGenerator {
 public:
  explicit NotificationIdGenerator(int32_t last_id = std::numeric_limits<int32_t>::min())
      : last_id_(last_id) {}
  virtual ~NotificationIdGenerator() = default;

  virtual int32_t GenerateId();

 private:
  int32_t last_id_;
};

class EmptyNotificationIdGenerator : public NotificationIdGenerator {
 public:
  int32_t GenerateId() override { return 0; }
};

class DocumentHistory {
 public:
  explicit DocumentHistory(IHistoryDocumentModel* document_model);
  virtual ~DocumentHistory();  // raises Destroying first

  DocumentHistory(const DocumentHistory&) = delete;
  DocumentHistory& operator=(const DocumentHistory&) = delete;

  // False for a history that frees its items with the batch instead of keeping them for undo.
  virtual bool KeepsItems() const { return true; }
  // True for a history whose undo and redo tell layout the range of every step that can say it;
  // the caller lays the whole document out for the others, and for any step of another history.
  virtual bool TellsLayoutOfUndo() const { return false; }

  IHistoryDocumentModel* DocumentModel() const { return document_model_; }

  // Records the item (into the open transaction, if any) and returns it; the history owns it.
  virtual HistoryItem* Add(std::unique_ptr<HistoryItem> item);

  // Open and close a transaction; only the outermost pair creates and commits the composite.
  // EndTransaction answers what was committed (nullptr for nothing) at the outermost level and
  // the open composite below it.
  virtual HistoryItem* BeginTransaction();
  virtual HistoryItem* EndTransaction();
  virtual bool HasChangesInCurrentTransaction() const;

  void Undo();
  void Redo();
  virtual bool CanUndo() const { return current_index_ >= 0; }
  virtual bool CanRedo() const { return Count() > 0 && current_index_ < Count() - 1; }

  // Frees every item (and empties an open transaction, which stays open); the document becomes
  // unmodified. SmartClear first cuts off the redo tail, so OnCutOffItems sees it.
  void Clear();
  void SmartClear();

  void DisableHistory() { ++disable_count_; }
  void EnableHistory();
  bool IsHistoryDisabled() const { return disable_count_ > 0; }

  bool Modified() const { return IsModified(unmodified_index_); }
  void SetModified(bool value);
  // Whether the document differs from its state at save-point index `unmodifiedIndex`.
  bool IsModified(int32_t unmodified_index) const;
  // The history extended its current item in place: move the save point one step back so that
  // the extension counts. The argument is for histories that track more than this one does.
  virtual void MarkCurrentItemChanged(bool changed);

  int32_t GetNotificationId();

  // Whether `item` belongs to the newest step, the one that a following edit may still extend:
  // the open transaction while it holds anything, otherwise the current item while nothing was
  // undone after it and no save point was set on it. False while nothing is recorded.
  virtual bool IsInNewestStep(const HistoryItem* item) const;

  // Records and executes an item that appends typed text to the run an earlier item inserted.
  // This history records it like any other; histories that fold typing into that earlier item
  // decide otherwise.
  virtual void AddRangeTextAppendedHistoryItem(std::unique_ptr<HistoryItem> item);
  virtual HistoryItem* BeginSyntaxHighlight() { return transaction_.get(); }
  virtual void EndSyntaxHighlight() {}

  virtual void RaiseOperationCompleted();

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  HistoryItem* Item(int32_t index) const { return items_[static_cast<size_t>(index)].get(); }
  int32_t CurrentIndex() const { return current_index_; }
  void SetCurrentIndex(int32_t value) { current_index_ = value; }
  int32_t UnmodifiedIndex() const { return unmodified_index_; }
  int32_t TransactionLevel() const { return transaction_level_; }
  CompositeHistoryItem* Transaction() const { return transaction_.get(); }
  bool SuppressRaiseOperationComplete() const { return suppress_raise_operation_complete_; }
  void SetSuppressRaiseOperationComplete(bool value) { suppress_raise_operation_complete_ = value; }

  Event<DocumentHistory>& OperationCompleted() { return operation_completed_; }
  Event<DocumentHistory>& ModifiedChanged() { return modified_changed_; }
  Event<DocumentHistory>& Destroying() { return destroying_; }

 protected:
  virtual std::unique_ptr<NotificationIdGenerator> CreateIdGenerator();
  virtual std::unique_ptr<CompositeHistoryItem> CreateTransaction();
  virtual void BeginModifiedTracking();
  virtual void EndModifiedTracking();
  virtual void RaiseModifiedChanged();
  // Undo and Redo check and bracket the step (history off, model in update); these move it.
  virtual void UndoCore();
  virtual void RedoCore();
  // Hooks of UndoCore, before and after the item is undone; nothing here, the model's history adds.
  virtual void OnBeginUndoCore() {}
  virtual void OnEndUndoCore() {}
  virtual void AfterUndoCore() {}
  virtual void OnCutOffItems() {}
  // Records the one item of a committed transaction instead of the transaction itself.
  virtual HistoryItem* CommitSingleItemTransaction(CompositeHistoryItem& transaction);
  // Records the single item of a transaction; answers what was recorded, or nullptr.
  virtual HistoryItem* CommitSingleItem(std::unique_ptr<HistoryItem> item);

  // Records an item outside any transaction.
  HistoryItem* AddCore(std::unique_ptr<HistoryItem> item);
  void CutOffHistory();
  virtual void ClearItems(bool cut_off_redo_tail);
  // Tells the document before items that it may still refer to are freed.
  void ReleasingItems();

 private:
  HistoryItem* CommitTransaction();
  void RunDisabledInUpdate(void (DocumentHistory::*core)());

  IHistoryDocumentModel* document_model_;  // the owner, not owned
  int32_t unmodified_index_ = -1;
  int32_t current_index_ = -1;
  std::unique_ptr<NotificationIdGenerator> id_generator_;  // created on first use
  int32_t transaction_level_ = 0;
  int32_t disable_count_ = 0;
  bool suppress_raise_operation_complete_ = false;
  std::vector<std::unique_ptr<HistoryItem>> items_;
  bool previous_modified_value_ = false;
  std::unique_ptr<CompositeHistoryItem> transaction_;
  // Kept alive so that the caller can execute it after Add; freed by the next such item or when
  // the history is enabled again.
  std::unique_ptr<HistoryItem> last_disabled_history_item_;
  Event<DocumentHistory> operation_completed_;
  Event<DocumentHistory> modified_changed_;
  Event<DocumentHistory> destroying_;
};

// The history of a document without undo: records nothing and raises nothing; notification ids
// are 0. Added items live until the batch they belong to ends (or, outside a batch, until the next
// item), long enough for the caller to execute them.
class EmptyHistory : public DocumentHistory {
 public:
  using DocumentHistory::DocumentHistory;

  HistoryItem* Add(std::unique_ptr<HistoryItem> item) override;
  HistoryItem* BeginTransaction() override;
  HistoryItem* EndTransaction() override;
  bool HasChangesInCurrentTransaction() const override;
  bool KeepsItems() const override { return false; }
  // The kept items of the running batch are its newest step.
  bool IsInNewestStep(const HistoryItem* item) const override;

 protected:
  std::unique_ptr<NotificationIdGenerator> CreateIdGenerator() override;
  // Clearing happens when the document drops its content: the kept items may refer to it.
  void ClearItems(bool cut_off_redo_tail) override;
  HistoryItem* Keep(std::unique_ptr<HistoryItem> item);
  void ReleaseKeptItems();

 private:
  int32_t transaction_item_count_ = 0;
  std::vector<std::unique_ptr<HistoryItem>> kept_items_;
  // The same items for the newest-step question: a reader's batch keeps one item per run and
  // paragraph, and asks about items that are not among them, so a search would be quadratic.
  std::unordered_set<const HistoryItem*> kept_item_set_;
};

// The history while the document's undo capability is disabled or hidden. Like EmptyHistory it
// records nothing, so neither undo nor redo is ever offered and no change is applied twice.
class DisabledHistory : public EmptyHistory {
 public:
  using EmptyHistory::EmptyHistory;

  HistoryItem* Add(std::unique_ptr<HistoryItem> item) override;
  HistoryItem* BeginTransaction() override;
  HistoryItem* EndTransaction() override;
  bool HasChangesInCurrentTransaction() const override;

 private:
  int32_t transaction_count_ = 0;
};

// A transaction for the life of a scope. Safe when the history is destroyed first: the scope
// then does nothing.
class HistoryTransaction {
 public:
  explicit HistoryTransaction(DocumentHistory* history);
  // Commits at the outermost level. An exception from the commit propagates, unless the scope is
  // left by another exception, which then wins.
  ~HistoryTransaction() noexcept(false);

  HistoryTransaction(const HistoryTransaction&) = delete;
  HistoryTransaction& operator=(const HistoryTransaction&) = delete;

  bool SuppressRaiseOperationComplete() const { return suppress_raise_operation_complete_; }
  void SetSuppressRaiseOperationComplete(bool value) { suppress_raise_operation_complete_ = value; }

 private:
  DocumentHistory* history_;
  EventToken destroying_token_ = kNoEventToken;
  bool suppress_raise_operation_complete_ = false;
  int uncaught_exceptions_;
};

}  // namespace qw
