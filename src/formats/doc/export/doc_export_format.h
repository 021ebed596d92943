// Word 97-2003 documents in the export registry: the descriptor and the document exporter the
// save flow uses.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"
#include "formats/core/importer_options.h"
#include "formats/doc/import/doc_format.h"

namespace qw {

class DocDocumentExporter final
    : public FormatDocumentExporterOf<RichEditDocumentFormat::Doc, DocFileFilter,
                                      DocDocumentExporterOptions> {
 public:
  std::unique_ptr<CustomDocumentModelExporter> CreateWriter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;

 protected:
  bool WritesOptions(const IExporterOptions&) const override { return true; }
};

using ExportDocFormat = FormatExportFileFormat<RichEditDocumentFormat::Doc, DocDocumentExporter>;

void RegisterDocExportFormat();
void UnregisterDocExportFormat();

}  // namespace qw
