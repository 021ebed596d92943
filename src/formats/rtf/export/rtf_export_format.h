// RTF in the export registry: the descriptor and the document exporter the save flow uses.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/rtf_format.h"

namespace qw {

class RtfDocumentExporter final
    : public FormatDocumentExporterOf<RichEditDocumentFormat::Rtf, RtfFileFilter,
                                      RtfDocumentExporterOptions> {
 public:
  std::unique_ptr<CustomDocumentModelExporter> CreateWriter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;

 protected:
  // The writer takes any options: it copies those of another class into its own.
  bool WritesOptions(const IExporterOptions&) const override { return true; }
};

using ExportRtfFormat = FormatExportFileFormat<RichEditDocumentFormat::Rtf, RtfDocumentExporter>;

void RegisterRtfExportFormat();
void UnregisterRtfExportFormat();

}  // namespace qw
