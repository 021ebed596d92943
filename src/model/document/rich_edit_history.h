// The history of the rich-text document models: typing folds into the run it extends, so that a
// typed word is one undo step, and undo never leaves a story active that no longer exists. Each
// undo and redo tells layout what it changed, as the edit did: from the paragraph of the first run
// it changed, to the last one's paragraph or, where paragraphs came or went, to the story's end;
// a step whose items cannot tell their range lays the whole document out again.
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
  bool TellsLayoutOfUndo() const override { return true; }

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
  // Records for layout what undoing or redoing `item` changed; called inside the model's update
  // once the item is undone or redone, while the structure notifications it told are collected.
  void TellLayout(const HistoryItem& item);
  // The cells a table selection held may have left the story with the step undone or redone
  // (a table taken out, or put back as new cells): such a selection's cells are found again from
  // its start, as a click there finds them; cells the story still holds stay selected.
  void FindSelectedCellsAgain();

  qw::DocumentModel* rich_edit_model_;
};

}  // namespace qw
