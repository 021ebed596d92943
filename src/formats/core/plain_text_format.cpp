#include "formats/core/plain_text_format.h"

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/core/plain_text_exporter.h"

namespace qw {
namespace {

// Options of another class (a caller's own) are carried over into the format's options; none
// gives the format's defaults.
std::shared_ptr<PlainTextDocumentExporterOptions> AsFormatOptions(
    std::shared_ptr<IExporterOptions> options) {
  if (auto own = std::dynamic_pointer_cast<PlainTextDocumentExporterOptions>(options)) return own;
  auto converted = std::make_shared<PlainTextDocumentExporterOptions>();
  if (options) {
    converted->CopyFrom(*options);
    converted->SetTargetUri(options->TargetUri());
  }
  return converted;
}

}  // namespace

const FileDialogFilter& PlainTextFileFilter() {
  static const FileDialogFilter kFilter(Str(StringId::RichEditFileFilterDescription_TextFiles),
                                        {u"txt"});
  return kFilter;
}

std::unique_ptr<IImporterOptions> PlainTextDocumentImporter::SetupLoading() const {
  return std::make_unique<PlainTextDocumentImporterOptions>();
}

bool PlainTextDocumentImporter::ReadsOptions(const IImporterOptions& options) const {
  return dynamic_cast<const PlainTextDocumentImporterOptions*>(&options) != nullptr;
}

int32_t PlainTextDocumentImporter::Calculate(Stream& stream) {
  const auto* file = dynamic_cast<const FileStream*>(&stream);
  return file && file->FileName().extension() == ".txt" ? kFormatRatingCertain : 0;
}

std::unique_ptr<IExporterOptions> PlainTextDocumentExporter::SetupSaving() const {
  return std::make_unique<PlainTextDocumentExporterOptions>();
}

bool PlainTextDocumentExporter::WritesOptions(const IExporterOptions& options) const {
  return dynamic_cast<const PlainTextDocumentExporterOptions*>(&options) != nullptr;
}

std::unique_ptr<CustomDocumentModelExporter> PlainTextDocumentExporter::CreateWriter(
    DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const {
  return std::make_unique<PlainTextExporter>(document_model, AsFormatOptions(std::move(options)));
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
