/*
 * Builds small PNG, JPEG, TIFF and BMP headers byte by byte and checks the resolution read from
 * them, in dots per inch. The builders write just enough for the resolution to be found, not
 * pictures that could be decoded. Cases() feeds both tests: one compares whole headers with the
 * expected values, the other cuts the same headers short.
 */
#include "platform/images/image_resolution.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qw {
namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::initializer_list<uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}
void Append16(Bytes& out, uint16_t v, bool big) {
  if (big)
    Append(out, {uint8_t(v >> 8), uint8_t(v)});
  else
    Append(out, {uint8_t(v), uint8_t(v >> 8)});
}
void Append32(Bytes& out, uint32_t v, bool big) {
  // For v = 1 this pushes 0, 0, 0, 1 when big is set and 1, 0, 0, 0 when it is not.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * (big ? 3 - i : i))));
}

Bytes Png(uint32_t x_per_metre, uint32_t y_per_metre, uint8_t unit) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // A chunk's length counts its data alone: two 4-byte densities and the unit byte make 9.
  Append32(out, 9, true);
  Append(out, {'p', 'H', 'Y', 's'});
  Append32(out, x_per_metre, true);
  Append32(out, y_per_metre, true);
  out.push_back(unit);
  Append32(out, 0, true);  // the checksum, which the reader does not check
  return out;
}

// A TIFF structure with the two resolution tags (rationals) and the unit tag.
Bytes Tiff(bool big, uint32_t x, uint32_t y, uint16_t unit) {
  Bytes out = big ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  Append16(out, 42, big);
  Append32(out, 8, big);
  Append16(out, 3, big);
  // This is 46, right behind the header, the entry count and three 12-byte entries. Offsets count
  // from the start of the TIFF data, so they stay valid inside an Exif segment.
  const uint32_t rationals = 8 + 2 + 3 * 12;
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
    Append16(out, tag, big);
    Append16(out, type, big);
    Append32(out, 1, big);
    // A 16-bit value fills the first two bytes of the 4-byte field in either byte order. Written
    // as a big-endian 32-bit number, it would land in the last two and read as 0.
    if (type == 3) {
      Append16(out, static_cast<uint16_t>(value), big);
      Append16(out, 0, big);
    } else {
      Append32(out, value, big);
    }
  };
  entry(282, 5, rationals);
  entry(283, 5, rationals + 8);
  entry(296, 3, unit);
  for (uint32_t v : {x, y}) {
    // 300 is stored as 600/2, so a reader that ignored the denominator would report 600.
    Append32(out, v * 2, big);
    Append32(out, 2, big);
  }
  return out;
}

Bytes Jfif(uint8_t units, uint16_t x, uint16_t y) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2, units};
  Append16(out, x, true);
  Append16(out, y, true);
  Append(out, {0, 0, 0xFF, 0xD9});
  return out;
}

Bytes Exif(const Bytes& tiff) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xE1};
  // The segment length counts its own 2 bytes and the 6 of the Exif mark, but not the FF E1 before
  // it.
  Append16(out, static_cast<uint16_t>(tiff.size() + 8), true);
  Append(out, {'E', 'x', 'i', 'f', 0, 0});
  out.insert(out.end(), tiff.begin(), tiff.end());
  Append(out, {0xFF, 0xD9});
  return out;
}

Bytes Bmp(uint32_t header_size, int32_t x_per_metre, int32_t y_per_metre) {
  Bytes out = {'B', 'M'};
  out.resize(14, 0);
  Append32(out, header_size, false);
  out.resize(14 + 24, 0);
  Append32(out, static_cast<uint32_t>(x_per_metre), false);
  Append32(out, static_cast<uint32_t>(y_per_metre), false);  // the last field the reader needs
  return out;
}

struct Case {
  std::string name;
  Bytes bytes;
  std::optional<ImageResolution> expected;
};

std::vector<Case> Cases() {
  // 3780 dots per metre times 0.0254 is 96.012 dots per inch, so the expected value is computed,
  // not rounded to 96.
  const ImageResolution dpi96{static_cast<float>(3780 * 0.0254), static_cast<float>(3780 * 0.0254)};
  return {
      {"png", Png(3780, 3780, 1), dpi96},
      {"png aspect only", Png(3780, 3780, 0), std::nullopt},
      {"jfif inches", Jfif(1, 72, 150), ImageResolution{72, 150}},
      {"jfif centimetres", Jfif(2, 100, 100), ImageResolution{254, 254}},
      {"jfif aspect only", Jfif(0, 1, 1), std::nullopt},
      {"exif big-endian", Exif(Tiff(true, 300, 200, 2)), ImageResolution{300, 200}},
      {"tiff little-endian", Tiff(false, 300, 300, 2), ImageResolution{300, 300}},
      {"tiff centimetres", Tiff(true, 100, 100, 3), ImageResolution{254, 254}},
      {"tiff no unit", Tiff(false, 300, 300, 1), std::nullopt},
      {"bmp", Bmp(40, 3780, 3780), dpi96},
      {"bmp core header", Bmp(12, 3780, 3780), std::nullopt},
  };
}

TEST(ImageResolution, ReadsTheResolutionEachFormatStates) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::optional<ImageResolution> read = ReadImageResolution(c.bytes);
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (!read) continue;
    EXPECT_FLOAT_EQ(read->dpi_x, c.expected->dpi_x);
    EXPECT_FLOAT_EQ(read->dpi_y, c.expected->dpi_y);
  }
}

// Every header cut short reads nothing outside its bytes (the sanitizers watch) and states no
// resolution, since each format keeps its resolution before its last bytes.
TEST(ImageResolution, ACutHeaderStatesNothing) {
  for (const Case& c : Cases()) {
    // The longest cut drops three bytes. Dropping two would take only the end marker off a JPEG
    // and leave its resolution whole.
    for (size_t size = 0; size + 2 < c.bytes.size(); ++size) {
      const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<ptrdiff_t>(size));
      EXPECT_FALSE(ReadImageResolution(cut).has_value()) << c.name << " cut to " << size;
    }
  }
}

}  // namespace
}  // namespace qw
