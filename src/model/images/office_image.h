// The document's pictures: an image (decoded picture plus the bytes it came from, possibly still
// loading), the per-document cache that lets equal pictures share one image, and the reference a
// picture run holds.
//
// Decoding stays in the platform image layer. Metafile pictures (EMF, WMF) are held as their
// bytes and sized from their own records; drawing them belongs to the painters.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "model/formatting/inline_object_info.h"
#include "platform/images/picture.h"

namespace qw {

class IDocumentModelUnitConverter;
class MemoryStream;
class Stream;

// The formats by which writers ask for a picture's bytes.
enum class OfficeImageFormat : uint8_t {
  None,
  Bmp,
  Emf,
  Exif,
  Gif,
  Icon,
  Jpeg,
  MemoryBmp,
  Png,
  Tiff,
  Wmf
};

class OfficeImage {
 public:
  // Pixels of pictures that carry no resolution of their own are taken at this resolution.
  static constexpr float kDefaultResolution = 96.0f;

  // A loaded image.
  explicit OfficeImage(std::shared_ptr<const Picture> picture);
  // An image whose picture arrives later (CompleteLoad).
  OfficeImage();
  // A picture shown while the real one is fetched: it has pixels but is not loaded.
  static std::shared_ptr<OfficeImage> CreatePlaceholder(std::shared_ptr<const Picture> picture);
  virtual ~OfficeImage() = default;
  OfficeImage(const OfficeImage&) = delete;
  OfficeImage& operator=(const OfficeImage&) = delete;

  // A picture of the class that fits the bytes: EMF and WMF give metafile pictures, a bare EXIF
  // block gives none (null); bytes that are no picture give "The specified image is not valid.".
  static std::shared_ptr<OfficeImage> CreateImage(std::span<const uint8_t> bytes);
  // The content type ("image/png", ...) and file extension ("png", ...) of a format; empty for
  // None and Exif.
  static std::u16string GetContentType(OfficeImageFormat format);
  static std::u16string GetExtension(OfficeImageFormat format);

  // Computed once per content and kept; a cache that stores the image sets it.
  uint32_t CalculateCrc32() const;
  void SetCrc32(uint32_t value) const { crc32_ = value; }
  // The encoded bytes; empty while loading.
  virtual std::span<const uint8_t> Data() const;
  bool HasEqualData(const OfficeImage& other) const;

  bool IsLoaded() const;
  // The decoded picture, null while loading and for metafiles.
  std::shared_ptr<const Picture> NativeImage() const;
  virtual OfficeImageFormat RawFormat() const;
  virtual Size SizeInPixels() const;
  // Dots per inch as the file states them, 96 when it states none or there is no picture.
  virtual float HorizontalResolution() const;
  virtual float VerticalResolution() const;
  // A new resolution; the same one changes nothing (the cached CRC stays).
  void SetResolution(float dpi_x, float dpi_y);
  // The picture's own size: pixels for a raster picture, (0, 0) without one.
  virtual SizeF PhysicalDimension() const;
  // PhysicalDimension truncated.
  virtual Size SizeInOriginalUnits() const;
  // The picture's bounds in its own units: its pixels.
  Size SizeInImageUnits() const { return SizeInPixels(); }
  RectF ClientRectInImageUnits() const;
  // Entries of an indexed picture's palette; 0 for any other.
  int32_t PaletteLength() const;
  virtual Size ConvertSizeToTwips(Size size) const;
  virtual Size ConvertSizeToHundredthsOfMillimeter(Size size) const;
  Size SizeInTwips() const { return ConvertSizeToTwips(SizeInOriginalUnits()); }
  Size SizeInHundredthsOfMillimeter() const {
    return ConvertSizeToHundredthsOfMillimeter(SizeInOriginalUnits());
  }
  // The size the picture takes in the model at its natural size; each side at least 1.
  virtual Size CalculateImageSizeInModelUnits(
      const IDocumentModelUnitConverter& unit_converter) const;

