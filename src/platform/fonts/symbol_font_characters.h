// Characters of the symbol fonts documents name (Symbol, Wingdings) when the face that stands in
// for them maps ordinary characters: their codes (U+F020..U+F0FF, or the low byte) become the
// characters they show, so that measuring and drawing find real glyphs.
#pragma once

#include <string>
#include <string_view>

namespace qw {

enum class SymbolFontEncoding : unsigned char { None, Symbol, Wingdings };

// The encoding of a family name ("Symbol", "Wingdings"); None for every other family.
SymbolFontEncoding SymbolFontEncodingOf(std::u16string_view family);

// The character the code shows in the encoding; the code itself when the encoding has no
// ordinary character for it (or is None).
char16_t SymbolFontCharacter(SymbolFontEncoding encoding, char16_t code);

// The text with every code of the encoding replaced; the same length.
std::u16string SymbolFontText(SymbolFontEncoding encoding, std::u16string_view text);

// What a stand-in face shows for a code: its low byte when the face keeps the symbol font's own
// layout (as Symbol's clones do: alpha at "a"), else the character of SymbolFontCharacter.
// Measuring, drawing and the PDF's glyph choice all ask this.
char16_t SymbolFontDisplayCharacter(SymbolFontEncoding encoding, char16_t code, bool own_layout);

// Whether a face keeps Symbol's own layout, asked through its character map.
template <typename GlyphOf>
bool KeepsSymbolLayout(const GlyphOf& glyph_of) {
  return glyph_of(char32_t{0x3B1}) == 0 && glyph_of(char32_t{0x61}) != 0;
}

}  // namespace qw
