// Fields among content copied from one story into another, of the same document or not.
//
// The runs of a field travel with the copied runs; what this adds is the rest of a field: the
// range is widened so that it never leaves half a field behind, the fields lying wholly in the
// range are registered in the target's field collection with their nesting, hyperlink data
// travels with hyperlink fields, and the copies are updated once everything else is in place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/selection_ranges.h"
#include "model/core/utils_types.h"
#include "model/document/field_document_variables.h"
#include "model/story/field.h"

namespace qw {

class DocumentModel;
class PieceTable;

// The range tests of a field against a run range (the start and end run of its normalized ends).
class FieldsOperation {
 public:
  virtual ~FieldsOperation() = default;
  // The range reaches from before the code's start to the result's end.
  static bool IsEntireFieldAffected(const RunInfo& run_info, const Field& field);
  // The range lies within the code, after its start mark and before its end mark.
  static bool IsFieldCodeTextAffectedOnly(const RunInfo& run_info, const Field& field);
  // The range lies within the result, before its end mark.
  static bool IsFieldResultTextAffectedOnly(const RunInfo& run_info, const Field& field);
  // The range is exactly the shown, non-empty result.
  static bool IsEntireFieldResultAffected(const RunInfo& run_info, const Field& field);
  // Widens the range to the field's first run and to the start of its last run.
  static void EnsureIntervalContainsField(RunInfo& run_info, const Field& field);
};

class CopyFieldsOperation : public FieldsOperation {
 public:
  // What the last Execute registered in the target. The lists refer to the target's fields.
  struct UpdateFieldsParameters {
    FieldList fields;
    FieldList fields_to_delete;
    Field* parent = nullptr;  // the target field around the pasted content
  };

  CopyFieldsOperation(PieceTable& source_piece_table, PieceTable& target_piece_table);

  PieceTable& SourcePieceTable() const { return *source_piece_table_; }
  PieceTable& TargetPieceTable() const { return *target_piece_table_; }
  DocumentModel& SourceModel() const;
  DocumentModel& TargetModel() const;
  bool AllowCopyWholeFieldResult() const { return allow_copy_whole_field_result_; }
  void SetAllowCopyWholeFieldResult(bool value) { allow_copy_whole_field_result_ = value; }
  bool SuppressFieldsUpdate() const { return suppress_fields_update_; }
  void SetSuppressFieldsUpdate(bool value) { suppress_fields_update_ = value; }
  qw::UpdateFieldOperationType UpdateFieldOperationType() const {
    return update_field_operation_type_;
  }
  void SetUpdateFieldOperationType(qw::UpdateFieldOperationType value) {
    update_field_operation_type_ = value;
  }
  const UpdateFieldsParameters* Parameters() const { return update_fields_parameters_.get(); }

  // False when the range may cut the field as it is: it covers the whole field, lies inside its
  // code, or inside its result (the exact whole result only with AllowCopyWholeFieldResult).
  virtual bool ShouldEnsureIntervalContainsField(const RunInfo& run_info, const Field& field) const;
  // Widens the range over the fields at both its ends and their parents, outermost last.
  void RecalculateRunInfo(RunInfo& run_info) const;
  // Registers in the target the fields lying wholly in the range, whose runs were copied to
  // `target_run_index` on.
  void Execute(const RunInfo& run_info, int32_t target_run_index);
  // Hyperlinks the target may not hold become their text; then the copies are updated unless
  // SuppressFieldsUpdate.
  void UpdateCopiedFields();

 private:
  void EnsureFieldAtRun(RunInfo& run_info, int32_t run_index) const;

  bool allow_copy_whole_field_result_ = false;
  PieceTable* source_piece_table_;  // not owned
  bool suppress_fields_update_ = false;
  PieceTable* target_piece_table_;  // not owned
  std::unique_ptr<UpdateFieldsParameters> update_fields_parameters_;
  qw::UpdateFieldOperationType update_field_operation_type_ = qw::UpdateFieldOperationType::Copy;
};

// The options of copying ranges of one story into another document.
class DocumentModelCopyOptions {
 public:
  // The ranges stay the caller's.
  explicit DocumentModelCopyOptions(const SelectionRangeCollection& selection_ranges);
  // One range, owned by the options.
  DocumentModelCopyOptions(int32_t from, int32_t length);

  qw::ParagraphNumerationCopyOptions ParagraphNumerationCopyOptions() const {
    return paragraph_numeration_copy_options_;
  }
  void SetParagraphNumerationCopyOptions(qw::ParagraphNumerationCopyOptions value) {
    paragraph_numeration_copy_options_ = value;
  }
  qw::DefaultPropertiesCopyOptions DefaultPropertiesCopyOptions() const {
    return default_properties_copy_options_;
  }
  void SetDefaultPropertiesCopyOptions(qw::DefaultPropertiesCopyOptions value) {
    default_properties_copy_options_ = value;
  }
  qw::FormattingCopyOptions FormattingCopyOptions() const { return formatting_copy_options_; }
  void SetFormattingCopyOptions(qw::FormattingCopyOptions value) {
    formatting_copy_options_ = value;
  }
  bool CopyDocumentVariables() const { return copy_document_variables_; }
  void SetCopyDocumentVariables(bool value) { copy_document_variables_ = value; }
  const SelectionRangeCollection& SelectionRanges() const { return *selection_ranges_; }
  // Of the first range; 0 without ranges.
  int32_t From() const;
  int32_t Length() const;

 private:
  qw::ParagraphNumerationCopyOptions paragraph_numeration_copy_options_ =
      qw::ParagraphNumerationCopyOptions::CopyAlways;
  qw::DefaultPropertiesCopyOptions default_properties_copy_options_ =
      qw::DefaultPropertiesCopyOptions::Never;
  qw::FormattingCopyOptions formatting_copy_options_ =
      qw::FormattingCopyOptions::UseDestinationStyles;
  bool copy_document_variables_ = false;
  std::unique_ptr<SelectionRangeCollection> own_selection_ranges_;
  SelectionRangeCollection* selection_ranges_;  // own_selection_ranges_ or the caller's
};

}  // namespace qw
