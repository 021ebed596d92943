// Plain text in the format registries: its descriptors, its document importer (which rates a
// stream by its file name) and its document exporter. The bytes are read and written by the
// model's plain-text loader and saver, which these hand the stream to.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"

namespace qw {

// The shared "Text Files" filter (extension "txt").
const FileDialogFilter& PlainTextFileFilter();

class PlainTextDocumentImporter final : public IDocumentImporter, public IFormatRatingCalculator {
 public:
  const FileDialogFilter& Filter() const override { return PlainTextFileFilter(); }
  std::unique_ptr<IImporterOptions> SetupLoading() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  [[nodiscard]] bool LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                  IImporterOptions& options) override;
  // Certain for a file stream whose name ends in ".txt" exactly as written; 0 for anything else,
  // memory streams included.
  int32_t Calculate(Stream& stream) override;
};

class PlainTextDocumentExporter final : public IExporter {
 public:
  const FileDialogFilter& Filter() const override { return PlainTextFileFilter(); }
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::PlainText; }
  bool SupportsEncryption() const override { return false; }
  std::unique_ptr<IExporterOptions> SetupSaving() const override;
  bool SaveDocument(CustomDocumentModel& document_model, Stream& stream,
                    IExporterOptions& options) override;
};

class ImportPlainTextFormat final
    : public FormatImportFileFormat<RichEditDocumentFormat::PlainText, PlainTextDocumentImporter> {
 public:
  // Plain text has no reader object: the model reads it itself.
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel&, std::shared_ptr<IImporterOptions>) const override {
    return nullptr;
  }
};

class ExportPlainTextFormat final
    : public FormatExportFileFormat<RichEditDocumentFormat::PlainText, PlainTextDocumentExporter> {
 public:
  std::unique_ptr<CustomDocumentModelExporter> GetExporter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;
};

// Adds and removes the plain-text descriptors (import, then export).
void RegisterPlainTextFileFormats();
void UnregisterPlainTextFileFormats();

}  // namespace qw
