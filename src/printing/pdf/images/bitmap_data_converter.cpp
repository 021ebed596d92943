/*
 * Turns decoded pixels or JPEG bytes into the sample data, colour description and optional alpha
 * mask that a PDF image object is written from. CreateConverter picks the route from the picture's
 * format, flags and options, and may build a lossless and a JPEG candidate and keep the smaller.
 * Direct-colour bitmaps pass row by row through BitmapDataEncoder, which ties the PNG Up predictor
 * to deflating; indexed bitmaps keep their packed indexes and are deflated without a predictor.
 * Whoever writes the stream parameters must respect that difference, or the data will not decode.
 */
#include "printing/pdf/images/bitmap_data_converter.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>
#include "platform/images/picture.h"

namespace qw::pdf {

namespace {

// Counts bits per component, not per pixel: only the 1-bit and 4-bit indexed formats go below 8,
// and a 24-bit pixel still reports 8.
int32_t BitsPerComponentOf(const Bitmap& bitmap) {
  switch (bitmap.format) {
    case PixelFormat::Indexed1:
      return 1;
    case PixelFormat::Indexed4:
      return 4;
    default:
      return 8;
  }
}

// Bytes of the samples of one row, without padding.
size_t PackedRowBytes(const Bitmap& bitmap) {
  // Rounds up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes, and 5 pixels at 4
  // bits give (20 + 7) / 8 = 3. Widening before the multiplication keeps a wide bitmap from
  // overflowing 32 bits.
  return (static_cast<size_t>(bitmap.width) * static_cast<size_t>(BitsPerPixel(bitmap.format)) +
          7) /
         8;
}

// Deflates the bytes as they are, with no filter byte and no row prediction, unlike data that
// comes from BitmapDataEncoder.
std::vector<uint8_t> MaybeDeflate(std::vector<uint8_t> data, bool deflate) {
  return deflate ? DeflateData(data) : data;
}

}  // namespace

std::string ColorSpaceToString(int32_t color_space) {
  switch (color_space) {
    case kColorSpaceCMYK:
      return "DeviceCMYK";
    case kColorSpaceGray:
      return "DeviceGray";
    case kColorSpaceIndexed:
      return "Indexed";
    case kColorSpaceRGB:
      return "DeviceRGB";
    default:
      return {};
  }
}

// Each range runs backwards, so a sample of 0 decodes to 1 and a sample of 255 to 0. This flips
// inks stored inverted without touching the JPEG bytes.
const DecodeRanges& DecodeColorRanges::CMYKInverted() {
  static const DecodeRanges kRanges(4, DoubleRange::Make(1, 0));
  return kRanges;
}

const DecodeRanges& DecodeColorRanges::RGB() {
  static const DecodeRanges kRanges(3, DoubleRange::Make(0, 1));
  return kRanges;
}

const DecodeRanges& DecodeColorRanges::Gray() {
  static const DecodeRanges kRanges(1, DoubleRange::Make(0, 1));
  return kRanges;
}

// Writes the minimum before the maximum although DoubleRange stores max first. Values print as
// whole numbers, so a 4-bit index range comes out as "0 15"; an empty list gives an empty string.
std::string DecodeColorRanges::ConvertToString(const DecodeRanges& ranges) {
  std::string s;
  for (const DoubleRange& r : ranges) {
    for (double v : {r.min, r.max}) {
      if (!s.empty()) s += ' ';
      s += std::to_string(static_cast<int64_t>(std::nearbyint(v)));
    }
  }
  return s;
}

// Compresses the whole buffer in a single call and throws ImageError when zlib cannot start or
// finish.
std::vector<uint8_t> DeflateData(std::span<const uint8_t> data) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw ImageError("Cannot start compressing the image data");
  }
  // deflateBound gives the worst-case size for these settings, which is what lets one deflate call
  // with Z_FINISH reach the end without an output loop.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  // total_out has to be read before deflateEnd, and the result code is tested only after it, so
  // zlib's state is released on the failing path too.
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw ImageError("Compressing the image data failed");
  return out;
}

// The previous row starts as zeros because Up prediction treats the row above the first as zero;
// the first row is therefore stored unchanged. Without prediction that buffer stays empty and is
// not read.
BitmapDataEncoder::BitmapDataEncoder(int32_t row_length, bool use_png_up_prediction)
    : last_bitmap_row_(use_png_up_prediction ? static_cast<size_t>(row_length) : 0, 0),
      row_buffer_(static_cast<size_t>(row_length), 0),
      use_png_up_prediction_(use_png_up_prediction) {}

