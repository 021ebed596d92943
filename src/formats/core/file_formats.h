// The process-wide registries of the formats that can be read and written, and the bases of the
// program's own document importers and exporters.
//
// Each format adds one import and one export descriptor through its registration function, called
// from one place at start-up (and removes them again at shut-down). The manager services of a
// document are filled from the registries with each descriptor's document importer or exporter.
// A load or a save picks the format's importer or exporter once, from the manager; the program's
// own ones (FormatDocumentImporter, FormatDocumentExporter) then hand the stream to the content
// interface of this layer, which runs the parser or writer the same object makes: a format says
// how it is rated, which options it reads with and which parser it has, and never calls back into
// the model. Lookups and registration run on the main thread only.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/core/import_export_services.h"
#include "model/core/document_format.h"

namespace qw {

class CustomDocumentModel;
class CustomDocumentModelExporter;
class DocumentModel;
class DocumentModelImporter;

// The document importer of one of the program's formats. Every such format loads the same way: the
// content interface raises BeforeImport, opens the format's update and recovery bracket and runs
// the parser CreateParser makes on the stream.
class FormatDocumentImporter : public IDocumentImporter, public IFormatRatingCalculator {
 public:
  // Options of a class the format does not read are copied into the format's own first. Fails
  // with "File format is not supported" when the model has no content interface.
  [[nodiscard]] bool LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                  IImporterOptions& options) final;
  // A new parser of the format for one load; null for a format the content interface reads
  // itself (plain text).
  virtual std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) const = 0;
  // Saving without a format asked for keeps the format the document came in (RTF so far).
  virtual bool RemembersFormat() const { return false; }

 protected:
  // Whether the parser takes these options as they are.
  virtual bool ReadsOptions(const IImporterOptions& options) const = 0;
};

// The document exporter of one of the program's formats; every such format saves the same way:
// the content interface raises BeforeExport, runs the writer CreateWriter makes and raises
// AfterExport.
class FormatDocumentExporter : public IExporter {
 public:
  // Options of a class the format does not write with are copied into the format's own first;
  // the encoding the writer settled on is copied back. Fails with "File format is not supported"
  // when the model has no content interface.
  bool SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                    IExporterOptions& options) final;
  // A new writer of the format for one save.
  virtual std::unique_ptr<CustomDocumentModelExporter> CreateWriter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const = 0;

 protected:
  virtual bool WritesOptions(const IExporterOptions& options) const = 0;
};

// What a format's document importer answers from its format, its dialog filter and its options
// class alone: it sets up options of that class and reads only those as they are.
template <RichEditDocumentFormat kFormat, const FileDialogFilter& (*kFilter)(), typename Options>
class FormatDocumentImporterOf : public FormatDocumentImporter {
 public:
  const FileDialogFilter& Filter() const override { return kFilter(); }
  RichEditDocumentFormat Format() const override { return kFormat; }
  std::unique_ptr<IImporterOptions> SetupLoading() const override {
    return std::make_unique<Options>();
  }

 protected:
  bool ReadsOptions(const IImporterOptions& options) const override {
    return dynamic_cast<const Options*>(&options) != nullptr;
  }
};

// The same for a format's document exporter, which keeps no password protection unless it says.
template <RichEditDocumentFormat kFormat, const FileDialogFilter& (*kFilter)(), typename Options>
class FormatDocumentExporterOf : public FormatDocumentExporter {
 public:
  const FileDialogFilter& Filter() const override { return kFilter(); }
  RichEditDocumentFormat Format() const override { return kFormat; }
  bool SupportsEncryption() const override { return false; }
  std::unique_ptr<IExporterOptions> SetupSaving() const override {
    return std::make_unique<Options>();
  }

 protected:
  bool WritesOptions(const IExporterOptions& options) const override {
    return dynamic_cast<const Options*>(&options) != nullptr;
  }
};

