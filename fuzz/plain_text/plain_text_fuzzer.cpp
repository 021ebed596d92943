// Reads arbitrary bytes as a plain-text file (encoding detection, decoding, paragraphs), writes the
// text back, and lets the format detection look at the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/core/format_ratings.h"
#include "formats/core/plain_text_content.h"
#include "model/core/plain_text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qw::MemoryStream stream(bytes);
  qw::CalculateOpenXmlFormatRating(stream);
  qw::CalculateRtfFormatRating(stream);
  qw::CalculateDocFormatRating(stream);
  try {
    qw::PlainTextDocumentImporterOptions import_options;
    const std::u16string text = qw::ReadPlainTextContent(stream, import_options).text;
    qw::GetPlainTextLines(text);
    qw::ReplaceLineBreaksWithSpaces(text);
    qw::PlainTextDocumentExporterOptions export_options;
    qw::MemoryStream out;
    qw::WritePlainTextContent(out, text, export_options);
  } catch (const qw::RichEditException&) {
    // Bytes that are no text in their encoding are refused; that is the expected outcome.
  }
  return 0;
}
