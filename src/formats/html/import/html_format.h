// HTML in the format registries: the import descriptor, and the document importer that rates a
// stream by its first element and reads it with the HTML reader.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/html/import/html_importer_options.h"

namespace qw {

// The "HyperText Markup Language Format" filter (extensions "htm" and "html").
const FileDialogFilter& HtmlFileFilter();

class HtmlDocumentImporter final
    : public FormatDocumentImporterOf<RichEditDocumentFormat::Html, HtmlFileFilter,
                                      HtmlDocumentImporterOptions> {
 public:
  // 16383 when the first element is an opening tag or a comment (a document type too), 0 for
  // text, leading white space, a self-closing tag or an empty stream. The position is kept.
  int32_t Calculate(Stream& stream) override;
  // Null for a model that is no document model.
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;

 protected:
  // The reader takes any options: it copies those of another class into its own.
  bool ReadsOptions(const IImporterOptions&) const override { return true; }
};

using ImportHtmlFormat = FormatImportFileFormat<RichEditDocumentFormat::Html, HtmlDocumentImporter>;

void RegisterHtmlImportFileFormat();
void UnregisterHtmlImportFileFormat();

}  // namespace qw
