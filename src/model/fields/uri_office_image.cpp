/*
 * Shows a placeholder for a picture named by address until its bytes have been fetched and
 * decoded. The main constructor registers the image with an updater, then either loads before it
 * returns or queues a task on the thread pool. The task posts the picture to the dispatcher and
 * then signals the end of the fetch; the updater passes both on to its registered images. Copies
 * and views share updater and signal with their source, so one fetch serves them all.
 */
#include "model/fields/uri_office_image.h"

#include <algorithm>
#include <chrono>

#include "base/ui_dispatcher.h"
#include "model/controllers/background_task_controller.h"
#include "model/fields/uri_stream_service.h"

namespace qw {

namespace {

constexpr uint32_t kFrame = 0xFF808080;
constexpr uint32_t kField = 0xFFFFFFFF;
constexpr uint32_t kSun = 0xFFF2C230;
constexpr uint32_t kHills = 0xFF3C9A3C;

// Stores 0xAARRGGBB in the byte order red, green, blue, alpha: kSun, 0xFFF2C230, becomes F2 C2 30
// FF. The bitmap must have four bytes a pixel, with x and y inside it.
void Put(Bitmap& bitmap, int32_t x, int32_t y, uint32_t argb) {
  uint8_t* p = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride + 4 * x;
  p[0] = static_cast<uint8_t>(argb >> 16);
  p[1] = static_cast<uint8_t>(argb >> 8);
  p[2] = static_cast<uint8_t>(argb);
  p[3] = static_cast<uint8_t>(argb >> 24);
}

uint32_t Get(const Bitmap& bitmap, int32_t x, int32_t y) {
  const uint8_t* p = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.stride + 4 * x;
  return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// A picture icon: a grey frame round a white field with a yellow sun over green hills.
Bitmap DrawIcon() {
  const int32_t n = UriOfficeImage::kPlaceholderSize;
  Bitmap icon = Bitmap::Create(n, n, PixelFormat::Rgba32);
  for (int32_t y = 0; y < n; ++y) {
    for (int32_t x = 0; x < n; ++x) {
      uint32_t color = kField;
      if (x < 2 || y < 2 || x >= n - 2 || y >= n - 2) {
        color = kFrame;
      } else if ((x - 19) * (x - 19) + (y - 8) * (y - 8) <= 9) {
        color = kSun;
      } else if (y >= 20 - std::min(std::abs(x - 9), std::abs(x - 20)) / 2 + 0 && y > 15) {
        color = kHills;
      }
      Put(icon, x, y, color);
    }
  }
  return icon;
}

// Callers must go on with the returned image, which can be an earlier one from the cache instead
// of the one passed in. With no cache the image comes back as it is.
std::shared_ptr<OfficeImage> Cached(ImageCache* cache, std::shared_ptr<OfficeImage> image) {
  if (!cache) return image;
  const uint32_t crc = image->CalculateCrc32();
  if (std::shared_ptr<OfficeImage> cached = cache->GetImage(crc, *image)) return cached;
  cache->AddImage(image, crc);
  return image;
}

// At 96 dpi a pixel is 15 twips, so 28 pixels give 420. The product is taken in 64 bits because
// 1440 times a large size would overflow 32.
int32_t PixelsToTwips(int32_t pixels) { return static_cast<int32_t>(int64_t{pixels} * 1440 / 96); }

// Fetches on a worker thread; the picture is applied on the UI thread.
class UriOfficeImageLoadingTask final : public ITask {
 public:
  UriOfficeImageLoadingTask(std::shared_ptr<IUriStreamService> streams,
                            std::shared_ptr<UriOfficeImageUpdater> updater,
                            std::vector<std::u16string> uris, int32_t timeout,
                            std::shared_ptr<IUiDispatcher> dispatcher)
      : streams_(std::move(streams)),
        updater_(std::move(updater)),
        uris_(std::move(uris)),
        timeout_(timeout),
        dispatcher_(std::move(dispatcher)) {}

  enum class TaskCompletedStatus : uint8_t { Success, Fail, Cancelled };

  void Execute() override { Run(); }

  // On the worker thread: the first address that gives a picture.
  TaskCompletedStatus Run() {
    TaskCompletedStatus status = TaskCompletedStatus::Fail;
    try {
      for (const std::u16string& uri : uris_) {
        std::optional<std::vector<uint8_t>> bytes = streams_->AsyncGetStream(uri, timeout_, {});
        if (!bytes) continue;
        image_ = OfficeImage::CreateImage(*bytes);
        if (image_) status = TaskCompletedStatus::Success;
        // The first address that answers with bytes ends the search, even when they give no
        // picture; later addresses are tried only while the earlier ones return nothing.
        break;
      }
    } catch (const std::exception&) {
      image_.reset();  // bytes that are no picture: the placeholder stays
    }
    // Queued before the end is signalled: whoever waited for the end (a save) finds the
    // picture in the interface thread's queue.
    OnComplete(status);
    updater_->FinishLoading();
    return status;
  }

  // The picture is applied on the UI thread, where the document lives.
  void OnComplete(TaskCompletedStatus status) {
    if (status != TaskCompletedStatus::Success) return;
    std::shared_ptr<UriOfficeImageUpdater> updater = updater_;
    // The queued call holds the updater and the picture but no image. An image destroyed before it
    // runs has left the updater's list by then and is not touched.
    dispatcher_->Post([updater, image = std::move(image_)] { updater->ApplyLoadedImage(image); });
  }

 private:
  std::shared_ptr<IUriStreamService> streams_;
  std::shared_ptr<UriOfficeImageUpdater> updater_;
  std::vector<std::u16string> uris_;
  int32_t timeout_;
  std::shared_ptr<IUiDispatcher> dispatcher_;
  std::shared_ptr<OfficeImage> image_;
};

}  // namespace

void UriLoadingSignal::Set() {
  {
    // The flag changes under the lock so that a waiter between testing it and going to sleep
    // cannot miss the notification.
    std::lock_guard lock(mutex_);
    is_set_ = true;
  }
  set_.notify_all();
}

bool UriLoadingSignal::Wait(int32_t timeout_milliseconds) {
  std::unique_lock lock(mutex_);
  // The flag is tested before sleeping and after each wake-up, so an end signalled earlier returns
  // true at once. A negative time-out counts as 0 and only reads the flag.
  return set_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeout_milliseconds)),
                       [this] { return is_set_; });
}

