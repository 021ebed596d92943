/*
 * Tests pictures from bytes to layout: recognising the format, sizes in pixels and physical units,
 * conversion to the formats writers ask for, sharing through the document's image cache, and
 * placement in a rectangle. Inputs are built in memory, rasters from a generated bitmap and
 * metafiles from the builders in the test support code, so expected sizes can be worked out by
 * hand. Most tests create a picture with CreateImage and read it back; the DIB tests feed
 * hand-written headers to the loaders directly.
 */
#include "model/images/office_image.h"

#include <gtest/gtest.h>

#include "base/stream.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "platform/images/image_resolution.h"
#include "support/metafile_builder.h"

namespace qw {
namespace {

// The bytes wrap round at 256 and depend only on their index, so equal sizes give equal pictures.
// The alpha bytes vary too, which is why tests that compare colours build an opaque bitmap
// instead.
Bitmap Gradient(int32_t width, int32_t height) {
  Bitmap bitmap = Bitmap::Create(width, height, PixelFormat::Rgba32);
  for (size_t i = 0; i < bitmap.pixels.size(); ++i) bitmap.pixels[i] = static_cast<uint8_t>(i * 7);
  return bitmap;
}

// A PNG with a pHYs chunk of `dpi` inserted before its first IDAT.
std::vector<uint8_t> PngAt(int32_t width, int32_t height, double dpi) {
  std::vector<uint8_t> png = EncodePng(Gradient(width, height));
  // pHYs counts whole pixels per metre: 192 dpi becomes 7559, which reads back as 191.999. The
  // tests therefore compare the resolution with a small margin.
  const auto ppm = static_cast<uint32_t>(dpi / 0.0254 + 0.5);
  std::vector<uint8_t> chunk = {0, 0, 0, 9, 'p', 'H', 'Y', 's'};
  // The same value goes in for the horizontal and the vertical direction, high byte first as in
  // all PNG numbers.
  for (int twice = 0; twice < 2; ++twice) {
    for (int shift = 24; shift >= 0; shift -= 8)
      chunk.push_back(static_cast<uint8_t>(ppm >> shift));
  }
  chunk.push_back(1);
  chunk.insert(chunk.end(), {0, 0, 0, 0});                   // CRC, not checked by the decoder
  // 33 is 8 bytes of signature plus the 25 of the IHDR chunk: length, type, 13 bytes of data and
  // CRC.
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
  return png;
}

TEST(OfficeImage, SizesAndResolutions) {
  // Without a native image the pixel size is 0 x 0, yet the sizes in twips and hundredths of a
  // millimetre never fall below 1, and the resolution falls back to 96.
  OfficeImage empty(nullptr);
  EXPECT_EQ(empty.HorizontalResolution(), 96.0f);
  EXPECT_EQ(empty.VerticalResolution(), 96.0f);
  EXPECT_EQ(empty.PhysicalDimension(), (SizeF{0, 0}));
  EXPECT_EQ(empty.SizeInOriginalUnits(), (Size{0, 0}));
  EXPECT_EQ(empty.SizeInTwips(), (Size{1, 1}));
  EXPECT_EQ(empty.SizeInHundredthsOfMillimeter(), (Size{1, 1}));
  EXPECT_EQ(empty.RawFormat(), OfficeImageFormat::None);

  auto plain = OfficeImage::CreateImage(EncodePng(Gradient(100, 50)));
  EXPECT_EQ(plain->RawFormat(), OfficeImageFormat::Png);
  EXPECT_EQ(plain->SizeInOriginalUnits(), (Size{100, 50}));
  // At 96 dpi a pixel is 15 twips, so 100 gives 1500. In hundredths of a millimetre 100 x 2540 /
  // 96 is 2645.8, rounded to 2646.
  EXPECT_EQ(plain->SizeInTwips(), (Size{1500, 750}));
  EXPECT_EQ(plain->SizeInHundredthsOfMillimeter(), (Size{2646, 1323}));

  auto fine = OfficeImage::CreateImage(PngAt(100, 50, 192));
  EXPECT_NEAR(fine->HorizontalResolution(), 192.0f, 0.05f);
  EXPECT_EQ(fine->SizeInTwips(), (Size{750, 375}));
  auto model = DocumentModel::Create();
  const Size at96 = plain->CalculateImageSizeInModelUnits(model->UnitConverter());
  const Size at192 = fine->CalculateImageSizeInModelUnits(model->UnitConverter());
  // Doubling also doubles the rounding of the smaller size, hence the margin of 2 units.
  EXPECT_NEAR(at192.cx * 2, at96.cx, 2);
  EXPECT_NEAR(at192.cy * 2, at96.cy, 2);
}

TEST(OfficeImage, CreateImageByContent) {
  // A bare Exif block is recognised and answered with null, while unknown bytes throw; callers
  // have to handle both outcomes.
  const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42};
  EXPECT_EQ(OfficeImage::CreateImage(exif), nullptr);
  const uint8_t junk[] = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  EXPECT_THROW(OfficeImage::CreateImage(junk), RichEditException);
  auto emf = OfficeImage::CreateImage(testing::EmfBuilder(10, 10, 100, 100).Bytes());
  EXPECT_NE(dynamic_cast<OfficeEmfImage*>(emf.get()), nullptr);
  auto wmf = OfficeImage::CreateImage(testing::WmfBuilder().Bytes());
  EXPECT_NE(dynamic_cast<OfficeWmfImage*>(wmf.get()), nullptr);
  // The metafile entry point goes by the content: PNG bytes come back as a raster picture, not as
  // a metafile.
  auto png = MetafileHelper::CreateMetafile(EncodePng(Gradient(2, 2)), 8, 0, 0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(dynamic_cast<OfficeMetafile*>(png.get()), nullptr);
  EXPECT_EQ(png->RawFormat(), OfficeImageFormat::Png);
}

TEST(OfficeImage, BytesInTheFormatWritersAskFor) {
  // Opaque on purpose: the WMF path lays pixels on white, which would change the colours of
  // anything transparent and spoil the comparison.
  Bitmap opaque = Bitmap::Create(4, 3, PixelFormat::Rgb24);
  for (size_t i = 0; i < opaque.pixels.size(); ++i) opaque.pixels[i] = static_cast<uint8_t>(i * 9);
  const std::vector<uint8_t> png_bytes = EncodePng(opaque);
  auto png = OfficeImage::CreateImage(png_bytes);
  // The safe variant falls back to the stored bytes when the wanted format cannot be made, so the
  // caller may get another format than it asked for; the plain one throws.
  EXPECT_EQ(png->GetImageBytesSafe(OfficeImageFormat::Emf), png_bytes);
  EXPECT_THROW((void)png->GetImageBytes(OfficeImageFormat::Emf), Exception);
  // A raster picture's WMF draws its pixels in a window one pixel wider and taller.
  EXPECT_TRUE(png->CanGetImageBytes(OfficeImageFormat::Wmf));
  const std::vector<uint8_t> as_wmf = png->GetImageBytes(OfficeImageFormat::Wmf);
  auto wmf_of_png = OfficeImage::CreateImage(as_wmf);
  EXPECT_EQ(wmf_of_png->RawFormat(), OfficeImageFormat::Wmf);
  EXPECT_EQ(wmf_of_png->SizeInPixels(), (Size{5, 4}));
  // 74 bytes come before the DIB, and the end-of-file record takes the last 6. Cutting both off
  // leaves a DIB that can be decoded alone and compared pixel by pixel. An added or resized record
  // in the writer shifts this offset.
  constexpr size_t kDibOffset = 18 + 8 + 10 + 10 + 28;  // header, map mode, window, STRETCHDIB
  ASSERT_GT(as_wmf.size(), kDibOffset + 6);
  EXPECT_EQ(std::vector<uint8_t>(as_wmf.end() - 6, as_wmf.end()),
            (std::vector<uint8_t>{3, 0, 0, 0, 0, 0}));  // EOF
  auto dib =
      LoadOfficeImageFromDib(std::vector<uint8_t>(as_wmf.begin() + kDibOffset, as_wmf.end() - 6));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(ConvertBitmap(dib->NativeImage()->Pixels(), PixelFormat::Rgb24).pixels, opaque.pixels);
  // Transparent pixels lie on white; a picture too wide for 16-bit coordinates has no WMF.
  Bitmap clear = Bitmap::Create(1, 1, PixelFormat::Rgba32);
  auto transparent = OfficeImage::CreateImage(EncodePng(clear));
  const std::vector<uint8_t> white = transparent->GetImageBytes(OfficeImageFormat::Wmf);
  // The pixel follows the 40-byte DIB header, so its three colour bytes are 40 to 42, and the
  // buffer must reach past them before they are read.
  ASSERT_GT(white.size(), kDibOffset + 43);
  EXPECT_EQ(std::vector<uint8_t>(white.begin() + kDibOffset + 40, white.begin() + kDibOffset + 43),
            (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(png->GetWmfImageBytesStream()->Data(), as_wmf);
  EXPECT_EQ(png->ClientRectInImageUnits(), (RectF{0, 0, 4, 3}));
  EXPECT_EQ(png->PaletteLength(), 0);
  // The window is one pixel wider than the picture, so 32767 needs 32768, one more than a signed
  // 16-bit coordinate holds. The result is empty bytes, not an exception.
  auto wide = OfficeImage::CreateImage(EncodePng(Bitmap::Create(32767, 1, PixelFormat::Rgb24)));
  EXPECT_TRUE(wide->GetImageBytes(OfficeImageFormat::Wmf).empty());
  auto bmp = OfficeImage::CreateImage(png->GetImageBytes(OfficeImageFormat::Bmp));
  EXPECT_EQ(bmp->RawFormat(), OfficeImageFormat::Bmp);
  EXPECT_EQ(bmp->SizeInPixels(), (Size{4, 3}));
  EXPECT_EQ(ConvertBitmap(bmp->NativeImage()->Pixels(), PixelFormat::Rgb24).pixels, opaque.pixels);
  EXPECT_THROW((void)png->GetImageBytes(OfficeImageFormat::Gif), Exception);
  auto stream = png->GetImageBytesStreamSafe(OfficeImageFormat::Png);
  // The stream must stand at its start, or a writer copying from it would get nothing.
  EXPECT_EQ(stream->Position(), 0);
  EXPECT_EQ(stream->Data(), png_bytes);

  const std::vector<uint8_t> wmf_bytes = testing::WmfBuilder(1440, 1440, 720).Bytes();
  auto wmf = OfficeImage::CreateImage(wmf_bytes);
  EXPECT_TRUE(wmf->CanGetImageBytes(OfficeImageFormat::Wmf));
  EXPECT_EQ(wmf->GetImageBytes(OfficeImageFormat::Wmf), wmf_bytes);
  // A metafile is not rendered to PNG: the safe call returns the WMF bytes as they are.
  EXPECT_EQ(wmf->GetImageBytesSafe(OfficeImageFormat::Png), wmf_bytes);
  auto emf = OfficeImage::CreateImage(testing::EmfBuilder(10, 10, 100, 100).Bytes());
  // An EMF asked for WMF gives empty bytes and does not throw, so callers should ask
  // CanGetImageBytes or test for an empty result.
  EXPECT_TRUE(emf->GetImageBytes(OfficeImageFormat::Wmf).empty());
  EXPECT_EQ(emf->GetEmfImageBytesStream()->Data(), emf->GetEmfImageBytes());
  EXPECT_FALSE(emf->CanGetImageBytes(OfficeImageFormat::Wmf));
}

TEST(OfficeImage, ContentTypesAndExtensions) {
  struct Case {
    OfficeImageFormat format;
    const char16_t* content_type;
    const char16_t* extension;
  };
  // None and Exif have neither a type nor an extension. EMF and WMF share one content type, so
  // only the extension tells them apart.
  const Case cases[] = {
      {OfficeImageFormat::None, u"", u""},
      {OfficeImageFormat::Bmp, u"image/bitmap", u"bmp"},
      {OfficeImageFormat::Emf, u"application/x-msmetafile", u"emf"},
      {OfficeImageFormat::Exif, u"", u""},
      {OfficeImageFormat::Gif, u"image/gif", u"gif"},
      {OfficeImageFormat::Icon, u"image/x-icon", u"ico"},
      {OfficeImageFormat::Jpeg, u"image/jpeg", u"jpg"},
      {OfficeImageFormat::MemoryBmp, u"image/bitmap", u"bmp"},
      {OfficeImageFormat::Png, u"image/png", u"png"},
      {OfficeImageFormat::Tiff, u"image/tiff", u"tif"},
      {OfficeImageFormat::Wmf, u"application/x-msmetafile", u"wmf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OfficeImage::GetContentType(c.format), c.content_type);
    EXPECT_EQ(OfficeImage::GetExtension(c.format), c.extension);
  }
}

TEST(ImageCache, EqualPicturesAreHeldOnceAndTheCacheKeyStays) {
  auto model = DocumentModel::Create();
  const std::vector<uint8_t> bytes = EncodePng(Gradient(5, 5));
  std::unique_ptr<OfficeImageReference> first = model->CreateImage(bytes);
  std::unique_ptr<OfficeImageReference> second = model->CreateImage(bytes);
  EXPECT_EQ(model->ImageCache().Count(), 1u);
  // Comparing addresses shows that both references lead to one picture object, not to two equal
  // ones.
  EXPECT_EQ(&first->Image(), &second->Image());

  OfficeImage& image = first->Image();
  // A planted checksum reveals whether it is computed again. Setting the resolution the picture
  // already has, 96, keeps it; 300 is a real change and drops it.
  image.SetCrc32(0x1234);  // as a cache that stored it under another key
  image.SetResolution(96, 96);
  EXPECT_EQ(image.CalculateCrc32(), 0x1234u);
  image.SetResolution(300, 300);
  EXPECT_NE(image.CalculateCrc32(), 0x1234u);
  EXPECT_EQ(image.HorizontalResolution(), 300.0f);

  // Into another document: known there by its CRC, and an equal picture there is shared.
  auto other = DocumentModel::Create();
  std::unique_ptr<OfficeImageReference> there = other->CreateImage(bytes);
  // The other document already holds an equal picture, so cloning into its cache adds no entry.
  std::unique_ptr<OfficeImageReference> copy = first->Clone(other->ImageCache());
  EXPECT_EQ(other->ImageCache().Count(), 1u);
  EXPECT_TRUE(copy->Image().HasEqualData(there->Image()));
  EXPECT_EQ(other->ImageCache().FindImageCrc32(there->Image()), there->Image().CalculateCrc32());
}

TEST(ImagePlacement, BySizeMode) {
  // Left, top, right and bottom: a box of 200 x 200 at (100, 100), whereas the expected rectangles
  // hold width and height.
  const Rect bounds{100, 100, 300, 300};
  struct Case {
    ImageSizeMode mode;
    Size image;
    RectF expected;  // x, y, width, height
  };
  // Centring 50 in 200 gives 100 + 150 / 2 = 175. Zooming 400 x 100 scales by 200 / 400 to 200 x
  // 50 and centres the height, again at 175. Squeeze does the same for a picture too large for the
  // box, but one that fits comes back at (0, 0) in its own size, as with Tile, without the origin
  // of the box.
  const Case cases[] = {
      {ImageSizeMode::CenterImage, {50, 50}, {175, 175, 50, 50}},
      {ImageSizeMode::Normal, {50, 50}, {100, 100, 50, 50}},
      {ImageSizeMode::AutoSize, {50, 50}, {100, 100, 50, 50}},
      {ImageSizeMode::Tile, {50, 50}, {0, 0, 50, 50}},
      {ImageSizeMode::Squeeze, {50, 50}, {0, 0, 50, 50}},
      {ImageSizeMode::StretchImage, {50, 50}, {100, 100, 200, 200}},
      {ImageSizeMode::ZoomImage, {400, 100}, {100, 175, 200, 50}},
      {ImageSizeMode::Squeeze, {400, 100}, {100, 175, 200, 50}},
      {ImageSizeMode::ZoomImage, {100, 400}, {175, 100, 50, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalculateImageBoundsBySizeMode(bounds, c.image, c.mode), c.expected)
        << static_cast<int>(c.mode);
  }
}

TEST(MetafileImage, SizesFromHeaderAndRecords) {
  // No bytes means no header to read, so the size stays undetermined until it is set; 2540 is then
  // one inch, or 1440 twips.
  OfficeEmfImage unsized(std::vector<uint8_t>{});
  EXPECT_EQ(unsized.MetafileSizeInHundredthsOfMillimeter(), OfficeMetafile::kSizeNotDetermined);
  unsized.SetMetafileSizeInHundredthsOfMillimeter({2540, 1270});
  EXPECT_EQ(unsized.SizeInTwips(), (Size{1440, 720}));
  EXPECT_EQ(unsized.SizeInHundredthsOfMillimeter(), (Size{2540, 1270}));
  EXPECT_EQ(unsized.HorizontalResolution(), 96.0f);

  MetafilePhysicalDimensionCalculator calculator;
  const auto bare = testing::WmfBuilder().Bytes();
  OfficeWmfImage bare_image(bare);
  // With neither a map mode nor a window there is nothing to convert, and the calculator returns
  // the plain pixel size.
  EXPECT_EQ(calculator.Calculate(bare_image, bare), bare_image.SizeInPixels());
  const auto mapped = testing::WmfBuilder().MapMode(8).WindowExt(960, 480).Bytes();
  OfficeWmfImage mapped_image(mapped);
  EXPECT_EQ(mapped_image.SizeInPixels(), (Size{960, 480}));
  // Window units count as 96 to the inch: 960 x 2540 / 96 = 25400.
  EXPECT_EQ(calculator.Calculate(mapped_image, mapped), (Size{25400, 12700}));
  const auto emf = testing::EmfBuilder(10, 10, 100, 100).WindowExtEx(96, 48).Bytes();
  OfficeEmfImage emf_image(emf);
  EXPECT_EQ(calculator.Calculate(emf_image, emf), (Size{2540, 1270}));
  // A placeable WMF states its own size: 2 x 0.5 inches.
  const auto placeable = testing::WmfBuilder(1440, 2880, 720).MapMode(8).WindowExt(1, 1).Bytes();
  OfficeWmfImage placeable_image(placeable);
  EXPECT_EQ(calculator.Calculate(placeable_image, placeable), (Size{5080, 1270}));
  EXPECT_EQ(placeable_image.MetafileSizeInHundredthsOfMillimeter(), (Size{5080, 1270}));
  EXPECT_EQ(placeable_image.SizeInPixels(), (Size{192, 48}));
  // An EMF's own size is its frame.
  EXPECT_EQ(emf_image.MetafileSizeInHundredthsOfMillimeter(), (Size{99, 99}));

  auto model = DocumentModel::Create();
  // The conversion has to start from the physical size; going through the 192 x 48 pixels is not
  // what is expected here.
  EXPECT_EQ(placeable_image.CalculateImageSizeInModelUnits(model->UnitConverter()),
            model->UnitConverter().HundredthsOfMillimeterToModelUnits(Size{5080, 1270}));
}

TEST(BitmapWrappers, DibBitsAreFoundBehindTheColourTable) {
  // A 2 x 2, 8-bit DIB with a 3-entry palette: red, green, blue.
  std::vector<uint8_t> dib;
  testing::Put32(dib, 40);
  testing::Put32(dib, 2);
  testing::Put32(dib, 2);
  testing::Put16(dib, 1);
  testing::Put16(dib, 8);
  testing::Put32(dib, 0);
  testing::Put32(dib, 8);
  testing::Put32(dib, 0);
  testing::Put32(dib, 0);
  // With three colours stated, the table takes 12 bytes and the pixels begin at 40 + 12 = 52. A
  // loader that assumed the full 256 entries of an 8-bit picture would look far past the end.
  testing::Put32(dib, 3);  // colours used
  testing::Put32(dib, 0);
  for (uint32_t bgr : {0x0000FFu, 0x00FF00u, 0xFF0000u}) testing::Put32(dib, bgr);
  // Each row is two indices and two bytes of padding: blue, green in the first row and red, blue
  // in the second.
  for (uint8_t index : {0, 1, 0, 0, 2, 0, 0, 0}) dib.push_back(index);  // rows padded to 4
  auto image = LoadOfficeImageFromDib(dib);
  ASSERT_NE(image, nullptr);
  const Bitmap pixels = ConvertBitmap(image->NativeImage()->Pixels(), PixelFormat::Rgb24);
  // The table holds blue, green, red (as blue, green, red, 0). Bottom-up: the last row of the
  // file (red, blue) is the first of the picture.
  EXPECT_EQ(std::vector<uint8_t>(pixels.Row(0).begin(), pixels.Row(0).begin() + 6),
            (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(pixels.Row(1).begin(), pixels.Row(1).begin() + 6),
            (std::vector<uint8_t>{0, 0, 255, 0, 255, 0}));

  // Bytes 32 and 33 are the low half of the colour count, now 65535. Such a table would need
  // 262140 bytes, so the loader must answer null and not read beyond the buffer.
  dib[32] = 0xFF;  // a colour table longer than the data
  dib[33] = 0xFF;
  EXPECT_EQ(LoadOfficeImageFromDib(dib), nullptr);
  EXPECT_EQ(LoadOfficeImageFromDib(std::vector<uint8_t>{1, 2, 3}), nullptr);

  // One bit per pixel in rows of 4 bytes: 8 bytes hold two rows, and the three rows asked for
  // below would need 12.
  const std::vector<uint8_t> bits = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
  auto mono = LoadOfficeImageFromBitmapBits(bits, 2, 2, 1, 1, 4);
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->SizeInPixels(), (Size{2, 2}));
  EXPECT_EQ(LoadOfficeImageFromBitmapBits(bits, 2, 3, 1, 1, 4), nullptr);  // bits missing

  MemoryStream header;
  // The size is written low byte first, so 0x01020304 appears as 4, 3, 2, 1. The 54 is where the
  // pixels start: 14 bytes of file header plus a 40-byte DIB header.
  WriteBitmapFileHeader(header, 0x01020304, 54);
  EXPECT_EQ(header.Data(), (std::vector<uint8_t>{'B', 'M', 4, 3, 2, 1, 0, 0, 0, 0, 54, 0, 0, 0}));
}

}  // namespace
}  // namespace qw
