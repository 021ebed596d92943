#include "model/core/custom_piece_table.h"

#include <algorithm>

#include "model/core/custom_document_model.h"
#include "model/core/exceptions.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"

namespace qw {

CustomPieceTable::CustomPieceTable(CustomDocumentModel* documentModel, ContentTypeBase* contentType)
    : content_type_(contentType), document_model_(documentModel) {}

CustomPieceTable::~CustomPieceTable() {
  // Paragraphs first: runs point at them, and nothing may read a freed paragraph.
  paragraphs_.reset();
  runs_.reset();
}

void CustomPieceTable::Initialize() {
  runs_ = CreateRunCollection();
  paragraphs_ = CreateParagraphCollection();
}

bool CustomPieceTable::IsMain() const { return content_type_ && content_type_->IsMain(); }

void CustomPieceTable::ResetParagraphs() { ResetParagraphs(0, paragraphs_->Count() - 1); }

void CustomPieceTable::Clear() {
  paragraphs_->Clear();
  runs_->Clear();
}

int32_t CustomPieceTable::FindParagraphIndexCore(int32_t logPosition) const {
  return paragraphs_->SearchByLogPosition(logPosition);
}

int32_t CustomPieceTable::FindParagraphIndex(int32_t logPosition, bool) const {
  int32_t result = FindParagraphIndexCore(logPosition);
  if (result >= 0) return result;
  if (result == ~paragraphs_->Count()) return paragraphs_->Count() - 1;
  ThrowArgumentExceptionForIntegerValue(u"logPosition", logPosition);
}

int32_t CustomPieceTable::FindRunStartLogPosition(const ParagraphBase& paragraph,
                                                  int32_t logPosition, int32_t& runIndex) const {
  if (logPosition == paragraph.EndLogPosition()) {
    runIndex = paragraph.LastRunIndex();
    return logPosition;
  }
  int32_t start = paragraph.LogPosition();
  int32_t last = paragraph.LastRunIndex();
  for (int32_t i = paragraph.FirstRunIndex(); i <= last; ++i) {
    int32_t length = runs_->GetItem(i)->Length();
    if (logPosition >= start && logPosition < start + length) {
      runIndex = i;
      return start;
    }
    start += length;
  }
  runIndex = -1;
  return -1;
}

int32_t CustomPieceTable::GetRunLogPosition(int32_t runIndex) const {
  const ParagraphBase* paragraph = runs_->GetItem(runIndex)->Paragraph();
  int32_t result = paragraph->LogPosition();
  for (int32_t i = paragraph->FirstRunIndex(); i < runIndex; ++i) result += runs_->GetItem(i)->Length();
  return result;
}

int32_t CustomPieceTable::GetRunLogPosition(const RunBase* run) const {
  const ParagraphBase* paragraph = run->Paragraph();
  int32_t result = paragraph->LogPosition();
  int32_t last = paragraph->LastRunIndex();
  for (int32_t i = paragraph->FirstRunIndex(); i <= last; ++i) {
    const RunBase* r = runs_->GetItem(i);
    if (r == run) break;
    result += r->Length();
  }
  return result;
}

int32_t CustomPieceTable::CalculateRunIndex(const RunBase* run,
                                            int32_t defaultResultWhenNotFound) const {
  const ParagraphBase* paragraph = run->Paragraph();
  if (!paragraph || paragraph->FirstRunIndex() == -1) return defaultResultWhenNotFound;
  int32_t last = std::min(paragraph->LastRunIndex(), runs_->Count() - 1);
  for (int32_t i = paragraph->FirstRunIndex(); i <= last; ++i)
    if (runs_->GetItem(i) == run) return i;
  return defaultResultWhenNotFound;
}

void CustomPieceTable::FillRunInfoPosition(int32_t logPosition, DocumentModelPosition& pos) const {
  pos.SetLogPosition(logPosition);
  int32_t clamped = std::min(logPosition, DocumentEndLogPosition());
  int32_t paragraphIndex = FindParagraphIndex(clamped);
  pos.SetParagraphIndex(paragraphIndex);
  int32_t runIndex = -1;
  int32_t runStart =
      FindRunStartLogPosition(*paragraphs_->GetItemBase(paragraphIndex), clamped, runIndex);
  pos.SetRunIndex(runIndex);
  pos.SetRunStartLogPosition(runStart);
}

void CustomPieceTable::CalculateRunInfoStart(int32_t logPosition, RunInfo& result) const {
  FillRunInfoPosition(logPosition, result.Start());
}

void CustomPieceTable::CalculateRunInfoEnd(int32_t logPosition, RunInfo& result) const {
  FillRunInfoPosition(logPosition, result.End());
}

RunInfo CustomPieceTable::FindRunInfo(int32_t logPositionStart, int32_t length) const {
  RunInfo result(const_cast<CustomPieceTable*>(this));
  CalculateRunInfoStart(logPositionStart, result);
  CalculateRunInfoEnd(logPositionStart + length - 1, result);
  return result;
}

void CustomPieceTable::ApplyChanges(DocumentModelChangeType changeType, int32_t startRunIndex,
                                    int32_t endRunIndex) {
  content_type_->ApplyChanges(changeType, startRunIndex, endRunIndex);
}

void CustomPieceTable::ApplyChangesCore(DocumentModelChangeActions actions, int32_t startRunIndex,
                                        int32_t endRunIndex) {
  content_type_->ApplyChangesCore(actions, startRunIndex, endRunIndex);
}

void CustomPieceTable::ApplySectionFormatting(int32_t logPositionStart, int32_t length,
                                              SectionPropertyModifierBase& modifier) {
  content_type_->ApplySectionFormatting(logPositionStart, length, modifier);
}

int32_t CustomPieceTable::LookupSectionIndexByParagraphIndex(int32_t paragraphIndex) {
  return content_type_->LookupSectionIndexByParagraphIndex(paragraphIndex);
}

// ---------------------------------------------------------------------------------------------

ContentTypeBase::ContentTypeBase(CustomDocumentModel& documentModel)
    : document_model_(&documentModel) {}

ContentTypeBase::ContentTypeBase(CustomPieceTable* pieceTable)
    : document_model_(pieceTable->DocumentModel()), piece_table_(pieceTable) {}

ContentTypeBase::~ContentTypeBase() = default;

void ContentTypeBase::CreateOwnPieceTable() {
  owned_piece_table_ = document_model_->CreatePieceTable(*this);
  piece_table_ = owned_piece_table_.get();
}

void ContentTypeBase::ApplyChanges(DocumentModelChangeType changeType, int32_t startRunIndex,
                                   int32_t endRunIndex) {
  document_model_->ApplyChanges(*piece_table_, changeType, startRunIndex, endRunIndex);
}

void ContentTypeBase::ApplyChangesCore(DocumentModelChangeActions actions, int32_t startRunIndex,
                                       int32_t endRunIndex) {
  document_model_->ApplyChangesCore(*piece_table_, actions, startRunIndex, endRunIndex);
}

void ContentTypeBase::ApplySectionFormatting(int32_t logPositionStart, int32_t length,
                                             SectionPropertyModifierBase& modifier) {
  document_model_->ApplySectionFormatting(logPositionStart, length, modifier);
}

int32_t ContentTypeBase::LookupSectionIndexByParagraphIndex(int32_t paragraphIndex) {
  return document_model_->LookupSectionIndexByParagraphIndex(paragraphIndex);
}

}  // namespace qw
