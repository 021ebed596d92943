#include "model/fields/mail_merge_helper.h"

#include "base/exception.h"
#include "base/finally.h"
#include "base/messages.h"
#include "model/controllers/progress_indication.h"
#include "model/copy/copy_section_operation.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/document_model_copy_manager.h"
#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/core/document_model_position.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/field_document_variables.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/editing/copy_fields_operation.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/mail_merge_data_service.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"

namespace qw {

namespace {

Section& LastSection(DocumentModel& model) {
  return *model.Sections().GetItem(model.Sections().Count() - 1);
}

// The record document asks the target's variables for DOCVARIABLE values while it exists.
class VariablesFromTarget {
 public:
  VariablesFromTarget(DocumentModel& record_model, DocumentModel& target_model)
      : record_model_(record_model) {
    token_ = record_model.Events().CalculateDocumentVariable().Add(
        [&target_model, &record_model](DocumentModel*, CalculateDocumentVariableEventArgs& args) {
          args.SetValue(target_model.Variables().GetItem(args.VariableName()));
          if (args.KeepLastParagraph())
            record_model.Options().MailMergeOptions().SetKeepLastParagraph(true);
          args.SetHandled(true);
        });
  }
  ~VariablesFromTarget() { record_model_.Events().CalculateDocumentVariable().Remove(token_); }
  VariablesFromTarget(const VariablesFromTarget&) = delete;
  VariablesFromTarget& operator=(const VariablesFromTarget&) = delete;

