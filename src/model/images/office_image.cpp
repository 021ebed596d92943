/*
 * Holds pictures, hands out their bytes in a wanted format, works out their size and shares equal
 * ones. CreateImage sorts bytes into EMF, WMF or raster; a raster picture is re-encoded from its
 * pixels, while a metafile gives back only its own bytes. A placeholder waits until CompleteLoad
 * supplies the picture under the mutex, wakes waiting threads and raises the events that
 * OfficeImageReference passes on. The CRC is worked out on demand, dropped when picture or
 * resolution changes, and picks the bucket in ImageCache, where the bytes settle whether two
 * pictures are equal.
 */
#include "model/images/office_image.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "base/byte_reader.h"
#include "base/crc32_stream.h"
#include "base/exception.h"
#include "base/messages.h"
#include "base/stream.h"
#include "model/core/unit_converters.h"
#include "platform/images/image_resolution.h"
#include "platform/metafile/metafile_reader.h"

namespace qw {

namespace {

// Long enough for any real loader, short enough that a stalled one cannot freeze an export.
std::atomic<int32_t> g_max_load_wait_ms{30000};

// The length is given because the signature ends in two zero bytes, at which a plain C string
// would stop.
constexpr std::string_view kExifSignature{"Exif\0\0", 6};

// Works on each axis alone, so 0 by 40 becomes 1 by 40 and a converted picture keeps some extent.
Size AtLeastOne(Size size) { return {std::max(size.cx, 1), std::max(size.cy, 1)}; }

// Converting a double outside the int32_t range is undefined, so both ends are clamped first. The
// negated comparison also catches NaN, which becomes 0, while -1e12 becomes INT32_MIN.
int32_t Clamp32(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Round32(double value) { return Clamp32(std::round(value)); }

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The caller must have checked that four bytes exist from `at` on. Each byte is widened before the
// shift, so a high top byte does not run into an int's sign bit.
uint32_t Le32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}

uint16_t Le16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}

// A top-down 32-bit BMP of the pixels (alpha kept in the fourth byte).
std::vector<uint8_t> EncodeBmp(const Bitmap& source) {
  const Bitmap bitmap = ConvertBitmap(source, PixelFormat::Rgba32);
  // Counted in 64 bits so that large dimensions cannot wrap before the check. The 54 is the
  // 14-byte file header plus the 40-byte info header: 100 by 50 pixels need 20000 + 54 bytes.
  const uint64_t bits =
      uint64_t{4} * static_cast<uint64_t>(bitmap.width) * static_cast<uint64_t>(bitmap.height);
  if (bits > 0x7FFFFFFF - 54) throw ImageError(std::string_view("picture too large for BMP"));
  std::vector<uint8_t> out;
  out.reserve(54 + bits);
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, static_cast<uint32_t>(54 + bits));
  PutLe32(out, 0);
  PutLe32(out, 54);
  PutLe32(out, 40);
  PutLe32(out, static_cast<uint32_t>(bitmap.width));
  // The negative height lets the loop below write rows from y = 0 on without reversing them.
  PutLe32(out, static_cast<uint32_t>(-bitmap.height));  // top-down
  PutLe16(out, 1);
  PutLe16(out, 32);
  PutLe32(out, 0);
  PutLe32(out, static_cast<uint32_t>(bits));
  PutLe32(out, 3780);  // 96 dpi
  PutLe32(out, 3780);
  PutLe32(out, 0);
  PutLe32(out, 0);
  for (int32_t y = 0; y < bitmap.height; ++y) {
    std::span<const uint8_t> row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.width; ++x) {
      const uint8_t* p = row.data() + 4 * x;
      // BMP stores blue first, so red and blue change places. Rows of 4-byte pixels are already a
      // multiple of four bytes long and need no padding.
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  return out;
}

// A placeable-free WMF that draws the pixels with one STRETCHDIB record, in MM_ANISOTROPIC with
// a window one pixel wider and taller than the picture, as a metafile recorded around the picture
// at its own client rectangle is. Alpha is laid on white; the DIB is bottom-up, 24 bits a pixel.
// Empty when the picture does not fit the format's 16-bit coordinates or its 32-bit record size.
std::vector<uint8_t> EncodeWmf(const Bitmap& source) {
  // The window extent written below is one more than the picture, so 32766 is the largest side
  // whose extent, 32767, still fits a signed 16-bit number.
  if (source.width <= 0 || source.height <= 0 || source.width >= 0x7FFF || source.height >= 0x7FFF)
    return {};
  const Bitmap bitmap = ConvertBitmap(source, PixelFormat::Rgba32);
  // DIB rows are padded to four bytes: a width of 5 gives 15 bytes, plus 3 is 18, masked down to
  // 16.
  const uint64_t stride = (uint64_t{3} * static_cast<uint64_t>(bitmap.width) + 3) & ~uint64_t{3};
  const uint64_t dib = 40 + stride * static_cast<uint64_t>(bitmap.height);
  // WMF sizes count 16-bit words and include the record's own 6-byte header; then come the raster
  // operation, the colour use, eight coordinates and the DIB. For 5 by 2 pixels the DIB is 40 + 32
  // = 72 bytes and the record 50 words.
  const uint64_t dib_record_words = (6 + 4 + 2 + 8 * 2 + dib + 1) / 2;
  // File header, map mode, window origin, window extent, the picture and the end record; the 5 by
  // 2 picture makes 76 words. These terms must follow any change to the records written below.
  const uint64_t total_words = 9 + 4 + 5 + 5 + dib_record_words + 3;
  if (total_words > 0x7FFFFFFF) return {};
  std::vector<uint8_t> out;
  out.reserve(total_words * 2);
  // Header: memory metafile, 9 words, version 3.0, no objects.
  PutLe16(out, 1);
  PutLe16(out, 9);
  PutLe16(out, 0x0300);
  PutLe32(out, static_cast<uint32_t>(total_words));
  PutLe16(out, 0);
  // The header states the size of the largest record, which is the picture's: even at 1 by 1 it
  // takes 36 words against 5 for the next largest.
  PutLe32(out, static_cast<uint32_t>(dib_record_words));
  PutLe16(out, 0);
  auto record = [&](uint32_t words, uint16_t function) {
    PutLe32(out, words);
    PutLe16(out, function);
  };
  record(4, 0x0103);  // SETMAPMODE
  PutLe16(out, 8);    // MM_ANISOTROPIC
  record(5, 0x020B);  // SETWINDOWORG (y, x)
  PutLe16(out, 0);
  PutLe16(out, 0);
  record(5, 0x020C);  // SETWINDOWEXT (y, x)
  PutLe16(out, static_cast<uint32_t>(bitmap.height + 1));
  PutLe16(out, static_cast<uint32_t>(bitmap.width + 1));
  record(static_cast<uint32_t>(dib_record_words), 0x0F43);  // STRETCHDIB
  PutLe32(out, 0x00CC0020);                                 // SRCCOPY
  PutLe16(out, 0);                                          // DIB_RGB_COLORS
  for (int32_t v : {bitmap.height, bitmap.width, 0, 0, bitmap.height, bitmap.width, 0, 0})
    PutLe16(out, static_cast<uint32_t>(v));  // source h, w, y, x; destination h, w, y, x
  PutLe32(out, 40);
  PutLe32(out, static_cast<uint32_t>(bitmap.width));
  PutLe32(out, static_cast<uint32_t>(bitmap.height));  // bottom-up
  PutLe16(out, 1);
  PutLe16(out, 24);
  PutLe32(out, 0);
  PutLe32(out, static_cast<uint32_t>(dib - 40));
  PutLe32(out, 3780);  // 96 dpi
  PutLe32(out, 3780);
  PutLe32(out, 0);
  PutLe32(out, 0);
  // The positive height in the DIB header means the bottom row comes first, so the rows are walked
  // backwards.
  for (int32_t y = bitmap.height - 1; y >= 0; --y) {
    std::span<const uint8_t> row = bitmap.Row(y);
    for (int32_t x = 0; x < bitmap.width; ++x) {
      const uint8_t* p = row.data() + 4 * x;
      const auto on_white = [a = p[3]](uint8_t c) {
        // Blends over white, with 127 added to round. Alpha 255 keeps c, alpha 0 gives 255, and
        // black at alpha 128 gives (0 + 32385 + 127) / 255 = 127.
        return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
      };
      out.insert(out.end(), {on_white(p[2]), on_white(p[1]), on_white(p[0])});
    }
    // Fills the row up to the stride, which for a width of 5 is one zero byte.
    out.insert(out.end(), stride - 3 * static_cast<uint64_t>(bitmap.width), 0);
  }
  if (out.size() % 2) out.push_back(0);
  record(3, 0x0000);  // EOF
  return out;
}

OfficeImageFormat ToOfficeImageFormat(ImageFormat format) {
  using O = OfficeImageFormat;
  // In the order of the decoder's formats.
  static constexpr OfficeImageFormat kFormats[] = {O::MemoryBmp, O::Bmp, O::Gif,
                                                   O::Jpeg,      O::Png, O::Tiff};
  // Checks the count but not the order, so a reordered ImageFormat needs this table reordered by
  // hand.
  static_assert(std::size(kFormats) == static_cast<size_t>(ImageFormat::Tiff) + 1);
  const auto index = static_cast<size_t>(format);
  return index < std::size(kFormats) ? kFormats[index] : O::None;
}

// The content type and file extension of each format, in the enumeration's order; empty for
// the formats that are no file of their own.
struct FormatNames {
  std::u16string_view content_type;
  std::u16string_view extension;
};
constexpr FormatNames kFormatNames[] = {{},                                      // None
                                        {u"image/bitmap", u"bmp"},               // Bmp
                                        {u"application/x-msmetafile", u"emf"},   // Emf
                                        {},                                      // Exif
                                        {u"image/gif", u"gif"},                  // Gif
                                        {u"image/x-icon", u"ico"},               // Icon
                                        {u"image/jpeg", u"jpg"},                 // Jpeg
                                        {u"image/bitmap", u"bmp"},               // MemoryBmp
                                        {u"image/png", u"png"},                  // Png
                                        {u"image/tiff", u"tif"},                 // Tiff
                                        {u"application/x-msmetafile", u"wmf"}};  // Wmf
static_assert(std::size(kFormatNames) == static_cast<size_t>(OfficeImageFormat::Wmf) + 1);

const FormatNames& NamesOf(OfficeImageFormat format) {
  static constexpr FormatNames kNone;
  const auto index = static_cast<size_t>(format);
  // A value outside the enumeration gets the same empty names as the formats that are no file.
  return index < std::size(kFormatNames) ? kFormatNames[index] : kNone;
}

[[noreturn]] void ThrowNoEncoder() {
  throw NotImplemented(std::u16string(u"The picture cannot be saved in that format."));
}

// One axis of the resolution the picture's data states; the default where it states none.
float StatedResolution(const std::shared_ptr<const Picture>& picture,
                       float ImageResolution::*axis) {
  if (!picture || picture->IsEmpty()) return OfficeImage::kDefaultResolution;
  // The data is parsed anew on each call, and the member pointer picks the axis to return.
  std::optional<ImageResolution> stated = ReadImageResolution(picture->Data());
  return stated ? (*stated).*axis : OfficeImage::kDefaultResolution;
}

}  // namespace

