#include "model/core/history.h"

#include <algorithm>
#include <exception>

#include "base/finally.h"
#include "model/core/batch_update_helper.h"

namespace qw {

// --- CompositeHistoryItem --------------------------------------------------------------------

std::unique_ptr<HistoryItem> CompositeHistoryItem::ExtractItem(int32_t index) {
  auto it = items_.begin() + index;
  std::unique_ptr<HistoryItem> item = std::move(*it);
  items_.erase(it);
  return item;
}

bool CompositeHistoryItem::Contains(const HistoryItem* item) const {
  return std::any_of(items_.begin(), items_.end(),
                     [item](const auto& child) { return child.get() == item; });
}

bool CompositeHistoryItem::ChangeModified() const {
  for (const auto& item : items_)
    if (item->ChangeModified()) return true;
  return false;
}

HistoryLayoutChange CompositeHistoryItem::LayoutChange() const {
  HistoryLayoutChange widest = HistoryLayoutChange::Nothing;
  for (const auto& item : items_) {
    HistoryLayoutChange change = item->LayoutChange();
    if (change != HistoryLayoutChange::Nothing && item->PieceTable() != PieceTable())
      change = HistoryLayoutChange::WholeDocument;
    widest = std::max(widest, change);
  }
  return widest;
}

void CompositeHistoryItem::UndoCore() {
  size_t i = items_.size();
  try {
    for (; i > 0; --i) items_[i - 1]->Undo();
  } catch (...) {
    // Children i .. end were undone; redo them so the composite is wholly done again. Should that
    // fail too, the original error is the one worth reporting.
    try {
      for (size_t j = i; j < items_.size(); ++j) items_[j]->Redo();
    } catch (...) {
    }
    throw;
  }
}

void CompositeHistoryItem::RedoCore() {
  size_t i = 0;
  try {
    for (; i < items_.size(); ++i) items_[i]->Redo();
  } catch (...) {
    try {
      for (size_t j = i; j > 0; --j) items_[j - 1]->Undo();
    } catch (...) {
    }
    throw;
  }
}

// --- NotificationIdGenerator -----------------------------------------------------------------

int32_t NotificationIdGenerator::GenerateId() {
  // Wraps from the largest value to the smallest; unsigned arithmetic keeps the wrap defined.
  last_id_ = static_cast<int32_t>(static_cast<uint32_t>(last_id_) + 1u);
  if (last_id_ == 0) last_id_ = 1;
  return last_id_;
}

// --- DocumentHistory -------------------------------------------------------------------------

DocumentHistory::DocumentHistory(IHistoryDocumentModel* document_model)
    : document_model_(document_model) {}

DocumentHistory::~DocumentHistory() {
  // Lets live HistoryTransaction scopes detach before anything is freed.
  destroying_.Invoke(this, EventArgs::Empty());
}

std::unique_ptr<NotificationIdGenerator> DocumentHistory::CreateIdGenerator() {
  return std::make_unique<NotificationIdGenerator>();
}

int32_t DocumentHistory::GetNotificationId() {
  // Created on first use rather than in the constructor, where the subclass's override would
  // not be called.
  if (!id_generator_) id_generator_ = CreateIdGenerator();
  return id_generator_->GenerateId();
}

std::unique_ptr<CompositeHistoryItem> DocumentHistory::CreateTransaction() {
  return std::make_unique<CompositeHistoryItem>(
      document_model_ ? document_model_->MainPieceTableCore() : nullptr);
}

HistoryItem* DocumentHistory::Add(std::unique_ptr<HistoryItem> item) {
  // What an undo or a redo records is not an edit of its own, also when a command's update
  // around it has a transaction open: committed at that update's end it would cut off the redo
  // tail.
  if (transaction_level_ != 0 && !IsHistoryDisabled()) {
    HistoryItem* result = item.get();
    transaction_->AddItem(std::move(item));
    return result;
  }
  return AddCore(std::move(item));
}

void DocumentHistory::AddRangeTextAppendedHistoryItem(std::unique_ptr<HistoryItem> item) {
  Add(std::move(item))->Execute();
}

HistoryItem* DocumentHistory::AddCore(std::unique_ptr<HistoryItem> item) {
  HistoryItem* result = item.get();
  if (IsHistoryDisabled()) {
    if (last_disabled_history_item_) ReleasingItems();
    last_disabled_history_item_ = std::move(item);
  } else {
    CutOffHistory();
    items_.push_back(std::move(item));
    BeginModifiedTracking();
    ++current_index_;
    EndModifiedTracking();
  }
  if (!suppress_raise_operation_complete_) RaiseOperationCompleted();
  return result;
}

void DocumentHistory::CutOffHistory() {
  if (current_index_ + 1 < Count()) {
    OnCutOffItems();
    items_.erase(items_.begin() + (current_index_ + 1), items_.end());
  }
  // The save point was in the discarded tail: no undo or redo can reach it again.
  if (current_index_ < unmodified_index_) unmodified_index_ = -2;
}

HistoryItem* DocumentHistory::BeginTransaction() {
  if (transaction_level_ == 0) transaction_ = CreateTransaction();
  ++transaction_level_;
  return transaction_.get();
}

HistoryItem* DocumentHistory::EndTransaction() {
  HistoryItem* open = transaction_.get();
  if (transaction_level_ <= 0) return open;
  --transaction_level_;
  if (transaction_level_ == 0) return CommitTransaction();
  return open;
}

HistoryItem* DocumentHistory::CommitTransaction() {
  if (!transaction_) return nullptr;
  // Taken out first: recording raises events whose handlers may look at the history, which has
  // no open transaction any more.
  std::unique_ptr<CompositeHistoryItem> composite = std::move(transaction_);
  if (composite->Count() >= 2) return AddCore(std::move(composite));
  if (composite->Count() == 1) return CommitSingleItemTransaction(*composite);
  return nullptr;
}

HistoryItem* DocumentHistory::CommitSingleItemTransaction(CompositeHistoryItem& transaction) {
  return CommitSingleItem(transaction.ExtractItem(0));
}

HistoryItem* DocumentHistory::CommitSingleItem(std::unique_ptr<HistoryItem> item) {
  return Add(std::move(item));
}

bool DocumentHistory::HasChangesInCurrentTransaction() const {
  return transaction_level_ > 0 && transaction_ && transaction_->Count() > 0;
}

void DocumentHistory::Undo() {
  if (CanUndo()) RunDisabledInUpdate(&DocumentHistory::UndoCore);
}

void DocumentHistory::Redo() {
  if (CanRedo()) RunDisabledInUpdate(&DocumentHistory::RedoCore);
}

void DocumentHistory::RunDisabledInUpdate(void (DocumentHistory::*core)()) {
  // Every step that was started is finished in reverse order, also when `core` fails; what the
  // update bracket records meanwhile is dropped because the history is disabled.
  DisableHistory();
  Finally enable([this] { EnableHistory(); });
  UpdateScope<IHistoryDocumentModel> update(*document_model_);
  BeginModifiedTracking();
  Finally end_tracking([this] { EndModifiedTracking(); });
  (this->*core)();
}

void DocumentHistory::UndoCore() {
  OnBeginUndoCore();
  // A failed undo leaves the index on the item, which the composite has rolled back to done.
  Item(current_index_)->Undo();
  --current_index_;
  OnEndUndoCore();
  AfterUndoCore();
  RaiseOperationCompleted();
}

void DocumentHistory::RedoCore() {
  ++current_index_;
  try {
    Item(current_index_)->Redo();
  } catch (...) {
    // The item is not applied, so it must stay in the redo tail: an undo now would undo a change
    // that was never made.
    --current_index_;
    throw;
  }
  RaiseOperationCompleted();
}

void DocumentHistory::EnableHistory() {
  if (disable_count_ > 0) --disable_count_;
  if (IsHistoryDisabled() || !last_disabled_history_item_) return;
  ReleasingItems();
  last_disabled_history_item_.reset();
}

void DocumentHistory::ReleasingItems() {
  if (document_model_) document_model_->ResetMerging();
}

bool DocumentHistory::IsInNewestStep(const HistoryItem* item) const {
  if (!item) return false;
  if (HasChangesInCurrentTransaction()) return transaction_->Contains(item);
  // Recorded while disabled means not recorded at all; after an undo the newest step is in the
  // redo tail; at the save point the step is what was saved.
  if (IsHistoryDisabled() || current_index_ < 0 || current_index_ != Count() - 1 ||
      current_index_ == unmodified_index_)
    return false;
  const HistoryItem* current = Item(current_index_);
  if (current == item) return true;
  const auto* composite = dynamic_cast<const CompositeHistoryItem*>(current);
  return composite && composite->Contains(item);
}

bool DocumentHistory::IsModified(int32_t unmodified_index) const {
  if (unmodified_index == current_index_) return false;
  if (unmodified_index < -1) return true;
  const int32_t from = std::min(unmodified_index, current_index_) + 1;
  const int32_t to = std::min(std::max(unmodified_index, current_index_), Count() - 1);
  for (int32_t i = from; i <= to; ++i)
    if (Item(i)->ChangeModified()) return true;
  return false;
}

void DocumentHistory::SetModified(bool value) {
  // Typing after a save point is a step of its own, so that undo can return to what was saved.
  if (!value) ReleasingItems();
  if (Modified() == value) return;
  unmodified_index_ = value ? -2 : current_index_;
  RaiseModifiedChanged();
}

void DocumentHistory::MarkCurrentItemChanged(bool /*changed*/) {
  if (Modified()) return;
  // The saved state had the current item as it was before the change: no undo or redo returns
  // to it any more.
  unmodified_index_ = -2;
  RaiseModifiedChanged();
}

void DocumentHistory::BeginModifiedTracking() { previous_modified_value_ = Modified(); }

void DocumentHistory::EndModifiedTracking() {
  if (Modified() != previous_modified_value_) RaiseModifiedChanged();
}

void DocumentHistory::RaiseModifiedChanged() { modified_changed_.Invoke(this, EventArgs::Empty()); }

void DocumentHistory::RaiseOperationCompleted() {
  operation_completed_.Invoke(this, EventArgs::Empty());
}

void DocumentHistory::Clear() { ClearItems(false); }

void DocumentHistory::SmartClear() { ClearItems(true); }

void DocumentHistory::ClearItems(bool cut_off_redo_tail) {
  ReleasingItems();
  // An open transaction stays open, empty: the items added before its end must land in a live
  // composite, and the level still has to be matched by its ends.
  if (transaction_) transaction_->Clear();
  if (cut_off_redo_tail) CutOffHistory();
  // Tracked from before the items go: once they are gone nothing counts as a change any more,
  // and a document that was modified would turn unmodified without telling anyone.
  BeginModifiedTracking();
  items_.clear();
  current_index_ = -1;
  unmodified_index_ = -1;
  EndModifiedTracking();
}

// --- EmptyHistory ----------------------------------------------------------------------------

std::unique_ptr<NotificationIdGenerator> EmptyHistory::CreateIdGenerator() {
  return std::make_unique<EmptyNotificationIdGenerator>();
}

void EmptyHistory::ClearItems(bool cut_off_redo_tail) {
  DocumentHistory::ClearItems(cut_off_redo_tail);
  ReleaseKeptItems();
}

void EmptyHistory::ReleaseKeptItems() {
  if (kept_items_.empty()) return;
  ReleasingItems();
  kept_item_set_.clear();
  kept_items_.clear();
}

bool EmptyHistory::IsInNewestStep(const HistoryItem* item) const {
  return item && kept_item_set_.contains(item);
}

HistoryItem* EmptyHistory::Keep(std::unique_ptr<HistoryItem> item) {
  // Outside a batch the previous item has had its chance to be executed.
  if (TransactionLevel() == 0) ReleaseKeptItems();
  kept_item_set_.insert(item.get());
  kept_items_.push_back(std::move(item));
  return kept_items_.back().get();
}

HistoryItem* EmptyHistory::Add(std::unique_ptr<HistoryItem> item) {
  ++transaction_item_count_;
  return Keep(std::move(item));
}

HistoryItem* EmptyHistory::BeginTransaction() {
  if (TransactionLevel() == 0) transaction_item_count_ = 0;
  return DocumentHistory::BeginTransaction();
}

HistoryItem* EmptyHistory::EndTransaction() {
  HistoryItem* result = DocumentHistory::EndTransaction();
  if (TransactionLevel() == 0) ReleaseKeptItems();
  return result;
}

bool EmptyHistory::HasChangesInCurrentTransaction() const {
  if (TransactionLevel() > 0) return transaction_item_count_ != 0;
  return DocumentHistory::HasChangesInCurrentTransaction();
}

// --- DisabledHistory -------------------------------------------------------------------------

HistoryItem* DisabledHistory::Add(std::unique_ptr<HistoryItem> item) {
  if (TransactionLevel() > 0) ++transaction_count_;
  return Keep(std::move(item));
}

HistoryItem* DisabledHistory::BeginTransaction() {
  if (TransactionLevel() == 0) transaction_count_ = 0;
  return EmptyHistory::BeginTransaction();
}

HistoryItem* DisabledHistory::EndTransaction() {
  if (TransactionLevel() == 1) transaction_count_ = 0;
  return EmptyHistory::EndTransaction();
}

bool DisabledHistory::HasChangesInCurrentTransaction() const {
  return TransactionLevel() > 0 && transaction_count_ > 0;
}

// --- HistoryTransaction ----------------------------------------------------------------------

HistoryTransaction::HistoryTransaction(DocumentHistory* history)
    : history_(history), uncaught_exceptions_(std::uncaught_exceptions()) {
  history_->BeginTransaction();
  destroying_token_ = history_->Destroying().Add([this](DocumentHistory* sender, const EventArgs&) {
    if (sender == history_) history_ = nullptr;
  });
}

HistoryTransaction::~HistoryTransaction() noexcept(false) {
  if (!history_) return;
  DocumentHistory* history = history_;
  history->Destroying().Remove(destroying_token_);
  const bool unwinding = std::uncaught_exceptions() > uncaught_exceptions_;
  const bool suppress = suppress_raise_operation_complete_ && history->TransactionLevel() == 1;
  if (suppress) history->SetSuppressRaiseOperationComplete(true);
  try {
    history->EndTransaction();
  } catch (...) {
    if (suppress) history->SetSuppressRaiseOperationComplete(false);
    if (!unwinding) throw;
    return;
  }
  if (suppress) history->SetSuppressRaiseOperationComplete(false);
}

}  // namespace qw
