/*
 * Reads the document's save options to propose a file name and format, throws for formats that are
 * not supported, and creates the helpers, which only borrow the model and must not outlive it.
 */
#include "model/document/import_export_helpers.h"

#include "base/exception.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"

namespace qw {

void DocumentImportHelper::ThrowUnsupportedFormatException() {
  ThrowFileFormatNotSupportedException();
}

std::u16string DocumentExportHelper::ProposedFileName() const {
  const DocumentSaveOptions& options = document_model_->DocumentSaveOptions();
  // Permission alone is not enough: a current name that is allowed but still empty also falls
  // through to the default name.
  if (options.CanSaveToCurrentFileName() && !options.CurrentFileName().empty())
    return options.CurrentFileName();
  return options.DefaultFileName();
}

RichEditDocumentFormat DocumentExportHelper::ProposedFormat() const {
  const DocumentSaveOptions& options = document_model_->DocumentSaveOptions();
  // Undefined marks the absence of a current format, so it is never proposed unless the default
  // itself has that value.
  if (options.CurrentFormat() != RichEditDocumentFormat::Undefined) return options.CurrentFormat();
  return options.DefaultFormat();
}

void DocumentExportHelper::ThrowUnsupportedFormatException() {
  ThrowFileFormatNotSupportedException();
}

std::unique_ptr<DocumentImportHelper> CreateDocumentImportHelper(DocumentModel& document_model) {
  return std::make_unique<DocumentImportHelper>(document_model);
}

std::unique_ptr<DocumentExportHelper> CreateDocumentExportHelper(DocumentModel& document_model,
                                                                 RichEditDocumentFormat) {
  return std::make_unique<DocumentExportHelper>(document_model);
}

}  // namespace qw