void UriOfficeImageUpdater::RegisterImage(UriOfficeImage* image) {
  std::lock_guard lock(mutex_);
  list_.push_back(image);
}

void UriOfficeImageUpdater::UnregisterImage(UriOfficeImage* image) {
  std::lock_guard lock(mutex_);
  list_.erase(std::remove(list_.begin(), list_.end(), image), list_.end());
}

void UriOfficeImageUpdater::ApplyLoadedImage(const std::shared_ptr<OfficeImage>& image) {
  std::vector<UriOfficeImage*> images;
  {
    std::lock_guard lock(mutex_);
    // The images are called from a copy of the list, after the lock is released: taking the
    // picture raises events, and a handler that makes or frees an image of this updater needs the
    // same mutex.
    images = list_;
  }
  for (UriOfficeImage* target : images) target->ApplyLoadedImage(image);
}

void UriOfficeImageUpdater::FinishLoading() {
  std::lock_guard lock(mutex_);
  // The lock stays held here, so an image being destroyed on another thread waits in
  // UnregisterImage until its signal has been set.
  for (UriOfficeImage* image : list_) image->FinishLoading();
}

std::shared_ptr<OfficeImage> UriOfficeImage::CreatePlaceholderImage() {
  return OfficeImage::CreatePlaceholder(Picture::Decode(EncodePng(DrawIcon())));
}

std::shared_ptr<OfficeImage> UriOfficeImage::GetImagePlaceholder() {
  static const std::shared_ptr<OfficeImage> kPlaceholder = CreatePlaceholderImage();
  return kPlaceholder;
}

std::shared_ptr<OfficeImage> UriOfficeImage::GetPlaceholder(ImageCache* cache, int32_t width,
                                                            int32_t height) {
  // Each side falls back by itself: 0 x 100 becomes 28 x 100.
  const int32_t w = width > 0 ? width : kPlaceholderSize;
  const int32_t h = height > 0 ? height : kPlaceholderSize;
  const std::shared_ptr<OfficeImage> shared = GetImagePlaceholder();
  if (w == kPlaceholderSize && h == kPlaceholderSize) return Cached(cache, shared);
  // The icon stretched over the size with a black outline. The size comes from a document, so
  // it is held to what a picture may cost.
  if (w > DecodeLimits::kMaxDimension || h > DecodeLimits::kMaxDimension ||
      int64_t{w} * h > DecodePixelBudget())
    return Cached(cache, shared);
  const Bitmap& icon = shared->NativeImage()->Pixels();
  const Bitmap source = ConvertBitmap(icon, PixelFormat::Rgba32);
  Bitmap sized = Bitmap::Create(w, h, PixelFormat::Rgba32);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      // Nearest-pixel scaling: at width 56, column 55 reads 55 * 28 / 56 = 27, the icon's last. As
      // x stays below w, the index never reaches 28.
      Put(sized, x, y,
          edge ? 0xFF000000
               : Get(source, static_cast<int32_t>(int64_t{x} * kPlaceholderSize / w),
                     static_cast<int32_t>(int64_t{y} * kPlaceholderSize / h)));
    }
  }
  return Cached(cache, OfficeImage::CreatePlaceholder(Picture::Decode(EncodePng(sized))));
}

