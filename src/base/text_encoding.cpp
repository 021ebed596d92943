#include "base/text_encoding.h"

#include <uchardet/uchardet.h>
#include <unicode/uchar.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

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
    // The names uchardet reports beside those above.
    {"ascii", 20127},
    {"ibm866", 866},
    {"ibm855", 855},
    {"ibm852", 852},
    {"uhc", 949},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605},
    {"tis-620", 874},
    {"windows-874", 874},
    {"mac-cyrillic", 10007},
    {"mac-centraleurope", 10029},
};

// Enough text for a confident guess; detecting on a whole large file costs time for nothing.
constexpr size_t kDetectionSampleSize = 64 * 1024;

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
  return !prefix.empty() && bytes.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Whether the code page reads every byte and gives them back as they were: a converter that reads
// two byte sequences as one character (EUC-JP's IBM extensions, for one) would save another file.
bool DecodesCompletely(int32_t code_page, std::span<const uint8_t> bytes) {
  const size_t skip = PreambleLength(code_page, bytes);
  const std::span<const uint8_t> text_bytes = bytes.subspan(skip);
  const DecodedText decoded = DecodeCodePage(code_page, text_bytes);
  if (!decoded.supported || !decoded.complete) return false;
  const EncodedBytes encoded = EncodeCodePage(code_page, decoded.text);
  return encoded.complete && std::equal(text_bytes.begin(), text_bytes.end(), encoded.bytes.begin(),
                                        encoded.bytes.end());
}

// The byte values that occur in `bytes`.
std::array<bool, 256> BytesPresent(std::span<const uint8_t> bytes) {
  std::array<bool, 256> present{};
  for (uint8_t byte : bytes) present[byte] = true;
  return present;
}

// Two single-byte code pages read a text alike when every byte above ASCII it holds is the same
// character in both. Latin-2 and windows-1252 share their typographic quotes, for example, and a
// detector may name either for an English text that has nothing else: a person reads it the same.
bool ReadsAlike(int32_t code_page, int32_t other, const std::array<bool, 256>& present) {
  if (MaxBytesPerCodeUnit(code_page) != 1 || MaxBytesPerCodeUnit(other) != 1) return false;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    if (!present[static_cast<size_t>(byte)]) continue;
    const std::array<uint8_t, 1> one{static_cast<uint8_t>(byte)};
    const DecodedText a = DecodeCodePage(code_page, one);
    const DecodedText b = DecodeCodePage(other, one);
    if (!a.complete || !b.complete || a.text != b.text) return false;
  }
  return true;
}

// The guess, checked against the whole file; Western text that reads alike in windows-1252 is
// taken as windows-1252, the most common of the code pages that read it so.
int32_t AcceptGuess(int32_t code_page, std::span<const uint8_t> bytes,
                    const std::array<bool, 256>& present) {
  if (code_page == 0) return 0;
  // ISO-8859-1 is what detectors report for Western text whose sample happens to lack the
  // typographic quotes of windows-1252; files labelled so are windows-1252 in practice.
  if (code_page == 28591 && DecodesCompletely(1252, bytes)) return 1252;
  if (!DecodesCompletely(code_page, bytes)) return 0;
  if (code_page != 1252 && ReadsAlike(code_page, 1252, present)) return 1252;
  return code_page;
}

struct DetectorCloser {
  void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

int32_t GuessWithIcu(std::span<const uint8_t> bytes, bool utf8_possible,
                     const std::array<bool, 256>& present) {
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
    if (const int32_t accepted = AcceptGuess(code_page, bytes, present); accepted != 0)
      return accepted;
  }
  return 0;
}

// The Latin code pages a detector may confuse in a short text, where it has few letters to go by.
constexpr std::array<int32_t, 6> kLatinCodePages = {1252, 28591, 1250, 28592, 10000, 10029};
// Those a person's Latin text is most likely in, tried against a detector's Latin guess.
constexpr std::array<int32_t, 3> kLatinAlternatives = {1252, 1250, 28592};