// Marked loaded even when the picture is null, so metafiles and the empty image of a reference do
// not keep EnsureLoadComplete waiting.
OfficeImage::OfficeImage(std::shared_ptr<const Picture> picture)
    : picture_(std::move(picture)), is_loaded_(true) {}

OfficeImage::OfficeImage() = default;

std::shared_ptr<OfficeImage> OfficeImage::CreatePlaceholder(
    std::shared_ptr<const Picture> picture) {
  // Uses the default constructor, as the one taking a picture would mark the image loaded. The
  // picture given here serves until CompleteLoad replaces it.
  auto image = std::make_shared<OfficeImage>();
  image->picture_ = std::move(picture);
  return image;
}

std::shared_ptr<OfficeImage> OfficeImage::CreateImage(std::span<const uint8_t> bytes) {
  // Metafiles are picked out first and their bytes copied without decoding. A caller must expect
  // three outcomes: an image, null for a bare EXIF block, or an exception for raster data that
  // cannot be decoded.
  switch (DetectMetafileKind(bytes)) {
    case MetafileKind::Emf:
      return std::make_shared<OfficeEmfImage>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    case MetafileKind::Wmf:
    case MetafileKind::PlaceableWmf:
      return std::make_shared<OfficeWmfImage>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    case MetafileKind::None:
      break;
  }
  // A bare EXIF block is a picture's description, not a picture.
  if (bytes.size() >= kExifSignature.size() &&
      std::memcmp(bytes.data(), kExifSignature.data(), kExifSignature.size()) == 0) {
    return nullptr;
  }
  std::shared_ptr<const Picture> picture;
  try {
    picture = Picture::Decode(bytes);
  } catch (const ImageError&) {
    // Turns the decoder's error into the editor's own; exceptions of other types pass through
    // unchanged.
    throw RichEditException(Str(StringId::RichEditExceptionInvalidImageFile));
  }
  return std::make_shared<OfficeImage>(std::move(picture));
}

