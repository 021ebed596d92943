#include "formats/doc/import/importer.h"

#include <optional>

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/content_signatures.h"
#include "formats/doc/structures/doc_errors.h"
#include "model/document/document_model.h"

namespace qw::doc {

Importer::Importer(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options)
    : DocumentModelImporter(document_model, std::move(options)) {}

void Importer::ThrowInvalidFile() { ThrowInvalidDocFile(); }

void Importer::ImportCore(Stream& stream) {
  const std::optional<RecognizedContent> recognized = RecognizeContent(stream);
  const StringId refusal =
      recognized ? recognized->refusal : StringId::RichEditExceptionUnsupportedFormatException;
  if (refusal == StringId::RichEditExceptionUnsupportedDocVersion ||
      refusal == StringId::RichEditExceptionEncryptedFile)
    throw InvalidOperation(Str(refusal));
  throw RichEditException(Str(refusal));
}

}  // namespace qw::doc
