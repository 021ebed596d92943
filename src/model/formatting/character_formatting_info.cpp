#include "model/formatting/character_formatting_info.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/exception.h"
#include "base/utf.h"

namespace qw {

std::unique_ptr<CharacterFormattingInfo> CharacterFormattingInfo::CreateDefaultItem() {
  auto info = std::make_unique<CharacterFormattingInfo>();
  info->SetFontName(kDefaultFontName);
  info->SetDoubleFontSize(kDefaultDoubleFontSize);
  return info;
}

void CharacterFormattingInfo::CopyFrom(const CharacterFormattingInfo& source) {
  packed_values_ = source.packed_values_;
  back_color_ = source.back_color_;
  font_name_ = source.font_name_;
  fore_color_ = source.fore_color_;
  strikeout_color_ = source.strikeout_color_;
  underline_color_ = source.underline_color_;
}

bool CharacterFormattingInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const CharacterFormattingInfo*>(&other);
  if (!o) return false;
  return packed_values_ == o->packed_values_ && fore_color_ == o->fore_color_ &&
         back_color_ == o->back_color_ && underline_color_ == o->underline_color_ &&
         strikeout_color_ == o->strikeout_color_ && FontNamesEqual(font_name_, o->font_name_);
}

uint32_t CharacterFormattingInfo::GetHashCode() const {
  return (fore_color_ << 8) ^ packed_values_ ^ (back_color_ << 8) ^ FontNameHash(font_name_);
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

uint32_t FontNameHash(std::u16string_view name) {
  // FNV-1a over the folded code points.
  uint32_t hash = 2166136261u;
  ForEachFolded(name, [&](char32_t c) {
    hash ^= static_cast<uint32_t>(c);
    hash *= 16777619u;
  });
  return hash;
}

}  // namespace qw
