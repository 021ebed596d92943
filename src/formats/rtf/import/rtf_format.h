// RTF in the format registries: the import descriptor, and the document importer that rates a
// stream by its first bytes and loads it through the model's RTF content loader.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_export_services.h"

namespace qw {

// The "Rich Text Format" filter (extension "rtf").
const FileDialogFilter& RtfFileFilter();

class RtfDocumentImporter final : public IDocumentImporter, public IFormatRatingCalculator {
 public:
  const FileDialogFilter& Filter() const override { return RtfFileFilter(); }
  std::unique_ptr<IImporterOptions> SetupLoading() const override;
  RichEditDocumentFormat Format() const override { return RichEditDocumentFormat::Rtf; }
  [[nodiscard]] bool LoadDocument(CustomDocumentModel& document_model, Stream& stream,
                                  IImporterOptions& options) override;
  // Certain when the stream starts with "{\rtf" exactly (case counts); 0 otherwise. The
  // stream's position is kept.
  int32_t Calculate(Stream& stream) override;
};

class ImportRtfFormat final
    : public FormatImportFileFormat<RichEditDocumentFormat::Rtf, RtfDocumentImporter> {
 public:
  std::unique_ptr<DocumentModelImporter> GetImporter(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;
};

// Adds and removes the RTF import descriptor (the writer registers its own).
void RegisterRtfImportFileFormat();
void UnregisterRtfImportFileFormat();

}  // namespace qw
