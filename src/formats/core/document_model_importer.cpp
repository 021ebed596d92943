#include "formats/core/document_model_importer.h"

#include <limits>

#include "base/format.h"
#include "base/stream.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_document_model.h"
#include "model/core/exceptions.h"
#include "model/core/messages.h"
#include "model/core/progress_indication_service.h"

namespace qw {
namespace {

// Progress values are 32-bit; a file beyond that range reports a clamped range instead of a
// wrapped one.
int32_t ClampProgress(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < 0) return 0;
  return static_cast<int32_t>(value);
}

class ProgressScope {
 public:
  explicit ProgressScope(ProgressIndication& progress) : progress_(progress) {}
  ~ProgressScope() { progress_.End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  ProgressIndication& progress_;
};

CustomDocumentModel& RequireModel(CustomDocumentModel* documentModel) {
  if (!documentModel) throw ArgumentException(u"ADocumentModel");
  return *documentModel;
}

}  // namespace

ProgressIndication::ProgressIndication(CustomDocumentModel& documentModel)
    : document_model_(&documentModel) {}

void ProgressIndication::Begin(const std::u16string& displayName, int32_t minProgress,
                               int32_t maxProgress, int32_t currentProgress) {
  ServiceManager* services = document_model_->Services();
  service_ = services ? services->GetService<IProgressIndicationService>() : nullptr;
  if (service_) service_->Begin(displayName, minProgress, maxProgress, currentProgress);
}

void ProgressIndication::End() {
  if (service_) service_->End();
  service_.reset();
}

DocumentModelImporter::DocumentModelImporter(CustomDocumentModel& documentModel,
                                             std::shared_ptr<IImporterOptions> options)
    : document_model_(&documentModel),
      options_(std::move(options)),
      progress_indication_(documentModel) {}

DocumentModelImporter::~DocumentModelImporter() = default;

const DocumentModelUnitConverter& DocumentModelImporter::UnitConverter() const {
  return document_model_->UnitConverter();
}

void DocumentModelImporter::Import(Stream* stream) {
  if (!stream) ThrowArgumentExceptionForObjectValue(u"stream", nullptr);
  const int64_t position = stream->Position();
  progress_indication_.Begin(Str(StringId::RichEditMsg_Loading), ClampProgress(position),
                             ClampProgress(stream->Size() - position), ClampProgress(position));
  ProgressScope scope(progress_indication_);
  ImportCore(*stream);
}

void DocumentModelImporter::Import(const std::filesystem::path& fileName) {
  MemoryStream memory;
  {
    FileStream file(fileName, FileStream::Mode::Read);
    memory = MemoryStream(file.ReadToEnd());
  }
  Import(&memory);
}

CustomDocumentModelExporter::CustomDocumentModelExporter(CustomDocumentModel* documentModel,
                                                         std::shared_ptr<IExporterOptions> options)
    : document_model_(&RequireModel(documentModel)),
      options_(std::move(options)),
      progress_indication_(*document_model_) {}

CustomDocumentModelExporter::~CustomDocumentModelExporter() = default;

const DocumentModelUnitConverter& CustomDocumentModelExporter::UnitConverter() const {
  return document_model_->UnitConverter();
}

std::unique_ptr<ChunkedStringBuilder> CustomDocumentModelExporter::ExportSaveMemory() {
  throw NotImplemented(
      Format(Str(StringId::RichEditExceptionExportSaveMemoryNotImplemented), ClassName()));
}

}  // namespace qw
