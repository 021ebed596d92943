// RTF in the format registries: the import descriptor, and the document importer that rates a
// stream by its first bytes and reads it with the RTF parser.
#pragma once

#include <memory>

#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/importer_options.h"

namespace qw {

// The "Rich Text Format" filter (extension "rtf").
const FileDialogFilter& RtfFileFilter();

class RtfDocumentImporter final
    : public FormatDocumentImporterOf<RichEditDocumentFormat::Rtf, RtfFileFilter,
                                      RtfDocumentImporterOptions> {
 public:
  // Certain when the stream starts with "{\rtf" exactly (case counts); 0 otherwise. The
  // stream's position is kept.
  int32_t Calculate(Stream& stream) override;
  // Null for a model that is no document model.
  std::unique_ptr<DocumentModelImporter> CreateParser(
      CustomDocumentModel& document_model,
      std::shared_ptr<IImporterOptions> options) const override;
  bool RemembersFormat() const override { return true; }

 protected:
  // The parser takes any options: it copies those of another class into its own.
  bool ReadsOptions(const IImporterOptions&) const override { return true; }
};

using ImportRtfFormat = FormatImportFileFormat<RichEditDocumentFormat::Rtf, RtfDocumentImporter>;

// Adds and removes the RTF import descriptor (the writer registers its own).
void RegisterRtfImportFileFormat();
void UnregisterRtfImportFileFormat();

}  // namespace qw
