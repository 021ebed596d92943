/*
 * Gives the format registries what they need for plain text: a shared file filter, a rating by
 * file name and a factory for the writer.
 */
#include "formats/core/plain_text_format.h"

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/core/plain_text_exporter.h"

namespace qw {
const FileDialogFilter& PlainTextFileFilter() {
  // Built on the first call and kept, so the description stays the one Str returned then.
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_TextFiles),
                                        {u"txt"});
  return kFilter;
}

int32_t PlainTextDocumentImporter::Calculate(Stream& stream) {
  // The name alone decides; no bytes are read, so the stream's position does not move.
  const auto* file = dynamic_cast<const FileStream*>(&stream);
  return file && file->FileName().extension() == ".txt" ? kFormatRatingCertain : 0;
}

std::unique_ptr<CustomDocumentModelExporter> PlainTextDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  // The exporter takes only the format's own options class, hence the conversion here.
  return std::make_unique<PlainTextExporter>(
      document_model, FormatOptionsOf<PlainTextDocumentExporterOptions>(options));
}

void RegisterPlainTextFileFormats() {
  ImportFileFormats::RegisterFileFormat<ImportPlainTextFormat>();
  ExportFileFormats::RegisterFileFormat<ExportPlainTextFormat>();
}

void UnregisterPlainTextFileFormats() {
  ImportFileFormats::UnRegisterFileFormat<ImportPlainTextFormat>();
  ExportFileFormats::UnRegisterFileFormat<ExportPlainTextFormat>();
}

}  // namespace qw
