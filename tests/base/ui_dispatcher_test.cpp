/*
 * Drives a queue of closures that runs just when the test pumps it, first on one thread and then
 * with a worker that blocks in Send. The closures record what ran in captured locals, which the
 * checks then read. In the worker test the pump has to come before the join, because the worker
 * cannot finish until its sends have been run for it.
 */
#include "base/ui_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qw {
namespace {

// Long enough never to end a wait on a loaded machine; a broken dispatcher fails rather than hangs.
constexpr std::chrono::milliseconds kLimit = std::chrono::seconds(20);

TEST(QueueUiDispatcher, PostedWorkRunsInOrderOnlyWhenPumped) {
  QueueUiDispatcher dispatcher;
  std::vector<int> ran;
  dispatcher.Post([&] { ran.push_back(1); });
  dispatcher.Post([&] {
    ran.push_back(2);
    dispatcher.Post([&] { ran.push_back(3); });  // posted while pumping: runs in the same pump
  });
  EXPECT_TRUE(ran.empty());
  dispatcher.RunPending();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(QueueUiDispatcher, StepUntilRunsWorkOneAtATimeAndLeavesTheRestPending) {
  QueueUiDispatcher dispatcher;
  std::vector<int> ran;
  EXPECT_FALSE(dispatcher.RunOne());
  for (int i = 1; i <= 3; ++i) dispatcher.Post([&ran, i] { ran.push_back(i); });
  EXPECT_TRUE(dispatcher.RunOne());
  EXPECT_EQ(ran, (std::vector<int>{1}));
  // The condition holds after item 2, so stepping ends with 3 still queued for RunPending.
  dispatcher.StepUntil([&] { return ran.size() == 2; });
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  dispatcher.RunPending();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(QueueUiDispatcher, SendRunsAtOnceOnTheInterfaceThread) {
  QueueUiDispatcher dispatcher;
  bool ran = false;
  dispatcher.Send([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(QueueUiDispatcher, SendFromAWorkerWaitsForThePumpAndPassesOnWhatWasThrown) {
  QueueUiDispatcher dispatcher;
  std::atomic<bool> returned{false};
  std::thread::id ran_on;
  std::string failure;
  std::thread worker([&] {
    dispatcher.Send([&] { ran_on = std::this_thread::get_id(); });
    try {
      dispatcher.Send([] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
    returned = true;
  });
  // Waits until the worker's first Send is queued. Nothing has been pumped yet, so the worker is
  // still held there and returned must be false.
  ASSERT_TRUE(dispatcher.WaitForPending(kLimit));
  EXPECT_FALSE(returned);
  EXPECT_TRUE(dispatcher.PumpUntil([&] { return returned.load(); }, kLimit));
  worker.join();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(failure, "refused");
}

}  // namespace
}  // namespace qw
