// The field index map agrees with a sorted map whose keys are moved one by one.
#include "model/story/field_index_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace qw {
namespace {

// What the keys did when each one was moved by itself.
void ShiftOneByOne(std::map<int32_t, size_t>& keys, int32_t from, int32_t delta) {
  std::vector<std::map<int32_t, size_t>::node_type> moved;
  for (auto it = keys.lower_bound(from); it != keys.end();) moved.push_back(keys.extract(it++));
  for (auto& node : moved) {
    node.key() += delta;
    keys.insert(std::move(node));
  }
}

std::vector<int32_t> KeysOf(const std::map<int32_t, size_t>& keys) {
  std::vector<int32_t> result;
  for (const auto& [key, value] : keys) result.push_back(key);
  return result;
}

// Keys set, erased and moved at random, as fields come and go before them; after every step the
// keys and a lookup of each key and of the keys around it agree.
TEST(FieldIndexMap, RandomEditsAgreeWithMovingEachKey) {
  std::mt19937 random(41);
  for (int32_t round = 0; round < 20; ++round) {
    FieldIndexMap map;
    std::map<int32_t, size_t> expected;
    for (int32_t step = 0; step < 400; ++step) {
      const auto key = static_cast<int32_t>(random() % 120);
      const uint32_t choice = random() % 10;
      if (choice < 4) {
        const size_t value = random();
        map.Set(key, value);
        expected[key] = value;
      } else if (choice < 5) {
        map.Erase(key);
        expected.erase(key);
      } else {
        constexpr int32_t kDeltas[] = {-3, -1, -1, 1, 1, 2};
        const int32_t delta = kDeltas[random() % 6];
        map.Shift(key, delta);
        ShiftOneByOne(expected, key, delta);
      }
      ASSERT_EQ(map.Keys(), KeysOf(expected)) << "round " << round << " step " << step;
      for (int32_t probe = -4; probe < 130; ++probe) {
        const auto found = expected.find(probe);
        ASSERT_EQ(map.Find(probe),
                  found == expected.end() ? std::nullopt : std::optional<size_t>(found->second))
            << "round " << round << " step " << step << " key " << probe;
      }
    }
    map.Clear();
    EXPECT_TRUE(map.Keys().empty());
  }
}

}  // namespace
}  // namespace qw
