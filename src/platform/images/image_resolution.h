// The resolution a picture file states, read from its header: PNG pHYs, JPEG JFIF density (or
// the EXIF resolution when JFIF states none), BMP pixels per metre and TIFF resolution tags. GIF
// states none. Every offset is checked against the bytes present.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace qw {

struct ImageResolution {
  float dpi_x = 0;
  float dpi_y = 0;
};

// Nothing when the file states no resolution (or a zero one) or is of another kind.
[[nodiscard]] std::optional<ImageResolution> ReadImageResolution(std::span<const uint8_t> bytes);

}  // namespace qw