std::u16string OfficeImage::GetContentType(OfficeImageFormat format) {
  return std::u16string(NamesOf(format).content_type);
}

std::u16string OfficeImage::GetExtension(OfficeImageFormat format) {
  return std::u16string(NamesOf(format).extension);
}

uint32_t OfficeImage::CalculateCrc32() const {
  // Computed on the first call and then kept. Whatever changes the picture or its resolution must
  // reset it, as SetResolution and CompleteLoad do.
  if (!crc32_) crc32_ = Crc32CheckSum::Calculate(Data());
  return *crc32_;
}

OfficeImageFormat OfficeImage::RawFormat() const {
  std::shared_ptr<const Picture> picture = NativeImage();
  return picture ? ToOfficeImageFormat(picture->Format()) : OfficeImageFormat::None;
}

float OfficeImage::HorizontalResolution() const {
  // A resolution set by SetResolution wins over the one stated in the data.
  if (resolution_) return resolution_->cx;
  return StatedResolution(NativeImage(), &ImageResolution::dpi_x);
}

float OfficeImage::VerticalResolution() const {
  if (resolution_) return resolution_->cy;
  return StatedResolution(NativeImage(), &ImageResolution::dpi_y);
}

void OfficeImage::SetResolution(float dpi_x, float dpi_y) {
  // Setting the values already in force raises no event and keeps the CRC.
  if (dpi_x == HorizontalResolution() && dpi_y == VerticalResolution()) return;
  // Written as negations so that NaN is refused too, as it fails every comparison.
  if (!(dpi_x > 0) || !(dpi_y > 0)) {
    throw ArgumentException(std::u16string(u"A resolution must be above zero."));
  }
  // Raised before the fields change, so a listener can still read the old resolution.
  changing_.Invoke();
  resolution_ = SizeF{dpi_x, dpi_y};
  crc32_.reset();
}

SizeF OfficeImage::PhysicalDimension() const {
  Size pixels = SizeInPixels();
  return {static_cast<float>(pixels.cx), static_cast<float>(pixels.cy)};
}

Size OfficeImage::SizeInOriginalUnits() const {
  // The units depend on the kind of picture: pixels for a raster one, hundredths of a millimetre
  // for a metafile, which has its own PhysicalDimension. The fraction is cut off, not rounded.
  SizeF size = PhysicalDimension();
  return {Clamp32(size.cx), Clamp32(size.cy)};
}

Size OfficeImage::ConvertSizeToTwips(Size size) const {
  auto convert = [](int32_t v, float dpi) {
    // An inch is 1440 twips, so 300 pixels at 96 dpi give 4500. A resolution of 0 is replaced by
    // 1440, which makes one pixel one twip and avoids the division by zero.
    return Clamp32(static_cast<double>(v) * 1440.0 / (dpi == 0 ? 1440.0 : dpi));
  };
  return AtLeastOne(
      {convert(size.cx, HorizontalResolution()), convert(size.cy, VerticalResolution())});
}

Size OfficeImage::ConvertSizeToHundredthsOfMillimeter(Size size) const {
  auto convert = [](int32_t v, float dpi) {
    // An inch is 2540 hundredths of a millimetre, so 300 pixels at 96 dpi give 7937.5, rounded to
    // 7938. A resolution of 0 gives 0, which AtLeastOne raises to 1.
    return dpi == 0 ? 0 : Round32(static_cast<double>(v) / dpi * 2540.0);
  };
  return AtLeastOne(
      {convert(size.cx, HorizontalResolution()), convert(size.cy, VerticalResolution())});
}

bool OfficeImage::CanGetImageBytes(OfficeImageFormat /*format*/) const {
  // Every raster picture has a WMF form: its pixels in one STRETCHDIB record.
  return true;
}

