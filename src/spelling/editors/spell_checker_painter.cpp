/*
 * Turns the underline bands of a misspelled word into canvas calls, and a popup request into a
 * list of menu entries. DrawWord picks the straight or wavy form for a word, and static helpers
 * compute the geometry without touching the canvas. The menu half encodes each suggestion's index
 * in its entry's tag, and SuggestionIndexOfTag reverses that when an entry is chosen, so the two
 * must change together.
 */
#include "spelling/editors/spell_checker_painter.h"

#include <algorithm>

#include "spelling/core/spell_checker_strings.h"

namespace qw {

void SpellCheckerPainter::DrawWord(ISpellCheckerUnderlineCanvas& canvas, bool line_style_needed,
                                   const SpellCheckerMisspelledWord& word) {
  if (!word.ShowSquiggle()) return;
  const bool straight = line_style_ == SpellCheckerUnderlineStyle::Line ||
                        (line_style_ == SpellCheckerUnderlineStyle::Auto && line_style_needed);
  for (int32_t i = 0; i < word.UnderlineRectCount(); ++i) {
    if (straight) {
      DrawLine(canvas, word.GetUnderlineRect(i));
    } else {
      DrawWavyLine(canvas, word.GetUnderlineRect(i));
    }
  }
}

SpellCheckerRect SpellCheckerPainter::StraightLineRow(const SpellCheckerRect& band) {
  // The bottom is exclusive, hence the -1: a band from 10 to 13 has rows 10, 11 and 12, and (10 +
  // 13 - 1) / 2 gives row 11.
  const int32_t top = (band.top + band.bottom - 1) / 2;
  return {band.left, top, band.right, top + 1};
}

std::vector<ScreenPoint> SpellCheckerPainter::WavyLinePoints(const SpellCheckerRect& band) {
  std::vector<ScreenPoint> points;
  if (band.Empty()) return points;
  // Enough points to pass the right edge for odd and even widths. Width 7 gives 5 points at
  // offsets 0, 2, 4, 6 and 8; the excess is cut off by the clip in DrawWavyLine.
  const int32_t count = band.Width() / 2 + 2;
  points.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    points.push_back({band.left + 2 * i, i % 2 == 0 ? band.top : band.bottom - 1});
  }
  return points;
}

void SpellCheckerPainter::DrawLine(ISpellCheckerUnderlineCanvas& canvas,
                                   const SpellCheckerRect& band) {
  canvas.FillRect(StraightLineRow(band), line_color_);
}

void SpellCheckerPainter::DrawWavyLine(ISpellCheckerUnderlineCanvas& canvas,
                                       const SpellCheckerRect& band) {
  const std::vector<ScreenPoint> points = WavyLinePoints(band);
  if (points.empty()) return;
  canvas.Polyline(points, line_color_, band);
}

// Entries follow the spelling code: suggestions and ignore commands for a misspelled word, Delete
// for a repeated one, and the Spelling entry for any code. A list that is not empty ends with a
// separator.
std::vector<SpellCheckerMenuEntry> BuildPopupMenuItems(
    const SpellCheckerPopupMenuRequest& request) {
  using Item = SpellCheckerPopupMenuItem;
  namespace tag = spell_menu_tag;
  std::vector<SpellCheckerMenuEntry> menu;
  const SpellCheckerMenuEntry separator{u"-", tag::kNothing, true, {}};
  const auto has = [&](Item item) { return request.items.Contains(item); };
  // Limits the count to the suggestions at hand; a negative setting counts as 0.
  const int32_t shown = std::min<int32_t>(std::max(0, request.suggestion_count),
                                          static_cast<int32_t>(request.suggestions.size()));
  if (request.code == SpellCheckerSpellingCode::Misspelled) {
    if (has(Item::Suggestions)) {
      for (int32_t i = 0; i < shown; ++i) {
        menu.push_back({request.suggestions[static_cast<size_t>(i)], tag::kFirstSuggestion + i});
      }
    }
    if (!menu.empty()) menu.push_back(separator);
    if (has(Item::Ignore)) {
      menu.push_back(
          {SpellCheckerStr(SpellCheckerStringId::SpellCheckerIgnoreButton), tag::kIgnore});
    }
    if (has(Item::IgnoreAll)) {
      menu.push_back(
          {SpellCheckerStr(SpellCheckerStringId::SpellCheckerIgnoreAllButton), tag::kIgnoreAll});
    }
    if (has(Item::AddToDictionary) && request.has_enabled_user_dictionary) {
      menu.push_back({SpellCheckerStr(SpellCheckerStringId::SpellCheckerAddButton), tag::kAdd});
    }
    if (request.auto_correct_active && has(Item::AutoCorrect)) {
      if (!menu.empty()) menu.push_back(separator);
      SpellCheckerMenuEntry auto_correct{
          SpellCheckerStr(SpellCheckerStringId::SpellCheckerAutoCorrect), tag::kAutoCorrectMenu};
      for (int32_t i = 0; i < shown; ++i) {
        // These tags run downwards from -2 while the plain suggestions run upwards from 7, so the
        // ranges cannot meet however long the list is. The third suggestion has tag 9 above and -4
        // here.
        auto_correct.entries.push_back(
            {request.suggestions[static_cast<size_t>(i)], tag::kFirstAutoCorrectSuggestion - i});
      }
      if (!auto_correct.entries.empty()) auto_correct.entries.push_back(separator);
      auto_correct.entries.push_back(
          {SpellCheckerStr(SpellCheckerStringId::SpellCheckerAutoCorrectOptionsFormCaption),
           tag::kAutoCorrectOptions});
      menu.push_back(std::move(auto_correct));
    }
  } else if (request.code == SpellCheckerSpellingCode::RepeatedWords && has(Item::Delete)) {
    menu.push_back({SpellCheckerStr(SpellCheckerStringId::SpellCheckerDeleteButton), tag::kDelete});
  }
  // Divides the word's own entries from the Spelling entry, and is left out when there are none,
  // so the menu does not open with a separator.
  if (!menu.empty()) menu.push_back(separator);
  if (has(Item::Spelling)) {
    menu.push_back(
        {SpellCheckerStr(SpellCheckerStringId::SpellCheckerSpellingFormCaption), tag::kSpelling});
    menu.push_back(separator);
  }
  return menu;
}

int32_t SuggestionIndexOfTag(int32_t tag) {
  if (tag >= spell_menu_tag::kFirstSuggestion) return tag - spell_menu_tag::kFirstSuggestion;
  // Tags between the two ranges, -1 to 6, are commands and fall through to -1.
  if (tag <= spell_menu_tag::kFirstAutoCorrectSuggestion) {
    return spell_menu_tag::kFirstAutoCorrectSuggestion - tag;
  }
  return -1;
}

}  // namespace qw