  // The picture's bytes in a format: its own bytes in its own format, PNG, JPEG and BMP encoded
  // from the pixels, WMF drawing the pixels. Other formats, and EMF of a raster picture, raise;
  // WMF of an EMF gives empty bytes (no EMF is converted to WMF here).
  virtual bool CanGetImageBytes(OfficeImageFormat format) const;
  // Every picture of a stored format may be written back in it.
  virtual bool IsExportSupported(OfficeImageFormat /*raw_format*/) const { return true; }
  std::vector<uint8_t> GetImageBytes(OfficeImageFormat format) const;
  // As GetImageBytes, PNG when that raises, and the picture's own bytes when PNG cannot be made
  // either (a metafile, which is not drawn here).
  std::vector<uint8_t> GetImageBytesSafe(OfficeImageFormat format) const;
  std::unique_ptr<MemoryStream> GetImageBytesStream(OfficeImageFormat format) const;
  std::unique_ptr<MemoryStream> GetImageBytesStreamSafe(OfficeImageFormat format) const;
  virtual std::vector<uint8_t> GetEmfImageBytes() const;
  virtual std::vector<uint8_t> GetWmfImageBytes() const;
  std::unique_ptr<MemoryStream> GetEmfImageBytesStream() const;
  std::unique_ptr<MemoryStream> GetWmfImageBytesStream() const;

  // The address a fetched picture came from; empty for embedded pictures.
  const std::u16string& Uri() const { return uri_; }
  void SetUri(std::u16string value) { uri_ = std::move(value); }

  // Waits until the picture has arrived; true when it has. A negative time-out means the longest
  // wait (MaxLoadWaitMilliseconds): a picture whose loader never finishes must not hang the caller.
  bool EnsureLoadComplete(int32_t timeout_milliseconds) const;
  static int32_t MaxLoadWaitMilliseconds();
  static void SetMaxLoadWaitMilliseconds(int32_t value);

  // Called by the loader, on the UI thread, when the picture has arrived: raises Changing, stores
  // the picture, wakes the waiters and raises NativeImageChanged with the size (in twips) the
  // loader asks for, (0, 0) for none.
  void CompleteLoad(std::shared_ptr<const Picture> picture, Size desired_size_in_twips = {});

  // The picture is not stored with the document: its sizes travel beside copied content. A
  // placeholder flagged so is not stored until its picture has arrived.
  bool SuppressStore() const {
    return suppress_store_ || (suppress_store_placeholder_ && !IsLoaded());
  }
  void SetSuppressStore(bool value) { suppress_store_ = value; }
  bool SuppressStorePlaceholder() const { return suppress_store_placeholder_; }
  void SetSuppressStorePlaceholder(bool value) { suppress_store_placeholder_ = value; }

  MulticastEvent<>& Changing() { return changing_; }
  MulticastEvent<Size>& NativeImageChanged() { return native_image_changed_; }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable loaded_;
  std::shared_ptr<const Picture> picture_;  // guarded by mutex_
  bool is_loaded_ = false;                  // guarded by mutex_
  MulticastEvent<> changing_;
  MulticastEvent<Size> native_image_changed_;
  bool suppress_store_ = false;
  bool suppress_store_placeholder_ = false;
  std::optional<SizeF> resolution_;  // as set; else as the file states
  mutable std::optional<uint32_t> crc32_;
  std::u16string uri_;
};

// A metafile picture (EMF or WMF), held as its bytes and measured in hundredths of a millimetre.
class OfficeMetafile : public OfficeImage {
 public:
  static constexpr Size kSizeNotDetermined{-1, -1};

  // An empty picture with no size yet.
  OfficeMetafile() = default;
  OfficeMetafile(std::vector<uint8_t> bytes, OfficeImageFormat format);

  std::span<const uint8_t> Data() const override { return bytes_; }
  OfficeImageFormat RawFormat() const override { return format_; }
  // From the header: a placeable WMF's box at 96 dpi, an EMF's bounds in device pixels, a plain
  // WMF's window extent; (0, 0) when none is stated.
  Size SizeInPixels() const override;
  float HorizontalResolution() const override { return kDefaultResolution; }
  float VerticalResolution() const override { return kDefaultResolution; }
  // In hundredths of a millimetre: a placeable WMF's box, an EMF's frame, a plain WMF's size
  // from its records.
  SizeF PhysicalDimension() const override;
  Size SizeInOriginalUnits() const override { return MetafileSizeInHundredthsOfMillimeter(); }
  Size ConvertSizeToTwips(Size size) const override;
  Size ConvertSizeToHundredthsOfMillimeter(Size size) const override { return size; }
  Size CalculateImageSizeInModelUnits(
      const IDocumentModelUnitConverter& unit_converter) const override;
  bool CanGetImageBytes(OfficeImageFormat format) const override;
  std::vector<uint8_t> GetEmfImageBytes() const override;
  std::vector<uint8_t> GetWmfImageBytes() const override;

