// Reducing a font program to the glyphs a document uses (HarfBuzz's subsetter), for embedding.
//
// Glyph indexes are kept: glyphs not asked for stay in the program with empty outlines, so text
// written as glyph indexes of the full face shows the same glyphs from the subset. Works for
// TrueType and for CFF outlines alike.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qw {

// The program (a standalone sfnt file) reduced to glyph 0, the given glyphs and the glyphs they
// are built from; nullopt when the subsetter cannot read or reduce it.
[[nodiscard]] std::optional<std::vector<uint8_t>> SubsetFontProgram(
    std::span<const uint8_t> program, std::span<const uint32_t> glyphs);

// One table of a standalone sfnt file by its tag ("CFF ", "glyf"); nullopt when it has none.
[[nodiscard]] std::optional<std::vector<uint8_t>> FontProgramTable(std::span<const uint8_t> program,
                                                                   std::string_view tag);

}  // namespace qw
