// The document's pictures: an image (decoded picture plus the bytes it came from, possibly still
// loading), the per-document cache that lets equal pictures share one image, and the reference a
// picture run holds.
//
// Decoding stays in the platform image layer; this is the least the model needs of the office
// image that the import/export layer will build on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/size.h"
#include "platform/images/picture.h"

namespace qw {

class IDocumentModelUnitConverter;

class OfficeImage {
 public:
  // Pixels of pictures that carry no resolution of their own are taken at this resolution.
  static constexpr float kDefaultResolution = 96.0f;

  // A loaded image.
  explicit OfficeImage(std::shared_ptr<const Picture> picture);
  // An image whose picture arrives later (CompleteLoad).
  OfficeImage();
  virtual ~OfficeImage() = default;
  OfficeImage(const OfficeImage&) = delete;
  OfficeImage& operator=(const OfficeImage&) = delete;

  // Decodes the bytes; a file that is not a picture gives "The specified image is not valid.".
  static std::shared_ptr<OfficeImage> CreateImage(std::span<const uint8_t> bytes);

  uint32_t CalculateCrc32() const;
  // The encoded bytes; empty while loading.
  std::span<const uint8_t> Data() const;
  bool HasEqualData(const OfficeImage& other) const;

  bool IsLoaded() const;
  // The decoded picture, null while loading.
  std::shared_ptr<const Picture> NativeImage() const;
  Size SizeInPixels() const;
  // Hundredths of a millimetre at the picture's resolution.
  Size SizeInOriginalUnits() const;
  Size CalculateImageSizeInModelUnits(const IDocumentModelUnitConverter& unit_converter) const;

  // Waits until the picture has arrived; true when it has. A negative time-out means the longest
  // wait (MaxLoadWaitMilliseconds): a picture whose loader never finishes must not hang the caller.
  bool EnsureLoadComplete(int32_t timeout_milliseconds) const;
  static int32_t MaxLoadWaitMilliseconds();
  static void SetMaxLoadWaitMilliseconds(int32_t value);

  // Called by the loader, on the UI thread, when the picture has arrived: raises Changing, stores
  // the picture, wakes the waiters and raises NativeImageChanged with the size (in twips) the
  // loader asks for, (0, 0) for none.
  void CompleteLoad(std::shared_ptr<const Picture> picture, Size desired_size_in_twips = {});

  // The picture is not stored with the document: its sizes travel beside copied content.
  bool SuppressStore() const { return suppress_store_; }
  void SetSuppressStore(bool value) { suppress_store_ = value; }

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
};

// Loaded images of one document by CRC-32. Pictures share an image only when their bytes are
// equal: two different pictures may have the same CRC.
class ImageCache {
 public:
  // The cached image with these bytes and CRC, or null.
  std::shared_ptr<OfficeImage> GetImage(uint32_t crc32, const OfficeImage& equal_to) const;
  // The cached image with this CRC, or null; with several, the first cached.
  std::shared_ptr<OfficeImage> GetImage(uint32_t crc32) const;
  void AddImage(std::shared_ptr<OfficeImage> image, uint32_t crc32);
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
  ~OfficeImageReference();
  OfficeImageReference(const OfficeImageReference&) = delete;
  OfficeImageReference& operator=(const OfficeImageReference&) = delete;

  // A new reference to the same image, registered in `cache` when the image is loaded.
  std::unique_ptr<OfficeImageReference> Clone(ImageCache& cache) const;

  OfficeImage& Image() const { return *image_; }
  const std::shared_ptr<OfficeImage>& SharedImage() const { return image_; }
  ImageCache* Owner() const { return owner_; }
  bool IsLoaded() const { return image_->IsLoaded(); }
  std::shared_ptr<const Picture> NativeImage() const { return image_->NativeImage(); }
  Size SizeInPixels() const { return image_->SizeInPixels(); }
  Size SizeInOriginalUnits() const { return image_->SizeInOriginalUnits(); }
  Size CalculateImageSizeInModelUnits(const IDocumentModelUnitConverter& unit_converter) const {
    return image_->CalculateImageSizeInModelUnits(unit_converter);
  }
  bool EnsureLoadComplete(int32_t timeout_milliseconds) const {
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
