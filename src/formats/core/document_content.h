// The model's side of loading and saving: the content loaders and savers that the document
// importers and exporters hand their streams to, and the load and save entry points that pick the
// format's importer or exporter.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "formats/core/import_export_services.h"
#include "model/core/exceptions.h"

namespace qw {

class DocumentModel;

class DocumentContent final : public IDocumentContentStreams {
 public:
  explicit DocumentContent(DocumentModel& document_model) : document_model_(&document_model) {}

  // Reads the stream as plain text and replaces the document with it. Bytes that are no text in
  // their encoding leave the document as it was; the failure goes to the invalid-format handlers,
  // or to the caller when there are none.
  void LoadDocumentPlainTextContent(Stream& stream,
                                    PlainTextDocumentImporterOptions& options) override;
  void SaveDocumentPlainTextContent(Stream& stream,
                                    PlainTextDocumentExporterOptions& options) override;

  BeforeImportEvent& BeforeImport() { return before_import_; }
  BeforeExportEvent& BeforeExport() { return before_export_; }
  Event& AfterExport() { return after_export_; }
  RichEditInvalidFormatExceptionEvent& InvalidFormatException() {
    return invalid_format_exception_;
  }

 private:
  DocumentModel* document_model_;
  BeforeImportEvent before_import_;
  BeforeExportEvent before_export_;
  Event after_export_;
  RichEditInvalidFormatExceptionEvent invalid_format_exception_;
};

// Registers the content interface and the document import and export managers (filled from the
// format registries) with the model's services.
void AddDocumentFormatServices(DocumentModel& document_model);

// Loads the stream in the format; Undefined detects the format from the stream. Throws "File
// format is not supported" when no importer is found.
void LoadDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& source_uri);
void LoadDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format);
void SaveDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& target_uri);
// Writes a new file and renames it over the old one only when complete.
void SaveDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format);

// The format whose dialog filter lists the file's extension (case ignored); Undefined when none.
RichEditDocumentFormat ExportFormatFromFileName(DocumentModel& document_model,
                                                const std::filesystem::path& file_name);

}  // namespace qw
