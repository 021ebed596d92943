#include "model/core/history_rollback.h"

namespace qw {

HistoryRollbackPoint::HistoryRollbackPoint(DocumentHistory& history)
    : history_(history),
      transaction_(history.Transaction()),
      first_item_(transaction_ ? transaction_->Count() : 0) {}

void HistoryRollbackPoint::Rollback() {
  CompositeHistoryItem* transaction = history_.Transaction();
  // Another transaction than the one we started in: its items are not ours.
  if (!transaction || transaction != transaction_) return;
  // Undoing must record nothing of its own, and the history is enabled again even when an undo
  // raises.
  struct Disabled {
    DocumentHistory& history;
    explicit Disabled(DocumentHistory& h) : history(h) { history.DisableHistory(); }
    ~Disabled() { history.EnableHistory(); }
    Disabled(const Disabled&) = delete;
    Disabled& operator=(const Disabled&) = delete;
  } disabled(history_);
  for (int32_t i = transaction->Count() - 1; i >= first_item_; --i)
    transaction->ExtractItem(i)->Undo();
}

}  // namespace qw
