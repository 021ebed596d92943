// Where East Asian text may break a line, pair by pair.
#include "layout/formatter/ideographic_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace qw {
namespace {

// Each row asks whether a line may end after `before` and start with `after`. In these rows one
// ideograph, kana or Hangul syllable is enough for a break, as y before 希 shows, unless one of the
// two characters forbids it.
TEST(IdeographicBreaks, PairsBreakBetweenIdeographsUnlessPunctuationForbidsIt) {
  struct Case {
    const char* what;
    // char32_t holds a code point beyond the basic plane, such as 0x20000, in one value; UTF-16
    // would need two units.
    char32_t before;
    char32_t after;
    bool breaks;
  };
  // The order of a pair matters: 望 before 」 may not break, yet 」 before 希 may, because a closing
  // bracket only clings to what precedes it. Opening brackets are the reverse, and the last three
  // rows check the permitted sides.
  const Case kCases[] = {
      {"two ideographs", U'希', U'望', true},
      {"two hiragana", U'ひ', U'ら', true},
      {"two katakana", U'カ', U'タ', true},
      {"two Hangul syllables", U'한', U'국', true},
      {"ideographs of the supplementary plane", 0x20000, 0x20001, true},
      {"a Latin letter before an ideograph", U'y', U'希', true},
      {"an ideograph before a Latin letter", U'望', U'S', true},
      {"an ideograph before a digit", U'第', U'3', true},
      {"two Latin letters", U'a', U'b', false},
      {"accented Latin letters", U'é', U'ß', false},
      {"an emoji between Latin letters", U'a', 0x1F600, false},
      {"the ideographic full stop may not start a line", U'望', U'。', false},
      {"the ideographic comma", U'望', U'、', false},
      {"a closing corner bracket", U'望', U'」', false},
      {"a fullwidth closing parenthesis", U'望', U'）', false},
      {"a fullwidth exclamation mark", U'望', U'！', false},
      {"a small kana", U'ジ', U'ャ', false},
      {"the prolonged sound mark", U'コ', U'ー', false},
      {"an ideographic iteration mark", U'時', U'々', false},
      {"the ellipsis", U'望', U'…', false},
      {"a fullwidth percent sign", U'百', U'％', false},
      {"an opening corner bracket may not end a line", U'「', U'希', false},
      {"a fullwidth opening parenthesis", U'（', U'希', false},
      {"a fullwidth yen sign before an amount", U'￥', U'百', false},
      {"a quotation mark on either side", U'“', U'希', false},
      {"a quotation mark after", U'望', U'”', false},
      {"a combining mark after", U'希', 0x0301, false},
      {"after a closing bracket", U'」', U'希', true},
      {"after a full stop", U'。', U'希', true},
      {"before an opening bracket", U'望', U'「', true},
  };
  for (const Case& c : kCases) {
    // Names the failing row, since all rows share one EXPECT_EQ.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsIdeographicBreak(c.before, c.after), c.breaks);
  }
}

}  // namespace
}  // namespace qw
