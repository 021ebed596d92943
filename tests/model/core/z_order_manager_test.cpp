// Arranging floating objects by z-order, on plain stand-ins for floating objects.
#include "model/core/z_order_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace qw {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Floating final : IZOrderedObject {
  Floating(int32_t z, bool behind) : z_order(z), behind_doc(behind) {}
  bool IsBehindDoc() const override { return behind_doc; }
  void SetIsBehindDoc(bool value) override { behind_doc = value; }
  int32_t ZOrder() const override { return z_order; }
  void SetZOrder(int32_t value) override { z_order = value; }
  int32_t z_order;
  bool behind_doc;
};

// The objects in list order, all above the text unless said otherwise.
class Stack {
 public:
  explicit Stack(std::vector<int32_t> z_orders, std::vector<bool> behind = {}) {
    for (size_t i = 0; i < z_orders.size(); ++i) {
      objects_.emplace_back(z_orders[i], i < behind.size() && behind[i]);
      list_.push_back(&objects_.back());
    }
  }
  const ZOrderedObjectList& List() const { return list_; }
  std::vector<int32_t> ZOrders() const {
    std::vector<int32_t> result;
    for (const Floating& object : objects_) result.push_back(object.z_order);
    return result;
  }
  const Floating& At(size_t i) const { return objects_[i]; }

 private:
  std::deque<Floating> objects_;
  ZOrderedObjectList list_;
};

enum class Arrange { BringToFront, BringForward, SendBackward, SendToBack };

struct ArrangeCase {
  const char* name;
  std::vector<int32_t> before;
  Arrange arrange;
  int32_t index;
  std::vector<int32_t> after;
};

TEST(ZOrderManagerTest, ArrangeOperations) {
  const ArrangeCase cases[] = {
      {"forward, no room", {1, 2, 3}, Arrange::BringForward, 0, {2, 1, 3}},
      {"forward, room", {1, 2, 5}, Arrange::BringForward, 0, {3, 2, 5}},
      {"backward, no room", {1, 2, 3}, Arrange::SendBackward, 2, {1, 3, 2}},
      {"back of 0, 2, 4", {0, 2, 4}, Arrange::SendToBack, 2, {1, 2, 0}},
      {"back below a positive first", {3, 5}, Arrange::SendToBack, 1, {3, 2}},
      {"back below a negative first", {-5, 3}, Arrange::SendToBack, 1, {-5, -6}},
      {"back of the backmost lifts equal ones", {2, 2, 2, 9}, Arrange::SendToBack, 0, {2, 3, 3, 9}},
      {"front", {1, 2, 3}, Arrange::BringToFront, 0, {4, 2, 3}},
      {"front of the frontmost", {1, 2, 3}, Arrange::BringToFront, 2, {1, 2, 3}},
      {"backward of the backmost", {1, 2, 3}, Arrange::SendBackward, 0, {1, 2, 3}},
      {"not in the list", {1, 2, 3}, Arrange::SendToBack, -1, {1, 2, 3}},
      {"past the end", {1, 2, 3}, Arrange::BringForward, 3, {1, 2, 3}},
      {"empty", {}, Arrange::SendToBack, 0, {}},
      // One above the front or below the back would leave the 32-bit range: the list is
      // renumbered first.
      {"front at the limit", {5, kMax}, Arrange::BringToFront, 0, {3, 2}},
      {"forward at the limit", {0, kMax}, Arrange::BringForward, 0, {2, 1}},
      {"backward at the limit", {kMin, 7}, Arrange::SendBackward, 1, {1, 0}},
      {"back at the limit", {kMin, 7}, Arrange::SendToBack, 1, {1, 0}},
  };
  for (const ArrangeCase& c : cases) {
    Stack stack(c.before);
    ZOrderManager manager;
    switch (c.arrange) {
      case Arrange::BringToFront:
        manager.BringToFront(stack.List(), c.index);
        break;
      case Arrange::BringForward:
        manager.BringForward(stack.List(), c.index);
        break;
      case Arrange::SendBackward:
        manager.SendBackward(stack.List(), c.index);
        break;
      case Arrange::SendToBack:
        manager.SendToBack(stack.List(), c.index);
        break;
    }
    EXPECT_EQ(stack.ZOrders(), c.after) << c.name;
  }
}

TEST(ZOrderManagerTest, NormalizeRenumbersEachLayerWithoutGaps) {
  struct Case {
    std::vector<int32_t> before;
    std::vector<int32_t> after;
  };
  for (const Case& c :
       {Case{{0, 0, 7}, {0, 0, 1}}, Case{{4, 9}, {1, 2}}, Case{{5, 5, 5}, {1, 2, 3}},
        Case{{1, 1, 1}, {1, 1, 1}}, Case{{9, 4}, {2, 1}}, Case{{kMax, kMin + 0, 0}, {1, 1, 0}}}) {
    Stack stack(c.before);
    ZOrderManager().Normalize(stack.List());
    EXPECT_EQ(stack.ZOrders(), c.after) << ::testing::PrintToString(c.before);
  }
}

TEST(ZOrderManagerTest, NormalizeMovesNegativeObjectsBehindTheText) {
  Stack stack({10, -5}, {true, false});
  ZOrderManager().Normalize(stack.List());
  EXPECT_EQ(stack.ZOrders(), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(stack.At(1).behind_doc);
}

TEST(ZOrderManagerTest, NormalizeNumbersEqualZOrdersInListOrderOnEveryRun) {
  // Enough equal objects that an unstable sort would reorder them. The numbers climb until they
  // meet the shared former value, which the rest then keep.
  std::vector<int32_t> equal(40, 5);
  Stack stack(equal);
  ZOrderManager().Normalize(stack.List());
  for (size_t i = 0; i < equal.size(); ++i)
    EXPECT_EQ(stack.At(i).z_order, std::min(static_cast<int32_t>(i) + 1, 5)) << i;
}

TEST(ZOrderManagerTest, CompareUsesTheFullSignedRange) {
  const Floating low(kMin, false), high(kMax, false);
  EXPECT_EQ(ZOrderedObjectComparer::Compare(low, high), -1);
  EXPECT_EQ(ZOrderedObjectComparer::Compare(high, low), 1);
  EXPECT_EQ(ZOrderedObjectComparer::Compare(low, low), 0);
}

}  // namespace
}  // namespace qw
