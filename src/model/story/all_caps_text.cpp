/*
 * Maps UTF-16 text to upper case code point by code point, keeping a mapping only if its unit
 * count is unchanged, so the result is exactly as long as the input.
 */
#include "model/story/all_caps_text.h"

#include "base/culture.h"
#include "base/utf.h"

namespace qw {

std::u16string ToAllCapsText(std::u16string_view text, const Culture& culture) {
  std::u16string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // A high surrogate in last position counts as 1.
    const size_t length =
        IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    const std::u16string_view code_point = text.substr(i, length);
    if (length == 1 && IsSurrogate(code_point[0])) {
      result += code_point;
    } else {
      const std::u16string upper = culture.ToUpper(code_point);
      result += upper.size() == length ? std::u16string_view(upper) : code_point;
    }
    i += length;
  }
  return result;
}

}  // namespace qw
