// The shifts fields owe: what a read settles equals moving every index at once on every step.
#include "model/story/field_run_shifts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace qw {
namespace {

struct Step {
  int32_t run_index;
  int32_t delta;
};

// What every field was done to before its shifts were kept.
int32_t MovedAtOnce(int32_t value, const Step& step, int32_t bias) {
  return value >= step.run_index + bias ? value + step.delta : value;
}

struct ShiftCase {
  std::string name;
  std::vector<Step> steps;
};

class FieldRunShiftsTest : public ::testing::TestWithParam<ShiftCase> {};

// Every index of 0..40, with either bias, read once after all the steps and once after the first
// half and again at the end.
TEST_P(FieldRunShiftsTest, ReadsSettleWhatTheStepsOwe) {
  const std::vector<Step>& steps = GetParam().steps;
  const size_t half = steps.size() / 2;
  FieldRunShifts shifts;
  std::vector<std::pair<int32_t, uint64_t>> halfway;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i == half) {
      for (int32_t bias : {0, 1})
        for (int32_t value = 0; value <= 40; ++value)
          halfway.emplace_back(shifts.Settle(value, 0, bias), shifts.Sequence());
    }
    shifts.Record(steps[i].run_index, steps[i].delta);
  }
  size_t read = 0;
  for (int32_t bias : {0, 1}) {
    for (int32_t value = 0; value <= 40; ++value, ++read) {
      int32_t expected = value;
      for (const Step& step : steps) expected = MovedAtOnce(expected, step, bias);
      EXPECT_EQ(shifts.Settle(value, 0, bias), expected) << value << " bias " << bias;
      const auto [settled, synced] = halfway[read];
      EXPECT_EQ(shifts.Settle(settled, synced, bias), expected) << value << " bias " << bias;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FieldRunShiftsTest,
    ::testing::Values(
        ShiftCase{"TypingForward", {{5, 1}, {6, 1}, {7, 1}, {8, 1}}},
        ShiftCase{"SplittingTwoRunsAtATime", {{5, 2}, {7, 2}, {9, 1}}},
        ShiftCase{"DeletingAtOnePlace", {{5, -1}, {5, -1}, {5, -1}}},
        ShiftCase{"DeletingBackwards", {{9, -1}, {8, -1}, {7, -1}, {3, -1}}},
        ShiftCase{"UndoingTypingBackwards", {{8, -1}, {7, -1}, {6, -1}, {6, 1}}},
        ShiftCase{"InsertingBackwards", {{20, 1}, {12, 1}, {12, 1}, {3, 1}}},
        ShiftCase{"ReplacingResultsOneAfterAnother",
                  {{5, -1}, {5, 1}, {5, 1}, {9, -1}, {9, 1}, {14, -1}, {14, -1}, {14, 1}}},
        ShiftCase{"JumpingAbout", {{20, 1}, {3, 1}, {15, -1}, {15, -1}, {2, 1}, {30, -1}}},
        ShiftCase{"InsertingBeforeTheLastInsertion", {{10, 1}, {10, 1}, {9, 1}}},
        ShiftCase{"RemovingTheRunJustInserted", {{10, 1}, {10, -1}, {11, 1}}},
        ShiftCase{"SplittingOffAndRemovingRunsForward",
                  {{5, 1}, {5, -1}, {5, 1}, {5, -1}, {9, 2}, {9, -2}, {12, 1}, {20, 1}, {20, -1}}},
        ShiftCase{"SplittingOffAndRemovingRunsBackward",
                  {{20, 1}, {20, -1}, {12, 1}, {12, -1}, {11, -1}, {4, 1}, {4, -1}}},
        ShiftCase{"CreatingFieldsFromTheEndBack",
                  {{30, 1}, {31, 1}, {32, 1}, {28, 1}, {29, 1}, {30, 1}, {26, 1}, {27, 1}}},
        // Groups walking back that take back or remove runs, each step at or before where
        // every index that took a step of the group before stands, and then one step past it.
        ShiftCase{"WalkingBackInGroupsThatTakeBack",
                  {{20, 1}, {21, 1}, {21, -1}, {18, 2}, {18, -2}, {20, 1}, {17, 1}}},
        ShiftCase{"WalkingBackInGroupsThatRemove",
                  {{19, 2}, {12, -1}, {12, -1}, {9, 1}, {9, 1}, {10, 1}, {12, 1}, {5, 1}}},
        // A paste puts each field's code start in before the run it has just inserted.
        ShiftCase{"PastingFieldsThatEachReachBackARun",
                  {{10, 1}, {11, 1}, {12, 1}, {11, 1}, {13, 1}, {14, 1}, {13, 1}, {15, 1}}},
        ShiftCase{"DeletingBackwardsSometimesTwiceAtOneRun",
                  {{20, -1}, {19, -1}, {19, -1}, {17, -1}, {16, -1}, {16, -1}, {12, -2}}}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return info.param.name; });

// Fields read at random moments while `edit` makes the steps of each round, and fields made
// anew among them; every field from the lowest run on is settled at once whenever the log asks
// for it, as the collection does.
void ExpectRandomEditsAgreeWithMovingEveryIndexAtOnce(
    std::mt19937& random, int32_t rounds, const std::function<std::vector<Step>()>& edit) {
  struct Tracked {
    int32_t lazy;
    uint64_t synced;
    int32_t eager;
    int32_t bias;
  };
  std::vector<Tracked> fields;
  for (int32_t i = 0; i < 300; ++i) fields.push_back({i, 0, i, i % 7 == 0 ? 1 : 0});
  FieldRunShifts shifts;
  for (int32_t round = 0; round < rounds; ++round) {
    if (shifts.ShouldSettleAll(fields.size())) {
      for (Tracked& field : fields) {
        // The collection leaves the fields before the lowest run as they are.
        if (field.eager < shifts.LowestRun()) continue;
        field.lazy = shifts.Settle(field.lazy, field.synced, field.bias);
        field.synced = shifts.Sequence();
      }
      shifts.Clear();
    }
    for (const Step& step : edit()) {
      shifts.Record(step.run_index, step.delta);
      for (Tracked& field : fields) field.eager = MovedAtOnce(field.eager, step, field.bias);
      Tracked& read = fields[random() % fields.size()];
      if (random() % 50 == 0) {
        // A field made now, at the run of the last step or near it.
        read.eager = std::max(0, step.run_index + static_cast<int32_t>(random() % 3) - 1);
        read.lazy = read.eager;
      } else {
        read.lazy = shifts.Settle(read.lazy, read.synced, read.bias);
      }
      read.synced = shifts.Sequence();
      ASSERT_EQ(read.lazy, read.eager) << "round " << round;
    }
  }
  for (const Tracked& field : fields)
    EXPECT_EQ(shifts.Settle(field.lazy, field.synced, field.bias), field.eager);
}

// Edits walk mostly forward and sometimes jump, some of them splitting a run off and removing
// it again.
TEST(FieldRunShifts, RandomEditsAgreeWithMovingEveryIndexAtOnce) {
  std::mt19937 random(24);
  int32_t at = 0;
  ExpectRandomEditsAgreeWithMovingEveryIndexAtOnce(random, 20000, [&] {
    const uint32_t choice = random() % 100;
    if (choice < 5)
      at = static_cast<int32_t>(random() % 320);
    else if (choice < 70)
      at += static_cast<int32_t>(random() % 3);
    else if (choice < 80)
      at = std::max(0, at - static_cast<int32_t>(random() % 3));
    const int32_t delta = random() % 2 == 0 ? 1 : -1;
    std::vector<Step> steps = {{at, delta}};
    // The run split off is removed again.
    if (delta > 0 && random() % 3 == 0) steps.push_back({at, -delta});
    return steps;
  });
}

// Steps anywhere, of any of the deltas a run split or removal makes and of two runs at once.
TEST(FieldRunShifts, RandomStepsAnywhereAgreeWithMovingEveryIndexAtOnce) {
  std::mt19937 random(26);
  ExpectRandomEditsAgreeWithMovingEveryIndexAtOnce(random, 20000, [&] {
    constexpr int32_t kDeltas[] = {-2, -1, 1, 2};
    return std::vector<Step>{{static_cast<int32_t>(random() % 330), kDeltas[random() % 4]}};
  });
}

// Fields made one after another from the end back, each a short forward walk of inserts, some
// of them taken back, with runs removed just before the last field and now and then an edit
// elsewhere.
TEST(FieldRunShifts, RandomCreationsFromTheEndBackAgreeWithMovingEveryIndexAtOnce) {
  std::mt19937 random(25);
  int32_t at = 0;
  ExpectRandomEditsAgreeWithMovingEveryIndexAtOnce(random, 6000, [&] {
    auto below = [&](uint32_t most) { return static_cast<int32_t>(random() % (most + 1)); };
    if (at < 8) at = 320;
    std::vector<Step> steps;
    const uint32_t choice = random() % 100;
    if (choice < 5) {
      steps.push_back({below(330), random() % 2 == 0 ? 1 : -1});
    } else if (choice < 45) {
      at -= 1 + below(3);
      for (int32_t count = 1 + below(6); count > 0; --count) steps.push_back({at, -1});
    } else {
      at -= below(8);
      int32_t run = at;
      for (int32_t count = 1 + below(5); count > 0; --count) {
        const int32_t delta = random() % 5 == 0 ? 2 : 1;
        steps.push_back({run, delta});
        if (random() % 4 == 0) steps.push_back({run, -delta});
        run += below(2);
      }
    }
    return steps;
  });
}

}  // namespace
}  // namespace qw
