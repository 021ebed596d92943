/*
 * Holds the value rules of one list level and expands its display pattern. The two setters throw
 * before storing, so a refused value leaves the level as it was. ListLevelDisplayText works apart
 * from the level, on a pattern and the level texts its caller passes in.
 */
#include "model/formatting/list_level_info.h"

#include "base/exception.h"

namespace qw {

// Touches these four fields and leaves the others, so a level already in use keeps its format and
// indents.
void ListLevelInfo::InitializeAsDefault() {
  start = 1;
  separator = u'\t';
  display_format_string = u"%0:s.";
  relative_restart_level = 0;
}

size_t ListLevelInfo::Hash() const {
  return HashFields(start, format, alignment, convert_previous_level_numbering_to_decimal,
                    separator, suppress_restart, suppress_bullet_resize, display_format_string,
                    relative_restart_level, template_code, original_left_indent, legacy,
                    legacy_space, legacy_indent);
}

void ListLevelInfo::SetStart(int32_t v) {
  if (v < 0) ThrowArgumentExceptionForIntegerValue(u"Start", v);
  start = v;
}

void ListLevelInfo::SetRelativeRestartLevel(int32_t v) {
  if (v < 0) ThrowArgumentExceptionForIntegerValue(u"RestartLevel", v);
  relative_restart_level = v;
}

std::u16string ListLevelDisplayText(std::u16string_view pattern,
                                    std::span<const std::u16string> level_texts) {
  std::u16string out;
  out.reserve(pattern.size() + 8);
  size_t i = 0;
  while (i < pattern.size()) {
    // A placeholder is '%', one or two digits, ':' and 's'.
    if (pattern[i] == u'%') {
      size_t j = i + 1;
      size_t level = 0;
      // At most two digits are read: %12:s means level 12, while %123:s stops at the 3, finds no
      // colon there and is copied as text.
      while (j < pattern.size() && j - i <= 2 && pattern[j] >= u'0' && pattern[j] <= u'9')
        level = level * 10 + static_cast<size_t>(pattern[j++] - u'0');
      if (j > i + 1 && j + 1 < pattern.size() && pattern[j] == u':' && pattern[j + 1] == u's') {
        if (level < level_texts.size()) out += level_texts[level];
        i = j + 2;
        continue;
      }
    }
    out.push_back(pattern[i++]);
  }
  return out;
}

}  // namespace qw
