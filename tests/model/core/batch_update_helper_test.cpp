#include "model/core/batch_update_helper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace qw {
namespace {

// Records every notification as one letter: F first begin, B begin, E end, L last end,
// C cancel, X last cancel; lower case when the helper was locked at that moment.
class RecordingHandler : public IBatchUpdateHandler {
 public:
  RecordingHandler() : helper(this) {}

  void OnFirstBeginUpdate() override { Note('F', on_first_begin); }
  void OnBeginUpdate() override { Note('B', nullptr); }
  void OnEndUpdate() override { Note('E', nullptr); }
  void OnLastEndUpdate() override { Note('L', on_last_end); }
  void OnCancelUpdate() override { Note('C', nullptr); }
  void OnLastCancelUpdate() override { Note('X', nullptr); }

  BatchUpdateHelper helper;
  std::string log;
  std::function<void()> on_first_begin;
  std::function<void()> on_last_end;

 private:
  void Note(char c, const std::function<void()>& action) {
    log += helper.IsUpdateLocked() ? static_cast<char>(c - 'A' + 'a') : c;
    if (action) action();
  }
};

struct SequenceCase {
  const char* calls;  // b begin, e end, c cancel
  const char* notifications;
  int32_t depth;
};

TEST(BatchUpdateHelper, TurnsNestedCallsIntoOneFirstAndOneLastNotification) {
  const SequenceCase cases[] = {
      {"bbee", "FBbeeL", 0},  // the inner calls notify with the helper already locked
      {"e", "", 0},           // an unmatched end notifies nothing
      {"c", "", 0},
      {"bbce", "FBbceL", 0},  // the last call decides which last
                              // notification fires
      {"bbec", "FBbecX", 0},
      {"bbe", "FBbe", 1},
      {"beee", "FBeL", 0},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.calls);
    RecordingHandler h;
    for (const char* p = c.calls; *p; ++p) {
      if (*p == 'b') h.helper.BeginUpdate();
      if (*p == 'e') h.helper.EndUpdate();
      if (*p == 'c') h.helper.CancelUpdate();
    }
    EXPECT_EQ(h.log, c.notifications);
    EXPECT_EQ(h.helper.SuspendUpdateCount(), c.depth);
  }
}

TEST(BatchUpdateHelper, IgnoresCallsMadeFromTheFirstAndLastNotifications) {
  RecordingHandler h;
  h.on_first_begin = [&] {
    EXPECT_TRUE(h.helper.OverlappedTransaction());
    h.helper.BeginUpdate();
    h.helper.EndUpdate();
  };
  h.on_last_end = [&] {
    h.helper.BeginUpdate();
    h.helper.EndUpdate();
  };
  h.helper.BeginUpdate();
  h.helper.EndUpdate();
  EXPECT_EQ(h.log, "FBeL");
  EXPECT_EQ(h.helper.SuspendUpdateCount(), 0);
  EXPECT_FALSE(h.helper.OverlappedTransaction());
}

TEST(BatchUpdateHelper, StaysUsableAfterAFailingNotification) {
  RecordingHandler h;
  h.on_first_begin = [] { throw std::runtime_error("first"); };
  EXPECT_THROW(h.helper.BeginUpdate(), std::runtime_error);
  EXPECT_EQ(h.helper.SuspendUpdateCount(), 0);
  EXPECT_FALSE(h.helper.OverlappedTransaction());

  h.on_first_begin = nullptr;
  h.on_last_end = [] { throw std::runtime_error("last"); };
  h.helper.BeginUpdate();
  EXPECT_THROW(h.helper.EndUpdate(), std::runtime_error);
  EXPECT_FALSE(h.helper.OverlappedTransaction());
  h.on_last_end = nullptr;
  h.log.clear();
  h.helper.BeginUpdate();
  h.helper.EndUpdate();
  EXPECT_EQ(h.log, "FBeL");
}

// A handler that owns a one-batch helper and frees it at the last end, as the formatting objects
// do; the sanitizers catch any touch of the freed helper.
class SelfFreeingHandler : public IBatchUpdateHandler {
 public:
  std::unique_ptr<BatchUpdateHelper> helper = std::make_unique<BatchUpdateHelper>(
      this, BatchUpdateHelper::LifetimeStrategy::FreeAfterTransaction);
  int last_ends = 0;

  void OnFirstBeginUpdate() override {}
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override {
    ++last_ends;
    helper.reset();
  }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override { helper.reset(); }
};

TEST(BatchUpdateHelper, OneBatchHelperMayBeFreedByItsLastNotification) {
  SelfFreeingHandler h;
  h.helper->BeginUpdate();
  h.helper->BeginUpdate();
  h.helper->EndUpdate();
  h.helper->EndUpdate();
  EXPECT_EQ(h.last_ends, 1);
  EXPECT_EQ(h.helper, nullptr);
}

// The scope closes the bracket on every way out: ended when left normally, and when left by an
// exception ended or, if asked, cancelled; an exception from the closing call never replaces the
// one already leaving.
TEST(UpdateScope, ClosesTheBracketOnEveryWayOut) {
  struct Case {
    bool cancel_on_failure;
    bool fails;
    const char* notifications;
  };
  for (const Case& c : {Case{false, false, "FBeL"}, Case{false, true, "FBeL"},
                        Case{true, false, "FBeL"}, Case{true, true, "FBcX"}}) {
    RecordingHandler h;
    try {
      std::optional<UpdateScope<BatchUpdateHelper>> update;
      if (c.cancel_on_failure)
        update.emplace(h.helper, UpdateScope<BatchUpdateHelper>::CancelOnFailure{});
      else
        update.emplace(h.helper);
      h.on_last_end = [] { throw std::runtime_error("closing failed"); };
      if (c.fails) throw std::logic_error("work failed");
      h.on_last_end = nullptr;
    } catch (const std::logic_error&) {
      EXPECT_TRUE(c.fails);
    }
    EXPECT_EQ(h.log, c.notifications) << c.cancel_on_failure << c.fails;
    EXPECT_FALSE(h.helper.IsUpdateLocked());
  }
}

}  // namespace
}  // namespace qw
