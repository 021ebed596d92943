#include "model/fields/field_calculator_service.h"

#include "base/exception.h"
#include "model/core/display_options.h"
#include "model/core/hyphenation_service.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/rich_edit_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_service_factories.h"
#include "model/document/document_service_registry.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/fields/conditional_fields.h"
#include "model/fields/document_field_iterator.h"
#include "model/fields/field_scanner.h"
#include "model/fields/field_updater.h"
#include "model/fields/include_picture_field.h"
#include "model/fields/mail_merge_data_service.h"
#include "model/fields/page_ref_field.h"
#include "model/fields/sequence_field.h"
#include "model/fields/simple_calculated_fields.h"
#include "model/fields/toc_field.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/document_settings.h"

namespace qw {

namespace {

template <typename T>
CreateFieldDelegate Creator() {
  return [] { return T::CreateField(); };
}

// A scanner over one field's code, with the document's settings; both go when it does.
class CodeReader {
 public:
  CodeReader(PieceTable& piece_table, const Field& field)
      : iterator_(piece_table, field.Code().Start(), field.Code().End()),
        scanner_(iterator_, SettingsOf(piece_table)) {}
  FieldScanner& Scanner() { return scanner_; }

 private:
  static FieldScanner::Settings SettingsOf(const PieceTable& piece_table) {
    const DocumentModel& model = *piece_table.DocumentModel();
    return {.max_field_switch_length = model.MaxFieldSwitchLength(),
            .enable_field_names = model.EnableFieldNames(),
            .support_field_common_string_format = piece_table.SupportFieldCommonStringFormat()};
  }

