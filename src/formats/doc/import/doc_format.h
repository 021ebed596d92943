// Word 97-2003 documents in the format registries: the import descriptor, and the document
// importer that rates a stream by the compound-file signature and loads it through the model's DOC
// content loader.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/doc/import/importer_options.h"

namespace qw {

// The "Word 97-2003 Document" filter (extension "doc").
const FileDialogFilter& DocFileFilter();

class DocDocumentImporter final
    : public FormatDocumentImporterOf<RichEditDocumentFormat::Doc, DocFileFilter,
                                      DocDocumentImporterOptions> {
 public:
  // Certain for every compound file (telling a Word document from other compound files is the
  // reader's); 0 otherwise. The stream's position is kept.
  int32_t Calculate(Stream& stream) override;
  // Null for a model that is no document model.
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;
};

using ImportDocFormat = FormatImportFileFormat<RichEditDocumentFormat::Doc, DocDocumentImporter>;

// Adds and removes the DOC import descriptor; a second registration adds nothing.
void RegisterDocImportFormat();
void UnregisterDocImportFormat();

}  // namespace qw
