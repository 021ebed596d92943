// The Unicode bidirectional algorithm as the layout needs it for a line: the embedding level of
// each UTF-16 unit of a text, and the visual order of a line's pieces from their levels. Even
// levels run left to right, odd ones right to left; ICU does the work.
#pragma once

#include <unicode/ubidi.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using UniqueBidi = std::unique_ptr<UBiDi, BidiCloser>;

// ICU's bidirectional paragraph over the text at the level (UBIDI_DEFAULT_LTR: that of its first
// strong letter); null when ICU cannot take the text.
UniqueBidi OpenBidiParagraph(std::u16string_view text, UBiDiLevel paragraph_level);

inline constexpr uint8_t kLeftToRightLevel = 0;
inline constexpr uint8_t kRightToLeftLevel = 1;

// True when the text holds a character that reorders a line: a right-to-left letter (Hebrew,
// Arabic, Syriac, Thaana, N'Ko...), an Arabic digit, or a right-to-left embedding, override or
// isolate. A text without one lays out left to right as it stands.
bool HasRightToLeftCharacters(std::u16string_view text);

// The direction of a paragraph whose direction nothing else gives: that of its first letter of
// a strong direction, left to right when it has none.
uint8_t ParagraphBidiLevel(std::u16string_view text);

// The level of each UTF-16 unit of one line of a paragraph of the given level. Every unit gets
// the paragraph's level when ICU cannot resolve the text.
std::vector<uint8_t> ResolveBidiLevels(std::u16string_view text, uint8_t paragraph_level);

// A text drawn as one piece on its own (a list number), as it reads in a paragraph of the level:
// ordered and mirrored by the algorithm, to be drawn from the left as it stands. A text with a
// right-to-left letter comes back as it is: the shaper orders it from that letter already.
std::u16string VisualTextAtLevel(std::u16string_view text, uint8_t paragraph_level);

// The visual order of pieces of a line from their levels: element v is the index of the piece
// shown at visual place v, from the left.
std::vector<int32_t> VisualOrderOfLevels(std::span<const uint8_t> levels);

}  // namespace qw
