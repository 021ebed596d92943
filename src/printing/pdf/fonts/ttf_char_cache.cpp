#include "printing/pdf/fonts/ttf_char_cache.h"

#include <algorithm>

namespace qw::pdf {

void pdf::TTFCharCacheList::Add(char32_t char_code, uint16_t glyph_index) {
  if (!codes_.insert(char_code).second) return;
  list_.emplace_back(char_code, glyph_index);
}

int32_t pdf::TTFCharCacheList::IndexOf(char32_t char_code) const {
  for (auto i = static_cast<int32_t>(list_.size()) - 1; i >= 0; --i) {
    if (list_[i].CharCode() == char_code) return i;
  }
  return -1;
}

void pdf::TTFCharCacheList::SortByGlyphIndex() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const auto& a, const auto& b) { return a.GlyphIndex() < b.GlyphIndex(); });
}

}  // namespace qw::pdf
