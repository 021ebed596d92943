/*
 * Opens a document by trying the registered readers one after another on the same stream, and
 * saves one through the registered exporters. An open goes through OpenDocument, which runs an
 * Opening: it tries the named format first, then the rated ones, then the one the content was
 * recognised as, and plain text last. The outcome travels as an OpenResult holding a format or an
 * exception, and LoadDocument turns the latter into a throw. AddDocumentFormatServices registers
 * the factories for the import, export and rating services that the other functions look up in the
 * model.
 */
#include "formats/core/document_content.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/byte_span_stream.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/content_signatures.h"
#include "formats/core/document_model_importer.h"
#include "formats/core/file_formats.h"
#include "formats/core/import_export_helpers.h"
#include "formats/core/import_manager_service.h"
#include "formats/core/internal_api.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_service_registry.h"

namespace qw {
namespace {

// Throws both when the model has no service manager and when the service is not registered, so
// callers may use the result without a null check. OpenDocument does its own lookup because it
// reports this case in its result instead.
template <typename T>
std::shared_ptr<T> RequireService(DocumentModel& document_model) {
  ServiceManager* services = document_model.Services();
  std::shared_ptr<T> service = services ? services->GetService<T>() : nullptr;
  if (!service) ThrowFileFormatNotSupportedException();
  return service;
}

// Both conditions are needed: a plain ZIP package is also recognised as OpenXml, but keeps the
// default unsupported-format refusal. Only a compound file that wraps an encrypted or
// rights-managed package has the two together.
bool IsEncryptedPackage(const std::optional<RecognizedContent>& recognized) {
  return recognized && recognized->format == RichEditDocumentFormat::OpenXml &&
         recognized->refusal == StringId::RichEditExceptionEncryptedFile;
}

// One open: the readers tried so far, and the first reason one gave for refusing the stream.
class Opening {
 public:
  // Recognition runs before any reader and puts the position back, so the first reader still
  // begins at start_. With no bytes left it is skipped, and recognized_ stays empty.
  Opening(DocumentModel& document_model, const IDocumentImportManagerService& importers,
          Stream& stream, const OpenHint& hint)
      : document_model_(document_model),
        importers_(importers),
        stream_(stream),
        hint_(hint),
        start_(stream.Position()),
        recognized_(stream.Size() > start_ ? RecognizeContent(stream) : std::nullopt) {}

  OpenResult Run() {
    const RichEditDocumentFormat named =
        hint_.format != RichEditDocumentFormat::Undefined ? hint_.format : ExtensionFormat();
    // With neither a format nor a usable extension this is Undefined, which Try turns down without
    // recording anything.
    if (Try(named)) return Opened();
    // An empty stream is an empty text, unless the reader it was named for refused it.
    if (stream_.Size() <= start_) {
      if (!first_refusal_ && Try(RichEditDocumentFormat::PlainText)) return Opened();
      return Refused();
    }
    // Set even if the claiming reader then fails, so that content some reader rated above zero
    // never ends up loaded as text.
    bool claimed = false;
    for (const RichEditDocumentFormatRating& rating : Ratings()) {
      if (rating.rate <= 0) continue;
      claimed = true;
      if (Try(rating.document_format)) return Opened();
    }
    // Matters when the ratings did not offer the recognised format; if they did, Try has it on
    // record and returns false at once.
    if (recognized_ && Try(recognized_->format)) return Opened();
    // Text only for content that nothing claims, knows or refused.
    if (!claimed && !recognized_ && !first_refusal_ && Try(RichEditDocumentFormat::PlainText))
      return Opened();
    return Refused();
  }

 private:
  // The last argument turns off the default format, so an unknown extension does not pass for a
  // named format.
  RichEditDocumentFormat ExtensionFormat() const {
    if (hint_.source_uri.empty()) return RichEditDocumentFormat::Undefined;
    const std::shared_ptr<IDocumentImporter> importer =
        DocumentImportHelper(document_model_)
            .AutodetectImporter(hint_.source_uri, importers_, false);
    return importer ? importer->Format() : RichEditDocumentFormat::Undefined;
  }

  // Services() is used unchecked because OpenDocument creates an Opening only after finding the
  // importers through it. The order of the ratings is kept as given, and it decides which reader
  // goes first.
  std::vector<RichEditDocumentFormatRating> Ratings() const {
    auto rating = document_model_.Services()->GetService<IDocumentFormatRating>();
    if (!rating) return {};
    return rating->GetFormatRatings(&stream_, RichEditDocumentFormat::Undefined);
  }

