/*
 * Runs edits over a range of characters in two layers, each inside a model update and a history
 * transaction. The deleting layer hands each stretch of the request to a newly made
 * paragraph-walking operation, whose Execute looks up the affected runs itself and picks its steps
 * by whether the range counts as a single paragraph. Answers travel back up as a bool that the
 * deleting layer gathers over its stretches. A length of 0 or less ends either Execute before
 * anything is opened.
 */
#include "model/story/delete_content_operation.h"

#include "model/core/history.h"
#include "model/core/selection_ranges.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"

namespace qw {

SimpleDocumentModel* SelectionBasedOperation::DocumentModel() const {
  return piece_table_->DocumentModel();
}

bool SelectionBasedOperation::Execute(int32_t start, int32_t length,
                                      bool document_last_paragraph_selected) {
  if (length <= 0) return false;
  SimpleDocumentModel& model = *DocumentModel();
  DocumentModelUpdateScope update(model);
  const bool selection_was_changed = model.Selection().IsSelectionChanged();
  bool result = false;
  try {
    // Scoped to the try block, so the transaction ends before the selection mark is put back
    // below, while the model update stays open until the method returns.
    HistoryTransaction transaction(&model.History());
    BeforeExecute();
    RunInfo run_info = piece_table_->ObtainAffectedRunInfo(start, length);
    result = ExecuteCore(run_info, document_last_paragraph_selected);
    AfterExecute();
  } catch (...) {
    // The same restoration as on the normal path, so a step that throws leaves no changed mark
    // behind either.
    if (!selection_was_changed) model.Selection().SetIsSelectionChanged(false);
    throw;
  }
  if (!selection_was_changed) model.Selection().SetIsSelectionChanged(false);
  return result;
}

bool SelectionBasedOperation::ExecuteCore(const RunInfo& run_info,
                                          bool document_last_paragraph_selected) {
  if (IsSingleParagraphRange(run_info, document_last_paragraph_selected))
    return ProcessSingleParagraphRange(
        run_info, {.document_last_paragraph_selected = document_last_paragraph_selected});
  // Here a longer range answers true whatever its steps answered; a single-paragraph range answers
  // true just when it was a paragraph mark alone.
  ProcessMultipleParagraphRange(run_info, document_last_paragraph_selected);
  return true;
}

bool SelectionBasedOperation::ProcessSingleParagraphRange(
    const RunInfo& run_info, const SingleParagraphRangeOptions& options) {
  bool mark_only = IsParagraphMarkOnlyRange(run_info, options);
  if (mark_only) {
    ProcessParagraphMarkOnly(run_info, options.document_last_paragraph_selected);
  } else {
    ProcessPartialParagraph(run_info, options);
  }
  return mark_only;
}

void SelectionBasedOperation::ProcessMultipleParagraphRange(const RunInfo& run_info,
                                                            bool document_last_paragraph_selected) {
  // The first step's answer is passed to the middle step, whose own answer decides whether the
  // last paragraph is processed at all.
  bool first = ProcessFirstParagraph(run_info, document_last_paragraph_selected);
  if (ProcessMiddleParagraphs(
          run_info, {.first_result = first,
                     .document_last_paragraph_selected = document_last_paragraph_selected}))
    ProcessLastParagraph(run_info, document_last_paragraph_selected);
}

SimpleDocumentModel* CustomDeleteContentOperation::DocumentModel() const {
  return piece_table_->DocumentModel();
}

bool DeleteContentOperationBase::Execute(int32_t start, int32_t length,
                                         bool document_last_paragraph_selected) {
  if (length <= 0) return false;
  DocumentModelUpdateScope update(*DocumentModel());
  RunInfo run_info = PieceTable()->ObtainAffectedRunInfo(start, length);
  // Cleared per call, since the same object can execute repeatedly and AddDeletingResult can only
  // turn it on.
  deleting_result_ = false;
  HistoryTransaction transaction(&DocumentModel()->History());
  PrepareDeleteContent(run_info);
  DeleteRange(run_info, document_last_paragraph_selected);
  AfterDeleteContent();
  return deleting_result_;
}

void DeleteContentOperationBase::DeleteRange(const RunInfo& run_info,
                                             bool document_last_paragraph_selected) {
  DeleteContentBetween(run_info.Start(), run_info.End(), document_last_paragraph_selected);
}

void DeleteContentOperationBase::DeleteContentBetween(const DocumentModelPosition& start,
                                                      const DocumentModelPosition& end,
                                                      bool document_last_paragraph_selected) {
  // Both ends are included, hence the 1: positions 10 through 14 make a length of 5.
  DeleteContentCore(start.LogPosition(), end.LogPosition() - start.LogPosition() + 1,
                    document_last_paragraph_selected);
}

void DeleteContentOperationBase::DeleteContentCore(int32_t start, int32_t length,
                                                   bool document_last_paragraph_selected) {
  std::unique_ptr<SelectionBasedOperation> operation =
      CreateDeleteOperation(start, length, document_last_paragraph_selected);
  AddDeletingResult(operation->Execute(start, length, document_last_paragraph_selected));
}

}  // namespace qw
