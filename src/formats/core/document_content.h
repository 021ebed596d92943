// The load and save entry points of a model. Each picks the format's importer or exporter once,
// from the model's manager services (a load of an unknown format by the importers' ratings), and
// that importer or exporter reads or writes through the content interface of this layer
// (InternalAPI), which runs the format's parser or writer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "model/core/document_format.h"
#include "model/document/document_service_factories.h"

namespace qw {

class DocumentModel;
class Stream;

// The format layer's document services: the import and export managers filled from the format
// registries, format detection by the importers, and the content interface (InternalAPI). The
// program registers them at start-up for every new model (RegisteredDocumentServiceFactories).
const DocumentServiceFactories& DocumentFormatServiceFactories();
// Gives one model the format layer's services (once, however often it is called).
void AddDocumentFormatServices(DocumentModel& document_model);

// Loads the stream in the format; Undefined detects the format from the stream (an empty stream
// is an empty plain text). Throws "File format is not supported" when no importer is found, and
// the format's own error ("Encrypted files are not currently supported", ...) for content of a
// format whose reader is not registered.
// ModifiedChanged is raised when the load changed whether the document counts as modified.
void LoadDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& source_uri);
void LoadDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format);
// Writes with the exporter of the format that the model's export manager service holds. Throws
// "File format is not supported" when the model has no such service or it has no exporter of the
// format.
void SaveDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& target_uri);
// Writes a new file and renames it over the old one only when complete.
void SaveDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format);

// The format of the importer whose dialog filter lists the file's extension (case ignored); when
// none does, PlainText with `use_default_format`, else Undefined.
RichEditDocumentFormat AutodetectDocumentFormat(DocumentModel& document_model,
                                                const std::filesystem::path& file_name,
                                                bool use_default_format);

// The format whose dialog filter lists the file's extension (case ignored); Undefined when none.
RichEditDocumentFormat ExportFormatFromFileName(DocumentModel& document_model,
                                                const std::filesystem::path& file_name);

}  // namespace qw
