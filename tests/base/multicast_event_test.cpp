/*
 * Checks a multicast event whose handlers run in the order they were added and are removed by the
 * token Add returned. The second test edits the list from inside a running handler.
 */
#include "base/multicast_event.h"

#include <gtest/gtest.h>

#include <vector>

namespace qw {
namespace {

TEST(MulticastEvent, HandlersRunInOrderAndTokensRemoveThem) {
  MulticastEvent<int> event;
  std::vector<int> calls;
  EventToken first = event.Add([&](int v) { calls.push_back(v); });
  event.Add([&](int v) { calls.push_back(v * 10); });
  event.Invoke(1);
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 20}));
}

TEST(MulticastEvent, HandlersMayChangeTheListWhileRunning) {
  MulticastEvent<> event;
  std::vector<int> calls;
  EventToken second = 0;
  event.Add([&] {
    calls.push_back(1);
    // Captured by reference, so it reads the token assigned below, before the first Invoke.
    event.Remove(second);                    // not yet run: skipped
    event.Add([&] { calls.push_back(3); });  // runs from the next invocation on
  });
  second = event.Add([&] { calls.push_back(2); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  // The handler added last time now records 3; the one added during this round stays silent.
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

}  // namespace
}  // namespace qw
