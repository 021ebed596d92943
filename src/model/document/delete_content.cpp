#include "model/document/delete_content.h"

#include <algorithm>

#include "model/core/document_capabilities_options.h"
#include "model/core/exceptions.h"
#include "model/core/history.h"
#include "model/document/deletion_history_items.h"
#include "model/document/document_model.h"
#include "model/document/text_runs.h"

namespace qw {

DeleteContentOperation::DeleteContentOperation(qw::PieceTable* pieceTable)
    : DeleteContentOperationBase(pieceTable) {}

std::unique_ptr<SelectionBasedOperation> DeleteContentOperation::CreateDeleteOperation(
    int32_t, int32_t, bool) {
  return std::make_unique<DeleteSelectionOperation>(static_cast<qw::PieceTable*>(PieceTable()));
}

void DeleteContentOperation::DeleteContent(const RunInfo& runInfo,
                                           bool documentLastParagraphSelected) {
  DeleteRange(runInfo, documentLastParagraphSelected);
}

// ---------------------------------------------------------------------------------------------

DeleteSelectionOperation::DeleteSelectionOperation(qw::PieceTable* pieceTable)
    : SelectionBasedOperation(pieceTable) {}

qw::PieceTable& DeleteSelectionOperation::Table() const {
  return static_cast<qw::PieceTable&>(*PieceTable());
}

int32_t DeleteSelectionOperation::LastDeletableRun(const RunInfo& runInfo) const {
  return std::min(runInfo.End().RunIndex(), Table().Runs().Count() - 2);
}

bool DeleteSelectionOperation::ExecuteCore(const RunInfo& runInfo,
                                           bool documentLastParagraphSelected) {
  section_deleted_ = false;
  if (IsSingleParagraphRange(runInfo, documentLastParagraphSelected)) {
    ProcessSingleParagraphRange(runInfo, true, documentLastParagraphSelected);
  } else {
    ProcessMultipleParagraphRange(runInfo, documentLastParagraphSelected);
  }
  return section_deleted_;
}

bool DeleteSelectionOperation::IsSingleParagraphRange(const RunInfo& runInfo, bool) {
  return runInfo.Start().ParagraphIndex() == runInfo.End().ParagraphIndex();
}

bool DeleteSelectionOperation::IsParagraphMarkOnlyRange(const RunInfo& runInfo, bool, bool) {
  const int32_t run = runInfo.Start().RunIndex();
  return run == runInfo.End().RunIndex() &&
         run == Table().Paragraphs()[runInfo.Start().ParagraphIndex()]->LastRunIndex();
}

void DeleteSelectionOperation::ProcessParagraphMarkOnly(const RunInfo& runInfo, bool) {
  DeleteInParagraph(runInfo.Start().ParagraphIndex(), runInfo.Start().RunIndex(),
                    LastDeletableRun(runInfo));
}

void DeleteSelectionOperation::ProcessPartialParagraph(const RunInfo& runInfo, bool, bool) {
  DeleteInParagraph(runInfo.Start().ParagraphIndex(), runInfo.Start().RunIndex(),
                    LastDeletableRun(runInfo));
}

// Backwards: the last paragraph first, so that the earlier indexes stay valid; the first
// paragraph's step therefore runs last, from ProcessLastParagraph.
bool DeleteSelectionOperation::ProcessFirstParagraph(const RunInfo& runInfo, bool) {
  const int32_t last = runInfo.End().ParagraphIndex();
  DeleteInParagraph(last, Table().Paragraphs()[last]->FirstRunIndex(), LastDeletableRun(runInfo));
  return true;
}

bool DeleteSelectionOperation::ProcessMiddleParagraphs(const RunInfo& runInfo, bool, bool) {
  for (int32_t p = runInfo.End().ParagraphIndex() - 1; p > runInfo.Start().ParagraphIndex(); --p) {
    SimpleParagraph* paragraph = Table().Paragraphs()[p];
    DeleteInParagraph(p, paragraph->FirstRunIndex(), paragraph->LastRunIndex());
  }
  return true;
}

void DeleteSelectionOperation::ProcessLastParagraph(const RunInfo& runInfo, bool) {
  const int32_t first = runInfo.Start().ParagraphIndex();
  DeleteInParagraph(first, runInfo.Start().RunIndex(), Table().Paragraphs()[first]->LastRunIndex());
}

void DeleteSelectionOperation::DeleteInParagraph(int32_t paragraphIndex, int32_t first,
                                                 int32_t last) {
  qw::PieceTable& pt = Table();
  SimpleParagraph* paragraph = pt.Paragraphs()[paragraphIndex];
  first = std::max(first, paragraph->FirstRunIndex());
  const int32_t markRun = paragraph->LastRunIndex();
  last = std::min({last, markRun, pt.Runs().Count() - 2});
  if (last < first) return;
  DocumentModel()->UnsafeEditor().DeleteRuns(pt, first, last - first + 1);
  if (last == markRun) MergeWithNext(paragraphIndex);
}

void DeleteSelectionOperation::MergeWithNext(int32_t paragraphIndex) {
  qw::PieceTable& pt = Table();
  UnsafeDocumentModelEditor& editor = DocumentModel()->UnsafeEditor();
  if (pt.IsMain()) {
    SectionCollection& sections = pt.GetDocumentModel()->GetSections();
    const int32_t s = pt.LookupSectionIndexByParagraphIndex(paragraphIndex);
    if (s >= 0 && s + 1 < sections.Count() &&
        sections.GetItem(s)->LastParagraphIndex() == paragraphIndex) {
      editor.DeleteSections(s, 1);
      section_deleted_ = true;
    }
  }
  editor.MergeParagraphs(pt, pt.Paragraphs()[paragraphIndex], pt.Paragraphs()[paragraphIndex + 1]);
}

// ---------------------------------------------------------------------------------------------
// The story's deletion entry points

namespace {

void CheckLogPosition(const SimplePieceTable& pieceTable, int32_t logPosition) {
  if (logPosition < 0 || logPosition > pieceTable.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", logPosition);
}

}  // namespace

std::unique_ptr<CustomDeleteContentOperation> PieceTable::CreateDeleteContentOperation() {
  return std::make_unique<DeleteContentOperation>(this);
}

void PieceTable::DeleteContent(int32_t logPosition, int32_t length,
                               bool documentLastParagraphSelected,
                               bool allowPartiallyDeletingField, bool forceRemoveInnerFields,
                               bool leaveFieldIfResultIsRemoved, bool backspacePressed) {
  CheckLogPosition(*this, logPosition);
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  std::unique_ptr<CustomDeleteContentOperation> operation = CreateDeleteContentOperation();
  operation->SetAllowPartiallyDeletingField(allowPartiallyDeletingField);
  operation->SetForceRemoveInnerFields(forceRemoveInnerFields);
  operation->SetLeaveFieldIfResultIsRemoved(leaveFieldIfResultIsRemoved);
  operation->SetBackspacePressed(backspacePressed);
  operation->Execute(logPosition, length, documentLastParagraphSelected);
}

void PieceTable::DeleteBackContent(int32_t logPosition, int32_t length,
                                   bool documentLastParagraphSelected) {
  DeleteContent(logPosition, length, documentLastParagraphSelected, false, false, false, true);
}

bool PieceTable::ShouldFixLastParagraph() const {
  const int32_t count = Paragraphs().Count();
  // An empty paragraph after a table stays; tables do not exist in stories yet, so no paragraph
  // stands in a cell.
  return count >= 2 && Paragraphs().Last()->Length() == 1;
}

void PieceTable::FixLastParagraph() {
  if (ShouldFixLastParagraph()) FixLastParagraphCore();
  if (!DocumentModel()->DocumentCapabilities().ParagraphsAllowed()) UnsafeRemoveLastSpaceSymbolRun();
}

void PieceTable::FixLastParagraphCore() {
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  const int32_t count = Paragraphs().Count();
  RemoveLastParagraph(count);
  FixLastParagraphOfLastSection(count);
}

void PieceTable::RemoveLastParagraph(int32_t originalParagraphCount) {
  auto item = std::make_unique<RemoveLastParagraphHistoryItem>(this, originalParagraphCount);
  DocumentModel()->History().Add(std::move(item))->Execute();
}

void PieceTable::FixLastParagraphOfLastSection(int32_t originalParagraphCount) {
  ContentType()->FixLastParagraphOfLastSection(originalParagraphCount);
}

// Used where paragraphs are forbidden and a loader left a trailing space before the final mark.
// Only a space goes, and always through the undoable deletion: any other character is content.
void PieceTable::UnsafeRemoveLastSpaceSymbolRun() {
  const int32_t runCount = Runs().Count();
  if (runCount < 2) return;
  TextRunBase* run = Run(runCount - 2);
  if (!dynamic_cast<TextRun*>(run)) return;
  const int32_t position = DocumentEndLogPosition() - 1;
  if (GetPlainText(position, 1) != u" ") return;
  DeleteContent(position, 1, false);
}

void MainContentType::FixLastParagraphOfLastSection(int32_t originalParagraphCount) {
  auto* pieceTable = static_cast<SimplePieceTable*>(PieceTable());
  auto item =
      std::make_unique<FixLastParagraphOfLastSectionHistoryItem>(pieceTable, originalParagraphCount);
  pieceTable->DocumentModel()->History().Add(std::move(item))->Execute();
}

}  // namespace qw