// How oddly a single-byte code page reads the characters above ASCII that stand inside words
// (between two letters): a symbol there, or a capital after a small letter, is no word a person
// wrote. An apostrophe inside a word is as it should be. 0 when all read as letters of words;
// -1 when the code page does not decode the bytes.
int64_t OddCharactersInsideWords(int32_t code_page, std::span<const uint8_t> sample) {
  const DecodedText decoded = DecodeCodePage(code_page, sample);
  if (!decoded.supported || !decoded.complete || decoded.text.size() != sample.size()) return -1;
  const std::u16string& text = decoded.text;
  int64_t odd = 0;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (sample[i] < 0x80 || !u_isalpha(text[i - 1]) || !u_isalpha(text[i + 1])) continue;
    const char16_t c = text[i];
    if (c == u'\u2019' || c == u'\u02BC') continue;
    if (!u_isalpha(c) || (u_isupper(c) && u_islower(text[i - 1]))) ++odd;
  }
  return odd;
}

// A detector's guess among the Latin code pages, or the one of the usual Latin code pages that
// reads the words of the sample with fewer odd characters (the guess keeps a tie).
int32_t ChooseLatinCodePage(int32_t guess, std::span<const uint8_t> bytes) {
  if (std::find(kLatinCodePages.begin(), kLatinCodePages.end(), guess) == kLatinCodePages.end())
    return guess;
  const std::span<const uint8_t> sample = bytes.first(std::min(bytes.size(), kDetectionSampleSize));
  int64_t fewest = OddCharactersInsideWords(guess, sample);
  if (fewest <= 0) return guess;
  int32_t chosen = guess;
  for (const int32_t other : kLatinAlternatives) {
    if (other == guess) continue;
    const int64_t odd = OddCharactersInsideWords(other, sample);
    if (odd < 0 || odd >= fewest || !DecodesCompletely(other, bytes)) continue;
    fewest = odd;
    chosen = other;
  }
  return chosen;
}

struct UchardetCloser {
  void operator()(uchardet* d) const { uchardet_delete(d); }
};

// uchardet tells the Cyrillic code pages (DOS 866, KOI8-R, windows-1251, ISO-8859-5) and
// Latin-1 from Latin-2 where ICU's detector does not; it names one charset, or none.
int32_t GuessWithUchardet(std::span<const uint8_t> bytes, const std::array<bool, 256>& present) {
  std::unique_ptr<uchardet, UchardetCloser> detector(uchardet_new());
  if (!detector) return 0;
  const size_t length = std::min(bytes.size(), kDetectionSampleSize);
  if (uchardet_handle_data(detector.get(), reinterpret_cast<const char*>(bytes.data()), length) !=
      0)
    return 0;
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  if (!name || *name == 0) return 0;
  const int32_t code_page = CodePageFromCharsetName(name);
  if (code_page == kCodePageUtf8) return 0;  // UTF-8 was decided before
  const int32_t accepted = AcceptGuess(code_page, bytes, present);
  return accepted != 0 ? ChooseLatinCodePage(accepted, bytes) : 0;
}

// EBCDIC text (mainframe exports) has its spaces at 0x40 and below that hardly anything but its
// line and page controls; ASCII text has its spaces, digits and punctuation there. Neither
// detector knows EBCDIC.
bool LooksLikeEbcdic(std::span<const uint8_t> sample) {
  if (sample.empty()) return false;
  std::array<size_t, 256> counts{};
  for (uint8_t byte : sample) ++counts[byte];
  constexpr std::array<uint8_t, 5> kControls = {0x05, 0x0C, 0x0D, 0x15, 0x25};  // HT FF CR NL LF
  size_t low = 0;
  for (size_t byte = 0; byte < 0x40; ++byte)
    if (std::find(kControls.begin(), kControls.end(), byte) == kControls.end()) low += counts[byte];
  const size_t spaces = counts[0x40];
  return low * 100 <= sample.size() && spaces * 16 >= sample.size() &&
         spaces == *std::max_element(counts.begin(), counts.end());
}

constexpr int32_t kCodePageEbcdicInternational = 500;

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

constexpr uint64_t kHighBits = 0x8080808080808080u;

