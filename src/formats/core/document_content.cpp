#include "formats/core/document_content.h"

#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_manager_service.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/plain_text_content.h"
#include "model/document/document_model.h"
#include "model/document/text_manipulator_helper.h"
#include "formats/core/document_model_importer.h"

namespace qw {
namespace {

std::u16string LowerAscii(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

template <typename T>
std::shared_ptr<T> RequireService(DocumentModel& documentModel) {
  ServiceManager* services = documentModel.Services();
  std::shared_ptr<T> service = services ? services->GetService<T>() : nullptr;
  if (!service) ThrowFileFormatNotSupportedException();
  return service;
}

}  // namespace

void DocumentContent::LoadDocumentPlainTextContent(Stream& stream,
                                                   PlainTextDocumentImporterOptions& options) {
  before_import_.Invoke(document_model_,
                        BeforeImportEventArgs(RichEditDocumentFormat::PlainText, options));
  try {
    const std::u16string text = ReadPlainTextContent(stream, options);
    SetDocumentPlainText(*document_model_, text, DocumentModelChangeType::LoadNewDocument);
  } catch (const std::exception& e) {
    if (invalid_format_exception_.IsEmpty()) throw;
    invalid_format_exception_.Invoke(document_model_, RichEditInvalidFormatExceptionEventArgs(e));
  }
}

void DocumentContent::SaveDocumentPlainTextContent(Stream& stream,
                                                   PlainTextDocumentExporterOptions& options) {
  before_export_.Invoke(document_model_,
                        BeforeExportEventArgs(RichEditDocumentFormat::PlainText, options));
  // The exporter only borrows the options for this save.
  std::shared_ptr<IExporterOptions> borrowed(&options, [](IExporterOptions*) {});
  std::unique_ptr<CustomDocumentModelExporter> exporter =
      ExportFileFormats::GetExporter(RichEditDocumentFormat::PlainText, *document_model_, borrowed);
  if (!exporter) ThrowFileFormatNotSupportedException();
  const std::unique_ptr<ChunkedStringBuilder> text = exporter->ExportSaveMemory();
  WritePlainTextContent(stream, text->ToString(), options);
  after_export_.Invoke(document_model_, EventArgs::Empty());
}

void AddDocumentFormatServices(DocumentModel& documentModel) {
  ServiceManager* services = documentModel.Services();
  if (!services) ThrowInternalException();
  services->AddService<IDocumentContentStreams>(
      std::make_shared<DocumentContent>(documentModel));
  std::shared_ptr<DocumentImportManagerService> importers = DocumentImportManagerService::Create();
  services->AddService<IDocumentImportManagerService>(importers);
  services->AddService<IDocumentFormatRating>(importers);
  services->AddService<IDocumentExportManagerService>(DocumentExportManagerService::Create());
}

void LoadDocument(DocumentModel& documentModel, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& sourceUri) {
  auto importers = RequireService<IDocumentImportManagerService>(documentModel);
  if (format == RichEditDocumentFormat::Undefined) {
    if (auto detector = documentModel.Services()->GetService<IDocumentFormatRating>())
      format = detector->DetectFormat(&stream);
  }
  const std::shared_ptr<IDocumentImporter> importer = importers->GetImporter(format);
  if (!importer) ThrowFileFormatNotSupportedException();
  const std::unique_ptr<IImporterOptions> options = importer->SetupLoading();
  options->SetSourceUri(sourceUri);
  importer->LoadDocument(documentModel, stream, *options);
}

void LoadDocument(DocumentModel& documentModel, const std::filesystem::path& fileName,
                  RichEditDocumentFormat format) {
  FileStream stream(fileName, FileStream::Mode::Read);
  LoadDocument(documentModel, stream, format, Utf8ToUtf16(fileName.string()));
}

void SaveDocument(DocumentModel& documentModel, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& targetUri) {
  auto exporters = RequireService<IDocumentExportManagerService>(documentModel);
  const std::shared_ptr<IExporter> exporter = exporters->GetExporter(format);
  if (!exporter) ThrowFileFormatNotSupportedException();
  const std::unique_ptr<IExporterOptions> options = exporter->SetupSaving();
  options->SetTargetUri(targetUri);
  exporter->SaveDocument(documentModel, stream, *options);
}

void SaveDocument(DocumentModel& documentModel, const std::filesystem::path& fileName,
                  RichEditDocumentFormat format) {
  SaveFileAtomically(fileName, [&](Stream& stream) {
    SaveDocument(documentModel, stream, format, Utf8ToUtf16(fileName.string()));
  });
}

RichEditDocumentFormat ExportFormatFromFileName(DocumentModel& documentModel,
                                                const std::filesystem::path& fileName) {
  std::u16string extension = Utf8ToUtf16(fileName.extension().string());
  if (extension.empty()) return RichEditDocumentFormat::Undefined;
  extension = LowerAscii(extension.substr(1));
  auto exporters = RequireService<IDocumentExportManagerService>(documentModel);
  for (const std::shared_ptr<IExporter>& exporter : exporters->GetExporters())
    for (const std::u16string& candidate : exporter->Filter().Extensions())
      if (LowerAscii(candidate) == extension) return exporter->Format();
  return RichEditDocumentFormat::Undefined;
}

}  // namespace qw
