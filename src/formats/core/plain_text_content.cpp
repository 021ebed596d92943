#include "formats/core/plain_text_content.h"

#include "base/code_page.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/text_encoding.h"

namespace qw {
namespace {

std::u16string EncodingName(int32_t code_page) { return Format(u"%d", code_page); }

}  // namespace

std::u16string ReadPlainTextContent(Stream& stream, PlainTextDocumentImporterOptions& options) {
  stream.SetPosition(0);
  const std::vector<uint8_t> bytes = stream.ReadToEnd();
  const bool detect = options.AutoDetectEncoding() && options.IsDefaultActualEncoding();
  if (detect) {
    if (const int32_t detected = DetectTextEncoding(bytes); detected != 0)
      options.SetActualEncoding(detected);
  }
  const int32_t code_page = options.ActualEncoding();
  size_t skip = PreambleLength(code_page, bytes);
  if (skip == 0) skip = PreambleLength(CodePageFromPreamble(bytes), bytes);
  DecodedText decoded = DecodeCodePage(code_page, std::span<const uint8_t>(bytes).subspan(skip));
  if (!decoded.supported)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionEncodingNotSupported), EncodingName(code_page)));
  if (!decoded.complete)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionTextNotInEncoding), EncodingName(code_page)));
  return std::move(decoded.text);
}

void WritePlainTextContent(Stream& stream, std::u16string_view text,
                           PlainTextDocumentExporterOptions& options) {
  int32_t code_page = options.ActualEncoding();
  EncodedBytes encoded = EncodeCodePage(code_page, text);
  if (!encoded.supported)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionEncodingNotSupported), EncodingName(code_page)));
  if (!encoded.complete && options.IsDefaultActualEncoding()) {
    // The system's code page was never the user's choice: keep every character instead.
    code_page = kCodePageUtf8;
    options.SetActualEncoding(code_page);
    encoded = EncodeCodePage(code_page, text);
  }
  if (!encoded.complete)
    throw RichEditException(Format(Str(StringId::RichEditExceptionEncodingCannotRepresentText),
                                   EncodingName(code_page)));
  if (options.WriteEncodingPreamble()) {
    const std::vector<uint8_t> preamble = EncodingPreamble(code_page);
    stream.Write(preamble);
  }
  stream.Write(encoded.bytes);
}

}  // namespace qw
