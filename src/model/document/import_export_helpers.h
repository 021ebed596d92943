// What the open and save flows ask a document before they show their dialogs: the name and
// format to propose, and the refusal of a format that nothing here can read or write. The
// readers and writers themselves are chosen by the format layer's manager services.
#pragma once

#include <memory>
#include <string>

#include "model/core/document_format.h"

namespace qw {

class DocumentModel;

class DocumentImportHelper {
 public:
  explicit DocumentImportHelper(DocumentModel& document_model) : document_model_(&document_model) {}
  DocumentModel& Model() const { return *document_model_; }
  // "File format is not supported".
  [[noreturn]] static void ThrowUnsupportedFormatException();

 private:
  DocumentModel* document_model_;  // not owned
};

class DocumentExportHelper {
 public:
  explicit DocumentExportHelper(DocumentModel& document_model) : document_model_(&document_model) {}
  DocumentModel& Model() const { return *document_model_; }
  // The current file name when the document may be saved under it and has one, else the
  // default name.
  std::u16string ProposedFileName() const;
  // The current format unless it is undefined, else the default format.
  RichEditDocumentFormat ProposedFormat() const;
  [[noreturn]] static void ThrowUnsupportedFormatException();

 private:
  DocumentModel* document_model_;  // not owned
};

// One helper kind serves every format.
std::unique_ptr<DocumentImportHelper> CreateDocumentImportHelper(DocumentModel& document_model);
std::unique_ptr<DocumentExportHelper> CreateDocumentExportHelper(DocumentModel& document_model,
                                                                 RichEditDocumentFormat format);

}  // namespace qw
