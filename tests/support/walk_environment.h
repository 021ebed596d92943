// The seeds and steps of a seeded walk, read from the environment so that a walk runs longer or
// replays one seed without a rebuild: QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS (how many seeds from
// the first), QW_RANDOM_STEPS and QW_RANDOM_TRACE (1 prints every step where the walk says so).
// Each walk gives its own small defaults, which CI runs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qw::testing {

// The variable's value as a number, or `fallback` when it is not set or empty.
inline uint32_t WalkSetting(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

struct WalkRange {
  uint32_t first = 1;
  uint32_t seeds = 1;
  uint32_t steps = 1;
  uint32_t trace = 0;

  std::vector<uint32_t> Seeds() const {
    std::vector<uint32_t> list;
    for (uint32_t seed = first; seed < first + seeds; ++seed) list.push_back(seed);
    return list;
  }
};

// The walk's range: its defaults unless the environment says otherwise.
inline WalkRange WalkFromEnvironment(uint32_t first, uint32_t seeds, uint32_t steps) {
  return {.first = WalkSetting("QW_RANDOM_FIRST_SEED", first),
          .seeds = WalkSetting("QW_RANDOM_SEEDS", seeds),
          .steps = WalkSetting("QW_RANDOM_STEPS", steps),
          .trace = WalkSetting("QW_RANDOM_TRACE", 0)};
}

}  // namespace qw::testing
