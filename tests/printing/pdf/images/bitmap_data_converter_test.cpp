/*
 * Feeds tiny bitmaps to the converters that produce PDF image samples and compares the bytes,
 * decode ranges, lookup tables and masks with values worked out by hand. Deflated results are
 * unpacked with zlib first, which leaves the PNG filter byte of each row visible where prediction
 * is used. The factory test checks which converter is picked for a picture and its options, and
 * the last test covers soft masks that accompany JPEG data.
 */
#include "printing/pdf/images/bitmap_data_converter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace qw::pdf {
namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& data, size_t expected) {
  // The 16 spare bytes let slightly too long output still unpack, so it shows up as a difference
  // in the caller's comparison and not as a zlib buffer error. uncompress takes the capacity in
  // size and returns the real length there.
  std::vector<uint8_t> out(expected + 16);
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
  out.resize(size);
  return out;
}

std::shared_ptr<const Picture> FromBitmap(Bitmap b) { return Picture::FromBitmap(std::move(b)); }

TEST(BitmapDataConverter, RgbSamplesWithAndWithoutUpPrediction) {
  Bitmap b = Bitmap::Create(2, 2, PixelFormat::Rgb24);
  b.pixels = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};
  const Image24bppBitmapConverter raw(b, false);
  EXPECT_EQ(raw.ImageData(), b.pixels);
  EXPECT_EQ(raw.ColorSpaceName(), "DeviceRGB");
  EXPECT_EQ(DecodeColorRanges::ConvertToString(raw.GetDecodeRanges()), "0 1 0 1 0 1");

  const Image24bppBitmapConverter deflated(b, true);
  // Each row is the filter byte 2 (Up) and the differences from the row above, giving 2 * (1 + 6)
  // = 14 bytes. The first row is compared with zeros and stays 1 to 6; in the second, 11 - 1 up to
  // 16 - 6 are all 10.
  EXPECT_EQ(Inflate(deflated.ImageData(), 14),
            (std::vector<uint8_t>{2, 1, 2, 3, 4, 5, 6, 2, 10, 10, 10, 10, 10, 10}));
}

TEST(BitmapDataConverter, SoftMaskOnlyForTranslucentPixels) {
  Bitmap b = Bitmap::Create(3, 2, PixelFormat::Rgba32);
  for (size_t i = 3; i < b.pixels.size(); i += 4) b.pixels[i] = 255;
  EXPECT_TRUE(Image32bppBitmapConverter(b, {.extract_soft_mask = true}).SoftMaskData().empty());
  // Byte 7 is the alpha of the second pixel. A single value of 254 is enough to make the mask
  // appear, and it then covers all six pixels.
  b.pixels[7] = 254;
  const Image32bppBitmapConverter c(b, {.extract_soft_mask = true});
  EXPECT_EQ(c.SoftMaskData(), (std::vector<uint8_t>{255, 254, 255, 255, 255, 255}));
  EXPECT_EQ(c.ImageData().size(), 18u);  // alpha is not part of the colour samples
  const Image32bppBitmapConverter predicted(
      b, {.deflate_image_data = true, .extract_soft_mask = true});
  // The mask is predicted by row like the colours: below 255, 254, 255 the second row becomes 0,
  // 1, 0.
  EXPECT_EQ(Inflate(predicted.SoftMaskData(), 8),
            (std::vector<uint8_t>{2, 255, 254, 255, 2, 0, 1, 0}));
}

TEST(BitmapDataConverter, PaletteDepthsLookupTablesAndColourKeys) {
  struct Case {
    PixelFormat format;
    int32_t width;
    size_t row_bytes;
    const char* decode;
  };
  // Rows are packed to whole bytes: ten pixels take 10 bits, so 2 bytes, at depth 1 and 40 bits,
  // so 5 bytes, at depth 4. The decode maximum is the largest index the depth can hold, not the
  // palette size, which is 2 in all three cases.
  for (const Case& c :
       {Case{PixelFormat::Indexed1, 10, 2, "0 1"}, Case{PixelFormat::Indexed4, 10, 5, "0 15"},
        Case{PixelFormat::Indexed8, 10, 10, "0 255"}}) {
    Bitmap b = Bitmap::Create(c.width, 3, c.format);
    b.palette.assign(2, 0xFF102030);
    const IndexedImageBitmapConverter conv(b, false);
    EXPECT_EQ(conv.ImageData().size(), c.row_bytes * 3);
    EXPECT_EQ(DecodeColorRanges::ConvertToString(conv.GetDecodeRanges()), c.decode);
    // Each entry gives red, green and blue in that order, and its alpha byte is left out.
    EXPECT_EQ(conv.LookupTable(), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x10, 0x20, 0x30}));
  }
  Bitmap grey = Bitmap::Create(1, 1, PixelFormat::Indexed8);
  for (uint32_t i = 0; i < 256; ++i) grey.palette.push_back(0xFF000000u | i * 0x010101u);
  grey.grayscale_palette = true;
  const IndexedImageBitmapConverter g(grey, false);
  // A grey palette needs one byte per entry, so the table has 256 bytes and not 768, and the base
  // colour space has to match.
  EXPECT_EQ(g.LookupTable().size(), 256u);
  EXPECT_EQ(ColorSpaceToString(g.BaseColorSpace()), "DeviceGray");

  Bitmap keyed = Bitmap::Create(1, 1, PixelFormat::Indexed8);
  keyed.palette.assign(8, 0xFF000000);
  // Entries 3 and 7 are both transparent, but the resulting key names just the first, as the range
  // 3 to 3.
  keyed.palette[3] = 0;
  keyed.palette[7] = 0;
  EXPECT_EQ(
      DecodeColorRanges::ConvertToString(IndexedImageBitmapConverter(keyed, false).ColorKeyMask()),
      "3 3");
}

