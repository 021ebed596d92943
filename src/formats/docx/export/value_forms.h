// How the writer spells the model's values in WordprocessingML: the shared value tables, and the
// few forms built on them. A value without a written form takes the table's default form, so a
// save never fails on an unusual value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/docx/import/value_maps.h"
#include "model/core/api_enums.h"

namespace qw::docx {

// The form at `index` of `forms`, or the form at `fallback` when the index is outside them.
template <size_t N>
std::string_view FormAt(const std::array<std::string_view, N>& forms, size_t index,
                        size_t fallback) {
  return index < N ? forms[index] : forms[fallback];
}

// The chapter separator's written form; "period" for a character without one.
inline std::string_view ChapterSeparatorForm(char16_t c) {
  const auto found = ChapterSeparatorTable().find(c);
  return found != ChapterSeparatorTable().end() ? found->second.open_xml_value
                                                : std::string_view("period");
}

// A level's separator after the number; "nothing" for a character without one.
inline std::string_view LevelSeparatorForm(char16_t c) {
  const auto found = LevelSeparatorTable().find(c);
  return found != LevelSeparatorTable().end() ? found->second.open_xml_value
                                              : std::string_view("nothing");
}

// How notes restart their numbers: the schema spells it apart from line numbering's restart.
inline std::string_view NoteNumberingRestartForm(RichEditLineNumberingRestart restart) {
  const std::string_view form =
      LineNumberingRestartTable().ToOpenXml(restart, RichEditLineNumberingRestart::Continuous);
  if (form == "newPage") return "eachPage";
  if (form == "newSection") return "eachSect";
  return "continuous";
}

// The written group of a range permission: the well-known groups have their own forms, any
// other group is written as it is (empty view).
inline std::u16string_view RangePermissionGroupForm(std::u16string_view group) {
  const auto found = RangePermissionGroupTable().find(std::u16string(group));
  return found != RangePermissionGroupTable().end() ? std::u16string_view(found->second)
                                                    : std::u16string_view();
}

}  // namespace qw::docx
