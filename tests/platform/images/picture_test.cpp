/*
 * Runs Picture::Decode over PNG, JPEG, GIF, BMP and TIFF data that comes from the program's own
 * encoders, from libtiff or from bytes laid out by hand, and checks format, size, pixels and
 * palette. Other tests are about refusal: damaged or oversized data must raise ImageError, and a
 * bare header must not cost a large allocation. The decode budget outlives the call that sets it,
 * so the test that lowers it has to restore it. Allocation sizes are measured only in address
 * sanitizer builds.
 */
#include "platform/images/picture.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation hooks (its header is not installed with GCC).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace qw {
namespace {

Bitmap Gradient(PixelFormat format, int32_t w, int32_t h) {
  Bitmap b = Bitmap::Create(w, h, format);
  // The product wraps at 256: byte 37 gets 259 - 256 = 3. As 7 is odd, 256 bytes in a row all
  // differ, so swapped rows or channels cannot go unnoticed.
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint8_t>(i * 7);
  return b;
}

TEST(Picture, PngRoundTripsKeepPixelsPalettesAndGrey) {
  const Bitmap rgba = Gradient(PixelFormat::Rgba32, 5, 3);
  auto p = Picture::Decode(EncodePng(rgba));
  EXPECT_EQ(p->Format(), ImageFormat::Png);
  EXPECT_EQ(p->Pixels().format, PixelFormat::Rgba32);
  // The alpha bytes vary too (21, 49 and so on), so a codec that multiplied colours by alpha would
  // fail here.
  EXPECT_EQ(p->Pixels().pixels, rgba.pixels);

  Bitmap indexed = Bitmap::Create(4, 2, PixelFormat::Indexed8);
  // Entries are 0xAARRGGBB. The second is fully transparent and must still keep its green; the
  // third is half transparent.
  indexed.palette = {0xFFFF0000, 0x0000FF00, 0x800000FF};
  indexed.pixels = {0, 1, 2, 0, 2, 1, 0, 0};
  p = Picture::Decode(EncodePng(indexed));
  ASSERT_EQ(p->Pixels().format, PixelFormat::Indexed8);
  EXPECT_EQ(p->Pixels().pixels, indexed.pixels);
  EXPECT_EQ(p->Pixels().palette, indexed.palette);

  Bitmap grey = Bitmap::Create(3, 1, PixelFormat::Indexed8);
  // Entry i is opaque with all three channels equal to i: 128 gives 0xFF808080.
  for (uint32_t i = 0; i < 256; ++i) grey.palette.push_back(0xFF000000u | i << 16 | i << 8 | i);
  grey.grayscale_palette = true;
  grey.pixels = {0, 128, 255};
  p = Picture::Decode(EncodePng(grey));
  EXPECT_EQ(p->Pixels().format, PixelFormat::Indexed8);
  EXPECT_TRUE(p->Pixels().grayscale_palette);
  EXPECT_EQ(p->Pixels().pixels, grey.pixels);
}

TEST(Picture, JpegKeepsSizeColourAndCmyk) {
  Bitmap flat = Bitmap::Create(16, 8, PixelFormat::Rgb24);
  // Steps over whole pixels, so only red is set. JPEG is lossy, but a flat colour stays close to
  // its value, hence the tolerance of 4 below.
  for (size_t i = 0; i < flat.pixels.size(); i += 3) flat.pixels[i] = 200;
  auto p = Picture::Decode(EncodeJpeg(flat, 95));
  EXPECT_EQ(p->Format(), ImageFormat::Jpeg);
  EXPECT_EQ(p->Width(), 16);
  EXPECT_EQ(p->Height(), 8);
  EXPECT_NEAR(p->Pixels().pixels[0], 200, 4);
  EXPECT_EQ(p->Flags(), 0u);

  // A CMYK picture stays CMYK through the JPEG codec.
  Bitmap cmyk = Bitmap::Create(8, 8, PixelFormat::Cmyk32);
  std::fill(cmyk.pixels.begin(), cmyk.pixels.end(), 0x80);
  p = Picture::Decode(EncodeJpeg(cmyk, 90));
  EXPECT_EQ(p->Pixels().format, PixelFormat::Cmyk32);
  // A JPEG can hold CMYK directly or as YCCK, so either flag will do.
  EXPECT_NE(p->Flags() & (kImageFlagColorSpaceCmyk | kImageFlagColorSpaceYcck), 0u);
}

TEST(Picture, GifTransparentEntryHasZeroAlpha) {
  static const uint8_t kGif[] = {'G', 'I', 'F',  '8',  '9',  'a',  1,    0, 1,    0,    0x80,
                                 0,   0,   0xFF, 0xFF, 0xFF, 0,    0,    0, 0x21, 0xF9, 4,
                                 1,   0,   0,    0,    0,    0x2C, 0,    0, 0,    0,    1,
                                 0,   1,   0,    0,    2,    2,    0x44, 1, 0,    0x3B};
  auto p = Picture::Decode(kGif);
  EXPECT_EQ(p->Format(), ImageFormat::Gif);
  ASSERT_EQ(p->Pixels().format, PixelFormat::Indexed8);
  ASSERT_EQ(p->Pixels().palette.size(), 2u);
  // Alpha is the top byte. A GIF colour table has none, so the decoder has to supply 0 for the
  // transparent entry and 255 for the other.
  EXPECT_EQ(p->Pixels().palette[0] >> 24, 0u);
  EXPECT_EQ(p->Pixels().palette[1] >> 24, 255u);
}

// A GIF of one 1 x 1 frame (index 1) at (left, top) on a screen of the given size; index 0 is the
// background.
std::vector<uint8_t> GifWithOnePixelFrame(uint16_t screen_w, uint16_t screen_h, uint16_t left,
                                          uint16_t top) {
  // GIF stores 16-bit numbers low byte first: 8192 becomes 0x00, 0x20.
  const auto lo = [](uint16_t v) { return static_cast<uint8_t>(v); };
  const auto hi = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
  return {'G',
          'I',
          'F',
          '8',
          '9',
          'a',
          lo(screen_w),
          hi(screen_w),
          lo(screen_h),
          hi(screen_h),
          0x80,
          0,
          0,
          0,
          0,
          0,
          0xFF,
          0xFF,
          0xFF,
          0x2C,
          lo(left),
          hi(left),
          lo(top),
          hi(top),
          1,
          0,
          1,
          0,
          0,
          2,
          2,
          0x4C,
          0x01,
          0,
          0x3B};
}

TEST(Picture, GifPictureIsAsLargeAsItsFrameReaches) {
  struct Case {
    uint16_t screen_w, screen_h, left, top;
    int32_t width, height;
  };
  // The picture runs from the screen's origin to the far edge of the frame: 2 + 1 = 3 wide and 1 +
  // 1 = 2 high in the second row. A frame wholly off the screen still leaves a picture of 1 x 1,
  // not an empty one.
  const Case cases[] = {
      {8192, 8192, 0, 0, 1, 1},  // a vast screen with nothing drawn beyond the frame
      {10, 10, 2, 1, 3, 2},      // the background before the frame stays
      {4, 4, 3, 3, 4, 4},        // a frame that fills the screen's corner
      {4, 4, 9, 9, 1, 1},        // a frame off the screen covers nothing
  };
  for (const Case& c : cases) {
    const auto p = Picture::Decode(GifWithOnePixelFrame(c.screen_w, c.screen_h, c.left, c.top));
    EXPECT_EQ(p->Width(), c.width) << c.screen_w << " " << c.left;
    EXPECT_EQ(p->Height(), c.height) << c.screen_h << " " << c.top;
  }
  const auto p = Picture::Decode(GifWithOnePixelFrame(10, 10, 2, 1));
  EXPECT_EQ(Bitmap::IndexAt(p->Pixels().Row(1), 2, 8), 1u) << "the frame's pixel";
  EXPECT_EQ(Bitmap::IndexAt(p->Pixels().Row(0), 0, 8), 0u) << "the background";
}

TEST(Picture, PicturesOverThePixelBudgetAreRefusedBeforeDecoding) {
  // The limit itself is allowed: 4 x 4 = 16 pixels pass and 4 x 5 = 20 do not.
  SetDecodePixelBudget(16);
  EXPECT_NO_THROW(Picture::Decode(EncodePng(Gradient(PixelFormat::Rgb24, 4, 4))));
  try {
    Picture::Decode(EncodePng(Gradient(PixelFormat::Rgb24, 4, 5)));
    // Reached only when nothing was thrown. The exception is caught by hand because its message is
    // checked too.
    ADD_FAILURE() << "decoded over the budget";
  } catch (const ImageError& e) {
    EXPECT_NE(e.Message().find(u"limit of 16 pixels"), std::u16string::npos);
  }
  // The frame has one pixel, but the picture reaching to it has (4 + 1) x (3 + 1) = 20, and that
  // is what the budget has to count.
  EXPECT_THROW(Picture::Decode(GifWithOnePixelFrame(5, 5, 4, 3)), ImageError);
  // Zero brings back the built-in limit. Without this, later tests in the same process would have
  // their pictures refused.
  SetDecodePixelBudget(0);
  EXPECT_EQ(DecodePixelBudget(), DecodeLimits::kMaxPixels);
  EXPECT_NO_THROW(Picture::Decode(EncodePng(Gradient(PixelFormat::Rgb24, 4, 5))));
}

// Makes an uncompressed BMP with a 40-byte info header. The pixels are written as given, so the
// caller pads rows to 4 bytes and orders them bottom up, and may pass too few on purpose to get a
// truncated file.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits, std::vector<uint32_t> palette,
                         std::vector<uint8_t> pixels) {
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto u32 = [&](uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  };
  // The pixels follow 14 + 40 bytes of headers and 4 bytes for each palette entry, so a palette of
  // two puts them at 62.
  const uint32_t offset = 54 + static_cast<uint32_t>(palette.size()) * 4;
  b.insert(b.end(), {'B', 'M'});
  u32(offset + static_cast<uint32_t>(pixels.size()));
  u32(0);
  u32(offset);
  u32(40);
  u32(static_cast<uint32_t>(w));
  u32(static_cast<uint32_t>(h));
  u16(1);
  u16(bits);
  u32(0);
  u32(static_cast<uint32_t>(pixels.size()));
  u32(2835);
  u32(2835);
  u32(static_cast<uint32_t>(palette.size()));
  u32(0);
  for (uint32_t c : palette) u32(c);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST(Picture, BmpRowsAreReadBottomUpInRgbOrder) {
  // 2 x 2, 24 bits: rows of 6 bytes padded to 8, bottom row first, blue first.
  auto p = Picture::Decode(Bmp(2, 2, 24, {},
                               {1, 2, 3, 4, 5, 6, 0, 0,        // bottom row
                                7, 8, 9, 10, 11, 12, 0, 0}));  // top row
  ASSERT_EQ(p->Pixels().format, PixelFormat::Rgb24);
  // The decoded rows are top first, red first and without padding: 7, 8, 9 from the file's second
  // row becomes 9, 8, 7 at the start.
  EXPECT_EQ(p->Pixels().pixels, (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

  p = Picture::Decode(Bmp(10, 1, 1, {0x000000, 0xFFFFFF}, {0xAA, 0xC0, 0, 0}));
  ASSERT_EQ(p->Pixels().format, PixelFormat::Indexed1);
  // Ten 1-bit pixels need 2 bytes; the file's row has 4, and its padding is dropped.
  EXPECT_EQ(p->Pixels().stride, 2);
  // The fourth byte of a BMP palette entry is 0 here, yet the colour must come out opaque.
  EXPECT_EQ(p->Pixels().palette[1], 0xFFFFFFFFu);
}

TEST(Picture, TiffIsDecodedToRgba) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("qw_picture_test_" + std::to_string(getpid()) + ".tif");
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  uint8_t row[6] = {255, 0, 0, 0, 0, 255};
  TIFFWriteScanline(t, row, 0, 0);
  // Closing writes the TIFF directory, so the file is complete only after this.
  TIFFClose(t);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  auto p = Picture::Decode(bytes);
  EXPECT_EQ(p->Format(), ImageFormat::Tiff);
  ASSERT_EQ(p->Pixels().format, PixelFormat::Rgba32);
  // The file has three samples per pixel; the decoder adds an alpha of 255.
  EXPECT_EQ(p->Pixels().pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST(Picture, RefusesBadAndOversizedData) {
  const std::vector<uint8_t> png = EncodePng(Gradient(PixelFormat::Rgb24, 4, 4));
  std::vector<uint8_t> huge_bmp = Bmp(1, 1, 24, {}, {0, 0, 0, 0});
  huge_bmp[18] = 0xFF;  // width 0x7FFF_FFFF... far beyond the limits
  huge_bmp[21] = 0x7F;
  // The signature and the IHDR chunk take 33 bytes, so the PNG cut at 40 still states its size and
  // then runs out. The 2 x 2 BMP needs 16 bytes of pixels and has 3.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'x', 'y', 'z'},
      std::vector<uint8_t>(png.begin(), png.begin() + 40),       // truncated PNG
      std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J'},  // truncated JPEG
      std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0},  // truncated GIF
      huge_bmp,
      Bmp(2, 2, 24, {}, {1, 2, 3}),                              // truncated pixels
      std::vector<uint8_t>{'I', 'I', '*', 0, 8, 0, 0, 0, 0, 0},  // TIFF without entries
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_THROW(Picture::Decode(cases[i]), ImageError) << "case " << i;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The largest single allocation while recording; the sanitizer's hooks see every one.
std::atomic<bool> recording{false};
std::atomic<size_t> largest_allocation{0};

// Runs inside the allocator, on whichever thread allocates. It must not allocate itself, and it
// shares its state through atomics.
void RecordAllocation(const volatile void*, size_t size) {
  if (!recording) return;
  size_t seen = largest_allocation;
  // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
  // has stored one at least as large.
  while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
  }
}
void IgnoreFree(const volatile void*) {}

size_t LargestAllocationOf(const std::vector<uint8_t>& bytes) {
  // Being static, this installs the hooks on the first call only. They stay in place afterwards,
  // and the recording flag decides whether they count.
  static const int installed =
      __sanitizer_install_malloc_and_free_hooks(RecordAllocation, IgnoreFree);
  EXPECT_NE(installed, 0);
  largest_allocation = 0;
  recording = true;
  EXPECT_THROW(Picture::Decode(bytes), ImageError);
  recording = false;
  return largest_allocation;
}
#endif

TEST(Picture, AHeaderAloneCostsNoMoreThanItsData) {
#if defined(__SANITIZE_ADDRESS__)
  // 8192 x 8192 declared, no pixel data: refused before the 64 MB or 201 MB picture is made.
  std::vector<uint8_t> bmp = Bmp(1, 1, 24, {}, {});
  // Width and height are stored low byte first from bytes 18 and 22, so 0x00, 0x20 is 8192. That
  // makes 67,108,864 pixels, at one byte each for the GIF and three for the BMP.
  bmp[18] = 0;
  bmp[19] = 0x20;  // width 8192
  bmp[22] = 0;
  bmp[23] = 0x20;  // height 8192
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8',  '9', 'a',  0,    0x20, 0,    0x20, 0x80,
                                    0,   0,   0,   0,    0,   0xFF, 0xFF, 0xFF, 0x2C, 0,    0,
                                    0,   0,   0,   0x20, 0,   0x20, 0,    2,    2,    0x44};
  // 1 MiB leaves ample room for small working buffers and is still far below either full picture.
  for (const auto& bytes : {bmp, gif})
    EXPECT_LT(LargestAllocationOf(bytes), size_t{1} << 20) << bytes.size() << " bytes";
#else
  GTEST_SKIP() << "allocations are seen only through the address sanitizer";
#endif
}

}  // namespace
}  // namespace qw
