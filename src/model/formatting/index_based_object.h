// The undoable index-based property framework.
//
// A formatting object (the character properties of a run, the paragraph properties of a
// paragraph, a border of a cell) holds only an index into a document-wide cache of unique value
// records (unique_items_cache.h). A record in a cache is never changed: to change a property the
// object copies its current record, changes the copy, finds an equal record in the cache (or adds
// it) and moves its index there through an undo item. After the index moved, the object asks
// its owner which runs are affected and applies the change's actions to that run range.
//
// States: idle (every change is its own undoable index change); update batch (setters write a
// deferred record; the last EndUpdate makes at most one index change, a cancel drops it); init
// batch (as an update batch, but the last end or cancel stores the index directly, without undo
// item or notification: loaders use it). The outermost begin fixes the kind of a batch.
//
// Everything runs on the thread that edits the document; nothing here is locked.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "base/multicast_event.h"
#include "model/core/batch_update_helper.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/history.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

class CustomDocumentModel;
class CustomPieceTable;
class DocumentCache;

// The run range of a story that a change touches, both ends inclusive; start -1 touches nothing.
struct ObtainAffectedRangeEventArgs {
  int32_t start = -1;
  int32_t end = -1;
};

// Paragraphs and runs implement it; properties find it on their owner.
class IObtainAffectedRangeListener {
 public:
  virtual void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) = 0;

 protected:
  ~IObtainAffectedRangeListener() = default;
};

// What an undo item can address: an object with an index.
class IndexBasedObject {
 public:
  virtual ~IndexBasedObject() = default;
  virtual CustomPieceTable* DocumentModelPart() const = 0;
  virtual int32_t Index() const = 0;
  // Moves the index without an undo item (undo and redo use it).
  virtual void SetIndex(int32_t index, DocumentModelChangeActions actions) = 0;
};

// Lets an undo item outlive the object it addresses: the object clears the shared slot when it is
// destroyed, and the item then does nothing instead of touching freed memory.
using IndexBasedObjectHandle = std::shared_ptr<IndexBasedObject*>;

// One move of an object's index in its cache: undo moves it back to the old index, redo to the
// new one, and both apply the change actions to what the object affects.
struct IndexChange {
  int32_t old_index = 0;
  int32_t new_index = 0;
  DocumentModelChangeActions change_actions;
};

// Core: the undo and redo of an index change; the item below adds how it finds its object again.
class IndexChangedHistoryItemCore : public HistoryItem {
 public:
  IndexChangedHistoryItemCore(CustomPieceTable* piece_table, const IndexChange& change)
      : HistoryItem(piece_table), change_(change) {}
  int32_t OldIndex() const { return change_.old_index; }
  int32_t NewIndex() const { return change_.new_index; }
  DocumentModelChangeActions ChangeActions() const { return change_.change_actions; }
  bool NeedStoreSelection() const override { return false; }
  // The object at the moment of undo or redo; null when it no longer exists.
  virtual IndexBasedObject* GetObject() = 0;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  const IndexChange change_;
};

class IndexChangedHistoryItem : public IndexChangedHistoryItemCore {
 public:
  IndexChangedHistoryItem(CustomPieceTable* piece_table, IndexBasedObjectHandle object,
                          const IndexChange& change)
      : IndexChangedHistoryItemCore(piece_table, change), object_(std::move(object)) {}
  IndexBasedObject* GetObject() override { return object_ ? *object_ : nullptr; }

 private:
  IndexBasedObjectHandle object_;
};

// The logic of every undoable index-based object that does not depend on the record type: the
// index, its undoable changes and the batches. The record itself, and the batch's deferred copy
// of it, live in RichEditIndexBasedObject<T> below.
class UndoableIndexBasedObject : public IndexBasedObject, private IBatchUpdateHandler {
 public:
  // Throws ArgumentException("DocumentModelPart") without a piece table.
  explicit UndoableIndexBasedObject(CustomPieceTable* document_model_part);
  ~UndoableIndexBasedObject() override;
  UndoableIndexBasedObject(const UndoableIndexBasedObject&) = delete;
  UndoableIndexBasedObject& operator=(const UndoableIndexBasedObject&) = delete;

