// What the story and the document ask of the field layer: calculating one field, the bracket
// around the update that follows loading, and the updater of one story's fields. The field layer
// (model/fields and above) implements them; the model only declares them, and a model without them
// calculates nothing and updates nothing.
#pragma once

#include <memory>

#include "model/document/field.h"

namespace qw {

class FieldUpdateOnLoadOptions;
class PieceTable;

// A calculated value with the update operations it may be written in. Either it owns its value
// or it refers to one of the shared empty values (CalculatedFieldValue::Null or Invalid).
class CalculateFieldResult {
 public:
  CalculateFieldResult(const CalculatedFieldValue& shared_value,
                       UpdateFieldOperationTypes update_type)
      : shared_value_(&shared_value), update_type_(update_type) {}
  CalculateFieldResult(CalculatedFieldValue&& value, UpdateFieldOperationTypes update_type)
      : owned_value_(std::make_unique<CalculatedFieldValue>(std::move(value))),
        update_type_(update_type) {}
  const CalculatedFieldValue& Value() const {
    return owned_value_ ? *owned_value_ : *shared_value_;
  }
  UpdateFieldOperationTypes UpdateType() const { return update_type_; }

 private:
  std::unique_ptr<CalculatedFieldValue> owned_value_;
  const CalculatedFieldValue* shared_value_ = nullptr;  // not owned; a shared static value
  UpdateFieldOperationTypes update_type_;
};

// Registered in the document's services under this type.
class IFieldCalculatorService {
 public:
  virtual ~IFieldCalculatorService() = default;
  virtual CalculateFieldResult CalculateField(PieceTable& piece_table, Field& field,
                                              MailMergeDataMode mail_merge_data_mode,
                                              UpdateFieldOperationTypes update_type) = 0;
  // The options hold for the fields updated until the end call; they may be absent.
  virtual void BeginUpdateFieldsOnLoad(const FieldUpdateOnLoadOptions* options) = 0;
  virtual void EndUpdateFieldsOnLoad() = 0;
};

// Updates the fields of one story.
class IFieldUpdater {
 public:
  virtual ~IFieldUpdater() = default;
  virtual void UpdateFields(UpdateFieldOperationType operation_type) = 0;
};

}  // namespace qw
