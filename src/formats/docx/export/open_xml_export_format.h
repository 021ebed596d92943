// DOCX in the export registry: the descriptor and the document exporter the save flow uses.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"
#include "formats/core/importer_options.h"
#include "formats/docx/import/open_xml_format.h"

namespace qw {

class OpenXmlDocumentExporter final
    : public FormatDocumentExporterOf<RichEditDocumentFormat::OpenXml, OpenXmlFileFilter,
                                      OpenXmlDocumentExporterOptions> {
 public:
  // A DOCX package can be saved with a password.
  bool SupportsEncryption() const override { return true; }
  std::unique_ptr<CustomDocumentModelExporter> CreateWriter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;
};

using ExportOpenXmlFormat =
    FormatExportFileFormat<RichEditDocumentFormat::OpenXml, OpenXmlDocumentExporter>;

void RegisterOpenXmlExportFormat();
void UnregisterOpenXmlExportFormat();

}  // namespace qw