class ImportFileFormat {
 public:
  virtual ~ImportFileFormat() = default;
  virtual RichEditDocumentFormat GetDocumentFormat() const = 0;
  // A new reader object owned by the caller; nullptr when the format has none.
  virtual std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options) const = 0;
  virtual std::shared_ptr<IDocumentImporter> GetDocumentImporter() const = 0;
};

class ExportFileFormat {
 public:
  virtual ~ExportFileFormat() = default;
  virtual RichEditDocumentFormat GetDocumentFormat() const = 0;
  // Writers read the whole model (its stories, sections and settings), so they take it typed.
  virtual std::unique_ptr<CustomDocumentModelExporter> GetExporter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const = 0;
  virtual std::shared_ptr<IExporter> GetDocumentExporter() const = 0;
};

// The descriptors of one of the program's formats: the document importer or exporter, made new
// for each call, and its parser or writer, so that the registry and the manager read and write
// alike.
template <RichEditDocumentFormat kFormat, std::derived_from<FormatDocumentImporter> ImporterClass>
class FormatImportFileFormat final : public ImportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = kFormat;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override {
    return ImporterClass().CreateParser(document_model, std::move(options));
  }
  std::shared_ptr<IDocumentImporter> GetDocumentImporter() const override {
    return std::make_shared<ImporterClass>();
  }
};

template <RichEditDocumentFormat kFormat, std::derived_from<FormatDocumentExporter> ExporterClass>
class FormatExportFileFormat final : public ExportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = kFormat;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
  std::unique_ptr<CustomDocumentModelExporter> GetExporter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override {
    return ExporterClass().CreateWriter(document_model, std::move(options));
  }
  std::shared_ptr<IExporter> GetDocumentExporter() const override {
    return std::make_shared<ExporterClass>();
  }
};

// A descriptor class: its format, known before an instance exists, and how to make one.
template <typename T>
concept FileFormatDescriptor = requires {
  { T::kDocumentFormat } -> std::convertible_to<RichEditDocumentFormat>;
};

// What the import and the export registry share: the descriptors of one kind, by format.
template <typename Descriptor>
class FileFormatRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Descriptor>()>;

  // The first registration of a format wins; later ones are ignored.
  static void RegisterFileFormat(RichEditDocumentFormat format, const Factory& create);
  // Removes the descriptor registered for the format, whichever class registered it.
  static void UnRegisterFileFormat(RichEditDocumentFormat format);
  template <FileFormatDescriptor T>
  static void RegisterFileFormat() {
    RegisterFileFormat(T::kDocumentFormat, [] { return std::make_unique<T>(); });
  }
  template <FileFormatDescriptor T>
  static void UnRegisterFileFormat() {
    UnRegisterFileFormat(T::kDocumentFormat);
  }
  static bool IsFormatSupported(RichEditDocumentFormat format) { return Find(format) != nullptr; }

 protected:
  // In registration order.
  static std::vector<std::unique_ptr<Descriptor>>& Descriptors();
  static const Descriptor* Find(RichEditDocumentFormat format);
};
extern template class FileFormatRegistry<ImportFileFormat>;
extern template class FileFormatRegistry<ExportFileFormat>;

class ImportFileFormats : public FileFormatRegistry<ImportFileFormat> {
 public:
  static std::unique_ptr<DocumentModelImporter> GetImporter(
      RichEditDocumentFormat format, CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options);
  // Registers every descriptor's document importer with the manager, in registration order.
  static void RegisterDocumentImportFormats(IDocumentImportManagerService& service);
};

class ExportFileFormats : public FileFormatRegistry<ExportFileFormat> {
 public:
  static std::unique_ptr<CustomDocumentModelExporter> GetExporter(
      RichEditDocumentFormat format, DocumentModel& document_model,
      std::shared_ptr<IExporterOptions> options);
  // The first extension of the format's dialog filter, without a dot; empty when the format is
  // not registered.
  static std::u16string GetFileExtension(RichEditDocumentFormat format);
  static void RegisterDocumentExportFormats(IDocumentExportManagerService& service);
};

}  // namespace qw
