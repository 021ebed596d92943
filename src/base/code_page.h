// Windows code pages: which one the system's "ANSI code page" is, and conversion of bytes in a
// code page to and from UTF-16 (through ICU converters).
//
// Conversions never drop or replace a character silently: each result says whether every byte
// had a character (decoding) or every character had bytes (encoding), so that a writer can fall
// back to its own escape (RTF's \uN, HTML's &#N;) instead of writing "?".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// The ANSI code page that Windows uses for a user interface language (a BCP 47 tag or an ISO
// 639 code: "cs", "ru-RU", "zh-TW"); 1252 for languages it does not list.
int32_t AnsiCodePageForLanguage(std::string_view language);

// The system's ANSI code page: the override when one is set, otherwise the code page of the
// user interface language (English until the application says otherwise).
int32_t SystemAnsiCodePage();
void SetUiLanguageForCodePage(std::string_view language);
// 0 removes the override.
void SetSystemAnsiCodePageOverride(int32_t code_page);

// True when ICU has a converter for the code page.
bool IsCodePageSupported(int32_t code_page);
// The most bytes the code page spends on one UTF-16 code unit (1 for a single-byte code page, 3
// for UTF-8); 0 when the code page is not supported. A text of N bytes has at least N divided by
// this many code units.
int32_t MaxBytesPerCodeUnit(int32_t code_page);

struct DecodedText {
  std::u16string text;
  // False when a byte sequence had no character in the code page; it became U+FFFD.
  bool complete = true;
  // False when the code page is not supported; text is then empty.
  bool supported = true;
};

struct EncodedBytes {
  std::vector<uint8_t> bytes;
  // False when a character had no bytes in the code page; the code page's substitute byte
  // stands in its place.
  bool complete = true;
  bool supported = true;
};

DecodedText DecodeCodePage(int32_t code_page, std::span<const uint8_t> bytes);
DecodedText DecodeCodePage(int32_t code_page, std::string_view bytes);
// Exact: a character the code page lacks is a hole (complete = false). BestFit: it first takes the
// code page's look-alike where the code page has one (fullwidth "Ａ" -> "A"), for output that only
// has to look right, such as the bytes of a simple font; only characters with neither are holes.
enum class CodePageMapping : uint8_t { Exact, BestFit };

EncodedBytes EncodeCodePage(int32_t code_page, std::u16string_view text,
                            CodePageMapping mapping = CodePageMapping::Exact);

// True when every character of `text` has bytes in the code page.
bool CanEncodeInCodePage(int32_t code_page, std::u16string_view text);

// The code page of the symbol character set: byte b stands for U+F000 + b, where symbol fonts
// keep their glyphs.
inline constexpr int32_t kSymbolCodePage = 42;

// The Windows code page of a font character set (0 -> 1252, 2 -> the symbol code page, 238 ->
// 1250, 204 -> 1251, ...); 0 for a character set without one. Font tables of RTF files and the
// fonts of PDF files name their encodings by character set.
int32_t CharsetToCodePage(int32_t charset);
// The character set whose code page this is; 0 (ANSI) for an unknown code page.
int32_t CodePageToCharset(int32_t code_page);

}  // namespace qw
