/*
 * Rewrites a level's number text as a display format: with offsets 0, 1, 3, 5 and level characters
 * 0 and 1 at offsets 1 and 3, each followed by a dot, the result is "%0:s.%1:s.".
 */
#include "formats/import/list_level_text.h"

#include <string>

namespace qw {

std::u16string BuildListLevelDisplayFormatString(std::span<const int32_t> positions,
                                                 std::u16string_view level_text) {
  std::u16string result;
  const int32_t length = static_cast<int32_t>(level_text.size());
  // Segment i: the text strictly between offsets i and i + 1 (offset 0 is the length character).
  const auto segment = [&](size_t i) {
    for (int32_t k = positions[i] + 1; k < positions[i + 1] && k < length; ++k) {
      const char16_t ch = level_text[static_cast<size_t>(k)];
      result += ch;
      if (ch == u'%') result += u'%';
    }
  };
  // A segment reads two neighbouring offsets, so fewer than two give an empty string.
  if (positions.size() < 2) return result;
  segment(0);
  for (size_t i = 1; i + 1 < positions.size(); ++i) {
    const int32_t offset = positions[i];
    // The character's code is itself the level number; an offset outside the text counts as level
    // 0.
    const int32_t level = offset >= 0 && offset < length
                              ? static_cast<int32_t>(level_text[static_cast<size_t>(offset)])
                              : 0;
    result += u'%';
    for (char ch : std::to_string(level)) result += static_cast<char16_t>(ch);
    result += u":s";
    segment(i);
  }
  return result;
}

}  // namespace qw
