// Paragraphs of plain text: where its lines break, and the text on one line when paragraphs are
// not allowed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// What becomes of a no-break space: a space for text set through the editing interfaces; kept for
// text read from a file, whose bytes a save must give back (which keeps U+001D as text too).
enum class NoBreakSpaces : uint8_t { ToSpaces, Keep };

// Where the line that starts at `start` ends: at the first CR or LF from there, else at the end
// of the text.
size_t PlainTextLineEnd(std::u16string_view text, size_t start);
// The length of the line break at `index` (1 or 2): a CR LF or LF CR pair is one break.
size_t PlainTextLineBreakLength(std::u16string_view text, size_t index);

// Hands each line of the text to `line`, by the rule of GetPlainTextLines, without collecting
// them: a large text is split without a second copy of it. A line is a view into the text unless
// its no-break spaces had to change.
template <typename LineAction>
void ForEachPlainTextLine(std::u16string_view text, NoBreakSpaces no_break_spaces,
                          LineAction&& line) {
  constexpr char16_t kNoBreakSpace = u'\u00A0';
  const bool to_spaces = no_break_spaces == NoBreakSpaces::ToSpaces;
  std::u16string changed;
  const auto hand_over = [&](std::u16string_view found) {
    if (!to_spaces || found.find(kNoBreakSpace) == std::u16string_view::npos) {
      line(found);
      return;
    }
    changed.assign(found);
    for (char16_t& c : changed)
      if (c == kNoBreakSpace) c = u' ';
    line(std::u16string_view(changed));
  };
  size_t start = 0;
  for (;;) {
    const size_t end = PlainTextLineEnd(text, start);
    if (end == text.size()) {
      // A text without a break is one line, even an empty one; a final break adds none.
      if (start == 0 || start < text.size()) hand_over(text.substr(start));
      return;
    }
    hand_over(text.substr(start, end - start));
    start = end + PlainTextLineBreakLength(text, end);
  }
}

// The lines of a text: CR, LF, CR LF and LF CR each end one; a no-break space becomes a space
// unless asked to stay; an empty text is one empty line and a final break adds no empty line.
std::vector<std::u16string> GetPlainTextLines(
    std::u16string_view text, NoBreakSpaces no_break_spaces = NoBreakSpaces::ToSpaces);

// CR, LF and the pairs CR LF and LF CR become one space each; U+001D becomes CR.
std::u16string ReplaceLineBreaksWithSpaces(std::u16string_view text);

}  // namespace qw