  DocumentFieldIterator iterator_;
  FieldScanner scanner_;
};

bool IsFormulaOrEq(const Token& token) {
  return token.Kind() == TokenKind::OpEqual || token.Kind() == TokenKind::EqFieldName;
}

}  // namespace

const FieldCalculatorService::FieldTypeTable& FieldCalculatorService::FieldTypes() {
  // Built on first use.
  static const FieldTypeTable kTypes = {
      {u"MERGEFIELD", Creator<MergefieldField>()},
      {u"DATE", Creator<DateField>()},
      {u"TIME", Creator<TimeField>()},
      {u"CREATEDATE", Creator<CreateDateField>()},
      {u"INCLUDEPICTURE", Creator<IncludePictureField>()},
      {u"IF", Creator<IfField>()},
      {u"HYPERLINK", Creator<HyperlinkField>()},
      {u"PAGE", Creator<PageField>()},
      {u"NUMPAGES", Creator<NumPagesField>()},
      {u"SECTIONPAGES", Creator<SectionPagesField>()},
      {u"TOC", Creator<TocField>()},
      {u"TC", Creator<TocEntryField>()},
      {u"PAGEREF", Creator<PageRefField>()},
      {u"DOCVARIABLE", Creator<DocVariableField>()},
      {u"SYMBOL", Creator<SymbolField>()},
      {u"SEQ", Creator<SequenceField>()},
      {u"SHAPE", Creator<ShapeField>()},
  };
  return kTypes;
}

std::unique_ptr<CalculatedFieldBase> FieldCalculatorService::CreateField(
    std::u16string_view field_type) {
  for (const auto& [name, create] : FieldTypes()) {
    if (name == field_type) return create();
  }
  return nullptr;
}

std::unique_ptr<CalculatedFieldBase> FieldCalculatorService::CreateCalculatedField(
    PieceTable& piece_table, const Token& first_token, FieldScanner& scanner) {
  std::unique_ptr<CalculatedFieldBase> field = CreateField(first_token.Value());
  if (!field) return nullptr;
  field->Initialize(piece_table, ParseInstructions(scanner, *field));
  return field;
}

std::unique_ptr<CalculatedFieldBase> FieldCalculatorService::ParseField(PieceTable& piece_table,
                                                                        Field& field) {
  try {
    CodeReader reader(piece_table, field);
    TokenPtr first = reader.Scanner().Scan();
    if (IsFormulaOrEq(*first)) return nullptr;
    return FieldCalculatorService().CreateCalculatedField(piece_table, *first, reader.Scanner());
  } catch (const Exception&) {
    return nullptr;
  }
}

TokenPtr FieldCalculatorService::GetFirstToken(PieceTable& piece_table, Field& field) {
  try {
    CodeReader reader(piece_table, field);
    return reader.Scanner().Scan();
  } catch (const Exception&) {
    return nullptr;
  }
}

std::unique_ptr<CalculateFieldResult> FieldCalculatorService::CreateFormulaResult() {
  return std::make_unique<CalculateFieldResult>(
      &CalculatedFieldValue::Null(), UpdateFieldOperationTypes{UpdateFieldOperationType::Normal});
}

std::unique_ptr<CalculateFieldResult> FieldCalculatorService::CalculateField(
    PieceTable& piece_table, Field& field, MailMergeDataMode mail_merge_data_mode,
    UpdateFieldOperationType update_type) {
  CodeReader reader(piece_table, field);
  TokenPtr first = reader.Scanner().Scan();
  if (IsFormulaOrEq(*first)) return CreateFormulaResult();
  return CalculateFieldCore(piece_table, *first, reader.Scanner(), mail_merge_data_mode, field,
                            update_type);
}

std::unique_ptr<CalculateFieldResult> FieldCalculatorService::CalculateFieldCore(
    PieceTable& piece_table, const Token& first_token, FieldScanner& scanner,
    MailMergeDataMode mail_merge_data_mode, Field& document_field,
    UpdateFieldOperationType update_type) {
  // The prepared object leaves the field before anything else happens, so that it is freed on
  // every path, a locked field's included.
  std::unique_ptr<CustomCalculatedField> prepared = document_field.TakePreparedCalculatedField();
  std::unique_ptr<CalculatedFieldBase> created;
  // Only this service prepares fields, always with one of its own types.
  auto* field = static_cast<CalculatedFieldBase*>(prepared.get());
  if (!field) {
    created = CreateCalculatedField(piece_table, first_token, scanner);
    field = created.get();
  }
  if (document_field.Locked() && !(field && field->CalculatedWhenLocked())) {
    return std::make_unique<CalculateFieldResult>(
        CalculatedFieldValue(CalculatedFieldValue::RawValue(), {FieldResultOption::KeepOldResult}),
        UpdateFieldOperationTypes{UpdateFieldOperationType::Normal});
  }
  if (!field) return nullptr;
  const UpdateFieldOperationTypes allowed = field->GetAllowedUpdateFieldTypes(OnLoadOptions());
  const qw::FieldOptions& options = piece_table.DocumentModel()->Options().FieldOptions();
  if (!allowed.Contains(update_type)) return nullptr;
  if (update_type == UpdateFieldOperationType::Copy && !options.UpdateFieldsOnPaste())
    return nullptr;
  if (field->IsDocVariableField()) {
    if (!CanUpdateDocVariables(*piece_table.DocumentModel(), update_type)) return nullptr;
    if (update_type == UpdateFieldOperationType::Copy && !options.UpdateDocVariablesBeforeCopy())
      return nullptr;
  }
  CalculatedFieldValue value = field->Update(piece_table, mail_merge_data_mode, document_field);
  return std::make_unique<CalculateFieldResult>(std::move(value),
                                                field->GetAllowedUpdateFieldTypes(OnLoadOptions()));
}

bool FieldCalculatorService::CanUpdateDocVariables(const DocumentModel& document_model,
                                                   UpdateFieldOperationType update_type) {
  switch (document_model.DocumentSettings().UpdateDocVariablesBeforePrint()) {
    case UpdateDocVariablesBeforePrint::Always:
      return true;
    case UpdateDocVariablesBeforePrint::Never:
      return false;
    case UpdateDocVariablesBeforePrint::Auto:
      break;
  }
  if (update_type == UpdateFieldOperationType::CreateModelForExport &&
      !document_model.Options().PrintingOptions().UpdateDocVariablesBeforePrint())
    return false;
  if (document_model.Options().FieldOptions().UpdateDocVariablesBeforePrint()) return true;
  return update_type != UpdateFieldOperationType::Copy &&
         update_type != UpdateFieldOperationType::CreateModelForExport;
}

void FieldCalculatorService::PrepareField(PieceTable& piece_table, Field& field,
                                          UpdateFieldOperationType update_type) {
  try {
    CodeReader reader(piece_table, field);
    TokenPtr first = reader.Scanner().Scan();
    if (IsFormulaOrEq(*first)) return;
    PrepareFieldCore(piece_table, *first, reader.Scanner(), field, update_type);
  } catch (const Exception&) {
    // A field that cannot prepare is calculated unprepared.
  }
}

void FieldCalculatorService::PrepareFieldCore(PieceTable& piece_table, const Token& first_token,
                                              FieldScanner& scanner, Field& document_field,
                                              UpdateFieldOperationType update_type) {
  // Most types never prepare: their codes are read once, when they are calculated.
  std::unique_ptr<CalculatedFieldBase> kind = CreateField(first_token.Value());
  if (!kind || !kind->CanPrepare()) return;
  std::unique_ptr<CalculatedFieldBase> field =
      CreateCalculatedField(piece_table, first_token, scanner);
  if (!field || !field->CanPrepare() ||
      !field->GetAllowedUpdateFieldTypes(OnLoadOptions()).Contains(update_type))
    return;
  field->BeforeCalculateFields(piece_table, document_field);
  document_field.SetPreparedCalculatedField(std::move(field));
}

std::unique_ptr<IFieldUpdater> FieldCalculatorService::CreateFieldUpdater(PieceTable& piece_table) {
  return std::make_unique<FieldUpdater>(piece_table);
}

namespace {

// One data service over the document's data controller answers both: the fields read values
// through it and the merge walks records.
void AddMailMergeDataServices(DocumentModel& document_model) {
  const std::shared_ptr<RichEditDataControllerAdapterBase>& controller =
      document_model.MailMerge().MailMergeDataController();
  controller->SetDataSource(document_model.Options().MailMergeOptions().DataSource());
  auto service = std::make_shared<MailMergeDataService>(controller);
  document_model.Services()->AddService<IMailMergeDataService>(service);
  document_model.Services()->AddService<IFieldDataService>(service);
  // Showing merged data or another source changes what every field shows. The options and the
  // controller live as long as the document, so the handler never outlives what it reaches.
  DocumentModel* model = &document_model;
  document_model.Options().MailMergeOptions().Changed().Add(
      [model](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        const RichEditOptionsActions actions = args.Actions();
        const bool source = actions.Contains(RichEditOptionsAction::DataSource);
        if (!source && !actions.Contains(RichEditOptionsAction::ViewMergedData)) return;
        if (source)
          model->MailMerge().MailMergeDataController()->SetDataSource(
              model->Options().MailMergeOptions().DataSource());
        model->Stories().UpdateFields(UpdateFieldOperationType::Normal);
      });
}

void AddCalculationServices(DocumentModel& document_model) {
  document_model.Services()->AddService<IUriStreamService>(std::make_shared<UriStreamService>());
  document_model.Services()->AddService<IFieldCalculatorService>(
      std::make_shared<FieldCalculatorService>());
  document_model.Services()->AddService<IHyphenationService>(CreateHyphenationService());
}

}  // namespace

const DocumentServiceFactories& FieldServiceFactories() {
  static const DocumentServiceFactories kFactories = [] {
    DocumentServiceFactories result;
    result.data_services = AddMailMergeDataServices;
    result.field_services = AddCalculationServices;
    return result;
  }();
  return kFactories;
}

void AddFieldServices(DocumentModel& document_model) {
  document_model.ServiceRegistry().AddServiceFactories(FieldServiceFactories());
}

}  // namespace qw
