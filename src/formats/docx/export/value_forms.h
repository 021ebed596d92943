// How the writer spells the model's enumerated values in WordprocessingML. A value without a
// written form takes the table's default form, so a save never fails on an unusual value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qw::docx {

const std::array<std::string_view, 192>& BorderLineStyleForms();
const std::array<std::string_view, 60>& NumberingFormatForms();

// The form at `index` of `forms`, or the form at `fallback` when the index is outside them.
template <size_t N>
std::string_view FormAt(const std::array<std::string_view, N>& forms, size_t index,
                        size_t fallback) {
  return index < N ? forms[index] : forms[fallback];
}

inline constexpr std::array<std::string_view, 17> kUnderlineForms = {
    "none",         "single",          "dotted",        "dash",       "dotDash",     "dotDotDash",
    "double",       "wavyHeavy",       "dashLong",      "thick",      "dottedHeavy", "dashedHeavy",
    "dashDotHeavy", "dashDotDotHeavy", "dashLongHeavy", "wavyDouble", "wave"};
inline constexpr std::array<std::string_view, 4> kParagraphAlignmentForms = {"left", "right",
                                                                             "center", "both"};
inline constexpr std::array<std::string_view, 6> kLineSpacingRuleForms = {
    "auto", "auto", "auto", "auto", "exact", "atLeast"};
inline constexpr std::array<std::string_view, 4> kTabAlignmentForms = {"left", "center", "right",
                                                                       "decimal"};
inline constexpr std::array<std::string_view, 7> kTabLeaderForms = {
    "none", "dot", "middleDot", "hyphen", "underscore", "heavy", "hyphen"};
inline constexpr std::array<std::string_view, 6> kTextDirectionForms = {"lrTb", "tbRl",  "tbLrV",
                                                                        "btLr", "lrTbV", "tbRlV"};
inline constexpr std::array<std::string_view, 4> kVerticalAlignmentForms = {"top", "both", "center",
                                                                            "bottom"};
inline constexpr std::array<std::string_view, 5> kSectionStartTypeForms = {
    "nextPage", "oddPage", "evenPage", "continuous", "nextColumn"};
inline constexpr std::array<std::string_view, 3> kLineNumberingRestartForms = {
    "newPage", "newSection", "continuous"};
inline constexpr std::array<std::string_view, 4> kFootNotePositionForms = {
    "pageBottom", "beneathText", "docEnd", "sectEnd"};

// The chapter separator's written form; "period" for a character without one.
inline std::string_view ChapterSeparatorForm(char16_t c) {
  switch (c) {
    case u':':
      return "colon";
    case u'\x2014':
      return "emDash";
    case u'\x2013':
      return "enDash";
    case u'\x1F':
      return "hyphen";
    default:
      return "period";
  }
}

// The written group of a range permission: the well-known groups have their own forms, any
// other group is written as it is (empty view).
inline std::string_view RangePermissionGroupForm(std::u16string_view group) {
  if (group == u"Everyone") return "everyone";
  if (group == u"Current User") return "current";
  if (group == u"Editors") return "editors";
  if (group == u"Owners") return "owners";
  if (group == u"Contributors") return "contributors";
  if (group == u"Administrators") return "administrators";
  return {};
}

}  // namespace qw::docx
