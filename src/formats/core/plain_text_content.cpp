#include "formats/core/plain_text_content.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/stream.h"
#include "base/text_encoding.h"
#include "formats/core/document_model_importer.h"

namespace qw {
namespace {

constexpr std::u16string_view kExportedLineBreak = u"\r\n";

// Positions are 32-bit, and the story's final paragraph mark takes one of them.
constexpr int64_t kMaxTextLength = std::numeric_limits<int32_t>::max() - 1;
// No encoding spends more bytes on one UTF-16 code unit than UTF-32 does.
constexpr int32_t kMaxBytesPerCodeUnit = 4;

// Every line becomes a paragraph, which costs the document about kParagraphCost bytes beside its
// text (the paragraph, its mark's run, their places in the paragraph tree and the run list; an
// empty paragraph measures 150): a text file gets every reader's paragraph budget. Beyond it the
// file is refused before the document is touched: 64 MB of CR characters would otherwise ask for
// ten gigabytes.
constexpr int64_t kMaxLines = kMaxDocumentParagraphs;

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
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  int64_t units = 0;
  size_t i = 0;
  // Eight bytes at a time: each byte's top bit tells, after the shifts, whether it continues a
  // character (10xxxxxx) or starts one of four bytes (11110xxx and above).
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    units += static_cast<int64_t>(sizeof word);
    if ((word & kHighBits) == 0) continue;
    const uint64_t continuation = word & ~(word << 1) & kHighBits;
    const uint64_t four = word & (word << 1) & (word << 2) & (word << 3) & kHighBits;
    units += std::popcount(four) - std::popcount(continuation);
  }
  for (uint8_t byte : bytes.subspan(i))
    units += (IsUtf8Continuation(byte) ? 0 : 1) + (byte >= 0xF0 ? 1 : 0);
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

// Reads up to `buffer.size()` bytes, fewer only at the end of the stream.
size_t ReadFully(Stream& stream, std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const size_t read = stream.Read(buffer.subspan(filled));
    if (read == 0) break;
    filled += read;
  }
  return filled;
}

// A UTF-8 file with more bytes than a document has positions may still hold few enough
// characters, as UTF-8 spends up to three bytes on one code unit. It is counted piece by piece
// before it is read whole, and refused as soon as what is left cannot fit even at three bytes a
// unit.
void CheckUtf8TextCanFit(Stream& stream) {
  const int64_t size = stream.Size();
  constexpr int64_t kWidest = 3;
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
    units += Utf8CodeUnits(std::span<const uint8_t>(piece.data(), end));
    seen += static_cast<int64_t>(end);
    if (units + (size - seen) / kWidest > kMaxTextLength) ThrowTextTooLong();
    carried = filled - end;
    std::copy(piece.begin() + static_cast<std::ptrdiff_t>(end),
              piece.begin() + static_cast<std::ptrdiff_t>(filled), piece.begin());
  }
}

// A file with more bytes than a document has positions can fit only in an encoding that spends
// several bytes on some characters. When the encoding is to be detected, it is guessed from the
// file's first piece (plain ASCII there is taken as UTF-8) and becomes the options' encoding, so
// that the file is checked before it is read whole: refused at once in a single-byte code page,
// counted piece by piece in UTF-8.
void CheckLargeTextCanFit(Stream& stream, PlainTextDocumentImporterOptions& options, bool detect) {
  if (detect) {
    std::vector<uint8_t> first(kPieceSize);
    stream.SetPosition(0);
    first.resize(ReadFully(stream, first));
    const std::span<const uint8_t> whole(first.data(), Utf8PieceEnd(first));
    const int32_t detected = DetectTextEncoding(whole);
    options.SetActualEncoding(detected != 0 ? detected : kCodePageUtf8);
  }
  const int32_t code_page = options.ActualEncoding();
  CheckTextCanFit(stream.Size(), MaxBytesPerCodeUnit(code_page));
  if (code_page == kCodePageUtf8) CheckUtf8TextCanFit(stream);
}

// Decodes piece by piece into a string reserved once for the whole text: decoding all at once
// reserves two code units for every byte, twice the text's own size in ASCII. Encodings with
// characters of several bytes other than UTF-8 are decoded whole, as their characters cannot be
// told apart from the middle. UTF-8 keeps the bytes that are no UTF-8 (as U+DC80..U+DCFF) when
// it was detected, so that a damaged file is read as what it mostly is and saved as it was; an
// encoding the user chose must fit the bytes exactly.
DecodedText DecodeText(int32_t code_page, std::span<const uint8_t> bytes, bool detected) {
  if (code_page == kCodePageUtf8) {
    Utf8Decoded decoded = DecodeUtf8KeepingBytes(bytes);
    return {std::move(decoded.text), detected || decoded.kept_bytes == 0, true};
  }
  if (MaxBytesPerCodeUnit(code_page) != 1) return DecodeCodePage(code_page, bytes);
  DecodedText result;
  result.text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::span<const uint8_t> piece = bytes.first(std::min(bytes.size(), kPieceSize));
    bytes = bytes.subspan(piece.size());
    DecodedText decoded = DecodeCodePage(code_page, piece);
    if (!decoded.supported) return decoded;
    result.complete = result.complete && decoded.complete;
    result.text.append(decoded.text);
  }
  return result;
}

