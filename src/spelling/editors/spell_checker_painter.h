// What checking as you type draws and offers in an edit box: the underline of a misspelled word
// (wavy, or straight where a box is too low for a wave) and the entries of the spelling context
// menu with the tags that say what each one does. Headless: the platform draws on its own canvas
// and builds its own menu from the entries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_core.h"
#include "spelling/editors/spell_checker_check_as_you_type_words.h"

namespace qw {

class ISpellCheckerUnderlineCanvas {
 public:
  virtual ~ISpellCheckerUnderlineCanvas() = default;
  virtual void FillRect(const SpellCheckerRect& rect, uint32_t color) = 0;
  // A polyline clipped to `clip`.
  virtual void Polyline(std::span<const ScreenPoint> points, uint32_t color,
                        const SpellCheckerRect& clip) = 0;
};

inline constexpr uint32_t kSpellCheckerRed = 0x0000FF;  // as 0x00BBGGRR

class SpellCheckerPainter {
 public:
  explicit SpellCheckerPainter(uint32_t line_color = kSpellCheckerRed) : line_color_(line_color) {}
  virtual ~SpellCheckerPainter() = default;

  uint32_t LineColor() const { return line_color_; }
  void SetLineColor(uint32_t value) { line_color_ = value; }
  SpellCheckerUnderlineStyle LineStyle() const { return line_style_; }
  void SetLineStyle(SpellCheckerUnderlineStyle value) { line_style_ = value; }

  // Each of the word's bands, straight with Line (or Auto when the box needs it), else wavy;
  // nothing while the word's squiggle is hidden.
  void DrawWord(ISpellCheckerUnderlineCanvas& canvas, bool line_style_needed,
                const SpellCheckerMisspelledWord& word);
  // The band's middle row.
  virtual void DrawLine(ISpellCheckerUnderlineCanvas& canvas, const SpellCheckerRect& band);
  virtual void DrawWavyLine(ISpellCheckerUnderlineCanvas& canvas, const SpellCheckerRect& band);

  // The row DrawLine fills: height 1, top (top + bottom - 1) / 2.
  static SpellCheckerRect StraightLineRow(const SpellCheckerRect& band);
  // Width / 2 + 2 points, x from the left in steps of 2, y from the top to bottom - 1 and back.
  static std::vector<ScreenPoint> WavyLinePoints(const SpellCheckerRect& band);

 private:
  uint32_t line_color_;
  SpellCheckerUnderlineStyle line_style_ = SpellCheckerUnderlineStyle::Auto;
};

// The tags of the spelling menu's entries.
namespace spell_menu_tag {
inline constexpr int32_t kAdd = 0;
inline constexpr int32_t kAutoCorrectOptions = 1;
inline constexpr int32_t kDelete = 2;
inline constexpr int32_t kIgnoreAll = 3;
inline constexpr int32_t kSpelling = 4;
inline constexpr int32_t kNothing = 5;
inline constexpr int32_t kIgnore = 6;
inline constexpr int32_t kFirstSuggestion = 7;
inline constexpr int32_t kAutoCorrectMenu = -1;
inline constexpr int32_t kFirstAutoCorrectSuggestion = -2;
}  // namespace spell_menu_tag

struct SpellCheckerMenuEntry {
  std::u16string caption;
  int32_t tag = spell_menu_tag::kNothing;
  bool separator = false;
  std::vector<SpellCheckerMenuEntry> entries;  // of a submenu
  bool operator==(const SpellCheckerMenuEntry&) const = default;
};

struct SpellCheckerPopupMenuRequest {
  SpellCheckerSpellingCode code = SpellCheckerSpellingCode::Misspelled;
  std::vector<std::u16string> suggestions;
  SpellCheckerPopupMenuItems items;
  int32_t suggestion_count = 5;
  bool has_enabled_user_dictionary = false;
  bool auto_correct_active = false;
};

std::vector<SpellCheckerMenuEntry> BuildPopupMenuItems(const SpellCheckerPopupMenuRequest& request);

// A suggestion's index from an entry's tag (replace, or replace and remember); -1 for the others.
int32_t SuggestionIndexOfTag(int32_t tag);

}  // namespace qw
