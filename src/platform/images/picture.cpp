/*
 * Holds what the codecs share: the size checks and allocation of a Bitmap, the choice of decoder
 * by signature, and conversion to RGB or RGBA. Picture::Decode hands the bytes to one decoder and
 * keeps a copy of them beside the pixels, while FromBitmap builds such bytes from the pixels. The
 * pixel budget is process-wide state that Bitmap::Create reads on each call, so a change affects
 * later bitmaps, including the results of ConvertBitmap.
 */
#include "platform/images/picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace qw {

namespace {

// A string_view made from a plain literal stops at the first zero byte, so a signature containing
// one must be passed with its length, as the TIFF ones are.
bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Lowest byte first whatever the machine: 0x01020304 is appended as 04 03 02 01.
void AppendLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Pictures may be decoded on any thread.
std::atomic<int64_t> pixel_budget{DecodeLimits::kMaxPixels};

}  // namespace

int32_t BitsPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Indexed1:
      return 1;
    case PixelFormat::Indexed4:
      return 4;
    case PixelFormat::Indexed8:
      return 8;
    case PixelFormat::Rgb24:
      return 24;
    case PixelFormat::Rgba32:
    case PixelFormat::Cmyk32:
      return 32;
  }
  // Reached only by a value outside the enumeration.
  return 32;
}

// Relaxed order is enough because the budget is a lone number that publishes no other data.
int64_t DecodePixelBudget() { return pixel_budget.load(std::memory_order_relaxed); }

void SetDecodePixelBudget(int64_t pixels) {
  const bool valid = pixels > 0 && pixels <= DecodeLimits::kMaxPixels;
  pixel_budget.store(valid ? pixels : DecodeLimits::kMaxPixels, std::memory_order_relaxed);
}

// The dimension and budget checks come before the allocation. Indexed bitmaps start without a
// palette, so the caller fills it.
Bitmap Bitmap::Create(int32_t width, int32_t height, PixelFormat format) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0 || width > DecodeLimits::kMaxDimension ||
      height > DecodeLimits::kMaxDimension) {
    throw ImageError("Picture size " + size + " is out of range");
  }
  // The default budget is 67108864 pixels: 8192 x 8192 just fits, while 32768 x 32768 passes the
  // dimension check and is refused here.
  if (static_cast<int64_t>(width) * height > DecodePixelBudget()) {
    throw ImageError("Picture of " + size + " pixels is larger than the limit of " +
                     std::to_string(DecodePixelBudget()) + " pixels");
  }
  Bitmap b;
  b.width = width;
  b.height = height;
  b.format = format;
  // Rounds up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes. 64-bit arithmetic
  // keeps the product from overflowing.
  b.stride = static_cast<int32_t>((static_cast<int64_t>(width) * BitsPerPixel(format) + 7) / 8);
  b.pixels.assign(static_cast<size_t>(b.stride) * static_cast<size_t>(height), 0);
  return b;
}

// With 1 bit, x = 10 reads bit 5 of byte 1; with 4 bits, x = 3 reads the low half of byte 1. x is
// not checked, so it must lie within the row.
uint32_t Bitmap::IndexAt(std::span<const uint8_t> row, int32_t x, int32_t bits) {
  const auto ux = static_cast<size_t>(x);
  switch (bits) {
    case 1:
      return (row[ux / 8] >> (7 - ux % 8)) & 1u;
    case 4:
      return (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 15u;
    default:
      return row[ux];
  }
}

std::shared_ptr<const Picture> Picture::Decode(std::span<const uint8_t> bytes) {
  auto picture = std::make_shared<Picture>();
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) {
    picture->format_ = ImageFormat::Png;
    picture->bitmap_ = DecodePng(bytes);
  } else if (StartsWith(bytes, "\xFF\xD8\xFF")) {
    picture->format_ = ImageFormat::Jpeg;
    // Only JPEG sets flags; for the other formats they stay 0.
    picture->bitmap_ = DecodeJpeg(bytes, &picture->flags_);
  } else if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) {
    picture->format_ = ImageFormat::Gif;
    picture->bitmap_ = DecodeGif(bytes);
  } else if (StartsWith(bytes, std::string_view("II*\0", 4)) ||
             StartsWith(bytes, std::string_view("MM\0*", 4))) {
    picture->format_ = ImageFormat::Tiff;
    picture->bitmap_ = DecodeTiff(bytes);
  } else if (StartsWith(bytes, "BM")) {
    picture->format_ = ImageFormat::Bmp;
    picture->bitmap_ = DecodeBmp(bytes);
  } else {
    throw ImageError("Unknown picture format");
  }
  // Copied after decoding, so refused input costs no copy and the picture does not depend on the
  // caller's buffer.
  picture->data_.assign(bytes.begin(), bytes.end());
  return picture;
}