// UTF-8 gives back the bytes a damaged file held (see DecodeText); other encodings go through
// their converters.
EncodedBytes EncodeText(int32_t code_page, std::u16string_view text) {
  if (code_page != kCodePageUtf8) return EncodeCodePage(code_page, text);
  EncodedBytes encoded;
  encoded.bytes = EncodeUtf8KeepingBytes(text, &encoded.complete);
  return encoded;
}

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// A null character, or control characters beyond one in 64 of the text: some other format's data
// that happens to decode. Tab, the line and page breaks, the DOS end-of-file mark and escape (of
// terminal colours) are text; a few stray controls are kept, as old files have them (an EBCDIC
// text read in a Windows code page). One rule for every length: the share decides once there are
// more than kStrayControls, so that a stray control in a short file is as harmless as in a long
// one.
constexpr size_t kStrayControls = 3;
constexpr size_t kControlShare = 64;  // one control in this many characters is still text

constexpr std::u16string_view kLineBreakTexts[] = {u"\n", u"\r\n", u"\r", u"\n\r"};

std::u16string_view LineBreakText(LineBreakKind kind) {
  return kLineBreakTexts[static_cast<size_t>(kind)];
}

// What one pass over the decoded text finds: whether it holds a null character, how many
// controls that are no text it holds, its line breaks in stretches of one kind (a CR LF or LF CR
// pair is one break) and whether it holds U+000B.
struct TextSurvey {
  bool null = false;
  size_t controls = 0;
  int64_t breaks = 0;
  std::vector<LineBreakRun> runs;
  bool vertical_tabs = false;

  bool IsText(size_t length) const {
    return !null && (controls <= kStrayControls || controls * kControlShare <= length);
  }
  // One more than the breaks.
  int64_t Lines() const { return breaks + 1; }
};

// Nearly every character is at or above U+0020: eight at a time are passed over while none is
// below it (a lane below 0x20 borrows from the subtraction and leaves its top bit set; a borrow
// taken from the lane above only marks a block that holds such a character anyway). The
// characters below U+0020 are looked at one by one. A null character ends the survey: the text
// is refused whatever follows.
TextSurvey SurveyText(std::u16string_view text) {
  constexpr uint64_t kLanes = 0x0001000100010001u;
  constexpr uint64_t kBelowSpace = kLanes * 0x20;
  constexpr uint64_t kTopBits = kLanes * 0x8000u;
  TextSurvey survey;
  const char16_t* const begin = text.data();
  const size_t size = text.size();
  size_t i = 0;
  // The stretch of breaks in hand goes into the list when a break of another kind ends it.
  LineBreakRun current;
  const auto note_break = [&](LineBreakKind kind) {
    ++survey.breaks;
    if (current.kind != kind && current.count != 0) {
      survey.runs.push_back(current);
      current.count = 0;
    }
    current.kind = kind;
    ++current.count;
  };
  const auto done = [&]() -> TextSurvey {
    if (current.count != 0) survey.runs.push_back(current);
    return std::move(survey);
  };
  // Looks at the character at i (and the one after it when they form a pair), and moves past it.
  const auto look_at = [&]() -> bool {
    const char16_t c = begin[i];
    if (c >= 0x20) {
      ++i;
      return true;
    }
    if (c == u'\r' || c == u'\n') {
      const bool pair = i + 1 < size && IsLineBreak(begin[i + 1]) && begin[i + 1] != c;
      if (c == u'\n')
        note_break(pair ? LineBreakKind::LfCr : LineBreakKind::Lf);
      else
        note_break(pair ? LineBreakKind::CrLf : LineBreakKind::Cr);
      i += pair ? 2 : 1;
      return true;
    }
    ++i;
    if (c == 0) {
      survey.null = true;
      return false;
    }
    if (c == u'\v')
      survey.vertical_tabs = true;
    else if (c != u'\t' && c != u'\f' && c != 0x1A && c != 0x1B)
      ++survey.controls;
    return true;
  };
  while (i < size) {
    if (size - i >= 8) {
      uint64_t low;
      uint64_t high;
      std::memcpy(&low, begin + i, sizeof low);
      std::memcpy(&high, begin + i + 4, sizeof high);
      if ((((low - kBelowSpace) & ~low) | ((high - kBelowSpace) & ~high)) & kTopBits) {
        // A pair may reach one character past the block; the next block starts after it.
        for (const size_t block_end = i + 8; i < block_end;)
          if (!look_at()) return done();
      } else {
        i += 8;
      }
      continue;
    }
    if (!look_at()) return done();
  }
  return done();
}

void CheckLineCount(const TextSurvey& survey) {
  const int64_t lines = survey.Lines();
  if (lines > kMaxLines)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionTooManyLines),
               static_cast<int32_t>(std::min<int64_t>(lines, std::numeric_limits<int32_t>::max())),
               static_cast<int32_t>(kMaxLines)));
}

