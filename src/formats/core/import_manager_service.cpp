/*
 * Fills the import and export managers from the format registries and works out a stream's format
 * by letting the importers rate it. A manager built directly starts empty; Create is what
 * registers the formats. Detection takes the first entry of the sorted rating list, and the stream
 * goes back to its starting position after each rating, so that the next importer reads the same
 * bytes.
 */
#include "formats/core/import_manager_service.h"

#include <algorithm>

#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/file_formats.h"
#include "formats/core/format_ratings.h"

namespace qw {

void ThrowDuplicateFormat() {
  throw InvalidOperation(Str(StringId::RichEditExceptionDuplicatesNotAllowed));
}

std::shared_ptr<DocumentImportManagerService> DocumentImportManagerService::Create() {
  auto service = std::make_shared<DocumentImportManagerService>();
  ImportFileFormats::RegisterDocumentImportFormats(*service);
  return service;
}

RichEditDocumentFormat DocumentImportManagerService::DetectFormat(Stream* stream) {
  const std::vector<RichEditDocumentFormatRating> ratings =
      GetFormatRatings(stream, RichEditDocumentFormat::Undefined);
  return ratings.empty() ? RichEditDocumentFormat::Undefined : ratings.front().document_format;
}

std::vector<RichEditDocumentFormatRating> DocumentImportManagerService::GetFormatRatings(
    Stream* stream, RichEditDocumentFormat exclude) {
  const ImportStreamPosition start(stream);
  // Has to come before the loop, which dereferences the stream.
  if (!start.HasData()) return {{RichEditDocumentFormat::Undefined, 0}};
  struct RestoreOnExit {
    const ImportStreamPosition& start;
    // Covers the ways out that the loop's own Restore misses, such as a Calculate that throws
    // halfway through its reading.
    ~RestoreOnExit() { start.Restore(); }
  } restore{start};

  std::vector<RichEditDocumentFormatRating> ratings;
  for (const std::shared_ptr<IDocumentImporter>& importer : GetImporters()) {
    if (importer->Format() == exclude) continue;
    // An importer is rated only if its class also implements the rating interface; the others stay
    // available by format.
    auto* calculator = dynamic_cast<IFormatRatingCalculator*>(importer.get());
    if (!calculator) continue;
    const int32_t rate = calculator->Calculate(*stream);
    if (rate > 0) ratings.push_back({importer->Format(), rate});
    start.Restore();
  }
  if (ratings.empty()) return {{RichEditDocumentFormat::PlainText, 0}};
  // The list holds only positive rates, so the subtraction in Compare cannot overflow. Rates 5, 9,
  // 5 become 9, 5, 5, with the two fives still in table order.
  std::stable_sort(ratings.begin(), ratings.end(),
                   [](const auto& left, const auto& right) { return Compare(left, right) < 0; });
  return ratings;
}

std::shared_ptr<DocumentExportManagerService> DocumentExportManagerService::Create() {
  auto service = std::make_shared<DocumentExportManagerService>();
  ExportFileFormats::RegisterDocumentExportFormats(*service);
  return service;
}

void DocumentExportManagerService::RegisterExporter(std::shared_ptr<IExporter> exporter) {
  const RichEditDocumentFormat format = exporter->Format();
  // The format is read beforehand because this call moves the pointer away.
  if (!exporters_.Add(format, std::move(exporter))) ThrowDuplicateFormat();
}

void DocumentExportManagerService::UnregisterExporter(const IExporter* exporter) {
  // Removal goes by format, not by object identity: the exporter passed in only serves to name the
  // format.
  if (exporter) exporters_.Remove(exporter->Format());
}

std::shared_ptr<IExporter> DocumentExportManagerService::GetExporter(
    RichEditDocumentFormat format) const {
  const std::shared_ptr<IExporter>* exporter = exporters_.Find(format);
  return exporter ? *exporter : nullptr;
}

std::vector<std::shared_ptr<IExporter>> DocumentExportManagerService::GetExporters() const {
  std::vector<std::shared_ptr<IExporter>> result;
  exporters_.ForEach([&result](RichEditDocumentFormat, const std::shared_ptr<IExporter>& e) {
    result.push_back(e);
  });
  return result;
}

}  // namespace qw
