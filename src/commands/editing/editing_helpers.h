// Small questions and repairs the editing commands share.
#pragma once

#include <cstdint>

namespace qw {

class CaretPosition;
class InputPosition;
class Paragraph;
class PieceTable;

// Widens [from, from + length) so that neither end splits a surrogate pair: the story counts
// UTF-16 code units, a character outside the basic plane takes two.
void WidenToWholeCodePoints(const PieceTable& story, int32_t& from, int32_t& length);
// After the whole story was deleted: the last run loses its character style and formatting, the
// last paragraph its style, formatting, tab stops and numbering (each change undoable).
void ResetStoryFinalFormatting(PieceTable& story);
// A left indent or a first-line indent or hanging of its own or from its style.
bool HasIndent(const Paragraph& paragraph);
// The caret's input position at `log_position`: one left behind where the caret was before is
// made again there first.
InputPosition& CaretInputPositionAt(CaretPosition& caret, int32_t log_position);
// The caret's paragraph holds more than its mark.
bool IsParagraphNotEmpty(const Paragraph& paragraph);

}  // namespace qw
