// A picture a document names by address: it shows a placeholder of the size the document wants
// until the picture has been fetched (at once, or on a worker thread and applied on the UI
// thread), and every copy of it follows when the picture arrives.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/images/office_image.h"

namespace qw {

class IThreadPoolService;
class IUiDispatcher;
class IUriStreamService;
class UriOfficeImage;

// What fetching needs from the document's services; any of them may be missing.
struct UriImageServices {
  std::shared_ptr<IUriStreamService> streams;
  // Without a thread pool (a document without an editing control) pictures load at once.
  std::shared_ptr<IThreadPoolService> thread_pool;
  // Where a picture fetched on a worker thread is applied; without one, loading is synchronous.
  // A fetch that is still running holds it, so it may be gone from the services by then.
  std::shared_ptr<IUiDispatcher> dispatcher;
};

// Set once the fetch has ended (with or without a picture); stays set.
class UriLoadingSignal {
 public:
  void Set();
  bool Wait(int32_t timeout_milliseconds);

 private:
  std::mutex mutex_;
  std::condition_variable set_;
  bool is_set_ = false;
};

class IUriOfficeImageUpdater {
 public:
  virtual ~IUriOfficeImageUpdater() = default;
  virtual void RegisterImage(UriOfficeImage* image) = 0;
  virtual void UnregisterImage(UriOfficeImage* image) = 0;
  virtual void ApplyLoadedImage(const std::shared_ptr<OfficeImage>& image) = 0;
  virtual void FinishLoading() = 0;
};

// The images that show one fetched picture: the original and its copies.
class UriOfficeImageUpdater final : public IUriOfficeImageUpdater {
 public:
  void RegisterImage(UriOfficeImage* image) override;
  void UnregisterImage(UriOfficeImage* image) override;
  // On the UI thread: every registered image takes the picture.
  void ApplyLoadedImage(const std::shared_ptr<OfficeImage>& image) override;
  // On the worker thread, when the fetch has ended: every image's signal is set.
  void FinishLoading() override;

 private:
  std::mutex mutex_;  // the worker walks the list while the UI thread copies and frees images
  std::vector<UriOfficeImage*> list_;
};

class UriOfficeImage final : public OfficeImageReference {
 public:
  static constexpr int32_t kPlaceholderSize = 28;

  // Shows the placeholder for the target size (from `owner`) and fetches the first address of
  // `uris` that gives a picture. `uris` holds at least one address.
  UriOfficeImage(ImageCache* owner, const UriImageServices& services,
                 std::vector<std::u16string> uris, int32_t pixel_target_width,
                 int32_t pixel_target_height, bool async_image_loading,
                 int32_t timeout_milliseconds);
  // Another view of the same addresses at another target size.
  UriOfficeImage(const UriOfficeImage& image, int32_t pixel_target_width,
                 int32_t pixel_target_height);
  ~UriOfficeImage() override;

  int32_t PixelTargetWidth() const { return pixel_target_width_; }
  int32_t PixelTargetHeight() const { return pixel_target_height_; }
  const std::u16string& Uri() const { return uri_; }
  bool SuppressStorePlaceholder() const { return suppress_store_placeholder_; }
  void SetSuppressStorePlaceholder(bool value) { suppress_store_placeholder_ = value; }

  // Waits for a running fetch at most that long (a negative time-out is the longest wait,
  // OfficeImage::MaxLoadWaitMilliseconds); true when the picture is there.
  bool EnsureLoadComplete(int32_t timeout_milliseconds) const override;
  std::unique_ptr<OfficeImageReference> CreateCopy(
      ImageCache& cache, std::shared_ptr<OfficeImage> image) const override;
  // Raises the reference's changing event, points at the image, then raises the changed event
  // with the target size in twips (at 96 dpi).
  void SetImage(std::shared_ptr<OfficeImage> image) override;
  // The fetched picture becomes this image's (shared through the cache).
  void ApplyLoadedImage(const std::shared_ptr<OfficeImage>& image);
  void FinishLoading();

  // The 28 x 28 picture icon shown while a picture is missing: made anew, and once for all.
  static std::shared_ptr<OfficeImage> CreatePlaceholderImage();
  static std::shared_ptr<OfficeImage> GetImagePlaceholder();
  // The placeholder at a size (each side the target when positive), shared through the cache.
  static std::shared_ptr<OfficeImage> GetPlaceholder(ImageCache* cache, int32_t width,
                                                     int32_t height);

 private:
  UriOfficeImage(ImageCache& cache, std::shared_ptr<OfficeImage> image,
                 const UriOfficeImage& source);
  void LoadSynchronously(IUriStreamService& streams, int32_t timeout_milliseconds);

  int32_t pixel_target_width_ = 0;
  int32_t pixel_target_height_ = 0;
  bool suppress_store_placeholder_ = false;
  std::vector<std::u16string> uri_list_;
  std::u16string uri_;
  std::shared_ptr<UriOfficeImageUpdater> updater_;
  // Shared with every copy and view of the fetch: each waits for it, also once the image it was
  // made from (or a copy made from it, the clipboard's or the printer's) is gone.
  std::shared_ptr<UriLoadingSignal> end_loading_task_event_;
};

}  // namespace qw
