/*
 * Converts between log positions, paragraphs and runs of one story, and passes changes up to the
 * model. A position lookup takes two steps: the paragraph list is searched by log position, then
 * that paragraph's runs by offset from its start. FindRunInfo does this for both ends of a range.
 * Changes go from the story to its content type and from there to the model, which is also told
 * the story for ApplyChanges and ApplyChangesCore. A content type built from the model has no
 * story until CreateOwnPieceTable has run.
 */
#include "model/core/custom_piece_table.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"

namespace qw {

CustomPieceTable::CustomPieceTable(CreationKey, CustomDocumentModel* document_model,
                                   ContentTypeBase* content_type)
    : content_type_(content_type), document_model_(document_model) {}

// Members are destroyed in reverse order of declaration, which would free the runs first; the
// explicit resets turn that order round.
CustomPieceTable::~CustomPieceTable() {
  // Paragraphs first: runs point at them, and nothing may read a freed paragraph.
  paragraphs_.reset();
  runs_.reset();
}

// Calls virtual factories, so it must run after the constructor: during construction the derived
// overrides are not yet reachable. The tier's own lists come last and may rely on both others.
void CustomPieceTable::CreateCollections() {
  runs_ = CreateRunCollection();
  paragraphs_ = CreateParagraphCollection();
  CreateTierCollections();
}

// A story without a content type is not main.
bool CustomPieceTable::IsMain() const { return content_type_ && content_type_->IsMain(); }

// With no paragraphs the range passed on is 0 to -1, so overrides must accept an empty range.
void CustomPieceTable::ResetParagraphs() { ResetParagraphs(0, paragraphs_->Count() - 1); }

void CustomPieceTable::Clear() {
  paragraphs_->Clear();
  runs_->Clear();
}

int32_t CustomPieceTable::FindParagraphIndexCore(int32_t log_position) const {
  return paragraphs_->SearchByLogPosition(log_position);
}

int32_t CustomPieceTable::FindParagraphIndex(int32_t log_position, bool) const {
  int32_t result = FindParagraphIndexCore(log_position);
  if (result >= 0) return result;
  // The search answers ~count for a position past the end: with three paragraphs that is -4, and
  // index 2 is returned.
  if (result == ~paragraphs_->Count()) return paragraphs_->Count() - 1;
  ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
}

int32_t CustomPieceTable::FindRunStartLogPosition(const ParagraphBase& paragraph,
                                                  int32_t log_position, int32_t& run_index) const {
  // The mark is one position long and is the paragraph's last run, so its start is the position
  // itself and no search is needed.
  if (log_position == paragraph.EndLogPosition()) {
    run_index = paragraph.LastRunIndex();
    return log_position;
  }
  // For a paragraph at 10 with runs of lengths 4, 3 and 1, position 15 has offset 5, which falls
  // in the second run; the result is 10 + 4 = 14.
  const int32_t first = paragraph.FirstRunIndex();
  run_index = runs_->FindRunAtOffset(first, paragraph.LastRunIndex(),
                                     log_position - paragraph.LogPosition());
  if (run_index < 0) return -1;
  return paragraph.LogPosition() + runs_->LengthBetween(first, run_index);
}

int32_t CustomPieceTable::GetRunLogPosition(int32_t run_index) const {
  const ParagraphBase* paragraph = runs_->GetItem(run_index)->Paragraph();
  return paragraph->LogPosition() + runs_->LengthBetween(paragraph->FirstRunIndex(), run_index);
}

// Finds the run by identity, adding up the lengths before it, so no run index is needed. A run
// missing from its paragraph's range gives the position just after the paragraph's last run.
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
                                            int32_t default_result_when_not_found) const {
  const ParagraphBase* paragraph = run->Paragraph();
  if (!paragraph || paragraph->FirstRunIndex() == -1) return default_result_when_not_found;
  // From both ends at once: the run just appended to a long paragraph is found at once.
  int32_t first = paragraph->FirstRunIndex();
  // Cut to the list's size, since the paragraph's last index may lie beyond the runs present. For
  // runs 10 to 14 the order of comparison is 10, 14, 11, 13, 12.
  int32_t last = std::min(paragraph->LastRunIndex(), runs_->Count() - 1);
  for (; first <= last; ++first, --last) {
    if (runs_->GetItem(first) == run) return first;
    if (runs_->GetItem(last) == run) return last;
  }
  return default_result_when_not_found;
}

