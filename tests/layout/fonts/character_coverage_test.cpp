/*
 * Checks which characters a font covers and how alike two fonts are. One table, shared by the
 * process, maps a character to its Unicode subrange; a set built for each font from character
 * ranges answers for single characters. The same set carries the font's PANOSE bytes, from which a
 * distance between two fonts is computed.
 */
#include "layout/fonts/character_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

TEST(UnicodeRangeInfo, FindsTheSubrangeOfACharacter) {
  const UnicodeRangeInfo& info = UnicodeRangeInfo::Shared();
  EXPECT_EQ(info.Count(), 134);
  struct Case {
    char16_t character;
    int32_t bit;  // -1: in no subrange
  };
  // Several cases sit at the edges of a gap: U+07FF still belongs to bit 14, U+0800 to U+08FF have
  // no subrange, and U+0900 opens bit 15.
  const Case cases[] = {
      {u'A', 0},       {u'\u00E9', 1},  {u'\u0400', 9},  {u'\u07FF', 14},
      {u'\u0800', -1}, {u'\u0850', -1}, {u'\u08FF', -1}, {u'\u0900', 15},
      {u'\u1A20', -1}, {u'\u4E00', 59}, {u'\uAC00', 56}, {u'\uFFFF', 69},
  };
  for (const Case& c : cases) {
    const auto found = info.LookupSubrange(c.character);
    if (c.bit < 0) {
      EXPECT_FALSE(found.has_value()) << int(c.character);
      continue;
    }
    ASSERT_TRUE(found.has_value()) << int(c.character);
    EXPECT_EQ(found->bit, c.bit) << int(c.character);
    EXPECT_TRUE(found->ContainsChar(c.character));
  }
}

TEST(FontCharacterSet, KeepsCoverageWithinTheBmp) {
  const Panose panose{};
  struct Case {
    std::vector<FontCharacterRange> ranges;
    int32_t bit_count;
    std::vector<int32_t> covered;
    std::vector<int32_t> not_covered;
  };
  // The bit count is the last covered character plus one, so A to Z takes 91. An empty, reversed
  // or out-of-range list leaves one bit and no character. Asking for -1 or for a character past
  // the end is allowed and answers no.
  const Case cases[] = {
      {{}, 1, {}, {0, u'A'}},
      {{{u'A', u'Z'}}, u'Z' + 1, {u'A', u'Z'}, {u'@', u'[', -1}},
      {{{u'Z', u'A'}}, 1, {}, {u'A', u'Z'}},
      // A font reaching far past the BMP still costs at most one bit per BMP character.
      {{{0x20, 0x10FFFF}}, 0x10000, {0x20, 0xFFFF}, {0x1F, 0x10000, 0x10FFFF}},
      {{{0x10000, 0x1FFFF}}, 1, {}, {0x10000}},
  };
  for (const Case& c : cases) {
    const FontCharacterSet set(c.ranges, panose);
    EXPECT_EQ(set.BitCount(), c.bit_count);
    for (int32_t ch : c.covered) EXPECT_TRUE(set.ContainsChar(ch)) << ch;
    for (int32_t ch : c.not_covered) EXPECT_FALSE(set.ContainsChar(ch)) << ch;
  }
}

TEST(FontCharacterSet, PanoseDistanceSumsSquaredByteDifferences) {
  auto set_of = [](const Panose& panose) { return FontCharacterSet({}, panose); };
  const Panose base{2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
  Panose two_off = base;
  two_off[0] = 3;
  two_off[9] = 3;
  Panose high{};
  high.fill(255);
  EXPECT_EQ(FontCharacterSet::CalculatePanoseDistance(set_of(base), set_of(base)), 0);
  // Two bytes differ by one, in opposite directions; squaring keeps them from cancelling out, so
  // the distance is 2.
  EXPECT_EQ(FontCharacterSet::CalculatePanoseDistance(set_of(base), set_of(two_off)), 2);
  EXPECT_EQ(FontCharacterSet::CalculatePanoseDistance(set_of(high), set_of(Panose{})),
            10 * 255 * 255);
}

}  // namespace
}  // namespace qw
