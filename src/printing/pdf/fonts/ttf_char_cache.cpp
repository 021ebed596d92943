/*
 * Records which glyph shows each written character or shaped cluster. Both ways of adding fill
 * list_ and glyph_texts_ together, and lookups scan list_, so sorting it breaks nothing.
 */
#include "printing/pdf/fonts/ttf_char_cache.h"

#include <algorithm>

#include "base/utf.h"

namespace qw::pdf {

void pdf::TTFCharCacheList::Add(char32_t char_code, uint16_t glyph_index) {
  if (!codes_.insert(char_code).second) return;
  list_.emplace_back(char_code, glyph_index);
  if (!glyph_texts_.contains(glyph_index)) {
    std::u16string units;
    AppendCodePoint(units, char_code);
    glyph_texts_.emplace(glyph_index, std::move(units));
  }
}

bool pdf::TTFCharCacheList::AddGlyph(uint16_t glyph_index, std::u16string_view text) {
  const auto [it, added] = glyph_texts_.try_emplace(glyph_index, text);
  // After Add(U'A', 5), a call of AddGlyph(5, u"A") answers true and AddGlyph(5, u"B") false;
  // neither adds an item, since glyph 5 is in the list already.
  if (!added) return it->second == text;
  // A glyph that shows no text of its own still goes into the subset and the widths.
  list_.emplace_back(glyph_index, std::u16string(text));
  return true;
}

int32_t pdf::TTFCharCacheList::IndexOf(char32_t char_code) const {
  for (auto i = static_cast<int32_t>(list_.size()) - 1; i >= 0; --i) {
    if (!list_[i].IsShaped() && list_[i].CharCode() == char_code) return i;
  }
  return -1;
}

void pdf::TTFCharCacheList::SortByGlyphIndex() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const auto& a, const auto& b) { return a.GlyphIndex() < b.GlyphIndex(); });
}

}  // namespace qw::pdf
