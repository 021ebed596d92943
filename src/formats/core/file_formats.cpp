#include "formats/core/file_formats.h"

#include <algorithm>
#include <vector>

#include "base/exception.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/internal_api.h"
#include "model/document/document_model.h"

namespace qw {
namespace {

// The model's content interface, where every format of the program loads and saves.
InternalAPI& ContentOf(CustomDocumentModel& document_model) {
  auto* content = dynamic_cast<InternalAPI*>(document_model.InternalAPI());
  if (!content) ThrowFileFormatNotSupportedException();
  return *content;
}

}  // namespace

bool FormatDocumentImporter::LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                          IImporterOptions& options) {
  InternalAPI& content = ContentOf(document_model);
  if (ReadsOptions(options)) {
    content.Import(*this, stream, options);
  } else {
    const std::unique_ptr<IImporterOptions> converted = SetupLoading();
    converted->CopyFrom(options);
    converted->SetSourceUri(options.SourceUri());
    content.Import(*this, stream, *converted);
  }
  if (RemembersFormat()) content.GetDocumentModel().SetDocumentFormat(Format());
  return true;
}

bool FormatDocumentExporter::SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                                          IExporterOptions& options) {
  InternalAPI& content = ContentOf(document_model);
  if (WritesOptions(options)) {
    content.Export(*this, stream, options);
    return true;
  }
  const std::unique_ptr<IExporterOptions> converted = SetupSaving();
  converted->CopyFrom(options);
  converted->SetTargetUri(options.TargetUri());
  content.Export(*this, stream, *converted);
  // The writer may have switched to an encoding that holds every character; the caller learns it.
  options.SetActualEncoding(converted->ActualEncoding());
  return true;
}

template <typename Descriptor>
std::vector<std::unique_ptr<Descriptor>>& FileFormatRegistry<Descriptor>::Descriptors() {
  static std::vector<std::unique_ptr<Descriptor>> registry;
  return registry;
}

template <typename Descriptor>
const Descriptor* FileFormatRegistry<Descriptor>::Find(RichEditDocumentFormat format) {
  for (const auto& descriptor : Descriptors())
    if (descriptor->GetDocumentFormat() == format) return descriptor.get();
  return nullptr;
}

template <typename Descriptor>
void FileFormatRegistry<Descriptor>::RegisterFileFormat(RichEditDocumentFormat format,
                                                        const Factory& create) {
  if (Find(format)) return;
  Descriptors().push_back(create());
}

template <typename Descriptor>
void FileFormatRegistry<Descriptor>::UnRegisterFileFormat(RichEditDocumentFormat format) {
  auto& registry = Descriptors();
  auto it = std::find_if(registry.begin(), registry.end(), [format](const auto& descriptor) {
    return descriptor->GetDocumentFormat() == format;
  });
  if (it != registry.end()) registry.erase(it);
  if (registry.empty()) registry.shrink_to_fit();
}

template class FileFormatRegistry<ImportFileFormat>;
template class FileFormatRegistry<ExportFileFormat>;

std::unique_ptr<DocumentModelImporter> ImportFileFormats::GetImporter(
    RichEditDocumentFormat format, CustomDocumentModel& document_model,
    std::shared_ptr<IImporterOptions> options) {
  const ImportFileFormat* descriptor = Find(format);
  return descriptor ? descriptor->GetImporter(document_model, std::move(options)) : nullptr;
}

void ImportFileFormats::RegisterDocumentImportFormats(IDocumentImportManagerService& service) {
  for (const auto& descriptor : Descriptors())
    service.RegisterImporter(descriptor->GetDocumentImporter());
}

std::unique_ptr<CustomDocumentModelExporter> ExportFileFormats::GetExporter(
    RichEditDocumentFormat format, DocumentModel& document_model,
    std::shared_ptr<IExporterOptions> options) {
  const ExportFileFormat* descriptor = Find(format);
  return descriptor ? descriptor->GetExporter(document_model, std::move(options)) : nullptr;
}

std::u16string ExportFileFormats::GetFileExtension(RichEditDocumentFormat format) {
  const ExportFileFormat* descriptor = Find(format);
  if (!descriptor) return {};
  const std::shared_ptr<IExporter> exporter = descriptor->GetDocumentExporter();
  const auto& extensions = exporter->Filter().Extensions();
  return extensions.empty() ? std::u16string() : extensions.front();
}

void ExportFileFormats::RegisterDocumentExportFormats(IDocumentExportManagerService& service) {
  for (const auto& descriptor : Descriptors())
    service.RegisterExporter(descriptor->GetDocumentExporter());
}

}  // namespace qw