  CustomPieceTable* DocumentModelPart() const override { return document_model_part_; }
  CustomDocumentModel* DocumentModel() const;
  int32_t Index() const override { return index_; }
  void SetIndex(int32_t index, DocumentModelChangeActions actions) override;
  // Stores the index and nothing else (loaders, object set-up).
  void SetIndexInitial(int32_t index) { index_ = index; }

  // Inline: every read and change of a record asks it.
  bool IsUpdateLocked() const { return batch_ && batch_->helper.IsUpdateLocked(); }
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();
  void BeginInit();
  void EndInit();
  void CancelInit();
  // Calls without an open batch are ignored.
  void SuppressDirectNotifications();
  void ResumeDirectNotifications();
  void SuppressIndexRecalculationOnEndInit();
  void ResumeIndexRecalculationOnEndInit();

  using ObtainAffectedRangeEvent =
      MulticastEvent<UndoableIndexBasedObject&, ObtainAffectedRangeEventArgs&>;
  // Made on first use, like the handle: few objects ever have a handler.
  ObtainAffectedRangeEvent& OnObtainAffectedRange();
  // Made on first use: most objects never get an undo item that needs to outlive them.
  const IndexBasedObjectHandle& Handle() const;
  DocumentModelChangeActions BatchUpdateChangeActions() const {
    return GetBatchUpdateChangeActions();
  }

 protected:
  virtual DocumentModelChangeActions GetBatchUpdateChangeActions() const = 0;
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change);
  // Executes an index change that no history keeps. The plain item only moves this object's
  // index, so the default moves it without making one; an object whose
  // CreateIndexChangedHistoryItem makes another item overrides this with ExecuteOwnItem.
  virtual void ExecuteUnrecordedIndexChange(const IndexChange& change);
  void ExecuteOwnItem(const IndexChange& change) {
    CreateIndexChangedHistoryItem(change)->Execute();
  }
  virtual void ApplyChangeActions(DocumentModelChangeActions actions);
  virtual bool CanSetPropertyValue() const { return true; }
  virtual IObtainAffectedRangeListener* GetObtainAffectedRangeListener() const { return nullptr; }
  virtual void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args);
  virtual void OnIndexChanging() {}
  virtual void OnIndexChanged() {}
  virtual void OnBeginChangeIndex() {}
  virtual void OnEndChangeIndex() {}

  // Same-value assignment: no undo item and no change actions, but the begin/end hooks run.
  void NotifyFakeAssign();
  bool ChangeIndex(int32_t new_index, DocumentModelChangeActions actions);
  // The undoable index change itself; records an item even when the index stays.
  void ChangeIndexCore(int32_t new_index, DocumentModelChangeActions actions);
  // Takes over another object's index: both must use the same cache.
  void CopyFromObject(const UndoableIndexBasedObject& source);
  // Core takes the index without an undo item; CopyFromObject above records one.
  void CopyFromCore(const UndoableIndexBasedObject& source);
  bool IsDirectNotificationsAllowed() const;

 private:
  // The state of an open batch. The helper is freed by the last end or cancel notification, so
  // those notifications take the batch out of the object before they return
  // (FreeAfterTransaction).
  struct Batch {
    Batch(IBatchUpdateHandler* handler, bool init)
        : helper(handler, BatchUpdateHelper::LifetimeStrategy::FreeAfterTransaction),
          is_init(init) {}
    BatchUpdateHelper helper;
    bool is_init;
    bool fake_assign_detected = false;
    int32_t suppress_direct_notifications = 0;
    int32_t suppress_index_recalculation = 0;
  };
  void OnFirstBeginUpdate() override;
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override;
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override;

  // The typed half keeps the batch's deferred record: a copy of the current record when the
  // batch opens, its index in the cache when the batch applies it, nothing after.
  virtual void OnBatchStarted() = 0;
  virtual int32_t TakeDeferredItemIndex() = 0;
  virtual void DropDeferredItem() = 0;

  void StartBatch(bool init);

  CustomPieceTable* document_model_part_;  // not owned
  int32_t index_ = 0;
  std::unique_ptr<Batch> batch_;
  mutable IndexBasedObjectHandle handle_;
  std::unique_ptr<ObtainAffectedRangeEvent> on_obtain_affected_range_;
};

