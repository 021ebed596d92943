// Line breaks inside East Asian text. Ideographs, kana and Hangul syllables are written without
// spaces: a line may end between two of them, or between one of them and a Latin letter, unless
// the character after is one that may not start a line (closing brackets and stops, small kana,
// the prolonged sound mark) or the one before may not end it (opening brackets, currency signs
// before an amount). The classes are the Unicode line-breaking classes of the characters; text
// without an East Asian character never breaks here, so Latin words keep their breaks.
#pragma once

namespace qw {

// Whether a line may break between `before` and `after` (code points) for East Asian text.
bool IsIdeographicBreak(char32_t before, char32_t after);

// Whether a character can take part in such a break at all: the cheap test that lets Latin text
// skip the class look-up.
constexpr bool MayBreakIdeographically(char32_t ch) { return ch >= 0x1100; }

}  // namespace qw
