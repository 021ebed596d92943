#include "model/core/plain_text_lines.h"

#include <algorithm>

namespace qw {
namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kNoBreakSpace = u'\u00A0';

bool IsBreak(char16_t c) { return c == kCr || c == kLf; }

// The length of the line break at `i` (0, 1 or 2): a CR LF or LF CR pair is one break.
size_t BreakLength(std::u16string_view text, size_t i) {
  if (!IsBreak(text[i])) return 0;
  if (i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != text[i]) return 2;
  return 1;
}

}  // namespace

void ForEachPlainTextLine(std::u16string_view text, NoBreakSpaces no_break_spaces,
                          const std::function<void(std::u16string_view)>& line) {
  const bool to_spaces = no_break_spaces == NoBreakSpaces::ToSpaces;
  std::u16string changed;
  const auto hand_over = [&](std::u16string_view found) {
    if (!to_spaces || found.find(kNoBreakSpace) == std::u16string_view::npos) {
      line(found);
      return;
    }
    changed.assign(found);
    std::replace(changed.begin(), changed.end(), kNoBreakSpace, u' ');
    line(changed);
  };
  size_t start = 0;
  size_t i = 0;
  bool any = false;
  while (i < text.size()) {
    const size_t length = BreakLength(text, i);
    if (length == 0) {
      ++i;
      continue;
    }
    hand_over(text.substr(start, i - start));
    any = true;
    i += length;
    start = i;
  }
  if (!any || start < text.size()) hand_over(text.substr(start));
}

std::vector<std::u16string> GetPlainTextLines(std::u16string_view text,
                                              NoBreakSpaces no_break_spaces) {
  std::vector<std::u16string> lines;
  ForEachPlainTextLine(text, no_break_spaces,
                       [&](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

std::u16string ReplaceLineBreaksWithSpaces(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t length = BreakLength(text, i); length != 0) {
      result.push_back(u' ');
      i += length;
      continue;
    }
    result.push_back(text[i] == u'\u001D' ? kCr : text[i]);
    ++i;
  }
  return result;
}

}  // namespace qw
