#include "base/finally.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qw {
namespace {

// The function runs however the scope is left; its own failure reaches the caller only when
// nothing else is failing already.
TEST(Finally, RunsOnEveryWayOutAndNeverHidesTheFailureLeaving) {
  struct Case {
    bool work_fails;
    bool undo_fails;
    const char* caught;  // what leaves the scope, "" for nothing
  };
  for (const Case& c : {Case{false, false, ""}, Case{false, true, "undo"},
                        Case{true, false, "work"}, Case{true, true, "work"}}) {
    int runs = 0;
    std::string caught;
    try {
      Finally undo([&] {
        ++runs;
        if (c.undo_fails) throw std::runtime_error("undo");
      });
      if (c.work_fails) throw std::runtime_error("work");
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    EXPECT_EQ(runs, 1) << c.work_fails << c.undo_fails;
    EXPECT_EQ(caught, c.caught) << c.work_fails << c.undo_fails;
  }
}

}  // namespace
}  // namespace qw
