/*
 * Offers DOCX to the import registry: a dialog filter, a rating of how well a stream fits, and the
 * parser that fills the document model. Rating comes first, from the package entries and then from
 * the encryption container, and CreateParser builds a new importer for a given model.
 */
#include "formats/docx/import/open_xml_format.h"

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/docx/crypto/ole_crypto_container.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/importer_options.h"

namespace qw {

// Built on the first call and shared afterwards, so the description text is looked up once.
const FileDialogFilter& OpenXmlFileFilter() {
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_OpenXmlFiles),
                                        {u"docx"});
  return kFilter;
}

int32_t OpenXmlDocumentImporter::Calculate(Stream& stream) {
  const int32_t rating = CalculateOpenXmlFormatRating(stream);
  if (rating > 0) return rating;
  // An encrypted package is a compound file; it is ours when it holds the encryption streams.
  return docx::OLECryptoContainer::IsOurStream(stream) ? kFormatRatingCertain : 0;
}

std::unique_ptr<DocumentModelImporter> OpenXmlDocumentImporter::CreateParser(
    CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) const {
  return std::make_unique<docx::Importer>(document_model, std::move(options));
}

void RegisterOpenXmlImportFormat() { ImportFileFormats::RegisterFileFormat<ImportOpenXmlFormat>(); }

// Must name the same descriptor type as the registration.
void UnregisterOpenXmlImportFormat() {
  ImportFileFormats::UnRegisterFileFormat<ImportOpenXmlFormat>();
}

}  // namespace qw
