// DOCX in the format registries: the descriptor and its document importer, which rates a stream by
// its package entries (or as an encrypted package) and reads it with the DOCX parser.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"

namespace qw {

const FileDialogFilter& OpenXmlFileFilter();

class OpenXmlDocumentImporter final : public FormatDocumentImporter {
 public:
  const FileDialogFilter& Filter() const override { return OpenXmlFileFilter(); }
  std::unique_ptr<IImporterOptions> SetupLoading() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  int32_t Calculate(Stream& stream) override;
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;

 protected:
  bool ReadsOptions(const IImporterOptions& options) const override;
};

using ImportOpenXmlFormat =
    FormatImportFileFormat<RichEditDocumentFormat::OpenXml, OpenXmlDocumentImporter>;

void RegisterOpenXmlImportFormat();
void UnregisterOpenXmlImportFormat();

}  // namespace qw
