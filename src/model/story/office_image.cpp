/*
 * Holds pictures that may arrive after their image object exists, shares them through a cache
 * keyed by CRC-32, and passes their change events on to each reference. Readers take the picture
 * pointer under the image's mutex and then work on their own shared copy. CompleteLoad stores the
 * picture, wakes the threads blocked in EnsureLoadComplete and raises the events that references
 * forward. Cloning a reference is what puts a loaded image into a cache.
 */
#include "model/story/office_image.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <utility>

#include "base/exception.h"
#include "base/messages.h"
#include "model/core/unit_converters.h"

namespace qw {

namespace {

// Long enough for any real loader, short enough that a stalled one cannot freeze an export.
std::atomic<int32_t> g_max_load_wait_ms{30000};

int32_t PixelsToHundredthsOfMillimeter(int32_t pixels) {
  // The product needs 64 bits: 1,000,000 pixels times 2540 is already beyond int32_t. The division
  // truncates, so 96 pixels give 2540 and 100 give 2645.
  return static_cast<int32_t>(static_cast<int64_t>(pixels) * 2540 /
                              static_cast<int64_t>(OfficeImage::kDefaultResolution));
}

}  // namespace

OfficeImage::OfficeImage(std::shared_ptr<const Picture> picture)
    : picture_(std::move(picture)), is_loaded_(true) {}

OfficeImage::OfficeImage() = default;

std::shared_ptr<OfficeImage> OfficeImage::CreateImage(std::span<const uint8_t> bytes) {
  std::shared_ptr<const Picture> picture;
  try {
    // Only ImageError becomes the invalid-image message; other exceptions pass through unchanged.
    picture = Picture::Decode(bytes);
  } catch (const ImageError&) {
    throw RichEditException(Str(StringId::RichEditExceptionInvalidImageFile));
  }
  return std::make_shared<OfficeImage>(std::move(picture));
}

uint32_t OfficeImage::CalculateCrc32() const {
  std::span<const uint8_t> data = Data();
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB per call.
  while (!data.empty()) {
    // Pieces of 1 GiB fit zlib's 32-bit length, and the running value is fed into the next call,
    // so the result equals that of one pass. Without bytes the loop is skipped and the result is
    // 0.
    size_t chunk = std::min<size_t>(data.size(), 1u << 30);
    crc = crc32(crc, data.data(), static_cast<uInt>(chunk));
    data = data.subspan(chunk);
  }
  return static_cast<uint32_t>(crc);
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
  // Two images without bytes compare equal. The empty test comes first because the spans' pointers
  // may then be null, which memcmp must not be given.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool OfficeImage::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return is_loaded_;
}

std::shared_ptr<const Picture> OfficeImage::NativeImage() const {
  std::lock_guard lock(mutex_);
  return picture_;
}

Size OfficeImage::SizeInPixels() const {
  std::shared_ptr<const Picture> picture = NativeImage();
  if (!picture) return {};
  return {picture->Width(), picture->Height()};
}

Size OfficeImage::SizeInOriginalUnits() const {
  Size pixels = SizeInPixels();
  return {PixelsToHundredthsOfMillimeter(pixels.cx), PixelsToHundredthsOfMillimeter(pixels.cy)};
}

Size OfficeImage::CalculateImageSizeInModelUnits(
    const IDocumentModelUnitConverter& unit_converter) const {
  return unit_converter.PixelsToModelUnits(SizeInPixels(), kDefaultResolution, kDefaultResolution);
}

bool OfficeImage::EnsureLoadComplete(int32_t timeout_milliseconds) const {
  int32_t limit = MaxLoadWaitMilliseconds();
  // The limit also caps explicit time-outs: with a limit of 30000, both -1 and 60000 wait at most
  // 30000 ms, while 0 only tests the flag.
  int32_t wait = timeout_milliseconds < 0 ? limit : std::min(timeout_milliseconds, limit);
  std::unique_lock lock(mutex_);
  return loaded_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return is_loaded_; });
}

