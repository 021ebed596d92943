/*
 * Runs a mail merge in two stages separated by a dialog. ExecuteCore sends the request and
 * returns; the dialog's callback later enters ApplyFormResult, which prepares the merge options
 * and picks one of two helpers by destination. The data source is read from the control's options
 * anew at each stage, so the merge uses the one set when the dialog is accepted, not the one seen
 * when the command was enabled.
 */
#include "control/window/merge_records_command.h"

#include <filesystem>
#include <memory>

#include "api/mail_merge_options.h"
#include "api/native_document.h"
#include "base/finally.h"
#include "base/utf.h"
#include "control/server/document_api_commands.h"
#include "control/server/inner_rich_edit_document_server.h"
#include "formats/core/document_content.h"
#include "formats/core/file_dialogs.h"
#include "formats/core/import_export_helpers.h"
#include "formats/core/import_export_services.h"
#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/core/service_manager.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "view/core/rich_edit_control.h"
#include "view/options/dialog_requests.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// Null when the control has no inner control, no mail merge options or no data source set; the
// three cases look the same to callers.
IMailMergeDataSource* ControlDataSource(IRichEditControl& control) {
  const IInnerControl* inner = control.InnerControl();
  const RichEditMailMergeOptions* options = inner ? inner->Options().MailMerge() : nullptr;
  return options ? options->DataSource() : nullptr;
}

// Into the document a handler of the target-document event supplies; nothing without one.
void MergeToNewDocument(IRichEditDocument& document, DocumentModel& model,
                        const std::shared_ptr<IRichEditMailMergeOptions>& options) {
  // Checked first so that no event arguments are built when nobody listens.
  if (model.MailMerge().MailMergeGetTargetDocument().IsEmpty()) return;
  MailMergeGetTargetDocumentEventArgs args;
  model.MailMerge().RaiseMailMergeGetTargetDocument(args);
  // A handler may run and still leave the target unset, which cancels the merge without a message.
  if (args.TargetDocument()) document.MailMerge(options, args.TargetDocument());
}

// Into the file chosen in the save dialog, in the format its extension names (RTF for a name
// without one); nothing when cancelled or without dialogs.
void MergeToFile(IRichEditDocument& document, DocumentModel& model,
                 const std::shared_ptr<IRichEditMailMergeOptions>& options) {
  // Dialogs come from the model's services, and without them no file name can be obtained, so the
  // merge ends quietly.
  ServiceManager* services = model.Services();
  if (services == nullptr) return;
  const std::shared_ptr<IFileDialogs> dialogs = services->GetService<IFileDialogs>();
  if (dialogs == nullptr) return;
  const std::shared_ptr<IExportManagerService> manager =
      services->GetService<IExportManagerService>();
  DocumentExportHelper helper(model);
  const std::unique_ptr<ExportTarget> target = helper.InvokeExportDialog(*dialogs, manager.get());
  if (!target) return;
  // The format is taken from the final file name; Undefined is replaced before the merge because
  // MailMerge is given a concrete format to write.
  RichEditDocumentFormat format =
      ExportFormatFromFileName(model, std::filesystem::path(Utf16ToUtf8(target->file_name)));
  if (format == RichEditDocumentFormat::Undefined) format = RichEditDocumentFormat::Rtf;
  document.MailMerge(options, target->file_name, format);
}

}  // namespace

void ShowMergeDatabaseRecordsFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  const IMailMergeDataSource* source = ControlDataSource(RichEditControl());
  // The null test has to come first, as RecordCount is called on the source itself.
  state.SetEnabled(source != nullptr && source->RecordCount() > 0);
  state.SetVisible(true);
}

void ShowMergeDatabaseRecordsFormCommand::ExecuteCore() {
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  // The callback may come after this command is gone; the control outlives its dialogs.
  IRichEditControl& control = RichEditControl();
  // The parameters are the dialog's starting choice: a new tab and all records.
  dialogs->Send(MergeRecordsRequest{
      MergeRecordsParameters{MergeDestination::NewTab, RichEditMergeRecords::All},
      [&control](const MergeRecordsParameters& parameters) {
        ApplyFormResult(control, parameters);
      }});
}

void ShowMergeDatabaseRecordsFormCommand::ApplyFormResult(
    IRichEditControl& control, const MergeRecordsParameters& parameters) {
  IInnerControl* inner = control.InnerControl();
  if (inner == nullptr) return;
  // The server's own document object; an inner control that is no document server gets one for
  // the merge's time.
  std::shared_ptr<IRichEditDocument> document;
  // Set only when the document is created here, so it also marks who has to finalize it. A
  // document taken from the server stays untouched by the cleanup below.
  std::shared_ptr<NativeDocument> transient;
  if (auto* server = dynamic_cast<InnerRichEditDocumentServer*>(inner))
    document = server->Document();
  if (document == nullptr)
    document = transient =
        NativeDocument::Create(inner->GetDocumentModel(), DocumentApiCommands::For(&control));
  // Runs on leaving the function, also when the merge raises. It is declared after both pointers,
  // so they are still alive when it runs, and the options declared later are already released.
  const Finally finalize([&] {
    if (transient) transient->Finalize();
  });
  const std::shared_ptr<IRichEditMailMergeOptions> options = document->CreateMailMergeOptions();
  options->SetDataSource(ControlDataSource(control));
  options->SetMergeMode(RichEditMergeMode::NewSection);
  // Each record starts a new section, and unlinking keeps that section's headers and footers from
  // being taken over from the section before.
  options->SetHeaderFooterLinkToPrevious(false);
  options->SetMergeRecords(parameters.merge_records);
  DocumentModel& model = inner->GetDocumentModel();
  // Any destination other than File, such as the preset NewTab, goes to the event's target
  // document.
  if (parameters.merge_destination == MergeDestination::File)
    MergeToFile(*document, model, options);
  else
    MergeToNewDocument(*document, model, options);
}

}  // namespace qw