// Bytes beyond the row length are dropped until EndRow starts the next row.
void BitmapDataEncoder::PutByte(uint8_t v) {
  const auto i = static_cast<size_t>(offset_);
  if (i >= row_buffer_.size()) return;
  if (use_png_up_prediction_) {
    // The difference wraps modulo 256: 5 below 250 is stored as 11, and a reader gets back 250 +
    // 11 = 261, which is 5. The unpredicted value must be remembered for the next row, not the
    // difference.
    row_buffer_[i] = static_cast<uint8_t>(v - last_bitmap_row_[i]);
    last_bitmap_row_[i] = v;
  } else {
    row_buffer_[i] = v;
  }
  ++offset_;
}

// Appends the full row length whatever number of bytes was put, and does not clear the buffer, so
// callers should supply a complete row each time. With prediction a row takes one byte more than
// its length.
void BitmapDataEncoder::EndRow() {
  if (use_png_up_prediction_) data_.push_back(2);
  data_.insert(data_.end(), row_buffer_.begin(), row_buffer_.end());
  offset_ = 0;
}

// Returns finished rows only; bytes put since the last EndRow are not included.
std::vector<uint8_t> BitmapDataEncoder::GetData(bool compressed) const {
  return compressed ? DeflateData(data_) : data_;
}

ImageToBitmapDataConverter::~ImageToBitmapDataConverter() = default;

ImageToBitmapDataConverter::ImageToBitmapDataConverter(ImageSize size)
    : decode_ranges_(DecodeColorRanges::RGB()), size_(size) {}

// The colour space and decode ranges stay RGB here; derived classes with other samples must
// replace both.
ImageToBitmapDataConverter::ImageToBitmapDataConverter(const Bitmap& bitmap,
                                                       bool deflate_image_data)
    : ImageToBitmapDataConverter(ImageSize{bitmap.width, bitmap.height}) {
  bits_per_component_ = BitsPerComponentOf(bitmap);
  deflate_image_data_ = deflate_image_data;
}

// An empty vector means there is no mask. It is static so that the returned reference stays valid.
const std::vector<uint8_t>& ImageToBitmapDataConverter::SoftMaskData() const {
  static const std::vector<uint8_t> kNone;
  return kNone;
}

DeviceImageBitmapConverter::DeviceImageBitmapConverter(ImageSize size, int32_t color_space,
                                                       const DecodeRanges& ranges)
    : ImageToBitmapDataConverter(size) {
  color_space_ = color_space;
  decode_ranges_ = ranges;
}

ImageBitmapConverter::ImageBitmapConverter(const Bitmap& bitmap, bool deflate_image_data)
    : DeviceImageBitmapConverter(bitmap, deflate_image_data) {}

// Must be called from the constructor body of the concrete class: ConvertRow is virtual and still
// pure while this base class is being constructed. Rows hold three bytes per pixel even for 32-bit
// sources, since alpha goes elsewhere, and prediction is used exactly when the data is deflated.
void ImageBitmapConverter::ReadImageData(const Bitmap& bitmap) {
  BitmapDataEncoder encoder(3 * bitmap.width, deflate_image_data_);
  for (int32_t y = 0; y < bitmap.height; ++y) {
    ConvertRow(bitmap.Row(y), encoder);
    encoder.EndRow();
  }
  image_data_ = encoder.GetData(deflate_image_data_);
}

Image24bppBitmapConverter::Image24bppBitmapConverter(const Bitmap& bitmap, bool deflate_image_data)
    : ImageBitmapConverter(bitmap, deflate_image_data) {
  ReadImageData(bitmap);
}

void Image24bppBitmapConverter::ConvertRow(std::span<const uint8_t> row,
                                           BitmapDataEncoder& encoder) {
  // Limits the copy to the pixels, so extra bytes at the end of a row do not become samples.
  const size_t n = std::min(row.size(), static_cast<size_t>(size_.width) * 3);
  for (size_t i = 0; i < n; ++i) encoder.PutByte(row[i]);
}

Image32bppBitmapConverter::Image32bppBitmapConverter(const Bitmap& bitmap, ImageDataOptions options)
    : ImageBitmapConverter(bitmap, options.deflate_image_data) {
  // Starts as opaque and is lowered by ConvertRow at the first alpha below 255, so it has to be
  // set before the rows are read.
  alpha_state_ = AlphaState::Opaque;
  ReadImageData(bitmap);
  // A fully opaque picture keeps an empty mask even when one was asked for. The encoder is tested
  // because a bitmap without rows never creates it.
  if (options.extract_soft_mask && alpha_state_ == AlphaState::Semitransparent &&
      soft_mask_encoder_) {
    soft_mask_data_ = soft_mask_encoder_->GetData(deflate_image_data_);
  }
  soft_mask_encoder_.reset();
}