  // False when the format was tried before, has no reader, or its reader refused the stream
  // (which is then back where it was).
  bool Try(RichEditDocumentFormat format) {
    if (format == RichEditDocumentFormat::Undefined ||
        std::find(tried_.begin(), tried_.end(), format) != tried_.end())
      return false;
    // Recorded before the reader is looked up or run, so a format that is both named and rated is
    // attempted once, whatever the outcome.
    tried_.push_back(format);
    // An encrypted .docx opened without a hint may be rated as Doc, being a compound file.
    // Skipping Doc without storing a refusal lets Run go on to OpenXml, and leaves the
    // encrypted-file error to recognition if that fails too.
    if (format == RichEditDocumentFormat::Doc && IsEncryptedPackage(recognized_)) return false;
    if (!importers_.GetImporter(format)) {
      // A format named by the caller that nothing here reads refuses the content; a recognised
      // one leaves the refusal to the recognition.
      if (format == hint_.format && !first_refusal_)
        first_refusal_ = std::make_exception_ptr(
            RichEditException(Str(StringId::RichEditExceptionUnsupportedFormatException)));
      return false;
    }
    try {
      DocumentImportHelper(document_model_).Import(stream_, format, hint_.source_uri, &importers_);
    } catch (const OLECryptoContainerError&) {
      // Leaves OpenDocument as an exception rather than an OpenResult, and no further reader is
      // tried. The handler has to stay ahead of the general one, since handlers are matched in
      // order.
      throw;
    } catch (const std::exception& e) {
      // A reader's own error says what is wrong with the file; anything else stays generic.
      if (!first_refusal_ && dynamic_cast<const Exception*>(&e) != nullptr)
        first_refusal_ = std::current_exception();
      // The next reader must see the same bytes from the same place.
      stream_.SetPosition(start_);
      return false;
    }
    format_ = format;
    return true;
  }

  OpenResult Opened() const { return {format_, nullptr}; }

  // A reader's own error wins over the recognised refusal, and that over the generic one. For
  // example, a Word 2 file that no reader threw on gives the unsupported-version error.
  OpenResult Refused() const {
    if (first_refusal_) return {RichEditDocumentFormat::Undefined, first_refusal_};
    const StringId refusal =
        recognized_ ? recognized_->refusal : StringId::RichEditExceptionUnsupportedFormatException;
    return {RichEditDocumentFormat::Undefined,
            std::make_exception_ptr(RichEditException(Str(refusal)))};
  }

  DocumentModel& document_model_;
  const IDocumentImportManagerService& importers_;
  Stream& stream_;
  const OpenHint& hint_;
  // Must stay declared before recognized_: members are initialised in declaration order, and
  // recognized_ compares the stream's size with this value.
  const int64_t start_;
  const std::optional<RecognizedContent> recognized_;
  std::vector<RichEditDocumentFormat> tried_;
  // Only the first error is kept. As the named format is tried first, its error is the one
  // reported even if later readers fail differently.
  std::exception_ptr first_refusal_;
  RichEditDocumentFormat format_ = RichEditDocumentFormat::Undefined;
};

}  // namespace

// Built once, on the first call, and shared by all models; the lambdas therefore capture nothing
// and take the model as a parameter.
const DocumentServiceFactories& DocumentFormatServiceFactories() {
  static const DocumentServiceFactories kFactories = [] {
    DocumentServiceFactories result;
    result.import_manager = []() -> std::shared_ptr<IDocumentImportManagerService> {
      return DocumentImportManagerService::Create();
    };
    result.export_manager = []() -> std::shared_ptr<IDocumentExportManagerService> {
      return DocumentExportManagerService::Create();
    };
    // The importers also rate streams for format detection.
    result.format_services = [](DocumentModel& document_model) {
      // The import manager itself serves as the rating service if it implements that interface;
      // otherwise the cast gives null and nothing is added.
      std::shared_ptr<IDocumentFormatRating> rating =
          std::dynamic_pointer_cast<IDocumentFormatRating>(
              document_model.ServiceRegistry().GetImportManagerService());
      if (rating) document_model.Services()->AddService<IDocumentFormatRating>(std::move(rating));
    };
    result.internal_api = [](DocumentModel& document_model) -> std::unique_ptr<CustomInternalAPI> {
      return std::make_unique<InternalAPI>(document_model);
    };
    return result;
  }();
  return kFactories;
}

// The service manager must exist beforehand, because the format_services factory adds to it
// unchecked.
void AddDocumentFormatServices(DocumentModel& document_model) {
  if (!document_model.Services()) ThrowInternalException();
  document_model.ServiceRegistry().AddServiceFactories(DocumentFormatServiceFactories());
}

OpenResult OpenDocument(DocumentModel& document_model, Stream& stream, const OpenHint& hint) {
  ServiceManager* services = document_model.Services();
  auto importers = services ? services->GetService<IDocumentImportManagerService>() : nullptr;
  if (!importers)
    return {RichEditDocumentFormat::Undefined,
            std::make_exception_ptr(
                RichEditException(Str(StringId::RichEditExceptionUnsupportedFormatException)))};
  // Compared after the run, so that listeners hear of a net change only: a flag that goes from
  // false to true and back raises no event. A refused open is compared as well.
  const bool modified = document_model.Modified();
  const OpenResult result = Opening(document_model, *importers, stream, hint).Run();
  if (document_model.Modified() != modified)
    document_model.Events().ModifiedChanged().Invoke(&document_model, EventArgs::Empty());
  return result;
}

OpenResult OpenDocument(DocumentModel& document_model, std::span<const uint8_t> bytes,
                        const OpenHint& hint) {
  ByteSpanStream stream(bytes);
  return OpenDocument(document_model, stream, hint);
}

std::vector<uint8_t> ReadDocumentFile(const std::filesystem::path& file_name) {
  const auto too_large = [&file_name] {
    return RichEditException(
        Format(Str(StringId::RichEditExceptionFileTooLarge), Utf8ToUtf16(file_name.string())));
  };
  FileStream file(file_name, FileStream::Mode::Read);
  const int64_t size = file.Size();
  // Checked before the reserve, so an oversized file costs no allocation. A file of exactly the
  // limit passes.
  if (size > kMaxImportFileSize) throw too_large();
  // The limit holds while reading too: the file may grow under the reader.
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(size));
  std::vector<uint8_t> buffer(64 * 1024);
  for (size_t read; (read = file.Read(buffer)) > 0;) {
    if (static_cast<int64_t>(bytes.size() + read) > kMaxImportFileSize) throw too_large();
    // Only the bytes just read are appended, as a short read leaves older data in the rest of the
    // buffer. With full reads, 150,000 bytes arrive as 65,536, 65,536 and 18,928.
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
  }
  return bytes;
}

