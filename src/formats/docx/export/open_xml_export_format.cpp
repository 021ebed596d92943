#include "formats/docx/export/open_xml_export_format.h"

#include "base/exception.h"
#include "formats/core/importer_options.h"
#include "formats/docx/export/exporter.h"
#include "formats/docx/import/open_xml_format.h"

namespace qw {

const FileDialogFilter& OpenXmlDocumentExporter::Filter() const { return OpenXmlFileFilter(); }

std::unique_ptr<IExporterOptions> OpenXmlDocumentExporter::SetupSaving() const {
  return std::make_unique<OpenXmlDocumentExporterOptions>();
}

bool OpenXmlDocumentExporter::WritesOptions(const IExporterOptions& options) const {
  return dynamic_cast<const OpenXmlDocumentExporterOptions*>(&options) != nullptr;
}

std::unique_ptr<CustomDocumentModelExporter> OpenXmlDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<docx::Exporter>(document_model, std::move(options));
}

void RegisterOpenXmlExportFormat() { ExportFileFormats::RegisterFileFormat<ExportOpenXmlFormat>(); }

void UnregisterOpenXmlExportFormat() {
  ExportFileFormats::UnRegisterFileFormat<ExportOpenXmlFormat>();
}

}  // namespace qw
