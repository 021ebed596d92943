// Fallback fonts: for a character the current PDF font has no glyph for, another installed family
// that has one.
//
// The manager remembers, for every family it has examined, the character ranges it covers, and
// examines further families (in the catalog's stable order) only when no remembered one covers a
// character. Once every family has been examined, no further enumeration happens for the life of
// the process. A family whose character map cannot be read covers nothing.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qw {
class FontCatalog;
}

namespace qw::pdf {

class CustomFont;

struct FontGlyphsBand {
  char32_t start_index = 0;
  char32_t finish_index = 0;
};

class FontGlyphsInfo {
 public:
  // The bands of the installed family (regular style).
  FontGlyphsInfo(const FontCatalog& catalog, std::u16string font_name);

  const std::u16string& FontName() const { return font_name_; }
  bool HasGlyph(char32_t c) const;

 private:
  std::u16string font_name_;
  std::vector<FontGlyphsBand> glyphs_bands_;
  bool symbol_ = false;  // symbol maps answer a code at code | 0xF000 too
};

class FontsManager {
 public:
  explicit FontsManager(const FontCatalog& catalog);

  // The font for a character that `current` cannot show: the first family that covers it, in
  // regular style, from the current font's list; `current` itself when no family covers it.
  CustomFont* GetFontForSymbol(char32_t symbol, CustomFont& current);
  const FontGlyphsInfo* GetFontInfoForSymbol(char32_t symbol);
  bool Exists(std::u16string_view font_name) const;
  int32_t CachedInfoCount() const { return static_cast<int32_t>(cached_info_.size()); }
  const FontGlyphsInfo& GetCachedInfo(int32_t index) const {
    assert(index >= 0 && static_cast<size_t>(index) < cached_info_.size());
    return *cached_info_[static_cast<size_t>(index)];
  }
  bool AllFontsProcessed() const { return all_fonts_processed_; }

 private:
  const FontGlyphsInfo* FindRemembered(char32_t symbol) const;
  bool CheckFontFamily(const std::u16string& font_name, char32_t symbol);

  const FontCatalog& catalog_;
  bool all_fonts_processed_ = false;
  std::vector<std::unique_ptr<FontGlyphsInfo>> cached_info_;
  // The answer for each character asked for that can no longer change.
  std::unordered_map<char32_t, const FontGlyphsInfo*> answers_;
  std::mutex mutex_;
};

// The process-wide manager over the system's fonts.
pdf::FontsManager& PDFFontsManager();

}  // namespace qw::pdf
