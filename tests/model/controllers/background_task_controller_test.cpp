/*
 * Runs BackgroundTaskController and TaskDispatcher on real worker threads. Small ITask classes
 * report back through a promise or an atomic counter, and both tests keep the dispatcher in an
 * inner scope, so its destructor has finished before the final counts are read.
 */
#include "model/controllers/background_task_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace qw {
namespace {

class RecordingTask final : public ITask {
 public:
  void Execute() override {
    // Counted before the promise is set, so a caller released by the future already sees the run.
    ++runs;
    thread.set_value(std::this_thread::get_id());
  }
  std::atomic<int> runs = 0;
  std::promise<std::thread::id> thread;
};

class ThrowingTask final : public ITask {
 public:
  void Execute() override { throw std::runtime_error("task failed"); }
};

TEST(BackgroundTaskController, RunsEachTaskOnceOnAWorkerThread) {
  auto task = std::make_shared<RecordingTask>();
  std::future<std::thread::id> ran_on = task->thread.get_future();
  {
    TaskDispatcher dispatcher(1);
    BackgroundTaskController controller(dispatcher);
    controller.AddTask(std::make_shared<ThrowingTask>());  // must not stop the worker
    controller.AddTask(task);
    EXPECT_NE(ran_on.get(), std::this_thread::get_id());
  }  // the dispatcher joins its worker here
  EXPECT_EQ(task->runs, 1);
}

TEST(BackgroundTaskController, QueuedTasksFinishBeforeTheDispatcherStops) {
  // Declared outside the inner scope because the tasks hold a reference to it.
  std::atomic<int> done = 0;
  class CountingTask final : public ITask {
   public:
    explicit CountingTask(std::atomic<int>& done) : done_(done) {}
    void Execute() override { ++done_; }

   private:
    std::atomic<int>& done_;
  };
  {
    TaskDispatcher dispatcher(2);
    for (int i = 0; i < 50; ++i) dispatcher.Run(std::make_shared<CountingTask>(done));
  }
  EXPECT_EQ(done, 50);
}

}  // namespace
}  // namespace qw
