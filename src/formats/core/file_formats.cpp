#include "formats/core/file_formats.h"

#include <algorithm>
#include <vector>

#include "formats/core/document_model_importer.h"

namespace qw {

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
