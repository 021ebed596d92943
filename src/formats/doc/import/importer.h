// The reader of Word 97-2003 documents, as the import registry creates it for a document model.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"

namespace qw {
class DocumentModel;
}  // namespace qw

namespace qw::doc {

class Importer final : public DocumentModelImporter {
 public:
  Importer(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options);
  // "Invalid Doc file".
  [[noreturn]] void ThrowInvalidFile() override;

 protected:
  // Files of versions before Word 97 and encrypted files are refused with their errors; the
  // document content itself is not read yet, so every other file is refused as unsupported.
  void ImportCore(Stream& stream) override;
};

}  // namespace qw::doc
