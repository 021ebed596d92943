#include "model/document/delete_content.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/document/deletion_history_items.h"
#include "model/document/document_model.h"
#include "model/document/text_runs.h"

namespace qw {

DeleteContentOperation::DeleteContentOperation(qw::PieceTable* piece_table)
    : DeleteContentOperationBase(piece_table), piece_table_(piece_table) {}

std::unique_ptr<SelectionBasedOperation> DeleteContentOperation::CreateDeleteOperation(int32_t,
                                                                                       int32_t,
                                                                                       bool) {
  return std::make_unique<DeleteSelectionOperation>(piece_table_);
}

void DeleteContentOperation::DeleteContent(const RunInfo& run_info,
                                           bool document_last_paragraph_selected) {
  DeleteRange(run_info, document_last_paragraph_selected);
}

// ---------------------------------------------------------------------------------------------

DeleteSelectionOperation::DeleteSelectionOperation(qw::PieceTable* piece_table)
    : SelectionBasedOperation(piece_table), piece_table_(piece_table) {}

int32_t DeleteSelectionOperation::LastDeletableRun(const RunInfo& run_info) const {
  return std::min(run_info.End().RunIndex(), Table().Runs().Count() - 2);
}

bool DeleteSelectionOperation::ExecuteCore(const RunInfo& run_info,
                                           bool document_last_paragraph_selected) {
  section_deleted_ = false;
  if (IsSingleParagraphRange(run_info, document_last_paragraph_selected)) {
    ProcessSingleParagraphRange(
        run_info, {.document_last_paragraph_selected = document_last_paragraph_selected});
  } else {
    ProcessMultipleParagraphRange(run_info, document_last_paragraph_selected);
  }
  return section_deleted_;
}

bool DeleteSelectionOperation::IsSingleParagraphRange(const RunInfo& run_info, bool) {
  return run_info.Start().ParagraphIndex() == run_info.End().ParagraphIndex();
}

bool DeleteSelectionOperation::IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                                        const SingleParagraphRangeOptions&) {
  const int32_t run = run_info.Start().RunIndex();
  return run == run_info.End().RunIndex() &&
         run == Table().Paragraphs()[run_info.Start().ParagraphIndex()]->LastRunIndex();
}

void DeleteSelectionOperation::ProcessParagraphMarkOnly(const RunInfo& run_info, bool) {
  DeleteInParagraph(run_info.Start().ParagraphIndex(), run_info.Start().RunIndex(),
                    LastDeletableRun(run_info));
}

void DeleteSelectionOperation::ProcessPartialParagraph(const RunInfo& run_info,
                                                       const SingleParagraphRangeOptions&) {
  DeleteInParagraph(run_info.Start().ParagraphIndex(), run_info.Start().RunIndex(),
                    LastDeletableRun(run_info));
}

// Backwards: the last paragraph first, so that the earlier indexes stay valid; the first
// paragraph's step therefore runs last, from ProcessLastParagraph.
bool DeleteSelectionOperation::ProcessFirstParagraph(const RunInfo& run_info, bool) {
  const int32_t last = run_info.End().ParagraphIndex();
  DeleteInParagraph(last, Table().Paragraphs()[last]->FirstRunIndex(), LastDeletableRun(run_info));
  return true;
}

bool DeleteSelectionOperation::ProcessMiddleParagraphs(const RunInfo& run_info,
                                                       const MiddleParagraphsOptions&) {
  for (int32_t p = run_info.End().ParagraphIndex() - 1; p > run_info.Start().ParagraphIndex();
       --p) {
    SimpleParagraph* paragraph = Table().Paragraphs()[p];
    DeleteInParagraph(p, paragraph->FirstRunIndex(), paragraph->LastRunIndex());
  }
  return true;
}

void DeleteSelectionOperation::ProcessLastParagraph(const RunInfo& run_info, bool) {
  const int32_t first = run_info.Start().ParagraphIndex();
  DeleteInParagraph(first, run_info.Start().RunIndex(),
                    Table().Paragraphs()[first]->LastRunIndex());
}

void DeleteSelectionOperation::DeleteInParagraph(int32_t paragraph_index, int32_t first,
                                                 int32_t last) {
  qw::PieceTable& pt = Table();
  SimpleParagraph* paragraph = pt.Paragraphs()[paragraph_index];
  first = std::max(first, paragraph->FirstRunIndex());
  const int32_t mark_run = paragraph->LastRunIndex();
  last = std::min({last, mark_run, pt.Runs().Count() - 2});
  if (last < first) return;
  DocumentModel()->UnsafeEditor().DeleteRuns(pt, first, last - first + 1);
  if (last == mark_run) MergeWithNext(paragraph_index);
}

