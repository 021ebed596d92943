#include "formats/core/document_content.h"

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/content_signatures.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_export_helpers.h"
#include "formats/core/import_manager_service.h"
#include "formats/core/internal_api.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_service_registry.h"

namespace qw {
namespace {

template <typename T>
std::shared_ptr<T> RequireService(DocumentModel& document_model) {
  ServiceManager* services = document_model.Services();
  std::shared_ptr<T> service = services ? services->GetService<T>() : nullptr;
  if (!service) ThrowFileFormatNotSupportedException();
  return service;
}

// The registered importers' best rating. When none claims the stream, what its content says it
// is: a format without a registered reader is refused with that format's error rather than read
// as text. An empty stream is an empty plain text.
RichEditDocumentFormat DetectFormat(DocumentModel& document_model,
                                    const IDocumentImportManagerService& importers,
                                    Stream& stream) {
  if (stream.Size() == 0) return RichEditDocumentFormat::PlainText;
  auto detector = document_model.Services()->GetService<IDocumentFormatRating>();
  if (!detector) return RichEditDocumentFormat::Undefined;
  const std::vector<RichEditDocumentFormatRating> ratings =
      detector->GetFormatRatings(&stream, RichEditDocumentFormat::Undefined);
  const RichEditDocumentFormatRating best =
      ratings.empty() ? RichEditDocumentFormatRating{} : ratings.front();
  if (best.rate > 0 || best.document_format != RichEditDocumentFormat::PlainText)
    return best.document_format;
  const std::optional<RecognizedContent> recognized = RecognizeContent(stream);
  if (!recognized) return RichEditDocumentFormat::PlainText;
  if (importers.GetImporter(recognized->format)) return recognized->format;
  throw RichEditException(Str(recognized->refusal));
}

}  // namespace

const DocumentServiceFactories& DocumentFormatServiceFactories() {
  static const DocumentServiceFactories kFactories = [] {
    DocumentServiceFactories result;
    result.import_manager = []() -> std::shared_ptr<IDocumentImportManagerService> {
      return DocumentImportManagerService::Create();
    };
    result.export_manager = []() -> std::shared_ptr<IDocumentExportManagerService> {
      return DocumentExportManagerService::Create();
    };
    // The importers also rate streams for format detection.
    result.format_services = [](DocumentModel& document_model) {
      std::shared_ptr<IDocumentFormatRating> rating =
          std::dynamic_pointer_cast<IDocumentFormatRating>(
              document_model.ServiceRegistry().GetImportManagerService());
      if (rating) document_model.Services()->AddService<IDocumentFormatRating>(std::move(rating));
    };
    result.internal_api = [](DocumentModel& document_model) -> std::unique_ptr<CustomInternalAPI> {
      return std::make_unique<InternalAPI>(document_model);
    };
    return result;
  }();
  return kFactories;
}

void AddDocumentFormatServices(DocumentModel& document_model) {
  if (!document_model.Services()) ThrowInternalException();
  document_model.ServiceRegistry().AddServiceFactories(DocumentFormatServiceFactories());
}

void LoadDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& source_uri) {
  auto importers = RequireService<IDocumentImportManagerService>(document_model);
  if (format == RichEditDocumentFormat::Undefined)
    format = DetectFormat(document_model, *importers, stream);
  const bool modified = document_model.Modified();
  DocumentImportHelper(document_model).Import(stream, format, source_uri, importers.get());
  if (document_model.Modified() != modified)
    document_model.Events().ModifiedChanged().Invoke(&document_model, EventArgs::Empty());
}

// A file opened by name goes to the reader its extension names first, the ratings decide only
// when none does: an encrypted .docx is a compound file, which the DOC reader would claim.
void LoadDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format) {
  if (format == RichEditDocumentFormat::Undefined)
    format = AutodetectDocumentFormat(document_model, file_name, false);
  FileStream stream(file_name, FileStream::Mode::Read);
  LoadDocument(document_model, stream, format, Utf8ToUtf16(file_name.string()));
}

void SaveDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& target_uri) {
  auto exporters = RequireService<IExportManagerService>(document_model);
  DocumentExportHelper(document_model).Export(stream, format, target_uri, exporters.get());
}

void SaveDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format) {
  SaveFileAtomically(file_name, [&](Stream& stream) {
    SaveDocument(document_model, stream, format, Utf8ToUtf16(file_name.string()));
  });
}

RichEditDocumentFormat AutodetectDocumentFormat(DocumentModel& document_model,
                                                const std::filesystem::path& file_name,
                                                bool use_default_format) {
  ServiceManager* services = document_model.Services();
  auto importers = services ? services->GetService<IDocumentImportManagerService>() : nullptr;
  if (!importers) return RichEditDocumentFormat::Undefined;
  const std::shared_ptr<IDocumentImporter> importer =
      DocumentImportHelper(document_model)
          .AutodetectImporter(Utf8ToUtf16(file_name.string()), *importers, use_default_format);
  return importer ? importer->Format() : RichEditDocumentFormat::Undefined;
}

RichEditDocumentFormat ExportFormatFromFileName(DocumentModel& document_model,
                                                const std::filesystem::path& file_name) {
  auto exporters = RequireService<IDocumentExportManagerService>(document_model);
  const std::shared_ptr<IExporter> exporter =
      DocumentExportHelper(document_model)
          .ChooseExporter(Utf8ToUtf16(file_name.string()), -1, exporters->GetExporters());
  return exporter ? exporter->Format() : RichEditDocumentFormat::Undefined;
}

}  // namespace qw