// Splits each pixel in two: 10, 20, 30, 128 sends the first three bytes to the colour rows and 128
// to the mask rows. The mask is gathered even when not requested, and the constructor then
// discards it.
void Image32bppBitmapConverter::ConvertRow(std::span<const uint8_t> row,
                                           BitmapDataEncoder& encoder) {
  if (!soft_mask_encoder_) {
    soft_mask_encoder_ = std::make_unique<BitmapDataEncoder>(size_.width, deflate_image_data_);
  }
  const size_t pixels = std::min(row.size() / 4, static_cast<size_t>(size_.width));
  for (size_t x = 0; x < pixels; ++x) {
    const uint8_t* p = row.data() + 4 * x;
    encoder.PutByte(p[0]);
    encoder.PutByte(p[1]);
    encoder.PutByte(p[2]);
    soft_mask_encoder_->PutByte(p[3]);
    if (p[3] != 255) alpha_state_ = AlphaState::Semitransparent;
  }
  soft_mask_encoder_->EndRow();
}

// Keeps the palette as a lookup table and the pixels as packed indexes. Palette alpha yields at
// most a colour key here, and SoftMaskData stays empty.
IndexedImageBitmapConverter::IndexedImageBitmapConverter(const Bitmap& bitmap,
                                                         bool deflate_image_data)
    : ImageToBitmapDataConverter(bitmap, deflate_image_data) {
  color_space_ = kColorSpaceIndexed;
  // Indexed samples decode to palette positions rather than to 0..1, so 4 bits give the range 0 to
  // 15.
  decode_ranges_ = {DoubleRange::Make(0, (1 << bits_per_component_) - 1)};
  max_value_ = static_cast<int32_t>(bitmap.palette.size());
  if (bitmap.grayscale_palette) {
    base_color_space_ = kColorSpaceGray;
    // A gray palette needs one byte per entry, taken from bits 16 to 23; a colour palette takes
    // three, so 0xFF336699 becomes 0x33, 0x66, 0x99.
    for (uint32_t argb : bitmap.palette) lookup_table_.push_back(static_cast<uint8_t>(argb >> 16));
  } else {
    base_color_space_ = kColorSpaceRGB;
    for (uint32_t argb : bitmap.palette) {
      lookup_table_.push_back(static_cast<uint8_t>(argb >> 16));
      lookup_table_.push_back(static_cast<uint8_t>(argb >> 8));
      lookup_table_.push_back(static_cast<uint8_t>(argb));
    }
  }
  // Takes the first palette entry with alpha 0 as the key: entry 5 gives the range 5 to 5. Partly
  // transparent entries do not count, and with no match the mask stays empty.
  for (size_t i = 0; i < bitmap.palette.size(); ++i) {
    if ((bitmap.palette[i] >> 24) == 0) {
      color_key_mask_ = {DoubleRange::Make(double(i), double(i))};
      break;
    }
  }
  const size_t row_bytes = PackedRowBytes(bitmap);
  std::vector<uint8_t> samples;
  samples.reserve(row_bytes * static_cast<size_t>(bitmap.height));
  for (int32_t y = 0; y < bitmap.height; ++y) {
    const auto row = bitmap.Row(y);
    // Copies only the packed bytes, leaving out row padding, which a PDF reader would take for
    // samples. Each row must hold at least row_bytes bytes.
    samples.insert(samples.end(), row.begin(), row.begin() + static_cast<ptrdiff_t>(row_bytes));
  }
  image_data_ = MaybeDeflate(std::move(samples), deflate_image_data);
}

IndexedImageBitmapToSoftMaskConverter::IndexedImageBitmapToSoftMaskConverter(
    const Bitmap& bitmap, bool deflate_image_data)
    : ImageToBitmapDataConverter(ImageSize{bitmap.width, bitmap.height}) {
  color_space_ = kColorSpaceGray;
  decode_ranges_ = DecodeColorRanges::Gray();
  deflate_image_data_ = deflate_image_data;
  const int32_t bits = BitsPerPixel(bitmap.format);
  std::vector<uint8_t> alpha;
  alpha.reserve(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
  for (int32_t y = 0; y < bitmap.height; ++y) {
    const auto row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.width; ++x) {
      const uint32_t index = Bitmap::IndexAt(row, x, bits);
      // An index beyond the palette counts as opaque, which also keeps the lookup within bounds.
      alpha.push_back(
          index < bitmap.palette.size() ? static_cast<uint8_t>(bitmap.palette[index] >> 24) : 255);
    }
  }
  image_data_ = MaybeDeflate(std::move(alpha), deflate_image_data);
}

