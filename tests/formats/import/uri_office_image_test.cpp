/*
 * Checks a picture that is loaded from a list of addresses, with a placeholder shown until one of
 * them succeeds. With a thread pool the work has two steps: a task fetches the bytes, then a job
 * on the dispatcher's queue puts the picture in place. Waiting covers only the first step, so
 * EnsureLoadComplete can return false after a successful fetch. Clones and views of another size
 * share the fetch and its result.
 */
#include "model/fields/uri_office_image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <vector>

#include "base/ui_dispatcher.h"
#include "formats/import/table_uri_streams.h"
#include "model/controllers/background_task_controller.h"
#include "model/fields/uri_stream_service.h"

namespace qw {
namespace {

using TableStreams = TableUriStreams;

class UriOfficeImageTest : public ::testing::Test {
 protected:
  UriOfficeImageTest() {
    streams_->files[u"pic.png"] = EncodePng(Bitmap::Create(6, 4, PixelFormat::Rgb24));
    streams_->files[u"junk"] = {1, 2, 3};
  }
  std::shared_ptr<TableStreams> streams_ = std::make_shared<TableStreams>();
  ImageCache cache_;
};

TEST_F(UriOfficeImageTest, FailedAddressesShowAPlaceholderOfTheTargetSize) {
  UriImageServices services{.streams = streams_};
  UriOfficeImage sized(&cache_, services, {u"missing.png", u"junk"}, 40, 30, false, 1000);
  EXPECT_FALSE(sized.IsLoaded());
  EXPECT_EQ(sized.SizeInPixels(), (Size{40, 30}));
  EXPECT_EQ(sized.Uri(), u"missing.png");
  // Both addresses were tried: the first has no bytes, and the second has bytes that are not a
  // picture. Checked here because the images made below add requests of their own.
  EXPECT_EQ(streams_->calls, 2);
  UriOfficeImage unsized(&cache_, services, {u"missing.png"}, 0, 0, false, 1000);
  EXPECT_EQ(unsized.SizeInPixels(), (Size{28, 28}));
  UriOfficeImage again(&cache_, services, {u"other.png"}, 40, 30, false, 1000);
  EXPECT_EQ(&again.Image(), &sized.Image());  // placeholders of one size are shared
  UriOfficeImage nothing(&cache_, UriImageServices{}, {u"pic.png"}, 0, 0, false, 1000);
  EXPECT_FALSE(nothing.IsLoaded());
}

TEST_F(UriOfficeImageTest, LoadsBeforeTheConstructorReturnsWithoutAThreadPool) {
  auto dispatcher = std::make_shared<QueueUiDispatcher>();
  UriImageServices services{.streams = streams_, .dispatcher = dispatcher};
  int changed = 0;
  UriOfficeImage image(&cache_, services, {u"missing.png", u"pic.png"}, 12, 8, true, 1000);
  // Loading was asked to be asynchronous, but without a pool it happens in place, and nothing has
  // to be pumped from the dispatcher's queue.
  EXPECT_TRUE(image.IsLoaded());
  EXPECT_EQ(image.SizeInPixels(), (Size{6, 4}));
  // The address stays the first one listed, even though the picture came from the second.
  EXPECT_EQ(image.Image().Uri(), u"missing.png");
  (void)changed;
}

TEST_F(UriOfficeImageTest, FetchRunsOnATaskAndIsAppliedThroughTheDispatcher) {
  auto queue = std::make_shared<QueueUiDispatcher>();
  QueueUiDispatcher& dispatcher = *queue;
  TaskDispatcher workers(1);
  auto pool = std::make_shared<BackgroundTaskController>(workers);
  UriImageServices services{.streams = streams_, .thread_pool = pool, .dispatcher = queue};
  UriOfficeImage image(&cache_, services, {u"pic.png"}, 12, 8, true, 1000);
  Size desired{-1, -1};
  // Adding the handler after construction misses nothing, since the picture is applied only when
  // this thread pumps the queue.
  EventToken token = image.NativeImageChanged().Add([&](Size size) { desired = size; });
  auto copy = image.Clone(cache_);
  EXPECT_FALSE(copy->EnsureLoadComplete(5000));  // the fetch ends; applying waits
  EXPECT_FALSE(image.IsLoaded());  // fetched, not yet applied: that is the UI thread's
  ASSERT_TRUE(dispatcher.PumpUntil([&] { return image.IsLoaded(); }, std::chrono::seconds(10)));
  EXPECT_EQ(image.SizeInPixels(), (Size{6, 4}));
  EXPECT_TRUE(copy->IsLoaded());
  EXPECT_EQ(&copy->Image(), &image.Image());
  // The event reports the target size, not that of the loaded picture: 12 x 8 at 15 units a pixel
  // gives 180 x 120, where 6 x 4 would give 90 x 60.
  EXPECT_EQ(desired, (Size{180, 120}));
  // The handler writes to a local that is destroyed before the image, so it must not stay
  // attached.
  image.NativeImageChanged().Remove(token);
}

// Keeps the tasks until the test runs them.
class HeldPool final : public IThreadPoolService {
 public:
  void AddTask(std::shared_ptr<ITask> task) override { tasks.push_back(std::move(task)); }
  std::vector<std::shared_ptr<ITask>> tasks;
};

TEST_F(UriOfficeImageTest, TheLongestWaitLastsUntilTheFetchEndsAndFindsThePictureQueued) {
  auto queue = std::make_shared<QueueUiDispatcher>();
  auto pool = std::make_shared<HeldPool>();
  UriImageServices services{.streams = streams_, .thread_pool = pool, .dispatcher = queue};
  UriOfficeImage image(&cache_, services, {u"pic.png"}, 0, 0, true, 1000);
  ASSERT_EQ(pool->tasks.size(), 1u);
  std::future<bool> waited =
      std::async(std::launch::async, [&image] { return image.EnsureLoadComplete(-1); });
  // A negative time-out is the longest wait, not none: it lasts while the fetch has not run.
  EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  pool->tasks.front()->Execute();
  EXPECT_FALSE(waited.get());  // fetched; placing it is the interface thread's
  // One queued job puts the picture in place, and it runs on this thread.
  EXPECT_TRUE(queue->RunOne());
  EXPECT_TRUE(image.IsLoaded());
}

TEST_F(UriOfficeImageTest, TheImageAndItsViewsStillWaitForTheFetchOnceACopyOfItIsGone) {
  auto queue = std::make_shared<QueueUiDispatcher>();
  auto pool = std::make_shared<HeldPool>();
  UriImageServices services{.streams = streams_, .thread_pool = pool, .dispatcher = queue};
  UriOfficeImage image(&cache_, services, {u"pic.png"}, 0, 0, true, 1000);
  ASSERT_EQ(pool->tasks.size(), 1u);
  // A copy (the clipboard's, the printer's) made and freed before the fetch has run.
  image.Clone(cache_).reset();
  const UriOfficeImage view(image, 12, 8);
  std::future<bool> original =
      std::async(std::launch::async, [&image] { return image.EnsureLoadComplete(-1); });
  std::future<bool> other_size =
      std::async(std::launch::async, [&view] { return view.EnsureLoadComplete(-1); });
  EXPECT_EQ(original.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // No further delay is needed, as this wait was already running during the 200 ms above.
  EXPECT_EQ(other_size.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  pool->tasks.front()->Execute();
  EXPECT_FALSE(original.get());
  EXPECT_FALSE(other_size.get());
  EXPECT_TRUE(queue->RunOne());
  EXPECT_TRUE(image.IsLoaded());
  EXPECT_TRUE(view.IsLoaded());
}

}  // namespace
}  // namespace qw