void DeleteSelectionOperation::MergeWithNext(int32_t paragraph_index) {
  qw::PieceTable& pt = Table();
  UnsafeDocumentModelEditor& editor = DocumentModel()->UnsafeEditor();
  if (pt.IsMain()) {
    SectionCollection& sections = pt.DocumentModel()->Sections();
    const int32_t s = pt.LookupSectionIndexByParagraphIndex(paragraph_index);
    if (s >= 0 && s + 1 < sections.Count() &&
        sections.GetItem(s)->LastParagraphIndex() == paragraph_index) {
      editor.DeleteSections(pt, s, 1);
      section_deleted_ = true;
    }
  }
  editor.MergeParagraphs(pt, pt.Paragraphs()[paragraph_index],
                         pt.Paragraphs()[paragraph_index + 1]);
}

// ---------------------------------------------------------------------------------------------
// The story's deletion entry points

namespace {

void CheckLogPosition(const SimplePieceTable& piece_table, int32_t log_position) {
  if (log_position < 0 || log_position > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
}

}  // namespace

std::unique_ptr<CustomDeleteContentOperation> PieceTable::CreateDeleteContentOperation() {
  return std::make_unique<DeleteContentOperation>(this);
}

void PieceTable::DeleteContent(int32_t log_position, int32_t length,
                               const DeleteContentOptions& options) {
  CheckLogPosition(*this, log_position);
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  std::unique_ptr<CustomDeleteContentOperation> operation = CreateDeleteContentOperation();
  operation->SetAllowPartiallyDeletingField(options.allow_partially_deleting_field);
  operation->SetForceRemoveInnerFields(options.force_remove_inner_fields);
  operation->SetLeaveFieldIfResultIsRemoved(options.leave_field_if_result_is_removed);
  operation->SetBackspacePressed(options.backspace_pressed);
  operation->Execute(log_position, length, options.document_last_paragraph_selected);
}

void PieceTable::DeleteBackContent(int32_t log_position, int32_t length,
                                   bool document_last_paragraph_selected) {
  DeleteContent(log_position, length,
                {.document_last_paragraph_selected = document_last_paragraph_selected,
                 .backspace_pressed = true});
}

bool PieceTable::ShouldFixLastParagraph() const {
  const int32_t count = Paragraphs().Count();
  // An empty paragraph after a table stays; tables do not exist in stories yet, so no paragraph
  // stands in a cell.
  return count >= 2 && Paragraphs().Last()->Length() == 1;
}

void PieceTable::FixLastParagraph() {
  if (ShouldFixLastParagraph()) FixLastParagraphCore();
  if (!DocumentModel()->DocumentCapabilities().ParagraphsAllowed())
    UnsafeRemoveLastSpaceSymbolRun();
}

void PieceTable::FixLastParagraphCore() {
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  const int32_t count = Paragraphs().Count();
  RemoveLastParagraph(count);
  FixLastParagraphOfLastSection(count);
}

void PieceTable::RemoveLastParagraph(int32_t original_paragraph_count) {
  auto item = std::make_unique<RemoveLastParagraphHistoryItem>(this, original_paragraph_count);
  DocumentModel()->History().Add(std::move(item))->Execute();
}

void PieceTable::FixLastParagraphOfLastSection(int32_t original_paragraph_count) {
  ContentType()->FixLastParagraphOfLastSection(original_paragraph_count);
}

// Used where paragraphs are forbidden and a loader left a trailing space before the final mark.
// Only a space goes, and always through the undoable deletion: any other character is content.
void PieceTable::UnsafeRemoveLastSpaceSymbolRun() {
  const int32_t run_count = Runs().Count();
  if (run_count < 2) return;
  TextRunBase* run = Run(run_count - 2);
  if (!RunAs<TextRun>(run)) return;
  const int32_t position = DocumentEndLogPosition() - 1;
  if (GetPlainText(position, 1) != u" ") return;
  DeleteContent(position, 1);
}

void MainContentType::FixLastParagraphOfLastSection(int32_t original_paragraph_count) {
  qw::PieceTable* piece_table = document_model_->MainPieceTable();
  auto item = std::make_unique<FixLastParagraphOfLastSectionHistoryItem>(piece_table,
                                                                         original_paragraph_count);
  piece_table->DocumentModel()->History().Add(std::move(item))->Execute();
}

}  // namespace qw