std::vector<uint8_t> OfficeImage::GetImageBytes(OfficeImageFormat format) const {
  // A picture too large for WMF comes back as an empty vector, not as an exception, so the caller
  // has to look at the size.
  if (format == OfficeImageFormat::Wmf) return GetWmfImageBytes();
  if (format == OfficeImageFormat::Emf) return GetEmfImageBytes();
  std::span<const uint8_t> data = Data();
  const OfficeImageFormat raw = RawFormat();
  const bool both_bitmaps =
      (raw == OfficeImageFormat::Bmp || raw == OfficeImageFormat::MemoryBmp) &&
      (format == OfficeImageFormat::Bmp || format == OfficeImageFormat::MemoryBmp);
  // Data already in the wanted format is returned as stored, which spares a JPEG a second lossy
  // encoding. MemoryBmp is left out and is encoded as a BMP below.
  if (raw == format && raw != OfficeImageFormat::MemoryBmp) return {data.begin(), data.end()};
  std::shared_ptr<const Picture> picture = NativeImage();
  if (!picture) ThrowNoEncoder();
  switch (format) {
    case OfficeImageFormat::Png:
      return EncodePng(picture->Pixels());
    case OfficeImageFormat::Jpeg:
      return EncodeJpeg(picture->Pixels(), -1);
    case OfficeImageFormat::Bmp:
    case OfficeImageFormat::MemoryBmp:
      // With Bmp data only a request for MemoryBmp gets this far, as Bmp to Bmp has returned
      // above; the stored file serves both.
      if (both_bitmaps && raw == OfficeImageFormat::Bmp) return {data.begin(), data.end()};
      return EncodeBmp(picture->Pixels());
    default:
      // Gif, Tiff and the other formats can be had only when the data is already in them; there is
      // no encoder for them here.
      ThrowNoEncoder();
  }
}

std::vector<uint8_t> OfficeImage::GetImageBytesSafe(OfficeImageFormat format) const {
  // Tries the wanted format, then PNG, then falls back on the stored bytes. The result may
  // therefore be in another format than the one asked for.
  try {
    return GetImageBytes(format);
  } catch (const Exception&) {
  }
  try {
    return GetImageBytes(OfficeImageFormat::Png);
  } catch (const Exception&) {
    std::span<const uint8_t> data = Data();
    return {data.begin(), data.end()};
  }
}

std::unique_ptr<MemoryStream> OfficeImage::GetImageBytesStream(OfficeImageFormat format) const {
  return std::make_unique<MemoryStream>(GetImageBytes(format));
}

std::unique_ptr<MemoryStream> OfficeImage::GetImageBytesStreamSafe(OfficeImageFormat format) const {
  return std::make_unique<MemoryStream>(GetImageBytesSafe(format));
}

// A raster picture has no EMF form; OfficeMetafile replaces this method and returns its bytes when
// they are EMF.
std::vector<uint8_t> OfficeImage::GetEmfImageBytes() const { ThrowNoEncoder(); }

std::unique_ptr<MemoryStream> OfficeImage::GetEmfImageBytesStream() const {
  return std::make_unique<MemoryStream>(GetEmfImageBytes());
}

std::unique_ptr<MemoryStream> OfficeImage::GetWmfImageBytesStream() const {
  return std::make_unique<MemoryStream>(GetWmfImageBytes());
}

RectF OfficeImage::ClientRectInImageUnits() const {
  const Size size = SizeInImageUnits();
  return {0, 0, static_cast<float>(size.cx), static_cast<float>(size.cy)};
}

int32_t OfficeImage::PaletteLength() const {
  std::shared_ptr<const Picture> picture = NativeImage();
  return picture && IsIndexed(picture->Pixels().format)
             ? static_cast<int32_t>(picture->Pixels().palette.size())
             : 0;
}

std::vector<uint8_t> OfficeImage::GetWmfImageBytes() const {
  std::shared_ptr<const Picture> picture = NativeImage();
  return picture ? EncodeWmf(picture->Pixels()) : std::vector<uint8_t>{};
}

std::span<const uint8_t> OfficeImage::Data() const {
  std::shared_ptr<const Picture> picture = NativeImage();
  if (!picture) return {};
  // The picture lives as long as the image holds it, and a loaded image never drops it.
  const std::vector<uint8_t>& data = picture->Data();
  return {data.data(), data.size()};
}

bool OfficeImage::HasEqualData(const OfficeImage& other) const {
  std::span<const uint8_t> a = Data();
  std::span<const uint8_t> b = other.Data();
  // Two empty pictures are equal, and memcmp is skipped for them because their data pointers may
  // be null.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool OfficeImage::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return is_loaded_;
}

std::shared_ptr<const Picture> OfficeImage::NativeImage() const {
  // The shared pointer is copied under the lock, so a caller's picture stays alive and whole even
  // if CompleteLoad swaps it on another thread.
  std::lock_guard lock(mutex_);
  return picture_;
}

Size OfficeImage::SizeInPixels() const {
  std::shared_ptr<const Picture> picture = NativeImage();
  if (!picture) return {};
  return {picture->Width(), picture->Height()};
}

Size OfficeImage::CalculateImageSizeInModelUnits(
    const IDocumentModelUnitConverter& unit_converter) const {
  // A raster size is in pixels, so the converter needs the resolution as well; the metafile
  // version converts from hundredths of a millimetre and needs none.
  return AtLeastOne(unit_converter.PixelsToModelUnits(SizeInOriginalUnits(), HorizontalResolution(),
                                                      VerticalResolution()));
}

bool OfficeImage::EnsureLoadComplete(int32_t timeout_milliseconds) const {
  int32_t limit = MaxLoadWaitMilliseconds();
  // A negative timeout means the full limit, and a longer one is cut to it: with a limit of 30000,
  // -1 and 60000 both wait up to 30000 ms, and 500 waits 500.
  int32_t wait = timeout_milliseconds < 0 ? limit : std::min(timeout_milliseconds, limit);
  std::unique_lock lock(mutex_);
  // The condition is tested before the first wait, so a loaded image returns true at once, and a
  // spurious wake-up does not end the wait. False means the time ran out.
  return loaded_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return is_loaded_; });
}

int32_t OfficeImage::MaxLoadWaitMilliseconds() { return g_max_load_wait_ms.load(); }

void OfficeImage::SetMaxLoadWaitMilliseconds(int32_t value) {
  // A negative limit becomes 0, which turns EnsureLoadComplete into a check without waiting.
  g_max_load_wait_ms.store(std::max(0, value));
}

