/*
 * Ties the DOC reader to the format registries: a registered descriptor leads to the importer,
 * which rates a stream and hands out the parser that fills the document model. The rating and the
 * parsing are both delegated, so no state passes between them here.
 */
#include "formats/doc/import/doc_format.h"

#include "base/exception.h"
#include "base/messages.h"
#include "formats/core/format_ratings.h"
#include "formats/doc/import/importer.h"
#include "formats/doc/import/importer_options.h"
#include "model/document/document_model.h"

namespace qw {

const FileDialogFilter& DocFileFilter() {
  // Built on the first call and shared by later ones, so its description string is looked up once.
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_DocFiles),
                                        {u"doc"});
  return kFilter;
}

void DocDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  DocumentImporterOptions::CopyFrom(source);
  // Options of another importer type pass on only the base settings; the three DOC flags then keep
  // their current values.
  if (const auto* other = dynamic_cast<const DocDocumentImporterOptions*>(&source)) {
    SetIgnoreDeletedText(other->IgnoreDeletedText());
    SetKeepBookmarksForRemovedRanges(other->KeepBookmarksForRemovedRanges());
    SetKeepPermissionsForRemovedRanges(other->KeepPermissionsForRemovedRanges());
  }
}

int32_t DocDocumentImporter::Calculate(Stream& stream) { return CalculateDocFormatRating(stream); }

std::unique_ptr<DocumentModelImporter> DocDocumentImporter::CreateParser(
    CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) const {
  return CreateDocumentModelParser<doc::Importer>(document_model, std::move(options));
}

void RegisterDocImportFormat() { ImportFileFormats::RegisterFileFormat<ImportDocFormat>(); }

void UnregisterDocImportFormat() { ImportFileFormats::UnRegisterFileFormat<ImportDocFormat>(); }

}  // namespace qw
