// Glyph names of the Adobe Glyph List for the characters of the Windows single-byte code pages,
// as a simple font's /Differences array names them.
#pragma once

#include <string>

namespace qw::pdf {

// The list's name of the character ("Scaron", "afii10018", "Alphatonos"); for a character
// without one, the list's generic form "uniXXXX", which PDF readers map back the same way.
std::string GlyphName(char32_t c);

}  // namespace qw::pdf
