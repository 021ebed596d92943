/*
 * Gives character records the value semantics that a cache of unique items relies on: equality, a
 * hash that agrees with it, and setters that keep values in range. Small fields are packed into
 * one word that both equality and the hash read, while colours and the font name are handled
 * separately. Font names go through code point folding in both places, so names that compare equal
 * also hash equal.
 */
#include "model/formatting/character_formatting_info.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/exception.h"
#include "base/hash.h"
#include "base/utf.h"

namespace qw {

CharacterFormattingInfo CharacterFormattingInfo::CreateDefaultItem() {
  CharacterFormattingInfo info;
  info.font_name = kDefaultFontName;
  info.SetDoubleFontSize(kDefaultDoubleFontSize);
  return info;
}

uint32_t CharacterFormattingInfo::PackedValues() const {
  auto bits = [](auto value, unsigned bit_count, unsigned shift) {
    // The mask keeps a value from spilling into its neighbour's bits. Single underline, bold and
    // size 22 contribute 1, 0x200 and 0x160000.
    return (static_cast<uint32_t>(value) & ((1u << bit_count) - 1u)) << shift;
  };
  return bits(font_underline_type, 5, 0) | bits(font_strikeout_type, 2, 5) | bits(script, 2, 7) |
         bits(font_bold, 1, 9) | bits(font_italic, 1, 10) | bits(all_caps, 1, 11) |
         bits(underline_words_only, 1, 12) | bits(strikeout_words_only, 1, 13) |
         bits(hidden, 1, 14) | bits(no_proof, 1, 15) | bits(double_font_size, 16, 16);
}

// A new field has to join PackedValues, or both this comparison and Hash; otherwise records that
// differ only in it would count as equal.
bool CharacterFormattingInfo::operator==(const CharacterFormattingInfo& other) const {
  return PackedValues() == other.PackedValues() && fore_color == other.fore_color &&
         back_color == other.back_color && underline_color == other.underline_color &&
         strikeout_color == other.strikeout_color && FontNamesEqual(font_name, other.font_name);
}

size_t CharacterFormattingInfo::Hash() const {
  return HashFields(PackedValues(), back_color, fore_color, strikeout_color, underline_color,
                    FontNameHash(font_name));
}

void CharacterFormattingInfo::SetFontUnderlineType(UnderlineType value) {
  // The enum is unsigned, so the upper bound is enough: 17 passes and 18 is refused.
  if (static_cast<int>(value) >= kUnderlineTypeCount)
    ThrowArgumentExceptionForIntegerValue(u"FontUnderlineType", static_cast<int>(value));
  font_underline_type = value;
}

void CharacterFormattingInfo::SetFontStrikeoutType(StrikeoutType value) {
  if (static_cast<int>(value) >= kStrikeoutTypeCount)
    ThrowArgumentExceptionForIntegerValue(u"FontStrikeoutType", static_cast<int>(value));
  font_strikeout_type = value;
}

void CharacterFormattingInfo::SetScript(CharacterFormattingScript value) {
  if (static_cast<int>(value) >= kCharacterFormattingScriptCount)
    ThrowArgumentExceptionForIntegerValue(u"Script", static_cast<int>(value));
  script = value;
}

void CharacterFormattingInfo::SetDoubleFontSize(int32_t value) {
  // A negative size becomes 0 here, whereas the undoable properties refuse it earlier through
  // CheckCharacterValue.
  double_font_size = std::clamp(value, 0, kMaxDoubleFontSize);
}

namespace {

// Full Unicode simple case folding per code point: equal names in different case fold alike.
template <typename F>
void ForEachFolded(std::u16string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    char32_t cp = CodePointAt(text, i, &length);
    f(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)));
    // A surrogate pair advances by two units, so its second half is not visited as a character of
    // its own.
    i += static_cast<size_t>(length);
  }
}

}  // namespace

bool FontNamesEqual(std::u16string_view a, std::u16string_view b) {
  // Folds code point by code point without building folded copies: the cache compares names on
  // every look-up.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    int la = 1, lb = 1;
    const auto ca = static_cast<UChar32>(CodePointAt(a, i, &la));
    const auto cb = static_cast<UChar32>(CodePointAt(b, j, &lb));
    // Folding is looked up only when the code points differ, which keeps exact matches cheap.
    if (ca != cb && u_foldCase(ca, U_FOLD_CASE_DEFAULT) != u_foldCase(cb, U_FOLD_CASE_DEFAULT))
      return false;
    i += static_cast<size_t>(la);
    j += static_cast<size_t>(lb);
  }
  // Both names must be used up: "Arial" against "Arial Black" leaves the loop with j at 5 of 11
  // and is unequal. Two empty names are equal.
  return i == a.size() && j == b.size();
}

size_t FontNameHash(std::u16string_view name) {
  size_t hash = 0;
  ForEachFolded(name, [&](char32_t c) { hash = HashCombine(hash, c); });
  return hash;
}

}  // namespace qw
