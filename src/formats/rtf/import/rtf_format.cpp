/*
 * Gives the format registry what it needs for RTF: a file filter, a rating for a stream, a parser
 * for a model, and calls that add or remove the import descriptor.
 */
#include "formats/rtf/import/rtf_format.h"

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"

namespace qw {

const FileDialogFilter& RtfFileFilter() {
  // Built on the first call and kept, so the returned reference stays valid and later calls reuse
  // the description text fetched then.
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_RtfFiles),
                                        {u"rtf"});
  return kFilter;
}

int32_t RtfDocumentImporter::Calculate(Stream& stream) { return CalculateRtfFormatRating(stream); }

std::unique_ptr<DocumentModelImporter> RtfDocumentImporter::CreateParser(
    CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) const {
  return CreateDocumentModelParser<rtf::Importer>(document_model, std::move(options));
}

void RegisterRtfImportFileFormat() { ImportFileFormats::RegisterFileFormat<ImportRtfFormat>(); }

void UnregisterRtfImportFileFormat() { ImportFileFormats::UnRegisterFileFormat<ImportRtfFormat>(); }

}  // namespace qw