// The position is stored as given, while paragraph and run come from the clamped one. If the story
// ends at 20, position 25 stays 25 but gets the paragraph and run found at 20.
void CustomPieceTable::FillRunInfoPosition(int32_t log_position, DocumentModelPosition& pos) const {
  pos.SetLogPosition(log_position);
  int32_t clamped = std::min(log_position, DocumentEndLogPosition());
  int32_t paragraph_index = FindParagraphIndex(clamped);
  pos.SetParagraphIndex(paragraph_index);
  int32_t run_index = -1;
  int32_t run_start =
      FindRunStartLogPosition(*paragraphs_->GetItemBase(paragraph_index), clamped, run_index);
  pos.SetRunIndex(run_index);
  pos.SetRunStartLogPosition(run_start);
}

void CustomPieceTable::CalculateRunInfoStart(int32_t log_position, RunInfo& result) const {
  FillRunInfoPosition(log_position, result.Start());
}

void CustomPieceTable::CalculateRunInfoEnd(int32_t log_position, RunInfo& result) const {
  FillRunInfoPosition(log_position, result.End());
}

// Start 5 and length 3 end at 7. The cap is never below the start: with the story ending at 20,
// start 25 and length 4 end at 25, not 20. A length of 0 puts the end one before the start.
RunInfo CustomPieceTable::FindRunInfo(int32_t log_position_start, int32_t length) const {
  RunInfo result(const_cast<CustomPieceTable*>(this));
  CalculateRunInfoStart(log_position_start, result);
  // Summed in 64 bits and cut at the story's end: a length may reach past the largest position.
  const int64_t last = std::min(int64_t{log_position_start} + length - 1,
                                int64_t{std::max(log_position_start, DocumentEndLogPosition())});
  CalculateRunInfoEnd(static_cast<int32_t>(last), result);
  return result;
}

void CustomPieceTable::ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                                    int32_t end_run_index) {
  content_type_->ApplyChanges(change_type, start_run_index, end_run_index);
}

void CustomPieceTable::ApplyChangesCore(DocumentModelChangeActions actions, int32_t start_run_index,
                                        int32_t end_run_index) {
  content_type_->ApplyChangesCore(actions, start_run_index, end_run_index);
}

void CustomPieceTable::ApplySectionFormatting(int32_t log_position_start, int32_t length,
                                              SectionPropertyModifierBase& modifier) {
  content_type_->ApplySectionFormatting(log_position_start, length, modifier);
}

int32_t CustomPieceTable::LookupSectionIndexByParagraphIndex(int32_t paragraph_index) {
  return content_type_->LookupSectionIndexByParagraphIndex(paragraph_index);
}

// ---------------------------------------------------------------------------------------------

ContentTypeBase::ContentTypeBase(CustomDocumentModel& document_model)
    : document_model_(&document_model) {}

// The piece table must not be null, as its model is read here; ownership stays with the caller's
// side.
ContentTypeBase::ContentTypeBase(CustomPieceTable* piece_table)
    : document_model_(piece_table->DocumentModel()), piece_table_(piece_table) {}

ContentTypeBase::~ContentTypeBase() = default;

// While the model builds the story, PieceTable() is still null, so code run during that creation
// must not ask this content type for it.
void ContentTypeBase::CreateOwnPieceTable() {
  owned_piece_table_ = document_model_->CreatePieceTable(*this);
  piece_table_ = owned_piece_table_.get();
}

void ContentTypeBase::ApplyChanges(DocumentModelChangeType change_type, int32_t start_run_index,
                                   int32_t end_run_index) {
  document_model_->ApplyChanges(*piece_table_, change_type, start_run_index, end_run_index);
}

void ContentTypeBase::ApplyChangesCore(DocumentModelChangeActions actions, int32_t start_run_index,
                                       int32_t end_run_index) {
  document_model_->ApplyChangesCore(*piece_table_, actions, start_run_index, end_run_index);
}

// Unlike the two calls above, this passes no story: the model receives the bare positions.
void ContentTypeBase::ApplySectionFormatting(int32_t log_position_start, int32_t length,
                                             SectionPropertyModifierBase& modifier) {
  document_model_->ApplySectionFormatting(log_position_start, length, modifier);
}

int32_t ContentTypeBase::LookupSectionIndexByParagraphIndex(int32_t paragraph_index) {
  return document_model_->LookupSectionIndexByParagraphIndex(paragraph_index);
}

}  // namespace qw