void OfficeImage::CompleteLoad(std::shared_ptr<const Picture> picture, Size desired_size_in_twips) {
  // Raised before the lock is taken and while the old picture is still in place, so listeners can
  // read it.
  changing_.Invoke();
  {
    std::lock_guard lock(mutex_);
    // Picture and flag change under one lock, so a thread woken by the flag also finds the new
    // picture.
    picture_ = std::move(picture);
    is_loaded_ = true;
  }
  // Both values described the former picture; a kept CRC would file the new one under the wrong
  // key.
  crc32_.reset();
  resolution_.reset();
  loaded_.notify_all();
  // Comes last and outside the lock, since handlers may call NativeImage or IsLoaded, which take
  // the lock themselves.
  native_image_changed_.Invoke(desired_size_in_twips);
}

// --- Metafiles -------------------------------------------------------------------------------

OfficeMetafile::OfficeMetafile(std::vector<uint8_t> bytes, OfficeImageFormat format)
    : OfficeImage(nullptr), bytes_(std::move(bytes)), format_(format) {}

Size OfficeMetafile::SizeInPixels() const {
  const std::optional<MetafileHeader> header = ReadMetafileHeader(bytes_);
  if (!header) return {};
  if (header->placeable) {
    const PlaceableMetafileHeader& p = *header->placeable;
    // Without units per inch the box has no physical size, and dividing by 0 would give nonsense,
    // so the size stays empty.
    if (p.units_per_inch == 0) return {};
    // Brings the box from its own units to 96 dpi: 2880 units at 1440 per inch are 192 pixels. The
    // absolute value allows for a box with swapped corners.
    return {Round32(std::abs(p.bounding_box.Width()) * 96.0 / p.units_per_inch),
            Round32(std::abs(p.bounding_box.Height()) * 96.0 / p.units_per_inch)};
  }
  if (header->kind == MetafileKind::Emf) {
    // The span of the bounds, as the frame at the reference device's resolution gives it.
    return {Clamp32(static_cast<double>(std::abs(header->bounds.Width()))),
            Clamp32(static_cast<double>(std::abs(header->bounds.Height())))};
  }
  // A plain WMF header holds no size, so the records are searched for a window extent. Height is
  // stored before width, the last extent met wins, and without one the size stays zero.
  Size extent;
  WalkMetafileRecords(bytes_, [&](uint32_t type, std::span<const uint8_t> data) {
    if (type == kWmfSetWindowExt) {
      ByteReader r(data);
      extent = {std::abs(r.I16At(2)), std::abs(r.I16At(0))};
    }
    return true;
  });
  return extent;
}

SizeF OfficeMetafile::PhysicalDimension() const {
  const std::optional<MetafileHeader> header = ReadMetafileHeader(bytes_);
  // Bytes without a readable header must stop here: for an unknown kind the calculator falls back
  // on PhysicalDimension, which would lead straight back to this method.
  if (!header) return {};
  if (header->kind == MetafileKind::Emf) {
    // The frame in an EMF header is already in hundredths of a millimetre, so no conversion is
    // needed.
    return {static_cast<float>(std::abs(header->frame.Width())),
            static_cast<float>(std::abs(header->frame.Height()))};
  }
  Size size = MetafilePhysicalDimensionCalculator().Calculate(*this, bytes_);
  return {static_cast<float>(size.cx), static_cast<float>(size.cy)};
}

Size OfficeMetafile::MetafileSizeInHundredthsOfMillimeter() const {
  // Worked out on the first call and then kept. With no bytes to measure, size_ is returned as it
  // stands, which can be the kSizeNotDetermined marker.
  if (size_ != kSizeNotDetermined || bytes_.empty()) return size_;
  SizeF dimension = PhysicalDimension();
  size_ = AtLeastOne({Round32(dimension.cx), Round32(dimension.cy)});
  return size_;
}

Size OfficeMetafile::ConvertSizeToTwips(Size size) const {
  // 72 / 127 is 1440 twips over 2540 hundredths of a millimetre, reduced by 20, so 2540 gives
  // 1440. The product is taken in 64 bits because 72 times a large size would overflow 32.
  return AtLeastOne(
      {Clamp32(int64_t{size.cx} * 72 / 127.0), Clamp32(int64_t{size.cy} * 72 / 127.0)});
}

Size OfficeMetafile::CalculateImageSizeInModelUnits(
    const IDocumentModelUnitConverter& unit_converter) const {
  return AtLeastOne(unit_converter.HundredthsOfMillimeterToModelUnits(SizeInOriginalUnits()));
}

bool OfficeMetafile::CanGetImageBytes(OfficeImageFormat format) const {
  // A metafile is not drawn here: only its own bytes can be had.
  return format == format_;
}

std::vector<uint8_t> OfficeMetafile::GetEmfImageBytes() const {
  // Asking a WMF for EMF bytes throws, while asking an EMF for WMF bytes gives an empty vector.
  if (format_ != OfficeImageFormat::Emf) ThrowNoEncoder();
  return bytes_;
}

std::vector<uint8_t> OfficeMetafile::GetWmfImageBytes() const {
  return format_ == OfficeImageFormat::Wmf ? bytes_ : std::vector<uint8_t>{};
}

std::shared_ptr<OfficeImage> MetafileHelper::CreateMetafile(std::span<const uint8_t> bytes, int32_t,
                                                            int32_t, int32_t) {
  // The three numbers are ignored; the size is later read from the metafile's own header and
  // records.
  return OfficeImage::CreateImage(bytes);
}

Size MetafilePhysicalDimensionCalculator::Calculate(const OfficeImage& metafile,
                                                    std::span<const uint8_t> bytes) {
  // Clears what an earlier call left behind, so one calculator can measure several metafiles. A
  // WMF that sets no map mode is thereby read as being in hundredths of a millimetre.
  window_extent_ = {};
  map_mode_ = kMapModeHiMetric;
  switch (DetectMetafileKind(bytes)) {
    case MetafileKind::Wmf:
    case MetafileKind::PlaceableWmf:
      return CalculateWmfPhysicalDimension(metafile, bytes);
    case MetafileKind::Emf:
      return CalculateEmfPhysicalDimension(metafile, bytes);
    case MetafileKind::None:
      break;
  }
  SizeF dimension = metafile.PhysicalDimension();
  return {Round32(dimension.cx), Round32(dimension.cy)};
}

