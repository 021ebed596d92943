/*
 * Uppercases text by a culture's rules, one code point at a time, keeping the number of UTF-16
 * units unchanged.
 */
#include "model/document/all_caps_text.h"

#include "base/culture.h"
#include "base/utf.h"

namespace qw {

std::u16string ToAllCapsText(std::u16string_view text, const Culture& culture) {
  std::u16string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t length =
        IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    const std::u16string_view codePoint = text.substr(i, length);
    if (length == 1 && IsSurrogate(codePoint[0])) {
      result += codePoint;
    } else {
      const std::u16string upper = culture.ToUpper(codePoint);
      // An uppercase form of another length, say two units for one, gives way to the original
      // character, so offsets fit both strings.
      result += upper.size() == length ? std::u16string_view(upper) : codePoint;
    }
    i += length;
  }
  return result;
}

}  // namespace qw
