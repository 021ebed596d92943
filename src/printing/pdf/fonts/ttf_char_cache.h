// The characters a composite PDF font has written, each with the glyph that shows it. The cache
// keeps code points (not UTF-16 units), so characters beyond the BMP reach the subset and the
// ToUnicode map whole.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace qw::pdf {

// One written character and its glyph; the pair never changes once cached.
class TTFCharCacheListItem {
 public:
  TTFCharCacheListItem(char32_t char_code, uint16_t glyph_index)
      : char_code_(char_code), glyph_index_(glyph_index) {}
  char32_t CharCode() const { return char_code_; }
  uint16_t GlyphIndex() const { return glyph_index_; }

 private:
  char32_t char_code_;
  uint16_t glyph_index_;
};

class TTFCharCacheList {
 public:
  TTFCharCacheList() { list_.reserve(255); }

  // Appends the pair unless the character is cached already (its first glyph stays).
  void Add(char32_t char_code, uint16_t glyph_index);
  // Position of the character, searching from the last item; -1 when absent.
  int32_t IndexOf(char32_t char_code) const;
  const TTFCharCacheListItem& GetCacheItem(int32_t index) const {
    assert(index >= 0 && index < Count());
    return list_[static_cast<size_t>(index)];
  }
  int32_t Count() const { return static_cast<int32_t>(list_.size()); }
  // Ascending glyph index; characters of one glyph keep their relative order.
  void SortByGlyphIndex();

 private:
  std::vector<TTFCharCacheListItem> list_;
  std::unordered_set<char32_t> codes_;  // what list_ holds, so that Add stays O(1)
};

}  // namespace qw::pdf