Size MetafilePhysicalDimensionCalculator::CalculateWmfPhysicalDimension(
    const OfficeImage& metafile, std::span<const uint8_t> bytes) {
  const std::optional<MetafileHeader> header = ReadMetafileHeader(bytes);
  // A placeable WMF states its size: its box in units per inch.
  if (header && header->placeable && header->placeable->units_per_inch > 0) {
    // At 2540 hundredths of a millimetre to the inch, 2880 units at 1440 per inch give 5080. This
    // result returns at once, ahead of any window extent in the records.
    const PlaceableMetafileHeader& p = *header->placeable;
    return {Round32(std::abs(p.bounding_box.Width()) * 2540.0 / p.units_per_inch),
            Round32(std::abs(p.bounding_box.Height()) * 2540.0 / p.units_per_inch)};
  }
  WalkMetafileRecords(bytes, [this](uint32_t type, std::span<const uint8_t> data) {
    ByteReader r(data);
    if (type == kWmfSetWindowExt) {
      // WMF stores the height first, so the two numbers change places here.
      window_extent_ = {r.I16At(2), r.I16At(0)};
    } else if (type == kWmfSetMapMode) {
      map_mode_ = static_cast<uint8_t>(r.I16At(0) & 0xFF);
    }
    return true;
  });
  if (window_extent_ == Size{}) window_extent_ = metafile.SizeInPixels();
  // An extent in the hi-metric mode is already in the wanted unit. Any other mode is treated as 96
  // dpi pixels, so an extent of 96 becomes 2540.
  if (map_mode_ != kMapModeHiMetric) {
    window_extent_ = ConvertLogicalUnitsToHundredthsOfMillimeter(window_extent_);
  }
  return window_extent_;
}

Size MetafilePhysicalDimensionCalculator::CalculateEmfPhysicalDimension(
    const OfficeImage& metafile, std::span<const uint8_t> bytes) {
  WalkMetafileRecords(bytes, [this](uint32_t type, std::span<const uint8_t> data) {
    if (type == kEmrSetWindowExtEx) {
      ByteReader r(data);
      // EMF stores 32-bit numbers with the width first, unlike the WMF record.
      window_extent_ = {r.I32At(0), r.I32At(4)};
    }
    return true;
  });
  if (window_extent_ == Size{}) window_extent_ = metafile.SizeInPixels();
  // Converted without looking at a map mode. OfficeMetafile takes an EMF's size from the header
  // frame instead, so this path serves those who call Calculate themselves.
  return ConvertLogicalUnitsToHundredthsOfMillimeter(window_extent_);
}

Size MetafilePhysicalDimensionCalculator::ConvertLogicalUnitsToHundredthsOfMillimeter(Size size) {
  return {Round32(std::abs(static_cast<double>(size.cx)) * 2540.0 / 96.0),
          Round32(std::abs(static_cast<double>(size.cy)) * 2540.0 / 96.0)};
}

// --- Bitmap wrappers ---------------------------------------------------------------------------

void WriteBitmapFileHeader(Stream& writer, uint32_t file_size, uint32_t bits_offset) {
  // The BMP file header is 14 bytes: the mark, the file size, a reserved field and the offset of
  // the pixels, counted from the start of the file.
  std::vector<uint8_t> header = {'B', 'M'};
  PutLe32(header, file_size);
  PutLe32(header, 0);
  PutLe32(header, bits_offset);
  writer.Write(header);
}

std::shared_ptr<OfficeImage> LoadOfficeImageFromDib(std::span<const uint8_t> dib) {
  // A DIB is a BMP without its file header, so the work is to find where the pixels start and put
  // that header in front. The smallest info header has 12 bytes, which also covers the reads up to
  // offset 11.
  if (dib.size() < 12) return nullptr;
  const uint32_t header_size = Le32(dib, 0);
  if (header_size < 12 || header_size > dib.size()) return nullptr;
  // The bits follow the colour table (and, behind a 40-byte header, the BITFIELDS masks).
  uint64_t table_bytes = 0;
  if (header_size == 12) {
    const uint16_t bpp = Le16(dib, 10);
    // The 12-byte header goes with 3-byte table entries, so 8 bits a pixel take 3 * 256 = 768
    // bytes.
    if (bpp <= 8) table_bytes = 3 * (uint64_t{1} << bpp);
  } else {
    // The colour count read below ends at byte 36. As header_size was checked against the data,
    // this also proves that those bytes exist.
    if (header_size < 36) return nullptr;
    const uint16_t bpp = Le16(dib, 14);
    const uint32_t compression = Le32(dib, 16);
    const uint32_t used = Le32(dib, 32);
    // A count of 0 stands for the full table up to 8 bits a pixel, so 4 bits give 16 entries or 64
    // bytes; deeper pictures then have no table.
    const uint64_t entries = used != 0 ? used : (bpp <= 8 ? uint64_t{1} << bpp : 0);
    table_bytes = 4 * entries;
    // Compression 3 puts three 4-byte masks behind a 40-byte header and compression 6 puts four;
    // longer headers contain the masks, so nothing is added for them.
    if (header_size == 40 && compression == 3) table_bytes += 12;
    if (header_size == 40 && compression == 6) table_bytes += 16;
  }
  // Summed in 64 bits, as a huge colour count times 4 would wrap in 32 and slip past the next
  // check. A 40-byte header with 8 bits a pixel gives 14 + 40 + 1024 = 1078.
  const uint64_t bits_offset = 14 + uint64_t{header_size} + table_bytes;
  if (bits_offset > 14 + uint64_t{dib.size()}) return nullptr;
  MemoryStream file;
  WriteBitmapFileHeader(file, static_cast<uint32_t>(dib.size() + 14),
                        static_cast<uint32_t>(bits_offset));
  file.Write(dib);
  return OfficeImage::CreateImage(file.Data());
}

