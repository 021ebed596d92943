#include "model/document/delete_content_operation.h"

#include "model/core/history.h"
#include "model/document/simple_document_model.h"
#include "model/document/simple_piece_table.h"

namespace qw {

SimpleDocumentModel* SelectionBasedOperation::DocumentModel() const {
  return piece_table_->DocumentModel();
}

bool SelectionBasedOperation::Execute(int32_t start, int32_t length,
                                      bool documentLastParagraphSelected) {
  if (length <= 0) return false;
  SimpleDocumentModel& model = *DocumentModel();
  DocumentModelUpdateScope update(model);
  const bool selectionWasChanged = model.Selection().IsSelectionChanged();
  bool result = false;
  try {
    HistoryTransaction transaction(&model.History());
    BeforeExecute();
    RunInfo runInfo = piece_table_->ObtainAffectedRunInfo(start, length);
    result = ExecuteCore(runInfo, documentLastParagraphSelected);
    AfterExecute();
  } catch (...) {
    if (!selectionWasChanged) model.Selection().SetIsSelectionChanged(false);
    throw;
  }
  if (!selectionWasChanged) model.Selection().SetIsSelectionChanged(false);
  return result;
}

bool SelectionBasedOperation::ExecuteCore(const RunInfo& runInfo,
                                          bool documentLastParagraphSelected) {
  if (IsSingleParagraphRange(runInfo, documentLastParagraphSelected))
    return ProcessSingleParagraphRange(runInfo, true, documentLastParagraphSelected);
  ProcessMultipleParagraphRange(runInfo, documentLastParagraphSelected);
  return true;
}

bool SelectionBasedOperation::ProcessSingleParagraphRange(const RunInfo& runInfo, bool allowMerge,
                                                          bool documentLastParagraphSelected) {
  bool markOnly = IsParagraphMarkOnlyRange(runInfo, allowMerge, documentLastParagraphSelected);
  if (markOnly) {
    ProcessParagraphMarkOnly(runInfo, documentLastParagraphSelected);
  } else {
    ProcessPartialParagraph(runInfo, allowMerge, documentLastParagraphSelected);
  }
  return markOnly;
}

void SelectionBasedOperation::ProcessMultipleParagraphRange(const RunInfo& runInfo,
                                                            bool documentLastParagraphSelected) {
  bool first = ProcessFirstParagraph(runInfo, documentLastParagraphSelected);
  if (ProcessMiddleParagraphs(runInfo, first, documentLastParagraphSelected))
    ProcessLastParagraph(runInfo, documentLastParagraphSelected);
}

SimpleDocumentModel* CustomDeleteContentOperation::DocumentModel() const {
  return piece_table_->DocumentModel();
}

bool DeleteContentOperationBase::Execute(int32_t start, int32_t length,
                                         bool documentLastParagraphSelected) {
  if (length <= 0) return false;
  DocumentModelUpdateScope update(*DocumentModel());
  RunInfo runInfo = PieceTable()->ObtainAffectedRunInfo(start, length);
  deleting_result_ = false;
  HistoryTransaction transaction(&DocumentModel()->History());
  PrepareDeleteContent(runInfo);
  DeleteContent(runInfo, documentLastParagraphSelected);
  AfterDeleteContent();
  return deleting_result_;
}

void DeleteContentOperationBase::DeleteRange(const RunInfo& runInfo,
                                             bool documentLastParagraphSelected) {
  const int32_t start = runInfo.Start().LogPosition();
  DeleteContentCore(start, runInfo.End().LogPosition() - start + 1, documentLastParagraphSelected);
}

void DeleteContentOperationBase::DeleteContentCore(int32_t start, int32_t length,
                                                   bool documentLastParagraphSelected) {
  std::unique_ptr<SelectionBasedOperation> operation =
      CreateDeleteOperation(start, length, documentLastParagraphSelected);
  if (operation->Execute(start, length, documentLastParagraphSelected)) deleting_result_ = true;
}

}  // namespace qw
