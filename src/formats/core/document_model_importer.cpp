#include "formats/core/document_model_importer.h"

#include <algorithm>
#include <limits>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "model/controllers/progress_indication_service.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_document_model.h"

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

}  // namespace

DocumentModelImporter::DocumentModelImporter(CustomDocumentModel& document_model,
                                             std::shared_ptr<IImporterOptions> options)
    : document_model_(&document_model),
      options_(std::move(options)),
      progress_indication_(document_model.Services()) {}

DocumentModelImporter::~DocumentModelImporter() = default;

const DocumentModelUnitConverter& DocumentModelImporter::UnitConverter() const {
  return document_model_->UnitConverter();
}

void DocumentModelImporter::CheckInputSize(int64_t bytes) {
  if (bytes <= kMaxInputBytes) return;
  const int64_t megabytes = std::min<int64_t>(bytes >> 20, std::numeric_limits<int32_t>::max());
  throw RichEditException(Format(Str(StringId::RichEditExceptionInputTooLarge),
                                 static_cast<int32_t>(megabytes),
                                 static_cast<int32_t>(kMaxInputBytes >> 20)));
}

namespace {

[[noreturn]] void ThrowOverBudget(StringId message, int64_t budget) {
  const auto shown =
      static_cast<int32_t>(std::min<int64_t>(budget, std::numeric_limits<int32_t>::max()));
  throw RichEditException(Format(Str(message), shown));
}

}  // namespace

void DocumentModelImporter::ThrowTooManyParagraphs() const {
  ThrowOverBudget(StringId::RichEditExceptionTooManyParagraphs, max_paragraphs_);
}

void DocumentModelImporter::ThrowTooManyTableCells() const {
  ThrowOverBudget(StringId::RichEditExceptionTooManyTableCells, max_table_cells_);
}

void DocumentModelImporter::Import(Stream* stream) {
  if (!stream) ThrowArgumentExceptionForObjectValue(u"stream", nullptr);
  const int64_t position = stream->Position();
  CheckInputSize(stream->Size() - position);
  progress_indication_.Begin(Str(StringId::RichEditMsg_Loading), ClampProgress(position),
                             ClampProgress(stream->Size() - position), ClampProgress(position));
  ProgressScope scope(progress_indication_);
  ImportCore(*stream);
}

void DocumentModelImporter::Import(const std::filesystem::path& file_name) {
  MemoryStream memory;
  {
    FileStream file(file_name, FileStream::Mode::Read);
    CheckInputSize(file.Size());
    memory = MemoryStream(file.ReadToEnd());
  }
  Import(&memory);
}

}  // namespace qw