TEST(BitmapDataConverter, FactoryChoosesByFormatAndSize) {
  // A JPEG picture always stays DCT, even without JPEG compression.
  Bitmap photo = Bitmap::Create(64, 64, PixelFormat::Rgb24);
  std::mt19937 rng(42);
  for (uint8_t& v : photo.pixels) v = static_cast<uint8_t>(rng());
  auto jpeg = Picture::Decode(EncodeJpeg(photo, 80));
  auto c = ImageToBitmapDataConverter::CreateConverter(*jpeg, {.deflate_image_data = true,
                                                               .convert_to_jpeg = false,
                                                               .jpeg_quality = 90,
                                                               .extract_soft_mask = true});
  ASSERT_NE(dynamic_cast<ImageToDCTImageConverter*>(c.get()), nullptr);
  // The encoded bytes pass through unchanged, so a JPEG picture loses no quality by a second
  // encoding, whatever jpeg_quality says.
  EXPECT_EQ(c->ImageData(), jpeg->Data());

  // With JPEG conversion at 80, noise keeps the shorter JPEG data, a flat drawing its samples.
  c = ImageToBitmapDataConverter::CreateConverter(*FromBitmap(photo), {.deflate_image_data = true,
                                                                       .convert_to_jpeg = true,
                                                                       .jpeg_quality = 80,
                                                                       .extract_soft_mask = true});
  EXPECT_NE(dynamic_cast<ImageToDCTImageConverter*>(c.get()), nullptr);
  // Both bitmaps have 64 * 64 * 3 = 12288 sample bytes. Random noise hardly deflates, while
  // uniform rows shrink to almost nothing, so the size comparison goes opposite ways.
  Bitmap flat = Bitmap::Create(64, 64, PixelFormat::Rgb24);
  c = ImageToBitmapDataConverter::CreateConverter(*FromBitmap(flat), {.deflate_image_data = true,
                                                                      .convert_to_jpeg = true,
                                                                      .jpeg_quality = 80,
                                                                      .extract_soft_mask = true});
  EXPECT_NE(dynamic_cast<Image24bppBitmapConverter*>(c.get()), nullptr);

  // A CMYK JPEG keeps its bytes as DeviceCMYK with the inverted decode.
  Bitmap cmyk = Bitmap::Create(8, 8, PixelFormat::Cmyk32);
  auto cmyk_jpeg = Picture::Decode(EncodeJpeg(cmyk, 90));
  c = ImageToBitmapDataConverter::CreateConverter(*cmyk_jpeg, {.deflate_image_data = true,
                                                               .convert_to_jpeg = false,
                                                               .jpeg_quality = 90,
                                                               .extract_soft_mask = true});
  EXPECT_EQ(c->ColorSpaceName(), "DeviceCMYK");
  // The pair 1 0 maps sample 255 to no ink and 0 to full ink, once for each of the four channels.
  EXPECT_EQ(DecodeColorRanges::ConvertToString(c->GetDecodeRanges()), "1 0 1 0 1 0 1 0");
}

TEST(BitmapDataConverter, JpegSoftMasksFromAlphaAndFromPalettes) {
  Bitmap rgba = Bitmap::Create(4, 2, PixelFormat::Rgba32);
  rgba.pixels[3] = 128;
  auto c = ImageToDCTImageConverter::ConvertToJPEG(
      *FromBitmap(rgba), 80, {.deflate_image_data = false, .extract_soft_mask = true});
  // One byte per pixel, 4 * 2 = 8. Filter bytes would make it 2 * (1 + 4) = 10.
  EXPECT_EQ(c->SoftMaskData().size(), 8u);
  EXPECT_FALSE(c->UseDecodePredictorForSoftMask());

  Bitmap gif = Bitmap::Create(4, 2, PixelFormat::Indexed8);
  // The pixels are left at index 0, the transparent entry, so the whole mask is 0.
  gif.palette = {0x00FFFFFF, 0xFF000000};
  c = ImageToDCTImageConverter::ConvertToJPEG(
      *FromBitmap(gif), 80, {.deflate_image_data = true, .extract_soft_mask = true});
  EXPECT_EQ(Inflate(c->SoftMaskData(), 8), std::vector<uint8_t>(8, 0));
  // Masks made beside JPEG data are deflated without filter bytes, unlike those of
  // Image32bppBitmapConverter. A reader told to expect a predictor would take the first sample of
  // each row for a filter type.
  EXPECT_FALSE(c->UseDecodePredictorForSoftMask());

  Bitmap opaque = Bitmap::Create(4, 2, PixelFormat::Rgba32);
  for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  EXPECT_TRUE(ImageToDCTImageConverter::ConvertToJPEG(
                  *FromBitmap(opaque), 80, {.deflate_image_data = true, .extract_soft_mask = true})
                  ->SoftMaskData()
                  .empty());
}

}  // namespace
}  // namespace qw::pdf
