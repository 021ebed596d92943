#include "model/document/rich_edit_history.h"

#include <algorithm>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/story/run_history_items.h"
#include "model/story/selection.h"
#include "model/story/selection_history_items.h"
#include "model/story/story_tables_base.h"
#include "model/story/text_runs.h"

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
  const HistoryItem& item = *Item(CurrentIndex());
  DocumentHistory::UndoCore();
  if (TellLayout(item) == HistoryLayoutChange::WholeDocument) FindSelectedCellsAgain();
}

void RichEditDocumentHistory::RedoCore() {
  SuppressSyntaxHighlight();
  DocumentHistory::RedoCore();
  if (TellLayout(*Item(CurrentIndex())) == HistoryLayoutChange::WholeDocument)
    FindSelectedCellsAgain();
}

HistoryLayoutChange StepLayoutChange(const HistoryItem& step, const CustomPieceTable& main_story) {
  const HistoryLayoutChange change = step.LayoutChange();
  if (change != HistoryLayoutChange::Nothing && step.PieceTable() != &main_story)
    return HistoryLayoutChange::WholeDocument;
  return change;
}

HistoryLayoutChange RichEditDocumentHistory::TellLayout(const HistoryItem& item) {
  PieceTable& story = *rich_edit_model_->MainPieceTable();
  const HistoryLayoutChange change = StepLayoutChange(item, story);
  DocumentModelDeferredChanges* changes = rich_edit_model_->DeferredChanges();
  if (change == HistoryLayoutChange::Nothing || change == HistoryLayoutChange::WholeDocument ||
      changes == nullptr)
    return change;
  // The runs the structure notifications of the step told (and any change the items recorded
  // with its own range), as the deferred changes followed them.
  const int32_t first_run = changes->EditedFirstRunIndex();
  const int32_t last_run = std::min(changes->EditedLastRunIndex(), story.Runs().Count() - 1);
  if (first_run < 0 || last_run < first_run) return change;
  const ParagraphCollection& paragraphs = story.Paragraphs();
  int32_t first = story.Runs()[first_run]->Paragraph()->Index();
  const int32_t last = story.Runs()[last_run]->Paragraph()->Index();
  // A paragraph that closes a section changes how the paragraph before it ends as well.
  const int32_t section = story.LookupSectionIndexByParagraphIndex(first);
  if (section > 0 && first > 0 &&
      rich_edit_model_->Sections().GetItem(section)->LastParagraphIndex() == first)
    --first;
  // Recorded as a deletion records it: the runs of one paragraph are told run by run, and a
  // range to the story's end moves everything after it.
  story.ApplyChanges(DocumentModelChangeType::DeleteContent, paragraphs[first]->FirstRunIndex(),
                     change == HistoryLayoutChange::ToStoryEnd ? kWholeStoryEndRunIndex
                                                               : paragraphs[last]->LastRunIndex());
  return change;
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
