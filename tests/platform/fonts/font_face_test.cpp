#include "platform/fonts/font_face.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/fonts/font_catalog.h"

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

// Caches of what is made from a face tell faces apart by their serials: faces made from the same
// bytes, one after another freed, never share one.
TEST(FontFace, EveryFaceMadeHasASerialOfItsOwn) {
  const std::shared_ptr<const FontFace> installed = FontCatalog::System().OpenFamily(u"Carlito");
  ASSERT_NE(installed, nullptr);
  const std::span<const uint8_t> program = installed->FontProgram();
  const std::vector<uint8_t> bytes(program.begin(), program.end());
  std::vector<uint64_t> serials = {installed->Serial()};
  for (int32_t i = 0; i < 4; ++i) {
    const std::shared_ptr<const FontFace> face = FontFace::FromBytes(bytes, 0);
    for (const uint64_t earlier : serials) EXPECT_NE(face->Serial(), earlier);
    serials.push_back(face->Serial());
  }
}

}  // namespace
}  // namespace qw
