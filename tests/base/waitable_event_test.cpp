/*
 * Checks which waits consume a signal: an automatic event is cleared by the wait that takes it, a
 * manual one stays set until Reset. Most waits have a zero limit and so merely poll; the last test
 * blocks a second thread and relies on Set being remembered if it comes before the wait.
 */
#include "base/waitable_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace qw {
namespace {

using std::chrono::milliseconds;

TEST(WaitableEvent, AutoResetIsTakenByOneWaitManualStays) {
  WaitableEvent automatic(EventResetMode::Auto, true);
  EXPECT_TRUE(automatic.Wait(milliseconds(0)));
  EXPECT_FALSE(automatic.Wait(milliseconds(0)));

  WaitableEvent manual(EventResetMode::Manual, false);
  manual.Set();
  EXPECT_TRUE(manual.Wait(milliseconds(0)));
  EXPECT_TRUE(manual.Wait(milliseconds(0)));
  manual.Reset();
  EXPECT_FALSE(manual.IsSet());
}

TEST(WaitableEvent, WaitAnyAnswersLowestSignalledIndexAndTakesOnlyIt) {
  WaitableEvent a(EventResetMode::Manual, false);
  WaitableEvent b(EventResetMode::Auto, true);
  WaitableEvent c(EventResetMode::Auto, true);
  EXPECT_EQ(WaitAny({&a, &b, &c}, milliseconds(0)), 1);
  // b was taken; c, which lost, is still signalled.
  EXPECT_FALSE(b.IsSet());
  EXPECT_TRUE(c.IsSet());
  a.Set();
  // Both a and c are signalled now; a wins with index 0 and, being manual, stays set.
  EXPECT_EQ(WaitAny({&a, &b, &c}, milliseconds(0)), 0);
  EXPECT_TRUE(a.IsSet());
}

TEST(WaitableEvent, WaitAnyTimesOutWhenNothingIsSignalled) {
  WaitableEvent a(EventResetMode::Manual, false);
  EXPECT_EQ(WaitAny({&a}, milliseconds(5)), kWaitTimeout);
}

TEST(WaitableEvent, WaitWithoutLimitWakesWhenAnotherThreadSets) {
  WaitableEvent ready(EventResetMode::Auto, false);
  WaitableEvent done(EventResetMode::Manual, false);
  std::atomic<int32_t> seen{-2};
  // The answer is a place in this list, so ready gives 1.
  std::thread waiter([&] { seen = WaitAny({&done, &ready}); });
  ready.Set();
  waiter.join();
  EXPECT_EQ(seen.load(), 1);
  EXPECT_FALSE(ready.IsSet());
}

}  // namespace
}  // namespace qw
