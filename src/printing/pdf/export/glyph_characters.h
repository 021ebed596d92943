// The characters behind glyph indexes of an installed font, for metafile text recorded as glyphs.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/painting/render_canvas.h"

namespace qw::pdf {

// Each glyph's smallest character in the font's map; a glyph without one is left out. The map of
// a face is built once, from the ranges the face covers, and kept for the process.
std::u16string GlyphCharacters(const painting::CanvasFont& font, std::span<const uint16_t> glyphs);

}  // namespace qw::pdf