ImageToDCTImageConverter::ImageToDCTImageConverter(ImageSize size, std::vector<uint8_t> image_data,
                                                   std::vector<uint8_t> soft_mask_data,
                                                   int32_t color_space, const DecodeRanges& ranges)
    : DeviceImageBitmapConverter(size, color_space, ranges),
      soft_mask_data_(std::move(soft_mask_data)) {
  image_data_ = std::move(image_data);
}

ImageToDCTImageConverter::ImageToDCTImageConverter(ImageSize size, std::vector<uint8_t> image_data,
                                                   std::vector<uint8_t> soft_mask_data,
                                                   bool use_decode_predictor_for_soft_mask)
    : ImageToDCTImageConverter(size, std::move(image_data), std::move(soft_mask_data),
                               kColorSpaceRGB, DecodeColorRanges::RGB()) {
  // Records whether the mask rows carry Up prediction, so the mask's decode parameters can match
  // its bytes.
  use_decode_predictor_for_soft_mask_ = use_decode_predictor_for_soft_mask;
}

ImageToDCTImageConverter::ImageToDCTImageConverter(ImageSize size, std::vector<uint8_t> image_data)
    : ImageToDCTImageConverter(size, std::move(image_data), {}, false) {}

std::unique_ptr<ImageToDCTImageConverter> ImageToDCTImageConverter::CreateFromYCCKJPEG(
    ImageSize size, std::vector<uint8_t> image_data, std::vector<uint8_t> soft_mask_data) {
  return std::make_unique<ImageToDCTImageConverter>(size, std::move(image_data),
                                                    std::move(soft_mask_data), kColorSpaceCMYK,
                                                    DecodeColorRanges::CMYKInverted());
}

// Encodes the colours and gathers alpha separately. The mask stays empty unless extraction is
// requested and some palette entry or pixel has alpha below 255.
std::unique_ptr<ImageToDCTImageConverter> ImageToDCTImageConverter::ConvertToJPEG(
    const Picture& picture, int32_t quality, ImageDataOptions options) {
  const bool deflate_image_data = options.deflate_image_data;
  const Bitmap& bitmap = picture.Pixels();
  std::vector<uint8_t> jpeg = GetJPEGImageData(picture, quality);
  bool predictor = true;
  std::vector<uint8_t> soft_mask;
  if (options.extract_soft_mask) {
    if (IsIndexed(bitmap.format)) {
      for (uint32_t argb : bitmap.palette) {
        // One entry that is not opaque is enough to build the mask for the whole bitmap, whether
        // or not a pixel uses it. That mask is deflated without prediction, hence the cleared
        // flag.
        if ((argb >> 24) != 255) {
          soft_mask = IndexedImageBitmapToSoftMaskConverter(bitmap, deflate_image_data).ImageData();
          predictor = false;
          break;
        }
      }
    } else if (bitmap.format == PixelFormat::Rgba32) {
      BitmapDataEncoder encoder(bitmap.width, deflate_image_data);
      bool translucent = false;
      for (int32_t y = 0; y < bitmap.height; ++y) {
        const auto row = bitmap.Row(y);
        for (int32_t x = 0; x < bitmap.width; ++x) {
          const uint8_t a = row[static_cast<size_t>(x) * 4 + 3];
          encoder.PutByte(a);
          translucent = translucent || a != 255;
        }
        encoder.EndRow();
      }
      if (translucent) soft_mask = encoder.GetData(deflate_image_data);
      // The encoder predicted rows only if deflating, so the flag follows the same option.
      predictor = deflate_image_data;
    }
  }
  const ImageSize size{bitmap.width, bitmap.height};
  std::unique_ptr<ImageToDCTImageConverter> result;
  if (bitmap.format == PixelFormat::Cmyk32 && picture.Format() == ImageFormat::Jpeg) {
    result = CreateFromYCCKJPEG(size, std::move(jpeg), std::move(soft_mask));
  } else {
    result = std::make_unique<ImageToDCTImageConverter>(size, std::move(jpeg), std::move(soft_mask),
                                                        predictor);
  }
  // The soft mask was deflated (or not) as asked; the image object names its filter from this.
  result->deflate_image_data_ = deflate_image_data;
  return result;
}

