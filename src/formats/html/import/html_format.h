// HTML in the format registries: the document importer that rates a stream by its first element
// and loads it through the model's HTML content loader, and the import descriptor.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"

namespace qw {

// The "HyperText Markup Language Format" filter (extensions "htm" and "html").
const FileDialogFilter& HtmlFileFilter();

class HtmlDocumentImporter final : public IDocumentImporter, public IFormatRatingCalculator {
 public:
  const FileDialogFilter& Filter() const override { return HtmlFileFilter(); }
  std::unique_ptr<IImporterOptions> SetupLoading() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Html; }
  [[nodiscard]] bool LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                  IImporterOptions& options) override;
  // 16383 when the first element is an opening tag or a comment (a document type too), 0 for
  // text, leading white space, a self-closing tag or an empty stream. The position is kept.
  int32_t Calculate(Stream& stream) override;
};

class ImportHtmlFormat final
    : public FormatImportFileFormat<RichEditDocumentFormat::Html, HtmlDocumentImporter> {
 public:
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;
};

void RegisterHtmlImportFileFormat();
void UnregisterHtmlImportFileFormat();

}  // namespace qw
