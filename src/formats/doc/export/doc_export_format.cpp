/*
 * Hooks the Word 97-2003 writer into the export registry; the caller's options are passed on
 * unconverted, so doc::Exporter checks their class itself.
 */
#include "formats/doc/export/doc_export_format.h"

#include "formats/doc/export/exporter.h"

namespace qw {

std::unique_ptr<CustomDocumentModelExporter> DocDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<doc::Exporter>(document_model, std::move(options));
}

void RegisterDocExportFormat() { ExportFileFormats::RegisterFileFormat<ExportDocFormat>(); }

void UnregisterDocExportFormat() { ExportFileFormats::UnRegisterFileFormat<ExportDocFormat>(); }

}  // namespace qw
