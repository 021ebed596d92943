#include "base/text_encoding.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/code_page.h"

namespace qw {
namespace {

struct CharsetCodePage {
  const char* name;
  int32_t code_page;
};

// The names ICU's detector reports, and the common aliases of the same encodings.
constexpr CharsetCodePage kCharsets[] = {
    {"utf-8", kCodePageUtf8},
    {"utf-16le", kCodePageUtf16LE},
    {"utf-16be", kCodePageUtf16BE},
    {"utf-32le", kCodePageUtf32LE},
    {"utf-32be", kCodePageUtf32BE},
    {"iso-8859-1", 28591},
    {"iso-8859-2", 28592},
    {"iso-8859-5", 28595},
    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},
    {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"koi8-r", 20866},
    {"shift_jis", 932},
    {"gb18030", 54936},
    {"euc-jp", 20932},
    {"euc-kr", 51949},
    {"big5", 950},
    {"iso-2022-jp", 50220},
    {"iso-2022-kr", 50225},
    {"iso-2022-cn", 50227},
    {"us-ascii", 20127},
};

// Enough text for a confident guess; detecting on a whole large file costs time for nothing.
constexpr size_t kDetectionSampleSize = 64 * 1024;

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
  return !prefix.empty() && bytes.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool DecodesCompletely(int32_t code_page, std::span<const uint8_t> bytes) {
  const size_t skip = PreambleLength(code_page, bytes);
  const DecodedText decoded = DecodeCodePage(code_page, bytes.subspan(skip));
  return decoded.supported && decoded.complete;
}

struct DetectorCloser {
  void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

int32_t GuessWithIcu(std::span<const uint8_t> bytes, bool utf8_possible) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
  if (U_FAILURE(status)) return 0;
  const size_t length = std::min(bytes.size(), kDetectionSampleSize);
  ucsdet_setText(detector.get(), reinterpret_cast<const char*>(bytes.data()),
                 static_cast<int32_t>(length), &status);
  int32_t count = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
  if (U_FAILURE(status) || !matches) return 0;
  for (int32_t i = 0; i < count; ++i) {
    UErrorCode name_status = U_ZERO_ERROR;
    const char* name = ucsdet_getName(matches[i], &name_status);
    if (U_FAILURE(name_status) || !name) continue;
    const int32_t code_page = CodePageFromCharsetName(name);
    if (code_page == 0 || (code_page == kCodePageUtf8 && !utf8_possible)) continue;
    // The guess saw only the sample: the whole file must decode, or the next guess is tried.
    // ISO-8859-1 is what the detector reports for Western text whose sample happens to lack the
    // typographic quotes of windows-1252; files labelled so are windows-1252 in practice.
    if (code_page == 28591 && DecodesCompletely(1252, bytes)) return 1252;
    if (DecodesCompletely(code_page, bytes)) return code_page;
  }
  return 0;
}

}  // namespace

std::vector<uint8_t> EncodingPreamble(int32_t code_page) {
  switch (code_page) {
    case kCodePageUtf8:
      return {0xEF, 0xBB, 0xBF};
    case kCodePageUtf16LE:
      return {0xFF, 0xFE};
    case kCodePageUtf16BE:
      return {0xFE, 0xFF};
    case kCodePageUtf32LE:
      return {0xFF, 0xFE, 0x00, 0x00};
    case kCodePageUtf32BE:
      return {0x00, 0x00, 0xFE, 0xFF};
    default:
      return {};
  }
}

size_t PreambleLength(int32_t code_page, std::span<const uint8_t> bytes) {
  const std::vector<uint8_t> preamble = EncodingPreamble(code_page);
  return StartsWith(bytes, preamble) ? preamble.size() : 0;
}

int32_t CodePageFromPreamble(std::span<const uint8_t> bytes) {
  for (int32_t code_page : {kCodePageUtf8, kCodePageUtf16LE, kCodePageUtf16BE})
    if (PreambleLength(code_page, bytes) != 0) return code_page;
  return 0;
}

int32_t CodePageFromCharsetName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const CharsetCodePage& entry : kCharsets)
    if (lower == entry.name) return entry.code_page;
  return 0;
}

namespace {

// The length of the start of `bytes` that is ASCII, found eight bytes at a time.
size_t AsciiPrefixLength(std::span<const uint8_t> bytes) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < bytes.size() && bytes[i] < 0x80) ++i;
  return i;
}

}  // namespace

bool IsAscii(std::span<const uint8_t> bytes) { return AsciiPrefixLength(bytes) == bytes.size(); }

bool IsValidUtf8(std::span<const uint8_t> bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      // Text is mostly ASCII: its stretches are passed over a word at a time.
      i += AsciiPrefixLength(bytes.subspan(i));
      continue;
    }
    size_t length;
    uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07u;
    } else {
      return false;
    }
    if (n - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const uint8_t c = bytes[i + k];
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

int32_t DetectTextEncoding(std::span<const uint8_t> bytes) {
  if (const int32_t code_page = CodePageFromPreamble(bytes); code_page != 0) return code_page;
  const bool ascii = IsAscii(bytes);
  // NUL bytes in otherwise ASCII text point to UTF-16 or UTF-32 without a mark.
  const bool has_nul = std::find(bytes.begin(), bytes.end(), 0) != bytes.end();
  if (ascii && !has_nul) return 0;
  const bool utf8 = IsValidUtf8(bytes);
  if (utf8 && !ascii) return kCodePageUtf8;
  return GuessWithIcu(bytes, utf8);
}

}  // namespace qw
