#include "formats/core/plain_text_format.h"

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/core/plain_text_exporter.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_internal_api.h"

namespace qw {
namespace {

CustomInternalAPI& ContentStreams(CustomDocumentModel& document_model) {
  CustomInternalAPI* content = document_model.InternalAPI();
  if (!content) ThrowFileFormatNotSupportedException();
  return *content;
}

// Options of another class (a caller's own) are carried over into the format's options.
template <typename Options, typename Interface>
Options& AsFormatOptions(Interface& options, std::unique_ptr<Options>& converted) {
  if (auto* own = dynamic_cast<Options*>(&options)) return *own;
  converted = std::make_unique<Options>();
  converted->CopyFrom(options);
  return *converted;
}

// The same for options an exporter keeps; none gives the format's defaults.
std::shared_ptr<PlainTextDocumentExporterOptions> AsFormatOptions(
    std::shared_ptr<IExporterOptions> options) {
  if (auto own = std::dynamic_pointer_cast<PlainTextDocumentExporterOptions>(options)) return own;
  auto converted = std::make_shared<PlainTextDocumentExporterOptions>();
  if (options) converted->CopyFrom(*options);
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

bool PlainTextDocumentImporter::LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                             IImporterOptions& options) {
  std::unique_ptr<PlainTextDocumentImporterOptions> converted;
  ContentStreams(document_model)
      .LoadDocumentPlainTextContent(stream, AsFormatOptions(options, converted));
  return true;
}

int32_t PlainTextDocumentImporter::Calculate(Stream& stream) {
  const auto* file = dynamic_cast<const FileStream*>(&stream);
  return file && file->FileName().extension() == ".txt" ? kFormatRatingCertain : 0;
}

std::unique_ptr<IExporterOptions> PlainTextDocumentExporter::SetupSaving() const {
  return std::make_unique<PlainTextDocumentExporterOptions>();
}

bool PlainTextDocumentExporter::SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                                             IExporterOptions& options) {
  std::unique_ptr<PlainTextDocumentExporterOptions> converted;
  PlainTextDocumentExporterOptions& own = AsFormatOptions(options, converted);
  ContentStreams(document_model).SaveDocumentPlainTextContent(stream, own);
  // The saver may have switched to an encoding that holds every character; the caller learns it.
  if (converted) options.SetActualEncoding(own.ActualEncoding());
  return true;
}

std::unique_ptr<CustomDocumentModelExporter> ExportPlainTextFormat::GetExporter(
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
