/*
 * Checks who hears a notification, in what order, and when a subscription ends. Each Recorder
 * writes its name and the run index to a log shared by the test, so one comparison of strings
 * shows both the receivers and their order. The subscriptions are local objects, and leaving a
 * scope, moving or replacing them is what changes the list between two Notify calls.
 */
#include "model/core/structure_changed_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qw {
namespace {

// A made-up address that only gives the notification a non-null value to carry; nothing here
// dereferences it.
CustomPieceTable* const kStory = reinterpret_cast<CustomPieceTable*>(0x10);

class Recorder : public IDocumentModelStructureChangedListener {
 public:
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnRunSplit(const RunSplit& n) override {
    log_.push_back(name_ + ":" + std::to_string(n.run_index));
    // Runs after the entry is logged, so a listener that unsubscribes itself in the hook still
    // shows up for the current notification.
    if (on_split) on_split();
  }
  std::function<void()> on_split;

 private:
  std::string name_;
  // Held by reference, so the log must outlive the recorder; the tests declare it first.
  std::vector<std::string>& log_;
};

RunSplit Split(int32_t run_index) { return {.piece_table = kStory, .run_index = run_index}; }

TEST(StructureChangedListenerList, TellsListenersInSubscriptionOrderUntilUnsubscribed) {
  std::vector<std::string> log;
  Recorder a("a", log);
  Recorder b("b", log);
  StructureChangedListenerList list;
  StructureChangedSubscription sa = list.Subscribe(a);
  {
    StructureChangedSubscription sb = list.Subscribe(b);
    list.Notify(Split(1));
    EXPECT_EQ(list.Count(), 2);
  }
  // The inner scope has ended sb by now, so run 2 reaches a alone.
  list.Notify(Split(2));
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
  EXPECT_EQ(list.Count(), 1);
}

TEST(StructureChangedListenerList, AMovedSubscriptionKeepsTheListenerOnce) {
  std::vector<std::string> log;
  Recorder a("a", log);
  StructureChangedListenerList list;
  StructureChangedSubscription outer;
  EXPECT_FALSE(outer.IsActive());
  {
    StructureChangedSubscription inner = list.Subscribe(a);
    outer = std::move(inner);
  }  // the moved-from subscription unsubscribes nothing
  EXPECT_TRUE(outer.IsActive());
  list.Notify(Split(1));
  outer = StructureChangedSubscription();  // replacing it unsubscribes
  list.Notify(Split(2));
  EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
}

TEST(StructureChangedListenerList, ASubscriptionMayOutliveItsList) {
  std::vector<std::string> log;
  Recorder a("a", log);
  StructureChangedSubscription subscription;
  {
    StructureChangedListenerList list;
    subscription = list.Subscribe(a);
  }
  EXPECT_FALSE(subscription.IsActive());
  subscription.Reset();  // does nothing, touches no freed memory
}

// During a delivery a listener may end its own and others' subscriptions, and subscribe new
// listeners: the ended ones are not called again, the new ones first hear the next notification.
TEST(StructureChangedListenerList, ListenersMayChangeTheListDuringADelivery) {
  std::vector<std::string> log;
  Recorder a("a", log);
  Recorder b("b", log);
  Recorder c("c", log);
  Recorder late("late", log);
  StructureChangedListenerList list;
  StructureChangedSubscription sa = list.Subscribe(a);
  StructureChangedSubscription sb = list.Subscribe(b);
  StructureChangedSubscription sc = list.Subscribe(c);
  StructureChangedSubscription s_late;
  // Runs once: it ends the subscription of a, so the second Notify no longer calls it.
  a.on_split = [&] {
    sa.Reset();
    sb.Reset();
    s_late = list.Subscribe(late);
  };
  list.Notify(Split(1));
  list.Notify(Split(2));
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1", "c:2", "late:2"}));
  // The two left are c and late.
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace qw