std::vector<uint8_t> ImageToBitmapDataConverter::GetJPEGImageData(const Picture& picture,
                                                                  int32_t quality) {
  // A JPEG file placed as it is keeps its own bytes: re-encoding would only lose quality.
  if (quality < 0 && picture.Format() == ImageFormat::Jpeg) return picture.Data();
  // Caps quality at 100, so 150 becomes 100 while 80 stays as it is.
  return EncodeJpeg(picture.Pixels(), std::min(quality, 100));
}

std::unique_ptr<ImageToBitmapDataConverter> ImageToBitmapDataConverter::CreateBitmapConverter(
    const Picture& picture, ImageDataOptions options) {
  const bool deflate_image_data = options.deflate_image_data;
  const Bitmap& bitmap = picture.Pixels();
  if (IsIndexed(bitmap.format)) {
    return std::make_unique<IndexedImageBitmapConverter>(bitmap, deflate_image_data);
  }
  if (bitmap.format == PixelFormat::Rgb24) {
    return std::make_unique<Image24bppBitmapConverter>(bitmap, deflate_image_data);
  }
  if (bitmap.format == PixelFormat::Rgba32) {
    return std::make_unique<Image32bppBitmapConverter>(bitmap, options);
  }
  // Other formats are first converted to 24-bit. The temporary bitmap lives until the converter is
  // built, which is long enough because the samples are copied during construction.
  return std::make_unique<Image24bppBitmapConverter>(ConvertBitmap(bitmap, PixelFormat::Rgb24),
                                                     deflate_image_data);
}

// Builds a first candidate from the picture's own format, then, for a JPEG quality other than 100,
// a second one to compare it with.
std::unique_ptr<ImageToBitmapDataConverter> ImageToBitmapDataConverter::CreateConverter(
    const Picture& picture, const ImageConversionOptions& options) {
  const ImageDataOptions data{.deflate_image_data = options.deflate_image_data,
                              .extract_soft_mask = options.extract_soft_mask};
  const bool convert_to_jpeg = options.convert_to_jpeg;
  const int32_t jpeg_quality = options.jpeg_quality;
  if (picture.IsEmpty() || picture.Format() == ImageFormat::Tiff) return nullptr;
  const Bitmap& bitmap = picture.Pixels();
  const ImageSize size{bitmap.width, bitmap.height};
  std::unique_ptr<ImageToBitmapDataConverter> result;
  if (picture.Format() == ImageFormat::Jpeg) {
    const uint32_t kOtherSpaces =
        kImageFlagColorSpaceCmyk | kImageFlagColorSpaceGray | kImageFlagColorSpaceYcck;
    if (bitmap.format == PixelFormat::Cmyk32) {
      // Quality -1 keeps the file's own bytes, and the CMYK label with reversed ranges describes
      // them.
      result = ImageToDCTImageConverter::CreateFromYCCKJPEG(size, GetJPEGImageData(picture, -1));
    } else if ((picture.Flags() & kOtherSpaces) != 0) {
      // The plain JPEG route labels its bytes DeviceRGB, so JPEGs flagged with another colour
      // space are re-encoded from their pixels instead of being passed through.
      result = ImageToDCTImageConverter::ConvertToJPEG(
          picture, 100, {.deflate_image_data = options.deflate_image_data});
    } else {
      result = std::make_unique<ImageToDCTImageConverter>(size, GetJPEGImageData(picture, -1));
    }
  } else if (convert_to_jpeg && jpeg_quality == 100) {
    result = ImageToDCTImageConverter::ConvertToJPEG(picture, 100, data);
  } else {
    result = CreateBitmapConverter(picture, data);
  }
  if (convert_to_jpeg && jpeg_quality != 100) {
    std::unique_ptr<ImageToBitmapDataConverter> jpeg =
        ImageToDCTImageConverter::ConvertToJPEG(picture, jpeg_quality, data);
    // Compares only the main image bytes, not the masks. With 40,000 lossless bytes against 12,000
    // as JPEG the JPEG wins; on equal sizes the first candidate stays.
    if (result == nullptr || jpeg->ImageData().size() < result->ImageData().size()) {
      result = std::move(jpeg);
    }
  }
  return result;
}

}  // namespace qw::pdf
