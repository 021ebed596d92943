#include "model/formatting/character_formatting_info.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/exception.h"
#include "base/hash.h"
#include "base/utf.h"

namespace qw {

CharacterFormattingInfo CharacterFormattingInfo::CreateDefaultItem() {
  CharacterFormattingInfo info;
  info.SetFontName(kDefaultFontName);
  info.SetDoubleFontSize(kDefaultDoubleFontSize);
  return info;
}

bool CharacterFormattingInfo::operator==(const CharacterFormattingInfo& other) const {
  return packed_values_ == other.packed_values_ && fore_color_ == other.fore_color_ &&
         back_color_ == other.back_color_ && underline_color_ == other.underline_color_ &&
         strikeout_color_ == other.strikeout_color_ && FontNamesEqual(font_name_, other.font_name_);
}

size_t CharacterFormattingInfo::Hash() const {
  return HashFields(packed_values_, back_color_, fore_color_, strikeout_color_, underline_color_,
                    FontNameHash(font_name_));
}

void CharacterFormattingInfo::SetFontUnderlineType(UnderlineType value) {
  if (static_cast<int>(value) >= kUnderlineTypeCount)
    ThrowArgumentExceptionForIntegerValue(u"FontUnderlineType", static_cast<int>(value));
  SetBits(0, 5, static_cast<uint32_t>(value));
}

void CharacterFormattingInfo::SetFontStrikeoutType(StrikeoutType value) {
  if (static_cast<int>(value) >= kStrikeoutTypeCount)
    ThrowArgumentExceptionForIntegerValue(u"FontStrikeoutType", static_cast<int>(value));
  SetBits(5, 2, static_cast<uint32_t>(value));
}

void CharacterFormattingInfo::SetScript(CharacterFormattingScript value) {
  if (static_cast<int>(value) >= kCharacterFormattingScriptCount)
    ThrowArgumentExceptionForIntegerValue(u"Script", static_cast<int>(value));
  SetBits(7, 2, static_cast<uint32_t>(value));
}

void CharacterFormattingInfo::SetDoubleFontSize(int32_t value) {
  const int32_t clamped = std::clamp(value, 0, kMaxDoubleFontSize);
  packed_values_ = (packed_values_ & 0xFFFFu) | (static_cast<uint32_t>(clamped) << 16);
}

namespace {

// Full Unicode simple case folding per code point: equal names in different case fold alike.
template <typename F>
void ForEachFolded(std::u16string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    char32_t cp = CodePointAt(text, i, &length);
    f(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)));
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
    if (ca != cb && u_foldCase(ca, U_FOLD_CASE_DEFAULT) != u_foldCase(cb, U_FOLD_CASE_DEFAULT))
      return false;
    i += static_cast<size_t>(la);
    j += static_cast<size_t>(lb);
  }
  return i == a.size() && j == b.size();
}

size_t FontNameHash(std::u16string_view name) {
  size_t hash = 0;
  ForEachFolded(name, [&](char32_t c) { hash = HashCombine(hash, c); });
  return hash;
}

}  // namespace qw
