#include "formats/core/plain_text_content.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/text_encoding.h"

namespace qw {
namespace {

constexpr std::u16string_view kExportedLineBreak = u"\r\n";

// Positions are 32-bit, and the story's final paragraph mark takes one of them.
constexpr int64_t kMaxTextLength = std::numeric_limits<int32_t>::max() - 1;
// No encoding spends more bytes on one UTF-16 code unit than UTF-32 does.
constexpr int32_t kMaxBytesPerCodeUnit = 4;

[[noreturn]] void ThrowTextTooLong() {
  throw RichEditException(
      Format(Str(StringId::RichEditExceptionTextTooLong), static_cast<int32_t>(kMaxTextLength)));
}

// A text of `byte_count` bytes has at least byte_count / max_bytes_per_unit code units; when even
// that many cannot fit, the bytes are refused before they are read (or decoded).
void CheckTextCanFit(int64_t byte_count, int32_t max_bytes_per_unit) {
  if (max_bytes_per_unit <= 0) return;
  if (byte_count / max_bytes_per_unit > kMaxTextLength) ThrowTextTooLong();
}

std::u16string EncodingName(int32_t code_page) { return Format(u"%d", code_page); }

// Files are looked at and decoded a piece at a time, so that no step holds a second copy of the
// whole text in a wider form.
constexpr size_t kPieceSize = size_t{1} << 20;

bool IsUtf8Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The UTF-16 code units of well-formed UTF-8: one for every byte that starts a character, and a
// second for those of four bytes (a surrogate pair).
int64_t Utf8CodeUnits(std::span<const uint8_t> bytes) {
  int64_t units = 0;
  for (uint8_t byte : bytes) units += (IsUtf8Continuation(byte) ? 0 : 1) + (byte >= 0xF0 ? 1 : 0);
  return units;
}

// The length of the longest start of `bytes` that ends between two UTF-8 characters: a piece cut
// there decodes as the whole would.
size_t Utf8PieceEnd(std::span<const uint8_t> bytes) {
  size_t end = bytes.size();
  for (size_t back = 0; back < 3 && end > 0 && IsUtf8Continuation(bytes[end - 1]); ++back) --end;
  if (end > 0 && bytes[end - 1] >= 0xC0) return end - 1;
  return bytes.size();
}

// A file with more bytes than a document has positions may still hold few enough characters in
// UTF-8, which spends up to three bytes on one code unit. It is counted piece by piece before it
// is read whole, and refused as soon as what is left cannot fit even at the widest: three bytes a
// unit in UTF-8, four when the encoding is still to be detected (the widest of them all). When
// detection is on, the count holds only while the bytes seen are UTF-8 without a null character;
// past that, detection may pick an encoding that counts otherwise, and the file is left to the
// checks after decoding.
void CheckUtf8TextCanFit(Stream& stream, bool detect) {
  const int64_t size = stream.Size();
  const int64_t widest = detect ? kMaxBytesPerCodeUnit : 3;
  std::vector<uint8_t> piece(kPieceSize);
  stream.SetPosition(0);
  int64_t units = 0;
  int64_t seen = 0;
  size_t carried = 0;  // the bytes of a character cut by the last piece's end
  for (;;) {
    const size_t read =
        stream.Read(std::span<uint8_t>(piece).subspan(carried, piece.size() - carried));
    if (read == 0) return;
    const size_t filled = carried + read;
    const size_t end = Utf8PieceEnd(std::span<const uint8_t>(piece.data(), filled));
    const std::span<const uint8_t> whole(piece.data(), end);
    if (detect && (!IsValidUtf8(whole) || std::find(whole.begin(), whole.end(), 0) != whole.end()))
      return;
    units += Utf8CodeUnits(whole);
    seen += static_cast<int64_t>(end);
    if (units + (size - seen) / widest > kMaxTextLength) ThrowTextTooLong();
    carried = filled - end;
    std::copy(piece.begin() + static_cast<std::ptrdiff_t>(end),
              piece.begin() + static_cast<std::ptrdiff_t>(filled), piece.begin());
  }
}

// Decodes piece by piece into a string reserved once for the whole text: decoding all at once
// reserves two code units for every byte, twice the text's own size in ASCII. Encodings with
// characters of several bytes other than UTF-8 are decoded whole, as their characters cannot be
// told apart from the middle.
DecodedText DecodeText(int32_t code_page, std::span<const uint8_t> bytes) {
  const bool utf8 = code_page == kCodePageUtf8;
  if (!utf8 && MaxBytesPerCodeUnit(code_page) != 1) return DecodeCodePage(code_page, bytes);
  DecodedText result;
  result.text.reserve(static_cast<size_t>(utf8 ? Utf8CodeUnits(bytes) : bytes.size()));
  while (!bytes.empty()) {
    std::span<const uint8_t> piece = bytes.first(std::min(bytes.size(), kPieceSize));
    if (utf8 && piece.size() < bytes.size()) piece = piece.first(Utf8PieceEnd(piece));
    DecodedText decoded = DecodeCodePage(code_page, piece);
    if (!decoded.supported) return decoded;
    result.complete = result.complete && decoded.complete;
    result.text.append(decoded.text);
    bytes = bytes.subspan(piece.size());
  }
  return result;
}

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// A null character, or control characters beyond one in 64: some other format's data that happens
// to decode. Tab, the line and page breaks, the DOS end-of-file mark and escape (of terminal
// colours) are text; a few stray controls are kept, as old files have them (an EBCDIC text read
// in a Windows code page).
bool IsText(std::u16string_view text) {
  size_t controls = 0;
  for (char16_t c : text) {
    if (c == 0) return false;
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\v' && c != u'\f' && c != u'\r' &&
        c != 0x1A && c != 0x1B)
      ++controls;
  }
  return controls * 64 <= text.size();
}

// The first line break of the text names the file's style; a text of one line keeps the default.
void NoteLineBreaks(std::u16string_view text, PlainTextFileForm& form) {
  const size_t first = text.find_first_of(u"\r\n");
  if (first != std::u16string_view::npos) {
    const bool pair =
        first + 1 < text.size() && IsLineBreak(text[first + 1]) && text[first + 1] != text[first];
    form.line_break = std::u16string(text.substr(first, pair ? 2 : 1));
  }
  form.final_line_break = !text.empty() && IsLineBreak(text.back());
}

// The exported text with the file's line breaks and final break.
std::u16string WithLineBreaks(std::u16string_view text, const PlainTextFileForm& form) {
  std::u16string result;
  result.reserve(text.size() + form.line_break.size());
  size_t start = 0;
  for (size_t found = text.find(kExportedLineBreak); found != std::u16string_view::npos;
       found = text.find(kExportedLineBreak, start)) {
    result.append(text.substr(start, found - start)).append(form.line_break);
    start = found + kExportedLineBreak.size();
  }
  result.append(text.substr(start));
  if (form.final_line_break) result.append(form.line_break);
  return result;
}

}  // namespace

