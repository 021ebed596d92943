#include "printing/pdf/pdf_fallback_fonts.h"

#include "base/utf.h"
#include "platform/fonts/font_catalog.h"
#include "printing/pdf/custom_font.h"

namespace qw::pdf {

FontGlyphsInfo::FontGlyphsInfo(const FontCatalog& catalog, std::u16string font_name)
    : font_name_(std::move(font_name)) {
  try {
    // Opened on its own, not through the catalog's cache: the search may walk every installed
    // family, and only the bands are kept.
    const auto found = catalog.Find(font_name_);
    if (!found) return;
    const auto face = FontFace::Load(*found);
    symbol_ = face->Metrics().symbol_encoding;
    for (const auto& [first, last] : face->Coverage()) glyphs_bands_.push_back({first, last});
  } catch (const FontError&) {
    // A family whose font cannot be read covers nothing; the search goes on with the next.
    glyphs_bands_.clear();
  }
}

bool FontGlyphsInfo::HasGlyph(char32_t c) const {
  auto covered = [this](char32_t code) {
    for (const FontGlyphsBand& band : glyphs_bands_) {
      if (band.start_index <= code && code <= band.finish_index) return true;
    }
    return false;
  };
  return covered(c) || (symbol_ && c <= 0xFFFF && covered(c | 0xF000));
}

FontsManager::FontsManager(const FontCatalog& catalog) : catalog_(catalog) {}

bool pdf::FontsManager::Exists(std::u16string_view font_name) const {
  for (const auto& info : cached_info_) {
    if (EqualsIgnoringAsciiCase(info->FontName(), font_name)) return true;
  }
  return false;
}

const FontGlyphsInfo* pdf::FontsManager::FindRemembered(char32_t symbol) const {
  for (const auto& info : cached_info_) {
    if (info->HasGlyph(symbol)) return info.get();
  }
  return nullptr;
}

bool pdf::FontsManager::CheckFontFamily(const std::u16string& font_name, char32_t symbol) {
  if (Exists(font_name)) return false;
  cached_info_.push_back(std::make_unique<FontGlyphsInfo>(catalog_, font_name));
  return cached_info_.back()->HasGlyph(symbol);
}

const FontGlyphsInfo* pdf::FontsManager::GetFontInfoForSymbol(char32_t symbol) {
  std::lock_guard lock(mutex_);
  // Families are only ever added behind the remembered ones, so a family found for a character
  // stays the first that covers it, and no family is found once every one has been examined.
  if (auto known = answers_.find(symbol); known != answers_.end()) return known->second;
  const FontGlyphsInfo* found = FindRemembered(symbol);
  if (!found && !all_fonts_processed_) {
    bool stopped = false;
    for (const std::u16string& family : catalog_.Families()) {
      if (CheckFontFamily(family, symbol)) {
        stopped = true;
        break;
      }
    }
    all_fonts_processed_ = !stopped;
    found = FindRemembered(symbol);
  }
  if (found || all_fonts_processed_) answers_.emplace(symbol, found);
  return found;
}

CustomFont* pdf::FontsManager::GetFontForSymbol(char32_t symbol, CustomFont& current) {
  const FontGlyphsInfo* info = GetFontInfoForSymbol(symbol);
  if (!info) return &current;
  FontSpec spec;
  spec.name = info->FontName();
  spec.charset = kDefaultCharset;
  return current.Owner().Add(spec, {.can_use_cid = true, .embed = true});
}

pdf::FontsManager& PDFFontsManager() {
  static pdf::FontsManager manager(FontCatalog::System());
  return manager;
}

}  // namespace qw::pdf
