#include "model/formatting/list_level_info.h"

#include "base/exception.h"

namespace qw {

void ListLevelInfo::InitializeAsDefault() {
  start_ = 1;
  separator_ = u'\t';
  display_format_ = u"%0:s.";
  relative_restart_level_ = 0;
}

void ListLevelInfo::CopyFrom(const ListLevelInfo& s) {
  start_ = s.start_;
  format_ = s.format_;
  alignment_ = s.alignment_;
  convert_previous_ = s.convert_previous_;
  separator_ = s.separator_;
  suppress_restart_ = s.suppress_restart_;
  suppress_bullet_resize_ = s.suppress_bullet_resize_;
  display_format_ = s.display_format_;
  relative_restart_level_ = s.relative_restart_level_;
  template_code_ = s.template_code_;
  original_left_indent_ = s.original_left_indent_;
  legacy_ = s.legacy_;
  legacy_space_ = s.legacy_space_;
  legacy_indent_ = s.legacy_indent_;
}

bool ListLevelInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const ListLevelInfo*>(&other);
  return o && start_ == o->start_ && format_ == o->format_ && alignment_ == o->alignment_ &&
         convert_previous_ == o->convert_previous_ && separator_ == o->separator_ &&
         suppress_restart_ == o->suppress_restart_ &&
         suppress_bullet_resize_ == o->suppress_bullet_resize_ &&
         display_format_ == o->display_format_ &&
         relative_restart_level_ == o->relative_restart_level_ &&
         template_code_ == o->template_code_ && original_left_indent_ == o->original_left_indent_ &&
         legacy_ == o->legacy_ && legacy_space_ == o->legacy_space_ &&
         legacy_indent_ == o->legacy_indent_;
}

uint32_t ListLevelInfo::GetHashCode() const {
  uint32_t h = static_cast<uint32_t>(start_) ^ (static_cast<uint32_t>(format_) << 16) ^
               (static_cast<uint32_t>(separator_) << 8) ^ static_cast<uint32_t>(template_code_) ^
               (static_cast<uint32_t>(relative_restart_level_) << 24);
  for (char16_t c : display_format_) h = h * 31u + c;
  return h;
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
