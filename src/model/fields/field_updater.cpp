/*
 * Brings fields up to date in two passes: a list of fields is first prepared through the
 * document's calculator service, nested fields included, and then each field is updated
 * recursively. The recursion works on the piece table's field collection, which is searched again
 * after a field is updated, because the update can replace its result and the fields in it. Both
 * passes run inside one model update scope when started through UpdateFields; callers that run the
 * halves separately must prepare first. Frozen fields leave the recursion early and at most gain
 * hyperlink information.
 */
#include "model/fields/field_updater.h"

#include "base/exception.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/fields/conditional_fields.h"
#include "model/fields/field_calculator_service.h"
#include "model/story/field_hyperlink_info.h"

namespace qw {

namespace {

// Assumes the child already lies inside the parent, so testing one end is enough. With a parent
// code ending at run 10, a child whose result ends at run 8 is in the code.
bool InCodeOf(const Field& child, const Field& parent) {
  return child.Result().End() < parent.Code().End();
}

bool InResultOf(const Field& child, const Field& parent) {
  return child.Code().Start() >= parent.Result().Start();
}

}  // namespace

MailMergeDataMode FieldUpdater::GetMailMergeDataMode(const Field&, UpdateFieldOperationType) const {
  return CalculatedFieldBase::OptionsOf(piece_table_).MailMergeOptions().ViewMergedData()
             ? MailMergeDataMode::ViewMergedData
             : MailMergeDataMode::None;
}

void FieldUpdater::UpdateFields(UpdateFieldOperationType update_type) {
  UpdateFields(GetFieldsToUpdate(piece_table_.Fields(), nullptr), update_type);
}

void FieldUpdater::UpdateFields(const FieldList& fields, const Field* parent,
                                UpdateFieldOperationType update_type) {
  UpdateFields(GetFieldsToUpdate(fields, parent), update_type);
}

void FieldUpdater::UpdateFields(const FieldList& fields_to_update,
                                UpdateFieldOperationType update_type) {
  // The outer scope spans both passes; UpdateField opens its own scope inside it for each field.
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  PrepareFieldsCore(fields_to_update, update_type);
  UpdateFieldsCore(fields_to_update, update_type);
}

void FieldUpdater::PrepareFieldsCore(const FieldList& fields_to_update,
                                     UpdateFieldOperationType update_type) {
  for (Field* field : fields_to_update) PrepareFieldAndNestedFields(*field, update_type);
}

void FieldUpdater::UpdateFieldsCore(const FieldList& fields_to_update,
                                    UpdateFieldOperationType update_type) {
  for (Field* field : fields_to_update) UpdateFieldRecursive(*field, update_type, 0);
}

// The list is passed on without the parent filter, so the field may itself be nested in another.
void FieldUpdater::UpdateFieldAndNestedFields(Field& field) {
  UpdateFields(FieldList{&field}, UpdateFieldOperationType::Normal);
}

void FieldUpdater::PrepareFieldAndNestedFields(Field& field, UpdateFieldOperationType update_type) {
  PrepareNestedFieldsUpdate(field, update_type);
  PrepareFieldUpdate(field, update_type);
}

void FieldUpdater::PrepareNestedFieldsUpdate(Field& field, UpdateFieldOperationType update_type) {
  // NestedFields returns every depth at once, so no recursion is needed here, and inner fields are
  // prepared before those around them.
  for (Field* nested : NestedFields(field)) PrepareFieldUpdate(*nested, update_type);
}

void FieldUpdater::PrepareFieldUpdate(Field& field, UpdateFieldOperationType update_type) {
  std::shared_ptr<IFieldCalculatorService> service =
      DocumentService<IFieldCalculatorService>(piece_table_);
  // Without a registered service, preparation is silently skipped.
  if (service) service->PrepareField(piece_table_, field, update_type);
}

FieldList FieldUpdater::NestedFields(const Field& field) const {
  const FieldCollectionBase& fields = piece_table_.Fields();
  // The search relies on the stored index, so a field that is not at that index in the collection
  // throws instead of yielding wrong neighbours.
  if (field.Index() < 0 || field.Index() >= fields.Count() ||
      fields.GetItem(field.Index()) != &field)
    ThrowInternalException();
  // The collection is ordered by last run: the fields inside come right before the field.
  int32_t low = 0;
  int32_t high = field.Index();
  // Finds the first field whose last run is not before this field's first run. With last runs 8,
  // 15, 24, 27, 30 and the field at index 5 starting at run 20, middle 2 (24) sets high to 2,
  // middle 1 (15) sets low to 2, and indexes 2 to 4 are nested.
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (fields.GetItem(middle)->LastRunIndex() < field.FirstRunIndex()) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  FieldList nested;
  for (int32_t i = low; i < field.Index(); ++i) nested.push_back(fields.GetItem(i));
  return nested;
}

void FieldUpdater::UpdateFieldRecursive(Field& field, UpdateFieldOperationType update_type,
                                        int32_t depth) {
  // Top-level fields start at depth 0, so depth 64 is still updated and 65 is not. Nesting in
  // codes and in results counts alike.
  if (depth > kMaxNestingDepth) return;
  // Returning here also leaves the fields nested in a frozen field untouched.
  if (field.DisableUpdate()) {
    LinkFrozenHyperlink(field);
    return;
  }
  const MailMergeDataMode mode = GetMailMergeDataMode(field, update_type);
  for (Field* inner : GetInnerCodeFields(NestedFields(field), field))
    UpdateFieldRecursive(*inner, update_type, depth + 1);
  const UpdateFieldOperationResult result = UpdateField(field, mode, update_type);
  // Must come before the next lookup: once the code is deleted, the field can no longer be relied
  // on to be in the collection.
  if (result.update_field_result == UpdateFieldResult::FieldUpdatedAndCodeDeleted ||
      result.suppress_update_inner_code_fields)
    return;
  for (Field* inner : GetInnerResultFields(NestedFields(field), field)) {
    // Fields of types the program does not calculate, and page references, stay as they are.
    std::unique_ptr<CalculatedFieldBase> parsed =
        FieldCalculatorService::ParseField(piece_table_, *inner);
    if (parsed && !parsed->IsPageRefField()) UpdateFieldRecursive(*inner, update_type, depth + 1);
  }
}

std::optional<HyperlinkInfo> UnlinkedHyperlinkOf(PieceTable& piece_table, Field& field) {
  // The cheap checks run before the code is parsed, and the second keeps an existing link from
  // being replaced.
  if (!piece_table.DocumentModel()->DocumentCapabilities().HyperlinksAllowed() ||
      piece_table.HyperlinkInfos().IsHyperlink(field.Index()))
    return std::nullopt;
  const std::unique_ptr<CalculatedFieldBase> parsed =
      FieldCalculatorService::ParseField(piece_table, field);
  // A null parse result also ends up as no link, since the cast of a null pointer is null.
  if (const auto* link = dynamic_cast<const HyperlinkField*>(parsed.get()))
    return link->CreateHyperlinkInfo();
  return std::nullopt;
}

void FieldUpdater::LinkFrozenHyperlink(Field& field) {
  if (std::optional<HyperlinkInfo> link = UnlinkedHyperlinkOf(piece_table_, field))
    piece_table_.InsertHyperlinkInfo(field.Index(), *link);
}

UpdateFieldOperationResult FieldUpdater::UpdateField(Field& field,
                                                     MailMergeDataMode mail_merge_data_mode,
                                                     UpdateFieldOperationType update_type) {
  // Repeated for callers that come here directly; the suppress flag tells them to leave the nested
  // fields alone too.
  if (field.DisableUpdate())
    return {.update_field_result = UpdateFieldResult::FieldNotUpdated,
            .suppress_update_inner_code_fields = true};
  DocumentModelUpdateScope update(piece_table_.SimpleModel());
  UpdateFieldOperation operation(piece_table_, mail_merge_data_mode);
  return operation.Execute(field, update_type);
}

FieldList FieldUpdater::GetFieldsToUpdate(const FieldList& fields, const Field* parent) const {
  FieldList result;
  for (Field* field : fields) {
    if (field->Parent() == parent) result.push_back(field);
  }
  return result;
}

FieldList FieldUpdater::GetFieldsToUpdate(const FieldCollectionBase& fields,
                                          const Field* parent) const {
  FieldList result;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    // A null parent selects the top-level fields, in collection order.
    if (fields.GetItem(i)->Parent() == parent) result.push_back(fields.GetItem(i));
  }
  return result;
}

FieldList FieldUpdater::GetInnerCodeFields(const FieldList& fields,
                                           const Field& parent_field) const {
  FieldList result;
  for (Field* field : fields) {
    // Direct children only; deeper fields are reached when the recursion gets to their own parent.
    if (field->Parent() == &parent_field && InCodeOf(*field, parent_field)) result.push_back(field);
  }
  return result;
}

FieldList FieldUpdater::GetInnerResultFields(const FieldList& fields,
                                             const Field& parent_field) const {
  FieldList result;
  for (Field* field : fields) {
    if (field->Parent() == &parent_field && InResultOf(*field, parent_field))
      result.push_back(field);
  }
  return result;
}

}  // namespace qw
