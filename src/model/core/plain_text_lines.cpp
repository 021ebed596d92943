#include "model/core/plain_text_lines.h"

namespace qw {
namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';

bool IsBreak(char16_t c) { return c == kCr || c == kLf; }

// The length of the line break at `i` (0, 1 or 2): a CR LF or LF CR pair is one break.
size_t BreakLength(std::u16string_view text, size_t i) {
  if (!IsBreak(text[i])) return 0;
  if (i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != text[i]) return 2;
  return 1;
}

}  // namespace

std::vector<std::u16string> GetPlainTextLines(std::u16string_view text,
                                              NoBreakSpaces no_break_spaces) {
  const bool to_spaces = no_break_spaces == NoBreakSpaces::ToSpaces;
  std::vector<std::u16string> lines;
  std::u16string line;
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t length = BreakLength(text, i); length != 0) {
      lines.push_back(std::move(line));
      line.clear();
      i += length;
      continue;
    }
    line.push_back(to_spaces && text[i] == u'\u00A0' ? u' ' : text[i]);
    ++i;
  }
  if (lines.empty() || !line.empty()) lines.push_back(std::move(line));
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