  // (-1, -1) until a reader sets it or, with bytes present, until it is first read (then the
  // physical dimension rounded, each side at least 1).
  Size MetafileSizeInHundredthsOfMillimeter() const;
  void SetMetafileSizeInHundredthsOfMillimeter(Size value) { size_ = value; }

 private:
  std::vector<uint8_t> bytes_;
  OfficeImageFormat format_ = OfficeImageFormat::Emf;
  mutable Size size_ = kSizeNotDetermined;
};

class OfficeEmfImage final : public OfficeMetafile {
 public:
  explicit OfficeEmfImage(std::vector<uint8_t> bytes)
      : OfficeMetafile(std::move(bytes), OfficeImageFormat::Emf) {}
};

class OfficeWmfImage final : public OfficeMetafile {
 public:
  explicit OfficeWmfImage(std::vector<uint8_t> bytes)
      : OfficeMetafile(std::move(bytes), OfficeImageFormat::Wmf) {}
};

struct MetafileHelper {
  // A picture from raw metafile bits as RTF and DOC carry them: EMF bits give an EMF picture,
  // WMF bits (placeable or not) a WMF picture, and anything else what CreateImage makes of it.
  // The mapping mode and extents are those a WMF states beside its bits; the size is the
  // reader's to set.
  static std::shared_ptr<OfficeImage> CreateMetafile(std::span<const uint8_t> bytes,
                                                     int32_t map_mode, int32_t width,
                                                     int32_t height);
};

// The physical size of a metafile from its own records, in hundredths of a millimetre.
class MetafilePhysicalDimensionCalculator {
 public:
  Size Calculate(const OfficeImage& metafile, std::span<const uint8_t> bytes);

 private:
  Size CalculateWmfPhysicalDimension(const OfficeImage& metafile, std::span<const uint8_t> bytes);
  Size CalculateEmfPhysicalDimension(const OfficeImage& metafile, std::span<const uint8_t> bytes);
  static Size ConvertLogicalUnitsToHundredthsOfMillimeter(Size size);

  uint8_t map_mode_ = 0;
  Size window_extent_;
};

// A picture from a device-independent bitmap (information header, colour table, bits; no file
// header). Null when the header is damaged; bytes that decode to no picture raise as CreateImage.
std::shared_ptr<OfficeImage> LoadOfficeImageFromDib(std::span<const uint8_t> dib);
// A picture from raw bitmap bits with the default palette of their depth.
std::shared_ptr<OfficeImage> LoadOfficeImageFromBitmapBits(std::span<const uint8_t> bits,
                                                           int32_t width, int32_t height,
                                                           int32_t planes, int32_t bits_per_pixel,
                                                           int32_t bytes_per_line);
// The 14-byte BMP file header.
void WriteBitmapFileHeader(Stream& writer, uint32_t file_size, uint32_t bits_offset);
// Where a picture of the size is drawn in the bounds.
RectF CalculateImageBoundsBySizeMode(const Rect& bounds, Size image_size, ImageSizeMode size_mode);

// Loaded images of one document by CRC-32. Pictures share an image only when their bytes are
// equal: two different pictures may have the same CRC.
class ImageCache {
 public:
  // The cached image with these bytes and CRC, or null.
  std::shared_ptr<OfficeImage> GetImage(uint32_t crc32, const OfficeImage& equal_to) const;
  // The cached image with this CRC, or null; with several, the first cached.
  std::shared_ptr<OfficeImage> GetImage(uint32_t crc32) const;
  // Also gives the image that CRC, so that key and image agree.
  void AddImage(std::shared_ptr<OfficeImage> image, uint32_t crc32);
  // The key the very image is stored under, or nothing.
  [[nodiscard]] std::optional<uint32_t> FindImageCrc32(const OfficeImage& image) const;
  void Clear() { images_.clear(); }
  size_t Count() const;

