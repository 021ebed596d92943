/*
 * Registering ExportRtfFormat puts the RTF exporter in the ExportFileFormats registry, and each
 * CreateWriter call then builds a new rtf::Exporter that the caller owns and that takes over the
 * options pointer.
 */
#include "formats/rtf/export/rtf_export_format.h"

#include "base/exception.h"
#include "formats/rtf/export/exporter.h"

namespace qw {

std::unique_ptr<CustomDocumentModelExporter> RtfDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<rtf::Exporter>(document_model, std::move(options));
}

void RegisterRtfExportFormat() { ExportFileFormats::RegisterFileFormat<ExportRtfFormat>(); }

void UnregisterRtfExportFormat() { ExportFileFormats::UnRegisterFileFormat<ExportRtfFormat>(); }

}  // namespace qw
