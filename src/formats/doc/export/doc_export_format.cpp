#include "formats/doc/export/doc_export_format.h"

#include "formats/doc/export/exporter.h"
#include "formats/doc/import/doc_format.h"

namespace qw {

const FileDialogFilter& DocDocumentExporter::Filter() const { return DocFileFilter(); }

std::unique_ptr<IExporterOptions> DocDocumentExporter::SetupSaving() const {
  return std::make_unique<DocDocumentExporterOptions>();
}

std::unique_ptr<CustomDocumentModelExporter> DocDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<doc::Exporter>(document_model, std::move(options));
}

void RegisterDocExportFormat() { ExportFileFormats::RegisterFileFormat<ExportDocFormat>(); }

void UnregisterDocExportFormat() { ExportFileFormats::UnRegisterFileFormat<ExportDocFormat>(); }

}  // namespace qw
