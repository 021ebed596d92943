/*
 * Builds, on first use, a reverse table from glyph index to character for a font and reads glyph
 * runs back through it. A font that is not installed gets an empty table, so its glyphs yield an
 * empty string.
 */
#include "printing/pdf/export/glyph_characters.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "base/utf.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw::pdf {
namespace {

using GlyphMap = std::unordered_map<uint16_t, char32_t>;

std::shared_ptr<const GlyphMap> BuildMap(const painting::CanvasFont& font) {
  auto map = std::make_shared<GlyphMap>();
  const std::optional<InstalledFont> installed =
      FontCatalog::System().Find(font.family, {font.bold, font.italic});
  if (!installed) return map;
  try {
    const std::shared_ptr<const FontFace> face = FontFace::Load(*installed);
    for (const auto& [first, last] : face->Coverage()) {
      for (char32_t c = first; c <= last && c <= 0x10FFFF; ++c) {
        const uint32_t glyph = face->GlyphIndex(c);
        // The first character met for a glyph stays, since try_emplace leaves an existing entry
        // alone; glyph 0 means the face lacks the character.
        if (glyph != 0 && glyph <= 0xFFFF) map->try_emplace(static_cast<uint16_t>(glyph), c);
      }
    }
  } catch (const Exception&) {
  }
  return map;
}

}  // namespace

std::u16string GlyphCharacters(const painting::CanvasFont& font, std::span<const uint16_t> glyphs) {
  static std::mutex mutex;
  static std::map<std::tuple<std::u16string, bool, bool>, std::shared_ptr<const GlyphMap>> maps;
  std::shared_ptr<const GlyphMap> map;
  {
    std::lock_guard lock(mutex);
    auto& slot = maps[{font.family, font.bold, font.italic}];
    // Built under the lock, so two threads asking for one face share a single table.
    if (slot == nullptr) slot = BuildMap(font);
    map = slot;
  }
  std::u16string text;
  for (uint16_t g : glyphs) {
    const auto it = map->find(g);
    if (it != map->end()) AppendCodePoint(text, it->second);
  }
  return text;
}

}  // namespace qw::pdf
