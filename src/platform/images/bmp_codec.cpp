// Windows BMP/DIB files: BITMAPCOREHEADER and BITMAPINFOHEADER (and its longer versions), 1, 4
// and 8 bits with a palette, 24 bits, 32 bits with BI_RGB or BI_BITFIELDS; bottom-up or top-down.
// Compressed (RLE) files are refused.
#include <cstring>

#include "base/byte_reader.h"
#include "platform/images/picture.h"

namespace qw {

namespace {

[[noreturn]] void Truncated() { throw ImageError("Invalid BMP file: truncated"); }

// The number of zero bits below the mask's lowest set bit: 16 for 0x00FF0000, 0 for 0x000000FF. A
// zero mask gives 0 instead of looping forever.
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
  ByteReader r(bytes, ByteOrder::LittleEndian, &Truncated);
  // The file header takes 14 bytes, so the info header starts at 14 and its fields are read at 14
  // plus their offset in it.
  const uint32_t data_offset = r.U32At(10);
  const uint32_t header_size = r.U32At(14);
  int64_t width = 0;
  int64_t height = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t colors_used = 0;
  size_t palette_entry = 4;
  // The core header has 16-bit sizes and 3-byte palette entries. It carries no compression or
  // colour count, so those keep their zeros.
  if (header_size == 12) {
    width = r.U16At(18);
    height = r.I16At(20);
    bits = r.U16At(24);
    palette_entry = 3;
  } else if (header_size >= 40 && header_size <= 124) {
    width = r.I32At(18);
    height = r.I32At(22);
    bits = r.U16At(28);
    compression = r.U32At(30);
    colors_used = r.U32At(46);
  } else {
    throw ImageError("Invalid BMP file: unknown header");
  }
  const bool top_down = height < 0;
  // The height is held in 64 bits, so negating even the lowest 32-bit value does not overflow.
  if (top_down) height = -height;
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) {
    throw ImageError("Compressed BMP files are not supported");
  }
  // 16-bit files with masks pass the compression test above and are refused here.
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
  if (!r.Contains(data_offset, src_stride * static_cast<size_t>(height))) {
    throw ImageError("Invalid BMP file: truncated pixel data");
  }
  Bitmap bitmap = Bitmap::Create(static_cast<int32_t>(width), static_cast<int32_t>(height), format);
  // The layout of 32-bit pixels without masks of their own, in the order red, green, blue.
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (compression == 3) {
    // The three masks follow a 40-byte header and sit at the same place inside longer ones.
    for (int i = 0; i < 3; ++i) masks[i] = r.U32At(54 + 4 * static_cast<size_t>(i));
  }
  if (IsIndexed(format)) {
    const uint32_t max_colors = 1u << bits;
    // A count of 0 means the full palette, and a larger one is cut to it: with 4 bits, both 0 and
    // 300 give 16.
    const uint32_t count = colors_used == 0 || colors_used > max_colors ? max_colors : colors_used;
    // Indexed depths get this far only uncompressed, so no masks lie between the header and the
    // palette.
    const size_t at = 14 + header_size;
    if (!r.Contains(at, count * palette_entry))
      throw ImageError("Invalid BMP file: truncated palette");
    for (uint32_t i = 0; i < count; ++i) {
      const std::span<const uint8_t> p = r.BytesAt(at + i * palette_entry, palette_entry);
      // Entries are stored blue, green, red, and a fourth byte is ignored: 10 20 30 (hex) becomes
      // the opaque 0xFF302010.
      bitmap.palette.push_back(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
  }
  for (int32_t y = 0; y < bitmap.height; ++y) {
    // Bottom-up files store the last row first: with a height of 3, output row 0 comes from stored
    // row 2.
    const int32_t src_y = top_down ? y : bitmap.height - 1 - y;
    ByteReader src =
        r.SubReaderAt(data_offset + static_cast<size_t>(src_y) * src_stride, src_stride);
    auto dst = bitmap.Row(y);
    if (IsIndexed(format)) {
      // Packed indexes are copied without unpacking. The bitmap's row length sets the count, so it
      // must not exceed src_stride.
      std::memcpy(dst.data(), src.Data().data(), dst.size());
      continue;
    }
    for (int32_t x = 0; x < bitmap.width; ++x) {
      uint8_t* out = dst.data() + 3 * static_cast<size_t>(x);
      if (bits == 24) {
        const std::span<const uint8_t> p = src.BytesAt(3 * static_cast<size_t>(x), 3);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
      } else {
        const uint32_t v = src.U32At(4 * static_cast<size_t>(x));
        for (int c = 0; c < 3; ++c) {
          // With the mask 0x00FF0000, v = 0x00336699 gives 0x00330000, shifted by 16 to 0x33. A
          // channel with no mask stays 0, and bits outside the three masks, such as alpha, are
          // dropped.
          out[c] = masks[c] == 0 ? 0 : static_cast<uint8_t>((v & masks[c]) >> CountShift(masks[c]));
        }
      }
    }
  }
  return bitmap;
}

}  // namespace qw
