// Image data converters: turn a decoded picture into what a PDF image object needs — colour space,
// bits per component, decode ranges, sample bytes (raw, deflated with the PNG Up predictor, or a
// JPEG stream) and, for transparent pictures, a soft mask of alpha values.
//
// A converter does all its work in its constructor and then only holds the results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/images/picture.h"

namespace qw::pdf {

inline constexpr int32_t kColorSpaceCMYK = 1;
inline constexpr int32_t kColorSpaceGray = 2;
inline constexpr int32_t kColorSpaceIndexed = 3;
inline constexpr int32_t kColorSpaceRGB = 4;

// "DeviceCMYK", "DeviceGray", "Indexed", "DeviceRGB"; empty for other codes.
std::string ColorSpaceToString(int32_t color_space);

struct DoubleRange {
  double max = 0;
  double min = 0;
  static DoubleRange Make(double min, double max) { return {max, min}; }
};
using DecodeRanges = std::vector<DoubleRange>;

struct DecodeColorRanges {
  static const DecodeRanges& CMYKInverted();  // 1 0 1 0 1 0 1 0
  static const DecodeRanges& RGB();           // 0 1 0 1 0 1
  static const DecodeRanges& Gray();          // 0 1
  // Minimum and maximum of each range, rounded half to even, separated by spaces.
  static std::string ConvertToString(const DecodeRanges& ranges);
};

struct ImageSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Collects sample rows, optionally with the PNG "Up" predictor (filter byte 2 before each row, each
// byte stored as its difference to the byte above), and deflates them in the zlib format.
class BitmapDataEncoder {
 public:
  BitmapDataEncoder(int32_t row_length, bool use_png_up_prediction);
  void PutByte(uint8_t v);
  void EndRow();
  std::vector<uint8_t> GetData(bool compressed) const;

 private:
  std::vector<uint8_t> data_;
  std::vector<uint8_t> last_bitmap_row_;
  int32_t offset_ = 0;
  std::vector<uint8_t> row_buffer_;
  bool use_png_up_prediction_;
};

// zlib format at zlib's default level, what /FlateDecode reads: image data and content streams.
// The best level costs three times the CPU on page content for about one per cent fewer bytes.
std::vector<uint8_t> DeflateData(std::span<const uint8_t> data);

// How pixels become image data: deflated or not, and with the alpha channel as a soft mask or
// dropped.
struct ImageDataOptions {
  bool deflate_image_data = false;
  bool extract_soft_mask = false;
};

// A picture's way into the file: image data as above, possibly re-encoded as JPEG at
// `jpeg_quality` (100 keeps the smaller of lossless and JPEG only when it is JPEG already).
struct ImageConversionOptions {
  bool deflate_image_data = false;
  bool convert_to_jpeg = false;
  int32_t jpeg_quality = 100;
  bool extract_soft_mask = false;
};

class ImageToBitmapDataConverter {
 public:
  virtual ~ImageToBitmapDataConverter();

  int32_t BitsPerComponent() const { return bits_per_component_; }
  int32_t ColorSpace() const { return color_space_; }
  std::string ColorSpaceName() const { return ColorSpaceToString(color_space_); }
  const DecodeRanges& GetDecodeRanges() const { return decode_ranges_; }
  bool DeflateImageData() const { return deflate_image_data_; }
  const std::vector<uint8_t>& ImageData() const { return image_data_; }
  ImageSize GetImageSize() const { return size_; }
  virtual const std::vector<uint8_t>& SoftMaskData() const;

  // Chooses the converter for a picture; null for a picture that has none (TIFF, empty).
  static std::unique_ptr<ImageToBitmapDataConverter> CreateConverter(
      const Picture& picture, const ImageConversionOptions& options);
  static std::unique_ptr<ImageToBitmapDataConverter> CreateBitmapConverter(
      const Picture& picture, ImageDataOptions options);
  // The picture as JPEG bytes: a JPEG file's own bytes when no quality is asked (negative),
  // else the pixels encoded at that quality.
  static std::vector<uint8_t> GetJPEGImageData(const Picture& picture, int32_t quality);

 protected:
  // 8 bits, DeviceRGB, RGB decode, deflate on.
  explicit ImageToBitmapDataConverter(ImageSize size);
  // The bitmap's size; 1 or 4 bits per component for those indexed formats, else 8.
  ImageToBitmapDataConverter(const Bitmap& bitmap, bool deflate_image_data);

  int32_t bits_per_component_ = 8;
  int32_t color_space_ = kColorSpaceRGB;
  DecodeRanges decode_ranges_;
  bool deflate_image_data_ = true;
  std::vector<uint8_t> image_data_;
  ImageSize size_;
};

class DeviceImageBitmapConverter : public ImageToBitmapDataConverter {
 protected:
  using ImageToBitmapDataConverter::ImageToBitmapDataConverter;
  DeviceImageBitmapConverter(ImageSize size, int32_t color_space, const DecodeRanges& ranges);
};

// Raw samples: three bytes (R, G, B) per pixel at 8 bits.
class ImageBitmapConverter : public DeviceImageBitmapConverter {
 public:
  int32_t ComponentCount() const { return GetComponentCount(); }

 protected:
  ImageBitmapConverter(const Bitmap& bitmap, bool deflate_image_data);
  void ReadImageData(const Bitmap& bitmap);
  virtual int32_t GetComponentCount() const = 0;
  virtual void ConvertRow(std::span<const uint8_t> row, BitmapDataEncoder& encoder) = 0;
};

class Image24bppBitmapConverter final : public ImageBitmapConverter {
 public:
  // `bitmap` must be Rgb24.
  Image24bppBitmapConverter(const Bitmap& bitmap, bool deflate_image_data);

 protected:
  int32_t GetComponentCount() const override { return 3; }
  void ConvertRow(std::span<const uint8_t> row, BitmapDataEncoder& encoder) override;
};

enum class AlphaState : uint8_t { NoAlpha, Semitransparent, Opaque };

class Image32bppBitmapConverter final : public ImageBitmapConverter {
 public:
  // `bitmap` must be Rgba32.
  Image32bppBitmapConverter(const Bitmap& bitmap, ImageDataOptions options);
  const std::vector<uint8_t>& SoftMaskData() const override { return soft_mask_data_; }

 protected:
  int32_t GetComponentCount() const override { return 4; }
  void ConvertRow(std::span<const uint8_t> row, BitmapDataEncoder& encoder) override;

 private:
  AlphaState alpha_state_ = AlphaState::NoAlpha;
  std::unique_ptr<BitmapDataEncoder> soft_mask_encoder_;
  std::vector<uint8_t> soft_mask_data_;
};

class IndexedImageBitmapConverter final : public ImageToBitmapDataConverter {
 public:
  // `bitmap` must be indexed.
  IndexedImageBitmapConverter(const Bitmap& bitmap, bool deflate_image_data);
  int32_t BaseColorSpace() const { return base_color_space_; }
  const DecodeRanges& ColorKeyMask() const { return color_key_mask_; }
  const std::vector<uint8_t>& LookupTable() const { return lookup_table_; }
  int32_t MaxValue() const { return max_value_; }

 private:
  int32_t base_color_space_ = kColorSpaceRGB;
  DecodeRanges color_key_mask_;
  std::vector<uint8_t> lookup_table_;
  int32_t max_value_ = 0;
};

// One alpha byte per pixel from the palette of an indexed bitmap.
class IndexedImageBitmapToSoftMaskConverter final : public ImageToBitmapDataConverter {
 public:
  IndexedImageBitmapToSoftMaskConverter(const Bitmap& bitmap, bool deflate_image_data);
};

// JPEG bytes with their colour space and a soft mask (JPEG carries no alpha).
class ImageToDCTImageConverter final : public DeviceImageBitmapConverter {
 public:
  ImageToDCTImageConverter(ImageSize size, std::vector<uint8_t> image_data,
                           std::vector<uint8_t> soft_mask_data, int32_t color_space,
                           const DecodeRanges& ranges);
  ImageToDCTImageConverter(ImageSize size, std::vector<uint8_t> image_data,
                           std::vector<uint8_t> soft_mask_data,
                           bool use_decode_predictor_for_soft_mask);
  ImageToDCTImageConverter(ImageSize size, std::vector<uint8_t> image_data);

  static std::unique_ptr<ImageToDCTImageConverter> CreateFromYCCKJPEG(
      ImageSize size, std::vector<uint8_t> image_data, std::vector<uint8_t> soft_mask_data = {});
  static std::unique_ptr<ImageToDCTImageConverter> ConvertToJPEG(const Picture& picture,
                                                                 int32_t quality,
                                                                 ImageDataOptions options);

  const std::vector<uint8_t>& SoftMaskData() const override { return soft_mask_data_; }
  bool UseDecodePredictorForSoftMask() const { return use_decode_predictor_for_soft_mask_; }

 private:
  bool use_decode_predictor_for_soft_mask_ = true;
  std::vector<uint8_t> soft_mask_data_;
};

}  // namespace qw::pdf
