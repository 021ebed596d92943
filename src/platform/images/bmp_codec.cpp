// Windows BMP/DIB files: BITMAPCOREHEADER and BITMAPINFOHEADER (and its longer versions), 1, 4
// and 8 bits with a palette, 24 bits, 32 bits with BI_RGB or BI_BITFIELDS; bottom-up or top-down.
// Compressed (RLE) files are refused.
#include <cstring>

#include "platform/images/picture.h"

namespace qw {

namespace {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Has(size_t offset, size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  uint32_t U32(size_t offset) const {
    if (!Has(offset, 4)) throw ImageError("Invalid BMP file: truncated");
    return uint32_t(bytes_[offset]) | uint32_t(bytes_[offset + 1]) << 8 |
           uint32_t(bytes_[offset + 2]) << 16 | uint32_t(bytes_[offset + 3]) << 24;
  }
  uint16_t U16(size_t offset) const {
    if (!Has(offset, 2)) throw ImageError("Invalid BMP file: truncated");
    return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }
  const uint8_t* At(size_t offset) const { return bytes_.data() + offset; }

 private:
  std::span<const uint8_t> bytes_;
};

int CountShift(uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

Bitmap DecodeBmp(std::span<const uint8_t> bytes) {
  const Reader r(bytes);
  const uint32_t data_offset = r.U32(10);
  const uint32_t header_size = r.U32(14);
  int64_t width = 0;
  int64_t height = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t colors_used = 0;
  size_t palette_entry = 4;
  if (header_size == 12) {
    width = r.U16(18);
    height = static_cast<int16_t>(r.U16(20));
    bits = r.U16(24);
    palette_entry = 3;
  } else if (header_size >= 40 && header_size <= 124) {
    width = static_cast<int32_t>(r.U32(18));
    height = static_cast<int32_t>(r.U32(22));
    bits = r.U16(28);
    compression = r.U32(30);
    colors_used = r.U32(46);
  } else {
    throw ImageError("Invalid BMP file: unknown header");
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) {
    throw ImageError("Compressed BMP files are not supported");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    throw ImageError("Unsupported BMP bit depth");
  }
  const PixelFormat format = bits == 1   ? PixelFormat::Indexed1
                             : bits == 4 ? PixelFormat::Indexed4
                             : bits == 8 ? PixelFormat::Indexed8
                                         : PixelFormat::Rgb24;
  if (width <= 0 || height <= 0 || width > DecodeLimits::kMaxDimension ||
      height > DecodeLimits::kMaxDimension) {
    throw ImageError("Invalid BMP file: size out of range");
  }
  // The pixel data must all be there before the bitmap is made: a header alone must not cost the
  // memory of the picture it declares.
  const size_t src_stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  if (!r.Has(data_offset, src_stride * static_cast<size_t>(height))) {
    throw ImageError("Invalid BMP file: truncated pixel data");
  }
  Bitmap bitmap = Bitmap::Create(static_cast<int32_t>(width), static_cast<int32_t>(height), format);
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (compression == 3) {
    // The three masks follow a 40-byte header and sit at the same place inside longer ones.
    for (int i = 0; i < 3; ++i) masks[i] = r.U32(54 + 4 * static_cast<size_t>(i));
  }
  if (IsIndexed(format)) {
    const uint32_t max_colors = 1u << bits;
    const uint32_t count = colors_used == 0 || colors_used > max_colors ? max_colors : colors_used;
    const size_t at = 14 + header_size;
    if (!r.Has(at, count * palette_entry)) throw ImageError("Invalid BMP file: truncated palette");
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = r.At(at + i * palette_entry);
      bitmap.palette.push_back(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
  }
  for (int32_t y = 0; y < bitmap.height; ++y) {
    const int32_t src_y = top_down ? y : bitmap.height - 1 - y;
    const uint8_t* src = r.At(data_offset + static_cast<size_t>(src_y) * src_stride);
    auto dst = bitmap.Row(y);
    if (IsIndexed(format)) {
      std::memcpy(dst.data(), src, dst.size());
      continue;
    }
    for (int32_t x = 0; x < bitmap.width; ++x) {
      uint8_t* out = dst.data() + 3 * static_cast<size_t>(x);
      if (bits == 24) {
        const uint8_t* p = src + 3 * static_cast<size_t>(x);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
      } else {
        const uint8_t* p = src + 4 * static_cast<size_t>(x);
        const uint32_t v =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        for (int c = 0; c < 3; ++c) {
          out[c] = masks[c] == 0 ? 0 : static_cast<uint8_t>((v & masks[c]) >> CountShift(masks[c]));
        }
      }
    }
  }
  return bitmap;
}

}  // namespace qw
