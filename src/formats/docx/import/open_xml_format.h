// DOCX in the format registries: the descriptor and its document importer, which rates a stream by
// its package entries (or as an encrypted package) and reads it with the DOCX parser.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"
#include "formats/docx/import/importer_options.h"

namespace qw {

const FileDialogFilter& OpenXmlFileFilter();

class OpenXmlDocumentImporter final
    : public FormatDocumentImporterOf<RichEditDocumentFormat::OpenXml, OpenXmlFileFilter,
                                      OpenXmlDocumentImporterOptions> {
 public:
  int32_t Calculate(Stream& stream) override;
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;
};

using ImportOpenXmlFormat =
    FormatImportFileFormat<RichEditDocumentFormat::OpenXml, OpenXmlDocumentImporter>;

void RegisterOpenXmlImportFormat();
void UnregisterOpenXmlImportFormat();

}  // namespace qw