 private:
  std::map<uint32_t, std::vector<std::shared_ptr<OfficeImage>>> images_;
};

// A picture run's handle on an image: it shares the image with every equal picture of the
// document, and keeps its own wish for the size to take once a loading image arrives.
class OfficeImageReference {
 public:
  OfficeImageReference(ImageCache* owner, std::shared_ptr<OfficeImage> base_image);
  virtual ~OfficeImageReference();
  OfficeImageReference(const OfficeImageReference&) = delete;
  OfficeImageReference& operator=(const OfficeImageReference&) = delete;

  // A new reference to the same image, registered in `cache` when the image is loaded; made by
  // CreateCopy, so that a reference of another kind copies its own state.
  std::unique_ptr<OfficeImageReference> Clone(ImageCache& cache) const;
  virtual std::unique_ptr<OfficeImageReference> CreateCopy(
      ImageCache& cache, std::shared_ptr<OfficeImage> image) const;
  // Points the reference at another shared image (a fetched picture replacing its
  // placeholder); the reference's handlers follow.
  virtual void SetImage(std::shared_ptr<OfficeImage> image);

  OfficeImage& Image() const { return *image_; }
  const std::shared_ptr<OfficeImage>& SharedImage() const { return image_; }
  ImageCache* Owner() const { return owner_; }
  bool IsLoaded() const { return image_->IsLoaded(); }
  std::shared_ptr<const Picture> NativeImage() const { return image_->NativeImage(); }
  Size SizeInPixels() const { return image_->SizeInPixels(); }
  Size SizeInOriginalUnits() const { return image_->SizeInOriginalUnits(); }
  OfficeImageFormat RawFormat() const { return image_->RawFormat(); }
  float HorizontalResolution() const { return image_->HorizontalResolution(); }
  float VerticalResolution() const { return image_->VerticalResolution(); }
  Size SizeInTwips() const { return image_->SizeInTwips(); }
  Size SizeInHundredthsOfMillimeter() const { return image_->SizeInHundredthsOfMillimeter(); }
  bool CanGetImageBytes(OfficeImageFormat format) const { return image_->CanGetImageBytes(format); }
  bool IsExportSupported(OfficeImageFormat raw_format) const {
    return image_->IsExportSupported(raw_format);
  }
  Size SizeInImageUnits() const { return image_->SizeInImageUnits(); }
  RectF ClientRectInImageUnits() const { return image_->ClientRectInImageUnits(); }
  int32_t PaletteLength() const { return image_->PaletteLength(); }
  std::unique_ptr<MemoryStream> GetImageBytesStream(OfficeImageFormat format) const;
  std::unique_ptr<MemoryStream> GetEmfImageBytesStream() const;
  std::unique_ptr<MemoryStream> GetWmfImageBytesStream() const;
  std::vector<uint8_t> GetImageBytesSafe(OfficeImageFormat format) const {
    return image_->GetImageBytesSafe(format);
  }
  const std::u16string& Uri() const { return image_->Uri(); }
  bool SuppressStore() const { return image_->SuppressStore(); }
  Size CalculateImageSizeInModelUnits(const IDocumentModelUnitConverter& unit_converter) const {
    return image_->CalculateImageSizeInModelUnits(unit_converter);
  }
  virtual bool EnsureLoadComplete(int32_t timeout_milliseconds) const {
    return image_->EnsureLoadComplete(timeout_milliseconds);
  }

  Size DesiredSizeAfterLoad() const { return desired_size_after_load_; }
  void SetDesiredSizeAfterLoad(Size value) { desired_size_after_load_ = value; }
  bool ShouldSetDesiredSizeAfterLoad() const { return should_set_desired_size_after_load_; }
  void SetShouldSetDesiredSizeAfterLoad(bool value) { should_set_desired_size_after_load_ = value; }

  // Raised before and after the image's picture changes (the latter with the desired size in
  // twips).
  MulticastEvent<>& Changing() { return changing_; }
  MulticastEvent<Size>& NativeImageChanged() { return native_image_changed_; }

 private:
  void Attach();
  void Detach();

  ImageCache* owner_;  // not owned
  std::shared_ptr<OfficeImage> image_;
  Size desired_size_after_load_;
  bool should_set_desired_size_after_load_ = false;
  EventToken changing_token_ = kNoEventToken;
  EventToken changed_token_ = kNoEventToken;
  MulticastEvent<> changing_;
  MulticastEvent<Size> native_image_changed_;
};

}  // namespace qw
