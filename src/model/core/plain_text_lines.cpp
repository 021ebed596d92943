#include "model/core/plain_text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

size_t PlainTextLineEnd(std::u16string_view text, size_t start) {
  const char16_t* const begin = text.data();
  const char16_t* const end = begin + text.size();
  const char16_t* p = begin + std::min(start, text.size());
  // Nearly every character is above CR: four at a time are passed over while none is at or
  // below it (a lane below 0x0E borrows from the subtraction and leaves its top bit set).
  constexpr uint64_t kLanes = 0x0001000100010001u;
  while (p != end) {
    if (end - p >= 4) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (((word - kLanes * (kCr + 1)) & ~word & (kLanes * 0x8000u)) == 0) {
        p += 4;
        continue;
      }
    }
    if (*p <= kCr && IsBreak(*p)) break;
    ++p;
  }
  return static_cast<size_t>(p - begin);
}

size_t PlainTextLineBreakLength(std::u16string_view text, size_t index) {
  return BreakLength(text, index);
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