PlainTextFile ReadPlainTextContent(Stream& stream, PlainTextDocumentImporterOptions& options) {
  const bool detect = options.AutoDetectEncoding() && options.IsDefaultActualEncoding();
  CheckTextCanFit(stream.Size(),
                  detect ? kMaxBytesPerCodeUnit : MaxBytesPerCodeUnit(options.ActualEncoding()));
  if (stream.Size() > kMaxTextLength && (detect || options.ActualEncoding() == kCodePageUtf8))
    CheckUtf8TextCanFit(stream, detect);
  stream.SetPosition(0);
  std::vector<uint8_t> bytes = stream.ReadToEnd();
  // Plain ASCII decides nothing; saved again it stays ASCII, and what is added later is written
  // in this platform's encoding rather than in the system's legacy code page.
  bool ascii = false;
  if (detect) {
    const int32_t detected = DetectTextEncoding(bytes);
    if (detected != 0) options.SetActualEncoding(detected);
    ascii = detected == 0 && IsValidUtf8(bytes);
  }
  const int32_t code_page = options.ActualEncoding();
  size_t skip = PreambleLength(code_page, bytes);
  if (skip == 0) skip = PreambleLength(CodePageFromPreamble(bytes), bytes);
  CheckTextCanFit(static_cast<int64_t>(bytes.size() - skip), MaxBytesPerCodeUnit(code_page));
  DecodedText decoded = DecodeText(code_page, std::span<const uint8_t>(bytes).subspan(skip));
  // The bytes are done with: the text goes on to the document without them beside it.
  bytes = std::vector<uint8_t>();
  if (!decoded.supported)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionEncodingNotSupported), EncodingName(code_page)));
  if (!decoded.complete)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionTextNotInEncoding), EncodingName(code_page)));
  if (static_cast<int64_t>(decoded.text.size()) > kMaxTextLength) ThrowTextTooLong();
  if (!IsText(decoded.text)) ThrowFileFormatNotSupportedException();
  PlainTextFile file{std::move(decoded.text), {}};
  file.form.code_page = ascii ? kCodePageUtf8 : code_page;
  file.form.byte_order_mark = skip != 0;
  NoteLineBreaks(file.text, file.form);
  return file;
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

void WritePlainTextFile(Stream& stream, std::u16string_view text, const PlainTextFileForm& form,
                        PlainTextDocumentExporterOptions& options) {
  const std::u16string lines = WithLineBreaks(text, form);
  if (!options.IsDefaultActualEncoding()) {
    WritePlainTextContent(stream, lines, options);
    return;
  }
  int32_t code_page = form.code_page;
  bool byte_order_mark = form.byte_order_mark;
  EncodedBytes encoded = EncodeCodePage(code_page, lines);
  if (!encoded.supported || !encoded.complete) {
    // The file's own encoding was never the user's choice for what was added: keep every
    // character instead.
    code_page = kCodePageUtf8;
    byte_order_mark = false;
    encoded = EncodeCodePage(code_page, lines);
  }
  options.SetActualEncoding(code_page);
  if (byte_order_mark) stream.Write(EncodingPreamble(code_page));
  stream.Write(encoded.bytes);
}

}  // namespace qw
