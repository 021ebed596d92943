#include "formats/docx/export/open_xml_export_format.h"

#include "base/exception.h"
#include "formats/docx/export/exporter.h"

namespace qw {

std::unique_ptr<CustomDocumentModelExporter> OpenXmlDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<docx::Exporter>(document_model, std::move(options));
}

void RegisterOpenXmlExportFormat() { ExportFileFormats::RegisterFileFormat<ExportOpenXmlFormat>(); }

void UnregisterOpenXmlExportFormat() {
  ExportFileFormats::UnRegisterFileFormat<ExportOpenXmlFormat>();
}

}  // namespace qw
