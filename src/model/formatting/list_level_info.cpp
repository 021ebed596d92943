#include "model/formatting/list_level_info.h"

#include "base/exception.h"

namespace qw {

void ListLevelInfo::InitializeAsDefault() {
  start_ = 1;
  separator_ = u'\t';
  display_format_ = u"%0:s.";
  relative_restart_level_ = 0;
}

size_t ListLevelInfo::Hash() const {
  return HashFields(start_, format_, alignment_, convert_previous_, separator_, suppress_restart_,
                    suppress_bullet_resize_, display_format_, relative_restart_level_,
                    template_code_, original_left_indent_, legacy_, legacy_space_, legacy_indent_);
}

void ListLevelInfo::SetStart(int32_t v) {
  if (v < 0) ThrowArgumentExceptionForIntegerValue(u"Start", v);
  start_ = v;
}

void ListLevelInfo::SetRelativeRestartLevel(int32_t v) {
  if (v < 0) ThrowArgumentExceptionForIntegerValue(u"RestartLevel", v);
  relative_restart_level_ = v;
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