// The throwing form of OpenDocument, for callers that do not inspect a result.
void LoadDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& source_uri) {
  OpenDocument(document_model, stream, {format, source_uri}).ThrowIfRefused();
}

// A file opened by name goes to the reader its extension names first, the ratings decide only
// when it refuses: an encrypted .docx is a compound file, which the DOC reader would claim.
void LoadDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format) {
  // The whole file is in memory before any reader runs, so readers work on these bytes and not on
  // the open file.
  const std::vector<uint8_t> bytes = ReadDocumentFile(file_name);
  OpenDocument(document_model, bytes, {format, Utf8ToUtf16(file_name.string())}).ThrowIfRefused();
}

void SaveDocument(DocumentModel& document_model, Stream& stream, RichEditDocumentFormat format,
                  const std::u16string& target_uri) {
  auto exporters = RequireService<IExportManagerService>(document_model);
  DocumentExportHelper(document_model).Export(stream, format, target_uri, exporters.get());
}

// The format is passed on as given, not derived from the name; ExportFormatFromFileName does that.
void SaveDocument(DocumentModel& document_model, const std::filesystem::path& file_name,
                  RichEditDocumentFormat format) {
  SaveFileAtomically(file_name, [&](Stream& stream) {
    SaveDocument(document_model, stream, format, Utf8ToUtf16(file_name.string()));
  });
}

// Goes by the name alone and does not open the file. A missing import service gives Undefined
// here.
RichEditDocumentFormat AutodetectDocumentFormat(DocumentModel& document_model,
                                                const std::filesystem::path& file_name,
                                                bool use_default_format) {
  ServiceManager* services = document_model.Services();
  auto importers = services ? services->GetService<IDocumentImportManagerService>() : nullptr;
  if (!importers) return RichEditDocumentFormat::Undefined;
  const std::shared_ptr<IDocumentImporter> importer =
      DocumentImportHelper(document_model)
          .AutodetectImporter(Utf8ToUtf16(file_name.string()), *importers, use_default_format);
  return importer ? importer->Format() : RichEditDocumentFormat::Undefined;
}

// A missing export service throws, while a name that no exporter is chosen for gives Undefined, so
// callers have both cases to handle.
RichEditDocumentFormat ExportFormatFromFileName(DocumentModel& document_model,
                                                const std::filesystem::path& file_name) {
  auto exporters = RequireService<IDocumentExportManagerService>(document_model);
  const std::shared_ptr<IExporter> exporter =
      DocumentExportHelper(document_model)
          .ChooseExporter(Utf8ToUtf16(file_name.string()), -1, exporters->GetExporters());
  return exporter ? exporter->Format() : RichEditDocumentFormat::Undefined;
}

}  // namespace qw
