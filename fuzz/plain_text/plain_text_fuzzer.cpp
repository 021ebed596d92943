// Reads arbitrary bytes as a plain-text file (encoding detection, decoding, paragraphs) into a
// document, lets the format detection look at the same bytes, and checks the round trip: any
// input that loads must save back byte for byte with the same (default) options, as an opened
// and unchanged document must not change its file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/format_ratings.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_content.h"
#include "formats/core/plain_text_format.h"
#include "model/core/plain_text_lines.h"
#include "model/document/document_model.h"

namespace {

// One model for every input: a load replaces its content, and making a model per input would
// spend the fuzzer's time on set-up.
qw::DocumentModel& Model() {
  static const std::unique_ptr<qw::DocumentModel> kModel = [] {
    qw::RegisterPlainTextFileFormats();
    std::unique_ptr<qw::DocumentModel> made = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*made);
    return made;
  }();
  return *kModel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qw::MemoryStream stream(bytes);
  qw::CalculateOpenXmlFormatRating(stream);
  qw::CalculateRtfFormatRating(stream);
  qw::CalculateDocFormatRating(stream);
  qw::InternalAPI& api = qw::InternalAPIOf(Model());
  try {
    qw::PlainTextDocumentImporterOptions import_options;
    stream.SetPosition(0);
    const std::u16string text = qw::ReadPlainTextContent(stream, import_options).text;
    qw::GetPlainTextLines(text);
    qw::ReplaceLineBreaksWithSpaces(text);

    qw::PlainTextDocumentImporterOptions load_options;
    qw::MemoryStream in(bytes);
    api.LoadDocumentPlainTextContent(in, load_options);
  } catch (const qw::RichEditException&) {
    // Bytes that are no text in their encoding are refused; that is the expected outcome.
    return 0;
  }
  qw::PlainTextDocumentExporterOptions export_options;
  qw::MemoryStream out;
  api.SaveDocumentPlainTextContent(out, export_options);
  const std::vector<uint8_t>& saved = out.Data();
  if (std::string_view(reinterpret_cast<const char*>(saved.data()), saved.size()) != bytes) {
    std::fprintf(stderr, "plain text did not save back as it was read (%zu bytes, %zu saved)\n",
                 size, saved.size());
    std::abort();
  }
  return 0;
}
