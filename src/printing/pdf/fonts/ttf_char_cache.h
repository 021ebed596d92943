// The characters a composite PDF font has written, each with the glyph that shows it. The cache
// keeps code points (not UTF-16 units), so characters beyond the BMP reach the subset and the
// ToUnicode map whole.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qw::pdf {

// One written character and its glyph; the pair never changes once cached. A glyph written from
// shaped text carries the text of its cluster instead (a ligature stands for several characters).
class TTFCharCacheListItem {
 public:
  TTFCharCacheListItem(char32_t char_code, uint16_t glyph_index)
      : char_code_(char_code), glyph_index_(glyph_index) {}
  TTFCharCacheListItem(uint16_t glyph_index, std::u16string text)
      : char_code_(0), glyph_index_(glyph_index), text_(std::move(text)), shaped_(true) {}
  char32_t CharCode() const { return char_code_; }
  uint16_t GlyphIndex() const { return glyph_index_; }
  // The cluster's text of a shaped glyph (empty for a glyph that is not a cluster's first).
  const std::u16string& Text() const { return text_; }
  bool IsShaped() const { return shaped_; }

 private:
  char32_t char_code_;
  uint16_t glyph_index_;
  std::u16string text_;
  bool shaped_ = false;
};

class TTFCharCacheList {
 public:
  TTFCharCacheList() { list_.reserve(255); }

  // Appends the pair unless the character is cached already (its first glyph stays).
  void Add(char32_t char_code, uint16_t glyph_index);
  // Adds a shaped glyph with the text it shows, unless the glyph is cached already; answers
  // whether the glyph's first text (the one the ToUnicode map gives it) is `text`.
  bool AddGlyph(uint16_t glyph_index, std::u16string_view text);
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
  // The text each glyph was first cached with (its character's units for a character).
  std::unordered_map<uint16_t, std::u16string> glyph_texts_;
};

}  // namespace qw::pdf
