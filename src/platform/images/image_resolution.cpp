/*
 * Picks a reader from the leading signature bytes, then looks through that format's headers for a
 * stated density without decoding any pixels. The readers convert to dots per inch and hand both
 * axes to Make, which turns a zero or negative value into no result. TiffReader serves whole TIFF
 * files and also the EXIF block found inside a JPEG, because both hold the same structure. Running
 * out of bytes ends the search and is never an error.
 */
#include "platform/images/image_resolution.h"

#include <cstring>

#include "base/byte_reader.h"

namespace qw {

namespace {

constexpr double kMetersPerInch = 0.0254;
constexpr double kCentimetersPerInch = 2.54;

// Both axes must be positive, so a file that states only one gets no result. Written as !(x > 0),
// the test refuses NaN too.
[[nodiscard]] std::optional<ImageResolution> Make(double x, double y) {
  if (!(x > 0) || !(y > 0)) return std::nullopt;
  return ImageResolution{static_cast<float>(x), static_cast<float>(y)};
}

[[nodiscard]] std::optional<ImageResolution> FromPng(std::span<const uint8_t> bytes) {
  ByteReader d(bytes, ByteOrder::BigEndian);
  // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data and
  // a 4-byte CRC, hence the 12 bytes of overhead.
  size_t at = 8;
  while (d.Contains(at, 12)) {
    const uint32_t length = d.U32At(at);
    if (!d.Contains(at + 12, length)) return std::nullopt;
    const std::span<const uint8_t> type = d.BytesAt(at + 4, 4);
    if (std::memcmp(type.data(), "pHYs", 4) == 0 && length >= 9) {
      if (d.U8At(at + 16) != 1) return std::nullopt;  // an aspect ratio only
      // The file gives pixels per metre: 3780 * 0.0254 is about 96 dpi.
      return Make(d.U32At(at + 8) * kMetersPerInch, d.U32At(at + 12) * kMetersPerInch);
    }
    // pHYs has to come before the image data, so the first IDAT ends the search.
    if (std::memcmp(type.data(), "IDAT", 4) == 0) return std::nullopt;
    at += size_t{length} + 12;
  }
  return std::nullopt;
}

// A TIFF structure (a file, or the EXIF block of a JPEG) starting at `base`.
class TiffReader {
 public:
  // A base past the end yields an empty span, which Resolution refuses at its first check. Offsets
  // inside the structure count from base, so the subspan lets them be used unchanged.
  TiffReader(std::span<const uint8_t> d, size_t base)
      : d_(base <= d.size() ? d.subspan(base) : std::span<const uint8_t>(), ByteOrder::BigEndian) {}

  [[nodiscard]] std::optional<ImageResolution> Resolution() {
    if (!d_.Contains(0, 8)) return std::nullopt;
    // The order mark is read byte by byte, so it reads the same before the byte order is known.
    // SetOrder must run before any wider read.
    const uint8_t first = d_.U8At(0);
    const uint8_t second = d_.U8At(1);
    if (first == 'I' && second == 'I') {
      d_.SetOrder(ByteOrder::LittleEndian);
    } else if (!(first == 'M' && second == 'M')) {
      return std::nullopt;
    }
    if (d_.U16At(2) != 42) return std::nullopt;
    const uint32_t ifd = d_.U32At(4);
    if (!d_.Contains(ifd, 2)) return std::nullopt;
    const uint16_t count = d_.U16At(ifd);
    double x = 0;
    double y = 0;
    uint16_t unit = 2;  // inches unless stated
    for (uint32_t i = 0; i < count; ++i) {
      const size_t entry = size_t{ifd} + 2 + size_t{i} * 12;
      // A directory cut short keeps the tags read so far. If a tag is repeated, the last one wins.
      if (!d_.Contains(entry, 12)) break;
      const uint16_t tag = d_.U16At(entry);
      if (tag == 282) x = Rational(entry);
      if (tag == 283) y = Rational(entry);
      // A 16-bit value sits in the first two bytes of the 4-byte value field in either byte order.
      if (tag == 296) unit = d_.U16At(entry + 8);
    }
    if (unit == 3) return Make(x * kCentimetersPerInch, y * kCentimetersPerInch);
    if (unit == 2) return Make(x, y);
    return std::nullopt;
  }

 private:
  // A RATIONAL value: its two numbers live at the offset the entry holds.
  double Rational(size_t entry) {
    if (d_.U16At(entry + 2) != 5) return 0;
    const uint32_t offset = d_.U32At(entry + 8);
    if (!d_.Contains(offset, 8)) return 0;
    const uint32_t denominator = d_.U32At(size_t{offset} + 4);
    return denominator == 0 ? 0 : static_cast<double>(d_.U32At(offset)) / denominator;
  }

  ByteReader d_;  // big-endian unless the file says "II"
};

[[nodiscard]] std::optional<ImageResolution> FromJpeg(std::span<const uint8_t> bytes) {
  ByteReader d(bytes, ByteOrder::BigEndian);
  size_t at = 2;
  // Kept until the walk ends, because a JFIF density found later takes precedence.
  std::optional<ImageResolution> exif;
  while (d.Contains(at, 4) && d.U8At(at) == 0xFF) {
    const uint8_t marker = d.U8At(at + 1);
    if (marker == 0xDA || marker == 0xD9) break;  // image data: no header follows
    const uint16_t length = d.U16At(at + 2);
    if (length < 2 || !d.Contains(at + 2, length)) break;
    const size_t data = at + 4;
    // The length counts its own two bytes but not the marker. A length of 16 at offset 2 leaves 14
    // data bytes and puts the next marker at 2 + 16 + 2 = 20.
    const size_t size = length - 2u;
    const std::span<const uint8_t> segment = d.BytesAt(data, size);
    // Twelve bytes reach the end of the vertical density at 10..11. Units other than 1 and 2 give
    // no absolute density, so the walk goes on to look for EXIF.
    if (marker == 0xE0 && size >= 12 && std::memcmp(segment.data(), "JFIF\0", 5) == 0) {
      ByteReader jfif(segment, ByteOrder::BigEndian);
      const uint8_t units = jfif.U8At(7);
      const double x = jfif.U16At(8);
      const double y = jfif.U16At(10);
      if (units == 1) return Make(x, y);
      if (units == 2) return Make(x * kCentimetersPerInch, y * kCentimetersPerInch);
    }
    // Fourteen bytes are the 6-byte identifier plus the 8-byte TIFF header. A block that yields no
    // resolution leaves exif empty, so a later one is still tried.
    if (marker == 0xE1 && !exif && size >= 14 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
      exif = TiffReader(segment, 6).Resolution();
    }
    at += size_t{length} + 2;
  }
  return exif;
}

[[nodiscard]] std::optional<ImageResolution> FromBmp(std::span<const uint8_t> bytes) {
  ByteReader d(bytes);
  if (!d.Contains(0, 14 + 32)) return std::nullopt;
  if (d.U32At(14) < 40) return std::nullopt;  // the core header states no resolution
  // Offsets count from the end of the 14-byte file header. The values are signed pixels per metre:
  // 2835 * 0.0254 is about 72 dpi, and a negative one is refused by Make.
  return Make(d.I32At(14 + 24) * kMetersPerInch, d.I32At(14 + 28) * kMetersPerInch);
}

}  // namespace

std::optional<ImageResolution> ReadImageResolution(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return FromPng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return FromJpeg(bytes);
  }
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return FromBmp(bytes);
  if (bytes.size() >= 4 &&
      ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M'))) {
    return TiffReader(bytes, 0).Resolution();
  }
  return std::nullopt;
}

}  // namespace qw
