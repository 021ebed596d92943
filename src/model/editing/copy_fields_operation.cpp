#include "model/editing/copy_fields_operation.h"

#include <unordered_map>

#include "model/document/piece_table.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {

namespace {

int32_t StartRun(const RunInfo& run_info) { return run_info.NormalizedStart().RunIndex(); }
int32_t EndRun(const RunInfo& run_info) { return run_info.NormalizedEnd().RunIndex(); }

}  // namespace

bool FieldsOperation::IsEntireFieldAffected(const RunInfo& run_info, const Field& field) {
  return field.Code().Start() >= StartRun(run_info) && EndRun(run_info) >= field.Result().End();
}

bool FieldsOperation::IsFieldCodeTextAffectedOnly(const RunInfo& run_info, const Field& field) {
  return field.Code().Start() < StartRun(run_info) && EndRun(run_info) < field.Code().End();
}

bool FieldsOperation::IsFieldResultTextAffectedOnly(const RunInfo& run_info, const Field& field) {
  return StartRun(run_info) >= field.Result().Start() && EndRun(run_info) < field.Result().End();
}

bool FieldsOperation::IsEntireFieldResultAffected(const RunInfo& run_info, const Field& field) {
  return !field.IsCodeView() && field.Result().End() - 1 >= field.Result().Start() &&
         field.Result().Start() == StartRun(run_info) &&
         field.Result().End() == EndRun(run_info) + 1;
}

void FieldsOperation::EnsureIntervalContainsField(RunInfo& run_info, const Field& field) {
  auto* piece_table = run_info.Start().PieceTable();
  if (run_info.Start().RunIndex() > field.FirstRunIndex())
    run_info.Start() = DocumentModelPosition::FromRunStart(piece_table, field.FirstRunIndex());
  if (run_info.End().RunIndex() < field.LastRunIndex())
    run_info.End() = DocumentModelPosition::FromRunStart(piece_table, field.LastRunIndex());
}

// ---------------------------------------------------------------------------------------------

CopyFieldsOperation::CopyFieldsOperation(PieceTable& source_piece_table,
                                         PieceTable& target_piece_table)
    : source_piece_table_(&source_piece_table), target_piece_table_(&target_piece_table) {}

DocumentModel& CopyFieldsOperation::SourceModel() const {
  return *source_piece_table_->DocumentModel();
}

DocumentModel& CopyFieldsOperation::TargetModel() const {
  return *target_piece_table_->DocumentModel();
}

bool CopyFieldsOperation::ShouldEnsureIntervalContainsField(const RunInfo& run_info,
                                                            const Field& field) const {
  if (IsEntireFieldAffected(run_info, field) || IsFieldCodeTextAffectedOnly(run_info, field))
    return false;
  if (IsFieldResultTextAffectedOnly(run_info, field))
    return !(allow_copy_whole_field_result_ || !IsEntireFieldResultAffected(run_info, field));
  return true;
}

void CopyFieldsOperation::RecalculateRunInfo(RunInfo& run_info) const {
  EnsureFieldAtRun(run_info, run_info.End().RunIndex());
  EnsureFieldAtRun(run_info, run_info.Start().RunIndex());
}

void CopyFieldsOperation::EnsureFieldAtRun(RunInfo& run_info, int32_t run_index) const {
  // Parents are followed outwards; a field's parent always lies strictly around it, so the walk
  // ends at the top level.
  for (const Field* field = source_piece_table_->FindFieldByRunIndex(run_index); field;
       field = field->Parent()) {
    if (ShouldEnsureIntervalContainsField(run_info, *field))
      EnsureIntervalContainsField(run_info, *field);
  }
}

