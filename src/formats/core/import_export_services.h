// The interfaces through which the model loads and saves documents: document importers and
// exporters (one small object per format), the manager services that hold them per document
// model, format detection by rating, and the content loaders and savers of the model that the
// importers and exporters hand their streams to.
//
// The model declares them; the import/export framework (src/formats/core) implements them, so the
// model never links upward.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/core/importer_options.h"
#include "model/core/document_format.h"

namespace qw {

class CustomDocumentModel;
class Stream;

// An entry of the open and save dialogs: a description and the extensions, without dots.
class FileDialogFilter {
 public:
  FileDialogFilter() = default;
  FileDialogFilter(std::u16string description, std::vector<std::u16string> extensions)
      : description_(std::move(description)), extensions_(std::move(extensions)) {}
  virtual ~FileDialogFilter() = default;
  FileDialogFilter(const FileDialogFilter&) = default;
  FileDialogFilter& operator=(const FileDialogFilter&) = default;

  // "All Files" (*.*), and the filter with no extension.
  static const FileDialogFilter& AllFiles();
  static const FileDialogFilter& Empty();

  const std::u16string& Description() const { return description_; }
  void SetDescription(std::u16string value) { description_ = std::move(value); }
  const std::vector<std::u16string>& Extensions() const { return extensions_; }
  std::vector<std::u16string>& Extensions() { return extensions_; }

  // "*.htm; *.html".
  virtual void AppendExtensions(std::u16string& text) const;
  virtual void AppendExtension(std::u16string& text, std::u16string_view extension) const;
  // The dialog's entry: "HyperText Markup Language Format (*.htm; *.html)|*.htm; *.html".
  virtual std::u16string FormatFilter() const;
  // The entry, or the "All Files" entry for a filter without extensions.
  std::u16string ToString() const;

 private:
  std::u16string description_;
  std::vector<std::u16string> extensions_;
};

// The entries of one dialog, joined with "|"; empty for no entries.
std::u16string CreateFilterString(const std::vector<FileDialogFilter>& filters);

class ICustomImporter {
 public:
  virtual ~ICustomImporter() = default;
  // A shared filter, alive as long as the format is registered.
  virtual const FileDialogFilter& Filter() const = 0;
  // A new options object of the format's importer options class.
  virtual std::unique_ptr<IImporterOptions> SetupLoading() const = 0;
};

template <typename TFormat, typename TResult>
class IImporter : public ICustomImporter {
 public:
  virtual TFormat Format() const = 0;
  [[nodiscard]] virtual TResult LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                             IImporterOptions& options) = 0;
};

using IDocumentImporter = IImporter<RichEditDocumentFormat, bool>;

class IExporter {
 public:
  virtual ~IExporter() = default;
  virtual const FileDialogFilter& Filter() const = 0;
  virtual RichEditDocumentFormat Format() const = 0;
  virtual bool FormatEquals(RichEditDocumentFormat format) const { return format == Format(); }
  // True when the format can keep the document's password protection.
  virtual bool SupportsEncryption() const = 0;
  virtual std::unique_ptr<IExporterOptions> SetupSaving() const = 0;
  virtual bool SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                            IExporterOptions& options) = 0;
};

// How strongly a document importer claims a stream; 0 is no claim. The stream position may move.
class IFormatRatingCalculator {
 public:
  virtual ~IFormatRatingCalculator() = default;
  virtual int32_t Calculate(Stream& stream) = 0;
};

struct RichEditDocumentFormatRating {
  RichEditDocumentFormat document_format = RichEditDocumentFormat::Undefined;
  int32_t rate = 0;
  friend bool operator==(const RichEditDocumentFormatRating&,
                         const RichEditDocumentFormatRating&) = default;
};

class IFormatDetector {
 public:
  virtual ~IFormatDetector() = default;
  // The best-rated format; PlainText when nothing claims the stream, Undefined when it is absent
  // or empty. The stream position is kept.
  virtual RichEditDocumentFormat DetectFormat(Stream* stream) = 0;
};

class IDocumentFormatRating : public IFormatDetector {
 public:
  // Every positive rating, best first, leaving out `exclude`.
  virtual std::vector<RichEditDocumentFormatRating> GetFormatRatings(
      Stream* stream, RichEditDocumentFormat exclude) = 0;
};

template <typename TFormat, typename TResult>
class IImportManagerService {
 public:
  using Importer = IImporter<TFormat, TResult>;
  virtual ~IImportManagerService() = default;
  virtual std::shared_ptr<Importer> GetImporter(TFormat format) const = 0;
  virtual std::vector<std::shared_ptr<Importer>> GetImporters() const = 0;
  // Throws "Duplicates not allowed" when the format has an importer already.
  virtual void RegisterImporter(std::shared_ptr<Importer> importer) = 0;
  virtual void UnregisterAllImporters() = 0;
  virtual void UnregisterImporter(const Importer* importer) = 0;
};

using IDocumentImportManagerService = IImportManagerService<RichEditDocumentFormat, bool>;

// The exporters one document model offers, one per format.
class IExportManagerService {
 public:
  virtual ~IExportManagerService() = default;
  virtual void RegisterExporter(std::shared_ptr<IExporter> exporter) = 0;
  virtual void UnregisterExporter(const IExporter* exporter) = 0;
  virtual void UnregisterAllExporters() = 0;
  virtual std::shared_ptr<IExporter> GetExporter(RichEditDocumentFormat format) const = 0;
  virtual std::vector<std::shared_ptr<IExporter>> GetExporters() const = 0;
};

// Exporters write only document formats: the document export manager is the one kind there is,
// and the model's services hold it under this name.
using IDocumentExportManagerService = IExportManagerService;

}  // namespace qw