namespace {

// The palettes a new indexed bitmap gets by default: black and white, the 16 standard colours,
// and for 8 bits those 16, the 216 colours of the 6-level cube, then black.
std::vector<uint32_t> DefaultPalette(int32_t bits_per_pixel) {
  static constexpr uint32_t kStandard16[] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
      0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::vector<uint32_t> palette;
  if (bits_per_pixel == 1) return {0x000000, 0xFFFFFF};
  // Other depths get no table, so their pixels follow the headers directly.
  if (bits_per_pixel != 4 && bits_per_pixel != 8) return palette;
  palette.assign(std::begin(kStandard16), std::end(kStandard16));
  if (bits_per_pixel == 4) return palette;
  for (uint32_t r = 0; r < 6; ++r) {
    for (uint32_t g = 0; g < 6; ++g) {
      // The six levels are 0x33 apart and run from 0 to 0xFF: r = 1, g = 0, b = 5 gives 0x3300FF.
      for (uint32_t b = 0; b < 6; ++b) palette.push_back(r * 0x33 << 16 | g * 0x33 << 8 | b * 0x33);
    }
  }
  // The 16 standard colours and the 216 of the cube make 232, so 24 black entries are added.
  palette.resize(256, 0);
  return palette;
}

}  // namespace

std::shared_ptr<OfficeImage> LoadOfficeImageFromBitmapBits(std::span<const uint8_t> bits,
                                                           int32_t width, int32_t height,
                                                           int32_t planes, int32_t bits_per_pixel,
                                                           int32_t bytes_per_line) {
  // Rejects sizes without pixels first, which also makes the unsigned casts below harmless to the
  // values.
  if (width <= 0 || height <= 0 || bits_per_pixel <= 0 || bits_per_pixel > 32 ||
      bytes_per_line <= 0) {
    return nullptr;
  }
  // Two 32-bit factors multiplied in 64 bits cannot wrap, so the comparison with the bits at hand
  // holds for any size.
  const uint64_t image_size =
      uint64_t{static_cast<uint32_t>(height)} * static_cast<uint32_t>(bytes_per_line);
  // The bits must be there, and fit one BMP file.
  if (image_size > bits.size() || bits.size() > 0x7FFFFFFF - 54 - 1024) return nullptr;
  const std::vector<uint32_t> palette = DefaultPalette(bits_per_pixel);
  // Four bytes per colour, at most 1024, which is the allowance made in the size check above. It
  // keeps the file size within 32 bits.
  const auto table = static_cast<uint32_t>(4 * palette.size());
  MemoryStream file;
  // The pixels start behind both headers and the table: at 1078 for 8 bits a pixel, at 54 for 24.
  WriteBitmapFileHeader(file, static_cast<uint32_t>(table + bits.size() + 54), table + 54);
  std::vector<uint8_t> info;
  PutLe32(info, 40);
  PutLe32(info, static_cast<uint32_t>(width));
  PutLe32(info, static_cast<uint32_t>(height));
  PutLe16(info, static_cast<uint32_t>(planes));
  PutLe16(info, static_cast<uint32_t>(bits_per_pixel));
  PutLe32(info, 0);
  PutLe32(info, static_cast<uint32_t>(image_size));
  PutLe32(info, 0);
  PutLe32(info, 0);
  PutLe32(info, static_cast<uint32_t>(palette.size()));
  PutLe32(info, 0);
  for (uint32_t color : palette) {
    // The colours are held as 0xRRGGBB, so writing the low byte first gives the blue, green, red,
    // zero order of a BMP table.
    info.insert(info.end(), {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
                             static_cast<uint8_t>(color >> 16), 0});
  }
  file.Write(info);
  file.Write(bits);
  return OfficeImage::CreateImage(file.Data());
}

// --- Placement ---------------------------------------------------------------------------------

namespace {

RectF Zoom(const Rect& bounds, Size image) {
  RectF result{0, 0, static_cast<float>(image.cx), static_cast<float>(image.cy)};
  // A height of zero or less leaves no ratio to keep, so the picture's own size is returned at the
  // origin.
  if (image.cy <= 0 || bounds.Height() <= 0) return result;
  const double image_ratio = static_cast<double>(image.cx) / image.cy;
  const double bounds_ratio = static_cast<double>(bounds.Width()) / bounds.Height();
  // Bounds wider in shape than the picture let the height fill: 100 by 100 in 200 by 100 stays 100
  // by 100, moved 50 to the right. Otherwise the width fills: 400 by 100 becomes 200 by 50, moved
  // 25 down.
  if (bounds_ratio > image_ratio) {
    result.height = static_cast<float>(bounds.Height());
    result.width = static_cast<float>(result.height * image_ratio);
    result.x = static_cast<float>(bounds.left + (bounds.Width() - result.width) / 2);
    result.y = static_cast<float>(bounds.top);
  } else {
    result.width = static_cast<float>(bounds.Width());
    result.height = static_cast<float>(result.width / image_ratio);
    result.y = static_cast<float>(bounds.top + (bounds.Height() - result.height) / 2);
    result.x = static_cast<float>(bounds.left);
  }
  return result;
}

}  // namespace

RectF CalculateImageBoundsBySizeMode(const Rect& bounds, Size image_size, ImageSizeMode size_mode) {
  RectF result{0, 0, static_cast<float>(image_size.cx), static_cast<float>(image_size.cy)};
  switch (size_mode) {
    case ImageSizeMode::StretchImage:
      return {static_cast<float>(bounds.left), static_cast<float>(bounds.top),
              static_cast<float>(bounds.Width()), static_cast<float>(bounds.Height())};
    case ImageSizeMode::CenterImage:
      // A picture larger than the bounds gets a negative shift and spills over evenly: 140 wide in
      // 100 starts 20 before the left edge.
      result.x = static_cast<float>(bounds.left + (bounds.Width() - result.width) / 2.0);
      result.y = static_cast<float>(bounds.top + (bounds.Height() - result.height) / 2.0);
      return result;
    case ImageSizeMode::ZoomImage:
      return Zoom(bounds, image_size);
    case ImageSizeMode::Squeeze:
      // Shrinks but does not enlarge: a picture that fits on both axes keeps its own size.
      if (image_size.cx > bounds.Width() || image_size.cy > bounds.Height()) {
        return Zoom(bounds, image_size);
      }
      return result;
    case ImageSizeMode::Normal:
    case ImageSizeMode::AutoSize:
      result.x = static_cast<float>(bounds.left);
      result.y = static_cast<float>(bounds.top);
      return result;
    case ImageSizeMode::Tile:
      return result;
  }
  return result;
}