// The length of the start of `bytes` that is ASCII, found eight bytes at a time.
size_t AsciiPrefixLength(std::span<const uint8_t> bytes) {
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < bytes.size() && bytes[i] < 0x80) ++i;
  return i;
}

// The length (2 to 4) of the well-formed UTF-8 sequence at the start of the `left` bytes at `p`,
// whose first byte is not ASCII, and its code point; 0 when it is ill-formed (an overlong form, a
// surrogate, a value above U+10FFFF, a stray or missing continuation byte).
size_t Utf8Sequence(const uint8_t* p, size_t left, uint32_t& code_point) {
  const uint8_t b = p[0];
  size_t length;
  uint8_t low = 0x80;  // the range of the second byte, narrowed where shorter forms exist
  uint8_t high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    code_point = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    code_point = b & 0x0Fu;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    code_point = b & 0x07u;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || p[1] < low || p[1] > high) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (p[k] & 0x3Fu);
  }
  return length;
}

struct Utf8Survey {
  int64_t multibyte = 0;  // well-formed sequences of two to four bytes
  int64_t invalid = 0;    // bytes that start no well-formed sequence
};

// Walks the bytes and hands `on_sequence` the length of the well-formed sequence at each byte
// that is not ASCII, 0 where none starts there; the walk goes on while it answers true. Text is
// mostly ASCII: its stretches are passed over a word at a time.
template <typename OnSequence>
bool WalkUtf8(std::span<const uint8_t> bytes, OnSequence on_sequence) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] < 0x80) {
      i += AsciiPrefixLength(bytes.subspan(i));
      continue;
    }
    uint32_t code_point;
    const size_t length = Utf8Sequence(bytes.data() + i, bytes.size() - i, code_point);
    if (!on_sequence(length)) return false;
    i += length == 0 ? 1 : length;
  }
  return true;
}

Utf8Survey SurveyUtf8(std::span<const uint8_t> bytes) {
  Utf8Survey survey;
  WalkUtf8(bytes, [&survey](size_t length) {
    ++(length == 0 ? survey.invalid : survey.multibyte);
    return true;
  });
  return survey;
}

}  // namespace

bool IsAscii(std::span<const uint8_t> bytes) { return AsciiPrefixLength(bytes) == bytes.size(); }

bool IsValidUtf8(std::span<const uint8_t> bytes) {
  return WalkUtf8(bytes, [](size_t length) { return length != 0; });
}

namespace {

// The UTF-16 units of well-formed UTF-8: one for every byte that starts a character, a second
// for those of four bytes; eight bytes at a time.
size_t Utf8Units(std::span<const uint8_t> bytes) {
  size_t units = 0;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    units += sizeof word;
    if ((word & kHighBits) == 0) continue;
    const uint64_t continuation = word & ~(word << 1) & kHighBits;
    const uint64_t four = word & (word << 1) & (word << 2) & (word << 3) & kHighBits;
    units += static_cast<size_t>(std::popcount(four));
    units -= static_cast<size_t>(std::popcount(continuation));
  }
  for (uint8_t byte : bytes.subspan(i)) units += ((byte & 0xC0) == 0x80 ? 0 : 1) + (byte >= 0xF0);
  return units;
}

}  // namespace

