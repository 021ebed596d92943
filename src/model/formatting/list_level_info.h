// The formatting of one level of a numbered or bulleted list, and the safe expansion of its
// display pattern.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/hash.h"
#include "model/number_formats/numbering_format.h"

namespace qw {

enum class ListNumberAlignment : uint8_t { Left, Center, Right };

struct ListLevelInfo {
  // Start 1, a tab after the number, pattern "%0:s.".
  void InitializeAsDefault();
  void CopyFrom(const ListLevelInfo& source) { *this = source; }
  bool operator==(const ListLevelInfo&) const = default;
  size_t Hash() const;

  // Both refuse negative values.
  void SetStart(int32_t v);
  void SetRelativeRestartLevel(int32_t v);
  bool HasTemplateCode() const { return template_code != 0; }

  int32_t start = 0;
  NumberingFormat format = NumberingFormat::Decimal;
  ListNumberAlignment alignment = ListNumberAlignment::Left;
  bool convert_previous_level_numbering_to_decimal = false;
  char16_t separator = 0;
  bool suppress_restart = false;
  bool suppress_bullet_resize = false;
  // "%0:s", "%1:s"... stand for the numbers of levels 0, 1...; expanded by ListLevelDisplayText.
  std::u16string display_format_string;
  int32_t relative_restart_level = 0;
  int32_t template_code = 0;
  int32_t original_left_indent = 0;
  bool legacy = false;
  int32_t legacy_space = 0;
  int32_t legacy_indent = 0;
};

// Expands a display pattern that comes from a document. Only "%N:s" (N a level number) is a
// placeholder; it becomes level_texts[N], or nothing when there is no such level. Every other
// character, a lone '%' or a malformed placeholder included, is copied as it stands: the pattern
// is never handed to a printf-style formatter.
std::u16string ListLevelDisplayText(std::u16string_view pattern,
                                    std::span<const std::u16string> level_texts);

}  // namespace qw
