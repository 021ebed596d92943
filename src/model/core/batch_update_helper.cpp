#include "model/core/batch_update_helper.h"

namespace qw {

void BatchUpdateHelper::BeginUpdate() {
  if (overlapped_transaction_) return;
  if (!IsUpdateLocked()) {
    overlapped_transaction_ = true;
    try {
      handler_->OnFirstBeginUpdate();
    } catch (...) {
      overlapped_transaction_ = false;
      throw;
    }
    overlapped_transaction_ = false;
  }
  handler_->OnBeginUpdate();
  // Counted only after both notifications: the outermost begin's handlers still see the helper
  // unlocked.
  ++suspend_update_count_;
}

void BatchUpdateHelper::EndUpdate() {
  Finish(&IBatchUpdateHandler::OnEndUpdate, &IBatchUpdateHandler::OnLastEndUpdate);
}

void BatchUpdateHelper::CancelUpdate() {
  Finish(&IBatchUpdateHandler::OnCancelUpdate, &IBatchUpdateHandler::OnLastCancelUpdate);
}

void BatchUpdateHelper::Finish(Notification each, Notification last) {
  if (overlapped_transaction_ || !IsUpdateLocked()) return;
  (handler_->*each)();
  --suspend_update_count_;
  if (IsUpdateLocked()) return;
  // Read before notifying: with FreeAfterTransaction the handler may free this helper in `last`.
  const LifetimeStrategy strategy = lifetime_strategy_;
  overlapped_transaction_ = true;
  if (strategy == LifetimeStrategy::FreeAfterTransaction) {
    (handler_->*last)();
    return;
  }
  // A persistent helper must stay usable when the handler fails; otherwise every later call
  // would be ignored as if the notification were still running.
  try {
    (handler_->*last)();
  } catch (...) {
    overlapped_transaction_ = false;
    throw;
  }
  overlapped_transaction_ = false;
}

}  // namespace qw
