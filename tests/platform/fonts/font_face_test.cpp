#include "platform/fonts/font_face.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

TEST(FontFace, TrueTypeChecksumSumsPaddedBigEndianWords) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t expected;
  };
  const Case cases[] = {
      {{}, 0},
      {{0, 0, 0, 1, 0, 0, 0, 2}, 3},
      {{0x12, 0x34}, 0x12340000},                 // the last word is padded with zeros
      {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2}, 1},  // the sum wraps
  };
  for (const Case& c : cases) EXPECT_EQ(TrueTypeChecksum(c.bytes), c.expected);
}

}  // namespace
}  // namespace qw
