// What the story and the document ask of the field layer: calculating one field, the bracket
// around the update that follows loading, and the updater of one story's fields. The field layer
// (model/fields and above) implements them; the model only declares them, and a model without them
// calculates nothing and updates nothing.
#pragma once

#include <memory>
#include <optional>

#include "model/story/field.h"

namespace qw {

class IFieldUpdater;
class PieceTable;

// What a reader asks of the update that follows loading.
struct FieldUpdateOnLoadOptions {
  bool update_date_field = false;
  bool update_time_field = false;
};

// One calculated value with the update types the field allows. It owns its value unless that is
// one of the two shared ones (null, invalid).
class CalculateFieldResult {
 public:
  CalculateFieldResult(CalculatedFieldValue value, UpdateFieldOperationTypes update_type)
      : owned_(std::move(value)), update_type_(update_type) {}
  // One of the shared values, which stays where it is.
  CalculateFieldResult(const CalculatedFieldValue* shared, UpdateFieldOperationTypes update_type)
      : shared_(shared), update_type_(update_type) {}

  const CalculatedFieldValue& Value() const { return shared_ ? *shared_ : *owned_; }
  UpdateFieldOperationTypes UpdateType() const { return update_type_; }
  FieldResultOptions Options() const { return Value().Options(); }
  bool MergeFormat() const { return Options().Contains(FieldResultOption::MergeFormat); }
  bool CharFormat() const { return Options().Contains(FieldResultOption::CharFormat); }
  bool MailMergeField() const { return Options().Contains(FieldResultOption::MailMergeField); }
  bool KeepOldResult() const { return Options().Contains(FieldResultOption::KeepOldResult); }
  bool SuppressMergeUseFirstParagraphStyle() const {
    return Options().Contains(FieldResultOption::SuppressMergeUseFirstParagraphStyle);
  }
  bool ApplyFieldCodeFormatting() const {
    return !Options().Contains(FieldResultOption::DoNotApplyFieldCodeFormatting);
  }

 private:
  const CalculatedFieldValue* shared_ = nullptr;
  std::optional<CalculatedFieldValue> owned_;
  UpdateFieldOperationTypes update_type_;
};

// Registered in the document's services under this type.
class IFieldCalculatorService {
 public:
  virtual ~IFieldCalculatorService() = default;
  // Null when the field is not to be updated this time.
  virtual std::unique_ptr<CalculateFieldResult> CalculateField(
      PieceTable& piece_table, Field& field, MailMergeDataMode mail_merge_data_mode,
      UpdateFieldOperationType update_type) = 0;
  // Lets a field that needs it look at the whole document before any field is calculated.
  virtual void PrepareField(PieceTable& piece_table, Field& field,
                            UpdateFieldOperationType update_type) = 0;
  // The options hold for the fields updated until the end call; they may be absent.
  virtual void BeginUpdateFieldsOnLoad(const FieldUpdateOnLoadOptions* options) = 0;
  virtual void EndUpdateFieldsOnLoad() = 0;
  // The updater a story without one takes when the document updates its fields; null leaves
  // the story's fields as they are.
  virtual std::unique_ptr<IFieldUpdater> CreateFieldUpdater(PieceTable&) { return nullptr; }
};

// Updates the fields of one story.
class IFieldUpdater {
 public:
  virtual ~IFieldUpdater() = default;
  virtual void UpdateFields(UpdateFieldOperationType operation_type) = 0;
  // The fields of the list whose parent is `parent` (the top level when null), with what they
  // hold; pasted content is updated this way.
  virtual void UpdateFields(const FieldList& fields, const Field* parent,
                            UpdateFieldOperationType operation_type) = 0;
};

}  // namespace qw
