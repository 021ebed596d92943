// Plain text in the format registries: its descriptors, its document importer (which rates a
// stream by its file name) and its document exporter. The bytes are read and written by the
// content interface's plain-text loader and saver.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/importer_options.h"

namespace qw {

// The shared "Text Files" filter (extension "txt").
const FileDialogFilter& PlainTextFileFilter();

class PlainTextDocumentImporter final
    : public FormatDocumentImporterOf<RichEditDocumentFormat::PlainText, PlainTextFileFilter,
                                      PlainTextDocumentImporterOptions> {
 public:
  // Certain for a file stream whose name ends in ".txt" exactly as written; 0 for anything else,
  // memory streams included.
  int32_t Calculate(Stream& stream) override;
  // Plain text has no parser object: the content interface reads it itself.
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel&, std::shared_ptr<IImporterOptions>) const override {
    return nullptr;
  }
};

class PlainTextDocumentExporter final
    : public FormatDocumentExporterOf<RichEditDocumentFormat::PlainText, PlainTextFileFilter,
                                      PlainTextDocumentExporterOptions> {
 public:
  // Options of another class are carried over into the format's own; none gives the defaults.
  std::unique_ptr<CustomDocumentModelExporter> CreateWriter(
      DocumentModel& document_model, std::shared_ptr<IExporterOptions> options) const override;
};

using ImportPlainTextFormat =
    FormatImportFileFormat<RichEditDocumentFormat::PlainText, PlainTextDocumentImporter>;
using ExportPlainTextFormat =
    FormatExportFileFormat<RichEditDocumentFormat::PlainText, PlainTextDocumentExporter>;

// Adds and removes the plain-text descriptors (import, then export).
void RegisterPlainTextFileFormats();
void UnregisterPlainTextFileFormats();

}  // namespace qw
