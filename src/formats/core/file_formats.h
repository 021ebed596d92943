// The process-wide registries of the formats that can be read and written.
//
// Each format adds one import and one export descriptor through its registration function, called
// from one place at start-up (and removes them again at shut-down). The model's load and save
// entry points ask the registries for a format's reader or writer object; the manager services of
// a document are filled from them. Lookups and registration run on the main thread only.
#pragma once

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

// The descriptors of one format whose document importer or exporter is made new for each call;
// the format's reader or writer object comes from the class derived from them.
template <RichEditDocumentFormat kFormat, typename ImporterClass>
class FormatImportFileFormat : public ImportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = kFormat;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
  std::shared_ptr<IDocumentImporter> GetDocumentImporter() const override {
    return std::make_shared<ImporterClass>();
  }
};

template <RichEditDocumentFormat kFormat, typename ExporterClass>
class FormatExportFileFormat : public ExportFileFormat {
 public:
  static constexpr RichEditDocumentFormat kDocumentFormat = kFormat;
  RichEditDocumentFormat GetDocumentFormat() const override { return kDocumentFormat; }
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
