// The history of the rich-text document models: typing folds into the run it extends, so that a
// typed word is one undo step, and undo never leaves a story active that no longer exists. Each
// undo and redo of a step whose items tell their changes run by run tells layout what it changed,
// as the edit did: from the paragraph of the first run it changed to the last one's paragraph or,
// where paragraphs came or went, to the story's end. A step whose items cannot tell their range
// records only what the items record themselves; the undo and redo commands lay the whole
// document out for it.
#pragma once

#include <memory>

#include "model/core/history.h"

namespace qw {

class DocumentModel;

// What undoing or redoing `step` changes in layout: its own change, or the whole document for a
// step of another story than the main one.
HistoryLayoutChange StepLayoutChange(const HistoryItem& step, const CustomPieceTable& main_story);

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
  // Records for layout what undoing or redoing `item` changed, and answers the change recorded;
  // called inside the model's update once the item is undone or redone, while the structure
  // notifications it told are collected.
  HistoryLayoutChange TellLayout(const HistoryItem& item);
  // The cells a table selection held may have left the story with the step undone or redone
  // (a table taken out, or put back as new cells): such a selection's cells are found again from
  // its start, as a click there finds them; cells the story still holds stay selected. Only a
  // step that changes the whole document can do that: the items that tell a narrower change put
  // in and take out runs and paragraphs, never rows or cells.
  void FindSelectedCellsAgain();

  qw::DocumentModel* rich_edit_model_;
};

}  // namespace qw