template <typename T>
class RichEditIndexBasedObject : public UndoableIndexBasedObject {
 public:
  using Cache = UniqueItemsCache<T>;
  // Keeps the copy GetInfoForModification hands out outside a batch.
  using Holder = std::optional<T>;
  using UndoableIndexBasedObject::UndoableIndexBasedObject;

  // The record to read: the batch's deferred record while update-locked, else the cache item.
  const T& Info() const { return IsUpdateLocked() && deferred_ ? *deferred_ : InfoCore(); }
  // Core reads the cache item alone; Info prefers the batch's deferred record.
  const T& InfoCore() const { return GetCache().GetItem(Index()); }
  // False while update-locked.
  bool ReplaceInfo(const T& new_value, DocumentModelChangeActions actions) {
    if (IsUpdateLocked()) return false;
    return ReplaceInfoCore(new_value, actions);
  }
  // Writes `source` as this object's whole value (a same-value copy notifies as an assignment).
  void CopyFrom(const T& source) {
    Holder holder;
    T& record = GetInfoForModification(holder);
    record.CopyFrom(source);
    if (!ReplaceInfo(record, GetBatchUpdateChangeActions())) NotifyFakeAssign();
  }
  void CopyFrom(const RichEditIndexBasedObject<T>& source) { CopyFromObject(source); }

 protected:
  virtual Cache& GetCache() const = 0;

  // The one-property change: `modifier` writes the value into the record it gets (its setter may
  // refuse it) and answers the change actions of that property.
  template <typename Modifier>
  void SetPropertyValue(Modifier&& modifier) {
    if (!CanSetPropertyValue()) return;
    if (IsUpdateLocked()) {
      modifier(*deferred_);  // the batch applies its own actions at its end
      return;
    }
    T record = InfoCore();
    const DocumentModelChangeActions actions = modifier(record);
    ReplaceInfoCore(record, actions);
  }
  // The setter of one value of a record without use flags: nothing when it is the same, else one
  // undoable change that writes it (through the record's checked setter `store` when there is
  // one) and answers `actions`.
  template <typename V>
  void SetFieldValue(V T::*field, const V& value, DocumentModelChangeActions actions,
                     void (T::*store)(V) = nullptr) {
    if (Info().*field == value) return;
    SetPropertyValue([&](T& record) {
      if (store)
        (record.*store)(value);
      else
        record.*field = value;
      return actions;
    });
  }
  // The deferred record while update-locked (holder stays empty), else a copy held by `holder`.
  T& GetInfoForModification(Holder& holder) {
    if (IsUpdateLocked()) return *deferred_;
    holder = InfoCore();
    return *holder;
  }
  // Core changes the index to the value's; ReplaceInfo refuses it while update-locked.
  bool ReplaceInfoCore(const T& value, DocumentModelChangeActions actions) {
    return ChangeIndex(GetInfoIndex(value), actions);
  }
  int32_t GetInfoIndex(const T& value) const { return GetCache().GetItemIndex(value); }

 private:
  // The batch helper counts the begin after this notification, so InfoCore is read unlocked.
  void OnBatchStarted() final { deferred_ = std::make_unique<T>(InfoCore()); }
  int32_t TakeDeferredItemIndex() final {
    const int32_t index = GetInfoIndex(*deferred_);
    deferred_.reset();
    return index;
  }
  void DropDeferredItem() final { deferred_.reset(); }

  // Held apart from the object, and only while a batch runs: every run and paragraph has such
  // objects, and a batch is rare.
  std::unique_ptr<T> deferred_;
};

}  // namespace qw
