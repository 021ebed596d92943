/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. CodePointAt reads a code point
 * from UTF-16 for Utf16ToUtf8, and AppendCodePoint writes one for Utf8ToUtf16. Both converters put
 * U+FFFD in place of malformed input and carry on behind it, so callers get a result without an
 * error to check.
 */
#include "base/utf.h"

namespace qw {

char32_t CodePointAt(std::u16string_view text, size_t index, int* length) noexcept {
  char16_t c = text[index];
  if (IsHighSurrogate(c) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    if (length) *length = 2;
    return CombineSurrogates(c, text[index + 1]);
  }
  if (length) *length = 1;
  return c;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
  if (cp > 0x10FFFF) {
    out.push_back(kReplacementCharacter);
  } else if (cp >= 0x10000) {
    // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
    // DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    // A lone surrogate value would be written as it is; Utf8ToUtf16 filters those out before it
    // calls.
    out.push_back(static_cast<char16_t>(cp));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    uint8_t b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // Lead byte: number of continuation bytes, smallest legal value, and the payload bits.
    int extra;
    char32_t cp, min;
    // C0 and C1 could only start overlong forms, and F5 upwards only values past U+10FFFF, so none
    // of them counts as a lead byte.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    size_t j = i + 1;
    // Stops at the first byte that does not continue the sequence, and that byte is read afresh:
    // C3 41 gives U+FFFD and then "A". For E2 82 AC the value grows from 2 to 0x82 to 0x20AC.
    for (int k = 0; k < extra && j < n && (s[j] & 0xC0) == 0x80; ++k, ++j)
      cp = (cp << 6) | (s[j] & 0x3F);
    // A truncated sequence, an overlong form, a surrogate or a value past U+10FFFF is replaced;
    // the bytes consumed so far count as one bad sequence, as the Unicode standard recommends.
    if (j - i != static_cast<size_t>(extra) + 1 || cp < min || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacementCharacter);
      i = (j == i + 1) ? i + 1 : j;
      continue;
    }
    AppendCodePoint(out, cp);
    i = j;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size();) {
    int len = 1;
    char32_t cp = CodePointAt(utf16, i, &len);
    i += len;
    // The range test is needed because the cast keeps only 16 bits: U+1D800 would look like the
    // surrogate D800.
    if (IsSurrogate(static_cast<char16_t>(cp)) && cp <= 0xFFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // U+1F600 becomes F0 9F 98 80.
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string AsciiToUtf16(std::string_view ascii) {
  std::u16string out;
  out.reserve(ascii.size());
  // Read as unsigned, since a plain char may be negative above 0x7F and would then pass the test.
  for (unsigned char c : ascii) out.push_back(c < 0x80 ? c : kReplacementCharacter);
  return out;
}

}  // namespace qw
