// The load and save entry points of a model. Each picks the format's importer or exporter once,
// from the model's manager services (a load of an unknown format by the importers' ratings), and
// that importer or exporter reads or writes through the content interface of this layer
// (InternalAPI), which runs the format's parser or writer.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

// What the caller knows of a document before it is read.
struct OpenHint {
  // The reader to try first; Undefined leaves the choice to the source's extension.
  RichEditDocumentFormat format = RichEditDocumentFormat::Undefined;
  // The file the bytes came from: the readers resolve links against it, and its extension names
  // the reader to try first when no format is given. Empty for a stream of no file.
  std::u16string source_uri;
};

// How an open ended: the format of the reader that read the document, or why none did.
struct OpenResult {
  RichEditDocumentFormat format = RichEditDocumentFormat::Undefined;
  // The first error a reader gave, else "File format is not supported" or the error of a format
  // the content was recognised as but no reader is registered for; null when the document was
  // read.
  std::exception_ptr refusal;

  bool Opened() const { return refusal == nullptr; }
  void ThrowIfRefused() const {
    if (refusal) std::rethrow_exception(refusal);
  }
};

// The one way a document is read, for the window, the document API and the tools. The readers
// are tried in turn, each from where the stream was: the hinted format (or the extension's),
// then those that claim the content by their ratings, best first, then the format the content is
// recognised as. Plain text is tried last, and only when no reader claimed or refused the content
// and it is no document of a known format: a file a reader refused is not shown as its bytes.
// An empty stream is an empty plain text unless the reader it was named for refused it. The DOC
// reader is not offered an encrypted package (an encrypted .docx is a compound file too). A
// wrong password ends the open at once (OLECryptoContainerError is thrown, not returned). A reader
// that fails may leave an empty document behind; the document is the one read only when the result
// says it opened. ModifiedChanged is raised when the open changed whether the document counts as
// modified.
OpenResult OpenDocument(DocumentModel& document_model, Stream& stream, const OpenHint& hint);
// The same over bytes the caller keeps alive: nothing is copied for the readers to look at.
OpenResult OpenDocument(DocumentModel& document_model, std::span<const uint8_t> bytes,
                        const OpenHint& hint);

// The whole file in memory. Missing files, folders, devices and pipes fail to open
// (StreamException); a file above kMaxImportFileSize is refused before it is read.
std::vector<uint8_t> ReadDocumentFile(const std::filesystem::path& file_name);

// OpenDocument, throwing the refusal. Throws "File format is not supported" when the model has no
// importers.
void LoadDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& source_uri);
// ReadDocumentFile, then OpenDocument with the file's name, throwing the refusal.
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
