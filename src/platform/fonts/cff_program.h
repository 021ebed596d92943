// A compact (CFF) font program made from a face's outlines, for faces whose own program a PDF
// cannot embed as it is: a Type 1 program, or another format FreeType reads with outlines.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qw {

class FontFace;

// A CID-keyed CFF program (what a PDF embeds as FontFile3 /CIDFontType0C) holding glyph 0 and
// the given glyphs of the face, each under its glyph index in the face as its CID, so that text
// written as the face's glyph indexes finds the same glyphs. Outlines and advances are scaled
// to 1000 units per em (the program's default matrix); hints are not carried. Glyph indexes
// beyond the face are left out.
[[nodiscard]] std::vector<uint8_t> BuildCidCffProgram(const FontFace& face,
                                                      std::span<const uint32_t> glyphs);

}  // namespace qw
