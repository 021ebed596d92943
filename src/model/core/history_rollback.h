// Undoing what a failed edit recorded. An edit that raises half-way must not leave half of itself
// in the open transaction, to be committed as an undo step that nobody asked for and that the
// document only partly shows.
#pragma once

#include <cstdint>
#include <utility>

#include "model/core/custom_document_model.h"
#include "model/core/history.h"

namespace qw {

// Remembers where the open transaction stands; Rollback undoes, newest first, and frees the items
// added after that point. Without an open transaction (or with a history that keeps no items)
// there is nothing to roll back.
class HistoryRollbackPoint {
 public:
  explicit HistoryRollbackPoint(DocumentHistory& history);
  void Rollback();

 private:
  DocumentHistory& history_;
  const CompositeHistoryItem* transaction_;
  int32_t first_item_;
};

// Runs `edit`; when it raises, what it recorded is undone before the exception goes on. Call it
// inside the model's update and an open transaction.
template <typename Edit>
void RunRollingBackOnFailure(DocumentHistory& history, Edit&& edit) {
  HistoryRollbackPoint point(history);
  try {
    std::forward<Edit>(edit)();
  } catch (...) {
    point.Rollback();
    throw;
  }
}

// One undo step inside the model's update: `edit` runs in its own transaction, and what it recorded
// is taken back when it raises.
template <typename Edit>
void RunInUndoStep(CustomDocumentModel& model, Edit&& edit) {
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  RunRollingBackOnFailure(model.History(), std::forward<Edit>(edit));
}

}  // namespace qw
