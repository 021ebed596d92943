// Which encoding a text file is in: byte-order marks, charset detection (ICU) and the code page
// numbers of the Unicode encodings. Decoding and encoding themselves are in code_page.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

inline constexpr int32_t kCodePageUtf8 = 65001;
inline constexpr int32_t kCodePageUtf16LE = 1200;
inline constexpr int32_t kCodePageUtf16BE = 1201;
inline constexpr int32_t kCodePageUtf32LE = 12000;
inline constexpr int32_t kCodePageUtf32BE = 12001;

// The byte-order mark written before text in the encoding; empty for encodings without one.
std::vector<uint8_t> EncodingPreamble(int32_t code_page);

// The length of the encoding's byte-order mark at the start of `bytes`; 0 when it is not there.
size_t PreambleLength(int32_t code_page, std::span<const uint8_t> bytes);

// The encoding whose byte-order mark starts `bytes`: UTF-8, UTF-16 little- or big-endian; 0 when
// there is none.
int32_t CodePageFromPreamble(std::span<const uint8_t> bytes);

// The Windows code page of an IANA or ICU charset name ("UTF-8", "ISO-8859-2", "Shift_JIS",
// "windows-1250"), case ignored; 0 when the name is unknown.
int32_t CodePageFromCharsetName(std::string_view name);

// The encoding of a text file: its byte-order mark; else UTF-8 when the bytes are UTF-8 with at
// least one multi-byte sequence and at most one invalid byte for every two such sequences (a
// UTF-8 file with a stray byte is still UTF-8: see DecodeUtf8KeepingBytes); else EBCDIC (code
// page 500) for text whose spaces are 0x40 and which has no ASCII control or digit; else
// uchardet's guess, which knows the Cyrillic DOS pages and Latin-1, and ICU's when uchardet has
// none. A guess that decodes to the same text as windows-1252 is windows-1252. 0 when the bytes
// decide nothing (pure ASCII, an empty input) or nothing fits: the caller keeps its default
// encoding then. Only the first bytes are examined for the guess.
int32_t DetectTextEncoding(std::span<const uint8_t> bytes);

// The code point range a byte that is no UTF-8 becomes: the lone low surrogates U+DC80 to U+DCFF,
// which no valid UTF-8 holds and which a view shows as U+FFFD. Only EncodeUtf8KeepingBytes turns
// them back into their bytes, so that such a file is saved exactly as it was read.
inline constexpr char16_t kKeptByteBase = 0xDC00;

struct Utf8Decoded {
  std::u16string text;
  int64_t kept_bytes = 0;  // bytes that were no UTF-8, kept as U+DC80..U+DCFF
};

// Decodes UTF-8 (no byte-order mark skipped), turning each byte of an ill-formed sequence into
// kKeptByteBase + byte.
[[nodiscard]] Utf8Decoded DecodeUtf8KeepingBytes(std::span<const uint8_t> bytes);

// Encodes UTF-16 as UTF-8, turning a lone U+DC80..U+DCFF back into its byte. Any other lone
// surrogate has no bytes: `complete` is then false and U+FFFD stands in its place.
[[nodiscard]] std::vector<uint8_t> EncodeUtf8KeepingBytes(std::u16string_view text,
                                                          bool* complete = nullptr);

// True when every byte is below 0x80.
bool IsAscii(std::span<const uint8_t> bytes);

// True when `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF).
bool IsValidUtf8(std::span<const uint8_t> bytes);

}  // namespace qw
