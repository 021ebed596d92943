#include "formats/core/document_file_dialogs.h"

#include <string>

#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/import_export_helpers.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/document_service_registry.h"

namespace qw {

namespace {

std::filesystem::path PathOf(const std::u16string& file_name) {
  return std::filesystem::path(Utf16ToUtf8(file_name));
}

// Writes the document to the file only once the whole export succeeded, then remembers the
// file and format as the ones to save to. False when the user refused to lose the password.
bool SaveToFile(DocumentModel& document_model, IFileDialogs& dialogs,
                const std::u16string& file_name, RichEditDocumentFormat format) {
  MemoryStream content;
  if (!DocumentExportHelper(document_model)
           .Export(content, format, file_name,
                   document_model.ServiceRegistry().GetExportManagerService().get(), &dialogs))
    return false;
  DocumentSaveOptions& save = document_model.Options().DocumentSaveOptions();
  SaveFileAtomically(PathOf(file_name), [&](Stream& file) { file.Write(content.Data()); });
  save.SetCurrentFileName(file_name);
  save.SetCurrentFormat(format);
  return true;
}

}  // namespace

void LoadDocumentFromDialog(DocumentModel& document_model, IFileDialogs& dialogs) {
  DocumentImportHelper helper(document_model);
  const auto source = helper.InvokeImportDialog(
      dialogs, document_model.ServiceRegistry().GetImportManagerService().get());
  if (!source) return;
  const RichEditDocumentFormat format = source->importer->Format();
  DocumentSaveOptions& save = document_model.Options().DocumentSaveOptions();
  const std::u16string previous_name = save.CurrentFileName();
  const RichEditDocumentFormat previous_format = save.CurrentFormat();
  const std::u16string previous_password = document_model.EncryptionProperties().Password();
  document_model.EncryptionProperties().ClearPassword();
  save.SetCurrentFileName(source->file_name);
  save.SetCurrentFormat(format);
  try {
    const std::unique_ptr<Stream> stream = source->GetStream();
    LoadDocument(document_model, *stream, format, source->file_name);
  } catch (...) {
    save.SetCurrentFileName(previous_name);
    save.SetCurrentFormat(previous_format);
    document_model.EncryptionProperties().SetPassword(previous_password);
    throw;
  }
}

bool SaveDocumentFromDialog(DocumentModel& document_model, IFileDialogs& dialogs) {
  const auto target =
      DocumentExportHelper(document_model)
          .InvokeExportDialog(dialogs,
                              document_model.ServiceRegistry().GetExportManagerService().get());
  if (!target) return false;
  return SaveToFile(document_model, dialogs, target->file_name, target->exporter->Format());
}

bool SaveDocumentToCurrentFile(DocumentModel& document_model, IFileDialogs& dialogs) {
  const DocumentSaveOptions& save = document_model.Options().DocumentSaveOptions();
  if (save.CanSaveToCurrentFileName() && !save.CurrentFileName().empty() &&
      save.CurrentFormat() != RichEditDocumentFormat::Undefined)
    return SaveToFile(document_model, dialogs, save.CurrentFileName(), save.CurrentFormat());
  return SaveDocumentFromDialog(document_model, dialogs);
}

}  // namespace qw