Utf8Decoded DecodeUtf8KeepingBytes(std::span<const uint8_t> bytes) {
  Utf8Decoded result;
  std::u16string& text = result.text;
  // No byte gives more than one code unit (four give a surrogate pair), so a piece of N bytes
  // needs at most N units: the string grows a piece at a time, never to twice the text.
  constexpr size_t kPiece = size_t{1} << 20;
  // Room for the whole text at once (well-formed UTF-8 needs no more), so that the pieces never
  // move it; only bytes kept from a damaged file can ask for more.
  text.reserve(Utf8Units(bytes) + std::min(bytes.size(), kPiece) + 4);
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0;
  size_t written = 0;
  while (i < n) {
    const size_t piece_end = std::min(n, i + kPiece);
    text.resize(written + (piece_end - i) + 4);
    char16_t* out = text.data() + written;
    while (i < piece_end) {
      // ASCII eight bytes at a time.
      while (i + sizeof(uint64_t) <= piece_end) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if ((word & kHighBits) != 0) break;
        for (size_t k = 0; k < sizeof word; ++k) out[k] = p[i + k];
        out += sizeof word;
        i += sizeof word;
      }
      if (i >= piece_end) break;
      const uint8_t b = p[i];
      if (b < 0x80) {
        *out++ = b;
        ++i;
        continue;
      }
      uint32_t code_point;
      const size_t length = Utf8Sequence(p + i, n - i, code_point);
      if (length == 0) {
        *out++ = static_cast<char16_t>(kKeptByteBase + b);
        ++result.kept_bytes;
        ++i;
      } else if (code_point >= 0x10000) {
        code_point -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
        i += length;
      } else {
        *out++ = static_cast<char16_t>(code_point);
        i += length;
      }
    }
    written = static_cast<size_t>(out - text.data());
  }
  text.resize(written);
  return result;
}

std::vector<uint8_t> EncodeUtf8KeepingBytes(std::u16string_view text, bool* complete) {
  if (complete) *complete = true;
  const auto is_high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  const auto is_low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  // The exact size first, so that a large text is not held twice over in a guess.
  size_t size = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      size += 1;
    } else if (c < 0x800) {
      size += 2;
    } else if (is_high(c) && i + 1 < text.size() && is_low(text[i + 1])) {
      size += 4;
      ++i;
    } else if (c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF) {
      size += 1;
    } else {
      size += 3;
    }
  }
  std::vector<uint8_t> bytes(size);
  uint8_t* out = bytes.data();
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c < 0x80) {
      *out++ = static_cast<uint8_t>(c);
      continue;
    }
    if (c < 0x800) {
      *out++ = static_cast<uint8_t>(0xC0 | (c >> 6));
      *out++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
      continue;
    }
    if (is_high(static_cast<char16_t>(c)) && i + 1 < text.size() && is_low(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
      *out++ = static_cast<uint8_t>(0xF0 | (c >> 18));
      *out++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= kKeptByteBase + 0x80u && c <= kKeptByteBase + 0xFFu) {
      *out++ = static_cast<uint8_t>(c - kKeptByteBase);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      // A lone surrogate that stands for no byte has no UTF-8: U+FFFD takes its place.
      if (complete) *complete = false;
      c = 0xFFFD;
    }
    *out++ = static_cast<uint8_t>(0xE0 | (c >> 12));
    *out++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
  }
  return bytes;
}

int32_t DetectTextEncoding(std::span<const uint8_t> bytes) {
  if (const int32_t code_page = CodePageFromPreamble(bytes); code_page != 0) return code_page;
  const bool ascii = IsAscii(bytes);
  // NUL bytes in otherwise ASCII text point to UTF-16 or UTF-32 without a mark.
  const bool has_nul = std::find(bytes.begin(), bytes.end(), 0) != bytes.end();
  if (ascii && !has_nul) return 0;
  const Utf8Survey survey = SurveyUtf8(bytes);
  const bool utf8 = survey.invalid == 0;
  if (utf8 && !ascii) return kCodePageUtf8;
  // A few bad bytes among many good sequences are damage to a UTF-8 file, not another encoding:
  // single-byte text forms a well-formed sequence only now and then, by chance.
  if (!has_nul && survey.multibyte > 0 && survey.invalid * 2 <= survey.multibyte)
    return kCodePageUtf8;
  const std::span<const uint8_t> sample = bytes.first(std::min(bytes.size(), kDetectionSampleSize));
  if (!has_nul && LooksLikeEbcdic(sample) && DecodesCompletely(kCodePageEbcdicInternational, bytes))
    return kCodePageEbcdicInternational;
  const std::array<bool, 256> present = BytesPresent(bytes);
  if (!has_nul)
    if (const int32_t code_page = GuessWithUchardet(bytes, present); code_page != 0)
      return code_page;
  return GuessWithIcu(bytes, utf8, present);
}

}  // namespace qw