std::shared_ptr<const Picture> Picture::FromBitmap(Bitmap bitmap) {
  auto picture = std::make_shared<Picture>();
  picture->format_ = ImageFormat::MemoryBitmap;
  // A canonical form of the pixels: equal bitmaps give equal bytes, so identity checks work.
  std::vector<uint8_t>& d = picture->data_;
  // The 16 bytes are the four 32-bit header words.
  d.reserve(bitmap.pixels.size() + 16 + bitmap.palette.size() * 4);
  AppendLe32(d, static_cast<uint32_t>(bitmap.width));
  AppendLe32(d, static_cast<uint32_t>(bitmap.height));
  // The format fits the low byte, so bit 8 is free for the ramp mark: Indexed8 on the grey ramp
  // gives 0x102.
  AppendLe32(d, static_cast<uint32_t>(bitmap.format) | (bitmap.grayscale_palette ? 0x100u : 0u));
  // The count marks where the palette ends and the pixels begin.
  AppendLe32(d, static_cast<uint32_t>(bitmap.palette.size()));
  for (uint32_t c : bitmap.palette) AppendLe32(d, c);
  d.insert(d.end(), bitmap.pixels.begin(), bitmap.pixels.end());
  // Moved last, because the serialisation above reads from it.
  picture->bitmap_ = std::move(bitmap);
  return picture;
}

Bitmap ConvertBitmap(const Bitmap& bitmap, PixelFormat target) {
  if (target != PixelFormat::Rgb24 && target != PixelFormat::Rgba32) {
    throw ImageError("Unsupported target pixel format");
  }
  // A matching format returns a full copy, not a view.
  if (bitmap.format == target) return bitmap;
  Bitmap out = Bitmap::Create(bitmap.width, bitmap.height, target);
  const int32_t bits = BitsPerPixel(bitmap.format);
  const size_t out_bpp = target == PixelFormat::Rgb24 ? 3 : 4;
  for (int32_t y = 0; y < bitmap.height; ++y) {
    const auto in = bitmap.Row(y);
    auto row = out.Row(y);
    for (int32_t x = 0; x < bitmap.width; ++x) {
      // Opaque unless the source format carries alpha.
      uint8_t r = 0, g = 0, b = 0, a = 255;
      const auto ux = static_cast<size_t>(x);
      switch (bitmap.format) {
        case PixelFormat::Indexed1:
        case PixelFormat::Indexed4:
        case PixelFormat::Indexed8: {
          const uint32_t i = Bitmap::IndexAt(in, x, bits);
          // An index beyond the palette becomes opaque black, so a short palette is never read
          // past its end.
          const uint32_t c = i < bitmap.palette.size() ? bitmap.palette[i] : 0xFF000000u;
          a = static_cast<uint8_t>(c >> 24);
          r = static_cast<uint8_t>(c >> 16);
          g = static_cast<uint8_t>(c >> 8);
          b = static_cast<uint8_t>(c);
          break;
        }
        case PixelFormat::Rgb24:
          r = in[ux * 3];
          g = in[ux * 3 + 1];
          b = in[ux * 3 + 2];
          break;
        case PixelFormat::Rgba32:
          r = in[ux * 4];
          g = in[ux * 4 + 1];
          b = in[ux * 4 + 2];
          a = in[ux * 4 + 3];
          break;
        case PixelFormat::Cmyk32: {
          // Stored as the JPEG decoder gives them (inverted, as Adobe writes CMYK JPEGs).
          const unsigned k = in[ux * 4 + 3];
          // With inverted samples 255 means no ink, so a plain product gives the colour: 200 with
          // k = 128 gives 200 * 128 / 255 = 100.
          r = static_cast<uint8_t>(in[ux * 4] * k / 255);
          g = static_cast<uint8_t>(in[ux * 4 + 1] * k / 255);
          b = static_cast<uint8_t>(in[ux * 4 + 2] * k / 255);
          break;
        }
      }
      uint8_t* p = row.data() + ux * out_bpp;
      p[0] = r;
      p[1] = g;
      p[2] = b;
      // For Rgb24 the alpha is dropped, not blended against a background.
      if (out_bpp == 4) p[3] = a;
    }
  }
  return out;
}

}  // namespace qw
