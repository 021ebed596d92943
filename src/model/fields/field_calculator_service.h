// The document's service for fields: it knows a field's type from the first word of its code,
// makes the calculated field of that type with its instructions and wraps the value with the
// update types the field allows. The registry holds the sixteen types the program calculates;
// every other field keeps the result it has.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/field_tokens.h"
#include "model/fields/calculated_field_base.h"

namespace qw {

struct DocumentServiceFactories;
class DocumentModel;
class FieldScanner;
class PieceTable;

using CreateFieldDelegate = std::function<std::unique_ptr<CalculatedFieldBase>()>;

class FieldCalculatorService : public IFieldCalculatorService {
 public:
  std::unique_ptr<CalculateFieldResult> CalculateField(
      PieceTable& piece_table, Field& field, MailMergeDataMode mail_merge_data_mode,
      UpdateFieldOperationType update_type) override;
  void PrepareField(PieceTable& piece_table, Field& field,
                    UpdateFieldOperationType update_type) override;
  void BeginUpdateFieldsOnLoad(const FieldUpdateOnLoadOptions* options) override {
    if (options)
      update_on_load_options_ = *options;
    else
      update_on_load_options_.reset();
  }
  void EndUpdateFieldsOnLoad() override { update_on_load_options_.reset(); }
  std::unique_ptr<IFieldUpdater> CreateFieldUpdater(PieceTable& piece_table) override;

  // The registered names in the order they were added, each with its creation function.
  using FieldTypeTable = std::vector<std::pair<std::u16string, CreateFieldDelegate>>;
  static const FieldTypeTable& FieldTypes();
  // A new field of a registered (upper-case) name, or null.
  static std::unique_ptr<CalculatedFieldBase> CreateField(std::u16string_view field_type);
  // The field of the code with its instructions; null for a formula, an EQ field, a name without
  // a registered type, or a code whose parsing fails.
  static std::unique_ptr<CalculatedFieldBase> ParseField(PieceTable& piece_table, Field& field);
  // The first token of the field's code; null when reading fails.
  static TokenPtr GetFirstToken(PieceTable& piece_table, Field& field);
  // Whether the document's settings let a DOCVARIABLE field update for this kind of update.
  static bool CanUpdateDocVariables(const DocumentModel& document_model,
                                    UpdateFieldOperationType update_type);

 protected:
  virtual std::unique_ptr<CalculatedFieldBase> CreateCalculatedField(PieceTable& piece_table,
                                                                     const Token& first_token,
                                                                     FieldScanner& scanner);
  // …Core work from the code's first token; the public members read it and set formulas aside.
  virtual std::unique_ptr<CalculateFieldResult> CalculateFieldCore(
      PieceTable& piece_table, const Token& first_token, FieldScanner& scanner,
      MailMergeDataMode mail_merge_data_mode, Field& document_field,
      UpdateFieldOperationType update_type);
  virtual void PrepareFieldCore(PieceTable& piece_table, const Token& first_token,
                                FieldScanner& scanner, Field& document_field,
                                UpdateFieldOperationType update_type);
  // Formulas and EQ fields are not calculated: an explicit update empties their result.
  virtual std::unique_ptr<CalculateFieldResult> CreateFormulaResult();

 private:
  const FieldUpdateOnLoadOptions* OnLoadOptions() const {
    return update_on_load_options_ ? &*update_on_load_options_ : nullptr;
  }

  std::optional<FieldUpdateOnLoadOptions> update_on_load_options_;
};

// The fields' document services: the mail-merge data service over the document's data
// controller (also the fields' data service), the URI stream service, the field calculator and
// the hyphenation service. The program registers them at start-up for every new model
// (RegisteredDocumentServiceFactories).
const DocumentServiceFactories& FieldServiceFactories();
// Gives one model the fields' services (once, however often it is called).
void AddFieldServices(DocumentModel& document_model);

}  // namespace qw
