#include "formats/core/file_formats.h"

#include <algorithm>
#include <vector>

#include "formats/core/document_model_importer.h"

namespace qw {
namespace {

template <typename Descriptor>
using Registry = std::vector<std::unique_ptr<Descriptor>>;

Registry<ImportFileFormat>& ImportRegistry() {
  static Registry<ImportFileFormat> registry;
  return registry;
}

Registry<ExportFileFormat>& ExportRegistry() {
  static Registry<ExportFileFormat> registry;
  return registry;
}

template <typename Descriptor>
Descriptor* Find(const Registry<Descriptor>& registry, RichEditDocumentFormat format) {
  for (const auto& descriptor : registry)
    if (descriptor->GetDocumentFormat() == format) return descriptor.get();
  return nullptr;
}

template <typename Descriptor, typename Factory>
void Register(Registry<Descriptor>& registry, RichEditDocumentFormat format,
              const Factory& create) {
  if (Find(registry, format)) return;
  registry.push_back(create());
}

template <typename Descriptor>
void Unregister(Registry<Descriptor>& registry, RichEditDocumentFormat format) {
  auto it = std::find_if(registry.begin(), registry.end(), [format](const auto& descriptor) {
    return descriptor->GetDocumentFormat() == format;
  });
  if (it != registry.end()) registry.erase(it);
  if (registry.empty()) registry.shrink_to_fit();
}

}  // namespace

void ImportFileFormats::RegisterFileFormat(RichEditDocumentFormat format, const Factory& create) {
  Register(ImportRegistry(), format, create);
}

void ImportFileFormats::UnRegisterFileFormat(RichEditDocumentFormat format) {
  Unregister(ImportRegistry(), format);
}

std::unique_ptr<DocumentModelImporter> ImportFileFormats::GetImporter(
    RichEditDocumentFormat format, CustomDocumentModel& document_model,
    std::shared_ptr<IImporterOptions> options) {
  const ImportFileFormat* descriptor = Find(ImportRegistry(), format);
  return descriptor ? descriptor->GetImporter(document_model, std::move(options)) : nullptr;
}

bool ImportFileFormats::IsFormatSupported(RichEditDocumentFormat format) {
  return Find(ImportRegistry(), format) != nullptr;
}

void ImportFileFormats::RegisterDocumentImportFormats(IDocumentImportManagerService& service) {
  for (const auto& descriptor : ImportRegistry())
    service.RegisterImporter(descriptor->GetDocumentImporter());
}

void ExportFileFormats::RegisterFileFormat(RichEditDocumentFormat format, const Factory& create) {
  Register(ExportRegistry(), format, create);
}

void ExportFileFormats::UnRegisterFileFormat(RichEditDocumentFormat format) {
  Unregister(ExportRegistry(), format);
}

std::unique_ptr<CustomDocumentModelExporter> ExportFileFormats::GetExporter(
    RichEditDocumentFormat format, DocumentModel& document_model,
    std::shared_ptr<IExporterOptions> options) {
  const ExportFileFormat* descriptor = Find(ExportRegistry(), format);
  return descriptor ? descriptor->GetExporter(document_model, std::move(options)) : nullptr;
}

bool ExportFileFormats::IsFormatSupported(RichEditDocumentFormat format) {
  return Find(ExportRegistry(), format) != nullptr;
}

std::u16string ExportFileFormats::GetFileExtension(RichEditDocumentFormat format) {
  const ExportFileFormat* descriptor = Find(ExportRegistry(), format);
  if (!descriptor) return {};
  const std::shared_ptr<IExporter> exporter = descriptor->GetDocumentExporter();
  const auto& extensions = exporter->Filter().Extensions();
  return extensions.empty() ? std::u16string() : extensions.front();
}

void ExportFileFormats::RegisterDocumentExportFormats(IDocumentExportManagerService& service) {
  for (const auto& descriptor : ExportRegistry())
    service.RegisterExporter(descriptor->GetDocumentExporter());
}

}  // namespace qw
