// Word 97-2003 documents in the format registries: the import descriptor, and the document
// importer that rates a stream by the compound-file signature and loads it through the model's DOC
// content loader.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"

namespace qw {

// The "Word 97-2003 Document" filter (extension "doc").
const FileDialogFilter& DocFileFilter();

class DocDocumentImporter final : public FormatDocumentImporter {
 public:
  const FileDialogFilter& Filter() const override { return DocFileFilter(); }
  std::unique_ptr<IImporterOptions> SetupLoading() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Doc; }
  // Certain for every compound file (telling a Word document from other compound files is the
  // reader's); 0 otherwise. The stream's position is kept.
  int32_t Calculate(Stream& stream) override;
  // Null for a model that is no document model.
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;

 protected:
  bool ReadsOptions(const IImporterOptions& options) const override;
};

using ImportDocFormat = FormatImportFileFormat<RichEditDocumentFormat::Doc, DocDocumentImporter>;

// Adds and removes the DOC import descriptor; a second registration adds nothing.
void RegisterDocImportFormat();
void UnregisterDocImportFormat();

}  // namespace qw
