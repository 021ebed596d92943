#include "platform/images/image_resolution.h"

#include <cstring>

namespace qw {

namespace {

constexpr double kMetersPerInch = 0.0254;
constexpr double kCentimetersPerInch = 2.54;

uint32_t Be32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | d[at + 3];
}
uint16_t Be16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] << 8 | d[at + 1]);
}

[[nodiscard]] std::optional<ImageResolution> Make(double x, double y) {
  if (!(x > 0) || !(y > 0)) return std::nullopt;
  return ImageResolution{static_cast<float>(x), static_cast<float>(y)};
}

[[nodiscard]] std::optional<ImageResolution> FromPng(std::span<const uint8_t> d) {
  size_t at = 8;
  while (at + 12 <= d.size()) {
    const uint32_t length = Be32(d, at);
    if (length > d.size() - at - 12) return std::nullopt;
    if (std::memcmp(d.data() + at + 4, "pHYs", 4) == 0 && length >= 9) {
      if (d[at + 16] != 1) return std::nullopt;  // an aspect ratio only
      return Make(Be32(d, at + 8) * kMetersPerInch, Be32(d, at + 12) * kMetersPerInch);
    }
    if (std::memcmp(d.data() + at + 4, "IDAT", 4) == 0) return std::nullopt;
    at += size_t{length} + 12;
  }
  return std::nullopt;
}

// A TIFF structure (a file, or the EXIF block of a JPEG) starting at `base`.
class TiffReader {
 public:
  TiffReader(std::span<const uint8_t> d, size_t base) : d_(d), base_(base) {}

  [[nodiscard]] std::optional<ImageResolution> Resolution() const {
    if (base_ + 8 > d_.size()) return std::nullopt;
    if (d_[base_] == 'I' && d_[base_ + 1] == 'I') {
      little_ = true;
    } else if (!(d_[base_] == 'M' && d_[base_ + 1] == 'M')) {
      return std::nullopt;
    }
    if (U16(2) != 42) return std::nullopt;
    const uint64_t ifd = U32(4);
    if (ifd + 2 > d_.size() - base_) return std::nullopt;
    const uint16_t count = U16(static_cast<size_t>(ifd));
    double x = 0;
    double y = 0;
    uint16_t unit = 2;  // inches unless stated
    for (uint32_t i = 0; i < count; ++i) {
      const size_t entry = static_cast<size_t>(ifd) + 2 + size_t{i} * 12;
      if (entry + 12 > d_.size() - base_) break;
      const uint16_t tag = U16(entry);
      if (tag == 282) x = Rational(entry);
      if (tag == 283) y = Rational(entry);
      if (tag == 296) unit = U16(entry + 8);
    }
    if (unit == 3) return Make(x * kCentimetersPerInch, y * kCentimetersPerInch);
    if (unit == 2) return Make(x, y);
    return std::nullopt;
  }

 private:
  uint16_t U16(size_t at) const {
    const uint8_t* p = d_.data() + base_ + at;
    return little_ ? static_cast<uint16_t>(p[0] | p[1] << 8)
                   : static_cast<uint16_t>(p[0] << 8 | p[1]);
  }
  uint32_t U32(size_t at) const {
    const uint8_t* p = d_.data() + base_ + at;
    return little_
               ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24
               : uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
  // A RATIONAL value: its two numbers live at the offset the entry holds.
  double Rational(size_t entry) const {
    if (U16(entry + 2) != 5) return 0;
    const uint64_t offset = U32(entry + 8);
    if (offset + 8 > d_.size() - base_) return 0;
    const uint32_t denominator = U32(static_cast<size_t>(offset) + 4);
    return denominator == 0 ? 0
                            : static_cast<double>(U32(static_cast<size_t>(offset))) / denominator;
  }

  std::span<const uint8_t> d_;
  size_t base_;
  mutable bool little_ = false;
};

[[nodiscard]] std::optional<ImageResolution> FromJpeg(std::span<const uint8_t> d) {
  size_t at = 2;
  std::optional<ImageResolution> exif;
  while (at + 4 <= d.size() && d[at] == 0xFF) {
    const uint8_t marker = d[at + 1];
    if (marker == 0xDA || marker == 0xD9) break;  // image data: no header follows
    const uint16_t length = Be16(d, at + 2);
    if (length < 2 || length > d.size() - at - 2) break;
    const size_t data = at + 4;
    const size_t size = length - 2u;
    if (marker == 0xE0 && size >= 12 && std::memcmp(d.data() + data, "JFIF\0", 5) == 0) {
      const uint8_t units = d[data + 7];
      const double x = Be16(d, data + 8);
      const double y = Be16(d, data + 10);
      if (units == 1) return Make(x, y);
      if (units == 2) return Make(x * kCentimetersPerInch, y * kCentimetersPerInch);
    }
    if (marker == 0xE1 && !exif && size >= 14 && std::memcmp(d.data() + data, "Exif\0\0", 6) == 0) {
      exif = TiffReader(d.first(data + size), data + 6).Resolution();
    }
    at += size_t{length} + 2;
  }
  return exif;
}

[[nodiscard]] std::optional<ImageResolution> FromBmp(std::span<const uint8_t> d) {
  if (d.size() < 14 + 32) return std::nullopt;
  const uint32_t header =
      uint32_t{d[14]} | uint32_t{d[15]} << 8 | uint32_t{d[16]} << 16 | uint32_t{d[17]} << 24;
  if (header < 40) return std::nullopt;  // the core header states no resolution
  auto le32 = [&](size_t at) {
    return static_cast<int32_t>(uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 |
                                uint32_t{d[at + 2]} << 16 | uint32_t{d[at + 3]} << 24);
  };
  return Make(le32(14 + 24) * kMetersPerInch, le32(14 + 28) * kMetersPerInch);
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
