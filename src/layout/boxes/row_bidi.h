// Right-to-left text in a finished row: after alignment has placed a row's boxes left to right in
// the order of the text, the boxes of right-to-left text (Hebrew, Arabic) swap places so that the
// row reads in visual order, as the Unicode bidirectional algorithm orders its pieces.
//
// The boxes stay in the row's collection in the order of the text, so positions, selection and
// caret movement keep working on logical order; only their x changes, within the span the
// alignment gave them. Each box is one piece: its own text is shaped in visual order when it is
// measured and drawn. Tabs keep their places: each stretch of boxes between tabs is ordered on
// its own, so a tab stop is still reached where the row's tabs were measured. Trailing spaces and
// marks stay at the end of the row. A row without right-to-left text is left exactly as it is,
// unless its paragraph is right to left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qw {

class Box;
class BoxCollection;
class SimpleParagraph;
class SimplePieceTable;
class SimpleRow;

// Whether one of the paragraph's text runs holds right-to-left text (HasRightToLeftCharacters).
bool ParagraphHasRightToLeftText(const SimpleParagraph& paragraph);

// The direction of the paragraph's text when nothing else gives it: that of its first letter of a
// strong direction (left to right when it has none).
uint8_t GetParagraphBidiLevel(const SimpleParagraph& paragraph);

// The text a box stands for in its row's bidirectional ordering: its characters for text and
// spaces, a tab for a tab, and the object replacement character (a neutral) for anything else.
std::u16string GetBidiBoxText(const Box& box, SimplePieceTable& story);

// Orders the boxes of each of the row's parts visually. `paragraph_level` is asked only when the
// row holds right-to-left text. Tabs keep their places and the text between them is ordered on
// its own, unless `tabs_follow_level`: a right-to-left paragraph, whose tab stops count from the
// right, reads the pieces between its tabs from the right too.
void ReorderRowBoxesVisually(SimpleRow& row, SimplePieceTable& story,
                             const std::function<uint8_t()>& paragraph_level,
                             bool tabs_follow_level = false);

// Whether the boxes from..to (inclusive) are placed with their left edges in collection order, as
// a row of left-to-right text always is.
bool AreBoxesArrangedLeftToRight(const BoxCollection& boxes, int32_t from, int32_t to);

}  // namespace qw
