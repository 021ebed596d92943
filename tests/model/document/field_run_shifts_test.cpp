// The shifts fields owe: what a read settles equals moving every index at once on every step.
#include "model/document/field_run_shifts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
                  {{20, 1}, {20, -1}, {12, 1}, {12, -1}, {11, -1}, {4, 1}, {4, -1}}}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return info.param.name; });

// Fields read at random moments while edits walk mostly forward and sometimes jump, some of them
// splitting a run off and removing it again, and fields made anew among them; every field from
// the lowest run on is settled at once whenever the log asks for it, as the collection does.
TEST(FieldRunShifts, RandomEditsAgreeWithMovingEveryIndexAtOnce) {
  std::mt19937 random(24);
  struct Tracked {
    int32_t lazy;
    uint64_t synced;
    int32_t eager;
    int32_t bias;
  };
  std::vector<Tracked> fields;
  for (int32_t i = 0; i < 300; ++i) fields.push_back({i, 0, i, i % 7 == 0 ? 1 : 0});
  FieldRunShifts shifts;
  int32_t at = 0;
  for (int32_t round = 0; round < 20000; ++round) {
    if (shifts.ShouldSettleAll(fields.size())) {
      for (Tracked& field : fields) {
        // The collection leaves the fields before the lowest run as they are.
        if (field.eager < shifts.LowestRun()) continue;
        field.lazy = shifts.Settle(field.lazy, field.synced, field.bias);
        field.synced = shifts.Sequence();
      }
      shifts.Clear();
    }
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
    for (const Step& step : steps) {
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

}  // namespace
}  // namespace qw
