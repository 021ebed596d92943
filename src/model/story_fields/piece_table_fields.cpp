// The story's fields as the field code needs them: registering one, finding those in a range,
// asking for a result, and turning the fields a check rejects into plain text.
#include "model/story_fields/piece_table_fields.h"

#include <memory>
#include <utility>

#include "base/exception.h"
#include "model/core/history.h"
#include "model/core/service_manager.h"
#include "model/story/field_history_items.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {

void PieceTableFields::AddFieldToTable(std::unique_ptr<Field> field, int32_t index) {
  if (!field) ThrowArgumentExceptionForObjectValue(u"field", nullptr);
  if (index < 0 || index > story_.Fields().Count())
    ThrowArgumentExceptionForIntegerValue(u"index", index);
  SimpleDocumentModel& model = *story_.DocumentModel();
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  auto item = std::make_unique<InsertFieldHistoryItem>(&story_);
  item->SetInsertedField(std::move(field));
  item->SetInsertedFieldIndex(index);
  model.History().Add(std::move(item))->Execute();
}

FieldList PieceTableFields::GetEntireFieldsFromInterval(int32_t first_run_index,
                                                        int32_t last_run_index) const {
  FieldList result;
  const FieldCollection& fields = story_.Fields();
  // Ordered by last run: the fields ending inside the range are one block, found by search.
  const int32_t first = story_.FindFieldIndexByRunIndexCore(first_run_index);
  if (first < 0) return result;
  for (int32_t i = first; i < fields.Count(); ++i) {
    Field* field = fields[i];
    if (field->LastRunIndex() > last_run_index) break;
    if (field->FirstRunIndex() >= first_run_index) result.push_back(field);
  }
  return result;
}

FieldList PieceTableFields::GetFieldsInsideInterval(int32_t, int32_t) const {
  ThrowNotImplementedException();
}

std::unique_ptr<qw::CalculateFieldResult> PieceTableFields::CalculateFieldResult(
    Field& field, MailMergeDataMode mail_merge_data_mode, UpdateFieldOperationType update_type) {
  ServiceManager* services = story_.DocumentModel()->Services();
  std::shared_ptr<IFieldCalculatorService> calculator =
      services ? services->GetService<IFieldCalculatorService>() : nullptr;
  if (calculator)
    return calculator->CalculateField(piece_table_, field, mail_merge_data_mode, update_type);
  // Nothing can be calculated here (a document made by code has no field services): the field
  // keeps its result, and a hyperlink stays a link.
  return std::make_unique<qw::CalculateFieldResult>(
      CalculatedFieldValue(CalculatedFieldValue::RawValue(), {FieldResultOption::KeepOldResult}),
      UpdateFieldOperationTypes{UpdateFieldOperationType::Normal});
}

FieldList PieceTableFields::GetChildFields(const Field* parent) const {
  FieldList result;
  const FieldCollection& fields = story_.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i)
    if (fields[i]->Parent() == parent) result.push_back(fields[i]);
  return result;
}

void PieceTableFields::ProcessFieldsRecursive(Field* parent,
                                              const ValidateFieldFunction& validate) {
  PrepareProcessFields();
  bool unwrapped = true;
  while (unwrapped) {
    unwrapped = false;
    // Unwrapping a field keeps the other fields where they are (the collection owns each one
    // apart), so the rest of this pass may go on with the list taken before.
    for (Field* field : GetChildFields(parent)) {
      if (field->DisableUpdate()) continue;
      if (validate(*field)) {
        ProcessFieldsRecursive(field, validate);
      } else {
        UnwrapField(*field);
        unwrapped = true;
      }
    }
  }
}

void PieceTableFields::UnwrapField(Field& field) {
  DocumentModelUpdateScope update(*story_.DocumentModel());
  story_.DeleteFieldWithoutResult(field);
}

bool PieceTableFields::IsTocFieldName(std::u16string_view first_token) {
  return first_token == u"TOC";
}

void PieceTableFields::ToggleFieldCodesFromCommandOrApi(Field& field) {
  story_.ToggleFieldCodes(field);
}

void PieceTableFields::SetFieldUpdater(std::unique_ptr<IFieldUpdater> updater) {
  if (updater.get() != field_updater_.get()) field_updater_ = std::move(updater);
}

}  // namespace qw
