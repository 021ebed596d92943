/*
 * Reads and writes PNG through libpng's simplified API. Decoding takes two steps: the first call
 * fills in the size and format of the file, then the code picks one of four bitmap layouts and
 * asks the second call to convert straight into the bitmap's pixels. Encoding runs the same write
 * twice, first to learn the size and then to fill the buffer. PngImage frees the library state on
 * every exit, including a throw from Bitmap::Create between the two read steps.
 */
#include <png.h>

#include <cstring>

#include "platform/images/picture.h"

namespace qw {

namespace {

struct PngImage {
  png_image image{};
  // libpng checks the version on each call, so it is set before anything else.
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  // Must follow a failed libpng call, which is what fills in image.message.
  [[noreturn]] void Fail(const char* what) const {
    throw ImageError(std::string(what) + ": " + image.message);
  }
};

}  // namespace

Bitmap DecodePng(std::span<const uint8_t> bytes) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    png.Fail("Invalid PNG file");
  }
  // Saved because image.format is overwritten below with the layout being requested.
  const png_uint_32 original = png.image.format;
  Bitmap bitmap;
  // Clamped so that the cast cannot turn negative; Bitmap::Create then refuses the clamped value
  // as too large.
  const auto w = static_cast<int32_t>(std::min<png_uint_32>(png.image.width, 0x7FFFFFFF));
  const auto h = static_cast<int32_t>(std::min<png_uint_32>(png.image.height, 0x7FFFFFFF));
  if ((original & PNG_FORMAT_FLAG_COLORMAP) != 0) {
    // Palette files become Indexed8 at any bit depth, since libpng delivers one index per byte.
    bitmap = Bitmap::Create(w, h, PixelFormat::Indexed8);
    // Set before sizing the colour map, because the size macro works from the format: four bytes
    // per entry here.
    png.image.format = PNG_FORMAT_RGBA_COLORMAP;
    std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, bitmap.pixels.data(), bitmap.stride,
                               colormap.data())) {
      png.Fail("Invalid PNG file");
    }
    for (png_uint_32 i = 0; i < png.image.colormap_entries; ++i) {
      const uint8_t* c = colormap.data() + 4 * i;
      // The map holds R, G, B, A bytes and the palette 0xAARRGGBB, so 10 20 30 FF becomes
      // 0xFF102030.
      bitmap.palette.push_back(uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 |
                               c[2]);
    }
    return bitmap;
  }
  // Alpha decides first, so grey with alpha goes to Rgba32. The requested formats all have 8 bits
  // per channel, and deeper files are reduced to that.
  const bool alpha = (original & PNG_FORMAT_FLAG_ALPHA) != 0;
  const bool color = (original & PNG_FORMAT_FLAG_COLOR) != 0;
  if (!alpha && !color) {
    // A grey picture becomes a picture on the grey ramp, as the platform loads it.
    bitmap = Bitmap::Create(w, h, PixelFormat::Indexed8);
    png.image.format = PNG_FORMAT_GRAY;
    for (uint32_t i = 0; i < 256; ++i) bitmap.palette.push_back(0xFF000000u | i << 16 | i << 8 | i);
    bitmap.grayscale_palette = true;
  } else if (alpha) {
    bitmap = Bitmap::Create(w, h, PixelFormat::Rgba32);
    png.image.format = PNG_FORMAT_RGBA;
  } else {
    bitmap = Bitmap::Create(w, h, PixelFormat::Rgb24);
    png.image.format = PNG_FORMAT_RGB;
  }
  if (!png_image_finish_read(&png.image, nullptr, bitmap.pixels.data(), bitmap.stride, nullptr)) {
    png.Fail("Invalid PNG file");
  }
  return bitmap;
}

std::vector<uint8_t> EncodePng(const Bitmap& source) {
  PngImage png;
  png.image.width = static_cast<png_uint_32>(source.width);
  png.image.height = static_cast<png_uint_32>(source.height);
  const Bitmap* bitmap = &source;
  Bitmap converted;
  std::vector<uint8_t> colormap;
  if (source.format == PixelFormat::Indexed8 && source.grayscale_palette) {
    // The grey ramp: the indexes are the grey levels.
    png.image.format = PNG_FORMAT_GRAY;
  } else if (source.format == PixelFormat::Indexed8) {
    png.image.format = PNG_FORMAT_RGBA_COLORMAP;
    // The entry count has to match the map built below, in the R, G, B, A byte order the format
    // names.
    png.image.colormap_entries = static_cast<png_uint_32>(source.palette.size());
    for (uint32_t c : source.palette) {
      colormap.insert(colormap.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                       static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
    }
  } else if (source.format == PixelFormat::Rgb24) {
    png.image.format = PNG_FORMAT_RGB;
  } else {
    // Indexed1, Indexed4 and Cmyk32 are expanded here; an Rgba32 source comes back as a copy.
    converted = ConvertBitmap(source, PixelFormat::Rgba32);
    bitmap = &converted;
    png.image.format = PNG_FORMAT_RGBA;
  }
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only stores the needed size.
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, bitmap->pixels.data(),
                                 bitmap->stride, colormap.empty() ? nullptr : colormap.data())) {
    png.Fail("Cannot encode PNG");
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, bitmap->pixels.data(),
                                 bitmap->stride, colormap.empty() ? nullptr : colormap.data())) {
    png.Fail("Cannot encode PNG");
  }
  // The second call stores the number of bytes actually written, so the vector is trimmed to it.
  out.resize(size);
  return out;
}

}  // namespace qw
