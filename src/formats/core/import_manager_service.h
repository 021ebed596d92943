// The document importers and exporters that one document model offers, filled from the format
// registries, and format detection by letting every importer rate a stream.
#pragma once

#include <memory>
#include <vector>

#include "formats/core/format_table.h"
#include "formats/core/import_export_services.h"

namespace qw {

template <typename TFormat, typename TResult>
class ImportManagerService : public IImportManagerService<TFormat, TResult> {
 public:
  using Importer = IImporter<TFormat, TResult>;

  std::shared_ptr<Importer> GetImporter(TFormat format) const override {
    const std::shared_ptr<Importer>* importer = importers_.Find(format);
    return importer ? *importer : nullptr;
  }
  // In the order of the open dialog's entries.
  std::vector<std::shared_ptr<Importer>> GetImporters() const override {
    std::vector<std::shared_ptr<Importer>> result;
    importers_.ForEach([&result](TFormat, const std::shared_ptr<Importer>& importer) {
      result.push_back(importer);
    });
    return result;
  }
  void RegisterImporter(std::shared_ptr<Importer> importer) override;
  void UnregisterAllImporters() override { importers_.Clear(); }
  void UnregisterImporter(const Importer* importer) override {
    if (importer) importers_.Remove(importer->Format());
  }

 private:
  FormatTable<TFormat, std::shared_ptr<Importer>> importers_;
};

// Throws "Duplicates not allowed".
[[noreturn]] void ThrowDuplicateFormat();

template <typename TFormat, typename TResult>
void ImportManagerService<TFormat, TResult>::RegisterImporter(std::shared_ptr<Importer> importer) {
  const TFormat format = importer->Format();
  if (!importers_.Add(format, std::move(importer))) ThrowDuplicateFormat();
}

class DocumentImportManagerService final
    : public ImportManagerService<RichEditDocumentFormat, bool>,
      public IDocumentFormatRating {
 public:
  // A manager holding the document importer of every registered format.
  static std::shared_ptr<DocumentImportManagerService> Create();

  RichEditDocumentFormat DetectFormat(Stream* stream) override;
  // Every importer that rates the stream above 0, best first; of equal rates the one met first
  // in table order stays first. Nothing claims the stream: one rating (PlainText, 0); no stream
  // or an empty one: one rating (Undefined, 0). The stream position is kept, also on failure.
  std::vector<RichEditDocumentFormatRating> GetFormatRatings(
      Stream* stream, RichEditDocumentFormat exclude) override;
  // Sorts the higher rate first.
  static int32_t Compare(const RichEditDocumentFormatRating& left,
                         const RichEditDocumentFormatRating& right) {
    return right.rate - left.rate;
  }
};

class DocumentExportManagerService final : public IDocumentExportManagerService {
 public:
  static std::shared_ptr<DocumentExportManagerService> Create();

  void RegisterExporter(std::shared_ptr<IExporter> exporter) override;
  void UnregisterExporter(const IExporter* exporter) override;
  void UnregisterAllExporters() override { exporters_.Clear(); }
  std::shared_ptr<IExporter> GetExporter(RichEditDocumentFormat format) const override;
  std::vector<std::shared_ptr<IExporter>> GetExporters() const override;

 private:
  FormatTable<RichEditDocumentFormat, std::shared_ptr<IExporter>> exporters_;
};

}  // namespace qw
