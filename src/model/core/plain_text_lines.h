// Paragraphs of plain text: where its lines break, and the text on one line when paragraphs are
// not allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// What becomes of a no-break space: a space for text set through the editing interfaces; kept for
// text read from a file, whose bytes a save must give back (which keeps U+001D as text too).
enum class NoBreakSpaces : uint8_t { ToSpaces, Keep };

// Hands each line of the text to `line`, by the rule of GetPlainTextLines, without collecting
// them: a large text is split without a second copy of it. A line is a view into the text unless
// its no-break spaces had to change.
void ForEachPlainTextLine(std::u16string_view text, NoBreakSpaces no_break_spaces,
                          const std::function<void(std::u16string_view)>& line);

// The lines of a text: CR, LF, CR LF and LF CR each end one; a no-break space becomes a space
// unless asked to stay; an empty text is one empty line and a final break adds no empty line.
std::vector<std::u16string> GetPlainTextLines(
    std::u16string_view text, NoBreakSpaces no_break_spaces = NoBreakSpaces::ToSpaces);

// CR, LF and the pairs CR LF and LF CR become one space each; U+001D becomes CR.
std::u16string ReplaceLineBreaksWithSpaces(std::u16string_view text);

}  // namespace qw
