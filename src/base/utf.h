// UTF-8 <-> UTF-16 conversion and surrogate helpers.
//
// The engine's text is UTF-16 (positions count UTF-16 code units); UTF-8 appears only at library
// boundaries. Malformed input never throws: every ill-formed UTF-8 sequence and every unpaired
// surrogate becomes U+FFFD, so conversions are total and round trips of well-formed text are exact.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qw {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

constexpr bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDFFF; }

// Combines a surrogate pair; the caller has checked both halves.
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) noexcept {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

// The code point that starts at `index`; an unpaired surrogate is returned as itself.
// `length` receives 1 or 2, the number of code units it takes. index must be < text.size().
char32_t CodePointAt(std::u16string_view text, size_t index, int* length = nullptr) noexcept;

// Appends `cp` as UTF-16 (one or two units); values above U+10FFFF append U+FFFD.
void AppendCodePoint(std::u16string& out, char32_t cp);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// ASCII-only widening for literals and protocol words; bytes above 0x7F become U+FFFD.
std::u16string AsciiToUtf16(std::string_view ascii);

// ASCII case mapping only, for keywords, switches and URI schemes that read the same under every
// culture.
constexpr char16_t AsciiLower(char16_t c) noexcept {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
constexpr char16_t AsciiUpper(char16_t c) noexcept {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}
constexpr bool StartsWithIgnoringAsciiCase(std::u16string_view text,
                                           std::u16string_view prefix) noexcept {
  return text.size() >= prefix.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}
// The value of a hexadecimal digit of either case, or -1.
constexpr int HexDigit(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace qw
