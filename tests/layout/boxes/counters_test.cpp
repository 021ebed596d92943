/*
 * Checks the numbering of references by their position in the text. A counter hands the next
 * number to a position it has not seen and gives a known position its old number again, so laying
 * out the same text twice does not shift the numbers. ResetFrom drops what lies from a position
 * on, and Counters passes such resets to the counters registered with it.
 */
#include "layout/boxes/counters.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

// A counter that numbered references at 10, 20 and 30.
Counter NumberedCounter() {
  Counter counter;
  // Needed for numbering from 1: without a Reset the first number is 0.
  counter.Reset();
  EXPECT_EQ(counter.Increment(10), 1);
  EXPECT_EQ(counter.Increment(20), 2);
  EXPECT_EQ(counter.Increment(30), 3);
  return counter;
}

TEST(Counter, ReferenceAtAKnownPositionKeepsItsNumber) {
  Counter counter = NumberedCounter();
  EXPECT_EQ(counter.Increment(20), 2);
  EXPECT_EQ(counter.Count(), 3);
  // LastValue is the number the next new position will get, one above that of the last item.
  EXPECT_EQ(counter.LastValue(), 4);
  EXPECT_EQ(counter.LastItem(), (CounterItem{30, 3}));
}

TEST(Counter, ResetFromForgetsNumbersAtAndAfterThePosition) {
  const struct {
    int32_t from;
    int32_t count_left;
    int32_t last_value;
    int32_t next_at, next_value;
  } cases[] = {
      {25, 2, 3, 30, 3},  // between two items
      {20, 1, 2, 20, 2},  // at an item: it goes too
      {5, 0, 1, 10, 1},   // before all
      {40, 3, 4, 40, 4},  // after all: nothing changes
  };
  for (const auto& c : cases) {
    Counter counter = NumberedCounter();
    // From 25 only the item at 30 goes; two are left and the next number falls back from 4 to 3.
    counter.ResetFrom(c.from);
    SCOPED_TRACE(c.from);
    EXPECT_EQ(counter.Count(), c.count_left);
    EXPECT_EQ(counter.LastValue(), c.last_value);
    EXPECT_EQ(counter.Increment(c.next_at), c.next_value);
  }
}

TEST(Counter, NeverResetCounterStartsAtZeroAndAStartingNumberApplies) {
  Counter counter;
  EXPECT_EQ(counter.LastItem(), CounterItem{});
  EXPECT_EQ(counter.Increment(7), 0);
  Counter per_page = NumberedCounter();
  // Changes only the next number; the items already kept stay and are still found by position.
  per_page.SetLastValue(1);  // a new page restarts the numbering
  EXPECT_EQ(per_page.Increment(40), 1);
  EXPECT_EQ(per_page.Increment(10), 1);  // earlier pages keep theirs
  EXPECT_EQ(per_page.Increment(30), 3);
}

TEST(Counters, RegisteredCountersAreResetTogether) {
  Counters counters;
  Counter& notes = counters.RegisterCounter(kFootNotesCounterId);
  EXPECT_EQ(counters.GetCounter(kFootNotesCounterId), &notes);
  EXPECT_EQ(counters.GetCounter(u"unknown"), nullptr);
  counters.Reset();
  notes.Increment(10);
  notes.Increment(20);
  counters.ResetFrom(15);
  // The note at 20 is gone, the one at 10 keeps number 1, so 2 comes next.
  EXPECT_EQ(notes.LastValue(), 2);
  counters.UnregisterCounter(kFootNotesCounterId);
  // Removing an id that is no longer registered must pass quietly.
  counters.UnregisterCounter(kFootNotesCounterId);
  EXPECT_EQ(counters.GetCounter(kFootNotesCounterId), nullptr);
}

}  // namespace
}  // namespace qw