UriOfficeImage::UriOfficeImage(ImageCache* owner, const UriImageServices& services,
                               std::vector<std::u16string> uris, int32_t pixel_target_width,
                               int32_t pixel_target_height, bool async_image_loading,
                               int32_t timeout_milliseconds)
    : OfficeImageReference(owner, GetPlaceholder(owner, pixel_target_width, pixel_target_height)),
      pixel_target_width_(pixel_target_width),
      pixel_target_height_(pixel_target_height),
      uri_list_(std::move(uris)),
      updater_(std::make_shared<UriOfficeImageUpdater>()) {
  // Registration comes before any background fetch starts, since the updater delivers a loaded
  // picture only to images on its list.
  updater_->RegisterImage(this);
  if (!uri_list_.empty()) uri_ = uri_list_.front();
  if (!services.streams) return;
  const bool async = async_image_loading && services.thread_pool && services.dispatcher &&
                     services.streams->IsAsyncLoadingSupported(uri_);
  if (!async) {
    LoadSynchronously(*services.streams, timeout_milliseconds);
    return;
  }
  // The signal must exist before the task is queued: a quick worker would otherwise find none in
  // FinishLoading, and later waits would run to their time-out.
  end_loading_task_event_ = std::make_shared<UriLoadingSignal>();
  services.thread_pool->AddTask(std::make_shared<UriOfficeImageLoadingTask>(
      services.streams, updater_, uri_list_, timeout_milliseconds, services.dispatcher));
}

// Starts no fetch of its own: it shows the source's picture if loaded, else a placeholder at its
// own target size, and a fetch still running reaches it through the shared updater.
UriOfficeImage::UriOfficeImage(const UriOfficeImage& image, int32_t pixel_target_width,
                               int32_t pixel_target_height)
    : OfficeImageReference(image.Owner(), image.IsLoaded()
                                              ? image.SharedImage()
                                              : GetPlaceholder(image.Owner(), pixel_target_width,
                                                               pixel_target_height)),
      pixel_target_width_(pixel_target_width),
      pixel_target_height_(pixel_target_height),
      uri_list_(image.uri_list_),
      uri_(image.uri_),
      updater_(image.updater_),
      end_loading_task_event_(image.end_loading_task_event_) {
  updater_->RegisterImage(this);
  if (image.IsLoaded()) ApplyLoadedImage(image.SharedImage());
}

// Used by CreateCopy: shows the given image under the new cache but keeps the source's updater and
// signal, so a copy made before the picture arrives still gets it.
UriOfficeImage::UriOfficeImage(ImageCache& cache, std::shared_ptr<OfficeImage> image,
                               const UriOfficeImage& source)
    : OfficeImageReference(&cache, std::move(image)),
      pixel_target_width_(source.pixel_target_width_),
      pixel_target_height_(source.pixel_target_height_),
      suppress_store_placeholder_(source.suppress_store_placeholder_),
      uri_list_(source.uri_list_),
      uri_(source.uri_),
      updater_(source.updater_),
      end_loading_task_event_(source.end_loading_task_event_) {
  updater_->RegisterImage(this);
}

// The updater can outlive this image, held by a copy or the running task, so the plain pointer has
// to leave its list here.
UriOfficeImage::~UriOfficeImage() { updater_->UnregisterImage(this); }

void UriOfficeImage::LoadSynchronously(IUriStreamService& streams, int32_t timeout_milliseconds) {
  for (const std::u16string& uri : uri_list_) {
    std::optional<std::vector<uint8_t>> bytes = streams.GetStream(uri, timeout_milliseconds);
    if (!bytes) continue;
    try {
      if (std::shared_ptr<OfficeImage> image = OfficeImage::CreateImage(*bytes)) {
        ApplyLoadedImage(image);
      }
    } catch (const std::exception&) {
      // Bytes that are no picture: the placeholder stays.
    }
    return;
  }
}

bool UriOfficeImage::EnsureLoadComplete(int32_t timeout_milliseconds) const {
  const int32_t limit = OfficeImage::MaxLoadWaitMilliseconds();
  const int32_t wait = timeout_milliseconds < 0 ? limit : std::min(timeout_milliseconds, limit);
  // The signal tells that the fetch has ended, not that the picture is in place: that happens on
  // the UI thread, so the result can still be false while the picture waits in its queue.
  if (!IsLoaded() && end_loading_task_event_) end_loading_task_event_->Wait(wait);
  return IsLoaded();
}

std::unique_ptr<OfficeImageReference> UriOfficeImage::CreateCopy(
    ImageCache& cache, std::shared_ptr<OfficeImage> image) const {
  return std::unique_ptr<OfficeImageReference>(new UriOfficeImage(cache, std::move(image), *this));
}

void UriOfficeImage::SetImage(std::shared_ptr<OfficeImage> image) {
  Changing().Invoke();
  OfficeImageReference::SetImage(std::move(image));
  NativeImageChanged().Invoke(
      {PixelsToTwips(pixel_target_width_), PixelsToTwips(pixel_target_height_)});
}

void UriOfficeImage::ApplyLoadedImage(const std::shared_ptr<OfficeImage>& image) {
  std::shared_ptr<OfficeImage> cached = Cached(Owner(), image);
  // The address is set before SetImage so that handlers of its events find it. It is the first of
  // the list, even when a later one gave the picture.
  cached->SetUri(uri_);
  SetImage(std::move(cached));
}

void UriOfficeImage::FinishLoading() {
  if (end_loading_task_event_) end_loading_task_event_->Set();
}

}  // namespace qw
