// DOCX in the export registry: the descriptor and the document exporter the save flow uses.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"

namespace qw {

class OpenXmlDocumentExporter final : public IExporter {
 public:
  const FileDialogFilter& Filter() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  // A DOCX package can be saved with a password.
  bool SupportsEncryption() const override { return true; }
  std::unique_ptr<IExporterOptions> SetupSaving() const override;
  bool SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                    IExporterOptions& options) override;
};

class ExportOpenXmlFormat final
    : public FormatExportFileFormat<RichEditDocumentFormat::OpenXml, OpenXmlDocumentExporter> {
 public:
  std::unique_ptr<CustomDocumentModelExporter> GetExporter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;
};

void RegisterOpenXmlExportFormat();
void UnregisterOpenXmlExportFormat();

}  // namespace qw