void CopyFieldsOperation::Execute(const RunInfo& run_info, int32_t target_run_index) {
  update_fields_parameters_.reset();
  const FieldList source_fields =
      source_piece_table_->FieldOperations().GetEntireFieldsFromInterval(StartRun(run_info),
                                                                         EndRun(run_info));
  if (source_fields.empty()) return;
  const int32_t delta = target_run_index - StartRun(run_info);
  std::vector<std::unique_ptr<Field>> clones;
  clones.reserve(source_fields.size());
  for (const Field* source : source_fields) {
    std::unique_ptr<Field> clone = source->CloneToNewPieceTable(target_piece_table_);
    clone->Code().ShiftRunIndex(delta);
    clone->Result().ShiftRunIndex(delta);
    clones.push_back(std::move(clone));
  }
  const FieldCollection& target_fields = target_piece_table_->Fields();
  const int32_t enclosing = target_piece_table_->FindFieldIndexByRunIndex(target_run_index);
  Field* enclosing_field = enclosing >= 0 ? target_fields[enclosing] : nullptr;
  auto parameters = std::make_unique<UpdateFieldsParameters>();
  parameters->parent = enclosing_field;
  // A nested field comes before its parent in collection order, so a parent among the copies
  // may be cloned before or after its child.
  std::unordered_map<const Field*, Field*> clone_of;
  clone_of.reserve(source_fields.size());
  for (size_t i = 0; i < clones.size(); ++i) clone_of.emplace(source_fields[i], clones[i].get());
  for (size_t i = 0; i < clones.size(); ++i) {
    const auto parent = clone_of.find(source_fields[i]->Parent());
    clones[i]->SetParent(parent == clone_of.end() ? enclosing_field : parent->second);
  }
  // The copies go in before every target field that encloses the paste point.
  int32_t index = enclosing < 0 ? ~enclosing : enclosing;
  while (enclosing >= 0 && index > 0 &&
         target_fields[index - 1]->LastRunIndex() >= target_run_index)
    --index;
  const CustomDocumentCapabilitiesOptions& target_capabilities =
      target_piece_table_->SimpleModel().DocumentCapabilities();
  for (size_t i = 0; i < clones.size(); ++i) {
    Field* clone = clones[i].get();
    target_piece_table_->FieldOperations().AddFieldToTable(std::move(clones[i]), index);
    parameters->fields.push_back(clone);
    if (source_piece_table_->IsHyperlinkField(*source_fields[i])) {
      if (target_capabilities.HyperlinksAllowed())
        target_piece_table_->InsertHyperlinkInfo(
            index, source_piece_table_->GetHyperlinkInfo(*source_fields[i]));
      else
        parameters->fields_to_delete.push_back(clone);
    }
    ++index;
  }
  update_fields_parameters_ = std::move(parameters);
}

void CopyFieldsOperation::UpdateCopiedFields() {
  if (!update_fields_parameters_) return;
  UpdateFieldsParameters& parameters = *update_fields_parameters_;
  for (auto it = parameters.fields_to_delete.rbegin(); it != parameters.fields_to_delete.rend();
       ++it) {
    std::erase(parameters.fields, *it);
    target_piece_table_->DeleteFieldWithoutResult(**it);
  }
  parameters.fields_to_delete.clear();
  if (suppress_fields_update_) return;
  if (IFieldUpdater* updater = target_piece_table_->FieldOperations().FieldUpdater())
    updater->UpdateFields(parameters.fields, parameters.parent, update_field_operation_type_);
}

// ---------------------------------------------------------------------------------------------

DocumentModelCopyOptions::DocumentModelCopyOptions(const SelectionRangeCollection& selection_ranges)
    : selection_ranges_(const_cast<SelectionRangeCollection*>(&selection_ranges)) {}

DocumentModelCopyOptions::DocumentModelCopyOptions(int32_t from, int32_t length)
    : own_selection_ranges_(std::make_unique<SelectionRangeCollection>(from, length)),
      selection_ranges_(own_selection_ranges_.get()) {}

int32_t DocumentModelCopyOptions::From() const {
  const SelectionRange* first = selection_ranges_->First();
  return first ? first->from : 0;
}

int32_t DocumentModelCopyOptions::Length() const {
  const SelectionRange* first = selection_ranges_->First();
  return first ? first->length : 0;
}

}  // namespace qw
