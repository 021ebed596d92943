// The ids a position records for the undo of removals at it: each once, found again whatever the
// order they came in (an edit records them oldest first, its undo newest first), against a plain
// sorted set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/intervals/document_intervals.h"

namespace qw {
namespace {

TEST(NotificationIdSet, FindsEachRecordedIdWhateverTheOrderOfRecording) {
  std::vector<int32_t> shuffled;
  for (int32_t id = 1; id <= 300; ++id) shuffled.push_back(id * 3);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  struct Case {
    std::string name;
    std::vector<int32_t> ids;
  };
  std::vector<Case> cases = {{"ascending", {}},
                             {"descending", {}},
                             {"undo runs", {}},
                             {"shuffled", shuffled},
                             {"repeated", {}}};
  for (int32_t id = 1; id <= 300; ++id) cases[0].ids.push_back(id * 3);
  for (int32_t id = 300; id >= 1; --id) cases[1].ids.push_back(id * 3);
  // Steps made oldest first and undone newest first, one after another: runs of descending ids,
  // each run above the last.
  for (int32_t step = 0; step < 30; ++step)
    for (int32_t id = 10; id >= 1; --id) cases[2].ids.push_back((step * 10 + id) * 3);
  for (int32_t round = 0; round < 3; ++round)
    for (int32_t id = 100; id >= 1; --id) cases[4].ids.push_back(id * 9);
  for (const Case& c : cases) {
    NotificationIdSet set;
    std::set<int32_t> expected;
    for (const int32_t id : c.ids) {
      set.Insert(id);
      expected.insert(id);
    }
    EXPECT_EQ(set.Count(), expected.size()) << c.name;
    for (int32_t id = 0; id <= 905; ++id)
      ASSERT_EQ(set.Contains(id), expected.contains(id)) << c.name << " id " << id;
  }
}

}  // namespace
}  // namespace qw
