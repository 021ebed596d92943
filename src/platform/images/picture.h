// Our image codec layer: decodes PNG, JPEG, GIF, TIFF and BMP files into a plain bitmap and encodes
// JPEG, standing in for the platform's image objects.
//
// Decoders read untrusted data. Each checks dimensions against DecodeLimits before it allocates,
// rejects truncated or inconsistent data with ImageError, and never reads outside its input.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>
#include "base/exception.h"

namespace qw {

class ImageError : public Exception {
 public:
  using Exception::Exception;
};

// Sample layouts of a Bitmap row (top row first):
//   Indexed1/4/8: palette indexes, high bits first, rows padded to whole bytes
//   Rgb24: R G B; Rgba32: R G B A (straight alpha); Cmyk32: C M Y K (as the JPEG stores them)
enum class PixelFormat : uint8_t { Indexed1, Indexed4, Indexed8, Rgb24, Rgba32, Cmyk32 };

int32_t BitsPerPixel(PixelFormat format);
inline bool IsIndexed(PixelFormat f) {
  return f == PixelFormat::Indexed1 || f == PixelFormat::Indexed4 || f == PixelFormat::Indexed8;
}

struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  PixelFormat format = PixelFormat::Rgb24;
  int32_t stride = 0;              // bytes per row, no padding beyond whole bytes
  std::vector<uint8_t> pixels;     // height * stride
  std::vector<uint32_t> palette;   // 0xAARRGGBB per entry, for indexed formats
  bool grayscale_palette = false;  // the palette is the grey ramp of the decoded file

  // A zeroed bitmap; throws ImageError when the size is beyond DecodeLimits or the pixel budget.
  static Bitmap Create(int32_t width, int32_t height, PixelFormat format);
  std::span<const uint8_t> Row(int32_t y) const {
    return {pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride),
            static_cast<size_t>(stride)};
  }
  std::span<uint8_t> Row(int32_t y) {
    return {pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(stride),
            static_cast<size_t>(stride)};
  }
  // The palette index of pixel x in an indexed row.
  static uint32_t IndexAt(std::span<const uint8_t> row, int32_t x, int32_t bits);
};

// What decoders accept at most; a file beyond them is refused before any large allocation.
struct DecodeLimits {
  static constexpr int32_t kMaxDimension = 32768;
  static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
};

// The pixel budget of one decoded picture (kMaxPixels unless set lower): a small file can declare
// a picture whose pixels cost far more memory and time than it is worth, and it is refused before
// it is decoded. Setting 0 or less, or more than kMaxPixels, restores the default.
int64_t DecodePixelBudget();
void SetDecodePixelBudget(int64_t pixels);

enum class ImageFormat : uint8_t { MemoryBitmap, Bmp, Gif, Jpeg, Png, Tiff };

// Colour-space flags of a decoded file, as image objects report them.
inline constexpr uint32_t kImageFlagColorSpaceCmyk = 32;
inline constexpr uint32_t kImageFlagColorSpaceGray = 64;
inline constexpr uint32_t kImageFlagColorSpaceYcck = 256;

// A decoded picture with the bytes it came from.
class Picture {
 public:
  // Decodes by content (signature bytes), not by file name. Throws ImageError.
  static std::shared_ptr<const Picture> Decode(std::span<const uint8_t> bytes);
  // A picture held only as pixels; its Data() is a canonical serialisation of the bitmap.
  static std::shared_ptr<const Picture> FromBitmap(Bitmap bitmap);

  ImageFormat Format() const { return format_; }
  const std::vector<uint8_t>& Data() const { return data_; }
  const Bitmap& Pixels() const { return bitmap_; }
  uint32_t Flags() const { return flags_; }
  int32_t Width() const { return bitmap_.width; }
  int32_t Height() const { return bitmap_.height; }
  bool IsEmpty() const { return bitmap_.width <= 0 || bitmap_.height <= 0; }

 private:
  ImageFormat format_ = ImageFormat::MemoryBitmap;
  std::vector<uint8_t> data_;
  Bitmap bitmap_;
  uint32_t flags_ = 0;
};

Bitmap DecodePng(std::span<const uint8_t> bytes);
Bitmap DecodeJpeg(std::span<const uint8_t> bytes, uint32_t* flags = nullptr);
Bitmap DecodeGif(std::span<const uint8_t> bytes);
Bitmap DecodeTiff(std::span<const uint8_t> bytes);
Bitmap DecodeBmp(std::span<const uint8_t> bytes);

// Baseline JPEG of an Rgb24, Rgba32 (alpha dropped) or indexed bitmap; quality 0..100, or the
// codec's default (75) when negative. A Cmyk32 bitmap is encoded as CMYK.
std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int32_t quality);
// PNG of any bitmap (indexed ones keep their palette), for tests and tools.
std::vector<uint8_t> EncodePng(const Bitmap& bitmap);

// The bitmap converted to Rgb24 or Rgba32 (indexed and CMYK ones expanded).
Bitmap ConvertBitmap(const Bitmap& bitmap, PixelFormat target);

}  // namespace qw
