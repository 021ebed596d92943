/*
 * Binds a writer to one model, checked for null before anything reads it, and supplies the
 * defaults that concrete writers inherit or override.
 */
#include "model/export/custom_document_model_exporter.h"

#include <utility>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_document_model.h"

namespace qw {

namespace {

// Returns a reference so that the check can run inside the constructor's initialiser list.
CustomDocumentModel& RequireModel(CustomDocumentModel* document_model) {
  if (!document_model) throw ArgumentException(u"There is no document to import into");
  return *document_model;
}

}  // namespace

// document_model_ is declared before progress_indication_, so it is checked and set before
// Services() is read through it; keep that field order.
CustomDocumentModelExporter::CustomDocumentModelExporter(CustomDocumentModel* document_model,
                                                         std::shared_ptr<IExporterOptions> options)
    : document_model_(&RequireModel(document_model)),
      options_(std::move(options)),
      progress_indication_(document_model_->Services()) {}

CustomDocumentModelExporter::~CustomDocumentModelExporter() = default;

const DocumentModelUnitConverter& CustomDocumentModelExporter::UnitConverter() const {
  return document_model_->UnitConverter();
}

std::unique_ptr<ChunkedStringBuilder> CustomDocumentModelExporter::ExportSaveMemory() {
  throw NotImplemented(
      Format(Str(StringId::RichEditExceptionExportSaveMemoryNotImplemented), ClassName()));
}

}  // namespace qw
