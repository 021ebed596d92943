// The helpers that run one load or save through a manager service: load a stream through a
// format's importer, find an importer from a file name, or ask the open dialog for a file and its
// importer; save through a format's exporter, or ask the save dialog. One generic import helper
// serves documents and pictures. A helper holds only the document model and lives for one call.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/core/file_dialogs.h"
#include "formats/core/import_export_services.h"
#include "formats/core/picture_importers.h"

namespace qw {

class DocumentModel;

class ImportExportHelper {
 public:
  explicit ImportExportHelper(DocumentModel& document_model) : document_model_(document_model) {}
  virtual ~ImportExportHelper() = default;
  DocumentModel& GetDocumentModel() const { return document_model_; }
  // Raises "File format is not supported".
  [[noreturn]] virtual void ThrowUnsupportedFormatException() const;
  std::u16string GetDialogFilterString(const std::vector<FileDialogFilter>& filters) const {
    return CreateFilterString(filters);
  }

 private:
  DocumentModel& document_model_;
};

// The largest file the open flow reads into memory.
inline constexpr int64_t kMaxImportFileSize = int64_t{2} << 30;

// A file chosen in the open dialog and the importer that reads it.
template <typename TFormat, typename TResult>
struct ImportSource {
  std::u16string file_name;
  std::shared_ptr<IImporter<TFormat, TResult>> importer;
  // The whole file in memory; a file above kMaxImportFileSize is refused before it is read.
  std::unique_ptr<Stream> GetStream() const;
};

template <typename TFormat, typename TResult>
class ImportHelper : public ImportExportHelper {
 public:
  using Importer = IImporter<TFormat, TResult>;
  using Manager = IImportManagerService<TFormat, TResult>;
  using Source = ImportSource<TFormat, TResult>;
  using ImportExportHelper::ImportExportHelper;

  // Reads the stream with the format's importer; the options are the importer's own, with the
  // document's stored ones copied in, the source and, when given, the encoding.
  TResult Import(Stream& stream, TFormat format, const std::u16string& source_uri,
                 const Manager* manager, std::optional<int32_t> encoding = std::nullopt);
  // By the name's extension (case ignored); with the fallback, a name no importer lists gets the
  // fallback format's importer. Null when none fits.
  std::shared_ptr<Importer> AutodetectImporter(const std::u16string& file_name,
                                               const Manager& manager, bool use_fallback) const;
  // False (documents) or null (pictures) when no importer fits.
  TResult ImportFromFileAutodetectFormat(const std::u16string& file_name, const Manager& manager);
  // The file the user chose and its importer; null when cancelled.
  std::unique_ptr<Source> InvokeImportDialog(IFileDialogs& dialogs, const Manager* manager);

  // The dialog's entries: "All Files" (*.*), "All Files" with every extension of the entries
  // after it, then each importer's filter that has an extension.
  std::vector<FileDialogFilter> CreateImportFilters(
      const std::vector<const FileDialogFilter*>& importer_filters) const;
  OpenFileDialogSettings CreateOpenFileDialog(const std::vector<FileDialogFilter>& filters) const;
  std::vector<const FileDialogFilter*> GetImporterFilters(const Manager& manager) const;
  // By extension, then by the position in the importer list, then by the fallback format.
  std::shared_ptr<Importer> ChooseImporter(const std::u16string& file_name, int32_t filter_position,
                                           const std::vector<std::shared_ptr<Importer>>& importers,
                                           bool use_fallback) const;

 protected:
  virtual void ApplyEncoding(IImporterOptions& options, int32_t encoding) const = 0;
  virtual TFormat GetFallbackFormat() const = 0;
  // The document's stored options for the format; null for none.
  virtual const IImporterOptions* GetPredefinedOptions(TFormat format) const = 0;
  virtual TFormat GetUndefinedFormat() const = 0;
  virtual bool IsFormatEqual(TFormat a, TFormat b) const { return a == b; }
};

class DocumentImportHelper final : public ImportHelper<RichEditDocumentFormat, bool> {
 public:
  using ImportHelper::ImportHelper;

 protected:
  void ApplyEncoding(IImporterOptions& options, int32_t encoding) const override;
  RichEditDocumentFormat GetFallbackFormat() const override {
    return RichEditDocumentFormat::PlainText;
  }
  // The document keeps no per-format import options yet.
  const IImporterOptions* GetPredefinedOptions(RichEditDocumentFormat) const override {
    return nullptr;
  }
  RichEditDocumentFormat GetUndefinedFormat() const override {
    return RichEditDocumentFormat::Undefined;
  }
};

class ImageImportHelper : public ImportHelper<OfficeImageFormat, PictureImporterResult> {
 public:
  using ImportHelper::ImportHelper;

