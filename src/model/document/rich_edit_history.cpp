#include "model/document/rich_edit_history.h"

#include <algorithm>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/run_history_items.h"
#include "model/story/selection.h"
#include "model/story/selection_history_items.h"
#include "model/story/story_tables_base.h"

namespace qw {

RichEditDocumentHistory::RichEditDocumentHistory(qw::DocumentModel* document_model)
    : DocumentHistory(document_model), rich_edit_model_(document_model) {}

void RichEditDocumentHistory::SuppressSyntaxHighlight() {
  if (CustomDocumentModelDeferredChanges* changes = rich_edit_model_->DeferredChanges())
    changes->SetSuppressSyntaxHighlight(true);
}

void RichEditDocumentHistory::AddRangeTextAppendedHistoryItem(std::unique_ptr<HistoryItem> item) {
  if (TransactionLevel() != 0) {
    Add(std::move(item))->Execute();
    return;
  }
  item->Execute();
  MarkCurrentItemChanged(true);
}

void RichEditDocumentHistory::UndoCore() {
  SuppressSyntaxHighlight();
  DocumentHistory::UndoCore();
  FindSelectedCellsAgain();
}

void RichEditDocumentHistory::RedoCore() {
  SuppressSyntaxHighlight();
  DocumentHistory::RedoCore();
  FindSelectedCellsAgain();
}

void RichEditDocumentHistory::FindSelectedCellsAgain() {
  qw::Selection* selection = rich_edit_model_->Selections().Full();
  if (selection == nullptr || !selection->SelectedCells()) return;
  PieceTable* story = AsPieceTable(selection->PieceTable());
  if (story != nullptr && story->StoryTables() != nullptr)
    story->StoryTables()->KeepOrFindSelectedCells(*selection);
  else
    selection->SetSelectedCells(nullptr);
}

void RichEditDocumentHistory::AfterUndoCore() {
  CustomPieceTable* active = rich_edit_model_->ActivePieceTable();
  const std::vector<CustomPieceTable*> piece_tables = rich_edit_model_->GetPieceTables(true);
  if (std::find(piece_tables.begin(), piece_tables.end(), active) == piece_tables.end())
    rich_edit_model_->SetActivePieceTable(rich_edit_model_->MainPieceTable());
}

std::unique_ptr<CompositeHistoryItem> RichEditDocumentHistory::CreateTransaction() {
  return std::make_unique<RichEditCompositeHistoryItem>(*rich_edit_model_);
}

HistoryItem* RichEditDocumentHistory::CommitSingleItem(std::unique_ptr<HistoryItem> item) {
  // History items have no kind to ask, and only this one type is looked for: an appended text
  // only lengthens the insertion already committed, which undoes it too, so it is not stored.
  if (dynamic_cast<TextRunAppendTextHistoryItem*>(item.get())) {
    item.reset();
    MarkCurrentItemChanged(false);
    return nullptr;
  }
  return DocumentHistory::CommitSingleItem(std::move(item));
}

}  // namespace qw