 private:
  DocumentModel& record_model_;
  EventToken token_;
};

}  // namespace

MailMergeHelperBase::MailMergeHelperBase(
    IInnerRichEditDocumentContainerOwner* document_server_owner, DocumentModel& source_model,
    const IMailMergeOptions& options,
    std::shared_ptr<IProgressIndicationService> progress_indication)
    : document_server_owner_(document_server_owner),
      options_(options),
      source_model_(source_model),
      progress_indication_(std::move(progress_indication)) {
  if (!progress_indication_)
    progress_indication_ = std::make_shared<qw::ProgressIndication>(source_model.Services());
}

MailMergeHelperBase::~MailMergeHelperBase() = default;

void MailMergeHelperBase::ExecuteMailMerge(DocumentModel& target_model) {
  std::shared_ptr<IMailMergeDataService> service =
      source_model_.Services()->GetService<IMailMergeDataService>();
  if (!service) return;
  if (!service->BoundMode() && !options_.DataSource()) return;
  std::shared_ptr<IMailMergeDataService> running = service->StartMailMerge(options_);
  if (!running) return;
  running_service_ = running;
  Finally end([this, &service, &running] {
    running_service_.reset();
    service->EndMailMerge(*running);
  });
  ExecuteMailMergeCore(target_model, *running);
}

void MailMergeHelperBase::ExecuteMailMergeCore(DocumentModel& target_model,
                                               IMailMergeDataService& data_service) {
  target_model.DocumentSettings().CopyFrom(source_model_.DocumentSettings().Info());
  DocumentModelCopyCommand::ReplaceDefaultProperties(target_model, source_model_);
  DocumentModelCopyCommand::ReplaceDefaultStyles(target_model, source_model_);
  if (options_.CopyTemplateStyles()) CopyTemplateStyles(target_model, source_model_);
  if (!RaiseStarted(data_service, target_model)) return;
  ProgressIndication().Begin(GetOperationDescription(), 0, data_service.GetRecordCount(), 0);
  std::shared_ptr<IFieldCalculatorService> calculator =
      source_model_.Services()->GetService<IFieldCalculatorService>();
  std::shared_ptr<IUriStreamService> uri_streams =
      source_model_.Services()->GetService<IUriStreamService>();
  try {
    for (bool first = true;; first = false) {
      if (!MergeRecord(target_model, data_service, calculator, uri_streams, first)) break;
      if (!data_service.MoveNextRecord()) break;
      ProgressIndication().SetProgress(data_service.GetActiveRecord());
    }
  } catch (...) {
    ProgressIndication().End();
    throw;
  }
  target_model.MainPieceTable()->FixLastParagraph();
  target_model.Selection().SetStart(0);
  target_model.Selection().SetEnd(0);
  ProgressIndication().End();
  RaiseFinished(data_service, target_model);
}

bool MailMergeHelperBase::MergeRecord(
    DocumentModel& target_model, IMailMergeDataService& data_service,
    const std::shared_ptr<IFieldCalculatorService>& field_calculator,
    const std::shared_ptr<IUriStreamService>& uri_streams, bool first_record) {
  std::unique_ptr<DocumentModel> record_model = target_model.CreateNew();
  record_model->SetModelForExport(true);
  record_model->Flags().SetIntermediateModel(true);
  record_model->Options().FieldOptions().CopyFrom(source_model_.Options().FieldOptions());
  VariablesFromTarget variables(*record_model, target_model);
  {
    DocumentModelUpdateScope update(*record_model);
    PieceTable& template_story = *source_model_.MainPieceTable();
    DocumentModelCopyOptions copy_options(0, template_story.DocumentEndLogPosition() + 1);
    copy_options.SetCopyDocumentVariables(true);
    DocumentModelCopyCommand copy(template_story, *record_model, copy_options);
    copy.SetFixLastParagraph(ShouldFixLastParagraph(template_story));
    copy.SetSuppressFieldsUpdate(true);
    copy.Execute();
    if (!data_service.BoundMode())
      throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
    record_model->Options().DocumentSaveOptions().SetCurrentFileName(
        source_model_.Options().DocumentSaveOptions().CurrentFileName());
    RegisterServices(*record_model, running_service_, field_calculator, uri_streams);
  }
  return AppendRecord(target_model, *record_model, data_service, first_record);
}

bool MailMergeHelperBase::AppendRecord(DocumentModel& target_model, DocumentModel& record_model,
                                       IMailMergeDataService& data_service, bool first_record) {
  BeforeUpdateRecordFields(record_model, data_service);
  if (!RaiseRecordStarted(data_service, target_model, record_model)) return false;
  UpdateRecordFields(record_model, data_service);
  const bool ok = RaiseRecordFinished(data_service, target_model, record_model);
  if (ok) CopyRecordToTarget(target_model, record_model, data_service, first_record);
  return ok;
}

void MailMergeHelperBase::UpdateRecordFields(DocumentModel& record_model, IMailMergeDataService&) {
  UpdateFields(record_model);
}

void MailMergeHelperBase::UpdateFields(DocumentModel& model) {
  DocumentModelUpdateScope update(model);
  UpdateFieldsCore(model);
}

void MailMergeHelperBase::UpdateFieldsCore(DocumentModel& model) {
  for (CustomPieceTable* story : model.GetPieceTables(false))
    UpdatePieceTableFields(*AsPieceTable(story));
}

void MailMergeHelperBase::UpdatePieceTableFields(PieceTable& piece_table) {
  MailMergeFieldUpdater updater(piece_table);
  updater.UpdateFields(UpdateFieldOperationType::Normal);
}

void MailMergeHelperBase::CopyStoryToEnd(PieceTable& source, PieceTable& target,
                                         const DocumentModelPosition& target_position) {
  DocumentModelCopyManager manager(source, target, ParagraphNumerationCopyOptions::CopyAlways,
                                   FormattingCopyOptions::UseDestinationStyles);
  manager.TargetPosition() = target_position;
  std::unique_ptr<CopySectionOperation> operation =
      CreateCopySectionOperation(*source.DocumentModel(), manager);
  operation->SetFixLastParagraph(true);
  operation->Execute(0, source.DocumentEndLogPosition() + 1, false);
}

void MailMergeHelperBase::CopyRecordToTarget(DocumentModel& target_model,
                                             DocumentModel& record_model,
                                             IMailMergeDataService& data_service,
                                             bool first_record) {
  InsertRecordSeparator(target_model, first_record, data_service);
  PieceTable& target = *target_model.MainPieceTable();
  CopyStoryToEnd(*record_model.MainPieceTable(), target, GetTargetPosition(target));
  LastSection(target_model).CopyFromCore(LastSection(record_model));
  CopyHeadersFooters(record_model, target_model);
}

void MailMergeHelperBase::CopyHeadersFooters(DocumentModel& record_model,
                                             DocumentModel& target_model) {
  if (!ShouldCopyHeadersFooters() || options_.HeaderFooterLinkToPrevious()) return;
  Section& source = LastSection(record_model);
  Section& target = LastSection(target_model);
  using Type = RichEditHeaderFooterType;
  auto copy = [](SectionHeadersFootersBase& from, SectionHeadersFootersBase& to, Type type) {
    SectionHeaderFooterBase* story = from.GetObjectCore(type);
    if (!story) return;
    to.Add(type);
    PieceTable& source_story = DocumentModel::PieceTableOf(*story);
    PieceTable& target_story = DocumentModel::PieceTableOf(*to.GetObjectCore(type));
    CopyStoryToEnd(source_story, target_story,
                   DocumentModelPosition::FromParagraphStart(&target_story, 0));
  };
  for (Type type : {Type::Odd, Type::Even, Type::First})
    copy(source.Headers(), target.Headers(), type);
  for (Type type : {Type::Odd, Type::Even, Type::First})
    copy(source.Footers(), target.Footers(), type);
}

DocumentModelPosition MailMergeHelperBase::GetTargetPosition(PieceTable& piece_table) const {
  return DocumentModelPosition::FromDocumentEnd(&piece_table);
}

bool MailMergeHelperBase::RaiseRecordStarted(IMailMergeDataService&, DocumentModel& target_model,
                                             DocumentModel& record_model) {
  MailMergeRecordStartedEventArgs args(document_server_owner_, &target_model, &record_model);
  return source_model_.MailMerge().RaiseMailMergeRecordStarted(args);
}

bool MailMergeHelperBase::RaiseRecordFinished(IMailMergeDataService&, DocumentModel& target_model,
                                              DocumentModel& record_model) {
  MailMergeRecordFinishedEventArgs args(document_server_owner_, &target_model, &record_model);
  return source_model_.MailMerge().RaiseMailMergeRecordFinished(args);
}

void MailMergeHelperBase::RaiseFinished(IMailMergeDataService&, DocumentModel& target_model) {
  MailMergeFinishedEventArgs args(document_server_owner_, &target_model);
  source_model_.MailMerge().RaiseMailMergeFinished(args);
}

void MailMergeHelperBase::CopyTemplateStyles(DocumentModel& target_model,
                                             DocumentModel& source_model) {
  const auto& capabilities = target_model.DocumentCapabilities();
  if (capabilities.CharacterStyleAllowed()) {
    CharacterStyleCollection& styles = source_model.CharacterStyles();
    for (int32_t i = 0; i < styles.Count(); ++i) styles.GetItem(i)->Copy(target_model);
  }
  if (capabilities.ParagraphStyleAllowed()) {
    ParagraphStyleCollection& styles = source_model.ParagraphStyles();
    for (int32_t i = 0; i < styles.Count(); ++i) styles.GetItem(i)->Copy(target_model);
  }
}

void MailMergeHelperBase::RegisterServices(
    DocumentModel& record_model, const std::shared_ptr<IMailMergeDataService>& data_service,
    const std::shared_ptr<IFieldCalculatorService>& field_calculator,
    const std::shared_ptr<IUriStreamService>& uri_streams) {
  // The record model's own services give way to the merge's: the first registration would win.
  ServiceManager& services = *record_model.Services();
  services.RemoveService<IMailMergeDataService>();
  services.AddService<IMailMergeDataService>(data_service);
  services.RemoveService<IFieldDataService>();
  services.AddService<IFieldDataService>(std::shared_ptr<IFieldDataService>(data_service));
  if (field_calculator) {
    services.RemoveService<IFieldCalculatorService>();
    services.AddService<IFieldCalculatorService>(field_calculator);
  }
  if (uri_streams) {
    services.RemoveService<IUriStreamService>();
    services.AddService<IUriStreamService>(uri_streams);
  }
}

// ---------------------------------------------------------------------------------------------

MailMergeHelper::~MailMergeHelper() = default;

std::u16string MailMergeHelper::GetOperationDescription() const {
  return started_args_ ? started_args_->OperationDescription() : std::u16string();
}

bool MailMergeHelper::RaiseStarted(IMailMergeDataService&, DocumentModel& target_model) {
  started_args_ = std::make_unique<MailMergeStartedEventArgs>(DocumentServerOwner(), &target_model);
  return GetSourceModel().MailMerge().RaiseMailMergeStarted(*started_args_);
}

void MailMergeHelper::InsertRecordSeparator(DocumentModel& target_model, bool first_record,
                                            IMailMergeDataService&) {
  if (GetOptions().MergeMode() != RichEditMergeMode::NewSection || first_record) return;
  LastSection(target_model).GeneralSettings().SetStartType(RichEditSectionStartType::NextPage);
  target_model.InsertSection(target_model.MainPieceTable()->DocumentEndLogPosition());
}

bool MailMergeHelper::ShouldFixLastParagraph(PieceTable& piece_table) const {
  if (GetOptions().MergeMode() != RichEditMergeMode::JoinTables) return false;
  const ParagraphCollection& paragraphs = piece_table.Paragraphs();
  const int32_t count = paragraphs.Count();
  if (count < 2) return false;
  return paragraphs.GetItem(count - 1)->Length() <= 1 && paragraphs.GetItem(count - 2)->IsInCell();
}

}  // namespace qw
