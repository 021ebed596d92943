/*
 * Converts between the bytes of a plain text stream and UTF-16 text, and cuts such text into lines
 * or flattens it to one. Reading and writing both take the code page from the options, may change
 * it there, and throw RichEditException when the text cannot be converted whole. Neither splits
 * lines; the two line functions share one rule for what counts as a single break.
 */
#include "model/core/plain_text_content.h"

#include "base/code_page.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/text_encoding.h"

namespace qw {
namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

bool IsBreak(char16_t c) { return c == kCr || c == kLf; }

// The length of the line break at `i` (0, 1 or 2): a CR LF or LF CR pair is one break.
size_t BreakLength(std::u16string_view text, size_t i) {
  if (!IsBreak(text[i])) return 0;
  // Only two different characters pair up, so CR CR LF is two breaks: the first CR alone, then CR
  // LF.
  if (i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != text[i]) return 2;
  return 1;
}

std::u16string EncodingName(int32_t code_page) { return Format(u"%d", code_page); }

}  // namespace

std::u16string ReadPlainTextContent(Stream& stream, PlainTextDocumentImporterOptions& options) {
  stream.SetPosition(0);
  const std::vector<uint8_t> bytes = stream.ReadToEnd();
  // Detection runs only while the encoding is still the default, so an explicitly set one is kept.
  const bool detect = options.AutoDetectEncoding() && options.IsDefaultActualEncoding();
  if (detect) {
    if (const int32_t detected = DetectTextEncoding(bytes); detected != 0)
      options.SetActualEncoding(detected);
  }
  const int32_t code_page = options.ActualEncoding();
  size_t skip = PreambleLength(code_page, bytes);
  // A preamble of another encoding is dropped too, so it does not turn into text; the code page
  // stays as chosen.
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
  // An explicitly set encoding is not replaced: it falls through to the exception below.
  if (!encoded.complete && options.IsDefaultActualEncoding()) {
    // The system's code page was never the user's choice: keep every character instead.
    code_page = kCodePageUtf8;
    options.SetActualEncoding(code_page);
    encoded = EncodeCodePage(code_page, text);
  }
  if (!encoded.complete)
    throw RichEditException(Format(Str(StringId::RichEditExceptionEncodingCannotRepresentText),
                                   EncodingName(code_page)));
  // Nothing is written until encoding has succeeded, so a failed conversion leaves the stream
  // untouched.
  if (options.WriteEncodingPreamble()) {
    const std::vector<uint8_t> preamble = EncodingPreamble(code_page);
    stream.Write(preamble);
  }
  stream.Write(encoded.bytes);
}

std::vector<std::u16string> GetPlainTextLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t length = BreakLength(text, i); length != 0) {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is emptied before reuse.
      line.clear();
      i += length;
      continue;
    }
    line.push_back(text[i] == u'\u00A0' ? u' ' : text[i]);
    ++i;
  }
  // "a\n" gives one line, "a\n\n" gives "a" and an empty line, and empty text gives one empty
  // line.
  if (lines.empty() || !line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::u16string ReplaceLineBreaksWithSpaces(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t length = BreakLength(text, i); length != 0) {
      result.push_back(u' ');
      i += length;
      continue;
    }
    result.push_back(text[i] == u'\u001D' ? kCr : text[i]);
    ++i;
  }
  return result;
}

}  // namespace qw