 protected:
  void ApplyEncoding(IImporterOptions&, int32_t) const override {}
  OfficeImageFormat GetFallbackFormat() const override { return OfficeImageFormat::None; }
  const IImporterOptions* GetPredefinedOptions(OfficeImageFormat) const override { return nullptr; }
  OfficeImageFormat GetUndefinedFormat() const override { return OfficeImageFormat::None; }
};

class RichEditImageImportHelper final : public ImageImportHelper {
 public:
  using ImageImportHelper::ImageImportHelper;
};

// A file chosen in the save dialog and the exporter that writes it.
struct ExportTarget {
  std::u16string file_name;
  std::shared_ptr<IExporter> exporter;
};

// The exporters a save dialog offers, when not all of them.
using ExportersCalculator =
    std::function<std::vector<std::shared_ptr<IExporter>>(const IExportManagerService&)>;

class ExportHelper : public ImportExportHelper {
 public:
  using ImportExportHelper::ImportExportHelper;

  // Writes with the format's exporter. A document with a password saved in a format that cannot
  // keep it asks first (when there are dialogs to ask with); No ends the save silently and
  // writes nothing (returns false).
  bool Export(Stream& stream, RichEditDocumentFormat format, const std::u16string& target_uri,
              const IExportManagerService* manager, IFileDialogs* dialogs = nullptr,
              std::optional<int32_t> encoding = std::nullopt);
  // The file the user chose and its exporter; null when cancelled.
  std::unique_ptr<ExportTarget> InvokeExportDialog(IFileDialogs& dialogs,
                                                   const IExportManagerService* manager,
                                                   const ExportersCalculator& calculator = {});

  // Where the default format's exporter stands among the exporters; 0 when nowhere.
  int32_t GetDefaultFilterIndex(const std::vector<std::shared_ptr<IExporter>>& exporters) const;
  std::vector<FileDialogFilter> CreateExportFilters(
      const std::vector<std::shared_ptr<IExporter>>& exporters) const;
  SaveFileDialogSettings CreateSaveFileDialog(const std::vector<FileDialogFilter>& filters,
                                              int32_t filter_position) const;
  // By the name's extension (case ignored), else the exporter at the position.
  std::shared_ptr<IExporter> ChooseExporter(
      const std::u16string& file_name, int32_t filter_position,
      const std::vector<std::shared_ptr<IExporter>>& exporters) const;
  static std::u16string GetInitialDirectory(const std::u16string& file_name);
  static std::u16string GetFileNameWithoutExtension(const std::u16string& file_name);

 protected:
  virtual void ApplyEncoding(IExporterOptions& options, int32_t encoding) const = 0;
  virtual RichEditDocumentFormat GetDefaultFormat() const = 0;
  virtual std::u16string GetDefaultFileName() const = 0;
  virtual const IExporterOptions* GetPredefinedOptions(RichEditDocumentFormat format) const = 0;
  virtual void PreprocessContentBeforeExport(RichEditDocumentFormat format) = 0;
};

class DocumentExportHelper final : public ExportHelper {
 public:
  using ExportHelper::ExportHelper;
  // What the save dialog proposes: the current format unless Undefined, else the default one;
  // the current name when the document may be saved there and has one, else the default name.
  RichEditDocumentFormat GetDefaultFormat() const override;
  std::u16string GetDefaultFileName() const override;

 protected:
  void ApplyEncoding(IExporterOptions& options, int32_t encoding) const override;
  // The document keeps no per-format export options yet.
  const IExporterOptions* GetPredefinedOptions(RichEditDocumentFormat) const override {
    return nullptr;
  }
  // Where the document's capabilities allow no fields, every field of every referenced story
  // becomes its result text, whatever the format: a file must not bring back what the document
  // may not hold. No format asks for more.
  void PreprocessContentBeforeExport(RichEditDocumentFormat format) override;
};

// One helper kind serves every format.
std::unique_ptr<DocumentImportHelper> CreateDocumentImportHelper(DocumentModel& document_model);
std::unique_ptr<DocumentExportHelper> CreateDocumentExportHelper(DocumentModel& document_model,
                                                                 RichEditDocumentFormat format);

}  // namespace qw