int32_t OfficeImage::MaxLoadWaitMilliseconds() { return g_max_load_wait_ms.load(); }

void OfficeImage::SetMaxLoadWaitMilliseconds(int32_t value) {
  // A negative value is stored as 0. The limit is shared by all images, and a wait already under
  // way keeps the one it read.
  g_max_load_wait_ms.store(std::max(0, value));
}

void OfficeImage::CompleteLoad(std::shared_ptr<const Picture> picture, Size desired_size_in_twips) {
  // Both events are raised without holding the mutex, because a handler may well ask for IsLoaded
  // or NativeImage, which lock it, and std::mutex is not recursive.
  changing_.Invoke();
  {
    std::lock_guard lock(mutex_);
    picture_ = std::move(picture);
    is_loaded_ = true;
  }
  loaded_.notify_all();
  native_image_changed_.Invoke(desired_size_in_twips);
}

// --- ImageCache ------------------------------------------------------------------------------

std::shared_ptr<OfficeImage> ImageCache::GetImage(uint32_t crc32,
                                                  const OfficeImage& equal_to) const {
  auto it = images_.find(crc32);
  if (it == images_.end()) return nullptr;
  // The CRC only picks the bucket; the bytes decide. The pointer test spares comparing an image
  // with itself.
  for (const std::shared_ptr<OfficeImage>& image : it->second)
    if (image.get() == &equal_to || image->HasEqualData(equal_to)) return image;
  return nullptr;
}

std::shared_ptr<OfficeImage> ImageCache::GetImage(uint32_t crc32) const {
  auto it = images_.find(crc32);
  return it == images_.end() || it->second.empty() ? nullptr : it->second.front();
}

void ImageCache::AddImage(std::shared_ptr<OfficeImage> image, uint32_t crc32) {
  if (!image) return;
  std::vector<std::shared_ptr<OfficeImage>>& bucket = images_[crc32];
  // Duplicates are recognised by pointer only, so separate images with equal bytes are both kept,
  // and lookups return the one added first.
  for (const std::shared_ptr<OfficeImage>& cached : bucket)
    if (cached == image) return;
  bucket.push_back(std::move(image));
}

size_t ImageCache::Count() const {
  size_t count = 0;
  for (const auto& [crc, bucket] : images_) count += bucket.size();
  return count;
}

// --- OfficeImageReference --------------------------------------------------------------------

OfficeImageReference::OfficeImageReference(ImageCache* owner,
                                           std::shared_ptr<OfficeImage> base_image)
    : owner_(owner), image_(std::move(base_image)) {
  // A null base becomes a loaded image without a picture, so image_ is never null and the
  // forwarding methods need no check.
  if (!image_) image_ = std::make_shared<OfficeImage>(nullptr);
  changing_token_ = image_->Changing().Add([this] { changing_.Invoke(); });
  changed_token_ = image_->NativeImageChanged().Add(
      [this](Size desired) { native_image_changed_.Invoke(desired); });
}

OfficeImageReference::~OfficeImageReference() {
  // The handlers capture this, and the shared image can outlive the reference, so they must be
  // removed before the reference goes away.
  image_->Changing().Remove(changing_token_);
  image_->NativeImageChanged().Remove(changed_token_);
}

std::unique_ptr<OfficeImageReference> OfficeImageReference::Clone(ImageCache& cache) const {
  // A loading image has no bytes yet to tell it from another loading one: it is not cached.
  if (image_->IsLoaded()) cache.AddImage(image_, image_->CalculateCrc32());
  auto clone = std::make_unique<OfficeImageReference>(&cache, image_);
  // The size wish belongs to the reference and not to the shared image, so it has to be copied
  // separately.
  clone->desired_size_after_load_ = desired_size_after_load_;
  clone->should_set_desired_size_after_load_ = should_set_desired_size_after_load_;
  return clone;
}

}  // namespace qw
