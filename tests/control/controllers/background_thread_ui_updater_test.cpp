#include "control/controllers/background_thread_ui_updater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/ui_dispatcher.h"
#include "control/controllers/ui_thread_sync_service.h"

namespace qw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UIUpdaterTest : public ::testing::Test {
 protected:
  ProcedureRef Logs(const std::string& text) {
    return MakeProcedure([this, text] { log_.push_back(text); });
  }
  QueueUiDispatcher dispatcher_;
  UIThreadSyncService service_{dispatcher_};
  WindowBoundUIUpdater updater_{service_};
  std::vector<std::string> log_;
  const int owner_ = 0;
  const int other_owner_ = 0;
};

TEST_F(UIUpdaterTest, RepeatedRequestWhileDeferredRunsOnceAfterTheWindowExists) {
  const ProcedureRef redraw = Logs("redraw");
  for (int i = 0; i < 3; ++i) updater_.UpdateUI(&owner_, redraw);
  dispatcher_.RunPending();
  EXPECT_THAT(log_, IsEmpty());  // no window yet
  updater_.OnWindowCreated();
  dispatcher_.RunPending();
  EXPECT_THAT(log_, ElementsAre("redraw"));
}

TEST_F(UIUpdaterTest, DeferredRequestsRunInTheOrderOfTheirLatestRequest) {
  const ProcedureRef a = Logs("A");
  const ProcedureRef b = Logs("B");
  updater_.UpdateUI(&owner_, a);
  updater_.UpdateUI(&owner_, b);
  updater_.UpdateUI(&owner_, a);
  updater_.UpdateUI(&owner_, Logs("A"));  // another instance is another request
  updater_.UpdateUI(&other_owner_, b);    // and so is another owner
  updater_.OnWindowCreated();
  dispatcher_.RunPending();
  EXPECT_THAT(log_, ElementsAre("B", "A", "A", "B"));
}

TEST_F(UIUpdaterTest, WithAWindowEveryRequestIsQueuedAndDeferredAgainWithoutIt) {
  updater_.OnWindowCreated();
  EXPECT_TRUE(updater_.HasWindow());
  const ProcedureRef caret = Logs("caret");
  updater_.UpdateUI(&owner_, caret);
  updater_.UpdateUI(&owner_, caret);
  dispatcher_.RunPending();
  EXPECT_THAT(log_, ElementsAre("caret", "caret"));

  updater_.OnWindowDestroyed();
  EXPECT_FALSE(updater_.HasWindow());
  updater_.UpdateUI(&owner_, caret);
  dispatcher_.RunPending();
  EXPECT_EQ(log_.size(), 2u);
  updater_.OnWindowCreated();
  dispatcher_.RunPending();
  EXPECT_EQ(log_.size(), 3u);
}

TEST_F(UIUpdaterTest, NothingAnOwnerPostedRunsAfterItUnsubscribes) {
  updater_.OnWindowCreated();
  updater_.UpdateUI(&owner_, Logs("mine 1"));
  updater_.UpdateUI(&other_owner_, Logs("theirs"));
  updater_.UpdateUI(&owner_, Logs("mine 2"));
  service_.Unsubscribe(&owner_);
  dispatcher_.RunPending();
  EXPECT_THAT(log_, ElementsAre("theirs"));
}

TEST_F(UIUpdaterTest, NothingRunsAfterTermination) {
  updater_.OnWindowCreated();
  updater_.UpdateUI(&owner_, Logs("queued before"));
  service_.Terminate();
  updater_.UpdateUI(&owner_, Logs("asked after"));
  dispatcher_.RunPending();
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(UIUpdaterTest, WorkFromAnotherThreadRunsOnTheInterfaceThread) {
  std::vector<std::thread::id> ran_on;
  const ProcedureRef record = MakeProcedure([&] { ran_on.push_back(std::this_thread::get_id()); });
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) updater_.UpdateUI(&owner_, record);
  });
  updater_.OnWindowCreated();  // may switch while the worker asks
  worker.join();
  dispatcher_.RunPending();
  ASSERT_FALSE(ran_on.empty());
  for (std::thread::id id : ran_on) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(UIThreadSyncService, AFailingItemGoesToTheHandlerAndTheQueueGoesOn) {
  QueueUiDispatcher dispatcher;
  UIThreadSyncService service(dispatcher);
  const int guard = 0;
  const void* failed_guard = nullptr;
  service.SetExceptionHandler([&](const void* g, std::exception_ptr) { failed_guard = g; });
  bool later_ran = false;
  service.EnqueueInvokeInUIThread(&guard, [] { throw std::runtime_error("failed"); });
  service.EnqueueInvokeInUIThread(nullptr, [&] { later_ran = true; });
  dispatcher.RunPending();
  EXPECT_EQ(failed_guard, &guard);
  EXPECT_TRUE(later_ran);
}

TEST(UIThreadSyncService, WorkPostedByAServiceThatIsGoneDoesNothing) {
  QueueUiDispatcher dispatcher;
  bool ran = false;
  {
    UIThreadSyncService service(dispatcher);
    service.EnqueueInvokeInUIThread(nullptr, [&] { ran = true; });
  }
  dispatcher.RunPending();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace qw