// --- ImageCache ------------------------------------------------------------------------------

std::shared_ptr<OfficeImage> ImageCache::GetImage(uint32_t crc32,
                                                  const OfficeImage& equal_to) const {
  auto it = images_.find(crc32);
  if (it == images_.end()) return nullptr;
  // Different pictures can share a CRC, so the bucket only narrows the search and the bytes
  // decide. The pointer test comes first to spare comparing a picture with itself.
  for (const std::shared_ptr<OfficeImage>& image : it->second)
    if (image.get() == &equal_to || image->HasEqualData(equal_to)) return image;
  return nullptr;
}

std::shared_ptr<OfficeImage> ImageCache::GetImage(uint32_t crc32) const {
  auto it = images_.find(crc32);
  // With no picture to compare, the one added first under this CRC is returned.
  return it == images_.end() || it->second.empty() ? nullptr : it->second.front();
}

void ImageCache::AddImage(std::shared_ptr<OfficeImage> image, uint32_t crc32) {
  if (!image) return;
  // Stores the key in the image, so a later CalculateCrc32 returns it without reading the data
  // again.
  image->SetCrc32(crc32);
  std::vector<std::shared_ptr<OfficeImage>>& bucket = images_[crc32];
  // Only the very same object is turned away; an equal picture in another object is added beside
  // it. To share equal pictures, call GetImage first, as OfficeImageReference::Clone does.
  for (const std::shared_ptr<OfficeImage>& cached : bucket)
    if (cached == image) return;
  bucket.push_back(std::move(image));
}

std::optional<uint32_t> ImageCache::FindImageCrc32(const OfficeImage& image) const {
  // Searches all buckets by address and returns the key the image was filed under, which need not
  // match its CRC now, as a change of resolution resets that.
  for (const auto& [crc, bucket] : images_) {
    for (const std::shared_ptr<OfficeImage>& cached : bucket) {
      if (cached.get() == &image) return crc;
    }
  }
  return std::nullopt;
}

size_t ImageCache::Count() const {
  size_t count = 0;
  // Counts pictures, not CRCs: a bucket of two adds two.
  for (const auto& [crc, bucket] : images_) count += bucket.size();
  return count;
}

// --- OfficeImageReference --------------------------------------------------------------------

OfficeImageReference::OfficeImageReference(ImageCache* owner,
                                           std::shared_ptr<OfficeImage> base_image)
    : owner_(owner), image_(std::move(base_image)) {
  // An empty image replaces null, so image_ can be used without a check throughout the class.
  if (!image_) image_ = std::make_shared<OfficeImage>(nullptr);
  Attach();
}

// The callbacks capture this object, and the shared image may outlive it, so they have to be
// removed here.
OfficeImageReference::~OfficeImageReference() { Detach(); }

void OfficeImageReference::Attach() {
  // Passes the image's events on through the reference's own, so listeners stay subscribed when
  // SetImage swaps the image.
  changing_token_ = image_->Changing().Add([this] { changing_.Invoke(); });
  changed_token_ = image_->NativeImageChanged().Add(
      [this](Size desired) { native_image_changed_.Invoke(desired); });
}

void OfficeImageReference::Detach() {
  image_->Changing().Remove(changing_token_);
  image_->NativeImageChanged().Remove(changed_token_);
}

void OfficeImageReference::SetImage(std::shared_ptr<OfficeImage> image) {
  // Ignoring null keeps image_ set at all times.
  if (!image || image == image_) return;
  // Has to run before the assignment, because the tokens belong to the old image. The swap itself
  // raises no event.
  Detach();
  image_ = std::move(image);
  Attach();
}

std::unique_ptr<OfficeImageReference> OfficeImageReference::CreateCopy(
    ImageCache& cache, std::shared_ptr<OfficeImage> image) const {
  auto copy = std::make_unique<OfficeImageReference>(&cache, std::move(image));
  // The wanted size goes along, since a placeholder may finish loading only after the copy is
  // made.
  copy->desired_size_after_load_ = desired_size_after_load_;
  copy->should_set_desired_size_after_load_ = should_set_desired_size_after_load_;
  return copy;
}

std::unique_ptr<OfficeImageReference> OfficeImageReference::Clone(ImageCache& cache) const {
  // A loading image has no bytes yet to tell it from another loading one: it is not cached. A
  // loaded one is known by its bytes' CRC in the other cache too, and an equal picture there is
  // shared instead of stored twice.
  std::shared_ptr<OfficeImage> target = image_;
  if (image_->IsLoaded()) {
    const uint32_t crc = image_->CalculateCrc32();
    std::shared_ptr<OfficeImage> equal = cache.GetImage(crc, *image_);
    if (equal) {
      target = std::move(equal);
    } else {
      cache.AddImage(target, crc);
    }
  }
  // An image still loading is shared by both references, so its completion reaches the listeners
  // of each.
  return CreateCopy(cache, std::move(target));
}

std::unique_ptr<MemoryStream> OfficeImageReference::GetImageBytesStream(
    OfficeImageFormat format) const {
  return image_->GetImageBytesStream(format);
}

std::unique_ptr<MemoryStream> OfficeImageReference::GetEmfImageBytesStream() const {
  return image_->GetEmfImageBytesStream();
}

std::unique_ptr<MemoryStream> OfficeImageReference::GetWmfImageBytesStream() const {
  return image_->GetWmfImageBytesStream();
}

}  // namespace qw
