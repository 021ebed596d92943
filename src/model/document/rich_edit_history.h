// The history of the rich-text document models: typing folds into the run it extends, so that a
// typed word is one undo step, and undo never leaves a story active that no longer exists.
#pragma once

#include <memory>

#include "model/core/history.h"

namespace qw {

class DocumentModel;

class RichEditDocumentHistory : public DocumentHistory {
 public:
  explicit RichEditDocumentHistory(qw::DocumentModel* document_model);
  // Inside a transaction the item joins it (and is dropped when it stays alone there, see
  // CommitSingleItem); outside one it only changes the run and the document becomes modified.
  void AddRangeTextAppendedHistoryItem(std::unique_ptr<HistoryItem> item) override;

 protected:
  void UndoCore() override;
  void RedoCore() override;
  void AfterUndoCore() override;
  // Transactions that restore the selection around their undo and redo.
  std::unique_ptr<CompositeHistoryItem> CreateTransaction() override;
  // A transaction that only appended typed text to the last inserted run records nothing: the
  // run-inserted item it extended already covers the text, and the document becomes modified.
  HistoryItem* CommitSingleItem(std::unique_ptr<HistoryItem> item) override;

 private:
  void SuppressSyntaxHighlight();
  // The cells a table selection held may have left the story with the step undone or redone
  // (a table taken out, or put back as new cells): such a selection's cells are found again from
  // its start, as a click there finds them; cells the story still holds stay selected.
  void FindSelectedCellsAgain();

  qw::DocumentModel* rich_edit_model_;
};

}  // namespace qw
