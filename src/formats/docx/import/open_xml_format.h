// DOCX in the format registries: the descriptor, its document importer (rating a stream by its
// package entries, or as an encrypted package) and the load through the model's content API.
#pragma once

#include <memory>

#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"

namespace qw {

const FileDialogFilter& OpenXmlFileFilter();

class OpenXmlDocumentImporter final : public IDocumentImporter, public IFormatRatingCalculator {
 public:
  const FileDialogFilter& Filter() const override { return OpenXmlFileFilter(); }
  std::unique_ptr<IImporterOptions> SetupLoading() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::OpenXml; }
  [[nodiscard]] bool LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                  IImporterOptions& options) override;
  int32_t Calculate(Stream& stream) override;
};

class ImportOpenXmlFormat final
    : public FormatImportFileFormat<RichEditDocumentFormat::OpenXml, OpenXmlDocumentImporter> {
 public:
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;
};

void RegisterOpenXmlImportFormat();
void UnregisterOpenXmlImportFormat();

}  // namespace qw