// Notes the file's breaks: the first names its style, and a file that mixes them keeps each
// line's own; a text of one line keeps the default.
void NoteLineBreaks(std::u16string_view text, TextSurvey& survey, PlainTextFileForm& form) {
  if (!survey.runs.empty())
    form.line_break = std::u16string(LineBreakText(survey.runs.front().kind));
  if (survey.runs.size() > 1) form.line_breaks = std::move(survey.runs);
  form.final_line_break = !text.empty() && IsLineBreak(text.back());
  form.vertical_tabs = survey.vertical_tabs;
}

int64_t LineBreakCount(const std::vector<LineBreakRun>& runs) {
  int64_t count = 0;
  for (const LineBreakRun& run : runs) count += run.count;
  return count;
}

// The exported text with the file's line breaks and final break. The file's own break of each
// line is used while the text has as many lines as the file had; an edit that added or removed
// lines leaves no way to tell which line is which, and every line then takes the first style.
std::u16string WithLineBreaks(std::u16string_view text, const PlainTextFileForm& form) {
  int64_t breaks = form.final_line_break ? 1 : 0;
  for (size_t found = text.find(kExportedLineBreak); found != std::u16string_view::npos;
       found = text.find(kExportedLineBreak, found + kExportedLineBreak.size()))
    ++breaks;
  const bool own = !form.line_breaks.empty() && breaks == LineBreakCount(form.line_breaks);
  size_t run = 0;
  int64_t used = 0;
  const auto next_break = [&]() -> std::u16string_view {
    if (!own) return form.line_break;
    while (used == form.line_breaks[run].count) {
      ++run;
      used = 0;
    }
    ++used;
    return LineBreakText(form.line_breaks[run].kind);
  };
  std::u16string result;
  result.reserve(text.size() + form.line_break.size());
  size_t start = 0;
  for (size_t found = text.find(kExportedLineBreak); found != std::u16string_view::npos;
       found = text.find(kExportedLineBreak, start)) {
    result.append(text.substr(start, found - start)).append(next_break());
    start = found + kExportedLineBreak.size();
  }
  result.append(text.substr(start));
  if (form.final_line_break) result.append(next_break());
  return result;
}

}  // namespace

PlainTextFile ReadPlainTextContent(Stream& stream, PlainTextDocumentImporterOptions& options) {
  const bool detecting = options.AutoDetectEncoding() && options.IsDefaultActualEncoding();
  bool detect = detecting;
  CheckTextCanFit(stream.Size(),
                  detect ? kMaxBytesPerCodeUnit : MaxBytesPerCodeUnit(options.ActualEncoding()));
  if (stream.Size() > kMaxTextLength) {
    CheckLargeTextCanFit(stream, options, detect);
    detect = false;
  }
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
  // ASCII is the same text in every code page the system may have; the UTF-8 way reads it fastest.
  DecodedText decoded = DecodeText(ascii ? kCodePageUtf8 : code_page,
                                   std::span<const uint8_t>(bytes).subspan(skip), detecting);
  // The bytes are done with: the text goes on to the document without them beside it.
  bytes = std::vector<uint8_t>();
  if (!decoded.supported)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionEncodingNotSupported), EncodingName(code_page)));
  if (!decoded.complete)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionTextNotInEncoding), EncodingName(code_page)));
  if (static_cast<int64_t>(decoded.text.size()) > kMaxTextLength) ThrowTextTooLong();
  TextSurvey survey = SurveyText(decoded.text);
  if (!survey.IsText(decoded.text.size())) ThrowFileFormatNotSupportedException();
  CheckLineCount(survey);
  PlainTextFile file{std::move(decoded.text), {}};
  file.form.code_page = ascii ? kCodePageUtf8 : code_page;
  file.form.byte_order_mark = skip != 0;
  NoteLineBreaks(file.text, survey, file.form);
  return file;
}

void WritePlainTextContent(Stream& stream, std::u16string_view text,
                           PlainTextDocumentExporterOptions& options) {
  int32_t code_page = options.ActualEncoding();
  EncodedBytes encoded = EncodeText(code_page, text);
  if (!encoded.supported)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionEncodingNotSupported), EncodingName(code_page)));
  if (!encoded.complete && options.IsDefaultActualEncoding()) {
    // The system's code page was never the user's choice: keep every character instead.
    code_page = kCodePageUtf8;
    options.SetActualEncoding(code_page);
    encoded = EncodeText(code_page, text);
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
  EncodedBytes encoded = EncodeText(code_page, lines);
  if (!encoded.supported || !encoded.complete) {
    // The file's own encoding was never the user's choice for what was added: keep every
    // character instead.
    code_page = kCodePageUtf8;
    byte_order_mark = false;
    encoded = EncodeText(code_page, lines);
  }
  options.SetActualEncoding(code_page);
  if (byte_order_mark) stream.Write(EncodingPreamble(code_page));
  stream.Write(encoded.bytes);
}

}  // namespace qw
